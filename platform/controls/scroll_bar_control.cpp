// Scroll-bar controls: arrows, track and thumb, told to the parent as scroll
// requests; the parent sets the new position itself.
#include <algorithm>

#include "platform/controls/control_kit.h"
#include "platform/controls/controls.h"
#include "platform/controls/registry.h"
#include "platform/detail/scroll_bar_look.h"
#include "platform/input.h"

namespace plat {
namespace {

// Turns mouse presses on a scroll-bar control into scroll requests to its parent, and keeps the
// range and position that the control draws. A press on an arrow or the track sends one request at
// once; a press on the thumb starts a drag, which reports positions as the mouse moves and a final
// one on release. Requests leave pos unchanged: the thumb moves when a set_position message
// arrives, or when a new range forces it. Each record lives from create to destroy.
struct BarState {
    int min = 0, max = 100, pos = 0;
    bool dragging = false;
    // Distance from the start of the thumb to the point where it was pressed, so the thumb does
    // not jump to the mouse.
    int grab = 0;
    // Last position reported in this drag; moves that give the same value send nothing.
    int track_pos = 0;
    bool pressing = false;
};

kit::Records<BarState>& bars()
{
    static kit::Records<BarState> r;
    return r;
}

bool vertical(Window w) { return (get_style(w) & style_bits(scroll_bar::Style::vertical)) != 0; }

struct Geometry {
    int length = 0, thickness = 0, thumb_at = 0;  // thumb_at: start of the thumb along the bar
};

// The same geometry as the window scroll bars (detail/scroll_bar_look.h).
Geometry geometry(Window w, const BarState& s)
{
    Rect c = get_client_rect(w);
    Geometry g;
    g.length = vertical(w) ? c.height() : c.width();
    g.thickness = vertical(w) ? c.width() : c.height();
    Rect t = detail::scroll_thumb(c, {s.min, s.max, s.pos}, vertical(w));
    // With no thumb to draw, its start is taken as the end of the first arrow.
    g.thumb_at = t.empty() ? g.thickness : vertical(w) ? t.top : t.left;
    return g;
}

void send(Window w, unsigned code, int pos)
{
    // The control's id goes along so that the parent can tell which bar is asking.
    send_message(get_parent(w), vertical(w) ? msg::vscroll : msg::hscroll, make_param(code, unsigned(pos)),
                 LParam(w.id));
}

int pos_at(Window w, const BarState& s, int along)
{
    Geometry g = geometry(w, s);
    // The thumb's travel: the length less two arrows and the thumb, each as long as the bar is
    // thick.
    int track = g.length - 3 * g.thickness;
    if (track <= 0 || s.max <= s.min) return s.min;
    int at = std::clamp(along - g.thickness - s.grab, 0, track);
    // Adding half the track rounds to the nearest position, and long long keeps the product from
    // overflowing. With length 200, thickness 16 and range 0 to 100, the track is 152, and at = 76
    // gives (7600 + 76) / 152 = 50.
    return s.min + int(((long long)at * (s.max - s.min) + track / 2) / track);
}

void paint(Window w, BarState& s)
{
    PaintInfo pi;
    Dc dc = begin_paint(w, pi);
    detail::draw_scroll_bar(dc, get_client_rect(w), {s.min, s.max, s.pos}, vertical(w));
    end_paint(w, pi);
}

Result bar_proc(Window w, unsigned m, WParam wp, LParam lp)
{
    if (m == msg::create) {
        if (kit::foreign_style(lp, style_bits(scroll_bar::Style::vertical))) return -1;
        bars().make(w);
        return 0;
    }
    BarState* sp = bars().get(w);
    if (!sp) return default_window_proc(w, m, wp, lp);
    BarState& s = *sp;
    switch (m) {
    case msg::destroy: bars().drop(w); return 0;
    case msg::paint: paint(w, s); return 0;
    case msg::erase_background: return 1;
    case msg::left_down: {
        Point p = param_point(lp);
        int along = vertical(w) ? p.y : p.x;
        Geometry g = geometry(w, s);
        // Capture brings the moves and the release here even when the mouse leaves the control.
        set_capture(w);
        s.pressing = true;
        // A bar too short for two arrows and a thumb cannot be dragged; the press then counts as
        // an arrow or page request.
        if (along >= g.thumb_at && along < g.thumb_at + g.thickness && g.length >= 3 * g.thickness) {
            s.dragging = true;
            s.grab = along - g.thumb_at;
            s.track_pos = s.pos;
            return 0;
        }
        unsigned code = along < g.thickness               ? scroll::line_up
                        : along >= g.length - g.thickness ? scroll::line_down
                        : along < g.thumb_at              ? scroll::page_up
                                                          : scroll::page_down;
        // Sent last, with the press already recorded, because the parent may run any code in
        // reply.
        send(w, code, 0);
        return 0;
    }
    case msg::mouse_move:
        if (s.dragging) {
            Point p = param_point(lp);
            int pos = pos_at(w, s, vertical(w) ? p.y : p.x);
            if (pos != s.track_pos) {
                // Stored before sending, so s is not touched after the parent has run.
                s.track_pos = pos;
                send(w, scroll::thumb_track, pos);
            }
        }
        return 0;
    case msg::left_up:
        if (!s.pressing) return 0;
        s.pressing = false;
        release_capture();
        if (s.dragging) {
            s.dragging = false;
            Point p = param_point(lp);
            send(w, scroll::thumb_position, pos_at(w, s, vertical(w) ? p.y : p.x));
        }
        // The parent may have destroyed the control on the final position, so the record is
        // checked before the end request.
        if (bars().get(w)) send(w, scroll::end, 0);
        return 0;
    case scroll_bar::messages::set_range:
        s.min = int(std::intptr_t(wp));
        // A maximum below the minimum is raised to it, and pos is then pulled inside: position 80
        // becomes 50 when the range shrinks to 0 to 50.
        s.max = std::max(s.min, int(lp));
        s.pos = std::clamp(s.pos, s.min, s.max);
        invalidate(w, false);
        return 1;
    case scroll_bar::messages::get_range:
        if (wp) *reinterpret_cast<int*>(wp) = s.min;
        if (lp) *reinterpret_cast<int*>(lp) = s.max;
        return 1;
    case scroll_bar::messages::set_position: {
        int old = s.pos;
        s.pos = std::clamp(int(std::intptr_t(wp)), s.min, s.max);
        invalidate(w, false);
        return old;
    }
    case scroll_bar::messages::get_position: return s.pos;
    default: return default_window_proc(w, m, wp, lp);
    }
}

}  // namespace

namespace controls_detail {
WindowProc scroll_bar_procedure() { return bar_proc; }
void reset_scroll_bars() { bars().clear(); }
}  // namespace controls_detail

}  // namespace plat
