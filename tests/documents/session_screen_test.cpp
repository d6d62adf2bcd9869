// Whole sessions on the headless screen, as a user works: open through the
// dialogs, change things, and leave, with every save question answered.
#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/analysis_services.h"
#include "documents/case_var_editors.h"
#include "documents/netbank_manage.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "files/document_texts.h"
#include "files/netbank_index.h"
#include "files/pattern_file_path.h"
#include "files/text_pattern_file.h"
#include "gui/kag_parameter.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/window.h"
#include "tests/support/io_test_support.h"
#include "tests/support/test_workbench.h"
#include "views/matrix_input.h"
#include "views/graph_model.h"
#include "views/matrix_view.h"
#include "views/view_frame.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class SessionScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-session-", folder), 0); }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(folder / "iris.pat", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        gCurrentPatternSet.reset();
        gPatternsModified = gNetbankModified = gNetworkModified = 0;
        StopTestWorkbench(folder);
    }
    // Answers the next box with a button and keeps its text.
    void Answer(int button)
    {
        pt::answer_modal([this, button](plat::Window box) {
            boxes.push_back(pt::message_box_text(box));
            pt::click(pt::message_box_button(box, button), {5, 5});
        });
    }
    // Chooses Exit; true when the workbench ended.
    bool Exit()
    {
        boxes.clear();
        EXPECT_TRUE(ChooseMenuItem("&File/E&xit"));
        EXPECT_EQ(pt::modal_answers_left(), 0) << "every question expected was asked";
        return pt::quit_posted();
    }
    // A network built from the layer table, then trained and kept in the
    // set: the set has changed.
    static void TrainANetworkIntoTheSet()
    {
        NetDesignSetupVars(gCurrentPatternSet.get());
        gNewnetType = kDesignMlp;
        gNewnetNoLayers = 3;
        gNewnetLayerUnits[1] = 3;
        ASSERT_EQ(NewNetworkBuild(), 1);
        TrainANetworkIntoTheSetThroughItsWindows();
    }
    // Back propagation from its window, then Add in the network set's window.
    static void TrainANetworkIntoTheSetThroughItsWindows()
    {
        ASSERT_TRUE(ChooseMenuItem("&Train/&Back Propagation..."));
        KagParameter* train = KagFindParameter("backprop_train");
        ASSERT_TRUE(train && plat::is_window(train->control));
        KagRefreshAllControls();
        DriveWorkbench();
        pt::click(train->control, {5, 5});
        DriveWorkbench();
        ASSERT_TRUE(ChooseMenuItem("&Train/Network &Set..."));
        pt::click(KagFindParameter("netbank_addnet")->control, {5, 5});
        DriveWorkbench();
        ASSERT_EQ(gCurrentNetbank->count, 1);
    }
    fs::path folder;
    std::vector<std::string> boxes;
};

TEST_F(SessionScreen, LeavingWithChangesLosesNothingWhateverTheAnswers)
{
    const fs::path patterns = folder / "iris.pat";
    fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", patterns);
    OpenPatternThroughDialog(patterns);
    ASSERT_TRUE(gCurrentPatternSet);
    const std::string original = iotest::ReadFile(patterns);
    TrainANetworkIntoTheSet();
    EXPECT_EQ(gNetbankModified, 1);
    // One case more from the case editor: the pattern set has changed too.
    ASSERT_TRUE(ChooseMenuItem("&Patterns/Case &Editor..."));
    gCaseEditInsert = 0;
    gCaseEditExtras = 1;
    pt::click(KagFindParameter("case_edit_add")->control, {5, 5});
    DriveWorkbench();
    ASSERT_EQ(gPatternsModified, 1);
    const int cases = gCurrentPatternSet->cases;

    // Yes, but the file has become read-only: the save fails, so nothing is
    // given up and the workbench stays.
    fs::permissions(patterns, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    Answer(plat::answer_yes);
    Answer(plat::answer_ok);
    EXPECT_FALSE(Exit());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(gPatternsModified, 1);
    EXPECT_EQ(iotest::ReadFile(patterns), original);
    fs::permissions(patterns, fs::perms::owner_write, fs::perm_options::add);

    // Cancel at the pattern set: nothing else is asked.
    Answer(plat::answer_cancel);
    EXPECT_FALSE(Exit());
    EXPECT_EQ(boxes.size(), 1u);

    // No to the pattern set, cancel at the network set.
    Answer(plat::answer_no);
    Answer(plat::answer_cancel);
    EXPECT_FALSE(Exit());
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(iotest::ReadFile(patterns), original);
    EXPECT_FALSE(fs::exists(folder / "iris.bnt"));
    EXPECT_EQ(gNetbankModified, 1);

    // Yes to the pattern set, no to the network set: the set is written and
    // the workbench ends.
    Answer(plat::answer_yes);
    Answer(plat::answer_no);
    EXPECT_TRUE(Exit());
    EXPECT_NE(iotest::ReadFile(patterns), original);
    EXPECT_FALSE(fs::exists(folder / "iris.bnt")) << "no means the set's changes are given up";
    PatternSet saved;
    gPatternFilePath = patterns.string();
    ASSERT_EQ(PatLoadTextFile(saved), 1);
    EXPECT_EQ(saved.cases, cases);
}

// What a new user does first: open an example, change it, build and train a
// network, keep it in the network set, save everything, leave, and find it
// all again the next time.
TEST_F(SessionScreen, AFirstSessionIsKeptAndFoundAgain)
{
    const fs::path data = fs::temp_directory_path() / ("sorvex-session-data-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path patterns = data / "iris.pat";
    fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", patterns);
    OpenPatternThroughDialog(patterns);
    ASSERT_TRUE(gCurrentPatternSet);

    // A cell typed over, and a variable renamed on its header.
    MatrixView* view = MatrixViewOf(KagFindParameter("pattern_matrix"));
    ASSERT_NE(view, nullptr);
    pt::click(view->grid, {10, 8});
    DriveWorkbench();
    pt::type_text(view->grid, "9.5");
    pt::key(view->grid, plat::key::enter);
    DriveWorkbench();
    ASSERT_EQ(gCurrentPatternSet->Value(0, 0), 9.5);
    pt::double_click(view->frame, {gMatrixCellWidth + 3, 8});
    DriveWorkbench();
    ASSERT_EQ(gMatrixColumnNameEdit, 0);
    pt::type_text(view->frame, "x");
    pt::key(view->frame, plat::key::enter);
    DriveWorkbench();
    const std::string renamed = gCurrentPatternSet->names[0];
    ASSERT_EQ(renamed.substr(0, 1), "X");
    EXPECT_EQ(gPatternsModified, 1);

    // A network from the new-network window: Advise takes the variables of
    // the set, the hidden layer is typed into the layer table, then Create.
    ASSERT_TRUE(ChooseMenuItem("&File/New Ne&twork..."));
    KagParameter* table = KagFindParameter("no_layers_matrix");
    KagParameter* advise = KagFindParameter("newnet_advise");
    KagParameter* commit = KagFindParameter("newnet_commit");
    ASSERT_TRUE(table && advise && commit && plat::is_window(commit->control));
    pt::click(advise->control, {5, 5});
    DriveWorkbench();
    KagParameter* conversions = KagFindParameter("newnet_prepost_matrix");
    ASSERT_TRUE(conversions && MatrixViewOf(conversions));
    EXPECT_EQ(MatrixModelOf(conversions)->rows, 5) << "a row per variable of the set";
    MatrixView* layers = MatrixViewOf(table);
    ASSERT_NE(layers, nullptr);
    pt::click(layers->grid, {10, gMatrixCellHeight + 8});  // units of the second layer
    DriveWorkbench();
    pt::type_text(layers->grid, "5");
    pt::key(layers->grid, plat::key::enter);
    DriveWorkbench();
    pt::click(commit->control, {5, 5});
    DriveWorkbench();
    ASSERT_TRUE(gCurrentNetwork);
    ASSERT_EQ(gCurrentNetwork->LayerCount(), 3);
    EXPECT_EQ(gCurrentNetwork->layers[0].units, 4);
    EXPECT_EQ(gCurrentNetwork->layers[1].units, 5);
    EXPECT_EQ(gCurrentNetwork->layers[2].units, 3) << "one unit per species";

    TrainANetworkIntoTheSetThroughItsWindows();
    const double trained = gCurrentNetbank->trainingError[0];

    // Saved from the File menu: the network set goes with the pattern set.
    boxes.clear();
    ASSERT_TRUE(ChooseMenuItem("&File/Sa&ve Pattern Set"));
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(gPatternsModified, 0);
    EXPECT_EQ(gNetbankModified, 0);
    ASSERT_TRUE(fs::exists(data / "iris.bnt"));
    EXPECT_TRUE(Exit()) << "nothing is left to ask about";
    StopTestWorkbench(folder);

    ASSERT_EQ(StartTestWorkbench("sorvex-session-", folder), 0);
    OpenPatternThroughDialog(patterns);
    ASSERT_TRUE(gCurrentPatternSet);
    EXPECT_EQ(gCurrentPatternSet->Value(0, 0), 9.5);
    EXPECT_EQ(gCurrentPatternSet->names[0], renamed);
    ASSERT_TRUE(gCurrentNetbank);
    ASSERT_EQ(gCurrentNetbank->count, 1);
    EXPECT_EQ(gCurrentNetbank->trainingError[0], trained);
    fs::remove_all(data);
}

// The heap the program holds: what malloc has given out and not had back.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The memory the system keeps for the program, in bytes (what the user sees
// it take); 0 where the system does not say.
std::size_t ResidentBytes()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// A long session opens, trains and closes again and again: what a closed
// document needed is given back, so neither the heap nor the memory the
// system keeps for the program grows with the cycles (the first few fill the
// caches that every later one reuses).
TEST_F(SessionScreen, OpenTrainAndCloseAllCyclesDoNotGrowTheHeap)
{
    const fs::path patterns = folder / "iris.pat";
    fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", patterns);
    constexpr int kCycles = 20, kWarmUp = 5;
    // Runs of a few thousand epochs, as a user trains: each leaves curves of
    // some 100 kB, which a session that kept them would show within the cycles.
    TypeIntoField("epochs", "4000");
    std::vector<std::size_t> held, resident;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle + 1));
        OpenPatternThroughDialog(patterns);
        ASSERT_TRUE(gCurrentPatternSet);
        TrainANetworkIntoTheSet();
        // Closing the pattern set closes the network set too; nothing is saved.
        boxes.clear();
        Answer(plat::answer_ok);
        ASSERT_TRUE(ChooseMenuItem("&File/C&lose Pattern Set"));
        ASSERT_EQ(pt::modal_answers_left(), 0);
        ASSERT_FALSE(gCurrentPatternSet);
        ASSERT_FALSE(gCurrentNetbank);
        EXPECT_TRUE(gTrainingGraph.series.empty()) << "the closed networks' curves are kept";
        ASSERT_TRUE(ChooseMenuItem("&Window/C&lose All"));
        held.push_back(HeapInUse());
        resident.push_back(ResidentBytes());
    }
    const auto kilobytes = [](const std::vector<std::size_t>& each) {
        std::string figures;
        for (const std::size_t bytes : each) figures += std::to_string(bytes / 1024) + " ";
        return figures;
    };
    const auto grown = [](const std::vector<std::size_t>& each) {
        return static_cast<long long>(each.back()) - static_cast<long long>(each[kWarmUp - 1]);
    };
    RecordProperty("heap_after_each_cycle_kB", kilobytes(held));
    EXPECT_LT(grown(held), 1 << 20) << "heap after each cycle, kB: " << kilobytes(held);
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory makes the resident size no measure of what the program keeps";
#endif
    if (resident.back() == 0) GTEST_SKIP() << "the system does not say the resident size here (/proc/self/status)";
    RecordProperty("resident_after_each_cycle_kB", kilobytes(resident));
    EXPECT_LT(grown(resident), 1 << 20) << "resident size after each cycle, kB: " << kilobytes(resident);
}

}  // namespace
