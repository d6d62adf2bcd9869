// The parts of a window outside its client area, drawn and operated by the layer:
// frame, caption with its buttons, edges and the window scroll bars.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/clock.h"
#include "platform/controls/control_kit.h"
#include "platform/cursor.h"

#include "platform/dc.h"
#include "platform/detail/objects.h"
#include "platform/detail/scroll_bar_look.h"
#include "platform/detail/state.h"
#include "platform/window.h"

namespace plat::detail {

namespace {

// Works out where a window's frame, caption, buttons and scroll bars lie, paints them, and turns
// presses on them into messages or drags. Drawing and hit testing both go through layout_of, so a
// press lands on the rectangle that was painted. A press that starts a drag stores it in
// state().drag; nonclient_drag_move, nonclient_repeat and nonclient_drag_release go on from that
// record and look the window up by id, as a handler may have destroyed it meanwhile. Scrolling
// leaves as vscroll or hscroll messages, while sizing and moving go through move_window.
constexpr int button_size = 14;
constexpr Colour light_grey = rgb(192, 192, 192);
constexpr Colour grey = rgb(128, 128, 128);
constexpr Colour white = rgb(255, 255, 255);
constexpr Colour black = rgb(0, 0, 0);

// Where the parts lie, in window coordinates.
struct Layout {
    // Thickness of the outer frame in pixels, 0 for a window without one. The sunken edges are not
    // counted in it.
    int frame = 0;
    Rect caption;  // empty when none
    // Empty for a bar that is not showing; corner is the square where the two bars meet and needs
    // both.
    Rect vbar, hbar, corner;
    // Filled from the right end of the caption leftwards, so back() is the leftmost button and
    // marks where the title text must stop.
    std::vector<std::pair<Rect, int>> buttons;  // caption buttons: 0 close, 1 maximise, 2 minimise, 3 help
};

Layout layout_of(const WindowRecord& w)
{
    Layout l;
    std::uint32_t style = drawn_style(w), ex_style = drawn_ex_style(w);
    // The insets without scroll bars. Comparing them with the window's actual insets tells which
    // bars are showing.
    Insets base = frame_insets(style, ex_style);
    Insets in = insets_of(w);
    int W = w.rect.width(), H = w.rect.height();
    // A sizing frame wins over the plain border when a style asks for both.
    l.frame = (style & style_sizing_frame) ? system_metric(Metric::sizing_frame_width)
              : ((style & (style_border | style_caption | style_modal_frame)) || (ex_style & ex_dialog_frame))
                  ? system_metric(Metric::border_width)
                  : 0;
    if (style & style_caption) {
        l.caption = {l.frame, l.frame, W - l.frame, l.frame + system_metric(Metric::caption_height)};
        const int size = scaled(button_size), gap = scaled(2);
        // x is the right edge of the next button. With a caption ending at 200, a size of 14 and a
        // gap of 2, the first button covers 184 to 198 and the next 168 to 182; a button the style
        // leaves out takes no room.
        int x = l.caption.right - gap;
        int y = l.caption.top + (l.caption.height() - size) / 2;
        auto add = [&](int kind) {
            l.buttons.push_back({{x - size, y, x, y + size}, kind});
            x -= size + gap;
        };
        if (style & style_system_menu) add(0);
        if (style & style_maximise_box) add(1);
        if (style & style_minimise_box) add(2);
        if (ex_style & ex_context_help) add(3);
    }
    int sb = system_metric(Metric::scroll_bar_thickness);
    // A side inset larger than the frame alone accounts for can only come from a scroll bar on
    // that side.
    bool v = in.right > base.right, h = in.bottom > base.bottom;
    int client_bottom = H - in.bottom, client_right = W - in.right;
    // The bars lie against the client area's right and bottom edges and are as long as that side
    // of the client, which leaves the corner square free.
    if (v) l.vbar = {client_right, in.top, client_right + sb, client_bottom};
    if (h) l.hbar = {in.left, client_bottom, client_right, client_bottom + sb};
    if (v && h) l.corner = {client_right, client_bottom, client_right + sb, client_bottom + sb};
    return l;
}

struct Painter {
    Dc dc;
    void fill(const Rect& r, Colour c) { kit::fill(dc, r, c); }
    void line(Point a, Point b, Colour c) { kit::line(dc, a, b, c); }
    // A raised button face.
    void raised(const Rect& r) { kit::raised_face(dc, r); }
    // A ring a design pixel wide just inside r.
    void frame(const Rect& r, Colour c) { kit::frame_band(dc, r, 0, c); }
};

// Two overlapping windows: what a maximised or minimised window's button gives back.
void restore_glyph(Painter& p, const Rect& r)
{
    const int near = scaled(2), far = scaled(5);
    p.frame({r.left + far, r.top + near, r.right - near, r.bottom - far}, black);
    Rect front{r.left + near, r.top + far, r.right - far, r.bottom - near};
    // Filling before outlining hides the part of the back window that the front one covers.
    p.fill(front, light_grey);
    p.frame(front, black);
}

// One ring of a sunken edge: its left and top sides in one colour, its right
// and bottom in the other (the bottom-left corner the left's, the top-right
// the right's).
void sunken_ring(Dc dc, const Rect& r, int ring, Colour top_left, Colour bottom_right)
{
    kit::edge_band(dc, r, ring, kit::Side::left, 1, 0, top_left);
    kit::edge_band(dc, r, ring, kit::Side::top, 0, 1, top_left);
    kit::edge_band(dc, r, ring, kit::Side::right, 0, 1, bottom_right);
    kit::edge_band(dc, r, ring, kit::Side::bottom, 1, 0, bottom_right);
}

Rect thumb_of(const Rect& bar, const ScrollState& s, bool vertical)
{
    return scroll_thumb(bar, {s.min, s.max, s.pos}, vertical);
}

}  // namespace

namespace {

// The caption's font, deleted however its drawing ends.
struct CaptionFont {
    Font font = create_font(FontSpec{"Helv", -scaled(11), 700});
    ~CaptionFont() { delete_object(font); }
    CaptionFont() = default;
    CaptionFont(const CaptionFont&) = delete;
    CaptionFont& operator=(const CaptionFont&) = delete;
};

void draw_nonclient_parts(WindowRecord& w, Dc dc);

}  // namespace

void draw_nonclient(WindowRecord& w)
{
    // Cleared before drawing, so that a mark set while the drawing runs is kept for the next
    // flush.
    w.nc_dirty = false;
    Dc dc = make_nonclient_dc(w);
    // Memory that cannot be had leaves the frame to be drawn again; the
    // context goes back whatever happens.
    try {
        draw_nonclient_parts(w, dc);
    } catch (const std::bad_alloc&) {
        release_dc(Window{w.id}, dc);
        w.nc_dirty = true;
        // When the drawing was started by taking a message, take_one in platform/queue.cpp catches
        // this and reports it; the mark set above brings the frame back at a later flush.
        throw;
    }
    release_dc(Window{w.id}, dc);
}

namespace {

void draw_nonclient_parts(WindowRecord& w, Dc dc)
{
    Layout l = layout_of(w);
    Painter p{dc};
    int W = w.rect.width(), H = w.rect.height();
    if (l.frame > 0) {
        // a border is a black line; a sizing frame light grey within a grey one
        if (!(drawn_style(w) & style_sizing_frame)) {
            p.frame({0, 0, W, H}, black);
        } else {
            // This covers the whole window rectangle, so the caption, menu bar, edges and scroll
            // bars have to be drawn after it.
            p.fill({0, 0, W, H}, light_grey);
            p.frame({0, 0, W, H}, grey);
        }
    }
    if (!l.caption.empty()) {
        // a child's caption shows active only while it is the active one of its parent (MDI)
        bool active = state().active == top_record(&w)->id && (!w.is_child() || w.caption_active);
        p.fill(l.caption, active ? rgb(0, 0, 128) : grey);
        const CaptionFont caption_font;
        const Font bold = caption_font.font;
        Font old = select_font(dc, bold);
        set_background_mode(dc, BackgroundMode::transparent);
        set_text_colour(dc, white);
        set_text_align(dc, align_left | align_top);
        int th = font_metrics(bold).height;
        Rect text_box{l.caption.left + 4, l.caption.top,
                      l.buttons.empty() ? l.caption.right : l.buttons.back().first.left, l.caption.bottom};
        // A long title is cut off at the leftmost button instead of running under it.
        intersect_clip_rect(dc, text_box);
        // Centres the text in the bar: a font 14 high in a caption 20 high starts 3 below the
        // caption's top.
        text_out(dc, {text_box.left, l.caption.top + (l.caption.height() - th) / 2}, w.text);
        remove_clip(dc);
        // The earlier font goes back into the context before caption_font deletes this one at the
        // end of the block.
        select_font(dc, old);
        for (auto& [r, kind] : l.buttons) {
            p.raised(r);
            int cx = r.left + r.width() / 2, cy = r.top + r.height() / 2;
            // the glyphs three design pixels in from the button's sides
            const int s = scaled(1), in = scaled(3);
            switch (kind) {
            case 0:
                p.line({r.left + in, r.top + in}, {r.right - in, r.bottom - in}, black);
                // Mirror image of the stroke above. On a 14 pixel button at 0, with in 3 and s 1,
                // the first runs from (3, 3) to (11, 11) and this one from (10, 3) to (2, 11),
                // which is x taken to 13 - x.
                p.line({r.right - in - s, r.top + in}, {r.left + in - s, r.bottom - in}, black);
                break;
            case 1:
                // The glyph shows what the button will do: nonclient_press sends restore for a
                // maximised window and maximise otherwise.
                if (w.maximised) restore_glyph(p, r);
                else p.frame({r.left + in, r.top + in, r.right - in, r.bottom - in}, black);
                break;
            case 2:
                if (w.minimised) restore_glyph(p, r);
                else p.fill({r.left + in, r.bottom - in - s, r.right - in - s, r.bottom - in}, black);
                break;
            // Kind 3, the help button. The text is centred on cx by its alignment, so half the
            // text height is taken off for the vertical position alone.
            default:
                set_text_colour(dc, black);
                set_text_align(dc, align_centre | align_top);
                text_out(dc, {cx, cy - th / 2}, "?");
                break;
            }
        }
    }
    // top runs down the window as parts are placed. With a frame of 4, a caption of 20 and a menu
    // bar of 20 it is 24 here and 44 after the menu, and the sunken edges begin there.
    int top = l.caption.empty() ? l.frame : l.caption.bottom;
    if (w.menu && !w.is_child()) {
        int mh = system_metric(Metric::menu_bar_height);
        draw_menu_bar(w, dc, {l.frame, top, W - l.frame, top + mh});
        top += mh;
    }
    if (w.ex_style & ex_client_edge) {
        // two rings: grey over white outside, black over light grey within
        Rect e{l.frame, top, W - l.frame, H - l.frame};
        sunken_ring(dc, e, 0, grey, white);
        sunken_ring(dc, e, 1, black, light_grey);
    }
    if (w.ex_style & ex_static_edge) {
        // With both edge styles the static edge lies inside the client edge, so it moves in by
        // that edge's width on each side.
        int d = (w.ex_style & ex_client_edge) ? system_metric(Metric::client_edge_width) : 0;
        Rect e{l.frame + d, top + d, W - l.frame - d, H - l.frame - d};
        sunken_ring(dc, e, 0, grey, white);
    }
    draw_scroll_bar(dc, l.vbar, {w.vbar.min, w.vbar.max, w.vbar.pos}, true);
    draw_scroll_bar(dc, l.hbar, {w.hbar.min, w.hbar.max, w.hbar.pos}, false);
    if (!l.corner.empty()) p.fill(l.corner, light_grey);
}

}  // namespace

namespace {

// Gives coordinates from the window's outer top-left corner, as layout_of uses. w.rect would not
// serve here, since a child's rectangle is relative to its parent's client area.
Point to_window(const WindowRecord& w, Point screen)
{
    Rect r = get_window_rect(Window{w.id});
    return {screen.x - r.left, screen.y - r.top};
}

// Runs the window procedure at once instead of posting. The window may be gone on return, so this
// takes an id, and a caller that goes on must look the window up again.
void send_scroll(std::uint32_t window, bool vertical, unsigned code, int pos)
{
    call_proc(window, vertical ? msg::vscroll : msg::hscroll, make_param(code, unsigned(pos)), 0);
}

// Turns a pointer position into a scroll position. The thumb's travel is the bar's length less two
// arrows and the thumb, taken as sb long each; grab is how far into the thumb it was seized. For a
// bar 148 long, sb 16 and range 0 to 50, the travel is 100; a pointer at 76 with grab 10 gives at
// 50 and position 25.
int pos_from_pointer(const WindowRecord& w, bool vertical, Point screen, int grab)
{
    Layout l = layout_of(w);
    Rect bar = vertical ? l.vbar : l.hbar;
    const ScrollState& s = vertical ? w.vbar : w.hbar;
    int sb = system_metric(Metric::scroll_bar_thickness);
    Point p = to_window(w, screen);
    int track = (vertical ? bar.height() : bar.width()) - 3 * sb;
    // A bar too short for the thumb to move, or an empty range, gives the minimum; this also keeps
    // the division below from dividing by zero.
    if (track <= 0 || s.max <= s.min) return s.min;
    int at = (vertical ? p.y - bar.top : p.x - bar.left) - sb - grab;
    // A pointer dragged past either end holds the thumb at that end.
    at = std::clamp(at, 0, track);
    // Half the travel is added to round to the nearest position, and the product is formed in long
    // long so that a wide range does not overflow int.
    return s.min + int(((long long)at * (s.max - s.min) + track / 2) / track);
}

}  // namespace

namespace {

// A held arrow or page press waits this long before its first repeat; the shorter interval below
// applies from then on.
constexpr std::uint32_t repeat_delay_ms = 400;
constexpr std::uint32_t repeat_interval_ms = 50;

}  // namespace

// Maximised, a window fills its parent's client area (or the screen); restored, it goes back.
void set_maximised(WindowRecord& w, bool on)
{
    // Without this check a second maximise would toggle the window back.
    if (w.maximised == on) return;
    std::uint32_t id = w.id;
    Rect target;
    if (w.maximised) {
        target = w.restore_rect;
    } else {
        w.restore_rect = w.rect;
        // A child whose parent cannot be found is sized to the screen like a top-level window.
        Size area = w.is_child() && find(w.parent)
                        ? client_size_of(*find(w.parent))
                        : Size{system_metric(Metric::screen_width), system_metric(Metric::screen_height)};
        // The origin is 0, 0 in both cases because a child's rectangle is measured from its
        // parent's client area.
        target = {0, 0, area.width, area.height};
    }
    // Changed before move_window, so whatever the move sets off sees the new state.
    w.maximised = !w.maximised;
    w.nc_dirty = true;
    move_window(Window{id}, target.left, target.top, target.width(), target.height(), true);
}

// Marks the window and its descendants without drawing; flush_nonclient draws the visible ones
// later.
void mark_nonclient_dirty(WindowRecord& w)
{
    w.nc_dirty = true;
    for (auto c : w.children)
        if (auto* ch = find(c)) mark_nonclient_dirty(*ch);
}

Result default_system_command(WindowRecord& w, WParam what)
{
    Window win{w.id};
    if (w.desktop && state().screen) {
        // the desktop window is minimised, maximised and restored; the frame follows its events
        Screen& screen = *state().screen;
        switch (what) {
        case window_command::minimise: screen.minimise(); return 0;
        case window_command::maximise: screen.maximise(); return 0;
        case window_command::restore: screen.restore(); return 0;
        // Other commands, close among them, are handled below as for any window.
        default: break;
        }
    }
    switch (what) {
    // Posted, so the window is closed from the message loop once the present handler has returned,
    // not in the middle of it.
    case window_command::close: post_message(win, msg::close); return 0;
    case window_command::minimise: show_window(win, Show::minimise); return 0;
    case window_command::maximise:
        if (w.minimised) show_window(win, Show::restore);
        // The window is looked up again in case it did not outlive show_window, after which w may
        // refer to nothing.
        if (auto* again = find(win)) set_maximised(*again, true);
        return 0;
    case window_command::restore:
        // One state is undone at a time: for a minimised window set_maximised is not reached, so
        // it is not asked to leave the maximised state by the same command.
        if (w.minimised) show_window(win, Show::restore);
        else set_maximised(w, false);
        return 0;
    default: return 0;
    }
}

namespace {

// Which edges of a sizing frame a window point lies on (0: none); near a corner both.
unsigned sizing_edges(const WindowRecord& w, Point p)
{
    if (!(w.style & style_sizing_frame)) return 0;
    auto& st = state();
    if (w.id == st.frame && st.screen && st.screen->frame_fills_screen()) return 0;  // the desktop sizes this one
    int f = system_metric(Metric::sizing_frame_width), corner = 16;
    int W = w.rect.width(), H = w.rect.height();
    bool in_band = p.x < f || p.y < f || p.x >= W - f || p.y >= H - f;
    if (!in_band || p.x < 0 || p.y < 0 || p.x >= W || p.y >= H) return 0;
    // The bits are 1 left, 2 top, 4 right and 8 bottom, the same that nonclient_drag_move tests.
    unsigned e = 0;
    if (p.x < corner) e |= 1;
    if (p.x >= W - corner) e |= 4;
    if (p.y < corner) e |= 2;
    if (p.y >= H - corner) e |= 8;
    // along a side, away from the corners, only that side moves
    if (p.x >= f && p.x < W - f) e &= ~5u;
    if (p.y >= f && p.y < H - f) e &= ~10u;
    return e;
}

}  // namespace

// Picks the cursor from the sum of the edge bits: 3 is left and top, 12 right and bottom, which
// share one diagonal; 6 is top and right, 9 left and bottom, which share the other. No edge gives
// the arrow.
Cursor nonclient_cursor(const WindowRecord& w, Point screen)
{
    switch (sizing_edges(w, to_window(w, screen))) {
    case 1:
    case 4: return stock_cursor(StockCursor::size_we);
    case 2:
    case 8: return stock_cursor(StockCursor::size_ns);
    case 3:
    case 12: return stock_cursor(StockCursor::size_nwse);
    case 6:
    case 9: return stock_cursor(StockCursor::size_nesw);
    default: return stock_cursor(StockCursor::arrow);
    }
}

// Tries the menu bar, scroll bars, caption buttons, sizing frame and caption in that order, and
// the first hit wins, so a button is not taken for the caption it lies in. Returns 1 when the
// press was used. Sent messages may destroy the window, so w is not touched after them.
int nonclient_press(WindowRecord& w, Point screen, int button)
{
    if (button != 1) return 0;
    Layout l = layout_of(w);
    Point p = to_window(w, screen);
    if (w.menu && !w.is_child() && menu_bar_press(w, p)) return 1;
    auto& st = state();
    int sb = system_metric(Metric::scroll_bar_thickness);
    for (bool vertical : {true, false}) {
        Rect bar = vertical ? l.vbar : l.hbar;
        if (!bar.contains(p)) continue;
        const ScrollState& s = vertical ? w.vbar : w.hbar;
        int along = vertical ? p.y - bar.top : p.x - bar.left;
        int len = vertical ? bar.height() : bar.width();
        Rect thumb = thumb_of(bar, s, vertical);
        NonClientDrag d;
        d.kind = NonClientDrag::Kind::scroll;
        d.window = w.id;
        d.vertical = vertical;
        if (thumb.contains(p)) {
            d.code = scroll::thumb_track;
            // Keeping the distance into the thumb stops it from jumping to the pointer at the
            // first move.
            d.grab = vertical ? p.y - thumb.top : p.x - thumb.left;
            // Starting from the present position means no message goes out until the pointer has
            // moved far enough to change it.
            d.track_pos = s.pos;
            st.drag = d;
            return 1;
        }
        int thumb_at = vertical ? thumb.top - bar.top : thumb.left - bar.left;
        // The arrows are tested before the page areas. On a bar 200 long with sb 16 and the thumb
        // at 60, a press at 10 is line_up, 190 line_down, 40 page_up and 120 page_down.
        d.code = along < sb          ? scroll::line_up
                 : along >= len - sb ? scroll::line_down
                 : along < thumb_at  ? scroll::page_up
                                     : scroll::page_down;
        d.next_repeat = tick_count() + repeat_delay_ms;
        // The drag is stored before the first step is sent, so it is complete if the handler takes
        // messages itself. Further steps come from nonclient_repeat.
        st.drag = d;
        send_scroll(w.id, vertical, d.code, 0);
        return 1;
    }
    for (auto& [r, kind] : l.buttons) {
        if (!r.contains(p)) continue;
        using namespace window_command;
        // Help sends no command here: the next press that reaches a window is turned into a help
        // message by button in platform/queue.cpp.
        if (kind == 3) state().help_mode = true;
        else
            call_proc(w.id, msg::system_command,
                      kind == 0   ? close
                      : kind == 1 ? (w.maximised ? restore : maximise)
                                  : (w.minimised ? restore : minimise),
                      0);
        return 1;
    }
    if (unsigned edges = sizing_edges(w, p)) {
        NonClientDrag d;
        d.kind = NonClientDrag::Kind::size;
        d.window = w.id;
        d.edges = edges;
        // Sizing is reckoned from the rectangle and pointer at the start of the drag, so moves
        // held back by the minimum size do not leave the edge out of step with the pointer.
        d.start_rect = w.rect;
        d.start_pointer = screen;
        st.drag = d;
        return 1;
    }
    if (l.caption.contains(p)) {
        // a double-click on the caption maximises, and restores a maximised or minimised window
        std::uint32_t now = tick_count();
        // The unsigned difference stays right when the tick counter wraps round to 0.
        bool dbl = st.last_caption_window == w.id && now - st.last_caption_time <= double_click_ms &&
                   std::abs(screen.x - st.last_caption_point.x) <= 4 &&
                   std::abs(screen.y - st.last_caption_point.y) <= 4;
        // Forgetting the window after a double-click makes a third quick click the first of a new
        // pair.
        st.last_caption_window = dbl ? 0 : w.id;
        st.last_caption_time = now;
        st.last_caption_point = screen;
        if (dbl && (w.minimised || w.maximised || (w.style & style_maximise_box))) {
            call_proc(w.id, msg::system_command,
                      w.minimised || w.maximised ? window_command::restore : window_command::maximise, 0);
            return 1;
        }
        NonClientDrag d;
        d.kind = NonClientDrag::Kind::caption;
        d.window = w.id;
        // Window coordinates of the seized point; nonclient_drag_move keeps this point under the
        // pointer.
        d.grab_point = p;
        st.drag = d;
        return 1;
    }
    return 0;
}

void nonclient_drag_move(Point screen)
{
    auto& d = state().drag;
    auto* w = find(d.window);
    // The drag has to be dropped here, since mouse_move sends no moves to windows while one is
    // set.
    if (!w) {
        d = NonClientDrag{};
        return;
    }
    if (d.kind == NonClientDrag::Kind::size) {
        int dx = screen.x - d.start_pointer.x, dy = screen.y - d.start_pointer.y;
        Rect r = d.start_rect;
        Insets in = frame_insets(w->style, w->ex_style);
        // The least width leaves room between the insets for two caption heights; the least height
        // is the insets alone, a client area of no height.
        int min_w = in.left + in.right + 2 * system_metric(Metric::caption_height);
        int min_h = in.top + in.bottom;
        // The moving edge is limited against the opposite one, which stays put. With left 100,
        // right 300 and min_w 80, a dx of 150 gives 220, not 250.
        if (d.edges & 1) r.left = std::min(r.left + dx, r.right - min_w);
        if (d.edges & 4) r.right = std::max(r.right + dx, r.left + min_w);
        if (d.edges & 2) r.top = std::min(r.top + dy, r.bottom - min_h);
        if (d.edges & 8) r.bottom = std::max(r.bottom + dy, r.top + min_h);
        move_window(Window{w->id}, r.left, r.top, r.width(), r.height(), true);
        return;
    }
    if (d.kind == NonClientDrag::Kind::caption) {
        Point parent_origin{0, 0};
        if (w->is_child())
            if (auto* par = find(w->parent)) parent_origin = client_origin_on_screen(*par);
        // Screen position, less the parent's client origin for a child, less the seized point:
        // pointer 350, origin 100 and grab 30 give x 220.
        int x = screen.x - parent_origin.x - d.grab_point.x, y = screen.y - parent_origin.y - d.grab_point.y;
        move_window(Window{w->id}, x, y, w->rect.width(), w->rect.height(), true);
        return;
    }
    // Held arrow and page presses ignore pointer moves; their steps come from the clock.
    if (d.code == scroll::thumb_track) {
        int pos = pos_from_pointer(*w, d.vertical, screen, d.grab);
        if (pos != d.track_pos) {
            d.track_pos = pos;
            send_scroll(w->id, d.vertical, scroll::thumb_track, pos);
        }
    }
}

// Sends the next step of a held arrow or page press once it is due. take_other calls this after
// the queues have yielded nothing, so repeats do not pile up ahead of waiting messages.
void nonclient_repeat()
{
    auto& d = state().drag;
    if (d.kind != NonClientDrag::Kind::scroll || d.code == scroll::thumb_track || !find(d.window)) return;
    std::uint32_t now = tick_count();
    // The signed difference works across the wrap of the counter: with next_repeat 16 ticks before
    // the wrap and now at 5, it is 21, so the step is due.
    if (std::int32_t(now - d.next_repeat) < 0) return;
    // Counted from now and not from the missed time, so a slow handler is not followed by a burst
    // of steps.
    d.next_repeat = now + repeat_interval_ms;
    send_scroll(d.window, d.vertical, d.code, 0);
}

void nonclient_drag_release(Point screen)
{
    // the release point counts as the drag's last position
    if (state().drag.kind != NonClientDrag::Kind::scroll) nonclient_drag_move(screen);
    NonClientDrag d = state().drag;
    // Cleared before any message below goes out, so handlers see no drag, and one they start is
    // not wiped. The copy in d serves for the rest.
    state().drag = NonClientDrag{};
    // a child moved or sized by the user: its parent hears of the new place
    if (auto* w = find(d.window); w && w->is_child() && d.kind != NonClientDrag::Kind::scroll)
        call_proc(w->parent, msg::parent_notify, make_param(msg::size, unsigned(w->control_id)), 0);
    if (!find(d.window) || d.kind != NonClientDrag::Kind::scroll) return;
    if (d.code == scroll::thumb_track) {
        // The thumb's final position goes out as thumb_position even when it equals the last one
        // tracked; the end message follows.
        int pos = pos_from_pointer(*find(d.window), d.vertical, screen, d.grab);
        send_scroll(d.window, d.vertical, scroll::thumb_position, pos);
    }
    // Looked up once more because the thumb_position handler may have destroyed the window.
    if (find(d.window)) send_scroll(d.window, d.vertical, scroll::end, 0);
}

}  // namespace plat::detail
