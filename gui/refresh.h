#pragma once
// The one pass that brings every control up to date after a command: each
// control shows its stored value again where it shows something else, and
// each menu item and tool button is enabled or greyed by its row's predicate.
// (KagRefreshAllControls itself is declared with the records.)
#include "gui/kag_parameter.h"

// 1 when a shown text (null: none) stands for the row's stored value; a
// missing row counts as equal.
int KagValueEquals(const char* text, const KaParameter* row);
// Enables (1) or greys (0) what belongs to the record: its tool button, or
// the menu item at its location. Controls inside windows are never greyed.
void ControlSetEnabled(KagParameter* record, int flag);
