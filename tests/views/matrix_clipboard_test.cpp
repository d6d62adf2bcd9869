/*
 * Checks copy, cut, clear, paste and undo between matrices and the clipboard. A Sheet owns values
 * and names and gives the matrix code callbacks to reach them; a test binds it to a record, sets a
 * selection, runs a command, then compares cells, clipboard text and recorded message numbers. The
 * selection, insertion point, edited cell, undo block and name settings are global, so both
 * fixtures reset them before and after each test, and a paste lands at the last selection set,
 * whichever matrix it is given. One group of tests works on bare records, the other sends commands
 * to matrix windows.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/text_lines.h"
#include "gui/frame_commands.h"
#include "platform/input.h"
#include "platform/services/clipboard.h"
#include "platform/services/clipboard_sdl.h"
#include "tests/platform/services/test_support.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/view_fixture.h"
#include "views/matrix_clipboard.h"
#include "views/matrix_input.h"
#include "views/matrix_model.h"
#include "views/matrix_view.h"
#include "views/view_host.h"
#include "views/view_settings.h"

namespace {

using namespace view_test;

// The tests compare cells with M through ==, so they rely on the missing value being equal to
// itself, which a NaN would not be.
constexpr double M = kMissingValue;

// An editable table the test owns: values row by row, names "C1".."Cn" and
// "R1".."Rn" in their slots, rows that may be inserted and deleted, and
// counts of the notifiers. Cells of a "nominal" table show and read the
// words of a small list.
struct Sheet {
    int columns, rows;
    // Row by row: the cell at column c of row r has index r * columns + c, the same index the
    // model's cell callback receives.
    std::vector<double> values;
    std::vector<std::string> columnNames, rowNames;
    int contents = 0, rowsChanged = 0, columnsChanged = 0;
    MatrixModel model;
    KaParameter row{"test_clip_matrix", nullptr, nullptr, kKaMatrix, nullptr};
    // A nominal cell stores the word's position plus one, so 1 reads "red" and 3 reads "blue".
    static inline std::vector<std::string> words{"red", "green", "blue"};

    // Cells start as their index plus one, so a 2 x 2 sheet holds 1 2 / 3 4 and an expected value
    // tells which cell it came from. The callbacks capture nothing; they find their sheet again
    // from the model's address through Of.
    Sheet(int c, int r, bool withInsertRows = true) : columns(c), rows(r)
    {
        for (int i = 0; i < c * r; ++i) values.push_back(i + 1);
        for (int i = 0; i < c; ++i) columnNames.push_back("C" + std::to_string(i + 1));
        for (int i = 0; i < r; ++i) rowNames.push_back("R" + std::to_string(i + 1));
        model.columns = c;
        model.rows = r;
        model.editable = 1;
        model.cell = [](MatrixModel* m, int index) { return &Of(m).values[std::size_t(index)]; };
        model.columnName = [](MatrixModel* m, int c) { return Of(m).columnNames[std::size_t(c)].c_str(); };
        model.rowName = [](MatrixModel* m, int r) { return Of(m).rowNames[std::size_t(r)].c_str(); };
        model.editableColumnName = [](MatrixModel* m, int c) { return &Of(m).columnNames[std::size_t(c)]; };
        model.editableRowName = [](MatrixModel* m, int r) { return &Of(m).rowNames[std::size_t(r)]; };
        model.afterCellEdit = [](KagParameter* k) { ++Of(MatrixModelOf(k)).contents; };
        model.afterRowsChanged = [](KagParameter* k) { ++Of(MatrixModelOf(k)).rowsChanged; };
        model.afterColumnsChanged = [](KagParameter* k) { ++Of(MatrixModelOf(k)).columnsChanged; };
        // Without this callback the model has no way to add or remove rows, which one of the
        // window tests needs.
        if (withInsertRows) model.insertRows = InsertRows;
        row.storage = &model;
        // The map is keyed by the model's address, so a Sheet has to stay where it was built; that
        // is why copying is deleted below.
        Owners()[&model] = this;
    }
    // Takes the entry out so that a later sheet whose model lands at the same address does not
    // find a dead owner.
    ~Sheet() { Owners().erase(&model); }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    static std::map<const MatrixModel*, Sheet*>& Owners()
    {
        static std::map<const MatrixModel*, Sheet*> owners;
        return owners;
    }
    // at() throws for a model that no living Sheet registered, so a stray callback fails the test
    // rather than creating an empty entry.
    static Sheet& Of(MatrixModel* m) { return *Owners().at(m); }
    // A positive n inserts n rows of missing values with empty names before row at; otherwise -n
    // rows are removed, starting with row at. With two columns, at = 2 and n = -1 erase values 4
    // and 5 and the third name. It neither calls the notifiers nor reports a changed layout; a
    // test that wants that does it itself.
    static int InsertRows(KagParameter* k, int at, int n)
    {
        Sheet& s = Of(MatrixModelOf(k));
        if (n > 0) {
            s.values.insert(s.values.begin() + at * s.columns, std::size_t(n * s.columns), M);
            s.rowNames.insert(s.rowNames.begin() + at, std::size_t(n), std::string());
            s.rows += n;
        } else {
            s.values.erase(s.values.begin() + at * s.columns, s.values.begin() + (at - n) * s.columns);
            s.rowNames.erase(s.rowNames.begin() + at, s.rowNames.begin() + at - n);
            s.rows += n;
        }
        // The matrix code reads the row count from the model, so it must follow the sheet's own
        // count before control returns.
        s.model.rows = s.rows;
        return 1;
    }
    // Switches the sheet to words. Formatting and parsing have to be inverses for the codes 1 to
    // 3, or a copied word would paste back as another value.
    void Nominal()
    {
        model.formatCell = [](MatrixModel* m, int index, std::string& text) {
            const double v = *m->cell(m, index);
            // The range is tested before the cast, so a missing or stray value gives "?" and never
            // becomes an index. 2 gives words[1], "green".
            text = v >= 1 && v <= 3 ? words[std::size_t(v) - 1] : "?";
        };
        model.parseCell = [](MatrixModel*, int, const char* text) {
            for (std::size_t k = 0; k < words.size(); ++k)
                if (words[k] == text) return double(k + 1);
            // A text that matches no word exactly, "?" included, reads as missing.
            return M;
        };
    }
};

// The arguments are anchor column, anchor row, end column, end row. Row and column selections and
// the insertion point are cleared too, so a test that wants one of those must set it after this
// call, not before.
void SelectCells(int ac, int ar, int ec, int er)
{
    gMatrixRowSelAnchor = gMatrixRowSelEnd = gMatrixColSelAnchor = gMatrixColSelEnd = -1;
    gMatrixInsertPoint.row = gMatrixInsertPoint.column = -1;
    gMatrixSelAnchorColumn = ac;
    gMatrixSelAnchorRow = ar;
    gMatrixSelEndColumn = ec;
    gMatrixSelEndRow = er;
}
// Whole rows are a cell selection from the last column of the first row back to column 0 of the
// last, plus the row range. For rows 0 to 1 of a 2 x 2 sheet the anchor is column 1, row 0 and the
// end is column 0, row 1. The range is set last because SelectCells wipes it.
void SelectRows(const Sheet& s, int first, int last)
{
    SelectCells(s.columns - 1, first, 0, last);
    gMatrixRowSelAnchor = first;
    gMatrixRowSelEnd = last;
}
// The same for columns: the cells run from the bottom row up to row 0, and the column range
// follows once SelectCells has cleared the old one.
void SelectColumns(const Sheet& s, int first, int last)
{
    SelectCells(first, s.rows - 1, last, 0);
    gMatrixColSelAnchor = first;
    gMatrixColSelEnd = last;
}
void SelectNothing() { SelectCells(-1, -1, -1, -1); }

// Empties the clipboard before setting the text and closes it again, so that the command under
// test can open it. A failed ASSERT leaves this helper only; the calling test goes on.
void PutOnClipboard(const std::string& text)
{
    ASSERT_TRUE(plat::clipboard_open());
    plat::clipboard_empty();
    ASSERT_TRUE(plat::clipboard_set_text(text));
    plat::clipboard_close();
}

// Puts the shared state back to a known start: an empty clipboard, the four name settings at 0
// (automatic), no undo block, no selection and no cell being edited. Without it one test's
// selection or settings would steer the next.
void ResetClipboardState()
{
    plat::clipboard_reset();
    for (ChoiceStorage* c :
         {&gClipboardRowExport, &gClipboardColumnExport, &gClipboardRowImport, &gClipboardColumnImport})
        c->value = 0;
    MatrixBlockFreeAll();
    SelectNothing();
    gMatrixEditCell = -1;
    gMatrixFocusControl = nullptr;
}

// Without a screen every message reaches the recorder by number.
class MatrixClipboard : public testing::Test {
protected:
    // The message table must load or the test stops here. The reset follows, so that nothing an
    // earlier test left behind is in force when the body starts.
    void SetUp() override
    {
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        ResetClipboardState();
    }
    void TearDown() override
    {
        ResetClipboardState();
        KagFreeAllParameters();
    }
    // Makes a bare record that leads through the sheet's row to its model, with no window. The
    // record points into the sheet, so the sheet must live as long as the record is used.
    KagParameter* Bind(Sheet& s)
    {
        KagParameter* r = KagiAllocKagParameter();
        r->binding = &s.row;
        return r;
    }
};

// In the export settings 0 decides by the selection, 1 asks for names and 2 refuses them. At 0 the
// column names appear when whole columns are selected and stay out for plain cells.
TEST_F(MatrixClipboard, CopyWritesTabsAndCrLfWithTheNamesTheSettingsAsk)
{
    struct Case {
        const char* what;
        int rowExport, columnExport;
        bool wholeColumns;
        const char* text;
    };
    // With names on both sides the first line begins with a tab: the empty corner field keeps the
    // column names above their own values.
    const Case cases[] = {
        {"automatic, cells", 0, 0, false, "1\t2\r\n3\t?\r\n"},
        {"automatic, whole columns", 0, 0, true, "C1\tC2\r\n1\t2\r\n3\t?\r\n"},
        {"row names asked", 1, 0, false, "R1\t1\t2\r\nR2\t3\t?\r\n"},
        {"both, corner first", 1, 0, true, "\tC1\tC2\r\nR1\t1\t2\r\nR2\t3\t?\r\n"},
        {"names refused", 2, 2, true, "1\t2\r\n3\t?\r\n"},
    };
    for (const Case& c : cases) {
        Sheet s(2, 2);
        // The last cell is made missing to show that it is written as "?", not as a number or an
        // empty field.
        s.values[3] = M;
        KagParameter* k = Bind(s);
        gClipboardRowExport.value = c.rowExport;
        gClipboardColumnExport.value = c.columnExport;
        if (c.wholeColumns) SelectColumns(s, 0, 1);
        else SelectCells(0, 0, 1, 1);
        EXPECT_EQ(MatrixCopy(k), 1) << c.what;
        EXPECT_EQ(ClipboardText(), c.text) << c.what;
        std::string text;
        MatrixSelectionText(k, text);
        // The size counts the terminating zero: "1\t2\r\n3\t?\r\n" is 10 characters, so 11 is
        // expected.
        EXPECT_EQ(MatrixSelectionTextSize(k), text.size() + 1) << c.what;
    }
}

// The source is 4 x 4, so columns 1 to 2 of rows 1 to 2 hold 6 7 / 10 11. Pasted at the top left
// of the 3 x 3 sheet they replace cells 0, 1, 3 and 4 and leave the rest.
TEST_F(MatrixClipboard, BlockCopiedFromOneMatrixPastesIntoAnother)
{
    Sheet a(4, 4), b(3, 3);
    KagParameter* ka = Bind(a);
    KagParameter* kb = Bind(b);
    SelectCells(1, 1, 2, 2);  // 6 7 / 10 11
    ASSERT_EQ(MatrixCopy(ka), 1);
    SelectCells(0, 0, 0, 0);  // one cell grows to the text's size
    MatrixPaste(kb);
    EXPECT_EQ(b.values, (std::vector<double>{6, 7, 3, 10, 11, 6, 7, 8, 9}));
    // The selection has grown to the pasted block, which is what lets the copy below take all four
    // cells without selecting them again.
    EXPECT_EQ(gMatrixSelEndColumn, 1);
    EXPECT_EQ(gMatrixSelEndRow, 1);
    // The owner hears once for the block, not once for each of its four cells.
    EXPECT_EQ(b.contents, 1);
    // And back: the pasted block copies out as it went in.
    ASSERT_EQ(MatrixCopy(kb), 1);
    EXPECT_EQ(ClipboardText(), "6\t7\r\n10\t11\r\n");
}

TEST_F(MatrixClipboard, NominalWordsRoundTrip)
{
    Sheet a(3, 1), b(3, 1);
    a.Nominal();
    b.Nominal();
    a.values = {3, 1, 2};
    b.values = {M, M, M};
    KagParameter* ka = Bind(a);
    KagParameter* kb = Bind(b);
    SelectCells(0, 0, 2, 0);
    ASSERT_EQ(MatrixCopy(ka), 1);
    EXPECT_EQ(ClipboardText(), "blue\tred\tgreen\r\n");
    // No new selection is made: the cells selected for the first sheet also say where the paste
    // into the second one goes.
    MatrixPaste(kb);
    EXPECT_EQ(b.values, a.values);
}

// Covers how a text is fitted to the selection: repeated when it is smaller, cut at the matrix's
// edge when it is larger, and refused whole when it is not a regular block of numbers.
TEST_F(MatrixClipboard, PastesTextsIntoSelections)
{
    struct Case {
        const char* what;
        int columns, rows;
        int ac, ar, ec, er;
        const char* text;
        std::vector<double> values;
        std::vector<int> messages;
    };
    // In the corner case only the cell at column 2, row 2 exists below and right of the anchor, so
    // of nine values just the first 7 is stored. The two refused texts report message 51 and leave
    // the cells as they were, with no partial paste.
    const Case cases[] = {
        {"1 x 2 repeated over 4 x 3", 4, 3, 0, 0, 3, 2, "5\t6\r\n", {5, 6, 5, 6, 5, 6, 5, 6, 5, 6, 5, 6}, {}},
        {"3 x 3 at the bottom-right corner",
         3,
         3,
         2,
         2,
         2,
         2,
         "7\t8\t9\r\n7\t8\t9\r\n7\t8\t9\r\n",
         {1, 2, 3, 4, 5, 6, 7, 8, 7},
         {}},
        {"one line of numbers, no line end", 3, 2, 0, 1, 2, 1, " 7  8\t9", {1, 2, 3, 7, 8, 9}, {}},
        {"lines of different widths", 2, 2, 0, 0, 1, 1, "1\t2\r\n3\r\n", {1, 2, 3, 4}, {51}},
        {"one line with a letter", 2, 2, 0, 0, 1, 1, "1 x", {1, 2, 3, 4}, {51}},
    };
    for (const Case& c : cases) {
        Sheet s(c.columns, c.rows);
        KagParameter* k = Bind(s);
        SelectCells(c.ac, c.ar, c.ec, c.er);
        PutOnClipboard(c.text);
        SinkRecorder rec;
        MatrixPaste(k);
        EXPECT_EQ(s.values, c.values) << c.what;
        EXPECT_EQ(rec.Numbers(), c.messages) << c.what;
        EXPECT_EQ(gClipboardText, nullptr) << c.what;
        // Opening succeeds only if the paste closed the clipboard behind it; the test then has to
        // close what it opened itself.
        EXPECT_TRUE(plat::clipboard_open()) << c.what << ": the paste left the clipboard open";
        plat::clipboard_close();
    }
}

// The current cell of a larger matrix must not be read in a smaller one that
// a paste goes to next.
TEST_F(MatrixClipboard, APasteEditsOnlyACellOfItsOwnMatrix)
{
    Sheet big(4, 3), small(2, 2);
    KagParameter* first = Bind(big);
    // Index 11 is the last cell of the 4 x 3 sheet, while the 2 x 2 sheet ends at index 3. Reading
    // the old index there would run past its values.
    MatrixBeginEdit(first, 11);
    KagParameter* second = Bind(small);
    SelectCells(0, 0, 1, 1);
    PutOnClipboard("5\t6\r\n");
    MatrixPaste(second);
    EXPECT_EQ(small.values, (std::vector<double>{5, 6, 5, 6}));
    // Both -1, for no edited cell, and an index from 0 to 3 are accepted.
    EXPECT_LT(gMatrixEditCell, 4) << "no edit of a cell the matrix does not have";
}

// Each step removes the cause of the refusal before it, so that a single reason is left to produce
// the expected message: no selection, no text, a clipboard that does not open, and a matrix that
// is not editable.
TEST_F(MatrixClipboard, PasteRefusals)
{
    Sheet s(2, 2);
    KagParameter* k = Bind(s);
    const std::vector<double> before = s.values;
    {
        SinkRecorder rec;
        MatrixPaste(k);  // nothing selected
        EXPECT_EQ(rec.Numbers(), std::vector<int>{72});
    }
    SelectCells(0, 0, 0, 0);
    {
        SinkRecorder rec;
        MatrixPaste(k);  // the clipboard holds no text
        EXPECT_EQ(rec.Numbers(), std::vector<int>{60});
    }
    PutOnClipboard("9\r\n");
    plat::clipboard_inject_fault(plat::ClipboardFault::Open);
    {
        SinkRecorder rec;
        MatrixPaste(k);
        ASSERT_EQ(rec.shown.size(), 1u);
        EXPECT_EQ(rec.shown[0].number, 62);
        // The failure to open is also checked for its kind: it is a status message.
        EXPECT_EQ(rec.shown[0].kind, MessageKind::Status);
    }
    // The fault is withdrawn first. With text on the clipboard and a cell selected, the editable
    // flag alone can now stop the paste.
    plat::clipboard_inject_fault(plat::ClipboardFault::Open, false);
    s.model.editable = 0;
    {
        SinkRecorder rec;
        MatrixPaste(k);
        EXPECT_EQ(rec.Numbers(), std::vector<int>{59});
    }
    EXPECT_EQ(s.values, before);
}

TEST_F(MatrixClipboard, PasteAtARowInsertionPointInsertsNamedRows)
{
    Sheet s(2, 2);
    KagParameter* k = Bind(s);
    SelectNothing();
    // Set after SelectNothing, which clears the insertion point. Row 1 means the new rows go
    // between R1 and R2.
    gMatrixInsertPoint.row = 1;
    // Each line has one field more than the matrix has columns: the first is the row's name, the
    // other two are its values.
    PutOnClipboard("alpha\t10\t11\r\nbeta\t12\t13\r\n");
    MatrixPaste(k);
    EXPECT_EQ(s.rows, 4);
    EXPECT_EQ(s.values, (std::vector<double>{1, 2, 10, 11, 12, 13, 3, 4}));
    EXPECT_EQ(s.rowNames, (std::vector<std::string>{"R1", "alpha", "beta", "R2"}));
    // The new rows end up selected and the insertion point is gone, so a second paste would
    // overwrite them rather than insert again.
    EXPECT_EQ(gMatrixRowSelAnchor, 1);
    EXPECT_EQ(gMatrixRowSelEnd, 2);
    EXPECT_EQ(gMatrixInsertPoint.row, -1);
    EXPECT_GE(s.rowsChanged, 1) << "the owner hears of its new rows";
    EXPECT_EQ(s.contents, 1);
    // A text without value columns, or a single line that holds no rows, is refused.
    for (const char* text : {"a\r\nb\r\n", "1 2"}) {
        gMatrixRowSelAnchor = gMatrixRowSelEnd = -1;
        SelectNothing();
        gMatrixInsertPoint.row = 0;
        PutOnClipboard(text);
        SinkRecorder rec;
        MatrixPaste(k);
        EXPECT_EQ(rec.Numbers(), std::vector<int>{215}) << text;
        // Still the four rows from the paste above: the refusal comes before any row is inserted.
        EXPECT_EQ(s.rows, 4) << text;
    }
}

// Names are expected in capitals and cut to eight characters, so "next_one_is_long" gives
// NEXT_ONE. The two bytes of the accented letter become an underscore each. "9lives" loses its
// leading digit, and "12", where nothing usable is left, takes the column's number as VAR2.
TEST_F(MatrixClipboard, PastedColumnNamesAreIdentifiersReadWithinTheirFields)
{
    Sheet s(4, 1);
    KagParameter* k = Bind(s);
    SelectColumns(s, 0, 3);
    // A name with bytes above 127 ends at its own tab: the names after it keep their columns.
    PutOnClipboard("caf\xc3\xa9s\t12\t9lives\tnext_one_is_long\r\n1\t2\t3\t4\r\n");
    MatrixPaste(k);
    EXPECT_EQ(s.columnNames, (std::vector<std::string>{"CAF__S", "VAR2", "LIVES", "NEXT_ONE"}));
    EXPECT_EQ(s.values, (std::vector<double>{1, 2, 3, 4}));
    // One notification covers the four renamed columns.
    EXPECT_EQ(s.columnsChanged, 1);
}

// Unlike column names, row names are kept as they stand: 300 characters are not shortened, and an
// empty field replaces "R2" with an empty name.
TEST_F(MatrixClipboard, PastedRowNamesAreWholeFields)
{
    Sheet s(1, 2);
    KagParameter* k = Bind(s);
    SelectRows(s, 0, 1);
    const std::string longName(300, 'n');
    PutOnClipboard(longName + "\t5\r\n\t6\r\n");
    MatrixPaste(k);
    EXPECT_EQ(s.rowNames, (std::vector<std::string>{longName, ""}));
    EXPECT_EQ(s.values, (std::vector<double>{5, 6}));
}

// At 2 the import settings refuse names, so the first field of a line and the first line of the
// text count as values. The text stays on the clipboard and is pasted twice, over whole rows and
// then over whole columns.
TEST_F(MatrixClipboard, NamesSetToNoAreLeftAlone)
{
    Sheet s(2, 2);
    KagParameter* k = Bind(s);
    gClipboardRowImport.value = 2;
    gClipboardColumnImport.value = 2;
    SelectRows(s, 0, 1);
    PutOnClipboard("7\t8\r\n9\t10\r\n");
    MatrixPaste(k);
    EXPECT_EQ(s.rowNames, (std::vector<std::string>{"R1", "R2"}));
    EXPECT_EQ(s.values, (std::vector<double>{7, 8, 9, 10}));
    SelectColumns(s, 0, 1);
    MatrixPaste(k);
    EXPECT_EQ(s.columnNames, (std::vector<std::string>{"C1", "C2"}));
    EXPECT_EQ(s.rowsChanged + s.columnsChanged, 0);
}

// A single line has as many fields as the sheet has columns, so none is left over for a name. It
// is repeated in both rows: 7 8 9 / 7 8 9.
TEST_F(MatrixClipboard, OneLineIntoWholeRowsKeepsItsColumns)
{
    Sheet s(3, 2);
    KagParameter* k = Bind(s);
    SelectRows(s, 0, 1);
    PutOnClipboard("7\t8\t9");
    MatrixPaste(k);
    EXPECT_EQ(s.values, (std::vector<double>{7, 8, 9, 7, 8, 9}));
    EXPECT_EQ(s.rowNames, (std::vector<std::string>{"R1", "R2"}));
    // Nor does a single line become column names over whole columns.
    SelectColumns(s, 0, 2);
    PutOnClipboard("4 5 6");
    MatrixPaste(k);
    EXPECT_EQ(s.values, (std::vector<double>{4, 5, 6, 4, 5, 6}));
    EXPECT_EQ(s.columnNames, (std::vector<std::string>{"C1", "C2", "C3"}));
}

// Kept outside the test because the callback below captures nothing and still has to reach it.
int gControlRefreshes = 0;

// Each tells the owner its cells changed and shows the controls' values
// again through the views' host, which the workbench fills.
TEST_F(MatrixClipboard, ClearCutUndoAndPasteTellTheOwner)
{
    // The host is shared by the whole program, so it is put back at the end; otherwise later tests
    // would go on calling this counter.
    const ViewHost saved = gViewHost;
    gViewHost.refreshControls = [] { ++gControlRefreshes; };
    struct Case {
        const char* what;
        void (*act)(KagParameter* k);
    };
    const Case cases[] = {
        {"clear", [](KagParameter* k) { MatrixClear(k); }},
        {"cut", [](KagParameter* k) { MatrixCut(k); }},
        {"undo",
         [](KagParameter* k) {
             MatrixBlockCopySelection(k, 0, 0, 1, 0);
             MatrixClear(k);
             Sheet::Of(MatrixModelOf(k)).contents = 0;
             MatrixBlockPaste(k);
         }},
        {"paste",
         [](KagParameter* k) {
             PutOnClipboard("5\r\n");
             MatrixPaste(k);
         }},
    };
    for (const Case& c : cases) {
        Sheet s(2, 2);
        KagParameter* k = Bind(s);
        SelectCells(0, 0, 1, 0);
        gControlRefreshes = 0;
        c.act(k);
        EXPECT_EQ(s.contents, 1) << c.what;
        EXPECT_EQ(gControlRefreshes, 1) << c.what;
    }
    gViewHost = saved;
}

// Cut has to copy first and erase only on success. Both ways to fail are tried: the clipboard does
// not open (message 341), or it opens but does not take the text (message 71).
TEST_F(MatrixClipboard, CutTakesNothingAwayUnlessTheTextIsOnTheClipboard)
{
    for (plat::ClipboardFault fault : {plat::ClipboardFault::Open, plat::ClipboardFault::SetText}) {
        plat::clipboard_inject_fault(fault);
        Sheet s(2, 3);
        KagParameter* k = Bind(s);
        const std::vector<double> before = s.values;
        SelectCells(0, 0, 1, 0);
        {
            SinkRecorder rec;
            MatrixCut(k);
            EXPECT_EQ(rec.Numbers(), std::vector<int>{fault == plat::ClipboardFault::Open ? 341 : 71});
        }
        EXPECT_EQ(s.values, before);
        SelectRows(s, 0, 1);
        {
            // This recorder only takes in the messages; the test looks at the rows and the
            // notifier count, not at the numbers.
            SinkRecorder rec;
            MatrixCutRows(k);
        }
        EXPECT_EQ(s.rows, 3);
        EXPECT_EQ(s.contents, 0);
        plat::clipboard_inject_fault(fault, false);
    }
    // With the clipboard working, both go ahead.
    Sheet s(2, 3);
    KagParameter* k = Bind(s);
    SelectCells(0, 0, 1, 0);
    MatrixCut(k);
    EXPECT_EQ(ClipboardText(), "1\t2\r\n");
    EXPECT_EQ(s.values[0], M);
    SelectRows(s, 1, 2);
    MatrixCutRows(k);
    // A cut of whole rows brings their names along, and the two rows leave the sheet, while the
    // cell cut above merely emptied its cells.
    EXPECT_EQ(ClipboardText(), "R2\t3\t4\r\nR3\t5\t6\r\n");
    EXPECT_EQ(s.rows, 1);
}

// Undo exchanges the kept block with the cells, so what it overwrites becomes the next block: M M
// goes to 1 2 and back to M M. The block has to be copied before the clear, as MatrixClear is
// called directly here.
TEST_F(MatrixClipboard, UndoSwapsAndASecondUndoRedoes)
{
    Sheet s(2, 2);
    KagParameter* k = Bind(s);
    SelectCells(0, 0, 1, 0);
    MatrixBlockCopySelection(k, 0, 0, 1, 0);
    EXPECT_EQ(MatrixIsBlockSource(k), 1);
    MatrixClear(k);
    EXPECT_EQ(s.values, (std::vector<double>{M, M, 3, 4}));
    MatrixBlockPaste(k);
    EXPECT_EQ(s.values, (std::vector<double>{1, 2, 3, 4}));
    MatrixBlockPaste(k);
    EXPECT_EQ(s.values, (std::vector<double>{M, M, 3, 4}));
    // Undo in another matrix does nothing.
    Sheet other(2, 2);
    KagParameter* ko = Bind(other);
    // The block belongs to the first matrix, so a paste through another record changes nothing,
    // though its size would fit.
    MatrixBlockPaste(ko);
    EXPECT_EQ(other.values, (std::vector<double>{1, 2, 3, 4}));
}

// A block remembers cells by position, so once rows have moved it would be written over the wrong
// ones. The first two cases change the row count; the last two end with the old count, and the
// call to MatrixLayoutChanged tells of the move.
TEST_F(MatrixClipboard, UndoRefusesOnceRowsOrColumnsMoved)
{
    struct Case {
        const char* what;
        void (*change)(Sheet& s, KagParameter* k);
    };
    const Case cases[] = {
        {"rows inserted", [](Sheet&, KagParameter* k) { Sheet::InsertRows(k, 0, 1); }},
        {"rows deleted",
         [](Sheet& s, KagParameter* k) {
             SelectRows(s, 0, 0);
             MatrixDeleteSelectedRows(k);
         }},
        {"inserted then deleted",
         [](Sheet& s, KagParameter* k) {
             Sheet::InsertRows(k, 0, 1);
             MatrixLayoutChanged(&s.model);
             // After the insertion at the top the cleared row sits at index 2. Deleting it brings
             // the count back to 3, but the row the block came from no longer exists.
             Sheet::InsertRows(k, 2, -1);
         }},
        {"sorted",
         [](Sheet& s, KagParameter*) {
             std::swap(s.values[0], s.values[2]);
             std::swap(s.values[1], s.values[3]);
             MatrixLayoutChanged(&s.model);
         }},
    };
    for (const Case& c : cases) {
        Sheet s(2, 3);
        KagParameter* k = Bind(s);
        SelectCells(0, 1, 1, 1);
        MatrixBlockCopySelection(k, 0, 1, 1, 1);
        MatrixClear(k);
        c.change(s, k);
        // Taken after the change, since the change itself moves values; what matters is that the
        // refused undo adds nothing to it.
        const std::vector<double> before = s.values;
        SinkRecorder rec;
        MatrixBlockPaste(k);
        EXPECT_EQ(rec.Numbers(), std::vector<int>{599}) << c.what;
        EXPECT_EQ(s.values, before) << c.what;
        // The refusal also drops the claim to the block, so undo is no longer on offer for this
        // matrix.
        EXPECT_EQ(MatrixIsBlockSource(k), 0) << c.what;
    }
}

// The matrix windows answer the Edit menu's commands, which reach the focus window.
class MatrixEditCommands : public ViewScreen {
protected:
    void SetUp() override
    {
        ViewScreen::SetUp();
        ResetClipboardState();
    }
    // The reverse of SetUp: the selection and the undo block go while the screen still exists.
    void TearDown() override
    {
        ResetClipboardState();
        ViewScreen::TearDown();
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. Pending
    // messages are worked off before the test sends its own.
    KagParameter* Open(Sheet& s)
    {
        KagParameter* k = Record(&s.row);
        EXPECT_EQ(MatrixCreateWindowsAt(k, parent, 10, 10, 500, 300), 1);
        pt::run_until_idle();
        return k;
    }
};

TEST_F(MatrixEditCommands, GridAndFrameAnswerCutCopyPasteClearAndUndo)
{
    Sheet s(2, 3, false);  // rows cannot be deleted
    KagParameter* k = Open(s);
    const plat::Window grid = MatrixGridWindow(k), frame = MatrixFrameWindow(k);
    SelectCells(0, 0, 1, 0);
    plat::send_message(grid, plat::msg::copy, 0, 0);
    EXPECT_EQ(ClipboardText(), "1\t2\r\n");
    plat::send_message(grid, plat::msg::clear, 0, 0);
    EXPECT_EQ(s.values, (std::vector<double>{M, M, 3, 4, 5, 6}));
    // The test has copied no block here, so the window's clear command must have kept one before
    // it emptied the cells.
    plat::send_message(grid, plat::msg::undo, 0, 0);
    EXPECT_EQ(s.values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    SelectCells(0, 2, 0, 2);
    // The clipboard still holds the row copied above. One selected cell grows to two, and 5 6
    // become 1 2.
    plat::send_message(grid, plat::msg::paste, 0, 0);
    EXPECT_EQ(s.values, (std::vector<double>{1, 2, 3, 4, 1, 2}));
    // Whole rows of a model without an insert field: the frame's cut copies only.
    SelectRows(s, 1, 1);
    plat::send_message(frame, plat::msg::cut, 0, 0);
    EXPECT_EQ(ClipboardText(), "R2\t3\t4\r\n");
    EXPECT_EQ(s.rows, 3);
    EXPECT_EQ(s.values[2], 3);
    // A table that cannot be edited only copies.
    s.model.editable = 0;
    SelectCells(0, 0, 0, 0);
    plat::send_message(grid, plat::msg::cut, 0, 0);
    plat::send_message(grid, plat::msg::clear, 0, 0);
    EXPECT_EQ(s.values[0], 1);
}

TEST_F(MatrixEditCommands, TheEditMenuReachesTheFocusedGrid)
{
    Sheet s(2, 2);
    KagParameter* k = Open(s);
    // The menu commands are given no matrix: they go to the focused window, so the focus has to be
    // on the grid first.
    plat::set_focus(MatrixGridWindow(k));
    SelectCells(1, 0, 1, 1);
    EditCopy(nullptr);
    EXPECT_EQ(ClipboardText(), "2\r\n4\r\n");
    EditClear(nullptr);
    EXPECT_EQ(s.values, (std::vector<double>{1, M, 3, M}));
    EditUndo(nullptr);
    EXPECT_EQ(s.values, (std::vector<double>{1, 2, 3, 4}));
    SelectCells(0, 0, 0, 1);
    // The text is still column 1's 2 and 4, which now fill column 0 as well.
    EditPaste(nullptr);
    EXPECT_EQ(s.values, (std::vector<double>{2, 2, 4, 4}));
    EditCut(nullptr);
    EXPECT_EQ(s.values, (std::vector<double>{M, 2, M, 4}));
}

// Nothing is selected beforehand and the name settings are at 0, yet both kinds of names are
// written. The matrix is left selected as cells from edge to edge, not as whole rows or columns.
TEST_F(MatrixEditCommands, ClipButtonCopiesTheWholeMatrixWithNames)
{
    Sheet s(2, 2);
    KagParameter* k = Open(s);
    const MatrixView* v = MatrixViewOf(k);
    plat::send_message(v->frame, plat::msg::command, 0, plat::LParam(v->clipButton.id));
    EXPECT_EQ(ClipboardText(), "\tC1\tC2\r\nR1\t1\t2\r\nR2\t3\t4\r\n");
    EXPECT_EQ(gMatrixRowSelAnchor, -1);
    EXPECT_EQ(gMatrixColSelAnchor, -1);
    EXPECT_EQ(gMatrixSelEndColumn, 1);
    EXPECT_EQ(gMatrixSelEndRow, 1);
}

// Through the desktop's clipboard: what a matrix copies another program reads
// as tab-separated CR LF lines, and what it puts there pastes back.
TEST_F(MatrixClipboard, TextTravelsToTheDesktopAndBack)
{
    // Set before SDL starts, as the driver is chosen then; the dummy driver needs no display.
    plat_test::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    plat::clipboard_connect_sdl();
    Sheet s(2, 2);
    s.values = {1.5, -2, 3e-5, M};
    KagParameter* k = Bind(s);
    SelectCells(0, 0, 1, 1);
    // Numbers travel in short form: 3e-5 is written as 3e-05, and the missing cell as "?".
    ASSERT_EQ(MatrixCopy(k), 1);
    char* desktop = SDL_GetClipboardText();
    EXPECT_STREQ(desktop, "1.5\t-2\r\n3e-05\t?\r\n");
    // SDL allocates the returned text, and the caller has to release it with SDL_free.
    SDL_free(desktop);
    ASSERT_EQ(SDL_SetClipboardText("10\t20\r\n30\t40\r\n"), 0);
    // The four cells are still selected, so the 2 x 2 text from outside replaces them one for one,
    // the missing cell included.
    MatrixPaste(k);
    EXPECT_EQ(s.values, (std::vector<double>{10, 20, 30, 40}));
    // Disconnected before SDL's video part is shut down, so that the clipboard code no longer
    // calls into it during TearDown.
    plat::clipboard_disconnect_desktop();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
