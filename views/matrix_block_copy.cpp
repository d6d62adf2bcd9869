/*
 * Holds one rectangle of matrix values for undo and swaps it with the cells on request.
 * MatrixBlockCopy records the values with the corners, the matrix's size and its layout stamp;
 * MatrixBlockPaste compares size and stamp before it writes. Owners raise the stamp through
 * MatrixLayoutChanged, so that call has to follow each insert, delete or reorder. The paste reads
 * the present values into a second buffer first, and that buffer becomes gBlockCopy at the end.
 */
#include "views/matrix_block_copy.h"

#include <algorithm>
#include <map>
#include <new>

#include "engine/core/report.h"
#include "views/matrix_clipboard_detail.h"
#include "views/matrix_input.h"
#include "views/matrix_view.h"
#include "views/view_host.h"

using namespace matrix_clip;

BlockCopyBuffer gBlockCopy;

namespace {

// Bumped whenever a model's rows or columns were inserted, deleted or
// reordered; the undo copy remembers the count it was taken at.
std::map<const MatrixModel*, unsigned>& LayoutStamps()
{
    static std::map<const MatrixModel*, unsigned> stamps;
    return stamps;
}

unsigned LayoutStamp(const MatrixModel* m)
{
    const auto& stamps = LayoutStamps();
    const auto it = stamps.find(m);
    // A model without an entry counts as 0 and is not added; its first change makes the stamp 1,
    // which already differs from a copy taken before.
    return it == stamps.end() ? 0 : it->second;
}

// The anchor may lie on either side of the end, so the larger index is held against the size and
// the smallest against 0. Columns 4 and 2 pass in a model of 5 columns and fail in one of 4.
bool InsideModel(const MatrixModel* m, const BlockCopyBuffer& b)
{
    return std::max(b.anchorColumn, b.endColumn) < m->columns && std::max(b.anchorRow, b.endRow) < m->rows &&
           std::min({b.anchorColumn, b.endColumn, b.anchorRow, b.endRow}) >= 0;
}

// The values may have moved under the copy since it was taken.
bool LayoutMoved(const MatrixModel* m, const BlockCopyBuffer& b)
{
    // Sizes alone would miss a reorder, or an insert followed by a delete.
    return m->columns != b.modelColumns || m->rows != b.modelRows || LayoutStamp(m) != b.layoutStamp;
}

}  // namespace

void MatrixLayoutChanged(const MatrixModel* model)
{
    if (model) ++LayoutStamps()[model];
}

void MatrixBlockFree(BlockCopyBuffer& buffer) { buffer = BlockCopyBuffer{}; }

void MatrixBlockFreeAll() { MatrixBlockFree(gBlockCopy); }

void MatrixBlockCopy(BlockCopyBuffer& buffer, KagParameter* control, int anchorColumn, int anchorRow, int endColumn,
                     int endRow)
{
    // Emptied first, so that each early return leaves a buffer without a source.
    MatrixBlockFree(buffer);
    MatrixModel* m = MatrixModelOf(control);
    if (!m || std::min({anchorColumn, anchorRow, endColumn, endRow}) < 0) return;
    const int left = std::min(anchorColumn, endColumn), right = std::max(anchorColumn, endColumn);
    const int top = std::min(anchorRow, endRow), bottom = std::max(anchorRow, endRow);
    try {
        std::vector<std::vector<double>> rows;
        rows.reserve(std::size_t(bottom - top + 1));
        for (int r = top; r <= bottom; ++r) {
            std::vector<double>& values = rows.emplace_back();
            values.reserve(std::size_t(right - left + 1));
            for (int c = left; c <= right; ++c) {
                const double* value = Cell(m, c, r);
                // A missing value fills the place of a cell that is not there, so that index j
                // stays the offset from the left column.
                values.push_back(value ? *value : kMissingValue);
            }
        }
        buffer.rows = std::move(rows);
    } catch (const std::bad_alloc&) {
        MatrixBlockFree(buffer);
        ShowInfoMsg(407);
        return;
    }
    // Set only after all values are held: a source means a complete copy.
    buffer.source = control;
    // The corners stay unsorted, so that undo can select the rectangle again from the same anchor.
    buffer.anchorColumn = anchorColumn;
    buffer.anchorRow = anchorRow;
    buffer.endColumn = endColumn;
    buffer.endRow = endRow;
    buffer.modelColumns = m->columns;
    buffer.modelRows = m->rows;
    buffer.layoutStamp = LayoutStamp(m);
}

void MatrixBlockCopySelection(KagParameter* control, int anchorColumn, int anchorRow, int endColumn, int endRow)
{
    MatrixBlockCopy(gBlockCopy, control, anchorColumn, anchorRow, endColumn, endRow);
    gViewHost.enableEditItem(ViewEditItem::Undo, 1);
}

// An empty buffer has a null source too, so a null control must be ruled out first.
int MatrixIsBlockSource(const KagParameter* control) { return control && gBlockCopy.source == control ? 1 : 0; }

void MatrixBlockPaste(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    if (!m || !MatrixIsBlockSource(control)) return;
    if (LayoutMoved(m, gBlockCopy)) {
        // Putting the values back would write them over other cases or variables.
        ShowInfoMsg(599);
        MatrixBlockFreeAll();
        gViewHost.enableEditItem(ViewEditItem::Undo, 0);
        return;
    }
    if (!InsideModel(m, gBlockCopy)) return;
    MatrixCommitEdit(control);
    // A local copy keeps values and corners fixed, whatever the calls below do to gBlockCopy.
    const BlockCopyBuffer saved = gBlockCopy;
    BlockCopyBuffer now;
    MatrixBlockCopy(now, control, saved.anchorColumn, saved.anchorRow, saved.endColumn, saved.endRow);
    // Without memory for the present values nothing is written, and the old undo copy stays.
    if (!now.source) return;
    const int left = std::min(saved.anchorColumn, saved.endColumn);
    const int top = std::min(saved.anchorRow, saved.endRow);
    for (std::size_t i = 0; i < saved.rows.size(); ++i)
        for (std::size_t j = 0; j < saved.rows[i].size(); ++j)
            if (double* value = Cell(m, left + int(j), top + int(i))) *value = saved.rows[i][j];
    if (gMatrixSelAnchorColumn == saved.anchorColumn && gMatrixSelAnchorRow == saved.anchorRow &&
        gMatrixSelEndColumn == saved.endColumn && gMatrixSelEndRow == saved.endRow) {
        // Cells are numbered row by row: row 2, column 3 of 5 columns is cell 13.
        MatrixBeginEdit(control, saved.anchorRow * m->columns + saved.anchorColumn);
        gMatrixSelAnchorColumn = gMatrixSelAnchorRow = gMatrixSelEndColumn = gMatrixSelEndRow = -1;
    }
    MatrixSetSelection(control, saved.anchorColumn, saved.anchorRow, saved.endColumn, saved.endRow);
    MatrixBeginEdit(control, saved.anchorRow * m->columns + saved.anchorColumn);
    gBlockCopy = std::move(now);
    ContentsChanged(control);
    MatrixRefresh(control);
}
