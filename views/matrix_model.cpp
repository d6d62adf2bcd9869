#include "views/matrix_model.h"

#include <cstdlib>
#include <string>

#include "engine/string_helpers.h"
#include "engine/text_lines.h"
#include "gui/kag_parameter.h"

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
int gMatrixRowInsertPoint = -1;
int gMatrixColInsertPoint = -1;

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
    const auto first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
}

const char* MatrixColumnLabel(MatrixModel* model, int column)
{
    static std::string text;
    if (model && model->columnLabels) {
        const auto& labels = *model->columnLabels;
        text = column >= 0 && static_cast<std::size_t>(column) < labels.size() ? labels[static_cast<std::size_t>(column)]
                                                                              : std::string();
    } else {
        const std::string number = std::to_string(column + 1);
        text = number.size() < 2 ? "0" + number : number;
    }
    return text.c_str();
}

void MatrixFormatCellBlankMissing(MatrixModel* model, int index, std::string& text)
{
    MatrixFormatCell(model, index, text);
    if (text == "?") text.clear();
}

int MatrixIsSeparatorRow(MatrixModel* model, int row) { return model && row == model->separatorRow ? 1 : 0; }
int MatrixIsSeparatorColumn(MatrixModel* model, int column) { return model && column == model->separatorColumn ? 1 : 0; }

double MatrixParseCell(MatrixModel*, int, const char* text)
{
    if (!text || !*text || (text[0] == '?' && !text[1])) return kMissingValue;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end) return kMissingValue;
    return value;
}
