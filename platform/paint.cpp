// Update regions: invalidating, validating and finding what needs painting.
#include "platform/detail/state.h"
#include "platform/window.h"

namespace plat {
namespace detail {

namespace {

// Records which parts of windows need painting and finds the next window to paint. invalidate adds
// to a window's update region and passes the area on to the visible children it overlaps; painting
// then waits until a message is taken or update_window calls the window procedures directly.
// Frames are kept apart under the nc_dirty mark, and flush_nonclient draws them before client
// areas are painted.
WindowRecord* needing_paint_in(WindowRecord* w)
{
    if (!w || !visible_chain(*w)) return nullptr;
    if (!w->update.empty()) return w;
    for (auto c : w->children)
        if (auto* r = needing_paint_in(find(c))) return r;
    return nullptr;
}

void flush_nonclient_in(WindowRecord* w)
{
    if (!w || !visible_chain(*w)) return;
    if (w->nc_dirty) draw_nonclient(*w);
    for (auto c : w->children) flush_nonclient_in(find(c));
}

void collect(WindowRecord* w, std::vector<std::uint32_t>& out)
{
    if (!w) return;
    out.push_back(w->id);
    for (auto c : w->children) collect(find(c), out);
}

}  // namespace

WindowRecord* window_needing_paint()
{
    auto& tl = state().top_levels;
    // mouse_target searches this list from the front, so the front is topmost; going backwards
    // paints the lowest windows first.
    for (auto it = tl.rbegin(); it != tl.rend(); ++it)
        if (auto* r = needing_paint_in(find(*it))) return r;
    return nullptr;
}

void flush_nonclient()
{
    // A copy, so the loop holds even if the list changes while frames are drawn.
    auto tl = state().top_levels;
    for (auto it = tl.rbegin(); it != tl.rend(); ++it) flush_nonclient_in(find(*it));
}

}  // namespace detail

using namespace detail;

void invalidate(Window window, const Rect* area, bool erase)
{
    auto* w = find(window);
    if (!w || !w->visible) return;
    Size cs = client_size_of(*w);
    Rect client{0, 0, cs.width, cs.height};
    Rect a = area ? intersect(*area, client) : client;
    if (!area) w->nc_dirty = true;
    if (!a.empty()) {
        w->update.add(a);
        w->erase = w->erase || erase;
    }
    mark_screen_dirty();
    Rect zone = area ? *area : client;
    for (auto c : w->children) {
        auto* ch = find(c);
        if (!ch || !ch->visible) continue;
        Rect overlap = intersect(zone, ch->rect);
        if (overlap.empty()) continue;
        ch->nc_dirty = true;
        Insets in = insets_of(*ch);
        // From the parent's client coordinates to the child's: with the child at 20 and a left
        // inset of 2, x 50 becomes 28.
        Rect sub = overlap.offset(-ch->rect.left - in.left, -ch->rect.top - in.top);
        invalidate(Window{c}, &sub, erase);
    }
}

void invalidate(Window w, bool erase) { invalidate(w, nullptr, erase); }

void validate(Window window)
{
    if (auto* w = find(window)) {
        w->update.clear();
        w->erase = false;
    }
}

void update_window(Window window)
{
    std::vector<std::uint32_t> order;
    // Ids are gathered instead of records because a paint handler may destroy windows further on.
    collect(find(window), order);
    flush_nonclient();
    for (auto id : order)
        if (auto* w = find(id); w && visible_chain(*w) && !w->update.empty()) call_proc(id, msg::paint, 0, 0);
}

}  // namespace plat
