/*
 * Drives the header menus and editors of the pattern set's and the network set's matrix windows
 * with simulated mouse and key input, then checks the documents behind them. A fixture starts a
 * workbench in a folder of its own, a test sends input and lets the workbench run until it is
 * handled, and then the test reads the results. A menu holds up the click that opens it, so the
 * answer that picks an item has to be registered before that click. The current sets, the modified
 * flag and the matrix selection are globals, so a test gives the values it checks a known start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "documents/document_views.h"
#include "documents/netbank_manage.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "files/netbank_index.h"
#include "files/pattern_file_path.h"
#include "gui/kag_parameter.h"
#include "gui/menu_tree.h"
#include "platform/menus/menu.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"
#include "views/matrix_input.h"
#include "views/matrix_view.h"
#include "views/view_frame.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// Halves are cut to whole pixels: a rect from 10 to 21 gives 15, which still lies inside it.
plat::Point Centre(const plat::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The pattern set's window with an example opened: its header menus run the
// set's own commands on the headers chosen.
class MatrixHeaderMenuScreen : public testing::Test {
protected:
    // A failed assertion here makes the framework skip the test body, so the tests may use the
    // matrix and view without checking them again. TearDown still runs.
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-matrix-menus-", folder), 0);
        gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
        matrix = KagFindParameter("pattern_matrix");
        ASSERT_NE(matrix, nullptr);
        view = MatrixViewOf(matrix);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        // The set and its flag are globals that outlive the fixture, so they are cleared before
        // the next test starts its own workbench.
        gCurrentPatternSet.reset();
        gPatternsModified = 0;
        StopTestWorkbench(folder);
    }
    // Right-clicks the frame point and picks the menu item at the position.
    void Choose(plat::Point at, int position)
    {
        // Registered first, because the right click below does not come back until the menu has
        // been answered. Positions count from 0 and item rects are in screen coordinates, hence
        // the conversion to the popup's own.
        pt::answer_modal([position](plat::Window) {
            const plat::Window popup = pt::open_menu_windows().front();
            pt::click(popup, plat::screen_to_client(popup, Centre(pt::menu_window_item_rect(popup, position))));
        });
        // Lets enough time pass that the right click is not paired with an earlier one as a double
        // click.
        pt::advance(1000);
        pt::click(view->frame, at, 2);
        DriveWorkbench();
    }
    fs::path folder;
    KagParameter* matrix = nullptr;
    MatrixView* view = nullptr;
};

TEST_F(MatrixHeaderMenuScreen, TheColumnMenuSetsTheChosenVariablesRole)
{
    PatternSet& set = *gCurrentPatternSet;
    ASSERT_GE(set.variables, 2);
    // Column 1 starts with the opposite of both expected roles, so neither check can pass unless
    // the menu command ran.
    set.inputFlags[1] = 1;
    set.outputFlags[1] = 0;
    gPatternsModified = 0;
    // The row names take the first cell width of the frame, so with column 0 one unit wide column
    // 1 begins at two widths. The extra 10 pixels keep clear of the boundary.
    Choose({gMatrixCellWidth * 2 + 10, 8}, 1);  // column 1: "Set as output"
    EXPECT_EQ(gMatrixColSelAnchor, 1) << "the right press selected the column";
    EXPECT_EQ(set.outputFlags[1], 1);
    EXPECT_EQ(set.inputFlags[1], 0);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
}

// The four role items, in the order of their texts: each gives the column
// the roles its text names.
TEST_F(MatrixHeaderMenuScreen, EachRoleItemGivesTheRolesItsTextNames)
{
    struct Item {
        const char* text;
        int input, output;
    };
    const Item items[] = {
        {"Set as input", 1, 0},
        {"Set as output", 0, 1},
        {"Set as unused", 0, 0},
        {"Set as input and output", 1, 1},
    };
    PatternSet& set = *gCurrentPatternSet;
    // Guards the indexing of the menu by position in the loop below.
    ASSERT_GE(gPatternColumnMenu.size(), std::size(items));
    for (int position = 0; position < int(std::size(items)); ++position) {
        const Item& item = items[position];
        SCOPED_TRACE(item.text);
        EXPECT_EQ(gPatternColumnMenu[std::size_t(position)].text, item.text);
        // The column starts with the roles no item gives it last.
        set.inputFlags[2] = 1 - item.input;
        set.outputFlags[2] = 1 - item.output;
        // The flags were changed by hand, so the totals are counted again to agree with them
        // before the command runs.
        set.inputs = set.outputs = 0;
        for (int v = 0; v < set.variables; ++v) {
            set.inputs += set.inputFlags[std::size_t(v)];
            set.outputs += set.outputFlags[std::size_t(v)];
        }
        Choose({gMatrixCellWidth * 3 + 10, 8}, position);
        EXPECT_EQ(set.inputFlags[2], item.input);
        EXPECT_EQ(set.outputFlags[2], item.output);
    }
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
}

TEST_F(MatrixHeaderMenuScreen, TheRowMenuMovesTheSelectedCasesToASubset)
{
    PatternSet& set = *gCurrentPatternSet;
    ASSERT_GE(set.cases, 3);
    // Rows 0 to 2 selected on the headers, then the menu opened on row 1 keeps them.
    pt::click(view->frame, {8, gMatrixCellHeight + 8});
    DriveWorkbench();
    // Shift stays down over both Down keys: the anchor remains at row 0 while the end goes to 1
    // and then 2.
    pt::key_down(plat::key::shift);
    pt::key(view->frame, plat::key::down);
    pt::key(view->frame, plat::key::down);
    pt::key_up(plat::key::shift);
    DriveWorkbench();
    ASSERT_EQ(gMatrixRowSelAnchor, 0);
    ASSERT_EQ(gMatrixRowSelEnd, 2);
    // The column names take the first cell height, so row 1 begins at two heights. It lies within
    // rows 0 to 2, which is why the right click keeps them.
    Choose({8, 2 * gMatrixCellHeight + 8}, 2);  // "Move to test"
    EXPECT_EQ(gMatrixRowSelEnd, 2) << "the whole rows were kept";
    for (int c = 0; c < 3; ++c) EXPECT_EQ(set.subsetCodes[std::size_t(c)], 2) << "case " << c;
    EXPECT_NE(set.subsetCodes[3], 2);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
}

TEST_F(MatrixHeaderMenuScreen, ACellEditedInTheWindowChangesTheSetAndMarksIt)
{
    PatternSet& set = *gCurrentPatternSet;
    pt::click(view->grid, {10, 8});
    DriveWorkbench();
    ASSERT_EQ(gMatrixEditCell, 0);
    // Cleared after the click, so the flag checked below comes from the typing and the Enter.
    gPatternsModified = 0;
    pt::type_text(view->grid, "9.5");
    pt::key(view->grid, plat::key::enter);
    DriveWorkbench();
    EXPECT_EQ(set.Value(0, 0), 9.5);
    EXPECT_EQ(gPatternsModified, 1);
    EXPECT_EQ(gMatrixSelAnchorColumn, 1) << "Enter went on to the next cell";
}

TEST_F(MatrixHeaderMenuScreen, TheEditItemsFollowWhatTheMatrixHasSelected)
{
    // The null test comes before the lookup, so a missing node is reported as a failure instead of
    // being dereferenced.
    auto enabled = [](KagMenuNode* node) {
        plat::MenuItem item;
        EXPECT_TRUE(node && plat::find_menu_item(node->menu, node->id, item));
        return !item.greyed;
    };
    pt::click(view->grid, {10, 8});
    DriveWorkbench();
    EXPECT_TRUE(enabled(gEditCopyNode) && enabled(gEditPasteNode) && enabled(gEditClearNode));
    pt::advance(1000);
    // Four pixels into the header of column 0, so the caret lands before the first character and
    // the typed letter goes in front of the name.
    pt::double_click(view->frame, {gMatrixCellWidth + 4, 8});
    DriveWorkbench();
    EXPECT_EQ(gMatrixColumnNameEdit, 0);
    EXPECT_FALSE(enabled(gEditCutNode) || enabled(gEditCopyNode) || enabled(gEditPasteNode) || enabled(gEditClearNode))
        << "grey while a name is edited";
    pt::type_text(view->frame, "x");
    DriveWorkbench();
    // The name editor turns the typed small letter into a capital.
    EXPECT_EQ(gCurrentPatternSet->names[0].substr(0, 1), "X");
    EXPECT_EQ(gPatternsModified, 1) << "a renamed variable is a change to save";
}

// The network set's window: its row menu locks the networks chosen on the headers.
class NetbankHeaderMenuScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-netbank-menus-", folder), 0); }
    void TearDown() override
    {
        gCurrentNetbank.reset();
        StopTestWorkbench(folder);
    }
    fs::path folder;
};

TEST_F(NetbankHeaderMenuScreen, TheRowMenuLocksTheSelectedNetworks)
{
    gCurrentNetbank = NetbankIndexAlloc(kNetbankNewCapacity);
    ASSERT_TRUE(gCurrentNetbank);
    // The count is raised by hand: the matrix takes its three rows from it, with no networks put
    // into the set.
    gCurrentNetbank->count = 3;
    NetbankRefreshDisplay();
    KagMenuNode* node = KagMenuFind("&Train/Network &Set...");
    ASSERT_NE(node, nullptr);
    // Posted with the node's id, as a menu choice would send it, and handled when the workbench is
    // driven next.
    plat::post_message(gMainWindow, plat::msg::command, plat::make_param(unsigned(node->id), 0), 0);
    DriveWorkbench();
    KagParameter* matrix = KagFindParameter("netbank_matrix");
    MatrixView* view = MatrixViewOf(matrix);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(MatrixModelOf(matrix)->rows, 3);
    pt::click(view->frame, {8, gMatrixCellHeight + 8});
    DriveWorkbench();
    // Extends the selection from row 0 to row 1. Row 2 stays outside, to show that the lock goes
    // no farther than the selection.
    pt::key_down(plat::key::shift);
    pt::key(view->frame, plat::key::down);
    pt::key_up(plat::key::shift);
    DriveWorkbench();
    pt::answer_modal([](plat::Window) {
        const plat::Window popup = pt::open_menu_windows().front();
        pt::click(popup, plat::screen_to_client(popup, Centre(pt::menu_window_item_rect(popup, 3))));  // "Lock"
    });
    pt::advance(1000);
    // The right click falls on row 0, inside the selected rows, so both of them are still selected
    // when the menu runs its command.
    pt::click(view->frame, {8, gMatrixCellHeight + 8}, 2);
    DriveWorkbench();
    EXPECT_EQ(gCurrentNetbank->locked[0], 1);
    EXPECT_EQ(gCurrentNetbank->locked[1], 1);
    EXPECT_EQ(gCurrentNetbank->locked[2], 0);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
}

}  // namespace
