// The nominal value editor in the real workbench: its window outlives the
// pattern set it was opened on, and what is typed into it afterwards works on
// the set that is open then, never on the one that went.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "documents/nominal_editor.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "files/pattern_file_path.h"
#include "gui/menu_tree.h"
#include "gui/window_list.h"
#include "platform/input.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

class NominalEditorScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-nominal-editor-", folder), 0); }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        gPatternsModified = 0;
        StopTestWorkbench(folder);
    }
    static void Open(const char* example)
    {
        gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/" + example;
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
        ASSERT_TRUE(gCurrentPatternSet);
    }
    fs::path folder;
};

TEST_F(NominalEditorScreen, AnotherSetOpenedOrTheSetClosedUnderTheWindowIsFollowed)
{
    Open("iris.pat");
    ASSERT_TRUE(ChooseMenuItem("&Patterns/&Nominal Values..."));
    TypeIntoControl("attribute_no", "5");
    EXPECT_EQ(gAttributeNoNoms, 3) << "the species";

    // Another set, of one numeric variable, while the window stays open.
    Open("sine.pat");
    ASSERT_EQ(gCurrentPatternSet->variables, 1);
    EXPECT_EQ(gAttributeNo, 1) << "the fields show the open set";
    EXPECT_EQ(gAttributeNoNoms, 0);
    EXPECT_EQ(gAttributeName, gCurrentPatternSet->names[0]);
    TypeIntoControl("attribute_value", "2");
    ASSERT_EQ(gCurrentPatternSet->nominalLists[0].size(), 2u) << "the open set's variable took the values";
    EXPECT_EQ(gAttributeNoNoms, 2);
    TypeIntoControl("attribute_label", "high");
    EXPECT_EQ(gCurrentPatternSet->nominalLists[0][1], "high");
    gPatternsModified = 0;

    // No set at all: the fields are empty and typing changes nothing.
    ASSERT_TRUE(ChooseMenuItem("&File/C&lose Pattern Set"));
    ASSERT_FALSE(gCurrentPatternSet);
    EXPECT_EQ(gAttributeNoNoms, 0);
    EXPECT_EQ(gAttributeName, "");
    TypeIntoControl("attribute_value", "4");
    TypeIntoControl("attribute_name", "GONE");
    EXPECT_EQ(gAttributeNoNoms, 0);
    EXPECT_EQ(gAttributeLists, nullptr);
}

}  // namespace
