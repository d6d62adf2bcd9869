// The menu bar in a window's non-client part: drawing, presses and the Alt keys
// that reach default processing.
#include "platform/controls/control_kit.h"
#include "platform/detail/state.h"
#include "platform/display_scale.h"
#include "platform/menus/menu_store.h"

namespace plat::detail {

using namespace menu_detail;

void draw_menu_bar(WindowRecord& w, Dc dc, const Rect& bar)
{
    kit::fill(dc, bar, kit::light_grey);
    kit::edge_band(dc, bar, 0, kit::Side::bottom, 0, 0, kit::grey);
    auto* r = find_menu(Menu{w.menu});
    if (!r) return;
    select_font(dc, stock_font(StockFont::system));
    int tracked = tracked_bar_position(Window{w.id});
    auto rects = bar_item_rects(*r, bar);
    for (std::size_t i = 0; i < r->items.size(); ++i) {
        const Item& it = r->items[i];
        if (it.separator) continue;
        bool hot = int(i) == tracked;
        if (hot) kit::fill(dc, rects[i], kit::navy);
        Colour c = hot ? kit::white : it.greyed ? kit::grey : kit::black;
        kit::draw_mnemonic_text(dc, {rects[i].left + scaled(7), rects[i].top + scaled(2)}, it.text, c);
    }
}

int menu_bar_press(WindowRecord& w, Point p)
{
    Rect bar = bar_rect_of(Window{w.id});
    if (!bar.contains(p)) return 0;
    auto* r = find_menu(Menu{w.menu});
    if (!r) return 1;
    auto rects = bar_item_rects(*r, bar);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(p) && !r->items[i].separator) {
            track_bar(Window{w.id}, int(i), false, false);
            return 1;
        }
    return 1;
}

namespace {
bool alt_alone = false;  // Alt went down and no other key has come since
}

void reset_menu_bar_keys() { alt_alone = false; }

Result menu_bar_key(Window w, unsigned message, WParam wparam, LParam lparam)
{
    Window top = top_level_of(w);
    // A pop-up without a menu of its own (a window floating over the frame)
    // leaves the menu keys to its owner's bar; a disabled owner takes none.
    if (!get_menu(top))
        if (Window owner = get_owner(top)) top = owner;
    auto* r = find_menu(get_menu(top));
    if (message == msg::system_key_down) {
        alt_alone = wparam == key::alt;
        return 0;
    }
    if (message == msg::system_key_up) {
        // Alt pressed and released with no key between enters the bar; an Alt that
        // took part in a chord (Alt+F4 closing a box, Alt+T pressing a button) does
        // not, even when the window that had the chord's key is gone
        bool enter = alt_alone && wparam == key::alt && !(lparam & alt_chord_bit);
        alt_alone = false;
        if (enter && r && !r->items.empty() && is_enabled(top)) track_bar(top, 0, false, true);
        return 0;
    }
    // Alt with a character: the bar item with that mnemonic opens
    alt_alone = false;
    if (!r || !is_enabled(top)) return 0;
    unsigned c = unsigned(wparam);
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    for (std::size_t i = 0; i < r->items.size(); ++i)
        if (!r->items[i].separator && kit::mnemonic_of(r->items[i].text) == c) {
            track_bar(top, int(i), true, true);
            return 0;
        }
    return 0;
}

}  // namespace plat::detail
