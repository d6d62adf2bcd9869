/*
 * Supplies the display callbacks of a one-row matrix of mask cells and a way to empty it.
 * InputgaMaskModel wires the callbacks but sets no cell reader and no columns; the input-selection
 * run fills those in when it redraws. Colour comes from the current pattern set's input flags, the
 * word from the cell's value.
 */
#include "design/input_mask_view.h"

#include <cstdint>
#include <vector>

#include "design/design_services.h"
#include "engine/cases/pattern_set.h"
#include "views/control_records.h"
#include "views/matrix_model.h"

namespace {

constexpr int kInputColour = 0;
constexpr int kOtherColour = 2;

const char* MaskWord(std::size_t k) { return k < gInputgaMaskWords.size() ? gInputgaMaskWords[k].c_str() : "?"; }

}  // namespace

int InputgaMaskMatrixColour(int row, int column, int)
{
    if (row < 0 || column < 0) return kInputColour;
    const PatternSet* set = gCurrentPatternSet.get();
    const bool input = set && column < set->variables && set->inputFlags[static_cast<std::size_t>(column)] != 0;
    return input ? kInputColour : kOtherColour;
}

void InputgaMaskMatrixFormatCell(MatrixModel* model, int index, std::string& text)
{
    const double* cell = model && model->cell ? model->cell(model, index) : nullptr;
    const double value = cell ? *cell : kMissingValue;
    // Exactly 0.0 and 1.0 pick the first two words; a missing value, or a cell that cannot be
    // read, takes the third.
    text = MaskWord(value == 0.0 ? 0 : value == 1.0 ? 1 : 2);
}

const char* InputgaMaskMatrixLabelList(int, int k, double* value)
{
    if (k < 0 || k > 1) return nullptr;
    if (value) *value = k;
    return MaskWord(static_cast<std::size_t>(k));
}

MatrixModel InputgaMaskModel()
{
    MatrixModel m;
    m.rows = 1;
    m.rowName = MatrixRowLabel;
    m.colour = InputgaMaskMatrixColour;
    m.formatCell = InputgaMaskMatrixFormatCell;
    m.valueLabel = InputgaMaskMatrixLabelList;
    m.rowSeparator = MatrixIsSeparatorRow;
    m.columnSeparator = MatrixIsSeparatorColumn;
    return m;
}

void GaClearMaskMatrix()
{
    if (gInputgaMaskMatrix.columns > 0) {
        gInputgaMaskMatrix.columns = 0;
        MatrixRefresh(KagFindParameter("inputga_mask_matrix"));
    }
    // Swapping with an empty temporary gives up the storage too; InputSelApplyMask refuses an
    // empty mask.
    std::vector<std::uint8_t>().swap(gInputSelMask);
}

MatrixModel gInputgaMaskMatrix = InputgaMaskModel();
