/*
 * Defines the choices, word lists and label texts that the analysis windows share, with the
 * win-frequency matrix and two row menus. Only the value member of each choice goes into the
 * analysis layer's start-value list, so a reset puts the selection back and does not touch the
 * choice's other members. The word lists and texts start out empty.
 */
#include "analysis/analysis_views.h"

#include "analysis/analysis_settings.h"

MatrixModel gWinFrequencyMatrix;
MatrixMenu gNewnetPrepostRowMenu(1);
MatrixMenu gNormFactorsRowMenu(1);
std::vector<std::string> gConversionChoiceLists[5];

// These stay above kStartValues, because objects in one file are constructed in order and the
// start values refer to their value members.
ChoiceStorage gClassifyBy;
ChoiceStorage gTimeSeriesStart;
ChoiceStorage gResponseType;
ChoiceStorage gNetWeightsShown;
ChoiceStorage gWinFrequencyContents;
ChoiceStorage gClusterXtype;
ChoiceStorage gClusterYtype;
ChoiceStorage gClusterGrouptype;
ChoiceStorage gOutputsShown;
ChoiceStorage gRunoneOutputsShown;
ChoiceStorage gOneoffOutputsShown;
ChoiceStorage gNetLayerActFn;
ChoiceStorage gNetLayerPspFn;
ChoiceStorage gNetErrorFn;
ChoiceStorage gNormInput;
ChoiceStorage gNormOutput;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gClassifyBy.value, gClusterGrouptype.value,
                                      gClusterXtype.value, gClusterYtype.value, gNetErrorFn.value, gNetLayerActFn.value,
                                      gNetLayerPspFn.value, gNetWeightsShown.value, gNormInput.value, gNormOutput.value,
                                      gOneoffOutputsShown.value, gOutputsShown.value, gResponseType.value,
                                      gRunoneOutputsShown.value, gTimeSeriesStart.value, gWinFrequencyContents.value);

// None of the lists and texts from here on is registered above, so a settings reset leaves them
// alone.
std::vector<std::string> gResultWords;
std::vector<std::string> gTimeSeriesNames;
std::vector<std::string> gResponseWords;
std::vector<std::string> gRunOutputRowNames;
std::vector<std::string> gClassFactorsRowNames;
std::vector<std::string> gRunallColumnPrefixes;
std::vector<std::string> gRegSubsetNames;
std::string gThresholdRowText;
std::string gWinnerColumnText;
std::string gCaseErrorColumnText;
std::string gPcaColumnText;
