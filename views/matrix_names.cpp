/*
 * Edits the column and row names of a matrix in place, in its header cells. Starting an edit, or
 * moving to the next name, fills the shared globals with the header's index, a pointer to the
 * model's own string, the caret and a copy of the old text. Keystrokes then change that string
 * directly, so nothing has to be committed at the end and only Esc writes the old text back.
 * Typing and erasing are written once for both axes and reach the right globals through a
 * NameAxis. After an accepted change the headers are redrawn, the caret is placed and the model's
 * callback runs, in that order.
 */
#include <algorithm>
#include <new>

#include "engine/core/report.h"
#include "engine/core/text_helpers.h"
#include "platform/caret.h"
#include "platform/input.h"
#include "views/draw_helpers.h"
#include "views/matrix_input.h"
#include "views/view_frame.h"

// Index of the header being edited; -1 means no edit, and typing and keys are then ignored.
int gMatrixColumnNameEdit = -1;
int gMatrixRowNameEdit = -1;
// Borrowed pointers to strings the model owns. They are null when the model has no name to edit,
// and are fetched anew for each header, so one must not be kept once its string is gone.
std::string* gMatrixColumnNameSlot = nullptr;
std::string* gMatrixRowNameSlot = nullptr;
// The number of characters before the caret, from 0 to the length of the name; -1 without an edit.
int gMatrixColumnNameCaret = -1;
int gMatrixRowNameCaret = -1;
// The name as it stood when its edit began. Both axes share it, so just one edit can be restored.
std::string gMatrixNameEditText;

namespace {

bool BadStart(char c) { return c == '_' || (c >= '0' && c <= '9'); }

int NameWidth(KagParameter* control, const std::string& name)
{
    int w = 0, h = 0;
    MeasureText(MatrixFrameWindow(control), name.c_str(), &w, &h);
    return w;
}

// Whether a name may stand in a header: no wider than the cell less 6 pixels.
bool FitsHeader(KagParameter* control, const std::string& name)
{
    // The limit is one cell unit even for a column several units wide. With cells 80 pixels wide a
    // name of 74 pixels still passes.
    return NameWidth(control, name) <= gMatrixCellWidth - 6;
}

// The name built by typing ch at the caret, or false when it is refused.
bool TypedName(KagParameter* control, const std::string& old, int& caret, unsigned ch, std::string& out)
{
    const char c = IdentifierChar(char(ch));
    // The caret is held within 0 and the length, because substr throws for a start beyond the end.
    const std::size_t at = std::min<std::size_t>(std::size_t(std::max(0, caret)), old.size());
    out = old.substr(0, at) + c + old.substr(at);
    // The test looks at the result, which holds at least c. With "AB" and c being '1', caret 0
    // gives "1AB" and is refused, while caret 1 gives "A1B" and goes on.
    if (BadStart(out[0])) return false;
    // In a full name the last character is pushed out. The caret is pulled back as well, so that
    // the caller's step of one cannot carry it past the limit.
    if (out.size() > kMatrixNameLimit) {
        out.resize(kMatrixNameLimit);
        if (caret > int(kMatrixNameLimit) - 1) caret = int(kMatrixNameLimit) - 1;
    }
    return FitsHeader(control, out);
}

// Backspace and Delete may not leave a name beginning with "_" or a digit.
bool MayErase(const std::string& name, std::size_t at)
{
    if (at >= name.size()) return false;
    // Only erasing the first character can expose a bad start: "A1" keeps its A, "AB1" may lose
    // it. A name of one character may be erased to nothing.
    return !(at == 0 && name.size() >= 2 && BadStart(name[1]));
}

void Notify(void (*notifier)(KagParameter*), KagParameter* control)
{
    if (notifier) notifier(control);
}

void RedrawHeaders(KagParameter* control) { MatrixRedrawHeadersNow(control); }

// Moves the column-name edit to column c with the caret at the position.
void GoToColumn(KagParameter* control, MatrixModel* m, int c, bool caretAtEnd)
{
    gMatrixColumnNameEdit = c;
    gMatrixColumnNameSlot = m->editableColumnName ? m->editableColumnName(m, c) : nullptr;
    gMatrixNameEditText = gMatrixColumnNameSlot ? *gMatrixColumnNameSlot : std::string();
    gMatrixColumnNameCaret = caretAtEnd ? int(gMatrixNameEditText.size()) : 0;
    // Taken as a cell index, c is the cell of column c in row 0. The caret is placed after the
    // scroll, from the view as the scroll leaves it.
    MatrixScrollToCell(control, c);
    MatrixPlaceColumnNameCaret(m, MatrixViewOf(control));
}

void GoToRow(KagParameter* control, MatrixModel* m, int r)
{
    gMatrixRowNameEdit = r;
    gMatrixRowNameSlot = m->editableRowName ? m->editableRowName(m, r) : nullptr;
    gMatrixNameEditText = gMatrixRowNameSlot ? *gMatrixRowNameSlot : std::string();
    gMatrixRowNameCaret = 0;
    // The cell edit follows the name to the first cell of its row: row 3 of a matrix with 4
    // columns is cell 12.
    MatrixBeginEdit(control, r * m->columns);
    MatrixScrollToCell(control, r * m->columns);
    MatrixPlaceRowNameCaret(m, MatrixViewOf(control));
}

// The name edit of one header: the column names' or the row names'.
struct NameAxis {
    // These are references, so shared code changes the globals themselves, even through a const
    // NameAxis.
    int& edit;
    std::string*& slot;
    int& caret;
    void (*placeCaret)(MatrixModel* model, MatrixView* view);
    void (*afterChanged)(KagParameter* control);
};

NameAxis ColumnNames(const MatrixModel* m)
{
    return {gMatrixColumnNameEdit, gMatrixColumnNameSlot, gMatrixColumnNameCaret, MatrixPlaceColumnNameCaret,
            m->afterColumnsChanged};
}

NameAxis RowNames(const MatrixModel* m)
{
    return {gMatrixRowNameEdit, gMatrixRowNameSlot, gMatrixRowNameCaret, MatrixPlaceRowNameCaret, m->afterRowsChanged};
}

// Types ch at the caret of the axis's name: 1 typed, 0 refused, -1 when
// memory ran short (the name stays as it was).
int TypeIntoName(KagParameter* control, MatrixModel* m, const NameAxis& a, unsigned ch)
{
    // Control characters come with key-downs of their own (Backspace, Enter, Esc).
    if (a.edit < 0 || !a.slot || ch < 32 || ch > 255) return 0;
    // A working copy, since TypedName may move it; a refused character must leave the real caret
    // alone.
    int caret = a.caret;
    std::string name;
    try {
        if (!TypedName(control, *a.slot, caret, ch, name)) return 0;
        *a.slot = std::move(name);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    a.caret = caret + 1;
    RedrawHeaders(control);
    a.placeCaret(m, MatrixViewOf(control));
    Notify(a.afterChanged, control);
    return 1;
}

// Backspace (the character before the caret) or Delete (the one at it).
void EraseFromName(KagParameter* control, MatrixModel* m, MatrixView* v, const NameAxis& a, bool before)
{
    // With the caret at 3, Backspace takes character 2 and Delete character 3. Backspace at the
    // start gives -1, which must be refused before the cast to size_t.
    const int at = before ? a.caret - 1 : a.caret;
    if (!a.slot || at < 0 || !MayErase(*a.slot, std::size_t(at))) return;
    a.slot->erase(std::size_t(at), 1);
    if (before) --a.caret;
    RedrawHeaders(control);
    a.placeCaret(m, v);
    Notify(a.afterChanged, control);
}

// Esc: the name as it was before the edit, and the edit ended.
void CancelNameEdit(const NameAxis& a)
{
    // The text goes back before MatrixEndNameEdit, which clears the slot it is written through.
    if (a.slot) *a.slot = gMatrixNameEditText;
    gMatrixNameEditText.clear();
    MatrixEndNameEdit();
    MatrixParkCaret();
}

}  // namespace

// Finds the caret position nearest to x by comparing it with the middle of each character, taken
// from the widths of growing prefixes. With prefix widths 8 and 16 the middles are 4 and 12, so x
// = 3 gives 0, x = 5 gives 1 and x = 13 gives 2. An x left of the text gives 0, one beyond it the
// full length.
int MatrixHeaderCharsBefore(KagParameter* control, const char* text, int x)
{
    if (!text) return 0;
    const std::string name = text;
    int best = 0, previous = 0;
    for (std::size_t k = 1; k <= name.size(); ++k) {
        const int width = NameWidth(control, name.substr(0, k));
        if (x > (previous + width) / 2) best = int(k);
        previous = width;
    }
    return best;
}

void MatrixEndNameEdit()
{
    gMatrixColumnNameEdit = gMatrixRowNameEdit = -1;
    gMatrixColumnNameCaret = gMatrixRowNameCaret = -1;
    gMatrixColumnNameSlot = gMatrixRowNameSlot = nullptr;
}

void MatrixStartColumnNameEdit(KagParameter* control, int x, int)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v || !m->editableColumnName) return;
    // The strip of row headers is taken off x, and y = 0 tests the top row of the grid. The
    // remainder by the column count then leaves the column: cell 17 of 5 columns is column 2.
    const int hit = MatrixHitTest(m, v, x - gMatrixCellWidth, 0);
    if (hit < 0) return;
    const int c = hit % m->columns;
    // This clears both slots and the other axis's edit, so it has to come before the new slot is
    // fetched.
    MatrixEndNameEdit();
    gMatrixColumnNameSlot = m->editableColumnName(m, c);
    plat::set_focus(v->frame);
    const std::string* name = gMatrixColumnNameSlot;
    int left = 0;
    MatrixCellPosition(m, v, c, &left, nullptr);
    const int offset = x - gMatrixCellWidth - left - 2;
    gMatrixColumnNameCaret = name ? MatrixHeaderCharsBefore(control, name->c_str(), offset) : 0;
    gMatrixNameEditText = name ? *name : std::string();
    // The index is set once slot, caret and old text are ready, because it is what marks the edit
    // as open.
    gMatrixColumnNameEdit = c;
    MatrixPlaceColumnNameCaret(m, v);
    MatrixSetEditItems(0, 0, 0, 0);
}

void MatrixStartRowNameEdit(KagParameter* control, int x, int y)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v || !m->editableRowName) return;
    const int r = (y - gMatrixCellHeight) / gMatrixCellHeight + v->firstRow;
    // Division truncates toward zero, so a y inside the column header strip would come out as the
    // first visible row; hence the separate test of y. With cells 20 high and firstRow 5, y = 70
    // gives row 7.
    if (y < gMatrixCellHeight || r < 0 || r >= m->rows) return;
    MatrixEndNameEdit();
    gMatrixRowNameSlot = m->editableRowName(m, r);
    plat::set_focus(v->frame);
    const std::string* name = gMatrixRowNameSlot;
    gMatrixRowNameCaret = name ? MatrixHeaderCharsBefore(control, name->c_str(), x - 2) : 0;
    gMatrixNameEditText = name ? *name : std::string();
    gMatrixRowNameEdit = r;
    MatrixPlaceRowNameCaret(m, v);
    MatrixSetEditItems(0, 0, 0, 0);
}

void MatrixCharColumnName(KagParameter* control, unsigned ch)
{
    MatrixModel* m = MatrixModelOf(control);
    if (m && TypeIntoName(control, m, ColumnNames(m), ch) < 0) ShowErrorMsg(20);
}

void MatrixCharRowName(KagParameter* control, unsigned ch)
{
    // A row name that cannot be had is dropped.
    if (MatrixModel* m = MatrixModelOf(control)) TypeIntoName(control, m, RowNames(m), ch);
}

void MatrixKeyColumnName(KagParameter* control, unsigned key)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    // Kept in a local because Esc resets the global to -1 before the column is selected.
    const int c = gMatrixColumnNameEdit;
    if (!m || !v || c < 0) return;
    std::string* slot = gMatrixColumnNameSlot;
    const int n = slot ? int(slot->size()) : 0;
    int& caret = gMatrixColumnNameCaret;
    switch (key) {
    case plat::key::left:
        if (caret > 0) {
            --caret;
            MatrixPlaceColumnNameCaret(m, v);
        } else if (c > 0) {
            // Moving left from the start of a name goes on at the end of the name before it.
            GoToColumn(control, m, c - 1, true);
        }
        return;
    case plat::key::right:
        if (caret < n) {
            ++caret;
            MatrixPlaceColumnNameCaret(m, v);
        } else if (c < m->columns - 1) {
            GoToColumn(control, m, c + 1, false);
        }
        return;
    case plat::key::back: EraseFromName(control, m, v, ColumnNames(m), true); return;
    case plat::key::del: EraseFromName(control, m, v, ColumnNames(m), false); return;
    case plat::key::enter:
        if (c >= m->columns - 1) return;
        GoToColumn(control, m, c + 1, false);
        MatrixBeginEdit(control, c + 1);
        Notify(m->afterColumnsChanged, control);
        return;
    case plat::key::escape:
        CancelNameEdit(ColumnNames(m));
        gMatrixColSelAnchor = gMatrixColSelEnd = c;
        // The column is selected from its last row up to row 0, so its end lies at the top.
        MatrixSetSelection(control, c, m->rows - 1, c, 0);
        RedrawHeaders(control);
        return;
    default: return;
    }
}

void MatrixKeyRowName(KagParameter* control, unsigned key)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    const int r = gMatrixRowNameEdit;
    if (!m || !v || r < 0) return;
    std::string* slot = gMatrixRowNameSlot;
    const int n = slot ? int(slot->size()) : 0;
    int& caret = gMatrixRowNameCaret;
    switch (key) {
    case plat::key::left:
        // Left and Right stay within a row name; Up, Down and Enter change the row.
        if (caret > 0) --caret;
        MatrixPlaceRowNameCaret(m, v);
        return;
    case plat::key::right:
        if (caret < n) ++caret;
        MatrixPlaceRowNameCaret(m, v);
        return;
    case plat::key::back: EraseFromName(control, m, v, RowNames(m), true); return;
    case plat::key::del: EraseFromName(control, m, v, RowNames(m), false); return;
    case plat::key::enter:
        if (r >= m->rows - 1) return;
        GoToRow(control, m, r + 1);
        Notify(m->afterRowsChanged, control);
        return;
    case plat::key::up:
        if (r > 0) GoToRow(control, m, r - 1);
        return;
    case plat::key::down:
        if (r < m->rows - 1) GoToRow(control, m, r + 1);
        return;
    case plat::key::escape:
        CancelNameEdit(RowNames(m));
        gMatrixRowSelAnchor = gMatrixRowSelEnd = r;
        MatrixSetSelection(control, m->columns - 1, r, 0, r);
        RedrawHeaders(control);
        return;
    default: return;
    }
}
