#include "views/matrix_model.h"

#include <cstdlib>

#include "engine/string_helpers.h"
#include "engine/text_lines.h"
#include "gui/kag_parameter.h"

std::vector<std::string> gMatrixMenuTexts;

void MatrixRefresh(KagParameter* control)
{
    // The control's window is made by the matrix view; until one exists there
    // is nothing to lay out.
    if (!control || !control->view) return;
}

void MatrixFormatCell(MatrixModel* model, int index, std::string& text)
{
    const double* value = model && model->cell ? model->cell(model, index) : nullptr;
    if (!value) {
        text.clear();
        return;
    }
    if (*value == kMissingValue) {
        text = "?";
        return;
    }
    text = FormatShortNumber(*value);
    const auto first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
}

double MatrixParseCell(MatrixModel*, int, const char* text)
{
    if (!text || !*text || (text[0] == '?' && !text[1])) return kMissingValue;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end) return kMissingValue;
    return value;
}
