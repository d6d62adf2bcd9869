#pragma once
// Commands that change the roles of the current pattern set's variables and
// the subsets of its cases: the setters over a range, the five count fields,
// the whole-set menu commands and the header menus of the pattern matrix.
// Every change sets the set's changed mark and forgets the last run's results.

#include "views/matrix_model.h"

struct KaParameter;

// Whether the pattern matrix's row headers show case names; starts at 1.
extern int gShowCaseNames;

// Ranges counted from 0, both ends included; a first index above the last
// only copies the counts.
void PatSetCasesTrain(int first, int last);
void PatSetCasesVerify(int first, int last);
void PatSetCasesTest(int first, int last);
void PatSetCasesIgnore(int first, int last);
void SetVariablesInput(int first, int last);
void SetVariablesOutput(int first, int last);
void SetVariablesInputOutput(int first, int last);
void SetVariablesUnused(int first, int last);

// Menu commands.
int OnShuffleTv(KaParameter* row);
int OnShuffleTvt(KaParameter* row);
int OnShuffleAll(KaParameter* row);
int OnShuffleGroup(KaParameter* row);
int OnShuffleIndex(KaParameter* row);
int OnIgnoreMissingCases(KaParameter* row);
int OnIgnoreMissingVariables(KaParameter* row);
// Count fields, after the typed value is stored.
int OnPatternNoInputs(KaParameter* row);
int OnPatternNoOutputs(KaParameter* row);
int OnPatternNoTraining(KaParameter* row);
int OnPatternNoVerification(KaParameter* row);
int OnPatternNoTest(KaParameter* row);

// Header menu items of the pattern matrix, over the header selection; the
// matrix model puts them into its header menus (PatternEditMenusInstall).
int PatMenuSetInput(const MatrixMenu& items);
int PatMenuSetOutput(const MatrixMenu& items);
int PatMenuSetUnused(const MatrixMenu& items);
int PatMenuSetInputOutput(const MatrixMenu& items);
int PatMenuSortAscending(const MatrixMenu& items);
int PatMenuSortDescending(const MatrixMenu& items);
int PatMenuCasesTrain(const MatrixMenu& items);
int PatMenuCasesVerify(const MatrixMenu& items);
int PatMenuCasesTest(const MatrixMenu& items);
int PatMenuCasesIgnore(const MatrixMenu& items);
int PatMenuShowCaseNames(const MatrixMenu& items);
