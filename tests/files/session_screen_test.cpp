// Whole sessions on the headless screen, as a user works: open through the
// dialogs, change things, and leave, with every save question answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/analysis_services.h"
#include "engine/net_design.h"
#include "engine/network.h"
#include "engine/training_driver.h"
#include "engine/pattern_set.h"
#include "files/document_texts.h"
#include "files/netbank_index.h"
#include "files/netbank_manage.h"
#include "files/new_network_commit.h"
#include "files/pattern_commands.h"
#include "files/case_var_editors.h"
#include "files/pattern_file_path.h"
#include "files/text_pattern_file.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

std::string ReadWhole(const fs::path& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SessionScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-session-", folder), 0); }
    void TearDown() override
    {
        fs::permissions(folder / "iris.pat", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
        gCurrentPatternSet.reset();
        gPatternsModified = gNetbankModified = gNetworkModified = 0;
        StopTestWorkbench(folder);
    }
    // Opens a pattern file by typing its name into the open dialog.
    static void OpenThroughDialog(const fs::path& file)
    {
        pt::answer_modal([file](plat::Window dlg) {
            plat::Window name = plat::dialog_item(dlg, plat::file_dialog_name);
            plat::edit::set_selection(name, 0, -1);
            pt::type_text(name, file.string());
            pt::key(name, plat::key::enter);
        });
        ASSERT_TRUE(ChooseMenuItem("&File/O&pen Pattern Set..."));
        ASSERT_EQ(pt::modal_answers_left(), 0);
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
    // A 4-3-1 network built from the layer table and trained a few epochs,
    // then kept in the set: the set has changed.
    static void TrainANetworkIntoTheSet()
    {
        NewnetSpecInit();
        NetDesignSetupVars(gCurrentPatternSet.get());
        gNewnetType = kDesignMlp;
        gNewnetNoLayers = 3;
        gNewnetLayerUnits[1] = 3;
        ASSERT_EQ(NewNetworkBuild(), 1);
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
    OpenThroughDialog(patterns);
    ASSERT_TRUE(gCurrentPatternSet);
    const std::string original = ReadWhole(patterns);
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
    EXPECT_EQ(ReadWhole(patterns), original);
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
    EXPECT_EQ(ReadWhole(patterns), original);
    EXPECT_FALSE(fs::exists(folder / "iris.bnt"));
    EXPECT_EQ(gNetbankModified, 1);

    // Yes to the pattern set, no to the network set: the set is written and
    // the workbench ends.
    Answer(plat::answer_yes);
    Answer(plat::answer_no);
    EXPECT_TRUE(Exit());
    EXPECT_NE(ReadWhole(patterns), original);
    EXPECT_FALSE(fs::exists(folder / "iris.bnt")) << "no means the set's changes are given up";
    PatternSet saved;
    gPatternFilePath = patterns.string();
    ASSERT_EQ(PatLoadTextFile(saved), 1);
    EXPECT_EQ(saved.cases, cases);
}

} // namespace
