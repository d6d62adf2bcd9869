/*
 * Checks the wording the workbench takes from a message file: option lists, matrix titles, choice
 * labels, menus, graph labels and dialog filters. MsgLoadFileFrom fills the message table and
 * LoadOptionLists then turns its texts into global lists, so the calls must come in that order.
 * The WorkbenchLists tests share one load of the program's own messages and just read the globals.
 * The two OptionLists tests load a small fixture file instead, to pin down how a message is split
 * and what happens when one is short or missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_views.h"
#include "app/option_lists.h"
#include "design/design_services.h"
#include "documents/document_views.h"
#include "engine/core/display_names.h"
#include "engine/core/messages.h"
#include "files/document_texts.h"
#include "gui/kag_boxes.h"
#include "gui/shell_globals.h"
#include "gui/shell_texts.h"
#include "tests/support/sink_recorder.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/view_settings.h"

namespace {

using StringList = std::vector<std::string>;

// The loaded lists are globals that outlive a single test, so one load serves the suite. A test
// added here must leave them unchanged, or the tests after it read altered lists.
class WorkbenchLists : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Created before the load so that a message shown while loading is caught.
        SinkRecorder rec;
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        LoadOptionLists();
        // Loading has to be silent: a message shown on the way fails the set-up even if the lists
        // were filled.
        ASSERT_TRUE(rec.shown.empty());
    }
};

// A list is usable when it has the items its consumers read and none of them
// is empty or a placeholder.
void ExpectItems(const StringList& list, std::size_t count, const char* what)
{
    // The count is a lower bound: a longer list passes and its extra items are not looked at. The
    // check must be fatal because the loop below indexes without bounds checks. It ends just this
    // helper, so the caller goes on to its next list.
    ASSERT_GE(list.size(), count) << what;
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_FALSE(list[i].empty()) << what << " item " << i;
        // The placeholder for a missing message is itself a non-empty text, so the check above
        // would let it through; this looks for a phrase that the placeholder contains.
        EXPECT_EQ(list[i].find("message file"), std::string::npos) << what << " item " << i;
    }
}

TEST_F(WorkbenchLists, EveryListHasTheItemsItsConsumersNeed)
{
    // The count is the number of items that must be readable by index. For example,
    // ConversionChoicesFollowTheirOrder reads input conversions up to index 5 and output
    // conversions up to index 6, which needs 6 and 7 items.
    struct Case {
        const StringList* list;
        std::size_t count;
        const char* what;
    };
    // Built when the test runs, after the suite's load. Plain lists are given by address, while
    // the matrix entries copy the pointer held in the model, so they also show whether the model
    // was connected to a list.
    const Case cases[] = {
        {&gActivationDisplayNames, 10, "activation names"},
        {&gPspDisplayNames, 3, "PSP names"},
        {&gErrorFnDisplayNames, 5, "error function names"},
        {&gInputConversionDisplayNames, 6, "input conversions"},
        {&gOutputConversionDisplayNames, 7, "output conversions"},
        {&gMissingPolicyDisplayNames, 5, "missing-value policies"},
        {&gInputVecNormDisplayNames, 3, "input normalisations"},
        {&gOutputVecNormDisplayNames, 6, "output normalisations"},
        {&gNetTypeDisplayNames, 7, "network types"},
        {&gTrainAlgorithmNames, 15, "training algorithm short names"},
        {&gTrainingGraphLabels, 4, "subset words"},
        {&gRandomiseWhichNames, 4, "layer selections"},
        {&gRandomiseTypeNames, 4, "initialisers"},
        {&gKryRatingWords, 7, "rating words"},
        {&gKryTypeNames, 6, "wizard network kinds"},
        {&gMessageBoxCaptions, 4, "box captions"},
        {&gStatusPrefixes, 3, "status prefixes"},
        {&gMatrixMenuTexts, 4, "matrix menu texts"},
        {&gViewToolTips, 3, "view tool tips"},
        {&gViewToolDescriptions, 3, "view tool descriptions"},
        {&gLongVarTexts, 5, "long-variable panel"},
        {&gNetbankBriefColumns, 5, "brief set columns"},
        {&gNetbankVerboseColumns, 13, "verbose set columns"},
        {&gResultWords, 2, "two-valued words"},
        {&gInputgaMaskWords, 3, "mask words"},
        {&gTimeSeriesNames, 2, "time-series series"},
        {&gResponseWords, 3, "response words"},
        {&gRunOutputRowNames, 3, "output row names"},
        {&gClassFactorsRowNames, 4, "class statistics rows"},
        {&gRunallColumnPrefixes, 2, "run-all prefixes"},
        {&gRegSubsetNames, 3, "regression subsets"},
        {&gConversionChoiceLists[0], 4, "numeric conversions"},
        {&gConversionChoiceLists[1], 2, "two-state conversions"},
        {&gConversionChoiceLists[2], 4, "nominal conversions"},
        {&gConversionChoiceLists[3], 1, "Kohonen conversions"},
        {&gConversionChoiceLists[4], 1, "probabilistic conversions"},
        {gInputgaMaskMatrix.rowLabels, 1, "mask matrix rows"},
        {gNoLayersMatrix.columnLabels, 2, "layer table columns"},
        {gNewnetPrepostMatrix.columnLabels, 4, "pre/post columns"},
        {gPcaMatrix.rowLabels, 2, "components rows"},
        {gNetActivationsMatrix.columnLabels, 1, "activations column"},
        {gRunoneInputsMatrix.rowLabels, 1, "run-one inputs row"},
        {gOneoffInputsMatrix.rowLabels, 1, "one-off inputs row"},
        {gProbabilisticPriorsMatrix.rowLabels, 1, "priors row"},
        {gClassMatrix.rowLabels, 1, "class row"},
        {gSensitivityMatrix.rowLabels, 6, "sensitivity rows"},
        {gNetbankMatrixModel.columnLabels, 5, "set matrix columns"},
        {gNormFactorsMatrix.columnLabels, 6, "conversion columns"},
        {gRegFactorsMatrix.rowLabels, 7, "regression rows"},
    };
    for (const Case& c : cases) {
        // A matrix model with no list attached gives a null pointer here; stopping the test keeps
        // the next line from dereferencing it.
        ASSERT_NE(c.list, nullptr) << c.what;
        ExpectItems(*c.list, c.count, c.what);
    }
}

// A fixed label list is only worth having when the view's title slot reads it.
TEST_F(WorkbenchLists, MatrixLabelListsBecomeTheTitles)
{
    // The flag picks which pair of model members is compared: rowLabels with rowName, or
    // columnLabels with columnName.
    struct Case {
        MatrixModel* model;
        bool rows;
        const char* what;
    };
    const Case cases[] = {
        {&gInputgaMaskMatrix, true, "mask matrix"},
        {&gNoLayersMatrix, false, "layer table"},
        {&gNewnetPrepostMatrix, false, "pre/post table"},
        {&gPcaMatrix, true, "components"},
        {&gNetActivationsMatrix, false, "activations"},
        {&gRunoneInputsMatrix, true, "run-one inputs"},
        {&gOneoffInputsMatrix, true, "one-off inputs"},
        {&gProbabilisticPriorsMatrix, true, "priors"},
        {&gClassMatrix, true, "unit classes"},
        {&gSensitivityMatrix, true, "sensitivity"},
        {&gNetbankMatrixModel, false, "network set"},
        {&gNormFactorsMatrix, false, "conversions"},
        {&gRegFactorsMatrix, true, "regression"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string>* list = c.rows ? c.model->rowLabels : c.model->columnLabels;
        // The slot is a function pointer taking the model and an index; it is fetched from the
        // same side as the list, so that rows are not compared with columns.
        const auto slot = c.rows ? c.model->rowName : c.model->columnName;
        // Both must be set: a list without a slot would not be displayed, and a slot without a
        // list leaves nothing to compare with.
        ASSERT_TRUE(list && slot) << c.what;
        // Runs over the list's real length, so an empty list would pass here; the minimum lengths
        // are covered by EveryListHasTheItemsItsConsumersNeed.
        for (std::size_t k = 0; k < list->size(); ++k)
            EXPECT_STREQ(slot(c.model, static_cast<int>(k)), (*list)[k].c_str()) << c.what << " " << k;
    }
}

// The two closing checks differ on purpose in strength: the cluster axes must point to the same
// list object, while the activation choice may hold a copy as long as its texts equal the display
// names.
TEST_F(WorkbenchLists, ChoicesHaveTheirLabels)
{
    // A choice holds an index and a pointer to its labels, so with fewer labels than the count
    // some of its values would have no text to show.
    struct Case {
        const ChoiceStorage* choice;
        std::size_t count;
        const char* what;
    };
    const Case cases[] = {
        {&gClassifyBy, 2, "classify_by"},
        {&gTimeSeriesStart, 2, "time_series_start"},
        {&gResponseType, 2, "response_type"},
        {&gNetWeightsShown, 2, "net_weights_shown"},
        {&gWinFrequencyContents, 2, "win_frequency_contents"},
        {&gNetbankVerbosity, 2, "netbank_verbosity"},
        {&gImportWizDelim, 4, "import_wiz_delim"},
        {&gClusterXtype, 4, "cluster_xtype"},
        {&gClusterYtype, 4, "cluster_ytype"},
        {&gClusterGrouptype, 2, "cluster_grouptype"},
        {&gLvqType, 3, "lvq_type"},
        {&gNetbankWhenFull, 4, "netbank_whenfull"},
        {&gFeatureAlgorithm, 3, "feature_algorithm"},
        {&gClipboardRowExport, 3, "clipboard_row_export"},
        {&gClipboardColumnExport, 3, "clipboard_column_export"},
        {&gClipboardRowImport, 3, "clipboard_row_import"},
        {&gClipboardColumnImport, 3, "clipboard_column_import"},
        {&gQuantiveraExport, 2, "quantivera_export"},
        {&gOutputsShown, 4, "outputs_shown"},
        {&gRunoneOutputsShown, 4, "runone_outputs_shown"},
        {&gOneoffOutputsShown, 4, "oneoff_outputs_shown"},
        {&gNetLayerActFn, 10, "net_layer_act_fn"},
        {&gNetLayerPspFn, 3, "net_layer_psp_fn"},
        {&gNetErrorFn, 5, "net_error_fn"},
        {&gNormInput, 3, "norm_input"},
        {&gNormOutput, 6, "norm_output"},
    };
    for (const Case& c : cases) {
        // The label pointer may be null for a choice without options, so it is tested before it is
        // followed.
        ASSERT_NE(c.choice->labels, nullptr) << c.what;
        ExpectItems(*c.choice->labels, c.count, c.what);
    }
    // One list serves both cluster axes.
    EXPECT_EQ(gClusterXtype.labels, gClusterYtype.labels);
    // The function-table choices show the display names.
    EXPECT_EQ(*gNetLayerActFn.labels, gActivationDisplayNames);
}

TEST_F(WorkbenchLists, MenusViewsAndTexts)
{
    // Here the count is exact, unlike the lower bounds of the lists, because menu entries exist
    // before their texts are filled in.
    struct Menu {
        const MatrixMenu* menu;
        std::size_t count;
        const char* what;
    };
    const Menu menus[] = {
        {&gNewnetPrepostRowMenu, 1, "pre/post row menu"}, {&gPatternColumnMenu, 7, "pattern column menu"},
        {&gPatternRowMenu, 5, "pattern row menu"},        {&gNetbankRowMenu, 5, "set row menu"},
        {&gNetbankColumnMenu, 2, "set column menu"},      {&gNormFactorsRowMenu, 1, "conversion row menu"},
    };
    for (const Menu& m : menus) {
        // The size alone proves little: a message with too few items leaves the later entries in
        // place with empty texts, which the loop below finds.
        ASSERT_EQ(m.menu->size(), m.count) << m.what;
        for (const auto& item : *m.menu) EXPECT_FALSE(item.text.empty()) << m.what;
    }
    // Compares addresses, so the model must refer to the very menu that receives the loaded texts
    // and not to a copy of it.
    EXPECT_EQ(gPatternMatrixModel.columnHeaderMenu, &gPatternColumnMenu);

    // When the message is missing, the file header receives the placeholder and the x label stays
    // empty, as the last test shows for the training graph. The label checks therefore catch what
    // the header check would miss.
    for (const GraphModel* g : {&gTrainingGraph, &gTimeSeriesGraph, &gRocGraph, &gResponseGraph}) {
        EXPECT_FALSE(g->fileHeader.empty());
        EXPECT_FALSE(g->yLabel.empty());
        EXPECT_FALSE(g->xLabel.empty());
    }
    for (const BarChartModel* b : {&gNetActivationsBar, &gPatternBar, &gWeightBar}) {
        EXPECT_FALSE(b->fileHeader.empty());
        EXPECT_FALSE(b->xLabel.empty());
    }
    for (const std::string* text :
         {&gAppTitle, &gPatternFileFilters, &gSaveFilters, &gNetworkFileFilters, &gNetworkAppendFilters,
          &gQvaFileFilter, &gUntitledText, &gThresholdRowText, &gWinnerColumnText, &gLayerWord, &gCaseErrorColumnText,
          &gAboutMenuPath, &gAboutCaption, &gAboutButtonText, &gGraphTextCornerTitle, &gPcaColumnText,
          &gPatternScatter.name}) {
        EXPECT_FALSE(text->empty());
        // These are single texts, so a missing message would appear as a placeholder in the text
        // itself and not as an empty item.
        EXPECT_EQ(text->find("message file"), std::string::npos) << *text;
    }
    EXPECT_STREQ(GetAppTitle(), gAppTitle.c_str());
    // File-dialog filters: description and pattern pairs, closed by the separator.
    for (const std::string* filters : {&gPatternFileFilters, &gNetworkFileFilters, &gNetworkAppendFilters})
        EXPECT_EQ(filters->back(), '|');
    // Counts separators, not pairs: each filter has one after its description and one after its
    // pattern, so 7 filters give 7 x 2 = 14.
    int pairs = 0;
    for (char c : gPatternFileFilters) pairs += c == '|';
    EXPECT_EQ(pairs, 14);  // seven filters, one per open-dialog position
}

TEST_F(WorkbenchLists, ConversionChoicesFollowTheirOrder)
{
    // The expected lists are written as positions in the display names, so the test holds for any
    // wording but fails if the order of the conversions changes.
    const StringList& in = gInputConversionDisplayNames;
    EXPECT_EQ(gConversionChoiceLists[0], (StringList{in[0], in[3], in[4], in[5]}));
    // A two-item list whose order is the reverse of the display names: position 0 of the choice is
    // display name 2, and position 1 is display name 1.
    EXPECT_EQ(gConversionChoiceLists[1], (StringList{in[2], in[1]}));  // two-state before one-of-N
    EXPECT_EQ(gConversionChoiceLists[2], (StringList{in[1], in[0], in[4], in[5]}));
    EXPECT_EQ(gConversionChoiceLists[3], (StringList{gOutputConversionDisplayNames[6]}));
    EXPECT_EQ(gConversionChoiceLists[4], (StringList{in[1]}));
}

TEST(OptionLists, SplittingRules)
{
    // Replaces the program's messages with the fixture's, so this test needs nothing from the
    // WorkbenchLists suite.
    ASSERT_EQ(MsgLoadFileFrom(std::string(SORVEX_FIXTURES) + "/messages/lists.msg"), 1);
    StringList list;
    MsgSplitList(list, 4016);
    EXPECT_EQ(list, (StringList{"Brief", "Verbose", ""}));  // a trailing separator gives an empty item
    EXPECT_STREQ(MsgText(4016), "Brief");                   // the table keeps the first item
    // The same list is used again without clearing it: the split replaces the earlier three items
    // instead of adding to them. An empty item in the middle keeps its place, so "Test" stays at
    // index 2.
    MsgSplitList(list, 4021);
    EXPECT_EQ(list, (StringList{"Training", "", "Test"}));

    // The menu must have its entries before the call, because the split fills the texts of
    // existing entries; with three entries and two items, the third text ends up empty.
    MatrixMenu menu(3);
    MsgSplitIntoTable(menu, 4058);
    EXPECT_EQ(menu[0].text, "one");
    EXPECT_EQ(menu[1].text, "two");
    EXPECT_EQ(menu[2].text, "");  // fewer items than entries: the rest are empty
}

TEST(OptionLists, ShortAndMissingMessagesArePadded)
{
    SinkRecorder rec;
    ASSERT_EQ(MsgLoadFileFrom(std::string(SORVEX_FIXTURES) + "/messages/lists.msg"), 1);
    // Run against a file that lacks many of the messages, so that padding and placeholders appear
    // in the global lists checked below.
    LoadOptionLists();
    // Missing messages are reported through the placeholder texts alone; nothing is shown to the
    // user.
    EXPECT_TRUE(rec.shown.empty());
    // The message has one item but the choice needs two, so the list is padded to length 2 and
    // both indexes stay readable.
    ASSERT_EQ(gClassifyBy.labels->size(), 2u);
    EXPECT_EQ((*gClassifyBy.labels)[0], "Only one");
    EXPECT_EQ((*gClassifyBy.labels)[1], "");
    EXPECT_EQ(gMessageBoxCaptions, (StringList{"E", "W", "S", "F"}));
    EXPECT_EQ(gPatternColumnMenu[1].text, "two");
    EXPECT_EQ(gPatternColumnMenu[6].text, "");
    // A missing message gives its placeholder as the first item; the list owns
    // it, so later placeholders do not change it.
    ASSERT_EQ(gActivationDisplayNames.size(), 10u);
    // A copy, not a reference: it has to keep the old text so that a change made by the MsgText
    // call below would be noticed.
    const std::string first = gActivationDisplayNames[0];
    EXPECT_EQ(first, "Message 4075 (not found in message file)");
    // The result is not used; the call is there to have another message looked up after the list
    // was filled.
    MsgText(1);
    EXPECT_EQ(gActivationDisplayNames[0], first);
    // Padding reaches the full length even when the whole message is missing: item 0 is the
    // placeholder and items up to 9 are empty.
    EXPECT_EQ(gActivationDisplayNames[9], "");
    EXPECT_EQ(gTrainingGraph.fileHeader, "Message 4053 (not found in message file)");
    EXPECT_EQ(gTrainingGraph.xLabel, "");
}

}  // namespace
