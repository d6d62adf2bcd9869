// Keyboard focus, mouse capture and the key and pointer state.
#pragma once

#include "platform/geometry.h"
#include "platform/handles.h"

namespace plat {

// Moves the focus and answers the window that had it. Before it returns, the old
// window has received msg::kill_focus and then the new one msg::set_focus; the
// top-level window of the new one becomes active. A disabled or stale window is
// refused (the focus stays; answers none). set_focus(none) removes the focus.
Window set_focus(Window w);
Window get_focus();

// While captured, every mouse message goes to this window (in its client coordinates).
Window set_capture(Window w);  // answers the previous capture window
void release_capture();
Window get_capture();

// Shift, Ctrl and Alt as of the last key message taken from the queue.
bool key_is_down(unsigned key_code);

// The pointer: moving it updates the state at once and queues a mouse move for the
// window under it (or the capture window).
Point pointer_position();
void set_pointer_position(Point screen);

}  // namespace plat
