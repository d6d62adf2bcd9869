// The drawing of a scroll bar (detail/scroll_bar_look.h).
#include "platform/detail/scroll_bar_look.h"

#include "platform/controls/control_kit.h"

namespace plat::detail {
namespace {

// A small arrow pointing in a direction (0 up, 1 down, 2 left, 3 right) inside r.
void arrow(Dc dc, const Rect& r, int dir)
{
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // row (or column) i of the arrow, in design pixels from the centre
    for (int i = 0; i < 4; ++i) {
        Rect part;
        switch (dir) {
        // Row i is 2i + 1 pixels wide and one high: the up arrow runs from 1 pixel at y -2 to 7
        // pixels at y 1, and the down arrow mirrors it from y 1 back to y -2.
        case 0: part = {-i, -2 + i, i + 1, -1 + i}; break;
        case 1: part = {-i, 1 - i, i + 1, 2 - i}; break;
        case 2: part = {-2 + i, -i, -1 + i, i + 1}; break;
        default: part = {1 - i, -i, 2 - i, i + 1}; break;
        }
        kit::fill_design(dc, {cx, cy}, part, kit::black);
    }
}

}  // namespace

// The thumb is a square with the bar's thickness as its side, moving between the two square end
// buttons. An empty result means the track is too short to hold it.
Rect scroll_thumb(const Rect& bar, const BarValues& v, bool vertical)
{
    int side = vertical ? bar.width() : bar.height();
    int len = vertical ? bar.height() : bar.width();
    int track = len - 2 * side;
    if (track < side) return {};
    int span = v.max - v.min;
    // The product is widened to long long so it cannot overflow int. A vertical bar 16 wide and
    // 116 high has a track of 84 and a travel of 68, so position 50 in 0 to 100 gives offset 34.
    // With a range of one value the thumb stays at the start.
    int off = span > 0 ? int((long long)(v.pos - v.min) * (track - side) / span) : 0;
    if (vertical) return {bar.left, bar.top + side + off, bar.right, bar.top + side + off + side};
    return {bar.left + side + off, bar.top, bar.left + side + off + side, bar.bottom};
}

void draw_scroll_bar(Dc dc, const Rect& bar, const BarValues& v, bool vertical)
{
    if (bar.empty()) return;
    int side = vertical ? bar.width() : bar.height();
    kit::fill(dc, bar, rgb(224, 224, 224));
    Rect a = vertical ? Rect{bar.left, bar.top, bar.right, bar.top + side}
                      : Rect{bar.left, bar.top, bar.left + side, bar.bottom};
    Rect b = vertical ? Rect{bar.left, bar.bottom - side, bar.right, bar.bottom}
                      : Rect{bar.right - side, bar.top, bar.right, bar.bottom};
    kit::raised_face(dc, a);
    kit::raised_face(dc, b);
    arrow(dc, a, vertical ? 0 : 2);
    arrow(dc, b, vertical ? 1 : 3);
    Rect t = scroll_thumb(bar, v, vertical);
    if (!t.empty()) kit::raised_face(dc, t);
}

}  // namespace plat::detail
