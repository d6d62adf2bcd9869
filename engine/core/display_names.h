#pragma once
// Display names of the function tables and the engine's word lists, cut from
// the message file at start-up (engine/core/option_lists.h). Each list has one
// entry per table entry, in the table's index order.
#include <string>
#include <vector>

#include "engine/core/choice_storage.h"

extern std::vector<std::string> gActivationDisplayNames;        // activation functions
extern std::vector<std::string> gPspDisplayNames;               // PSP functions
extern std::vector<std::string> gErrorFnDisplayNames;           // error functions
extern std::vector<std::string> gInputConversionDisplayNames;   // input conversions
extern std::vector<std::string> gOutputConversionDisplayNames;  // output conversions (one more: Kohonen)
extern std::vector<std::string> gMissingPolicyDisplayNames;     // missing-value policies
extern std::vector<std::string> gInputVecNormDisplayNames;      // input vector normalisations
extern std::vector<std::string> gOutputVecNormDisplayNames;     // output vector normalisations
extern std::vector<std::string> gNetTypeDisplayNames;           // network types, by type code

// Short names of the training algorithms in the training history (no digits, no ",").
extern std::vector<std::string> gTrainAlgorithmNames;
// Subset words: training, verification, test, ignored.
extern std::vector<std::string> gTrainingGraphLabels;
// Names of the rows of the weight-initialisation option tables.
extern std::vector<std::string> gRandomiseWhichNames;
extern std::vector<std::string> gRandomiseTypeNames;
// Labels for unknown classes (kept; nothing reads them).
extern std::vector<std::string> gUnknownClassLabels;

// The LVQ variant (0, 1 or 2).
extern ChoiceStorage gLvqType;
