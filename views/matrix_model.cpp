/*
 * Turns the numbers behind a matrix view into display text and back, and holds the selection,
 * focus and insertion state shared by the matrix controls. A model's cell callback yields a
 * pointer to a double or null, and its own formatCell takes precedence over the default short
 * number form. Text comes back through MatrixParseCell, with kMissingValue standing for anything
 * that is not a number. The label and vector functions have the signatures of the model's
 * callbacks, so an owner can plug them in directly.
 */
#include "views/matrix_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/string_helpers.h"
#include "engine/core/text_helpers.h"
#include "engine/core/text_lines.h"
#include "files/text_file_support.h"
#include "views/control_records.h"

std::vector<std::string> gMatrixMenuTexts;
int gMatrixRowSelAnchor = -1;
int gMatrixRowSelEnd = -1;
int gMatrixColSelAnchor = -1;
int gMatrixColSelEnd = -1;
int gMatrixSelAnchorColumn = -1;
int gMatrixSelAnchorRow = -1;
int gMatrixSelEndColumn = -1;
int gMatrixSelEndRow = -1;
KagParameter* gMatrixFocusControl = nullptr;
const char* gClipboardText = nullptr;
MatrixModel* gExportMatrixControl = nullptr;
MatrixModel* gMatrixActiveModel = nullptr;
MatrixInsertPoints gMatrixInsertPoint;

void MatrixFormatCell(MatrixModel* model, int index, std::string& text)
{
    const double* value = model && model->cell ? model->cell(model, index) : nullptr;
    if (!value) {
        text.clear();
        return;
    }
    if (*value == kMissingValue) {
        text.assign(1, '?');
        return;
    }
    text = FormatShortNumber(*value);
    // The short form may carry leading blanks, which are stripped here. If nothing but blanks came
    // back, npos makes the whole text go.
    const auto first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
}

void MatrixFormatCellBlankMissing(MatrixModel* model, int index, std::string& text)
{
    MatrixFormatCell(model, index, text);
    if (text == "?") text.clear();
}

void MatrixCarriedCellText(MatrixModel* model, int index, std::string& text)
{
    text.clear();
    if (!model) return;
    (model->formatCell ? model->formatCell : MatrixFormatCell)(model, index, text);
    const double* value = model->cell ? model->cell(model, index) : nullptr;
    if (!value || *value == kMissingValue || !std::isfinite(*value)) return;
    std::string shown = FormatShortNumber(*value);
    // find_first_not_of gives npos for an all-blank text, and min turns that into the full length,
    // so erase stays in range.
    shown.erase(0, std::min(shown.find_first_not_of(' '), shown.size()));
    // Only a text equal to the plain short form is replaced by the exact digits. A label or a
    // special format from the model differs from it and is kept.
    if (text == shown) text = ExactNumberText(*value);
}

MatrixModel* MatrixModelOf(const KagParameter* control)
{
    // The type test must come before the cast, because storage is an untyped pointer that holds a
    // MatrixModel only for kKaMatrix bindings.
    if (!control || !control->binding || control->binding->type != kKaMatrix) return nullptr;
    return static_cast<MatrixModel*>(control->binding->storage);
}

void MatrixCellText(MatrixModel* m, int index, std::string& text)
{
    text.clear();
    if (!m) return;
    if (m->formatCell) m->formatCell(m, index, text);
    else MatrixFormatCell(m, index, text);
    if (text.size() > kMatrixCellTextLimit) text.resize(kMatrixCellTextLimit);
}

int MatrixIsSeparatorRow(MatrixModel* model, int row) { return model && row == model->separatorRow ? 1 : 0; }
int MatrixIsSeparatorColumn(MatrixModel* model, int column)
{
    return model && column == model->separatorColumn ? 1 : 0;
}

double MatrixParseCell(MatrixModel*, int, const char* text)
{
    if (!text || !*text || (text[0] == '?' && !text[1])) return kMissingValue;
    // Only a plain, finite decimal number: whatever a cell holds must be
    // written into the set's files and read back from them.
    const char* end = nullptr;
    double value = 0.0;
    if (ReadDecimal(text, &end, value) != kDecimalRead || *end) return kMissingValue;
    return value;
}

namespace {

// The fixed label of entry `number`, or its 1-based number as "%02d".
const char* ListLabel(const std::vector<std::string>* labels, int number, std::string& buffer)
{
    if (number < 0) return nullptr;
    if (labels)
        return static_cast<std::size_t>(number) < labels->size() ? (*labels)[static_cast<std::size_t>(number)].c_str()
                                                                 : nullptr;
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number + 1);
    buffer = text;
    return buffer.c_str();
}

// Rows and columns have a buffer each, so a numbered row label and a numbered column label can be
// held at once. A second numbered row label overwrites the first.
std::string gRowLabelBuffer;
std::string gColumnLabelBuffer;

}  // namespace

double* MatrixVectorCell(MatrixModel* model, int index)
{
    // With 4 columns and 3 rows, indexes 0 to 11 are valid; row 2, column 1 is index 9, and 12
    // gives null.
    const int cells = model ? model->columns * model->rows : 0;
    return model && model->data && index >= 0 && index < cells ? model->data + index : nullptr;
}

const char* MatrixRowLabel(MatrixModel* model, int row)
{
    return model ? ListLabel(model->rowLabels, row, gRowLabelBuffer) : nullptr;
}

const char* MatrixColumnLabel(MatrixModel* model, int column)
{
    return model ? ListLabel(model->columnLabels, column, gColumnLabelBuffer) : nullptr;
}
