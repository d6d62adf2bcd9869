/*
 * Pastes tab-separated clipboard text into a matrix and fills its selection with values.
 * MatrixPaste checks the target, holds the clipboard open and shares the text through
 * gClipboardText. PasteText then measures it, decides which parts are names, inserts rows or
 * columns at an insertion point, or widens a one-cell selection to the size of the data, and
 * writes names before numbers. The numbers go through MatrixFillSelection, which reads the global
 * selection, so that selection has to be final before they are written. Text smaller than the
 * selection is repeated across it.
 */
#include "views/matrix_paste.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include "engine/core/hooks.h"
#include "engine/core/report.h"
#include "engine/core/text_helpers.h"
#include "files/delimited_text.h"
#include "platform/services/clipboard.h"
#include "views/matrix_block_copy.h"
#include "views/matrix_clipboard_detail.h"
#include "views/matrix_input.h"
#include "views/matrix_view.h"
#include "views/view_host.h"
#include "views/view_settings.h"

using namespace matrix_clip;

namespace {

// This is 2147483647, the largest 32-bit int; a longer text is refused before it is parsed.
constexpr std::uint64_t kPasteLimit = (std::uint64_t(1) << 31) - 1;

// What the measured text holds: R value rows and C value columns, and
// whether it starts with a line of column names or each line with a row name.
struct Shape {
    // The name line and the name fields are already taken off these counts when the paste
    // functions get them.
    int rows = 0, columns = 0;
    bool rowNames = false, columnNames = false;
};

// The terminator counts as an end, so no scan runs past the text. A carriage return does too,
// which keeps it out of the last field of a line.
bool EndsField(char c) { return c == '\0' || c == '\t' || c == '\r' || c == '\n'; }

const char* FieldEnd(const char* p)
{
    while (!EndsField(*p)) ++p;
    return p;
}

const char* AfterLine(const char* p)
{
    while (*p && *p != '\n') ++p;
    // At the end of the text this stays on the terminator, so further calls are harmless.
    return *p ? p + 1 : p;
}

// After a field: past its TAB, else at the end of its line.
const char* NextField(const char* p) { return *p == '\t' ? p + 1 : p; }

void PasteNumbers(KagParameter* control, MatrixModel* m, const Rect& sel, const Shape& s)
{
    const char* p = gClipboardText;
    if (s.rows == 0) {
        // One line without a line end: numbers separated by runs of TABs and blanks.
        const auto gap = [](char c) { return c == '\t' || c == ' '; };
        while (gap(*p)) ++p;
        for (int j = 0; *p && j < s.columns; ++j) {
            // Blank-separated numbers are fields of their own, as the text was measured.
            const char* end = p;
            while (!EndsField(*end) && *end != ' ') ++end;
            const std::string field(p, end);
            const double value = (m->parseCell ? m->parseCell : MatrixParseCell)(m, sel.left + j, field.c_str());
            // The row step of 1 repeats the line in every selected row. Two numbers, 1 and 2, over
            // a selection 4 columns wide give 1 2 1 2 in each row.
            MatrixFillSelection(control, value, 0, j, 1, s.columns);
            p = end;
            while (gap(*p)) ++p;
        }
    } else {
        if (s.columnNames) p = AfterLine(p);
        for (int i = 0; i < s.rows; ++i) {
            if (s.rowNames) p = NextField(FieldEnd(p));
            // In a short line p stays at the line's end, because NextField moves only over a TAB;
            // the missing fields are parsed as empty strings.
            for (int j = 0; j < s.columns; ++j) {
                const char* end = FieldEnd(p);
                const std::string field(p, end);
                const int index = (sel.top + i) * m->columns + sel.left + j;
                const double value = (m->parseCell ? m->parseCell : MatrixParseCell)(m, index, field.c_str());
                // The text's size is the step, so a block of 2 rows in a selection of 6 fills rows
                // 0, 2 and 4 with its first line and 1, 3 and 5 with its second.
                MatrixFillSelection(control, value, i, j, s.rows, s.columns);
                p = NextField(end);
            }
            // Fields beyond the counted columns are dropped with the rest of the line.
            p = AfterLine(p);
        }
    }
    // Reported once, after all the cells are written.
    ContentsChanged(control);
}

void PasteRowNames(KagParameter* control, MatrixModel* m, const Rect& sel, const Shape& s)
{
    // A text without row names leaves the rows' names as they are.
    if (!s.rowNames || !m->editableRowName || s.rows < 1) return;
    const char* p = gClipboardText;
    if (s.columnNames) p = AfterLine(p);
    for (int i = 0; i < s.rows; ++i) {
        const char* end = FieldEnd(p);
        const std::string name(p, end);
        // The names repeat every s.rows rows. A step of 0 would never end, which is why a count
        // below 1 returned above.
        for (int r = sel.top + i; r <= sel.bottom; r += s.rows)
            if (std::string* slot = m->editableRowName(m, r)) *slot = name;
        p = AfterLine(end);
    }
    if (m->afterRowsChanged) m->afterRowsChanged(control);
}

void PasteColumnNames(KagParameter* control, MatrixModel* m, const Rect& sel, const Shape& s)
{
    if (!s.columnNames || !m->editableColumnName || s.columns < 1) return;
    const char* p = gClipboardText;
    // With both kinds of names, the first field of the name line stands above the row names and
    // names no column.
    if (s.rowNames) p = NextField(FieldEnd(p));
    for (int j = 0; j < s.columns; ++j) {
        const char* end = FieldEnd(p);
        // Names are identifiers of at most 8 characters: what cannot start
        // one is skipped, and nothing is read beyond the field.
        const char* q = p;
        while (q < end && (IdentifierChar(*q) == '_' || (*q >= '0' && *q <= '9'))) ++q;
        std::string name;
        for (; q < end && name.size() < 8; ++q) name += IdentifierChar(*q);
        // A field that is empty, or held nothing that could start a name, is named by its column
        // counted from 1: index 2 becomes VAR3.
        if (name.empty()) {
            // Room for "VAR", the 11 characters of the longest 32-bit int and the terminator.
            char numbered[24];
            std::snprintf(numbered, sizeof numbered, "VAR%d", sel.left + j + 1);
            name = numbered;
        }
        for (int c = sel.left + j; c <= sel.right; c += s.columns)
            if (std::string* slot = m->editableColumnName(m, c)) *slot = name;
        p = NextField(end);
    }
    if (m->afterColumnsChanged) m->afterColumnsChanged(control);
}

// Rows inserted at the insertion point become the whole-row selection.
bool InsertRowsForPaste(KagParameter* control, MatrixModel* m, const Shape& s)
{
    const int at = gMatrixInsertPoint.row;
    if (s.columns < 1 || s.rows < 1) {
        ShowErrorMsg(215);
        return false;
    }
    // Nothing is selected until the model has made the rows, so a refusal leaves selection and
    // insertion point as they were.
    if (!m->insertRows || !m->insertRows(control, at, s.rows)) return false;
    MatrixLayoutChanged(m);
    if (m->afterRowsChanged) m->afterRowsChanged(control);
    gMatrixRowSelAnchor = at;
    gMatrixRowSelEnd = at + s.rows - 1;
    gMatrixSelAnchorColumn = m->columns - 1;
    gMatrixSelAnchorRow = at;
    gMatrixSelEndColumn = 0;
    gMatrixSelEndRow = at + s.rows - 1;
    // The first cell of the last new row: 3 rows inserted at 2 in a matrix of 4 columns give cell
    // 16.
    gMatrixEditCell = (at + s.rows - 1) * m->columns;
    // The insertion point is used up; left set, it would count as a target for the next paste.
    gMatrixInsertPoint.row = -1;
    return true;
}

bool InsertColumnsForPaste(KagParameter* control, MatrixModel* m, const Shape& s)
{
    const int at = gMatrixInsertPoint.column;
    if (s.rows < 1 || s.columns < 1) {
        ShowErrorMsg(216);
        return false;
    }
    if (!m->insertColumns || !m->insertColumns(control, at, s.columns)) return false;
    MatrixLayoutChanged(m);
    if (m->afterColumnsChanged) m->afterColumnsChanged(control);
    gMatrixColSelAnchor = at;
    gMatrixColSelEnd = at + s.columns - 1;
    gMatrixSelAnchorColumn = at;
    gMatrixSelAnchorRow = m->rows - 1;
    gMatrixSelEndColumn = at + s.columns - 1;
    gMatrixSelEndRow = 0;
    // In row 0 the cell index equals the column, so this is the top cell of the last new column.
    gMatrixEditCell = at + s.columns - 1;
    gMatrixInsertPoint.column = -1;
    return true;
}

// Steps 3 to 9 over the text in gClipboardText; false when it was refused.
bool PasteText(KagParameter* control, MatrixModel* m)
{
    int lines = 0, fields = 0;
    if (!MatrixMeasureText(gClipboardText, &lines, &fields)) {
        ShowErrorMsg(51);
        return false;
    }
    Shape s;
    s.rows = lines;
    s.columns = fields;
    // One line without a line end holds numbers only: never names, so its
    // values keep their columns.
    if (lines > 0) {
        // A setting of 1 takes the first field as a row name, 0 does so when whole rows are the
        // target, and other values do not.
        s.rowNames = gClipboardRowImport.value == 1 ||
                     (gClipboardRowImport.value == 0 && (WholeRows() || gMatrixInsertPoint.row >= 0));
        s.columnNames = gClipboardColumnImport.value == 1 ||
                        (gClipboardColumnImport.value == 0 && (WholeColumns() || gMatrixInsertPoint.column >= 0));
    }
    // Names were measured as fields and lines: 5 fields with a row name leave 4 value columns.
    // This comes before the insertions, which make as many rows or columns as there are values.
    if (s.rowNames) --s.columns;
    if (s.columnNames) --s.rows;
    if (!WholeRows() && !WholeColumns()) {
        if (gMatrixInsertPoint.row >= 0) {
            if (!InsertRowsForPaste(control, m, s)) return false;
        } else if (gMatrixInsertPoint.column >= 0) {
            if (!InsertColumnsForPaste(control, m, s)) return false;
        }
    }
    // Read only now, because an insertion has just replaced the selection.
    Rect sel;
    if (!SelectionRect(m, sel)) return false;
    if (WholeRows()) PasteRowNames(control, m, sel, s);
    if (WholeColumns()) PasteColumnNames(control, m, sel, s);
    if (!WholeRows() && !WholeColumns()) {
        if (sel.left == sel.right && sel.top == sel.bottom) {
            const int ac = gMatrixSelAnchorColumn, ar = gMatrixSelAnchorRow;
            // The widened selection is cut at the matrix's edge: 4 columns pasted at column 3 of 5
            // end at column 4, not 6.
            const int ec = std::min(s.columns > 0 ? ac + s.columns - 1 : ac, m->columns - 1);
            const int er = std::min(s.rows > 0 ? ar + s.rows - 1 : ar, m->rows - 1);
            MatrixSetSelection(control, ac, ar, ec, er);
            if (!SelectionRect(m, sel)) return false;
        }
        MatrixBlockCopySelection(control, gMatrixSelAnchorColumn, gMatrixSelAnchorRow, gMatrixSelEndColumn,
                                 gMatrixSelEndRow);
    }
    PasteNumbers(control, m, sel, s);
    return true;
}

}  // namespace

int MatrixMeasureText(const char* text, int* lines, int* fields)
{
    std::size_t at = 0;
    const auto rewind = [&at] { at = 0; };
    // At the terminator it returns 0 without moving on, so reading further stays at the end. The
    // cast keeps bytes above 127 from turning negative.
    const auto next = [&at, text]() -> int { return text[at] ? static_cast<unsigned char>(text[at++]) : 0; };
    return CountTextTable(rewind, next, lines, fields, '\t');
}

void MatrixFillSelection(KagParameter* control, double value, int rowOffset, int columnOffset, int rowStep,
                         int columnStep)
{
    MatrixModel* m = MatrixModelOf(control);
    Rect sel;
    if (!SelectionRect(m, sel)) return;
    if (sel.left == sel.right && sel.top == sel.bottom) {
        // With one cell selected the offsets count from the anchor and may leave the selection;
        // the steps are not used.
        if (double* cell = Cell(m, gMatrixSelAnchorColumn + columnOffset, gMatrixSelAnchorRow + rowOffset))
            *cell = value;
        return;
    }
    // A step below 1 would keep the loops from ending.
    rowStep = std::max(rowStep, 1);
    columnStep = std::max(columnStep, 1);
    // Offset 1 and step 3 over selected rows 4 to 10 write rows 5 and 8.
    for (int r = sel.top + rowOffset; r <= sel.bottom; r += rowStep)
        for (int c = sel.left + columnOffset; c <= sel.right; c += columnStep)
            if (double* cell = Cell(m, c, r)) *cell = value;
}

void MatrixPaste(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    if (!m) return;
    if (!HasCellSelection() && gMatrixInsertPoint.row < 0 && gMatrixInsertPoint.column < 0) {
        ShowInfoMsg(72);
        return;
    }
    if (!m->editable) {
        ShowErrorMsg(59);
        return;
    }
    // Once the clipboard is open, no path returns before clipboard_close below.
    if (!plat::clipboard_open()) {
        ShowInfoMsg(62);
        return;
    }
    std::string text;
    bool pasted = false;
    try {
        if (!plat::clipboard_has(plat::ClipboardFormat::Text)) ShowErrorMsg(60);
        else if (!plat::clipboard_get_text(text)) ShowErrorMsg(62);
        else if (text.size() > kPasteLimit) ShowErrorMsg(61);
        else {
            // The pointer borrows from text, so it is valid only while that string lives
            // unchanged; it is cleared before the function ends.
            gClipboardText = text.c_str();
            pasted = PasteText(control, m);
        }
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
    }
    plat::clipboard_close();
    gClipboardText = nullptr;
    // A refused paste has shown its message where it had one, and skips the edit and the redraw.
    if (!pasted) return;
    // An insertion has moved gMatrixEditCell into the new rows or columns, so the edit resumes
    // there.
    if (gMatrixEditCell >= 0) MatrixBeginEdit(control, gMatrixEditCell);
    MatrixRefresh(control);
    gViewHost.refreshControls();
}
