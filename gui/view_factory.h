#pragma once
// The view controls of the control factory: matrices, line graphs, scatter plots, bar
// charts and canvases, placed in their window from the record's layout
// units and the window's stored size.
#include "gui/kag_parameter.h"

// 1 when the record's view was made (or the record is no view); 0 when a
// window could not be made.
int KagCreateViewControl(KagParameter* record, plat::Window parent);
// Each makes its view in the parent, placed from the record and the stored
// size of its window, which the two results receive (a matrix widens them
// when it needs more); 1, or 0 when the view or a window cannot be made.
int MatrixCreateWindows(KagParameter* record, plat::Window parent, int* width, int* height);
int CreateGraphControl(KagParameter* record, plat::Window parent, int* width, int* height);
int BarChartCreateWindows(KagParameter* record, plat::Window parent, int* width, int* height);
int ScatterCreateWindows(KagParameter* record, plat::Window parent, int* width, int* height);
int KagCreateCanvas(KagParameter* record, plat::Window parent, int* width, int* height);
// Whether the record's binding type is one of the views above.
bool KagIsViewType(int type);
// Gives the anchored layout its placer for each kind of view (start-up).
void KagInstallViewPlacers();
