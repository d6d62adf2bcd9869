#pragma once
// The view controls of the control factory: matrices, line graphs, bar
// charts and canvases, placed in their window from the record's layout
// units and the window's stored size.
#include "gui/kag_parameter.h"

// 1 when the record's view was made (or the record is no view); 0 when a
// window could not be made.
int KagCreateViewControl(KagParameter* record, plat::Window parent);
// Whether the record's binding type is one of the views above.
bool KagIsViewType(int type);
