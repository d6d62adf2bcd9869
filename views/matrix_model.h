#pragma once
// The static data model behind one matrix view. The subsystem that owns the
// data shown writes the callbacks; the matrix control reads them.
#include <cstddef>
#include <string>
#include <vector>

struct KagParameter;
struct MatrixModel;

// One entry of a header pop-up menu: its text (from the message file) and the
// action it runs, called with the whole item list; null until the owner of
// the data binds it.
struct MatrixMenuItem {
    std::string text;
    int (*action)(const std::vector<MatrixMenuItem>& items) = nullptr;
};
using MatrixMenu = std::vector<MatrixMenuItem>;

struct MatrixModel {
    int columns = 0;
    int rows = 0;
    double* data = nullptr;  // block for the generic cell callbacks
    // Fixed labels; without a list a row or column is labelled "%02d" by
    // its index plus one.
    const std::vector<std::string>* rowLabels = nullptr;
    const std::vector<std::string>* columnLabels = nullptr;
    // Insert n rows (columns) before at, or delete -n when n < 0; 0 refuses.
    int (*insertRows)(KagParameter* control, int at, int n) = nullptr;
    int (*insertColumns)(KagParameter* control, int at, int n) = nullptr;
    double* (*cell)(MatrixModel* model, int index) = nullptr;  // index = row * columns + column
    const char* (*columnName)(MatrixModel* model, int column) = nullptr;
    const char* (*rowName)(MatrixModel* model, int row) = nullptr;
    std::string* (*editableRowName)(MatrixModel* model, int row) = nullptr;
    std::string* (*editableColumnName)(MatrixModel* model, int column) = nullptr;
    // Rows above which / columns left of which the default separator tests
    // draw a black line; -1 none.
    int separatorRow = -1;
    int separatorColumn = -1;
    // Asked only for index >= 1: a separator line above that row / left of that column.
    int (*rowSeparator)(MatrixModel* model, int row) = nullptr;
    int (*columnSeparator)(MatrixModel* model, int column) = nullptr;
    int editable = 0;
    // Called with the control after the user changed cells, rows (or row
    // names) and columns (or column names).
    void (*afterCellEdit)(KagParameter* control) = nullptr;
    void (*afterRowsChanged)(KagParameter* control) = nullptr;
    void (*afterColumnsChanged)(KagParameter* control) = nullptr;
    MatrixMenu* rowHeaderMenu = nullptr;
    MatrixMenu* columnHeaderMenu = nullptr;
    // (row, column, 0) -> colour index of the 16-colour palette; -1 for a header's own index.
    int (*colour)(int row, int column, int unused) = nullptr;
    void (*formatCell)(MatrixModel* model, int index, std::string& text) = nullptr;
    double (*parseCell)(MatrixModel* model, int index, const char* text) = nullptr;
    const std::vector<std::string>* (*cellChoices)(MatrixModel* model, int index) = nullptr;
    // The k-th value label of a column and its code, or null after the last.
    const char* (*valueLabel)(int column, int k, double* value) = nullptr;
    // Width of a column in cell units (at least 1); null: every column one unit wide.
    int (*columnWidth)(MatrixModel* model, int column) = nullptr;
    // Set by the control when it lays the matrix out: per column the units
    // its header and its first page of cells need, where that is more than
    // the width above; empty when every column is as wide as that says.
    std::vector<int> fittedUnits{};
};

// The model of the matrix whose grid or frame has the focus: only it shows
// the selection; null when none.
extern MatrixModel* gMatrixActiveModel;
// Insertion points between whole rows or columns (-1 none).
struct MatrixInsertPoints {
    int row = -1;
    int column = -1;
};
extern MatrixInsertPoints gMatrixInsertPoint;

// The selection of the active matrix: whole rows and columns chosen on the
// headers (anchor = clicked first, end = clicked last; -1 none) and the cells.
extern int gMatrixRowSelAnchor;
extern int gMatrixRowSelEnd;
extern int gMatrixColSelAnchor;
extern int gMatrixColSelEnd;
extern int gMatrixSelAnchorColumn;
extern int gMatrixSelAnchorRow;
extern int gMatrixSelEndColumn;
extern int gMatrixSelEndRow;
// The matrix control that has the keyboard focus.
extern KagParameter* gMatrixFocusControl;
// The clipboard text while a matrix copy or paste runs, else null.
extern const char* gClipboardText;
// The model of the matrix being exported.
extern MatrixModel* gExportMatrixControl;

// The edit items of every matrix pop-up menu: cut, copy, paste, clear.
extern std::vector<std::string> gMatrixMenuTexts;

// Lays out and repaints a matrix control after its model changed; nothing for
// a null control or one whose view is not created.
void MatrixRefresh(KagParameter* control);
// As MatrixRefresh, with the columns fitted anew to the texts now shown: for
// a model whose texts were replaced under the same names and sizes.
void MatrixRefreshRefitted(KagParameter* control);
// Stores the text being edited in the current cell and ends editing; nothing
// while no cell is edited.
void MatrixCommitEdit(KagParameter* record);
// Restarts editing of the focused matrix's current cell after it moved.
void MatrixResumeEdit();
// Sets the cell selection (commits any edit first, then edits the anchor cell).
void MatrixSetSelection(KagParameter* record, int anchorColumn, int anchorRow, int endColumn, int endRow);
// The model of a matrix record, or null.
MatrixModel* MatrixModelOf(const KagParameter* control);
// The cell's display text through the model's text field (or the default),
// at most 31 characters.
inline constexpr std::size_t kMatrixCellTextLimit = 31;
void MatrixCellText(MatrixModel* model, int index, std::string& text);
// The default cell text: "?" for the missing value, otherwise the short number form.
void MatrixFormatCell(MatrixModel* model, int index, std::string& text);
// The cell's text as a copy or a text file carries it: a cell that shows its
// value in the short number form carries every digit of it instead (the
// shortest text that reads back as the same double), so that pasting or
// reading it back changes nothing; labels, "?" and other texts go as shown.
void MatrixCarriedCellText(MatrixModel* model, int index, std::string& text);
// The same with the missing value shown as empty text.
void MatrixFormatCellBlankMissing(MatrixModel* model, int index, std::string& text);
// The default separator tests: 1 at the model's separator row (column).
int MatrixIsSeparatorRow(MatrixModel* model, int row);
int MatrixIsSeparatorColumn(MatrixModel* model, int column);
// The generic cell: element `index` of the model's data vector; null past
// its rows and columns or without one.
double* MatrixVectorCell(MatrixModel* model, int index);
// The generic titles: the entry of the model's row (column) label list, or
// the 1-based number as "%02d" when it has none; null past the list's end.
const char* MatrixRowLabel(MatrixModel* model, int row);
const char* MatrixColumnLabel(MatrixModel* model, int column);
// The default parser: empty, "?" or a text that is not wholly a finite
// decimal number (digits, sign, point and exponent) gives the missing value.
double MatrixParseCell(MatrixModel* model, int index, const char* text);

// Text colour of a subset's cases in the matrices (palette index): training
// black, verification red, test blue, ignored grey.
inline int SubsetColour(int subset)
{
    constexpr int kColours[4] = {0, 4, 6, 2};
    return subset >= 0 && subset < 4 ? kColours[subset] : kColours[3];
}
