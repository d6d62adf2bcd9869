/*
 * Gives the views, menus, graphs and dialogs their texts from numbered messages. The tables pair
 * the address of each storage with a message number, and LoadOptionLists walks them after the
 * engine's lists are loaded, then links menus and column labels to their matrices. Choices and
 * fixed matrix labels keep pointers into the engine's lists, so those lists must stay in place;
 * word lists, menu texts and graph texts are copies. A new text of a kind already covered needs
 * only a row in the matching table.
 */
#include "app/option_lists.h"

#include <initializer_list>

#include "analysis/analysis_views.h"
#include "design/design_services.h"
#include "documents/document_views.h"
#include "engine/core/messages.h"
#include "files/document_texts.h"
#include "gui/shell_globals.h"
#include "gui/shell_texts.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/view_settings.h"

namespace {

using StringList = std::vector<std::string>;

// Hands out the address of the engine's own list, not a copy: whoever stores it sees later changes
// to that list and must not outlive it.
const StringList* Labels(int number) { return &OptionList(number); }

// Sets the labels only; the choice's current value stays as it was, which the choice of network
// set columns in LoadOptionLists relies on.
void Choose(ChoiceStorage& choice, int number) { choice.labels = Labels(number); }

// A graph's or bar chart's three label texts, in message order.
template <typename Model>
void SetLabels(Model& model, int number)
{
    // The message must hold at least three items, with the y label before the x label.
    const StringList& items = OptionList(number);
    model.fileHeader = items[0];
    model.yLabel = items[1];
    model.xLabel = items[2];
}

// Copies the items in the order of the indices, not of the list: {2, 1} from A, B, C gives C, B.
// Each index must lie inside the list.
StringList Pick(const StringList& from, std::initializer_list<int> indices)
{
    StringList out;
    for (int i : indices) out.push_back(from[static_cast<std::size_t>(i)]);
    return out;
}

// A storage and the message that fills it.
template <typename Storage>
struct Filled {
    // Points to a storage owned elsewhere. Where Storage is itself a pointer type, as in
    // kLabelTexts, this is the address of the matrix's label pointer, which gets redirected.
    Storage* storage;
    int message;
};

// Labels of choice parameters.
const Filled<ChoiceStorage> kChoiceTexts[] = {
    {&gClassifyBy, 4006},           {&gTimeSeriesStart, 4012},
    {&gResponseType, 4013},         {&gNetWeightsShown, 4014},
    {&gWinFrequencyContents, 4015}, {&gNetbankVerbosity, 4016},
    {&gImportWizDelim, 4017},       {&gClusterXtype, 4018},
    {&gClusterYtype, 4018},         {&gClusterGrouptype, 4019},
    {&gNetbankWhenFull, 4029},      {&gFeatureAlgorithm, 4043},
    {&gClipboardRowExport, 4044},   {&gClipboardColumnExport, 4044},
    {&gClipboardRowImport, 4044},   {&gClipboardColumnImport, 4044},
    {&gQuantiveraExport, 4045},     {&gOutputsShown, 4047},
    {&gRunoneOutputsShown, 4047},   {&gOneoffOutputsShown, 4047},
    {&gNetLayerActFn, 4075},        {&gNetLayerPspFn, 4076},
    {&gNetErrorFn, 4077},           {&gNormInput, 4081},
    {&gNormOutput, 4082},
};

// Fixed label lists of matrix views (a matrix's row or column labels).
const Filled<const StringList*> kLabelTexts[] = {
    {&gInputgaMaskMatrix.rowLabels, 4000},
    {&gNoLayersMatrix.columnLabels, 4001},
    {&gNewnetPrepostMatrix.columnLabels, 4002},
    {&gPcaMatrix.rowLabels, 4003},
    {&gNetActivationsMatrix.columnLabels, 4004},
    {&gRunoneInputsMatrix.rowLabels, 4005},
    {&gOneoffInputsMatrix.rowLabels, 4005},
    {&gProbabilisticPriorsMatrix.rowLabels, 4007},
    {&gClassMatrix.rowLabels, 4008},
    {&gSensitivityMatrix.rowLabels, 4009},
    {&gNormFactorsMatrix.columnLabels, 4062},
    {&gRegFactorsMatrix.rowLabels, 4064},
};

// Word lists of the designers and the views, the network set's columns and
// the edit items of every matrix menu.
const Filled<StringList> kListTexts[] = {
    {&gKryRatingWords, 3219},       {&gNetbankBriefColumns, 4010}, {&gNetbankVerboseColumns, 4011},
    {&gMatrixMenuTexts, 4051},      {&gResultWords, 4022},         {&gInputgaMaskWords, 4023},
    {&gTimeSeriesNames, 4024},      {&gResponseWords, 4025},       {&gViewToolTips, 4034},
    {&gViewToolDescriptions, 4035}, {&gLongVarTexts, 4046},        {&gRunOutputRowNames, 4069},
    {&gClassFactorsRowNames, 4072}, {&gKryTypeNames, 4090},        {&gRunallColumnPrefixes, 4091},
    {&gRegSubsetNames, 4092},
};

// Header menus.
const Filled<MatrixMenu> kMenuTexts[] = {
    {&gNewnetPrepostRowMenu, 4057}, {&gPatternColumnMenu, 4058}, {&gPatternRowMenu, 4059},
    {&gNetbankRowMenu, 4060},       {&gNetbankColumnMenu, 4061}, {&gNormFactorsRowMenu, 4063},
};

// Texts of graphs and bar charts.
const Filled<GraphModel> kGraphTexts[] = {
    {&gTrainingGraph, 4053},
    {&gTimeSeriesGraph, 4054},
    {&gRocGraph, 4055},
    {&gResponseGraph, 4056},
};
// SetLabels is a template, so bar charts share it with graphs: it needs only the three text
// members of the same names.
const Filled<BarChartModel> kBarChartTexts[] = {
    {&gNetActivationsBar, 4065},
    {&gPatternBar, 4066},
    {&gWeightBar, 4067},
};

// Single texts.
const Filled<std::string> kSingleTexts[] = {
    {&gAppTitle, 4033},           {&gPatternFileFilters, 4036},   {&gSaveFilters, 4037},
    {&gNetworkFileFilters, 4039}, {&gNetworkAppendFilters, 4041}, {&gQvaFileFilter, 4042},
    {&gUntitledText, 4052},       {&gThresholdRowText, 4070},     {&gWinnerColumnText, 4071},
    {&gLayerWord, 4073},          {&gCaseErrorColumnText, 4074},  {&gAboutMenuPath, 4085},
    {&gAboutCaption, 4086},       {&gAboutButtonText, 4087},      {&gGraphTextCornerTitle, 4088},
    {&gPcaColumnText, 4093},
};

}  // namespace

void MsgSplitIntoTable(MatrixMenu& menu, int number)
{
    StringList items;
    MsgSplitList(items, number);
    // The menu's size decides, not the message's: with 5 entries and 3 items, entries 3 and 4 are
    // emptied, while items beyond the menu are dropped. Only the text of an entry is touched.
    for (std::size_t i = 0; i < menu.size(); ++i) menu[i].text = i < items.size() ? items[i] : std::string();
}

void LoadOptionLists()
{
    // Must come first: the loops below take their lists through OptionList, which serves what this
    // call loads.
    LoadEngineOptionLists();
    // The written return type matters: without it the lambda would return a copy of the list at
    // every call.
    const auto list = [](int number) -> const StringList& { return OptionList(number); };
    for (const auto& t : kChoiceTexts) Choose(*t.storage, t.message);
    for (const auto& t : kLabelTexts) *t.storage = Labels(t.message);
    for (const auto& t : kListTexts) *t.storage = list(t.message);
    for (const auto& t : kMenuTexts) MsgSplitIntoTable(*t.storage, t.message);
    for (const auto& t : kGraphTexts) SetLabels(*t.storage, t.message);
    for (const auto& t : kBarChartTexts) SetLabels(*t.storage, t.message);
    for (const auto& t : kSingleTexts) *t.storage = MsgText(t.message);

    // Decided once, from the value the choice has at this moment: nonzero takes the verbose
    // columns. A later change of the value does not move this pointer by itself.
    gNetbankMatrixModel.columnLabels = gNetbankVerbosity.value ? &gNetbankVerboseColumns : &gNetbankBriefColumns;
    // The matrices hold the addresses of the shared menus, so a text changed in a menu later shows
    // without linking it again.
    gNewnetPrepostMatrix.rowHeaderMenu = &gNewnetPrepostRowMenu;
    gPatternMatrixModel.columnHeaderMenu = &gPatternColumnMenu;
    gPatternMatrixModel.rowHeaderMenu = &gPatternRowMenu;
    gNetbankMatrixModel.rowHeaderMenu = &gNetbankRowMenu;
    gNetbankMatrixModel.columnHeaderMenu = &gNetbankColumnMenu;
    gNormFactorsMatrix.rowHeaderMenu = &gNormFactorsRowMenu;
    gPatternScatter.name = MsgText(4068);

    // Conversions offered in a cell, from the input (I) and output (O) names:
    // numeric I0 I3 I4 I5; two-valued nominal I2 I1; other nominal I1 I0 I4 I5;
    // Kohonen outputs O6; probabilistic outputs I1.
    const StringList& in = list(4078);
    // A position in one of these lists is not the item's number in the message: position 1 is
    // input name 3 in list 0 but name 0 in list 2. It has a meaning only together with its list,
    // so reordering the indices changes what a chosen position stands for.
    gConversionChoiceLists[0] = Pick(in, {0, 3, 4, 5});
    gConversionChoiceLists[1] = Pick(in, {2, 1});
    gConversionChoiceLists[2] = Pick(in, {1, 0, 4, 5});
    // The one list taken from the output names; index 6 needs message 4079 to hold at least seven
    // items.
    gConversionChoiceLists[3] = Pick(list(4079), {6});
    gConversionChoiceLists[4] = Pick(in, {1});
}
