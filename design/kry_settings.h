#pragma once
// The network designer wizard's settings that its search reads, with their
// defaults, and the variable choices the wizard's pages make: one flag per
// variable of the current pattern set.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/choice_storage.h"
#include "files/netbank_index.h"

extern ChoiceStorage gKryTs;                                       // "kry_ts": 1 = time-series problem
extern int gKryTsSteps;                                            // "kry_ts_steps": 0 = let the search choose
extern int gKryFeatureSelect;                                      // "kry_feature_select": let the search remove inputs
extern int gKryMlp3, gKryMlp4, gKryRbf, gKryLinear, gKryBayesian;  // kinds to try
extern int gKryNetsize;                                            // "kry_netsize": let the search choose sizes
extern int gKryMlp3Hidden, gKryMlp4Hidden1, gKryMlp4Hidden2, gKryRbfHidden;  // the user's sizes
extern ChoiceStorage gKrySearchType;  // "kry_search_type": 0 quick, 1 and 2 longer, 3 timed
extern int gKryHours, gKryMinutes;    // time limit of a timed search
extern ChoiceStorage gKryWinners;     // "kry_winners": when-full rule of the temporary set
extern int gKryMaximumNetworks;       // "kry_maximum_networks": capacity of the temporary set

// The wizard's other settings.
extern std::string gKryBanner;               // "kry_banner": title of the current page
extern ChoiceStorage gKryVersion;            // "kry_version": 0 basic, 1 advanced
extern ChoiceStorage gKryVerify;             // "kry_verify": 1 = new subsets of the counts below
extern int gKryTpats, gKryVpats, gKryXpats;  // cases of the new subsets
extern int gKryIgnoreMissing;                // "kry_ignore_missing": leave out cases with missing values
extern int gKryRunall, gKryStats, gKrySensitivity, gKryRoc, gKryTsProj;  // result windows to open
extern ChoiceStorage gKryNetbankFull;       // "kry_netbank_full": 0 = enlarge the main set to take every kept network
extern double gKryAccept2, gKryReject2;     // two-class thresholds
extern double gKryAcceptN, gKryRejectN;     // many-class thresholds
extern ChoiceStorage gKryTwoclass;          // "kry_twoclass": 1 = the thresholds above, not the ROC threshold
extern std::string gKryInputSelectionText;  // "kry_input_selection_text"
extern std::string gKryMultipleOutputSelectionText;  // "kry_multiple_output_selection_text"

// One int per variable: 1 = candidate input, respectively output.
extern std::vector<int> gKryInputFlags;
extern std::vector<int> gKryOutputFlags;
// The single output variable, 1-based.
extern int gKryOutputVar;

// The temporary network set that keeps the distinct good networks of a
// search, and its working file.
extern std::unique_ptr<NetbankIndex> gKryTempNetbank;
extern std::string gKryTempNetbankFile;  // owned by the start-up
// A new empty temporary set of "kry_maximum_networks" entries in a new
// temporary file. 1, or 0 after message 20.
int KryCreateTempNetbank();
// Releases the set and removes its file.
void KryCloseTempNetbank();

// The number of nominal values of the output variable gKryOutputVar
// (1-based) of the current pattern set; 0 for a numeric one or none.
int KryOutputNominalCount();
