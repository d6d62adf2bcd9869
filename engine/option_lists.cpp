/*
 * Cuts message texts into lists at start-up and hands them to the choices, matrices, menus and
 * graphs that show them. LoadOptionLists first splits and pads each message in kLists into one
 * map, then gives its consumers either a pointer into that map or a copy of the strings. Splitting
 * a message shortens its entry in the message table to the first item, so a number can be split
 * only once per loaded message file. A number used through the map must therefore stand in kLists,
 * and the map must not be cleared while pointers into it are in use.
 */
#include "engine/option_lists.h"

#include <initializer_list>
#include <map>

#include "analysis/analysis_views.h"
#include "design/design_services.h"
#include "engine/display_names.h"
#include "engine/messages.h"
#include "files/document_texts.h"
#include "gui/kag_boxes.h"
#include "gui/shell_globals.h"
#include "gui/shell_texts.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/view_settings.h"

namespace {

using StringList = std::vector<std::string>;

// Every split message with the number of items its consumers read.
struct ListSize {
    int number;
    // A lower bound, not an exact size: consumers index without a check, so this must exceed the
    // highest index they use. Pick reads item 5 of 4078, hence at least 6.
    std::size_t items;
};
constexpr ListSize kLists[] = {
    {3219, 7}, {4000, 1}, {4001, 2}, {4002, 4}, {4003, 2}, {4004, 1}, {4005, 1}, {4006, 2},
    {4007, 1}, {4008, 1}, {4009, 6}, {4010, 5}, {4011, 13}, {4012, 2}, {4013, 2}, {4014, 2},
    {4015, 2}, {4016, 2}, {4017, 4}, {4018, 4}, {4019, 2}, {4020, 3}, {4021, 4}, {4022, 2},
    {4023, 3}, {4024, 2}, {4025, 3}, {4026, 1}, {4027, 4}, {4028, 4}, {4029, 4}, {4034, 3},
    {4035, 3}, {4043, 3}, {4044, 3}, {4045, 2}, {4046, 5}, {4047, 4}, {4049, 4}, {4050, 3},
    {4051, 4}, {4053, 3}, {4054, 3}, {4055, 3}, {4056, 3}, {4062, 6}, {4064, 7}, {4065, 3},
    {4066, 3}, {4067, 3}, {4069, 3}, {4072, 4}, {4075, 10}, {4076, 3}, {4077, 5}, {4078, 6},
    {4079, 7}, {4080, 5}, {4081, 3}, {4082, 6}, {4083, 7}, {4084, 15}, {4090, 6}, {4091, 2},
    {4092, 3},
};

// The lists cut at start-up, by message number. Map nodes never move, so
// the choices can point at them.
std::map<int, StringList>& Lists()
{
    static std::map<int, StringList> lists;
    return lists;
}

// Gives an address inside the map, valid until Lists() is cleared. A number that is not in kLists
// would quietly get a new, empty list here.
const StringList* Labels(int number) { return &Lists()[number]; }

void Choose(ChoiceStorage& choice, int number) { choice.labels = Labels(number); }

// A graph's or bar chart's three label texts, in message order.
template <typename Model>
void SetLabels(Model& model, int number)
{
    // Takes three items without checking; the numbers passed here are all padded to 3 through
    // kLists.
    const StringList& items = Lists()[number];
    model.fileHeader = items[0];
    model.yLabel = items[1];
    model.xLabel = items[2];
}

StringList Pick(const StringList& from, std::initializer_list<int> indices)
{
    StringList out;
    // Keeps the order given, so {2, 1} puts item 2 first. Each index must lie below from.size(),
    // which the padding in LoadOptionLists ensures even for a short message.
    for (int i : indices) out.push_back(from[static_cast<std::size_t>(i)]);
    return out;
}

} // namespace

void MsgSplitList(StringList& list, int number)
{
    const std::string text = MsgText(number);
    list.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        // For "Yes|No|" the bars are at 3 and 6: the items are "Yes", "No" and, with start at 7,
        // the text's length, an empty one. substr allows a start equal to the length, so a
        // trailing bar needs no special case.
        list.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // The loop has stored at least one item, so front() exists even for an empty text. A number
    // without a slot is only split.
    if (std::string* slot = MsgTextSlot(number)) *slot = list.front();
}

void MsgSplitIntoTable(MatrixMenu& menu, int number)
{
    StringList items;
    MsgSplitList(items, number);
    // The menu keeps its number of entries: with 5 entries and 3 items, entries 3 and 4 are
    // blanked; with 7 items, the last two are dropped.
    for (std::size_t i = 0; i < menu.size(); ++i) menu[i].text = i < items.size() ? items[i] : std::string();
}

void LoadOptionLists()
{
    // Pointers taken from an earlier filling die here, before the code below sets them anew.
    Lists().clear();
    for (const ListSize& entry : kLists) {
        StringList& list = Lists()[entry.number];
        MsgSplitList(list, entry.number);
        // Only ever lengthens: a 4084 message with 12 items grows to 15 by three empty ones, while
        // one with 17 keeps them all.
        if (list.size() < entry.items) list.resize(entry.items);
    }
    const auto list = [](int number) -> const StringList& { return Lists()[number]; };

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
    Choose(gLvqType, 4020);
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

    // Display names and word lists.
    gActivationDisplayNames = list(4075);
    gPspDisplayNames = list(4076);
    gErrorFnDisplayNames = list(4077);
    gInputConversionDisplayNames = list(4078);
    gOutputConversionDisplayNames = list(4079);
    gMissingPolicyDisplayNames = list(4080);
    gInputVecNormDisplayNames = list(4081);
    gOutputVecNormDisplayNames = list(4082);
    gNetTypeDisplayNames = list(4083);
    gTrainAlgorithmNames = list(4084);
    gTrainingGraphLabels = list(4021);
    gKryRatingWords = list(3219);
    gRandomiseWhichNames = list(4027);
    gRandomiseTypeNames = list(4028);
    gUnknownClassLabels = list(4026);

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
    // Chosen by the verbosity in force at this moment. It points at the global copies, not into
    // the map, and does not follow a later change of verbosity by itself.
    gNetbankMatrixModel.columnLabels = gNetbankVerbosity.value ? &gNetbankVerboseColumns : &gNetbankBriefColumns;
    gNormFactorsMatrix.columnLabels = Labels(4062);
    gRegFactorsMatrix.rowLabels = Labels(4064);

    // Header menus and the edit items of every matrix menu.
    MsgSplitIntoTable(gNewnetPrepostRowMenu, 4057);
    // The menu messages are absent from kLists because MsgSplitIntoTable splits them itself;
    // listing them there as well would leave only the first item for the menu.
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
    gMessageBoxCaptions = list(4049);
    gStatusPrefixes = list(4050);
    gRunOutputRowNames = list(4069);
    gClassFactorsRowNames = list(4072);
    gKryTypeNames = list(4090);
    gRunallColumnPrefixes = list(4091);
    gRegSubsetNames = list(4092);

    // Single texts.
    gAppTitle = MsgText(4033);
    // Read whole, not through the splitter, so a "|" in a filter text stays in it.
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
    // Index 6 is the last one that the padding of 4079 to seven items guarantees.
    gConversionChoiceLists[3] = Pick(list(4079), {6});
    gConversionChoiceLists[4] = Pick(in, {1});
}
