// Window geometry: non-client insets, client areas, coordinates, visibility,
// moving and hit testing.
#include <algorithm>

#include "platform/detail/state.h"
#include "platform/display_scale.h"
#include "platform/metrics.h"
#include "platform/window.h"

namespace plat {

namespace {
// The parts' sizes at 96 dots per inch; the desktop's scale makes them larger.
int caption_height() { return scaled(18); }
int border_width() { return scaled(1); }
int sizing_frame_width() { return scaled(4); }
int scroll_bar_thickness() { return scaled(16); }
int client_edge_width() { return scaled(2); }
int static_edge_width() { return scaled(1); }
int menu_bar_height() { return scaled(19); }
}  // namespace

int system_metric(Metric m)
{
    switch (m) {
    case Metric::caption_height: return caption_height();
    case Metric::border_width: return border_width();
    case Metric::sizing_frame_width: return sizing_frame_width();
    case Metric::scroll_bar_thickness: return scroll_bar_thickness();
    case Metric::client_edge_width: return client_edge_width();
    case Metric::static_edge_width: return static_edge_width();
    case Metric::menu_bar_height: return menu_bar_height();
    case Metric::screen_width: return detail::state().screen ? detail::state().screen->size().width : 0;
    case Metric::screen_height: return detail::state().screen ? detail::state().screen->size().height : 0;
    }
    return 0;
}

// The sizing frame replaces the plain border, while the two edges add up on top of either; the
// caption counts at the top alone. With the scale at 1, a caption and a client edge without a
// sizing frame give 1 + 2 = 3 at each side and 3 + 18 = 21 at the top.
Insets frame_insets(std::uint32_t style, std::uint32_t ex_style)
{
    int frame = 0;
    if (style & style_sizing_frame) frame = sizing_frame_width();
    else if ((style & (style_border | style_caption | style_modal_frame)) || (ex_style & ex_dialog_frame))
        frame = border_width();
    int edge = 0;
    if (ex_style & ex_client_edge) edge += client_edge_width();
    if (ex_style & ex_static_edge) edge += static_edge_width();
    int side = frame + edge;
    Insets in{side, side, side, side};
    if (style & style_caption) in.top += caption_height();
    return in;
}

// Scroll bars count by style alone, without the test for room in insets_of, and a menu bar is not
// counted. With the scale at 1, {0, 0, 200, 100} with a caption, a sizing frame and a vertical bar
// becomes {-4, -22, 220, 104}.
Rect adjust_window_rect(const Rect& client, std::uint32_t style, std::uint32_t ex_style)
{
    Insets in = frame_insets(style, ex_style);
    Rect r{client.left - in.left, client.top - in.top, client.right + in.right, client.bottom + in.bottom};
    if (style & style_vscroll) r.right += scroll_bar_thickness();
    if (style & style_hscroll) r.bottom += scroll_bar_thickness();
    return r;
}

namespace detail {

namespace {
// Parts the desktop draws around its window. drawn_style and drawn_ex_style take these bits out
// and desktop_decorations keeps only these, so no part is counted both inside and outside the
// picture.
constexpr std::uint32_t decoration_styles = style_caption | style_sizing_frame | style_border | style_modal_frame |
                                            style_system_menu | style_minimise_box | style_maximise_box;
constexpr std::uint32_t decoration_ex_styles = ex_dialog_frame | ex_context_help;
}  // namespace

std::uint32_t drawn_style(const WindowRecord& w) { return w.desktop ? w.style & ~decoration_styles : w.style; }

std::uint32_t drawn_ex_style(const WindowRecord& w)
{
    return w.desktop ? w.ex_style & ~decoration_ex_styles : w.ex_style;
}

Insets desktop_decorations(std::uint32_t style, std::uint32_t ex_style)
{
    return frame_insets(style & decoration_styles, ex_style & decoration_ex_styles);
}

}  // namespace detail

// The point counts from the usable area's corner, and a larger frame is cut to that area first. In
// {0, 25, 1280, 745}, a frame of 400 by 300 at (1000, 10) has x limited to 880 and y at 35, giving
// {880, 35, 1280, 335}.
Rect frame_placement(Point where, Size outer, const Rect& usable)
{
    const int width = std::min(outer.width, usable.width()), height = std::min(outer.height, usable.height());
    const int x = std::clamp(usable.left + where.x, usable.left, std::max(usable.left, usable.right - width));
    const int y = std::clamp(usable.top + where.y, usable.top, std::max(usable.top, usable.bottom - height));
    return {x, y, x + width, y + height};
}

namespace detail {

// Takes the decorations off the size of the whole window: with the scale at 1, 400 by 300 with a
// sizing frame and a caption leaves 392 by 274. The usable area limits it so that the decorations
// still fit around it.
Size desktop_size_for(std::uint32_t style, std::uint32_t ex_style, Size window)
{
    Insets d = desktop_decorations(style, ex_style);
    Size s{window.width - d.left - d.right, window.height - d.top - d.bottom};
    if (auto& screen = state().screen) {
        Rect u = screen->usable_area();
        s.width = std::min(s.width, u.width() - d.left - d.right);
        s.height = std::min(s.height, u.height() - d.top - d.bottom);
    }
    return {std::max(1, s.width), std::max(1, s.height)};
}

// The size message goes last, when the rectangle and the surface already fit it. An unchanged size
// returns early, without a redraw or a message.
void fit_frame_to_screen(Size s)
{
    auto* f = find(state().frame);
    if (!f || !f->desktop || f->rect == (Rect{0, 0, s.width, s.height})) return;
    f->rect = {0, 0, s.width, s.height};
    ensure_surface(*f);
    f->nc_dirty = true;
    if (f->visible) invalidate(Window{f->id}, true);
    mark_screen_dirty();
    send_size_if_changed(*f);
}

Insets insets_of(const WindowRecord& w)
{
    Insets in = frame_insets(drawn_style(w), drawn_ex_style(w));
    if (w.menu && !w.is_child()) in.top += menu_bar_height();
    if (w.minimised) return in;  // an icon is its caption alone
    Size outer{w.rect.width(), w.rect.height()};
    // a bar is only shown while there is room for it
    if (w.vbar.shown && outer.width - in.left - in.right >= scroll_bar_thickness()) in.right += scroll_bar_thickness();
    // The two bars do not affect each other's test. With the scale at 1, a height of 40 with 1 at
    // top and bottom leaves 38, enough for 16, and the client area keeps 22.
    if (w.hbar.shown && outer.height - in.top - in.bottom >= scroll_bar_thickness()) in.bottom += scroll_bar_thickness();
    return in;
}

Size client_size_of(const WindowRecord& w)
{
    if (w.minimised) return {0, 0};
    Insets in = insets_of(w);
    return {std::max(0, w.rect.width() - in.left - in.right), std::max(0, w.rect.height() - in.top - in.bottom)};
}

// The climb stops at the last window found when a parent is gone, so the result is null only for a
// null argument; client_origin_on_screen relies on that.
WindowRecord* top_record(WindowRecord* w)
{
    while (w && w->is_child()) {
        WindowRecord* p = find(w->parent);
        if (!p) break;
        w = p;
    }
    return w;
}

// Recurses together with client_origin_in_top: a child's rectangle counts from its parent's client
// area, so each level adds its own place and the parent's insets. A child at (10, 10) in a
// top-level window with insets of 4 left and 22 top is at (14, 32).
Point window_origin_in_top(const WindowRecord& w)
{
    if (!w.is_child()) return {0, 0};
    const WindowRecord* p = find(w.parent);
    if (!p) return {0, 0};
    Point o = client_origin_in_top(*p);
    return {o.x + w.rect.left, o.y + w.rect.top};
}

Point client_origin_in_top(const WindowRecord& w)
{
    Point o = window_origin_in_top(w);
    Insets in = insets_of(w);
    return {o.x + in.left, o.y + in.top};
}

Point client_origin_on_screen(const WindowRecord& w)
{
    const WindowRecord* t = top_record(const_cast<WindowRecord*>(&w));
    Point o = client_origin_in_top(w);
    return {o.x + t->rect.left, o.y + t->rect.top};
}

// A hidden, minimised or dying ancestor hides everything below it, and a child whose parent cannot
// be found counts as hidden.
bool visible_chain(const WindowRecord& w)
{
    const WindowRecord* r = &w;
    while (r) {
        // a minimised child shows as its icon, but nothing inside it shows
        if (!r->visible || r->destroying || (r->minimised && (!r->is_child() || r != &w))) return false;
        if (!r->is_child()) return true;
        r = find(r->parent);
    }
    return false;
}

namespace {
Rect window_rect_in_top(const WindowRecord& w)
{
    Point o = window_origin_in_top(w);
    return {o.x, o.y, o.x + w.rect.width(), o.y + w.rect.height()};
}
Rect client_rect_in_top(const WindowRecord& w)
{
    Point o = client_origin_in_top(w);
    Size s = client_size_of(w);
    return {o.x, o.y, o.x + s.width, o.y + s.height};
}
}  // namespace

// The result is in the coordinates of the top-level window, whose surface its children share. The
// rectangle is first cut by every level above, then loses the window's own visible children.
Region visible_region(const WindowRecord& w, bool client_only)
{
    if (!visible_chain(w)) return Region();
    Region r(client_only ? client_rect_in_top(w) : window_rect_in_top(w));
    const WindowRecord* cur = &w;
    while (cur->is_child()) {
        const WindowRecord* p = find(cur->parent);
        if (!p) break;
        r.intersect(client_rect_in_top(*p));
        // Siblings listed earlier lie in front, so the loop stops at the window itself: of
        // children A, B and C, B loses A's rectangle but not C's. As cur climbs, windows in front
        // of an ancestor are taken out too.
        for (auto s : p->children) {
            if (s == cur->id) break;
            if (auto* sib = find(s); sib && sib->visible) r.subtract(window_rect_in_top(*sib));
        }
        cur = p;
    }
    Size top = cur->surface.size();
    r.intersect(Rect{0, 0, top.width, top.height});
    // a child shows only inside this window's client area, so only that part of
    // it is taken out: the frame and edges under a child's overhang are still ours
    Rect inside = client_rect_in_top(w);
    for (auto c : w.children)
        if (auto* ch = find(c); ch && ch->visible) r.subtract(intersect(window_rect_in_top(*ch), inside));
    return r;
}

void send_size_if_changed(WindowRecord& w)
{
    Size s = client_size_of(w);
    // Compared with the last size announced, so a mere move sends nothing. A minimised window
    // returns without storing its 0 by 0, so restoring it to the same size sends nothing either.
    if (s == w.client_size_sent || w.minimised) return;
    // Stored before the call, because the procedure may resize the window and come back here;
    // stored afterwards, the older size would overwrite the newer one.
    w.client_size_sent = s;
    call_proc(w.id, msg::size, w.maximised ? size_maximised : size_restored,
              LParam(make_param(unsigned(s.width), unsigned(s.height))));
}

void ensure_surface(WindowRecord& top)
{
    Size want{std::max(1, top.rect.width()), std::max(1, top.rect.height())};
    if (top.surface.s && top.surface.size() == want) return;
    Surface fresh(want);
    cairo_t* cr = cairo_create(fresh.s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The old picture stays at the top left until the redraw: growing from 100 to 150 wide leaves
    // a white strip of 50 at the right, and shrinking cuts the picture.
    if (top.surface.s) {
        cairo_set_source_surface(cr, top.surface.s, 0, 0);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    top.surface = std::move(fresh);
}

void expose_in_parent(const WindowRecord& child, const Rect& area_in_parent)
{
    if (auto* p = find(child.parent)) invalidate(Window{p->id}, &area_in_parent, true);
}

}  // namespace detail

using namespace detail;

int move_window(Window window, int x, int y, int width, int height, bool repaint)
{
    auto* w = find(window);
    if (!w) return 0;
    if (w->desktop) {
        // the desktop window takes the size; the window manager keeps its place
        Size s = desktop_size_for(w->style, w->ex_style, {width, height});
        state().screen->resize(s);
        fit_frame_to_screen(s);
        return 1;
    }
    Rect old = w->rect;
    Rect now{x, y, x + std::max(0, width), y + std::max(0, height)};
    if (old == now) return 1;
    w->rect = now;
    if (!w->is_child()) {
        ensure_surface(*w);
        mark_screen_dirty();
    }
    bool resized = old.width() != now.width() || old.height() != now.height();
    // The old value is kept in, so that a move without a resize does not cancel a frame redraw
    // still waiting.
    w->nc_dirty = w->nc_dirty || resized;
    // The repaint flag matters only for a child. A top-level window that merely moves keeps its
    // picture, and mark_screen_dirty above is enough for it.
    if (w->visible) {
        if (w->is_child() && repaint) {
            // one retained picture per top-level window: a moved child is drawn again
            expose_in_parent(*w, old);
            invalidate(window, true);
        } else if (!w->is_child() && resized) {
            // a resized top-level window has a new picture to fill
            invalidate(window, true);
        }
    }
    send_size_if_changed(*w);
    return 1;
}

Rect get_window_rect(Window window)
{
    auto* w = find(window);
    if (!w) return {};
    auto* t = top_record(w);
    Point o = window_origin_in_top(*w);
    o.x += t->rect.left;
    o.y += t->rect.top;
    return {o.x, o.y, o.x + w->rect.width(), o.y + w->rect.height()};
}

bool desktop_frame_rect(Rect& outer)
{
    auto& st = state();
    auto* f = find(st.frame);
    return f && f->desktop && st.screen && st.screen->frame_outer_rect(outer);
}

Rect get_client_rect(Window window)
{
    auto* w = find(window);
    if (!w) return {};
    Size s = client_size_of(*w);
    return {0, 0, s.width, s.height};
}

Point client_to_screen(Window window, Point p)
{
    auto* w = find(window);
    if (!w) return p;
    Point o = client_origin_on_screen(*w);
    return {p.x + o.x, p.y + o.y};
}

Point screen_to_client(Window window, Point p)
{
    auto* w = find(window);
    if (!w) return p;
    Point o = client_origin_on_screen(*w);
    return {p.x - o.x, p.y - o.y};
}

namespace {

// The deepest visible child under a point of the window's client area.
WindowRecord* deepest_at(WindowRecord* w, Point screen, bool enabled_only)
{
    // Each round goes one level down and converts the point again, since a child's rectangle
    // counts from the client area holding it. A point on the frame or a scroll bar ends the search
    // at that window, as does a minimised child, whose client area is empty.
    for (;;) {
        Point c = screen_to_client(Window{w->id}, screen);
        Size cs = client_size_of(*w);
        if (c.x < 0 || c.y < 0 || c.x >= cs.width || c.y >= cs.height) return w;
        WindowRecord* hit = nullptr;
        for (auto id : w->children) {
            auto* ch = find(id);
            if (ch && ch->visible && !ch->destroying && ch->rect.contains(c)) {
                hit = ch;
                break;
            }
        }
        // A disabled child still covers the siblings behind it: the point goes to the window that
        // holds them, not to the next sibling.
        if (!hit || (enabled_only && !hit->enabled)) return w;
        w = hit;
    }
}

}  // namespace

Window window_from_point(Point screen)
{
    for (auto t : state().top_levels) {
        auto* w = find(t);
        if (!w || !w->visible || w->minimised || w->destroying || !w->rect.contains(screen)) continue;
        // A disabled window blocks the ones after it in the list, so the answer is no window at
        // all.
        if (!w->enabled) return {};
        return Window{deepest_at(w, screen, true)->id};
    }
    return {};
}

// Looks one level down only, and hidden or disabled children count as well. A point on no child
// gives the parent itself, while one outside the client area gives no window.
Window child_window_from_point(Window parent, Point client)
{
    auto* w = find(parent);
    if (!w) return {};
    Size cs = client_size_of(*w);
    if (client.x < 0 || client.y < 0 || client.x >= cs.width || client.y >= cs.height) return {};
    for (auto id : w->children)
        if (auto* ch = find(id); ch && ch->rect.contains(client)) return Window{id};
    return parent;
}

}  // namespace plat
