#include "app/option_lists.h"

#include <initializer_list>

#include "analysis/analysis_views.h"
#include "design/design_services.h"
#include "documents/document_views.h"
#include "engine/messages.h"
#include "files/document_texts.h"
#include "gui/shell_globals.h"
#include "gui/shell_texts.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/view_settings.h"

namespace {

using StringList = std::vector<std::string>;

const StringList* Labels(int number) { return &OptionList(number); }

void Choose(ChoiceStorage& choice, int number) { choice.labels = Labels(number); }

// A graph's or bar chart's three label texts, in message order.
template <typename Model>
void SetLabels(Model& model, int number)
{
    const StringList& items = OptionList(number);
    model.fileHeader = items[0];
    model.yLabel = items[1];
    model.xLabel = items[2];
}

StringList Pick(const StringList& from, std::initializer_list<int> indices)
{
    StringList out;
    for (int i : indices) out.push_back(from[static_cast<std::size_t>(i)]);
    return out;
}

} // namespace

void MsgSplitIntoTable(MatrixMenu& menu, int number)
{
    StringList items;
    MsgSplitList(items, number);
    for (std::size_t i = 0; i < menu.size(); ++i) menu[i].text = i < items.size() ? items[i] : std::string();
}

void LoadOptionLists()
{
    LoadEngineOptionLists();
    const auto list = [](int number) -> const StringList& { return OptionList(number); };

    // Word lists of the designers.
    gKryRatingWords = list(3219);

    // Labels of choice parameters.
    Choose(gClassifyBy, 4006);
    Choose(gTimeSeriesStart, 4012);
    Choose(gResponseType, 4013);
    Choose(gNetWeightsShown, 4014);
    Choose(gWinFrequencyContents, 4015);
    Choose(gNetbankVerbosity, 4016);
    Choose(gImportWizDelim, 4017);
    Choose(gClusterXtype, 4018);
    Choose(gClusterYtype, 4018);
    Choose(gClusterGrouptype, 4019);
    Choose(gNetbankWhenFull, 4029);
    Choose(gFeatureAlgorithm, 4043);
    for (ChoiceStorage* c : {&gClipboardRowExport, &gClipboardColumnExport, &gClipboardRowImport, &gClipboardColumnImport})
        Choose(*c, 4044);
    Choose(gQuantiveraExport, 4045);
    for (ChoiceStorage* c : {&gOutputsShown, &gRunoneOutputsShown, &gOneoffOutputsShown}) Choose(*c, 4047);
    Choose(gNetLayerActFn, 4075);
    Choose(gNetLayerPspFn, 4076);
    Choose(gNetErrorFn, 4077);
    Choose(gNormInput, 4081);
    Choose(gNormOutput, 4082);


    // Fixed label lists of matrix views.
    gInputgaMaskMatrix.rowLabels = Labels(4000);
    gNoLayersMatrix.columnLabels = Labels(4001);
    gNewnetPrepostMatrix.columnLabels = Labels(4002);
    gPcaMatrix.rowLabels = Labels(4003);
    gNetActivationsMatrix.columnLabels = Labels(4004);
    gRunoneInputsMatrix.rowLabels = Labels(4005);
    gOneoffInputsMatrix.rowLabels = Labels(4005);
    gProbabilisticPriorsMatrix.rowLabels = Labels(4007);
    gClassMatrix.rowLabels = Labels(4008);
    gSensitivityMatrix.rowLabels = Labels(4009);
    gNetbankBriefColumns = list(4010);
    gNetbankVerboseColumns = list(4011);
    gNetbankMatrixModel.columnLabels = gNetbankVerbosity.value ? &gNetbankVerboseColumns : &gNetbankBriefColumns;
    gNormFactorsMatrix.columnLabels = Labels(4062);
    gRegFactorsMatrix.rowLabels = Labels(4064);

    // Header menus and the edit items of every matrix menu.
    MsgSplitIntoTable(gNewnetPrepostRowMenu, 4057);
    MsgSplitIntoTable(gPatternColumnMenu, 4058);
    MsgSplitIntoTable(gPatternRowMenu, 4059);
    MsgSplitIntoTable(gNetbankRowMenu, 4060);
    MsgSplitIntoTable(gNetbankColumnMenu, 4061);
    MsgSplitIntoTable(gNormFactorsRowMenu, 4063);
    gNewnetPrepostMatrix.rowHeaderMenu = &gNewnetPrepostRowMenu;
    gPatternMatrixModel.columnHeaderMenu = &gPatternColumnMenu;
    gPatternMatrixModel.rowHeaderMenu = &gPatternRowMenu;
    gNetbankMatrixModel.rowHeaderMenu = &gNetbankRowMenu;
    gNetbankMatrixModel.columnHeaderMenu = &gNetbankColumnMenu;
    gNormFactorsMatrix.rowHeaderMenu = &gNormFactorsRowMenu;
    gMatrixMenuTexts = list(4051);

    // Texts of graphs, bar charts and the scatter plot.
    SetLabels(gTrainingGraph, 4053);
    SetLabels(gTimeSeriesGraph, 4054);
    SetLabels(gRocGraph, 4055);
    SetLabels(gResponseGraph, 4056);
    SetLabels(gNetActivationsBar, 4065);
    SetLabels(gPatternBar, 4066);
    SetLabels(gWeightBar, 4067);
    gPatternScatter.name = MsgText(4068);

    // Other lists.
    gResultWords = list(4022);
    gInputgaMaskWords = list(4023);
    gTimeSeriesNames = list(4024);
    gResponseWords = list(4025);
    gViewToolTips = list(4034);
    gViewToolDescriptions = list(4035);
    gLongVarTexts = list(4046);
    gRunOutputRowNames = list(4069);
    gClassFactorsRowNames = list(4072);
    gKryTypeNames = list(4090);
    gRunallColumnPrefixes = list(4091);
    gRegSubsetNames = list(4092);

    // Single texts.
    gAppTitle = MsgText(4033);
    gPatternFileFilters = MsgText(4036);
    gSaveFilters = MsgText(4037);
    gNetworkFileFilters = MsgText(4039);
    gNetworkAppendFilters = MsgText(4041);
    gQvaFileFilter = MsgText(4042);
    gUntitledText = MsgText(4052);
    gThresholdRowText = MsgText(4070);
    gWinnerColumnText = MsgText(4071);
    gLayerWord = MsgText(4073);
    gCaseErrorColumnText = MsgText(4074);
    gAboutMenuPath = MsgText(4085);
    gAboutCaption = MsgText(4086);
    gAboutButtonText = MsgText(4087);
    gGraphTextCornerTitle = MsgText(4088);
    gPcaColumnText = MsgText(4093);

    // Conversions offered in a cell, from the input (I) and output (O) names:
    // numeric I0 I3 I4 I5; two-valued nominal I2 I1; other nominal I1 I0 I4 I5;
    // Kohonen outputs O6; probabilistic outputs I1.
    const StringList& in = list(4078);
    gConversionChoiceLists[0] = Pick(in, {0, 3, 4, 5});
    gConversionChoiceLists[1] = Pick(in, {2, 1});
    gConversionChoiceLists[2] = Pick(in, {1, 0, 4, 5});
    gConversionChoiceLists[3] = Pick(list(4079), {6});
    gConversionChoiceLists[4] = Pick(in, {1});
}
