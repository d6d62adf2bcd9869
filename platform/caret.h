// The caret: one for the whole program, owned by one window, drawn by the layer
// as a solid black bar over the window's pixels while shown. It blinks on the
// message clock, on for caret_blink_ms and off as long, starting on afresh
// whenever it moves or is shown.
#pragma once

#include "platform/geometry.h"
#include "platform/handles.h"

namespace plat {

inline constexpr unsigned caret_blink_ms = 530;

// Replaces any caret; the new one starts hidden at (0, 0).
int create_caret(Window owner, int width, int height);
int destroy_caret();
int set_caret_position(Point client);
Point get_caret_position();
// Show and hide nest: the caret shows when shows outnumber hides.
int show_caret(Window owner);
int hide_caret(Window owner);

}  // namespace plat
