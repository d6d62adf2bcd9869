#pragma once
// The network designer wizard: its pages ":NetWizard1" .. ":NetWizard14",
// the path through them, the field checks, the variable lists and the
// finish command that runs the design.
#include <string>
#include <vector>

#include "design/kry_settings.h"
#include "gui/kag_parameter.h"
#include "gui/list_model.h"

inline constexpr int kKryPageCount = 14;

// Wizard state.
extern int gKryCurrentPage;             // 1 .. 14
extern std::vector<int> gKryPageStack;  // pages visited; gKryPageDepth of them count
extern int gKryPageDepth;
extern std::vector<int> gKryCandidateVars;  // candidate position to variable index
extern int gKryCandidateCount;
extern int gKryUsableCases, gKryMissingCases;
extern int gKryFirstOutputVisit;  // 1 until the multiple-output page has been shown once

// The models of "kry_input_selection", "kry_multiple_output_selection" and "kry_output_selection".
extern KagListModel gKryInputSelection;
extern KagListModel gKryMultipleOutputSelection;
extern KagListModel gKryOutputSelection;

// The option texts of the seven choices, from the message file (start-up),
// and their release (shutdown).
void KryLoadOptionTexts();
void KryFreeWizard();

// Handlers; each returns 0.
int KryLaunch(KaParameter* row = nullptr);
int KryBack(KaParameter* row);
int KryNext(KaParameter* row);
int KryMultipleOutput(KaParameter* row);
int KryFinish(KaParameter* row);
// The time-series choice ("kry_ts") of the current pattern set: on for a set
// of one variable, else off; every new pattern set sets it afresh.
void KryTsFollowPatternSet();
int KryParseInputSelectionText(KaParameter* row);
int KryFormatInputSelectionText(KaParameter* row = nullptr);
int KryParseOutputSelectionText(KaParameter* row);
int KryFormatOutputSelectionText(KaParameter* row = nullptr);
int KryCheckTimeSeriesSteps(KaParameter* row);
int KryCheckTrainCases(KaParameter* row);
int KryCheckVerifyCases(KaParameter* row);
int KryCheckTestCases(KaParameter* row);
int KryIgnoreMissingChanged(KaParameter* row);
int KryCheckHiddenUnits(KaParameter* row);
int KryCheckMaxNetworks(KaParameter* row);
int KryClampThresholds(KaParameter* row);

// Shows gKryCurrentPage: its banner, its entry action, its window and the
// state of its buttons.
void KryShowPage();
// The page Next leads to from the current one (with the side effects the
// path has: the subsets' counts after page 2, the output after page 7).
int KryNextPage();
void KryInitVariableState();
void KryBuildCandidates();

void KryDefaultTypes();
void KryDefaultHiddenSizes();
void KryCountUsableCases();
void KryVerifyChanged();
// The count of nominal values of the output variable (KryOutputNominalCount)
// is with the settings that name that variable (kry_settings.h).
