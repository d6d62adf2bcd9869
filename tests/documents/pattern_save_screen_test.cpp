// Save Pattern Set on the headless screen writes the network set beside the
// pattern file and the pattern file itself: a file that cannot be written
// keeps neither the other from being saved nor its own changed mark, and the
// box says which file it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "documents/case_var_editors.h"
#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "platform/dialogs/message_box.h"
#include "tests/support/io_test_support.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

struct SaveCase {
    const char* name;
    bool setWritable, patternWritable;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class PatternSave : public testing::Test, public testing::WithParamInterface<SaveCase> {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-pattern-save-", folder), 0); }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(folder / "iris.pat", fs::perms::owner_write, fs::perm_options::add, ec);
        gCurrentPatternSet.reset();
        gPatternsModified = gNetbankModified = gNetworkModified = 0;
        StopTestWorkbench(folder);
    }
    fs::path folder;
};

TEST_P(PatternSave, EachFileIsSavedOrNamedAndKeepsItsMark)
{
    const SaveCase& c = GetParam();
    const fs::path patterns = folder / "iris.pat", set = folder / "iris.bnt";
    fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", patterns);
    OpenPatternThroughDialog(patterns);
    ASSERT_TRUE(gCurrentPatternSet);
    ASSERT_EQ(fs::path(gNetbankFileName), set) << "the set is named beside the pattern file";
    const std::string original = iotest::ReadFile(patterns);

    // A trained network kept in the set, and one case more.
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetType = kDesignMlp;
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = 3;
    ASSERT_EQ(NewNetworkBuild(), 1);
    ASSERT_TRUE(ChooseMenuItem("&Train/&Back Propagation..."));
    pt::click(KagFindParameter("backprop_train")->control, {5, 5});
    DriveWorkbench();
    ASSERT_TRUE(ChooseMenuItem("&Train/Network &Set..."));
    pt::click(KagFindParameter("netbank_addnet")->control, {5, 5});
    DriveWorkbench();
    ASSERT_EQ(gCurrentNetbank->count, 1);
    ASSERT_TRUE(ChooseMenuItem("&Patterns/Case &Editor..."));
    gCaseEditInsert = 0;
    gCaseEditExtras = 1;
    pt::click(KagFindParameter("case_edit_add")->control, {5, 5});
    DriveWorkbench();
    ASSERT_EQ(gPatternsModified, 1);
    ASSERT_EQ(gNetbankModified, 1);
    gNetworkModified = 0;  // the network is the one the set holds

    // A folder standing where the set's file goes cannot be replaced by it;
    // a read-only pattern file is refused.
    if (!c.setWritable) {
        fs::create_directories(set / "in-the-way");
    }
    if (!c.patternWritable)
        fs::permissions(patterns, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);

    std::vector<std::string> boxes;
    for (int i = 0; i < 2; ++i)
        pt::answer_modal([&boxes](plat::Window box) {
            boxes.push_back(pt::message_box_text(box));
            pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
        });
    const int abandoned = pt::modal_loops_abandoned();
    ASSERT_TRUE(ChooseMenuItem("&File/Sa&ve Pattern Set"));
    EXPECT_EQ(pt::modal_loops_abandoned(), abandoned);
    const int unanswered = pt::modal_answers_left();
    const int expectedBoxes = (c.setWritable ? 0 : 1) + (c.patternWritable ? 0 : 1);
    EXPECT_EQ(2 - unanswered, expectedBoxes) << "one box for each file that could not be written";

    EXPECT_EQ(fs::is_regular_file(set), c.setWritable) << "the set's file";
    EXPECT_EQ(gNetbankModified, c.setWritable ? 0 : 1);
    EXPECT_EQ(iotest::ReadFile(patterns) != original, c.patternWritable) << "the pattern file";
    EXPECT_EQ(gPatternsModified, c.patternWritable ? 0 : 1);

    // Each box names the file it is about, in the order they were written.
    std::vector<fs::path> named;
    if (!c.setWritable) named.push_back(set);
    if (!c.patternWritable) named.push_back(patterns);
    ASSERT_EQ(boxes.size(), named.size());
    for (std::size_t i = 0; i < named.size(); ++i)
        EXPECT_NE(boxes[i].find(named[i].filename().string()), std::string::npos) << boxes[i];
    // The set's box gives the system's reason too: a folder is in the way.
    if (!c.setWritable) {
        EXPECT_NE(boxes[0].find(std::strerror(EISDIR)), std::string::npos) << boxes[0];
    }
}

// Every writer's failure names the file and the system's reason: here a
// folder stands where the file would go.
TEST_F(PatternSave, EachWritersFailureNamesTheFileAndTheReason)
{
    const fs::path patterns = folder / "iris.pat";
    fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", patterns);
    OpenPatternThroughDialog(patterns);
    ASSERT_TRUE(gCurrentPatternSet);
    for (const char* name : {"blocked.pat", "blocked.bdf", "blocked.csv"}) {
        SCOPED_TRACE(name);
        const fs::path target = folder / "in use" / name;
        fs::create_directories(target / "inside");
        std::vector<std::string> boxes;
        pt::answer_modal([&boxes](plat::Window box) {
            boxes.push_back(pt::message_box_text(box));
            pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
        });
        EXPECT_EQ(PatSaveByExtension(target.string()), 0);
        DriveWorkbench();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(target.string()), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(std::strerror(EISDIR)), std::string::npos) << boxes[0];
        EXPECT_TRUE(fs::is_directory(target / "inside")) << "what was there stays";
    }
}

INSTANTIATE_TEST_SUITE_P(WritableOrNot, PatternSave,
                         testing::Values(SaveCase{"BothWritable", true, true}, SaveCase{"SetNotWritable", false, true},
                                         SaveCase{"PatternNotWritable", true, false},
                                         SaveCase{"NeitherWritable", false, false}),
                         [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

}  // namespace
