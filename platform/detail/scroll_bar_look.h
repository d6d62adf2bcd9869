// How a scroll bar looks, shared by the window scroll bars and the scroll-bar
// control: an arrow box at each end, the track, and a square thumb placed by
// the position. The bar's thickness is the side of the arrow boxes and thumb.
#pragma once

#include "platform/geometry.h"
#include "platform/handles.h"

namespace plat::detail {

struct BarValues {
    int min = 0, max = 0, pos = 0;
};

// The thumb inside the bar (window or client coordinates), empty when the bar is too short for one.
Rect scroll_thumb(const Rect& bar, const BarValues& v, bool vertical);
void draw_scroll_bar(Dc dc, const Rect& bar, const BarValues& v, bool vertical);

}  // namespace plat::detail
