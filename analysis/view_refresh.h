#pragma once
// Repaints of the views of the analysis front end by parameter name; a view
// that is not open is left alone.
#include "gui/kag_parameter.h"
#include "views/chart_models.h"
#include "views/matrix_model.h"

// Every window that shows the matrix follows it.
inline void RefreshMatrixNamed(const char* name)
{
    for (KagParameter* r : KagRecordsNamed(name)) MatrixRefresh(r);
}
inline void RefreshBarChartNamed(const char* name) { BarChartRefresh(KagFindParameter(name)); }
inline void RedrawNetDisplay() { CanvasRedraw(KagFindParameter("net_display")); }
