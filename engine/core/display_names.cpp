/*
 * Defines the display-name lists, which stay empty until other code fills them, and the LVQ
 * choice. Only the choice's index is handed to the start values; the lists and the label pointer
 * are not, so they are no part of what is registered here.
 */
#include "engine/core/display_names.h"

#include "engine/core/engine_settings.h"

std::vector<std::string> gActivationDisplayNames;
std::vector<std::string> gPspDisplayNames;
std::vector<std::string> gErrorFnDisplayNames;
std::vector<std::string> gInputConversionDisplayNames;
std::vector<std::string> gOutputConversionDisplayNames;
std::vector<std::string> gMissingPolicyDisplayNames;
std::vector<std::string> gInputVecNormDisplayNames;
std::vector<std::string> gOutputVecNormDisplayNames;
std::vector<std::string> gNetTypeDisplayNames;
std::vector<std::string> gTrainAlgorithmNames;
std::vector<std::string> gTrainingGraphLabels;
std::vector<std::string> gRandomiseWhichNames;
std::vector<std::string> gRandomiseTypeNames;
std::vector<std::string> gUnknownClassLabels;
ChoiceStorage gLvqType;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(EngineStartValues(), gLvqType.value);
