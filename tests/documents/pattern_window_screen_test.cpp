#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "documents/case_var_editors.h"
#include "documents/document_views.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "files/document_texts.h"
#include "files/pattern_file_path.h"
#include "gui/menu_tree.h"
#include "gui/window_list.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/matrix_view.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

class PatternWindowScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-pattern-window-", folder), 0); }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        gPatternsModified = 0;
        StopTestWorkbench(folder);
    }
    static void Choose(const std::string& path) { ASSERT_TRUE(ChooseMenuItem(path)) << path; }
    fs::path folder;
};

TEST_F(PatternWindowScreen, AnOpenedExampleIsShownAndItsCasesEditedFromTheCaseEditor)
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    ASSERT_TRUE(gCurrentPatternSet);
    KagParameter* matrix = KagFindParameter("pattern_matrix");
    ASSERT_NE(matrix, nullptr);
    MatrixView* view = MatrixViewOf(matrix);
    ASSERT_NE(view, nullptr) << "opening the set shows its matrix";
    EXPECT_EQ(gPatternMatrixModel.columns, gCurrentPatternSet->variables);
    EXPECT_EQ(gPatternMatrixModel.rows, gCurrentPatternSet->cases);
    EXPECT_GT(view->visibleRows, 1);

    Choose("&Patterns/Case &Editor...");
    KagParameter* extras = KagFindParameter("case_edit_extras");
    KagParameter* add = KagFindParameter("case_edit_add");
    ASSERT_TRUE(extras && add);
    ASSERT_TRUE(plat::is_window(add->control));
    const int cases = gCurrentPatternSet->cases;
    gCaseEditInsert = 0;
    gCaseEditExtras = 3;
    gPatternsModified = 0;
    pt::click(add->control, {5, 5});
    DriveWorkbench();
    EXPECT_EQ(gCurrentPatternSet->cases, cases + 3);
    EXPECT_EQ(gPatternMatrixModel.rows, cases + 3);
    EXPECT_EQ(gPatternsModified, 1) << "an added case is a change to save";
    gPatternsModified = 0;
}

}  // namespace
