/*
 * Turns the matrix selection into tab-separated text for the clipboard and carries out cut, clear
 * and the edit messages on top of that. The text is measured, built in memory and only then
 * placed, and the cuts remove cells, rows or columns only once it has been placed. The selection
 * is shared global state, so copying a matrix without the focus borrows and restores it.
 * MatrixInstallClipboard hooks these functions into the view, where MatrixClipboardMessage decides
 * what each message may do.
 */
#include "views/matrix_clipboard.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "engine/core/hooks.h"
#include "engine/core/report.h"
#include "platform/services/clipboard.h"
#include "views/matrix_clipboard_detail.h"
#include "views/matrix_input.h"
#include "views/matrix_view.h"
#include "views/view_export.h"
#include "views/view_frame.h"
#include "views/view_host.h"
#include "views/view_settings.h"

using namespace matrix_clip;

namespace {

// 2,147,483,648 bytes. A size equal to it is refused too, so an accepted size, zero included, fits
// a signed 32-bit integer.
constexpr std::uint64_t kTextLimit = std::uint64_t(1) << 31;

// A setting of 1 writes the names, 0 writes them only when whole rows are selected, and any other
// value leaves them out.
bool WriteRowNames() { return gClipboardRowExport.value == 1 || (gClipboardRowExport.value == 0 && WholeRows()); }
bool WriteColumnNames()
{
    return gClipboardColumnExport.value == 1 || (gClipboardColumnExport.value == 0 && WholeColumns());
}

// The exact size of the copy text with its zero, summed before anything is
// allocated so that a text too large is refused first.
std::uint64_t MeasureCopy(MatrixModel* m, const Rect& r)
{
    const bool rowNames = WriteRowNames();
    // The 1 is the terminating zero. Column names A and BC with row names on then add 1 for the
    // corner tab, 3 for the names, 1 for the tab between them and 2 for the line end, 8 in all.
    std::uint64_t size = 1;
    const std::uint64_t columns = std::uint64_t(r.right - r.left + 1);
    if (WriteColumnNames()) {
        size += rowNames ? 1 : 0;
        for (int c = r.left; c <= r.right; ++c) size += ColumnName(m, c).size();
        size += columns - 1 + 2;
    }
    for (int row = r.top; row <= r.bottom; ++row) {
        if (rowNames) size += RowName(m, row).size() + 1;
        for (int c = r.left; c <= r.right; ++c) size += CellText(m, c, row).size();
        size += columns - 1 + 2;
    }
    return size;
}

// Must write just what MeasureCopy counts, so a change of separators or line ends belongs in both.
// The last row ends with a line end as well.
void BuildCopy(MatrixModel* m, const Rect& r, std::string& text)
{
    const bool rowNames = WriteRowNames();
    text.clear();
    if (WriteColumnNames()) {
        if (rowNames) text += '\t';
        for (int c = r.left; c <= r.right; ++c) {
            if (c > r.left) text += '\t';
            text += ColumnName(m, c);
        }
        text += "\r\n";
    }
    for (int row = r.top; row <= r.bottom; ++row) {
        if (rowNames) text += RowName(m, row) + '\t';
        for (int c = r.left; c <= r.right; ++c) {
            if (c > r.left) text += '\t';
            text += CellText(m, c, row);
        }
        text += "\r\n";
    }
}

// The pending edit is part of the copy: what was typed is stored and shown
// as the cell now holds it, and the cell stays current. A cell only looked at
// keeps its value.
void StorePendingEdit(KagParameter* control)
{
    // An edit is stored only when the copied matrix has the focus; copying another one leaves the
    // edit alone.
    if (control == gMatrixFocusControl) MatrixStorePendingEdit(control);
}

// The copy; placed tells whether the text reached the clipboard, which cut
// needs before it takes anything away.
int CopySelection(KagParameter* control, bool& placed)
{
    placed = false;
    MatrixModel* m = MatrixModelOf(control);
    Rect r;
    if (!SelectionRect(m, r)) {
        ShowInfoMsg(72);
        return 0;
    }
    if (MeasureCopy(m, r) >= kTextLimit) {
        ShowErrorMsg(58);
        return 0;
    }
    std::string text;
    // The whole text is built before the clipboard is opened, so running out of memory leaves the
    // clipboard's contents as they were.
    try {
        StorePendingEdit(control);
        BuildCopy(m, r, text);
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
        return 0;
    }
    if (!plat::clipboard_open()) {
        ShowErrorMsg(341);
        // The result 1 says that the text was built, not that it arrived; only placed tells that.
        return 1;
    }
    plat::clipboard_empty();
    placed = plat::clipboard_set_text(text);
    if (!placed) ShowErrorMsg(71);
    plat::clipboard_close();
    return 1;
}

void AfterCellsChanged(KagParameter* control)
{
    // The current cell is opened again after the change, so that editing goes on from its new
    // value. A negative number means there is no such cell.
    if (gMatrixEditCell >= 0) MatrixBeginEdit(control, gMatrixEditCell);
    MatrixRefresh(control);
    gViewHost.refreshControls();
}

// Goes by placed and drops CopySelection's result, which is 1 even when the clipboard could not be
// opened.
int CutWithCopy(KagParameter* control)
{
    bool placed = false;
    CopySelection(control, placed);
    return placed ? 1 : 0;
}

void CopyWholeAction(KagParameter* control) { MatrixCopyWhole(control); }

}  // namespace

// Without a selection the text is empty. Unlike MatrixCopy this neither stores a pending edit nor
// applies the size limit.
void MatrixSelectionText(KagParameter* control, std::string& text)
{
    text.clear();
    MatrixModel* m = MatrixModelOf(control);
    Rect r;
    if (SelectionRect(m, r)) BuildCopy(m, r, text);
}

// Counts the terminating zero, so it is one more than the length of the text, and 1 without a
// selection.
std::size_t MatrixSelectionTextSize(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    Rect r;
    return SelectionRect(m, r) ? std::size_t(MeasureCopy(m, r)) : 1;
}

int MatrixCopy(KagParameter* control)
{
    bool placed = false;
    return CopySelection(control, placed);
}

namespace {

// The selection globals belong to the matrix with the focus; a copy of
// another matrix borrows them and gives them back as they were.
struct SavedSelection {
    // The initialisers read the globals when the object is made, so it must be made before they
    // are changed.
    int cells[4] = {gMatrixSelAnchorColumn, gMatrixSelAnchorRow, gMatrixSelEndColumn, gMatrixSelEndRow};
    int lines[4] = {gMatrixRowSelAnchor, gMatrixRowSelEnd, gMatrixColSelAnchor, gMatrixColSelEnd};
    void Restore() const
    {
        gMatrixSelAnchorColumn = cells[0];
        gMatrixSelAnchorRow = cells[1];
        gMatrixSelEndColumn = cells[2];
        gMatrixSelEndRow = cells[3];
        gMatrixRowSelAnchor = lines[0];
        gMatrixRowSelEnd = lines[1];
        gMatrixColSelAnchor = lines[2];
        gMatrixColSelEnd = lines[3];
    }
};

}  // namespace

void MatrixCopyWhole(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    // An empty matrix has no last row or column; going on would set the selection's end to -1.
    if (!m || m->columns <= 0 || m->rows <= 0) return;
    // Only the matrix with the focus owns the selection: another one's
    // button copies it whole from a rectangle of its own. With no matrix
    // focused the selection is nobody's, and stays on the copied matrix.
    const bool owner = control == gMatrixFocusControl || !gMatrixFocusControl;
    const SavedSelection saved;
    if (owner) MatrixCommitEdit(control);
    gMatrixSelAnchorColumn = gMatrixSelAnchorRow = 0;
    gMatrixSelEndColumn = m->columns - 1;
    gMatrixSelEndRow = m->rows - 1;
    // Marked whole for the copy alone, so that automatic settings write both kinds of names.
    gMatrixRowSelAnchor = 0;
    gMatrixRowSelEnd = m->rows - 1;
    gMatrixColSelAnchor = 0;
    gMatrixColSelEnd = m->columns - 1;
    MatrixCopy(control);
    if (!owner) {
        saved.Restore();
        return;
    }
    // Only the row and column marks are taken back; the cell selection stays on the whole matrix.
    gMatrixRowSelAnchor = gMatrixRowSelEnd = gMatrixColSelAnchor = gMatrixColSelEnd = -1;
    MatrixRefresh(control);
}

// Takes no undo copy of its own: a caller that wants undo must take it first, as
// MatrixClipboardMessage does. A matrix that is not editable is left alone without a message.
void MatrixClear(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    Rect r;
    if (!SelectionRect(m, r) || !m->editable) return;
    for (int row = r.top; row <= r.bottom; ++row)
        for (int c = r.left; c <= r.right; ++c)
            if (double* value = Cell(m, c, row)) *value = kMissingValue;
    ContentsChanged(control);
    AfterCellsChanged(control);
}

void MatrixHeaderClear(KagParameter* control) { MatrixClear(control); }

void MatrixCut(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    if (!m) return;
    if (!HasCellSelection()) {
        ShowInfoMsg(72);
        return;
    }
    // Tested before the copy, so that a refused cut leaves the clipboard as it was.
    if (!m->editable) {
        ShowErrorMsg(202);
        return;
    }
    if (CutWithCopy(control)) MatrixClear(control);
}

// Tests neither editable nor insertRows here; MatrixClipboardMessage does so before calling. The
// controls are refreshed even when the copy failed and no row was deleted.
void MatrixCutRows(KagParameter* control)
{
    if (CutWithCopy(control)) MatrixDeleteSelectedRows(control);
    gViewHost.refreshControls();
}

void MatrixCutColumns(KagParameter* control)
{
    if (CutWithCopy(control)) MatrixDeleteSelectedColumns(control);
    gViewHost.refreshControls();
}

bool MatrixClipboardMessage(KagParameter* control, bool frame, unsigned message)
{
    // The range test needs the five message numbers to be consecutive, with cut lowest and undo
    // highest.
    if (message < plat::msg::cut || message > plat::msg::undo) return false;
    MatrixModel* m = MatrixModelOf(control);
    if (!m) return true;
    const bool editable = m->editable != 0;
    // Copy comes before the editable test, so that a read-only matrix can still be copied. Its
    // other edit messages count as handled and do nothing.
    if (message == plat::msg::copy) {
        MatrixCopy(control);
        return true;
    }
    if (!editable) return true;
    switch (message) {
    case plat::msg::cut:
        if (!frame) {
            // The undo copy has to come first, while the cells still hold their values.
            MatrixBlockCopySelection(control, gMatrixSelAnchorColumn, gMatrixSelAnchorRow, gMatrixSelEndColumn,
                                     gMatrixSelEndRow);
            MatrixCut(control);
        } else if (WholeRows()) {
            // Where rows may not be taken out, the cut becomes a plain copy; columns go the same
            // way below. With neither selected whole, nothing happens.
            if (m->insertRows) MatrixCutRows(control);
            else MatrixCopy(control);
        } else if (WholeColumns()) {
            if (m->insertColumns) MatrixCutColumns(control);
            else MatrixCopy(control);
        }
        break;
    case plat::msg::paste: MatrixPaste(control); break;
    case plat::msg::clear:
        if (!frame)
            MatrixBlockCopySelection(control, gMatrixSelAnchorColumn, gMatrixSelAnchorRow, gMatrixSelEndColumn,
                                     gMatrixSelEndRow);
        MatrixClear(control);
        break;
    case plat::msg::undo:
        // Undo restores cell values only, so with frame set the message is taken and nothing is
        // done.
        if (!frame) MatrixBlockPaste(control);
        break;
    default: break;
    }
    return true;
}

void MatrixInstallClipboard()
{
    // Until this has run, the view's copy action, edit messages and undo hooks do not lead here.
    gMatrixExports.copy = CopyWholeAction;
    gMatrixClipboardMessages = MatrixClipboardMessage;
    gMatrixUndoHooks.takeCopy = MatrixBlockCopySelection;
    gMatrixUndoHooks.isSource = [](KagParameter* control) { return MatrixIsBlockSource(control); };
}
