/*
 * Multiplies before the integer division: 5 units at width 8 give 4, not 0.
 */
#include "gui/layout_units.h"

#include "views/shell_window.h"

int KagUnitsX(int value) { return value * gCharWidth / 10; }
int KagUnitsY(int value) { return value * gLineHeight / 10; }
