// The drawing of a scroll bar (detail/scroll_bar_look.h).
#include "platform/detail/scroll_bar_look.h"

#include "platform/dc.h"
#include "platform/gdi.h"

namespace plat::detail {
namespace {

constexpr Colour light_grey = rgb(192, 192, 192);
constexpr Colour white = rgb(255, 255, 255);
constexpr Colour black = rgb(0, 0, 0);

void line(Dc dc, Point a, Point b, Colour c)
{
    Pen p = create_pen(PenStyle::solid, 1, c);
    Pen old = select_pen(dc, p);
    move_to(dc, a);
    line_to(dc, b);
    select_pen(dc, old);
    delete_object(p);
}

void fill(Dc dc, const Rect& r, Colour c)
{
    Brush b = create_solid_brush(c);
    fill_rect(dc, r, b);
    delete_object(b);
}

void raised(Dc dc, const Rect& r)
{
    fill(dc, r, light_grey);
    line(dc, {r.left, r.top}, {r.right - 1, r.top}, white);
    line(dc, {r.left, r.top}, {r.left, r.bottom - 1}, white);
    line(dc, {r.left, r.bottom - 1}, {r.right, r.bottom - 1}, black);
    line(dc, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, black);
}

// A small arrow pointing in a direction (0 up, 1 down, 2 left, 3 right) inside r.
void arrow(Dc dc, const Rect& r, int dir)
{
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        switch (dir) {
        case 0: line(dc, {cx - i, cy - 2 + i}, {cx + i + 1, cy - 2 + i}, black); break;
        case 1: line(dc, {cx - i, cy + 1 - i}, {cx + i + 1, cy + 1 - i}, black); break;
        case 2: line(dc, {cx - 2 + i, cy - i}, {cx - 2 + i, cy + i + 1}, black); break;
        default: line(dc, {cx + 1 - i, cy - i}, {cx + 1 - i, cy + i + 1}, black); break;
        }
    }
}

}  // namespace

Rect scroll_thumb(const Rect& bar, const BarValues& v, bool vertical)
{
    int side = vertical ? bar.width() : bar.height();
    int len = vertical ? bar.height() : bar.width();
    int track = len - 2 * side;
    if (track < side)
        return {};
    int span = v.max - v.min;
    int off = span > 0 ? int((long long)(v.pos - v.min) * (track - side) / span) : 0;
    if (vertical)
        return {bar.left, bar.top + side + off, bar.right, bar.top + side + off + side};
    return {bar.left + side + off, bar.top, bar.left + side + off + side, bar.bottom};
}

void draw_scroll_bar(Dc dc, const Rect& bar, const BarValues& v, bool vertical)
{
    if (bar.empty())
        return;
    int side = vertical ? bar.width() : bar.height();
    fill(dc, bar, rgb(224, 224, 224));
    Rect a = vertical ? Rect{bar.left, bar.top, bar.right, bar.top + side} : Rect{bar.left, bar.top, bar.left + side, bar.bottom};
    Rect b = vertical ? Rect{bar.left, bar.bottom - side, bar.right, bar.bottom}
                      : Rect{bar.right - side, bar.top, bar.right, bar.bottom};
    raised(dc, a);
    raised(dc, b);
    arrow(dc, a, vertical ? 0 : 2);
    arrow(dc, b, vertical ? 1 : 3);
    Rect t = scroll_thumb(bar, v, vertical);
    if (!t.empty())
        raised(dc, t);
}

}  // namespace plat::detail
