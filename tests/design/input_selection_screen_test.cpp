// The input-selection window on the headless screen: a run started from its
// button shows the mask it found, kept inputs and dropped ones in words and
// the variables that are not inputs in grey.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "design/design_services.h"
#include "design/input_selection.h"
#include "design/input_selection_search.h"
#include "design/kry_messages.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/random.h"
#include "engine/training/training_params.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/matrix_view.h"
#include "views/text_viewer.h"
#include "views/view_frame.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

// Four inputs (A, C, D, E), of which C alone explains the output F; B is
// neither input nor output.
std::unique_ptr<PatternSet> OneSignalSet()
{
    auto set = std::make_unique<PatternSet>();
    set->variables = 6;
    set->inputs = 4;
    set->outputs = 1;
    set->cases = 120;
    set->training = 90;
    set->verification = 30;
    if (PatAllocArrays(*set) == 0) return nullptr;
    SeedRandomFrom(11);
    for (int c = 0; c < set->cases; ++c) {
        for (int v = 0; v < 5; ++v) set->rows[c][v] = RandomUniform();
        set->rows[c][5] = 2.0 * set->rows[c][2];
        set->subsetCodes[c] = c < set->training ? kSubsetTraining : kSubsetVerification;
    }
    for (int v = 0; v < 6; ++v) {
        set->inputFlags[v] = v != 1 && v != 5 ? 1 : 0;
        set->outputFlags[v] = v == 5 ? 1 : 0;
        set->names[v] = std::string(1, char('A' + v));
    }
    return set;
}

class InputSelectionScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-input-selection-", folder), 0); }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        gInputSelMask.clear();
        gFeatureAlgorithm.value = 0;
        gBestUnitPenalty = 0.0;
        StopTestWorkbench(folder);
    }
    fs::path folder;
};

TEST_F(InputSelectionScreen, TheFoundMaskIsShownInWordsWithOtherVariablesInGrey)
{
    gCurrentPatternSet = OneSignalSet();
    ASSERT_NE(gCurrentPatternSet, nullptr);
    ASSERT_TRUE(ChooseMenuItem("&Patterns/&Input Selection..."));
    gFeatureAlgorithm.value = 1;  // stepwise removal: quick and sure here
    gBestUnitPenalty = 0.01;      // a noise input must pay for itself
    KagParameter* run = KagFindParameter("inputga_run");
    KagParameter* mask = KagFindParameter("inputga_mask_matrix");
    ASSERT_TRUE(run && mask && plat::is_window(run->control));
    pt::click(run->control, {5, 5});
    DriveWorkbench();
    ASSERT_EQ(gInputgaMaskMatrix.columns, 6) << "the run filled the mask";
    MatrixView* view = MatrixViewOf(mask);
    ASSERT_NE(view, nullptr);
    MatrixRefresh(mask);
    DriveWorkbench();

    struct Column {
        int variable;
        const char* text;
        bool grey;
    };
    const Column columns[] = {{0, "Off", false}, {1, "?", true}, {2, "On", false}};
    for (int v : {3, 4}) EXPECT_EQ(*gInputgaMaskMatrix.cell(&gInputgaMaskMatrix, v), 0.0) << "noise input " << v;
    for (const Column& c : columns) {
        std::string text;
        gInputgaMaskMatrix.formatCell(&gInputgaMaskMatrix, c.variable, text);
        EXPECT_EQ(text, c.text) << c.variable;
        EXPECT_EQ(gInputgaMaskMatrix.colour(0, c.variable, 0), c.grey ? 2 : 0) << c.variable;
        // Inputs are written in black, other variables in grey.
        int black = 0, written = 0;
        for (int y = 2; y < gMatrixCellHeight - 2; ++y)
            for (int x = 2; x < gMatrixCellWidth - 2; ++x) {
                const plat::Colour p = At(view->grid, c.variable * gMatrixCellWidth + x, y);
                black += p == 0x000000u;
                written += p != 0xffffffu;
            }
        EXPECT_GT(written, 0) << c.variable;
        if (c.grey) EXPECT_EQ(black, 0) << c.variable;
        else EXPECT_GT(black, 0) << c.variable;
    }
    const fs::path artifacts = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts";
    fs::create_directories(artifacts);
    EXPECT_EQ(
        pt::save_window_png(plat::get_parent(MatrixFrameWindow(mask)), (artifacts / "input_selection.png").string()),
        1);
}

// Input selection needs no network: with none current its search runs to
// the end without a box about a missing network (or any other).
TEST_F(InputSelectionScreen, ARunWithoutANetworkShowsNoBox)
{
    gCurrentPatternSet = OneSignalSet();
    ASSERT_NE(gCurrentPatternSet, nullptr);
    ASSERT_FALSE(gCurrentNetwork);
    ASSERT_TRUE(ChooseMenuItem("&Patterns/&Input Selection..."));
    KagParameter* run = KagFindParameter("inputga_run");
    ASSERT_TRUE(run && plat::is_window(run->control));
    for (int algorithm : {0, 1, 2}) {  // the exhaustive search here, removal, addition
        SCOPED_TRACE(algorithm);
        gFeatureAlgorithm.value = algorithm;
        std::vector<std::string> boxes;
        const int abandoned = pt::modal_loops_abandoned();
        pt::answer_modal([&boxes](plat::Window box) {
            boxes.push_back(pt::message_box_text(box));
            plat::destroy_window(box);
        });
        pt::click(run->control, {5, 5});
        DriveWorkbench();
        EXPECT_EQ(boxes, std::vector<std::string>{});
        EXPECT_EQ(pt::modal_loops_abandoned(), abandoned);
        EXPECT_EQ(gInputgaMaskMatrix.columns, 6) << "the run ended with its mask";
    }
}

// The message pane keeps what was written to it: closed and opened again
// from its menu item it shows the run's lines, and lines written while it
// was closed (the designer wizard writes there too) are there when it opens.
TEST_F(InputSelectionScreen, TheMessagePaneShowsItsTextAgainWhenReopened)
{
    gCurrentPatternSet = OneSignalSet();
    ASSERT_NE(gCurrentPatternSet, nullptr);
    const char* path = "&Patterns/&Input Selection...";
    ASSERT_TRUE(ChooseMenuItem(path));
    gFeatureAlgorithm.value = 1;
    KagParameter* run = KagFindParameter("inputga_run");
    KagParameter* pane = KagFindParameter("kry_messages");
    ASSERT_TRUE(run && pane && plat::is_window(run->control));
    pt::click(run->control, {5, 5});
    DriveWorkbench();
    const std::string written = gKryMessagesText;
    ASSERT_FALSE(written.empty());
    const auto shown = [&] {
        KagTextViewer* viewer = KagTextViewerOf(pane);
        return viewer ? std::string(viewer->text.data(), viewer->charCount) : std::string("(no pane)");
    };
    EXPECT_EQ(shown(), written);

    KagCloseRecordWindow(pane);
    DriveWorkbench();
    ASSERT_EQ(KagTextViewerOf(pane), nullptr);
    ASSERT_TRUE(ChooseMenuItem(path));
    EXPECT_EQ(shown(), written) << "reopened after the run";

    KagCloseRecordWindow(pane);
    DriveWorkbench();
    KryAddMessage("written while closed\r\n");
    ASSERT_TRUE(ChooseMenuItem(path));
    EXPECT_EQ(shown(), written + "written while closed\r\n");
    KryClearMessages();
    KagCloseRecordWindow(pane);
    DriveWorkbench();
    ASSERT_TRUE(ChooseMenuItem(path));
    EXPECT_EQ(shown(), "") << "a cleared pane opens empty";
}

}  // namespace
