// Ranges and positions of the window scroll bars (drawn and operated in nonclient.cpp).
#include "platform/scrollbar.h"

#include <algorithm>

#include "platform/detail/state.h"
#include "platform/window.h"

namespace plat {
namespace detail {
namespace {

// Points into the window's own state, so writes through it change the window directly; null when
// the window is not found.
ScrollState* bar_of(Window w, Bar bar)
{
    auto* r = find(w);
    if (!r) return nullptr;
    return bar == Bar::horizontal ? &r->hbar : &r->vbar;
}

}  // namespace
}  // namespace detail

using namespace detail;

int set_scroll_range(Window w, Bar bar, int min, int max, bool redraw)
{
    ScrollState* s = bar_of(w, bar);
    if (!s) return 0;
    // std::clamp below requires that min is not above max.
    if (max < min) std::swap(min, max);
    s->min = min;
    s->max = max;
    // A position outside the new range moves to its nearest end: 50 becomes 10 in a range of 0 to
    // 10.
    s->pos = std::clamp(s->pos, min, max);
    bool shown = !(min == 0 && max == 0);
    auto* r = find(w);
    // Showing or hiding the bar changes the client area, so this branch repaints even when redraw
    // is false.
    if (shown != s->shown) {
        s->shown = shown;
        r->nc_dirty = true;
        invalidate(w, true);
        send_size_if_changed(*r);
    } else if (redraw) {
        r->nc_dirty = true;
    }
    return 1;
}

int get_scroll_range(Window w, Bar bar, int& min, int& max)
{
    ScrollState* s = bar_of(w, bar);
    if (!s) return 0;
    min = s->min;
    max = s->max;
    return 1;
}

int set_scroll_position(Window w, Bar bar, int pos, bool redraw)
{
    ScrollState* s = bar_of(w, bar);
    if (!s) return 0;
    int old = s->pos;
    s->pos = std::clamp(pos, s->min, s->max);
    // A move that ends where it began, such as one past the end already reached, needs no repaint.
    if (redraw && s->pos != old) find(w)->nc_dirty = true;
    return old;
}

int get_scroll_position(Window w, Bar bar)
{
    ScrollState* s = bar_of(w, bar);
    // An unknown window also gives 0, the same as a real position of 0.
    return s ? s->pos : 0;
}

bool scroll_bar_shown(Window w, Bar bar)
{
    ScrollState* s = bar_of(w, bar);
    return s && s->shown;
}

}  // namespace plat
