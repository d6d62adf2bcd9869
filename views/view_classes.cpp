/*
 * Start-up step for the views: prepares the view metrics and the matrix clipboard, then registers
 * the window classes and reports their combined success.
 */
#include "views/view_classes.h"

#include "views/bar_chart.h"
#include "views/canvas_view.h"
#include "views/graph_view.h"
#include "views/matrix_clipboard.h"
#include "views/matrix_view.h"
#include "views/scatter_view.h"
#include "views/view_frame.h"

int KagRegisterViewClasses()
{
    ViewMetricsInit();
    MatrixInstallClipboard();
    // The single & does not short-circuit: each registration runs even after another has returned
    // 0.
    return MatrixRegisterClasses() & GraphRegisterClasses() & BarChartRegisterClasses() & CanvasRegisterClasses() &
           ScatterRegisterClasses();
}
