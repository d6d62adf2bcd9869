// The scroll bars of a window (style_hscroll, style_vscroll), drawn and operated by
// the layer: clicks and drags on them reach the window as msg::hscroll and
// msg::vscroll with the scroll codes of message.h. A range of 0 to 0 hides the bar
// (the client area grows and the window gets msg::size); any other range shows it.
#pragma once

#include "platform/handles.h"

namespace plat {

enum class Bar { horizontal, vertical };

int set_scroll_range(Window w, Bar bar, int min, int max, bool redraw);
int get_scroll_range(Window w, Bar bar, int& min, int& max);
// Clamped into the range; answers the previous position.
int set_scroll_position(Window w, Bar bar, int pos, bool redraw);
int get_scroll_position(Window w, Bar bar);
bool scroll_bar_shown(Window w, Bar bar);

}  // namespace plat
