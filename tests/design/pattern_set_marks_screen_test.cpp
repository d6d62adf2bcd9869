// The design tools that rewrite what the pattern file stores (which
// variables are inputs, which subset each case is in) leave the pattern set
// marked changed, so that closing it asks before the change is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "design/and_designer.h"
#include "design/design_services.h"
#include "design/input_selection.h"
#include "design/input_selection_search.h"
#include "design/kry_results.h"
#include "design/kry_settings.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/message_table.h"
#include "engine/core/random.h"
#include "engine/network/net_design.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"
#include "platform/dialogs/message_box.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class PatternSetMarks : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-pattern-marks-", folder), 0);
        SeedRandomFrom(7);
    }
    void TearDown() override
    {
        if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
        gCurrentNetwork.reset();
        gCurrentNetbank.reset();
        gCurrentPatternSet.reset();
        gInputSelMask.clear();
        gFeatureAlgorithm.value = 0;
        gBestUnitPenalty = 0.0;
        gKryVersion.value = 0;
        gKryVerify.value = 0;
        gKrySearchType.value = 1;
        gKryMaximumNetworks = 10;
        gNewnetSteps = 1;
        gNewnetLookahead = 0;
        gAndSearch = AndSearchState{};
        gAndIterations = 100;
        gPatternsModified = gNetworkModified = gNetbankModified = 0;
        StopTestWorkbench(folder);
    }
    fs::path folder;
};

// The record of the parameter on the wizard's page.
KagParameter* OnPage(const char* name, int page)
{
    return FindRecordIn(name, ":NetWizard" + std::to_string(page));
}

void ClickOnPage(const char* name, int page)
{
    KagParameter* r = OnPage(name, page);
    ASSERT_TRUE(r && plat::is_window(r->control) && plat::is_enabled(r->control)) << name << " on page " << page;
    pt::click(r->control, {5, 5});
    DriveWorkbench();
}

void ClickSecondOption(const char* name, int page)
{
    KagParameter* choice = OnPage(name, page);
    ASSERT_TRUE(choice && choice->radioButtons.size() == 2u) << name;
    pt::click(choice->radioButtons[1], {5, 5});
    DriveWorkbench();
}

void ClickButton(const char* name)
{
    KagParameter* r = KagFindParameter(name);
    ASSERT_TRUE(r && plat::is_window(r->control)) << name;
    pt::click(r->control, {5, 5});
    DriveWorkbench();
}

struct MarkingTool {
    const char* name;
    const char* example;            // opened from the test's folder
    std::function<void()> use;  // what the user does with the tool
};

void PrintTo(const MarkingTool& c, std::ostream* os) { *os << c.name; }

class MarkingTools : public PatternSetMarks, public testing::WithParamInterface<MarkingTool> {};

TEST_P(MarkingTools, TheChangedSetAsksBeforeItIsClosed)
{
    const MarkingTool& c = GetParam();
    const fs::path patterns = folder / c.example;
    fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples" / c.example, patterns);
    OpenPatternThroughDialog(patterns);
    ASSERT_TRUE(gCurrentPatternSet);
    ASSERT_EQ(gPatternsModified, 0);
    const std::vector<int> codes = gCurrentPatternSet->subsetCodes, inputs = gCurrentPatternSet->inputFlags;

    c.use();
    ASSERT_TRUE(gCurrentPatternSet);
    ASSERT_TRUE(gCurrentPatternSet->subsetCodes != codes || gCurrentPatternSet->inputFlags != inputs)
        << "the tool changed what the file stores";
    EXPECT_EQ(gPatternsModified, 1);

    // Nothing else asks: the network and its set are given up in this test.
    gNetworkModified = gNetbankModified = 0;
    std::string asked;
    pt::answer_modal([&asked](plat::Window box) {
        asked = pt::message_box_text(box);
        pt::click(pt::message_box_button(box, plat::answer_cancel), {5, 5});
    });
    ASSERT_TRUE(ChooseMenuItem("&File/C&lose Pattern Set"));
    EXPECT_NE(asked.find(MsgText(432)), std::string::npos) << "asked: " << asked;
    EXPECT_TRUE(gCurrentPatternSet) << "Cancel keeps the set";
}

// A removal search that makes every input pay a little for itself keeps two
// of the four inputs of the iris flowers; Apply makes them the set's inputs.
void SelectAndApplyInputs()
{
    ASSERT_TRUE(ChooseMenuItem("&Patterns/&Input Selection..."));
    gFeatureAlgorithm.value = 1;
    gBestUnitPenalty = 0.01;
    ClickButton("inputga_run");
    ClickButton("inputga_mask_apply");
}

// The wizard in its advanced mode, asked to make new subsets of its own.
void DesignWithNewSubsets()
{
    gKryMaximumNetworks = 2;
    gKrySearchType.value = 0;
    ASSERT_TRUE(ChooseMenuItem("&Train/Network &Designer Wizard..."));
    ClickSecondOption("kry_version", 1);
    for (int page : {1, 2, 4, 6}) ClickOnPage("kry_next", page);
    ClickSecondOption("kry_verify", 7);
    ASSERT_EQ(gKryVerify.value, 1);
    ClickOnPage("kry_finish", 7);
}

// The automatic designer with a time window of three steps: its lead cases
// become ignored cases.
void DesignWithALead()
{
    gNewnetSteps = 3;
    gNewnetLookahead = 0;
    gAndIterations = 1;
    ASSERT_TRUE(ChooseMenuItem("&Train/&Automatic Designer..."));
    ClickButton("and_run");
}

// The wizard's new subsets are dealt at random after the walk that counts
// them out: the set is marked exactly when its codes came out changed, and
// then Close asks before the new subsets are lost; a set whose codes stayed
// as they were closes without a question.
TEST_F(PatternSetMarks, TheWizardsDealMarksTheSetExactlyWhenItsCodesChanged)
{
    const fs::path patterns = folder / "iris.pat";
    fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", patterns);
    const int training = 100, verification = 30, test = 20;
    // The codes the walk from the last case gives for the wizard's counts.
    const auto walk = [&](int cases, int t, int v) {
        std::vector<int> codes(static_cast<std::size_t>(cases), kSubsetTraining);
        for (int c = cases - 1, k = 0; c >= 0 && k < t + v; --c, ++k)
            codes[static_cast<std::size_t>(c)] = k < t ? kSubsetTest : kSubsetVerification;
        return codes;
    };
    const struct {
        const char* name;
        std::function<std::vector<int>(int cases)> codes;
    } starts[] = {
        {"the walk's own block layout", [&](int cases) { return walk(cases, test, verification); }},
        {"other counts", [&](int cases) { return walk(cases, 10, 10); }},
        {"the wizard's counts shuffled",
         [&](int cases) {
             std::vector<int> codes = walk(cases, test, verification);
             for (int i = 0; i < cases; ++i) std::swap(codes[std::size_t(i)], codes[std::size_t(RandomIndex(cases))]);
             return codes;
         }},
        {"every case ignored", [](int cases) { return std::vector<int>(std::size_t(cases), kSubsetIgnored); }},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        if (!gCurrentPatternSet) OpenPatternThroughDialog(patterns);
        ASSERT_TRUE(gCurrentPatternSet);
        PatternSet& set = *gCurrentPatternSet;
        set.subsetCodes = start.codes(set.cases);
        set.training = int(std::count(set.subsetCodes.begin(), set.subsetCodes.end(), int(kSubsetTraining)));
        set.verification = int(std::count(set.subsetCodes.begin(), set.subsetCodes.end(), int(kSubsetVerification)));
        set.test = int(std::count(set.subsetCodes.begin(), set.subsetCodes.end(), int(kSubsetTest)));
        const std::vector<int> before = set.subsetCodes;
        gPatternsModified = 0;
        gKryVerify.value = 1;
        gKryIgnoreMissing = 0;
        gKryTpats = training, gKryVpats = verification, gKryXpats = test;
        const int abandoned = pt::modal_loops_abandoned();
        const bool nothingToDeal = before == std::vector<int>(std::size_t(set.cases), kSubsetIgnored);
        std::string refused;
        if (nothingToDeal)
            pt::answer_modal([&refused](plat::Window box) {
                refused = pt::message_box_text(box);
                pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
            });
        EXPECT_EQ(KryPrepareData(), nothingToDeal ? 0 : 1);
        DriveWorkbench();
        if (nothingToDeal) {
            EXPECT_NE(refused.find(MsgText(468)), std::string::npos) << refused;
        }
        ASSERT_TRUE(gCurrentPatternSet);
        const bool changed = gCurrentPatternSet->subsetCodes != before;
        EXPECT_EQ(gPatternsModified, changed ? 1 : 0);

        gNetworkModified = gNetbankModified = 0;
        std::string asked;
        if (changed)
            pt::answer_modal([&asked](plat::Window box) {
                asked = pt::message_box_text(box);
                pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
            });
        ASSERT_TRUE(ChooseMenuItem("&File/C&lose Pattern Set"));
        EXPECT_EQ(pt::modal_loops_abandoned(), abandoned) << "a question no one expected";
        EXPECT_EQ(pt::modal_answers_left(), 0);
        if (changed) {
            EXPECT_NE(asked.find(MsgText(432)), std::string::npos) << "asked: " << asked;
        }
        EXPECT_FALSE(gCurrentPatternSet);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryTool, MarkingTools,
    testing::Values(MarkingTool{"InputSelection", "iris.pat", SelectAndApplyInputs},
                    MarkingTool{"WizardSubsets", "iris.pat", DesignWithNewSubsets},
                    MarkingTool{"DesignerLead", "sine.pat", DesignWithALead}),
    [](const testing::TestParamInfo<MarkingTool>& info) { return std::string(info.param.name); });

}  // namespace
