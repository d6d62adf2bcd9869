/*
 * Sends simulated mouse and key input to matrix windows and checks selection, cell and name
 * editing, menus, clipboard, exports and column widths. A Table owns the numbers and names, and
 * its model's callbacks find the table again through a static list. The fixture's Open ties a
 * model to a parameter row and creates the windows; its input helpers then run the message queue
 * until idle so that the effects can be read. Selection, edit text and insertion point are globals
 * shared by the matrices, so TearDown resets them before another test begins.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/messages.h"
#include "engine/core/text_lines.h"
#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/menus/menu.h"
#include "platform/services/beep.h"
#include "platform/services/clipboard.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/view_fixture.h"
#include "views/draw_helpers.h"
#include "views/matrix_input.h"
#include "views/matrix_model.h"
#include "views/matrix_view.h"
#include "views/shell_window.h"
#include "views/view_export.h"

namespace {

using namespace view_test;

// Used on menu item rects, which are in screen coordinates: callers convert the point to the
// popup's client area before they click.
plat::Point Centre(const plat::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// An editable table whose rows can be appended and inserted, with names
// kept in slots and every notifier counted in the order it came.
struct Table {
    // Divides a cell index into row and column: with 5 columns, index 7 is row 1, column 2. It has
    // to stay equal to the model's own column count.
    int columns = 0;
    std::vector<std::vector<double>> rows;
    std::vector<std::string> rowNames, columnNames;
    std::vector<std::string> calls;
    MatrixModel model;
    // Every table alive, found again from its model by the callbacks.
    static inline std::vector<Table*> gTables;
    // Compares the address of the model held inside the table, so a table must stay where it was
    // built. With no match the newest table is returned, which needs at least one to be alive.
    static Table& Of(MatrixModel* m)
    {
        for (Table* t : gTables)
            if (&t->model == m) return *t;
        return *gTables.back();
    }
    static Table& Of(KagParameter* control) { return Of(MatrixModelOf(control)); }
    // Leaves the list on destruction, so that a later lookup does not compare against a dead
    // table.
    ~Table() { std::erase(gTables, this); }
    // A copy would hold a model at an address the list does not know, and its callbacks would
    // reach some other table.
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    Table(int c, int r)
    {
        gTables.push_back(this);
        columns = c;
        for (int i = 0; i < r; ++i) {
            rows.emplace_back();
            // A value tells where its cell began: row 1, column 1 holds 11 and row 5 starts with
            // 50. Tests use this to see where rows went after an insert or a delete.
            for (int j = 0; j < c; ++j) rows.back().push_back(i * 10 + j);
        }
        rowNames.assign(std::size_t(r), "");
        columnNames.assign(std::size_t(c), "");
        model.columns = c;
        model.rows = r;
        model.editable = 1;
        // Hands out a pointer into the row itself, so the matrix reads and writes the number in
        // place. Inserting or erasing rows can make such a pointer stale.
        model.cell = [](MatrixModel* m, int index) {
            Table& t = Of(m);
            return &t.rows[std::size_t(index / t.columns)][std::size_t(index % t.columns)];
        };
        model.columnName = [](MatrixModel* m, int c) { return Of(m).columnNames[std::size_t(c)].c_str(); };
        model.rowName = [](MatrixModel* m, int r) { return Of(m).rowNames[std::size_t(r)].c_str(); };
        // The three notifiers leave a word each in one shared list, so a test can check their
        // order as well as their number.
        model.afterCellEdit = [](KagParameter* k) { Of(k).calls.push_back("contents"); };
        model.afterRowsChanged = [](KagParameter* k) { Of(k).calls.push_back("rows"); };
        model.afterColumnsChanged = [](KagParameter* k) { Of(k).calls.push_back("columns"); };
    }
    // Without this callback the row count is fixed. Tests install it halfway to compare the same
    // key or click before and after.
    void AllowRowInserts()
    {
        model.insertRows = [](KagParameter* k, int at, int n) {
            Table& t = Of(k);
            // Refuses deletions, which come as a negative count, and answers 0 for nothing done.
            if (n <= 0) return 0;
            for (int i = 0; i < n; ++i) {
                // The row and its name go in at the same index so that the two lists stay in step.
                // New cells start as missing values, not zeros.
                t.rows.insert(t.rows.begin() + at, std::vector<double>(std::size_t(t.columns), kMissingValue));
                t.rowNames.insert(t.rowNames.begin() + at, "");
            }
            // The matrix takes the row count from the model, so it has to be brought up to date
            // before success is reported.
            t.model.rows = int(t.rows.size());
            return 1;
        };
    }
    // Gives the name editor the addresses of the strings, so typing changes them in place. The
    // name lists must not grow or shrink while a name is being edited.
    void NameSlots()
    {
        model.editableColumnName = [](MatrixModel* m, int c) { return &Of(m).columnNames[std::size_t(c)]; };
        model.editableRowName = [](MatrixModel* m, int r) { return &Of(m).rowNames[std::size_t(r)]; };
    }
    double At(int c, int r) const { return rows[std::size_t(r)][std::size_t(c)]; }
};

// Two rows, so that two matrices can be open at once. They outlive the tests, and Open points
// their storage at the model of the current one.
KaParameter gInputRow{"input_test_matrix", nullptr, nullptr, kKaMatrix, nullptr};
KaParameter gOtherRow{"input_other_matrix", nullptr, nullptr, kKaMatrix, nullptr};

class MatrixInput : public ViewScreen {
protected:
    KagParameter* Open(Table& t, KaParameter* row = &gInputRow, int x = 10, int y = 10, int w = 600, int h = 300)
    {
        // The storage is set before the row is recorded and its windows are created, so the new
        // view finds this test's model and not the one of an earlier test.
        row->storage = &t.model;
        KagParameter* r = Record(row);
        EXPECT_EQ(MatrixCreateWindowsAt(r, parent, x, y, w, h), 1);
        pt::run_until_idle();
        return r;
    }
    void TearDown() override
    {
        // The tables are gone: the windows go without asking them anything.
        KagFreeAllParameters();
        // The rest of the state is global and is reset by hand, with -1 and null for nothing. The
        // active model, for one, would otherwise keep the address of a table that died with the
        // test body.
        MatrixInvalidateSelection(nullptr);
        MatrixEndNameEdit();
        gMatrixRowSelAnchor = gMatrixRowSelEnd = gMatrixColSelAnchor = gMatrixColSelEnd = -1;
        gMatrixInsertPoint.row = gMatrixInsertPoint.column = -1;
        gMatrixActiveModel = nullptr;
        gMatrixFocusControl = nullptr;
        gMatrixEditCaret = -1;
        gMatrixUndoHooks = {};
        ViewScreen::TearDown();
    }
    // Presses far enough apart in time never make a double click.
    static void Click(plat::Window w, plat::Point p, int button = 1)
    {
        pt::click(w, p, button);
        pt::run_until_idle();
        pt::advance(1000);
    }
    // Leaves the button down, so that a drag can follow; the caller must release it. Time is
    // advanced before the press here, as the previous input may have been another press.
    static void Press(plat::Window w, plat::Point p)
    {
        pt::advance(1000);
        pt::press(w, p);
        pt::run_until_idle();
    }
    // Grid coordinates, which have no headers in them. The offsets of 10 and 8 pixels land inside
    // the cell and assume columns one unit wide.
    static plat::Point CellPoint(int c, int r) { return {c * gMatrixCellWidth + 10, r * gMatrixCellHeight + 8}; }
    // Frame coordinates, where the column names take the first cell height. The 8 pixels keep
    // clear of the boundary, where a press can set an insertion point instead.
    static plat::Point RowHeader(int r) { return {8, (r + 1) * gMatrixCellHeight + 8}; }
    static plat::Point ColumnHeader(int c) { return {(c + 1) * gMatrixCellWidth + 10, 8}; }
    // Takes a single modifier; a test that needs two holds the other down itself around the call.
    static void Key(plat::Window w, unsigned k, unsigned modifier = 0)
    {
        if (modifier) pt::key_down(modifier);
        pt::key(w, k);
        if (modifier) pt::key_up(modifier);
        pt::run_until_idle();
    }
    static void Type(plat::Window w, const std::string& text)
    {
        pt::type_text(w, text);
        pt::run_until_idle();
    }
    // The order is anchor column, anchor row, end column, end row: columns come first, unlike in
    // the table's own rows.
    static void ExpectSelection(int ac, int ar, int ec, int er, const char* what)
    {
        EXPECT_EQ(gMatrixSelAnchorColumn, ac) << what;
        EXPECT_EQ(gMatrixSelAnchorRow, ar) << what;
        EXPECT_EQ(gMatrixSelEndColumn, ec) << what;
        EXPECT_EQ(gMatrixSelEndRow, er) << what;
    }
};

TEST_F(MatrixInput, ClickDragAndShiftClickSelectCells)
{
    Table t(5, 8);
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    Click(v->grid, CellPoint(1, 1));
    pt::run_until_idle();
    ExpectSelection(1, 1, 1, 1, "a click selects one cell");
    EXPECT_EQ(gMatrixActiveModel, &t.model);
    EXPECT_EQ(gMatrixFocusControl, r);
    // A cell index is the row times the columns plus the column: 6 here. That cell began as 1 * 10
    // + 1, hence the text 11.
    EXPECT_EQ(gMatrixEditCell, 1 * 5 + 1);
    EXPECT_EQ(gMatrixEditText, "11");

    Press(v->grid, CellPoint(3, 4));
    pt::move_pointer(v->grid, CellPoint(1, 2));
    pt::release(v->grid, CellPoint(1, 2));
    pt::run_until_idle();
    ExpectSelection(3, 4, 1, 2, "a drag spans a rectangle from where it began");
    EXPECT_EQ(gMatrixEditCell, 4 * 5 + 3) << "the anchor stays the current cell";
    // The end lies above and to the left of the anchor, so the test for a selected cell has to
    // sort the corners: columns 1 to 3 and rows 2 to 4. Column 2, row 3 is inside and column 0 is
    // not.
    EXPECT_EQ(MatrixIsSelected(2, 3), 1);
    EXPECT_EQ(MatrixIsSelected(0, 3), 0);
    const int cw = gMatrixCellWidth, ch = gMatrixCellHeight;
    EXPECT_EQ(At(v->grid, 2 * cw + 4, 3 * ch + 4), kBlack) << "inside the rectangle";
    EXPECT_EQ(At(v->grid, 0 * cw + 4, 3 * ch + 4), kWhite) << "outside it";

    pt::key_down(plat::key::shift);
    Click(v->grid, CellPoint(4, 6));
    pt::key_up(plat::key::shift);
    pt::run_until_idle();
    ExpectSelection(4, 6, 4, 6, "a shifted click still starts afresh");
    EXPECT_EQ(At(v->grid, 2 * cw + 4, 3 * ch + 4), kWhite) << "the old rectangle is drawn away";
}

TEST_F(MatrixInput, AHeldDragOutsideTheGridScrollsFasterTheFartherItIs)
{
    Table t(3, 200);
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    // The first pixel below the visible rows, and the last row in view while the grid is still
    // scrolled to the top.
    const int bottom = v->visibleRows * gMatrixCellHeight, last = v->visibleRows - 1;
    Press(v->grid, CellPoint(0, 0));
    pt::run_until_idle();
    struct Step {
        int below, end;
    };
    // Each tick moves the end from the last visible row by the step for the distance.
    const int firstStep = last + 13;  // 50 pixels: 1 + e^(30/12)
    pt::move_pointer(v->grid, {10, bottom + 50});
    // Lets one tick of the held drag pass. The pointer does not move meanwhile, so it is time
    // alone that scrolls.
    pt::advance(400);
    EXPECT_EQ(gMatrixSelEndRow, firstStep);
    // Puts the end at the bottom of the view: for 10 visible rows and an end of 22 the first row
    // is 13.
    EXPECT_EQ(v->firstRow, firstStep - v->visibleRows + 1) << "the view follows the end";
    pt::move_pointer(v->grid, {10, bottom + 5});
    pt::advance(400);
    EXPECT_EQ(gMatrixSelEndRow, firstStep + 1) << "close to the edge: one row a tick";
    // The step for this distance goes far past the table, so the end has to stop at row 199.
    pt::move_pointer(v->grid, {10, bottom + 400});
    pt::advance(400);
    EXPECT_EQ(gMatrixSelEndRow, 199) << "clamped to the last row";
    pt::release(v->grid, {10, bottom + 400});
    pt::run_until_idle();
    EXPECT_EQ(gMatrixSelAnchorRow, 0);
    EXPECT_EQ(gMatrixSelEndRow, 199);
    EXPECT_NE(plat::get_capture(), v->grid) << "the release ends the drag";
}

TEST_F(MatrixInput, HeadersSelectWholeRowsAndColumnsOrSetInsertionPoints)
{
    Table t(4, 6);
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    const int ch = gMatrixCellHeight;
    Click(v->frame, RowHeader(2));
    pt::run_until_idle();
    EXPECT_EQ(gMatrixRowSelAnchor, 2);
    EXPECT_EQ(gMatrixRowSelEnd, 2);
    // A whole row is stored from its last column back to column 0, so the anchor column is the
    // larger one. Code that walks the selection must not take the anchor for the left edge.
    ExpectSelection(3, 2, 0, 2, "a whole row spans every column");
    EXPECT_EQ(plat::get_focus(), v->frame);

    // Without an insert field a press on a boundary still selects the row below it.
    Click(v->frame, {8, 5 * ch + 1});
    pt::run_until_idle();
    EXPECT_EQ(gMatrixRowSelAnchor, 4);
    EXPECT_EQ(gMatrixInsertPoint.row, -1);

    // Installed after the windows exist: the model is consulted at the press, so the same click
    // now has another effect.
    t.AllowRowInserts();
    // Row 4 begins at five cell heights, the column names taking the first. An insertion point of
    // 4 means in front of row 4.
    Click(v->frame, {8, 5 * ch + 1});
    pt::run_until_idle();
    EXPECT_EQ(gMatrixInsertPoint.row, 4) << "1 pixel below the boundary between rows 3 and 4";
    EXPECT_EQ(gMatrixRowSelAnchor, -1);
    EXPECT_EQ(At(v->frame, gMatrixCellWidth / 2, 5 * ch), plat::rgb(0, 255, 255)) << "the insertion marker";

    Click(v->frame, ColumnHeader(1));
    pt::run_until_idle();
    EXPECT_EQ(gMatrixColSelAnchor, 1);
    EXPECT_EQ(gMatrixInsertPoint.row, -1);
    // As with rows, the stored range runs backwards: from the last row, 5, up to row 0.
    ExpectSelection(1, 5, 1, 0, "a whole column spans every row");

    // Dragging along the headers extends the whole selection.
    Press(v->frame, ColumnHeader(0));
    pt::move_pointer(v->frame, ColumnHeader(2));
    pt::release(v->frame, ColumnHeader(2));
    pt::run_until_idle();
    EXPECT_EQ(gMatrixColSelAnchor, 0);
    EXPECT_EQ(gMatrixColSelEnd, 2);
    ExpectSelection(0, 5, 2, 0, "three whole columns");
}

TEST_F(MatrixInput, AClickInAnotherMatrixStoresThePendingEditOfTheFirst)
{
    Table a(3, 3);
    KagParameter* ra = Open(a);
    MatrixView* va = MatrixViewOf(ra);
    Click(va->grid, CellPoint(1, 1));
    Type(va->grid, "7");
    EXPECT_EQ(a.At(1, 1), 11) << "typing alone stores nothing yet";

    Table b(2, 2);
    // Placed at 320, below the first matrix, which ends at 310, so the two do not overlap and
    // clicks reach the one they are meant for.
    KagParameter* rb = Open(b, &gOtherRow, 10, 320, 400, 200);
    MatrixView* vb = MatrixViewOf(rb);
    // A press without its release, to show that the first matrix's edit is stored as soon as the
    // button goes down.
    Press(vb->grid, CellPoint(0, 0));
    pt::run_until_idle();
    EXPECT_EQ(a.At(1, 1), 7) << "the first matrix's edit was stored";
    pt::release(vb->grid, CellPoint(0, 0));
    pt::run_until_idle();
    EXPECT_EQ(gMatrixActiveModel, &b.model);
    EXPECT_EQ(gMatrixEditCell, 0);
    EXPECT_EQ(gMatrixEditText, "0");

    // An owner's commit through a matrix that is not the one being edited stores nothing.
    Type(vb->grid, "5");
    // Both tables have a cell 0, and that is the cell being edited in the second. A commit that
    // ignored whose edit it is would write the 5 into the first table.
    MatrixCommitEdit(ra);
    EXPECT_EQ(a.At(0, 0), 0);
    EXPECT_EQ(b.At(0, 0), 0) << "still pending";
    MatrixCommitEdit(rb);
    EXPECT_EQ(b.At(0, 0), 5);

    // An owner selecting cells of the first matrix first stores the second's edit.
    Click(vb->grid, CellPoint(1, 0));
    Type(vb->grid, "6");
    // Cell 1 of the second table is pending here. It has to be stored before the edit passes to
    // the first table, or the typed 6 would be lost.
    MatrixSetSelection(ra, 0, 0, 0, 0);
    EXPECT_EQ(b.At(1, 0), 6) << "the edit of the matrix that had it was stored";
    EXPECT_EQ(MatrixEditOwner(), ra);
}

TEST_F(MatrixInput, TypingReplacesTheTextAndF2EditsItWithACaret)
{
    Table t(3, 3);
    t.rows[1][1] = 3.5;
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    Click(v->grid, CellPoint(1, 1));
    pt::run_until_idle();
    t.calls.clear();
    Type(v->grid, "12");
    EXPECT_EQ(gMatrixEditText, "12") << "the first character replaces the text";
    // The notifier comes once for each of the two typed characters, though the number is not
    // stored until the cell is left.
    EXPECT_EQ(t.calls, (std::vector<std::string>{"contents", "contents"}));
    Key(v->grid, plat::key::right);
    EXPECT_EQ(t.At(1, 1), 12) << "moving away commits";
    ExpectSelection(2, 1, 2, 1, "Right");

    Key(v->grid, plat::key::left);
    // The value is put back directly in the table, which the edit buffer does not notice.
    // Beginning the edit of cell 4 (row 1, column 1 of 3 columns) loads the text again.
    t.rows[1][1] = 3.5;
    MatrixBeginEdit(r, 4);
    Key(v->grid, plat::key::f2);
    EXPECT_EQ(gMatrixEditCaret, 0);
    // With the caret at 0 the characters are inserted instead of replacing the text: 12 in front
    // of 3.5 gives 123.5, and the caret stands behind the 2.
    Type(v->grid, "12");
    EXPECT_EQ(gMatrixEditText, "123.5");
    EXPECT_EQ(gMatrixEditCaret, 2);
    Key(v->grid, plat::key::end);
    Key(v->grid, plat::key::back);
    EXPECT_EQ(gMatrixEditText, "123.");
    // Esc leaves the caret edit; the text stays and the next move stores it.
    Key(v->grid, plat::key::escape);
    EXPECT_EQ(gMatrixEditCaret, -1);
    EXPECT_EQ(t.At(1, 1), 3.5);
    // The text left is "123.", which is read as 123 when the move stores it.
    Key(v->grid, plat::key::down);
    EXPECT_EQ(t.At(1, 1), 123);

    // A double click starts a caret edit at the start of the text.
    pt::double_click(v->grid, CellPoint(0, 2));
    pt::run_until_idle();
    EXPECT_EQ(gMatrixEditCaret, 0);
    ExpectSelection(0, 2, 0, 2, "double click");
}

TEST_F(MatrixInput, ACellOnlyLookedAtKeepsItsValue)
{
    Table t(2, 2);
    // Has more digits than the cell shows. If the untouched text were parsed on leaving, the value
    // would become -0.1235.
    t.rows[0][0] = -0.1234567;
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    Click(v->grid, CellPoint(0, 0));
    pt::run_until_idle();
    EXPECT_EQ(gMatrixEditText, "-0.1235") << "shown with four digits";
    Key(v->grid, plat::key::right);
    EXPECT_EQ(t.At(0, 0), -0.1234567) << "moving away does not round the value to its text";
}

TEST_F(MatrixInput, RefusedKeysBeep)
{
    Table t(2, 2);
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    Click(v->grid, CellPoint(0, 0));
    pt::run_until_idle();
    plat::reset_beep_count();
    // Thirty characters fill the buffer without a beep, and the next one is refused and leaves the
    // text as it was.
    Type(v->grid, std::string(30, '1'));
    EXPECT_EQ(plat::beep_count(), 0);
    Type(v->grid, "2");
    EXPECT_EQ(plat::beep_count(), 1) << "the 31st character";
    EXPECT_EQ(gMatrixEditText, std::string(30, '1'));
    Type(v->grid, "!");
    EXPECT_EQ(plat::beep_count(), 2) << "a full buffer beeps at any character";

    // Cell 1 is column 1 of row 0 and holds 1. The count is reset after the edit begins, so the
    // three beeps belong to the character, Backspace and Insert.
    t.model.editable = 0;
    MatrixBeginEdit(r, 1);
    plat::reset_beep_count();
    Type(v->grid, "5");
    Key(v->grid, plat::key::back);
    Key(v->grid, plat::key::insert);
    EXPECT_EQ(plat::beep_count(), 3) << "nothing may be typed into a fixed model";
    EXPECT_EQ(gMatrixEditText, "1");
    Key(v->grid, plat::key::left);
    EXPECT_EQ(t.At(1, 0), 1) << "and nothing is stored";
}

TEST_F(MatrixInput, NavigationKeysMoveAndExtendTheSelection)
{
    Table t(4, 30);
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    const int vr = v->visibleRows;
    // Paging and scrolling need more rows than the view shows.
    ASSERT_LT(vr, 30);
    Click(v->grid, CellPoint(2, 3));
    pt::run_until_idle();
    struct Step {
        unsigned key, modifier;
        int ac, ar, ec, er;
    };
    // The steps form one chain, each starting from the selection the last one left, so their order
    // matters. Enter, for example, goes on from the end cell at column 3, row 5, which is the last
    // of its row, to column 0 of row 6, and drops the extension.
    const Step steps[] = {
        {plat::key::down, 0, 2, 4, 2, 4},
        {plat::key::right, plat::key::shift, 2, 4, 3, 4},
        {plat::key::right, plat::key::shift, 2, 4, 3, 4},  // the last column stops it
        {plat::key::down, plat::key::shift, 2, 4, 3, 5},
        {plat::key::enter, 0, 0, 6, 0, 6},    // the next cell wraps to the next row
        {plat::key::left, 0, 0, 6, 0, 6},     // column 0 stops it
        {plat::key::page_up, 0, 0, 0, 0, 0},  // fewer than a page above: cell 0
        {plat::key::page_down, 0, 0, vr, 0, vr},
        {plat::key::end, 0, 3, 29, 3, 29},
        {plat::key::home, 0, 0, 0, 0, 0},
        {plat::key::up, 0, 0, 0, 0, 0},
    };
    for (const Step& s : steps) {
        Key(v->grid, s.key, s.modifier);
        ExpectSelection(s.ac, s.ar, s.ec, s.er, ("key " + std::to_string(s.key)).c_str());
    }
    Key(v->grid, plat::key::end);
    // The last page is shown: with 10 visible rows the first one is 20.
    EXPECT_EQ(v->firstRow, 30 - vr) << "the end cell was scrolled into view";
}

TEST_F(MatrixInput, EnterAndDownAtTheEndAppendRowsWhenTheModelMay)
{
    Table t(2, 2);
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    // The last cell of the table, where there is no next cell to go to.
    Click(v->grid, CellPoint(1, 1));
    pt::run_until_idle();
    t.calls.clear();
    Key(v->grid, plat::key::enter);
    ExpectSelection(1, 1, 1, 1, "no insert field: Enter stays");
    EXPECT_TRUE(t.calls.empty());

    t.AllowRowInserts();
    // The appended row is row 2. The anchor stays at column 1, row 1, and the contents notifier
    // comes before the one for rows.
    Key(v->grid, plat::key::enter, plat::key::shift);
    EXPECT_EQ(t.model.rows, 3);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"contents", "rows"}));
    ExpectSelection(1, 1, 0, 2, "Shift extends to column 0 of the new row");
    Key(v->grid, plat::key::right);
    // Down on the last row lands in column 0 of the row it appends, just as Enter does, and does
    // not keep the column.
    Key(v->grid, plat::key::down);
    EXPECT_EQ(t.model.rows, 4);
    ExpectSelection(0, 3, 0, 3, "Down past the last row appends one too");
    Key(v->grid, plat::key::insert);
    EXPECT_EQ(t.model.rows, 5);
    ExpectSelection(0, 4, 0, 4, "Insert appends and selects the new row");
}

TEST_F(MatrixInput, HeaderKeysMoveWholeRowsColumnsAndInsertionPoints)
{
    Table t(4, 6);
    t.AllowRowInserts();
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    Click(v->frame, RowHeader(1));
    pt::run_until_idle();
    Key(v->frame, plat::key::down, plat::key::shift);
    EXPECT_EQ(gMatrixRowSelAnchor, 1);
    EXPECT_EQ(gMatrixRowSelEnd, 2);
    ExpectSelection(3, 1, 0, 2, "two whole rows");
    // Without Shift the selection collapses to the single last row.
    Key(v->frame, plat::key::end);
    EXPECT_EQ(gMatrixRowSelAnchor, 5);
    EXPECT_EQ(gMatrixRowSelEnd, 5);

    // Ctrl+Right goes back to a cell of the row, Ctrl+Left to the whole row again.
    Key(v->frame, plat::key::right, plat::key::control);
    EXPECT_EQ(plat::get_focus(), v->grid);
    EXPECT_EQ(gMatrixRowSelAnchor, -1);
    ExpectSelection(0, 5, 0, 5, "a cell of that row");
    Key(v->grid, plat::key::left, plat::key::control);
    EXPECT_EQ(plat::get_focus(), v->frame);
    EXPECT_EQ(gMatrixRowSelAnchor, 5);

    // Enter at an insertion point inserts a row and moves the point behind it.
    Click(v->frame, {8, 3 * gMatrixCellHeight + 1});
    pt::run_until_idle();
    ASSERT_EQ(gMatrixInsertPoint.row, 2);
    t.rows[0][0] = 42;
    t.calls.clear();
    // The point moves behind the row it inserted, from 2 to 3 and then to 4. Two Enters therefore
    // make rows 2 and 3, and the old row 2, which starts with 20, becomes row 4.
    Key(v->frame, plat::key::enter);
    Key(v->frame, plat::key::enter);
    EXPECT_EQ(t.model.rows, 8);
    EXPECT_EQ(gMatrixInsertPoint.row, 4);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"rows", "rows"}));
    EXPECT_EQ(t.At(0, 2), kMissingValue);
    EXPECT_EQ(t.At(0, 3), kMissingValue);
    EXPECT_EQ(t.At(0, 4), 20) << "the old row 2 moved down by two";
    Key(v->frame, plat::key::home);
    EXPECT_EQ(gMatrixInsertPoint.row, 0);
}

TEST_F(MatrixInput, DeletingSelectedRowsGoesThroughTheModelAndClearsTheSelection)
{
    Table t(3, 6);
    // Static, because the callback below captures nothing. It keeps its contents between runs in
    // one process, so it is emptied first.
    static std::vector<std::pair<int, int>> asked;
    asked.clear();
    // A negative count asks for a deletion: at 2 with -3 erases rows 2, 3 and 4. Anything else is
    // refused with 0.
    t.model.insertRows = [](KagParameter* k, int at, int n) {
        asked.push_back({at, n});
        Table& tt = Table::Of(k);
        if (n >= 0) return 0;
        tt.rows.erase(tt.rows.begin() + at, tt.rows.begin() + at - n);
        tt.model.rows = int(tt.rows.size());
        return 1;
    };
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    Click(v->frame, RowHeader(4));
    pt::run_until_idle();
    // The selection is built upwards, from anchor 4 to end 2, so the deletion has to start at the
    // smaller of the two and not at the anchor.
    Key(v->frame, plat::key::up, plat::key::shift);
    Key(v->frame, plat::key::up, plat::key::shift);
    t.calls.clear();
    MatrixDeleteSelectedRows(r);
    EXPECT_EQ(asked.back(), (std::pair<int, int>{2, -3}));
    EXPECT_EQ(t.model.rows, 3);
    // The old row 5 has moved up to row 2. The insertion point checked below stays where the
    // deleted rows were.
    EXPECT_EQ(t.At(0, 2), 50);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"rows", "contents"}));
    EXPECT_EQ(gMatrixRowSelAnchor, -1);
    EXPECT_EQ(gMatrixSelAnchorColumn, -1);
    EXPECT_EQ(gMatrixInsertPoint.row, 2);
}

TEST_F(MatrixInput, TheCellMenuOffersChoicesAndTheEditCommands)
{
    Table t(3, 3);
    // The model hands out a pointer to this list, so the list has to outlive the call.
    static const std::vector<std::string> choices{"10", "20", "30"};
    t.model.cellChoices = [](MatrixModel*, int) { return &choices; };
    gMatrixMenuTexts = {"Cut", "Copy", "Paste", "Clear"};
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    Press(v->grid, CellPoint(0, 0));
    pt::move_pointer(v->grid, CellPoint(1, 1));
    pt::release(v->grid, CellPoint(1, 1));
    pt::run_until_idle();
    static int copies = 0;
    copies = 0;
    // Stands in for the undo copy and just counts how often it is asked for.
    gMatrixUndoHooks.takeCopy = [](KagParameter*, int, int, int, int) { ++copies; };

    std::vector<std::string> items;
    // Runs while the right click below is waiting in the menu. The texts of the choices come
    // first, so position 1 is the second choice.
    pt::answer_modal([&items](plat::Window) {
        const plat::Window popup = pt::open_menu_windows().front();
        const int chosen = 1;  // "20"
        const plat::Point at = Centre(pt::menu_window_item_rect(popup, chosen));
        pt::click(popup, plat::screen_to_client(popup, at));
    });
    // The click falls on column 1, row 0, but the current cell is still the anchor at 0, 0. The
    // choice goes there and not into the cell under the pointer.
    Click(v->grid, CellPoint(1, 0), 2);
    pt::run_until_idle();
    ExpectSelection(0, 0, 1, 1, "a right click inside the rectangle keeps it");
    EXPECT_EQ(copies, 1) << "the undo copy is taken as the menu opens";
    EXPECT_EQ(t.At(0, 0), 20) << "the choice went into the current cell";
    EXPECT_EQ(gMatrixEditText, "20");

    // Outside the rectangle a right click first selects the single cell;
    // after the three choices and the separator come Cut, Copy, Paste, Clear.
    static int copied = 0;
    copied = 0;
    t.calls.clear();
    pt::answer_modal([](plat::Window) {
        const plat::Window popup = pt::open_menu_windows().front();
        // The choices take positions 0 to 2, the separator 3 and Cut 4, which makes Copy 5.
        const plat::Point at = Centre(pt::menu_window_item_rect(popup, 5));
        pt::click(popup, plat::screen_to_client(popup, at));
    });
    // Counts the copy messages and passes everything on to the matrix's own procedure, so the grid
    // goes on working as before.
    struct Copier {
        static plat::Result Proc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
        {
            if (m == plat::msg::copy) ++copied;
            return SorMatrixWndProc(w, m, wp, lp);
        }
    };
    plat::set_window_proc(v->grid, Copier::Proc);
    Click(v->grid, CellPoint(2, 2), 2);
    pt::run_until_idle();
    ExpectSelection(2, 2, 2, 2, "outside: the single cell");
    EXPECT_EQ(copied, 1) << "Copy sends the copy message to the grid";
    EXPECT_EQ(t.calls, (std::vector<std::string>{"contents"}));
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
    // The menu texts are global and TearDown does not reset them, so the test empties them itself.
    gMatrixMenuTexts.clear();
}

// A label longer than a typed text may be is parsed whole when chosen.
TEST_F(MatrixInput, ALongChoiceIsParsedWhole)
{
    Table t(2, 2);
    // The second label has 40 characters, more than the 30 that can be typed into a cell.
    static const std::vector<std::string> choices{"short", "a label well over thirty characters long"};
    t.model.cellChoices = [](MatrixModel*, int) { return &choices; };
    // Gives the position of the matching label, counted from 1. A label cut to 30 characters would
    // match neither and give a missing value.
    t.model.parseCell = [](MatrixModel*, int, const char* text) {
        for (std::size_t k = 0; k < choices.size(); ++k)
            if (choices[k] == text) return double(k + 1);
        return kMissingValue;
    };
    // The way back from the number to the label: 2 shows the second one. Values outside the list
    // show a question mark, so the index stays in range.
    t.model.formatCell = [](MatrixModel* m, int index, std::string& text) {
        const double v = *m->cell(m, index);
        text = v >= 1 && v <= double(choices.size()) ? choices[std::size_t(v) - 1] : "?";
    };
    gMatrixMenuTexts = {"Cut", "Copy", "Paste", "Clear"};
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    Click(v->grid, CellPoint(1, 0));
    pt::answer_modal([](plat::Window) {
        const plat::Window popup = pt::open_menu_windows().front();
        pt::click(popup, plat::screen_to_client(popup, Centre(pt::menu_window_item_rect(popup, 1))));
    });
    Click(v->grid, CellPoint(1, 0), 2);
    EXPECT_EQ(t.At(1, 0), 2) << "the long label matched itself";
    Key(v->grid, plat::key::left);
    EXPECT_EQ(t.At(1, 0), 2) << "and leaving the cell keeps it";
    gMatrixMenuTexts.clear();
}

// Every way of copying leaves an untouched current cell as it was, though
// its text shows fewer digits; a typed text is stored and copied.
TEST_F(MatrixInput, ACopyKeepsTheCurrentCellsValue)
{
    gMatrixMenuTexts = {"Cut", "Copy", "Paste", "Clear"};
    // Each copies with the cell at `at` current.
    struct Route {
        const char* what;
        void (*copy)(MatrixView* v, plat::Point at);
    };
    // Four ways to the same copy. None of the functions captures anything, so they fit a plain
    // function pointer and take the view and the point as arguments.
    const Route routes[] = {
        {"Ctrl+C", [](MatrixView* v, plat::Point) { Key(v->grid, 'C', plat::key::control); }},
        {"Ctrl+Insert", [](MatrixView* v, plat::Point) { Key(v->grid, plat::key::insert, plat::key::control); }},
        {"the copy command",
         [](MatrixView* v, plat::Point) {
             plat::send_message(v->grid, plat::msg::copy);
             pt::run_until_idle();
         }},
        {"the pop-up Copy",
         [](MatrixView* v, plat::Point at) {
             pt::answer_modal([](plat::Window) {
                 const plat::Window popup = pt::open_menu_windows().front();
                 // This model offers no choices, so the menu starts with Cut and Copy is at
                 // position 1.
                 pt::click(popup, plat::screen_to_client(popup, Centre(pt::menu_window_item_rect(popup, 1))));
             });
             Click(v->grid, at, 2);
         }},
    };
    Table t(2, 2);
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    for (const Route& route : routes) {
        // Both cells are set again for each route, so that no result of the route before can pass
        // for the new one. Read back from the shown 2.024e+07, the first value would come out as
        // 20240000.
        t.rows[0][0] = 20240101;
        t.rows[1][1] = 0;
        Click(v->grid, CellPoint(0, 0));
        EXPECT_EQ(gMatrixEditText, "2.024e+07") << route.what;
        route.copy(v, CellPoint(0, 0));
        EXPECT_EQ(t.At(0, 0), 20240101) << route.what << " kept the value";
        EXPECT_EQ(ClipboardText(), "20240101\r\n") << route.what << " carries every digit";
        // Leaving the cell is the second chance to lose digits, when the pending text could be
        // stored over the value.
        Key(v->grid, plat::key::right);
        EXPECT_EQ(t.At(0, 0), 20240101) << route.what << ", then leaving the cell";

        // Typed, the text is the cell's value before it is copied.
        Click(v->grid, CellPoint(1, 1));
        Type(v->grid, "20240101");
        route.copy(v, CellPoint(1, 1));
        EXPECT_EQ(t.At(1, 1), 20240101) << route.what << " stored the typed number";
        Key(v->grid, plat::key::left);
        EXPECT_EQ(t.At(1, 1), 20240101) << route.what << ": leaving stores nothing rounded";
        // Drops the current cell, so that the next route's click begins a new edit from the values
        // written at the top of the loop.
        MatrixInvalidateSelection(r);
    }
    gMatrixMenuTexts.clear();
}

TEST_F(MatrixInput, ColumnNamesAreEditedInPlaceAndEscRestoresThem)
{
    Table t(3, 2);
    t.NameSlots();
    t.columnNames = {"", "AGE", "WEIGHT"};
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    // Three pixels into the header of column 0, which puts the caret in front of the first
    // character.
    pt::double_click(v->frame, {gMatrixCellWidth + 3, 8});
    pt::run_until_idle();
    EXPECT_EQ(gMatrixColumnNameEdit, 0);
    EXPECT_EQ(gMatrixColumnNameCaret, 0);
    EXPECT_EQ(gMatrixSelAnchorColumn, -1) << "no cell is selected while a name is edited";
    t.calls.clear();
    Type(v->frame, "1 ");
    EXPECT_EQ(t.columnNames[0], "") << "a digit or a blank may not begin a name";
    EXPECT_TRUE(t.calls.empty());
    // The letters become capitals and the dot an underscore. The notifier comes once for each of
    // the three characters.
    Type(v->frame, "a.b");
    EXPECT_EQ(t.columnNames[0], "A_B");
    EXPECT_EQ(t.calls.size(), 3u);

    // Right at the end goes to the next name; a full name loses its last character.
    Key(v->frame, plat::key::right);
    EXPECT_EQ(gMatrixColumnNameEdit, 1);
    EXPECT_EQ(gMatrixColumnNameCaret, 0);
    Key(v->frame, plat::key::end);  // does nothing in a name
    // Three steps carry the caret behind AGE, so the five letters typed next bring the name to its
    // full eight.
    Key(v->frame, plat::key::right);
    Key(v->frame, plat::key::right);
    Key(v->frame, plat::key::right);
    Type(v->frame, "xyzwq");
    EXPECT_EQ(t.columnNames[1], "AGEXYZWQ");
    t.calls.clear();
    Type(v->frame, "k");
    EXPECT_EQ(t.columnNames[1], "AGEXYZWQ") << "cut back to eight: at the end the typed one is lost";
    EXPECT_EQ(t.calls.size(), 1u) << "the notifier is called all the same";

    // Deleting the first character is refused when a digit would lead.
    t.columnNames[1] = "A1B";
    gMatrixColumnNameCaret = 0;
    Key(v->frame, plat::key::del);
    EXPECT_EQ(t.columnNames[1], "A1B");
    gMatrixColumnNameCaret = 3;
    Key(v->frame, plat::key::back);
    EXPECT_EQ(t.columnNames[1], "A1");

    // Esc restores the name the header had when its editing began (after
    // moving to it from a neighbour) and selects the column.
    Key(v->frame, plat::key::left);
    Key(v->frame, plat::key::left);
    Key(v->frame, plat::key::left);
    EXPECT_EQ(gMatrixColumnNameEdit, 0);
    EXPECT_EQ(gMatrixColumnNameCaret, 3) << "coming from the right, the caret is at the end";
    // Back to the start of A_B, where Backspace has nothing to take and Delete would leave _B.
    for (int i = 0; i < 3; ++i) Key(v->frame, plat::key::left);
    Key(v->frame, plat::key::back);  // at the start: nothing
    Key(v->frame, plat::key::del);
    EXPECT_EQ(t.columnNames[0], "A_B") << "refused: would begin with the underscore";
    Type(v->frame, "Q");
    EXPECT_EQ(t.columnNames[0], "QA_B");
    // Brings back A_B, the name as it was when the caret came in from the right, and not the empty
    // name the column had at the start of the test.
    Key(v->frame, plat::key::escape);
    EXPECT_EQ(t.columnNames[0], "A_B");
    EXPECT_EQ(gMatrixColumnNameEdit, -1);
    EXPECT_EQ(gMatrixColSelAnchor, 0);
    ExpectSelection(0, 1, 0, 0, "the whole column");
}

TEST_F(MatrixInput, NamesNeverOutgrowTheHeaderAndRowNamesMoveWithUpAndDown)
{
    Table t(2, 4);
    t.NameSlots();
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    pt::double_click(v->frame, RowHeader(1));
    pt::run_until_idle();
    ASSERT_EQ(gMatrixRowNameEdit, 1);
    // More letters than may fit. The name is held to the header's width less 6 pixels as well as
    // to the limit on its length.
    Type(v->frame, "wwwwwwwwww");
    int w = 0, h = 0;
    MeasureText(v->frame, t.rowNames[1].c_str(), &w, &h);
    EXPECT_LE(w, gMatrixCellWidth - 6);
    EXPECT_LE(t.rowNames[1].size(), kMatrixNameLimit);
    t.calls.clear();
    Key(v->frame, plat::key::down);
    EXPECT_EQ(gMatrixRowNameEdit, 2);
    EXPECT_TRUE(t.calls.empty()) << "moving between names is no change";
    Type(v->frame, "b");
    // Enter moves to the next name like Down, but it calls the notifier, which Down did not. That
    // makes two calls: one for the letter and one for Enter.
    Key(v->frame, plat::key::enter);
    EXPECT_EQ(gMatrixRowNameEdit, 3);
    EXPECT_EQ(t.rowNames[2], "B");
    EXPECT_EQ(t.calls, (std::vector<std::string>{"rows", "rows"}));
    Key(v->frame, plat::key::escape);
    EXPECT_EQ(gMatrixRowSelAnchor, 3);
    ExpectSelection(1, 3, 0, 3, "the whole row");

    // Ctrl+Left on a selected row with names edits its name; focus loss ends it.
    Key(v->frame, plat::key::left, plat::key::control);
    EXPECT_EQ(gMatrixRowNameEdit, 3);
    // Losing the focus must also clear the slot, which points into the table's strings, and the
    // active model.
    plat::set_focus(parent);
    pt::run_until_idle();
    EXPECT_EQ(gMatrixRowNameEdit, -1);
    EXPECT_EQ(gMatrixRowNameSlot, nullptr);
    EXPECT_EQ(gMatrixActiveModel, nullptr);
}

TEST_F(MatrixInput, ClipboardKeysSendTheirMessagesToTheWindowWithTheFocus)
{
    Table t(3, 3);
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    static std::vector<unsigned> sent;
    // Puts the clipboard messages of both windows into one list and passes them on. The frame's
    // get 100 added, so that the list tells which window received them.
    struct Recorder {
        static plat::Result Grid(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
        {
            if (m >= plat::msg::cut && m <= plat::msg::undo) sent.push_back(m);
            return SorMatrixWndProc(w, m, wp, lp);
        }
        static plat::Result Frame(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
        {
            if (m >= plat::msg::cut && m <= plat::msg::undo) sent.push_back(100 + m);
            return SorMatrixFrameWndProc(w, m, wp, lp);
        }
    };
    plat::set_window_proc(v->grid, Recorder::Grid);
    plat::set_window_proc(v->frame, Recorder::Frame);
    struct Case {
        bool frame;
        unsigned key, modifier, message;
    };
    const unsigned none = 0, frame = 100;
    // The two windows differ: Shift+Delete clears in the grid but cuts on the headers, and Ctrl+Z
    // sends undo from the grid but nothing from the headers. A message of 0 stands for nothing
    // sent.
    const Case cases[] = {
        {false, 'V', plat::key::control, plat::msg::paste},
        {false, plat::key::insert, plat::key::shift, plat::msg::paste},
        {false, 'C', plat::key::control, plat::msg::copy},
        {false, plat::key::insert, plat::key::control, plat::msg::copy},
        {false, 'X', plat::key::control, plat::msg::cut},
        {false, 'Z', plat::key::control, plat::msg::undo},
        {false, plat::key::del, 0, plat::msg::clear},
        {false, plat::key::del, plat::key::shift, plat::msg::clear},
        {false, plat::key::del, plat::key::control, plat::msg::clear},
        {true, 'C', plat::key::control, frame + plat::msg::copy},
        {true, plat::key::del, plat::key::shift, frame + plat::msg::cut},
        {true, 'Z', plat::key::control, none},
        {true, plat::key::del, 0, frame + plat::msg::clear},
        {true, 'V', plat::key::control, frame + plat::msg::paste},
    };
    for (const Case& c : cases) {
        // Selected again for each case, since the command of the case before may have changed the
        // selection or the focus.
        if (c.frame) Click(v->frame, RowHeader(1));
        else Click(v->grid, CellPoint(1, 1));
        sent.clear();
        Key(c.frame ? v->frame : v->grid, c.key, c.modifier);
        const std::vector<unsigned> expected = c.message ? std::vector<unsigned>{c.message} : std::vector<unsigned>{};
        EXPECT_EQ(sent, expected) << "key " << c.key << " with " << c.modifier << (c.frame ? " on the headers" : "");
    }
    // Nothing is selected on the headers: the frame's clipboard keys do nothing.
    MatrixInvalidateSelection(r);
    sent.clear();
    // The focus is still on the frame from the last case, so the key arrives there and it is the
    // missing selection that stops it.
    Key(v->frame, 'C', plat::key::control);
    EXPECT_TRUE(sent.empty());
}

TEST_F(MatrixInput, CtrlUOpensTheHeaderMenuWithTheItemsThatHaveTexts)
{
    Table t(3, 5);
    static std::vector<std::string> ran;
    ran.clear();
    // The second item has an empty text and is left out of the popup, so the positions count the
    // offered items: position 1 is the third entry of this list.
    MatrixMenu menu{{"First",
                     [](const MatrixMenu&) {
                         ran.push_back("first");
                         return 0;
                     }},
                    {"",
                     [](const MatrixMenu&) {
                         ran.push_back("untitled");
                         return 0;
                     }},
                    {"Third", [](const MatrixMenu&) {
                         // Writes down the rows selected at the moment the command runs, to show
                         // that opening the menu did not change them.
                         ran.push_back("third rows " + std::to_string(gMatrixRowSelAnchor) + "-" +
                                       std::to_string(gMatrixRowSelEnd));
                         return 0;
                     }}};
    t.model.rowHeaderMenu = &menu;
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    Click(v->frame, RowHeader(1));
    Key(v->frame, plat::key::down, plat::key::shift);
    pt::answer_modal([](plat::Window) {
        const plat::Window popup = pt::open_menu_windows().front();
        pt::click(popup, plat::screen_to_client(popup, Centre(pt::menu_window_item_rect(popup, 1))));
    });
    Key(v->frame, 'U', plat::key::control);
    EXPECT_EQ(ran, (std::vector<std::string>{"third rows 1-2"})) << "the untitled item is not offered";
    EXPECT_EQ(gMatrixRowSelEnd, 2) << "the whole rows stayed selected";
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
}

TEST_F(MatrixInput, SaveAndSendKeysExportTheMatrixOrRefuseAnEmptyOne)
{
    // Loads the message texts, as the words of the refusal are checked below.
    ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
    Table t(2, 2);
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    static int saved = 0, sentOut = 0;
    saved = sentOut = 0;
    // The export hooks are replaced with counters, so no file is written. They are global and are
    // emptied again at the end.
    gMatrixExports.save = [](KagParameter*) { ++saved; };
    gMatrixExports.send = [](KagParameter*) { ++sentOut; };
    Click(v->grid, CellPoint(0, 0));
    // Ctrl+Shift+S needs two modifiers, and the key helper takes one, so Shift is held down around
    // it.
    pt::key_down(plat::key::shift);
    Key(v->grid, 'S', plat::key::control);
    pt::key_up(plat::key::shift);
    Key(v->grid, 'Q', plat::key::control);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(sentOut, 1);
    EXPECT_EQ(gExportMatrixControl, &t.model);
    EXPECT_EQ(gMatrixFocusControl, r);

    t.model.rows = 0;
    // Collects the text of the one box that the key opens, while the key is still being handled.
    const std::vector<std::string> texts = BoxTexts(1, [&] { Key(v->frame, 'Q', plat::key::control); });
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("no rows or no columns"), std::string::npos);
    EXPECT_EQ(sentOut, 1) << "an empty matrix is not sent";
    gMatrixExports = {};
}

TEST_F(MatrixInput, AModelWithoutRowsSelectsNothing)
{
    Table t(3, 0);
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    Click(v->grid, {5, 5});
    Click(v->frame, ColumnHeader(0));
    EXPECT_EQ(gMatrixSelAnchorColumn, -1);
    EXPECT_EQ(gMatrixColSelAnchor, -1);
    EXPECT_EQ(gMatrixEditCell, -1);
    // There is no current cell to move from or type into, and the model has no callback to append
    // a row, so the row count stays 0.
    Key(v->grid, plat::key::down);
    Type(v->grid, "1");
    EXPECT_EQ(t.model.rows, 0);
}

TEST_F(MatrixInput, CaretPositionFromAClick)
{
    // Every character of the name is wider than 2 pixels, so a click left of
    // the middle of the first stays before it and one past the end goes after.
    EXPECT_EQ(MatrixHeaderCharsBefore(nullptr, nullptr, 50), 0);
    EXPECT_EQ(MatrixHeaderCharsBefore(nullptr, "ABC", 1), 0);
    EXPECT_EQ(MatrixHeaderCharsBefore(nullptr, "ABC", 1000), 3);
}

// Measures in a memory device context, so the result does not depend on a window. The old font is
// selected again before the context is deleted.
int PixelsOf(const std::string& text, plat::Font font)
{
    plat::Dc dc = plat::create_memory_dc();
    const plat::Font old = plat::select_font(dc, font);
    const int w = plat::text_extent(dc, text).width;
    plat::select_font(dc, old);
    plat::delete_dc(dc);
    return w;
}

// Rounds up to whole cell widths: with a width of 60, 60 pixels make one unit and 61 make two.
int UnitsFor(int pixels) { return (pixels + gMatrixCellWidth - 1) / gMatrixCellWidth; }

// As first shown, a column is as wide as its name and the cells of its first
// page need, a column the model makes wider stays so, and none is wider than
// the view; a new value leaves the widths, a new name fits them again, and
// the header's insertion points follow the wide columns.
TEST_F(MatrixInput, ColumnsFitTheirNamesAndFirstPageOfCells)
{
    Table t(5, 200);
    const std::string name = "Target of a long name", near = "a text of a cell",
                      far = "a text far down, off the first page";
    t.columnNames = {"A", name, "C", "D", std::string(200, 'W')};
    t.model.columnWidth = [](MatrixModel*, int c) { return c == 2 ? 3 : 1; };
    // Cell 3 is column 3 of row 0 and cell 753 is the same column in row 150, far below the first
    // page. The function captures nothing, so the texts are repeated here and have to match the
    // two strings measured above.
    t.model.formatCell = [](MatrixModel* m, int index, std::string& text) {
        if (index == 0 && Table::Of(m).rows[0][0] > 1e6) text = "a value grown wide";
        else if (index == 3) text = "a text of a cell";
        else if (index == 150 * 5 + 3) text = "a text far down, off the first page";
        else MatrixFormatCell(m, index, text);
    };
    // Refuses every insertion. It is there so that a press on a boundary between columns sets an
    // insertion point.
    t.model.insertColumns = [](KagParameter*, int, int) { return 0; };
    // A wide view, so that its own width does not limit the columns until the last part of the
    // test lowers it.
    KagParameter* r = Open(t, &gInputRow, 10, 10, 2000, 300);
    MatrixModel* m = &t.model;
    EXPECT_EQ(MatrixColumnUnits(m, 0), 1);
    // Names are measured in the dialog font with 7 pixels to spare and cells in the fixed font
    // with 4. The wider need decides, rounded up to whole units.
    EXPECT_EQ(MatrixColumnUnits(m, 1), UnitsFor(PixelsOf(name, gDialogFont) + 7));
    EXPECT_GT(MatrixColumnUnits(m, 1), 1);
    EXPECT_EQ(MatrixColumnUnits(m, 2), 3) << "never narrower than the model asks";
    EXPECT_EQ(MatrixColumnUnits(m, 3), UnitsFor(PixelsOf(near, gFixedFont) + 4)) << "the first page only";
    EXPECT_LT(MatrixColumnUnits(m, 3), UnitsFor(PixelsOf(far, gFixedFont) + 4));
    EXPECT_EQ(MatrixColumnUnits(m, 4), UnitsFor(PixelsOf(std::string(30, 'W'), gDialogFont) + 7))
        << "the name as far as a header shows it";

    // The boundary after the wide name column inserts before column 2.
    const int boundary = gMatrixCellWidth * (1 + MatrixColumnUnits(m, 0) + MatrixColumnUnits(m, 1));
    Press(MatrixFrameWindow(r), {boundary + 1, 8});
    EXPECT_EQ(gMatrixInsertPoint.column, 2);
    pt::release(MatrixFrameWindow(r), {boundary + 1, 8});
    pt::run_until_idle();

    // Above a million the first cell shows a longer text, but neither the shape nor a name has
    // changed, so the widths stay.
    t.rows[0][0] = 1e7;
    MatrixRefresh(r);
    EXPECT_EQ(MatrixColumnUnits(m, 0), 1) << "kept while the shape and the names stay";
    // A changed name has the columns fitted afresh together, so column 0 now also makes room for
    // its longer value.
    t.columnNames[4] = "E";
    MatrixRefresh(r);
    EXPECT_EQ(MatrixColumnUnits(m, 4), 1) << "fitted again to the new name";
    EXPECT_GT(MatrixColumnUnits(m, 0), 1) << "and to the values shown then";

    // The layout narrows the view to room for three units beside the row
    // names and a vertical bar: the widest name gets those three.
    MatrixViewOf(r)->availableWidth = 2 + gScrollBarSize + 4 * gMatrixCellWidth + gMatrixCellWidth / 2;
    t.columnNames[4] = std::string(30, 'W');
    MatrixRefresh(r);
    EXPECT_EQ(MatrixColumnUnits(m, 4), 3) << "as wide as the view at most";
}

// A copy carries every digit of a number, however few the cell shows, so
// that a paste stores the same double; "?" and texts of the model's own go
// as shown. The whole-matrix copy and the text file do the same.
TEST_F(MatrixInput, ACopyCarriesEveryDigit)
{
    struct Value {
        double value;
        const char* shown;   // the cell's text
        const char* copied;  // the copy's text
    };
    // Cells show four significant digits, so 20240101 appears as 2.024e+07. The missing value and
    // the model's own word have no further digits to give, so their copies equal what is shown.
    const Value values[] = {{20240101, "2.024e+07", "20240101"},
                            {-0.1234567, "-0.1235", "-0.1234567"},
                            {0.00012345, "0.0001234", "0.00012345"},
                            {1e-300, "1e-300", "1e-300"},
                            {kMissingValue, "?", "?"},
                            {3, "three", "three"}};
    const int n = int(std::size(values));
    Table t(n, 2);
    for (int c = 0; c < n; ++c) t.rows[0][std::size_t(c)] = values[c].value;
    // The model shows its own word for 3.
    t.model.formatCell = [](MatrixModel* m, int index, std::string& text) {
        MatrixFormatCell(m, index, text);
        if (text == "3") text = "three";
    };
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    std::string shown, copied, whole;
    for (int c = 0; c < n; ++c) {
        std::string text;
        MatrixCellText(&t.model, c, text);
        shown += (c ? "\t" : "") + text;
        // The string is made first because two plain character pointers cannot be added.
        copied += std::string(c ? "\t" : "") + values[c].copied;
    }
    EXPECT_EQ(shown.substr(0, shown.find("\tthree")), "2.024e+07\t-0.1235\t0.0001234\t1e-300\t?")
        << "the cells show the short form";
    Click(v->grid, CellPoint(0, 0));
    // One step fewer than there are columns, as the click has already selected the first.
    for (int c = 1; c < n; ++c) Key(v->grid, plat::key::right, plat::key::shift);
    Key(v->grid, 'C', plat::key::control);
    EXPECT_EQ(ClipboardText(), copied + "\r\n");

    // Pasted into the second row: the same doubles.
    Click(v->grid, CellPoint(0, 1));
    Key(v->grid, 'V', plat::key::control);
    // Compared for exact equality, since the copied digits must bring back the same double. The
    // last column is left out because its text is a word and not a number.
    for (int c = 0; c < n - 1; ++c) EXPECT_EQ(t.At(c, 1), values[c].value) << values[c].copied;

    // The frame's clip button and the text file carry them too.
    pt::click(v->clipButton, {3, 3});
    pt::run_until_idle();
    EXPECT_NE(ClipboardText().find(copied), std::string::npos) << ClipboardText();
    EXPECT_NE(MatrixWriteText(&t.model).find(copied), std::string::npos) << MatrixWriteText(&t.model);
}

// A copy while typing stores what was typed and leaves the typing as it
// was: the next character goes on from it, in typing and in a caret edit.
TEST_F(MatrixInput, ACopyWhileTypingLeavesTheTypingAlone)
{
    struct Case {
        const char* what;
        bool caret;          // F2 first: a caret edit of the cell's text
        const char* before;  // typed before the copy
        const char* after;   // typed after it
        double stored;       // at the copy
        double kept;         // when the cell is left
    };
    // The first number would show as 1.235e+07, so a copy that reloaded the buffer from the value
    // would put the 9 behind that. In the second case a copy that ended the typing would let the 3
    // replace the 12.
    const Case cases[] = {{"caret edit", true, "12345675", "9", 12345675, 123456759},
                          {"typing", false, "12", "3", 12, 123}};
    Table t(2, 2);
    KagParameter* r = Open(t);
    MatrixView* v = MatrixViewOf(r);
    for (const Case& c : cases) {
        // Back to 0, so both cases begin with the same one-character text.
        t.rows[0][0] = 0;
        Click(v->grid, CellPoint(0, 0));
        if (c.caret) {
            Key(v->grid, plat::key::f2);
            Key(v->grid, plat::key::del);  // the "0" goes
        }
        Type(v->grid, c.before);
        Key(v->grid, 'C', plat::key::control);
        EXPECT_EQ(t.At(0, 0), c.stored) << c.what << ": the copy stores the typed value";
        EXPECT_EQ(ClipboardText(), std::string(c.before) + "\r\n") << c.what;
        EXPECT_EQ(gMatrixEditText, c.before) << c.what << ": the buffer stays";
        // The caret stays behind the eight characters typed; plain typing has no caret, which is
        // -1.
        EXPECT_EQ(gMatrixEditCaret, c.caret ? int(std::strlen(c.before)) : -1) << c.what;
        Type(v->grid, c.after);
        Key(v->grid, plat::key::enter);
        EXPECT_EQ(t.At(0, 0), c.kept) << c.what << ": the typing went on";
    }
}

// Only the matrix with the focus owns the selection: another matrix's clip
// button copies that matrix whole and leaves the focused one's selection,
// so Delete and Ctrl+C still act on the cells the user chose.
TEST_F(MatrixInput, AClipButtonLeavesTheFocusedMatrixsSelectionAlone)
{
    static KaParameter otherRow{"test_other_matrix", nullptr, nullptr, kKaMatrix, nullptr};
    Table inputs(4, 1), outputs(3, 1);
    outputs.columnNames = {"a", "b", "c"};
    KagParameter* ri = Open(inputs);
    KagParameter* ro = Open(outputs, &otherRow, 10, 320, 400, 120);
    MatrixView* vi = MatrixViewOf(ri);
    MatrixView* vo = MatrixViewOf(ro);
    Click(vi->grid, CellPoint(3, 0));
    ASSERT_EQ(gMatrixFocusControl, ri);
    pt::click(vo->clipButton, {3, 3});
    pt::run_until_idle();
    // The first line starts with a tab for the place above the row names, and the second with the
    // empty row name.
    EXPECT_EQ(ClipboardText(), "\ta\tb\tc\r\n\t0\t1\t2\r\n") << "the outputs, whole with their names";
    ExpectSelection(3, 0, 3, 0, "the inputs' selection stays");
    EXPECT_EQ(gMatrixRowSelAnchor, -1);
    EXPECT_EQ(gMatrixColSelAnchor, -1);
    Key(vi->grid, 'C', plat::key::control);
    EXPECT_EQ(ClipboardText(), "3\r\n");
    // Clearing leaves a missing value and not a zero, so the 0 that the first cell holds from the
    // start shows that it was left alone.
    Key(vi->grid, plat::key::del);
    EXPECT_EQ(inputs.At(3, 0), kMissingValue) << "Delete clears the chosen cell";
    EXPECT_EQ(inputs.At(0, 0), 0) << "and no other";
}

}  // namespace
