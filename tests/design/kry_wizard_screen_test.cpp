#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/messages.h"
#include "engine/core/string_helpers.h"

#include "design/design_services.h"
#include "design/input_selection.h"
#include "design/kry_results.h"
#include "design/kry_settings.h"
#include "design/kry_wizard.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/random.h"
#include "files/netbank_file.h"
#include "files/netbank_index.h"
#include "files/pattern_file_path.h"
#include "gui/menu_tree.h"
#include "gui/registry_settings.h"
#include "gui/window_list.h"
#include "platform/controls/controls.h"
#include "platform/input.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "gui/status_bar.h"
#include "views/text_viewer.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

class WizardScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-wizard-", folder), 0);
        // Start-up seeds from the clock; the searches here are the same at every run.
        SeedRandomFrom(99);
    }
    void TearDown() override
    {
        gCurrentNetbank.reset();
        gCurrentPatternSet.reset();
        gKrySearchType.value = 1;
        gKryMaximumNetworks = 10;
        StopTestWorkbench(folder);
    }
    static void Choose(const std::string& path) { ASSERT_TRUE(ChooseMenuItem(path)) << path; }
    // The record of the parameter on the page, or null.
    static KagParameter* OnPage(const char* name, int page)
    {
        const std::string location = ":NetWizard" + std::to_string(page);
        for (auto& r : gKagParameters)
            if (r->binding && std::string(r->binding->name) == name && r->location == location) return r.get();
        return nullptr;
    }
    static bool Enabled(const KagParameter* r)
    {
        return r && plat::is_window(r->control) && plat::is_enabled(r->control);
    }
    static bool PageOpen(int page) { return bool(KagWindowHandleByName(":NetWizard" + std::to_string(page))); }
    static void Click(const char* name, int page)
    {
        KagParameter* r = OnPage(name, page);
        ASSERT_TRUE(Enabled(r)) << name << " on page " << page;
        pt::click(r->control, {5, 5});
        DriveWorkbench();
    }
    // The iris example as the current pattern set.
    static void LoadIris()
    {
        gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
    }
    // Page 1's advanced mode, and page 7's "make new subsets", clicked.
    static void AdvancedMode() { ClickOption("kry_version", 1); }
    static void AskForNewSubsets()
    {
        ClickOption("kry_verify", 7);
        ASSERT_EQ(gKryVerify.value, 1);
    }
    static void ClickOption(const char* name, int page)
    {
        KagParameter* choice = OnPage(name, page);
        ASSERT_TRUE(choice && choice->radioButtons.size() == 2u) << name;
        pt::click(choice->radioButtons[1], {5, 5});
        DriveWorkbench();
    }
    fs::path folder;
};

// With its switch on, loading a pattern set starts the designer at its first
// page; with it off the set is only loaded.
TEST_F(WizardScreen, ALoadedPatternSetStartsTheDesignerWhenTheSwitchIsOn)
{
    for (int on : {1, 0}) {
        gOpenLaunchWizard = on;
        gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
        ASSERT_TRUE(gCurrentPatternSet);
        EXPECT_EQ(PageOpen(1), on == 1) << "switch " << on;
        KagCloseWindow(KagWindowHandleByName(":NetWizard1"));
        DriveWorkbench();
    }
    gOpenLaunchWizard = 0;
}

TEST_F(WizardScreen, TheIrisExampleGoesThroughEveryPageIntoTheNetworkSet)
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    ASSERT_TRUE(gCurrentPatternSet);
    gKryMaximumNetworks = 5;

    Choose("&Train/Network &Designer Wizard...");
    ASSERT_TRUE(PageOpen(1));
    EXPECT_FALSE(Enabled(OnPage("kry_back", 1))) << "nothing before the first page";
    EXPECT_FALSE(Enabled(OnPage("kry_finish", 1))) << "no finish before the variables are chosen";
    EXPECT_EQ(plat::get_window_text(OnPage("kry_banner", 1)->control), MsgText(3000));

    Click("kry_next", 1);
    ASSERT_TRUE(PageOpen(2));
    EXPECT_FALSE(PageOpen(1)) << "each page replaces the one before";
    Click("kry_next", 2);

    // The output page lists the variables with the species selected.
    ASSERT_TRUE(PageOpen(4));
    KagParameter* outputs = OnPage("kry_output_selection", 4);
    ASSERT_NE(outputs, nullptr);
    ASSERT_EQ(plat::list::count(outputs->control), 5);
    EXPECT_EQ(plat::list::text(outputs->control, 0).substr(0, 2), "1.");
    EXPECT_EQ(plat::list::current(outputs->control), 4);
    // Choosing in the list changes the output; the last item puts it back.
    pt::click(outputs->control, {5, 3});
    DriveWorkbench();
    EXPECT_EQ(gKryOutputVar, 1);
    EXPECT_EQ(gKryOutputFlags, (std::vector<int>{1, 0, 0, 0, 0}));
    pt::key(outputs->control, plat::key::end);
    DriveWorkbench();
    EXPECT_EQ(gKryOutputVar, 5);
    EXPECT_EQ(gKryOutputFlags, (std::vector<int>{0, 0, 0, 0, 1}));
    Click("kry_next", 4);

    // The inputs page: the text chooses three of the four measurements and the list follows.
    ASSERT_TRUE(PageOpen(6));
    KagParameter* list = OnPage("kry_input_selection", 6);
    KagParameter* text = OnPage("kry_input_selection_text", 6);
    ASSERT_TRUE(list && text);
    ASSERT_EQ(plat::list::count(list->control), 4);
    EXPECT_EQ(plat::list::selected_count(list->control), 4);
    EXPECT_EQ(gKryInputSelectionText, "1-4 ");
    plat::set_focus(text->control);
    plat::edit::select_all(text->control);
    pt::type_text(text->control, "-3");
    pt::key(text->control, plat::key::enter);
    DriveWorkbench();
    EXPECT_EQ(gKryInputSelectionText, "1-3 ");
    EXPECT_EQ(plat::list::selected_count(list->control), 3);
    EXPECT_FALSE(plat::list::is_selected(list->control, 3));
    // A click in the list chooses one candidate alone, and the text follows.
    pt::click(list->control, {5, 3});
    DriveWorkbench();
    EXPECT_EQ(gKryInputSelectionText, "1 ");
    Click("kry_back", 6);
    ASSERT_TRUE(PageOpen(4)) << "Back retraces the path";
    Click("kry_next", 4);
    ASSERT_TRUE(PageOpen(6));
    gKryInputSelectionText = "1-3";
    KryParseInputSelectionText(nullptr);
    Click("kry_next", 6);

    // Basic mode goes on to the length of the search: a quick one.
    ASSERT_TRUE(PageOpen(12));
    KagParameter* length = OnPage("kry_search_type", 12);
    ASSERT_TRUE(length && length->radioButtons.size() == 4u);
    pt::click(length->radioButtons[0], {5, 5});
    DriveWorkbench();
    EXPECT_EQ(gKrySearchType.value, 0);
    Click("kry_next", 12);
    ASSERT_TRUE(PageOpen(13));
    Click("kry_next", 13);

    ASSERT_TRUE(PageOpen(14));
    EXPECT_FALSE(Enabled(OnPage("kry_next", 14))) << "nothing after the last page";
    EXPECT_FALSE(plat::is_visible(KagFindParameter("kry_roc")->control)) << "three species: no ROC curve";
    EXPECT_FALSE(plat::is_visible(KagFindParameter("kry_ts_proj")->control));
    Click("kry_finish", 14);

    EXPECT_FALSE(PageOpen(14));
    ASSERT_TRUE(gCurrentNetbank);
    EXPECT_GT(gCurrentNetbank->count, 0);
    EXPECT_LE(gCurrentNetbank->count, 5);
    ASSERT_TRUE(gCurrentNetwork);
    EXPECT_EQ(gCurrentNetwork->io.inputs, 3) << "the fourth measurement was left out";
    EXPECT_EQ(gCurrentNetbank->current, gCurrentNetbank->count);
    EXPECT_EQ(gSuppressErrorBoxes, 0);
    EXPECT_EQ(gInteractive, 1);
    for (const char* shown : {"runall_run", "class_run"}) {
        KagParameter* r = KagFindParameter(shown);
        ASSERT_NE(r, nullptr) << shown;
        EXPECT_TRUE(KagWindowHandleByName(r->location)) << "the result windows asked for are open: " << shown;
    }

    // The report is shown in the message pane.
    KagParameter* pane = KagFindParameter("kry_messages");
    ASSERT_TRUE(KagWindowHandleByName(pane->location));
    KagTextViewer* viewer = KagTextViewerOf(pane);
    ASSERT_NE(viewer, nullptr);
    const std::string shown(viewer->text.data(), viewer->charCount);
    EXPECT_EQ(shown, gKryMessagesText);
    EXPECT_NE(shown.find("The search has finished."), std::string::npos);
    EXPECT_NE(shown.find("The best network is "), std::string::npos);
    EXPECT_NE(shown.find("correctly classified"), std::string::npos) << shown;

    // The report and the set are saved and read back.
    const fs::path report = folder / "design report.txt";
    std::ofstream(report, std::ios::binary) << shown;
    std::ifstream in(report, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), shown);
    const std::string setFile = (folder / "designed.bnt").string();
    ASSERT_GT(NetbankWriteFile(*gCurrentNetbank, setFile, gNetbankWorkFile), 0);
    auto saved = NetbankReadFile(setFile);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->count, gCurrentNetbank->count);
}

TEST_F(WizardScreen, AdvancedModeAsksTheSubsetsKindsAndSizes)
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    Choose("&Train/Network &Designer Wizard...");
    ASSERT_TRUE(PageOpen(1));
    KagParameter* mode = OnPage("kry_version", 1);
    ASSERT_TRUE(mode && mode->radioButtons.size() == 2u);
    pt::click(mode->radioButtons[1], {5, 5});
    DriveWorkbench();
    ASSERT_EQ(gKryVersion.value, 1);
    for (int page : {1, 2, 4, 6}) Click("kry_next", page);

    // The example keeps its own subsets unless new counts are given.
    ASSERT_TRUE(PageOpen(7));
    EXPECT_EQ(gKryVerify.value, 0);
    EXPECT_EQ(gKryUsableCases, 150);
    EXPECT_TRUE(Enabled(OnPage("kry_finish", 7))) << "from here on the design may start";
    Click("kry_next", 7);
    ASSERT_TRUE(PageOpen(9)) << "three species: the many-class thresholds";
    Click("kry_next", 9);

    ASSERT_TRUE(PageOpen(10));
    gKryMlp4 = 0;
    Click("kry_next", 10);
    ASSERT_TRUE(PageOpen(11));
    EXPECT_TRUE(Enabled(OnPage("kry_mlp3_hidden", 11)));
    EXPECT_FALSE(Enabled(OnPage("kry_mlp4_hidden1", 11))) << "the sizes of a kind not tried are grey";
    EXPECT_FALSE(Enabled(OnPage("kry_mlp4_hidden2", 11)));
    EXPECT_GT(gKryMlp3Hidden, 0) << "sizes are proposed";
    Click("kry_back", 11);
    ASSERT_TRUE(PageOpen(10));
    KagParameter* four = OnPage("kry_mlp4", 10);
    ASSERT_NE(four, nullptr);
    pt::click(four->control, {5, 5});
    DriveWorkbench();
    EXPECT_EQ(gKryMlp4, 1);
    Click("kry_next", 10);
    EXPECT_TRUE(Enabled(OnPage("kry_mlp4_hidden1", 11)));
    EXPECT_TRUE(Enabled(OnPage("kry_mlp4_hidden2", 11)));
    gKryVersion.value = 0;
    gKryMlp4 = 0;
}


// The iris example with its first `training` cases in the training subset
// and the rest in the test subset.
void SplitIris(int training)
{
    PatternSet& set = *gCurrentPatternSet;
    for (int c = 0; c < set.cases; ++c) set.subsetCodes[c] = c < training ? kSubsetTraining : kSubsetTest;
    set.training = training;
    set.verification = 0;
    set.test = set.cases - training;
}

// New subsets are made from every usable case, so a set without a training
// case can be designed for; and the summary says what the search does: one
// input cannot be left out, so it never announces input selection.
TEST_F(WizardScreen, FinishWithNewSubsetsDesignsForASetWithoutTrainingCases)
{
    LoadIris();
    SplitIris(0);
    gKryMaximumNetworks = 3;
    gKrySearchType.value = 0;
    Choose("&Train/Network &Designer Wizard...");
    ASSERT_TRUE(PageOpen(1));
    AdvancedMode();
    for (int page : {1, 2, 4}) Click("kry_next", page);
    ASSERT_TRUE(PageOpen(6));
    gKryInputSelectionText = "3";
    KryParseInputSelectionText(nullptr);
    Click("kry_next", 6);
    ASSERT_TRUE(PageOpen(7));
    AskForNewSubsets();
    const int boxesBefore = pt::modal_loops_abandoned();
    Click("kry_finish", 7);
    EXPECT_EQ(pt::modal_loops_abandoned(), boxesBefore) << "no refusal: " << plat::get_window_text(gStatusText);
    EXPECT_GT(gCurrentPatternSet->training, 0) << "the new subsets were made";
    ASSERT_TRUE(gCurrentNetbank);
    EXPECT_GT(gCurrentNetbank->count, 0) << "the search ran";
    std::string none, every;
    ASSERT_TRUE(SetEscapedString(none, MsgText(3212)));
    ASSERT_TRUE(SetEscapedString(every, MsgText(3213)));
    EXPECT_EQ(gKryMessagesText.find(none), std::string::npos) << gKryMessagesText;
    EXPECT_NE(gKryMessagesText.find(every), std::string::npos) << gKryMessagesText;
    gKryVersion.value = 0;
    gKryFeatureSelect = 1;
}

// The sizes proposed on page 11 come from the pattern set's training cases,
// the ones the search starts its own sizes from, whatever new subsets the
// wizard is asked to make.
TEST_F(WizardScreen, TheProposedSizesFollowThePatternSetsTrainingCases)
{
    LoadIris();
    SplitIris(40);
    Choose("&Train/Network &Designer Wizard...");
    AdvancedMode();
    for (int page : {1, 2, 4, 6}) Click("kry_next", page);
    ASSERT_TRUE(PageOpen(7));
    AskForNewSubsets();
    ASSERT_EQ(gKryTpats, 75) << "the new subsets would train on half the cases";
    for (int page : {7, 9, 10}) Click("kry_next", page);
    ASSERT_TRUE(PageOpen(11));
    // Four inputs and 40 training cases: 23 radial units halved and one more,
    // but at most half the cases less one before halving: 19 / 2 + 1.
    EXPECT_EQ(gKryRbfHidden, 10);
    EXPECT_EQ(gKryMlp3Hidden, 4);
    EXPECT_EQ(plat::get_window_text(OnPage("kry_rbf_hidden", 11)->control), "10");
    gKryVersion.value = 0;
}

}  // namespace
