// The caret, drawn over its window's pixels when the screen is composed.
#include "platform/caret.h"

#include "platform/clock.h"
#include "platform/detail/state.h"

namespace plat {
namespace detail {

// Compares ids, so a caret that has already passed to another window stays.
void forget_caret_of(std::uint32_t window)
{
    if (state().caret.owner == window) state().caret = CaretState{};
}

namespace {
// Whole periods since blink_from are counted, and even ones are on: 600 ms gives 600 / 530 = 1,
// off; 1100 ms gives 2, on again.
bool blink_on(const CaretState& c) { return (tick_count() - c.blink_from) / caret_blink_ms % 2 == 0; }
void restart_blink(CaretState& c) { c.blink_from = tick_count(); }
}  // namespace

bool caret_blink_changed()
{
    auto& c = state().caret;
    // drawn_on holds the phase draw_caret last recorded, so a hidden caret or an unchanged phase
    // asks for no new picture.
    return c.owner && c.shows > 0 && blink_on(c) != c.drawn_on;
}

void draw_caret(std::uint32_t* pixels, Size size)
{
    auto& c = state().caret;
    auto* w = find(c.owner);
    // Recorded before the early return: otherwise a caret in the off phase would count as changed
    // on every check.
    c.drawn_on = blink_on(c);
    if (!w || c.shows <= 0 || !visible_chain(*w) || !c.drawn_on) return;
    WindowRecord* top = top_record(w);
    Region vis = visible_region(*w, true);
    Point o = client_origin_in_top(*w);
    vis.intersect(Rect{o.x + c.pos.x, o.y + c.pos.y, o.x + c.pos.x + c.size.width, o.y + c.pos.y + c.size.height});
    vis.translate(top->rect.left, top->rect.top);
    // Keeps the pixel index below inside the buffer when the window reaches past the screen's
    // edge.
    vis.intersect(Rect{0, 0, size.width, size.height});
    for (const Rect& r : vis.rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] = 0;
}

}  // namespace detail

using namespace detail;

int create_caret(Window owner, int width, int height)
{
    if (!find(owner)) return 0;
    state().caret = CaretState{owner.id, {width, height}, {0, 0}, 0, tick_count(), false};
    mark_screen_dirty();
    return 1;
}

int destroy_caret()
{
    state().caret = CaretState{};
    mark_screen_dirty();
    return 1;
}

int set_caret_position(Point client)
{
    auto& c = state().caret;
    if (!c.owner) return 0;
    c.pos = client;
    restart_blink(c);
    mark_screen_dirty();
    return 1;
}

Point get_caret_position() { return state().caret.pos; }

int show_caret(Window owner)
{
    auto& c = state().caret;
    // A null owner stands for whichever window has the caret; another window's handle is refused.
    if (!c.owner || (owner && owner.id != c.owner)) return 0;
    ++c.shows;
    restart_blink(c);
    mark_screen_dirty();
    return 1;
}

int hide_caret(Window owner)
{
    auto& c = state().caret;
    if (!c.owner || (owner && owner.id != c.owner)) return 0;
    // The count may go below zero: after one hide on a new caret it is -1, and two shows are
    // needed before it appears.
    --c.shows;
    mark_screen_dirty();
    return 1;
}

}  // namespace plat
