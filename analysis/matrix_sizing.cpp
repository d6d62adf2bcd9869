/*
 * Stores a matrix model's size first, so that a requested redraw uses it.
 */
#include "analysis/matrix_sizing.h"

#include "views/control_records.h"

void SetMatrixSize(MatrixModel& model, const char* name, int columns, int rows, bool refresh)
{
    model.columns = columns;
    model.rows = rows;
    if (refresh) MatrixRefresh(KagFindParameter(name));
}
