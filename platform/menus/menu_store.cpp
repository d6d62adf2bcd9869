// Menu records: creating, filling, enabling, checking and finding items.
#include "platform/menus/menu_store.h"

#include "platform/controls/control_kit.h"
#include "platform/detail/state.h"
#include "platform/display_scale.h"
#include "platform/testing.h"

namespace plat {
namespace menu_detail {
namespace {

// Keeps each menu as a record under a numeric id, and the public calls look that id up again each
// time instead of holding pointers. Items refer to their pop-ups, and menus and windows to each
// other, by id too, so a reference whose record is gone is found as null rather than left
// dangling. Changes that can show in a bar mark its window for redrawing, and attaching a bar also
// makes the window work out its client size again.
struct Store {
    std::map<std::uint32_t, MenuRecord> menus;
    // Starts at 1 because 0 stands for "none" in an item's popup, a record's window and a window's
    // menu.
    std::uint32_t next = 1;
};

Store& store()
{
    static Store s;
    return s;
}

// Searches depth first in item order, so with a duplicate id the first match wins, even one inside
// an earlier pop-up. Separators and items that hold a pop-up never match; their id stays 0, and a
// search for 0 must not stop at them. The pointer lasts only until that menu's items are added to
// or removed.
Item* item_by_id(MenuRecord& r, int id, MenuRecord** holder)
{
    for (auto& it : r.items) {
        if (!it.separator && !it.popup && it.id == id) {
            if (holder) *holder = &r;
            return &it;
        }
        if (it.popup)
            if (auto* sub = find_menu(Menu{it.popup}))
                if (auto* found = item_by_id(*sub, id, holder)) return found;
    }
    return nullptr;
}

Menu make(bool bar)
{
    auto& s = store();
    std::uint32_t id = s.next++;
    s.menus[id].bar = bar;
    return Menu{id};
}

// Collects the pop-up ids first, since erasing the record frees its items. Erasing before
// descending also ends the recursion when a pop-up is reached twice: the second visit finds no
// record and returns.
void destroy(std::uint32_t id)
{
    auto& s = store();
    auto it = s.menus.find(id);
    if (it == s.menus.end()) return;
    std::vector<std::uint32_t> subs;
    for (auto& item : it->second.items)
        if (item.popup) subs.push_back(item.popup);
    s.menus.erase(it);
    for (auto sub : subs) destroy(sub);
}

}  // namespace

MenuRecord* find_menu(Menu m)
{
    auto& s = store();
    auto it = s.menus.find(m.id);
    return it == s.menus.end() ? nullptr : &it->second;
}

void reset_menus()
{
    store() = Store{};
    reset_tracking();
    detail::reset_menu_bar_keys();
}

// Does nothing for a menu that is not attached to a window, which includes pop-ups, as set_menu
// takes bars only.
void bar_changed(const MenuRecord& r)
{
    if (auto* w = detail::find(r.window)) {
        w->nc_dirty = true;
        detail::mark_screen_dirty();
    }
}

int item_height() { return scaled(18); }
int separator_height() { return scaled(8); }
int check_column() { return scaled(18); }

// A bar item's margins are the design's pixels at the desktop's scale, as
// its text grows with the font.
int bar_item_width(const Item& it)
{
    return kit::text_width(stock_font(StockFont::system), kit::strip_mnemonic(it.text)) + scaled(14);
}

// Gives one rectangle per item, separators included, so that an index here is also the item's
// position. If scaled leaves sizes unchanged, a bar at left 0 with a first text 30 wide gives that
// item 2 to 46 (30 + 14), and the next starts at 46.
std::vector<Rect> bar_item_rects(const MenuRecord& r, const Rect& bar)
{
    std::vector<Rect> out;
    int x = bar.left + scaled(2);
    for (auto& it : r.items) {
        int w = it.separator ? scaled(8) : bar_item_width(it);
        out.push_back({x, bar.top + scaled(1), x + w, bar.bottom - scaled(1)});
        x += w;
    }
    return out;
}

// Coordinates count from the window's own top-left corner. With a frame of 4, a caption of 19, a
// bar height of 18 and a window 200 wide, the result is {4, 23, 196, 41}.
Rect bar_rect_of(Window w)
{
    auto* r = detail::find(w);
    if (!r || !r->menu || r->is_child()) return {};
    // a desktop frame's caption and frame are the window manager's
    std::uint32_t style = detail::drawn_style(*r), ex_style = detail::drawn_ex_style(*r);
    int frame = (style & style_sizing_frame) ? system_metric(Metric::sizing_frame_width)
                : ((style & (style_border | style_caption | style_modal_frame)) || (ex_style & ex_dialog_frame))
                    ? system_metric(Metric::border_width)
                    : 0;
    int top = frame + ((style & style_caption) ? system_metric(Metric::caption_height) : 0);
    return {frame, top, r->rect.width() - frame, top + system_metric(Metric::menu_bar_height)};
}

}  // namespace menu_detail

using namespace menu_detail;

Menu create_menu() { return make(true); }
Menu create_popup_menu() { return make(false); }

int destroy_menu(Menu m)
{
    auto* r = find_menu(m);
    if (!r) return 0;
    // Must come before the record is erased, as set_menu finds the bar's record through the window
    // to detach it, and the window gets its client space back.
    if (r->window) set_menu(Window{r->window}, Menu{});
    destroy(m.id);
    return 1;
}

bool is_menu(Menu m) { return find_menu(m) != nullptr; }

int append_menu_item(Menu m, int id, const std::string& text, unsigned flags)
{
    auto* r = find_menu(m);
    if (!r) return 0;
    Item it;
    it.id = id;
    it.text = text;
    it.greyed = (flags & item_greyed) != 0;
    it.checked = (flags & item_checked) != 0;
    r->items.push_back(it);
    bar_changed(*r);
    return 1;
}

int append_separator(Menu m)
{
    auto* r = find_menu(m);
    if (!r) return 0;
    Item it;
    it.separator = true;
    r->items.push_back(it);
    bar_changed(*r);
    return 1;
}

int append_popup(Menu m, Menu popup, const std::string& text)
{
    auto* r = find_menu(m);
    // The pop-up must already exist, and a menu cannot be put directly into itself.
    if (!r || !find_menu(popup) || popup == m) return 0;
    Item it;
    it.text = text;
    it.popup = popup.id;
    r->items.push_back(it);
    bar_changed(*r);
    return 1;
}

int remove_menu_item(Menu m, int position)
{
    auto* r = find_menu(m);
    if (!r || position < 0 || position >= int(r->items.size())) return 0;
    r->items.erase(r->items.begin() + position);
    bar_changed(*r);
    return 1;
}

int enable_menu_item(Menu m, int id, bool enable)
{
    auto* r = find_menu(m);
    MenuRecord* holder = nullptr;
    Item* it = r ? item_by_id(*r, id, &holder) : nullptr;
    if (!it) return -1;
    int was = it->greyed ? 0 : 1;
    it->greyed = !enable;
    bar_changed(*r);
    return was;
}

int check_menu_item(Menu m, int id, bool check)
{
    auto* r = find_menu(m);
    Item* it = r ? item_by_id(*r, id, nullptr) : nullptr;
    if (!it) return -1;
    int was = it->checked ? 1 : 0;
    // No redraw is asked for here, because the bar's drawing shows greyed items but no check
    // marks.
    it->checked = check;
    return was;
}

int menu_item_count(Menu m)
{
    auto* r = find_menu(m);
    return r ? int(r->items.size()) : 0;
}

namespace {
MenuItem public_item(const Item& it)
{
    return MenuItem{it.id, it.text, it.separator, it.greyed, it.checked, Menu{it.popup}};
}
}  // namespace

bool get_menu_item(Menu m, int position, MenuItem& out)
{
    auto* r = find_menu(m);
    if (!r || position < 0 || position >= int(r->items.size())) return false;
    out = public_item(r->items[std::size_t(position)]);
    return true;
}

bool find_menu_item(Menu m, int id, MenuItem& out)
{
    auto* r = find_menu(m);
    Item* it = r ? item_by_id(*r, id, nullptr) : nullptr;
    if (!it) return false;
    out = public_item(*it);
    return true;
}

// Keeps both directions of the link in step: the window's menu id and the record's window id. A
// bar serves one window at a time, so attaching it elsewhere takes it from the window that had it.
// Child windows and pop-up menus are refused with 0.
int set_menu(Window w, Menu bar)
{
    auto* wr = detail::find(w);
    if (!wr || wr->is_child()) return 0;
    auto* r = find_menu(bar);
    if (bar && (!r || !r->bar)) return 0;
    // Runs before the new link is written, so setting the same bar again clears the link and then
    // restores it.
    if (auto* old = find_menu(Menu{wr->menu})) old->window = 0;
    if (r) {
        if (auto* other = detail::find(r->window)) other->menu = 0;
        r->window = w.id;
    }
    wr->menu = bar.id;
    wr->nc_dirty = true;
    // No real client area has this size, so the next call sees a change and reports the new size.
    wr->client_size_sent = {-1, -1};
    detail::send_size_if_changed(*wr);
    invalidate(w, true);
    detail::mark_screen_dirty();
    return 1;
}

Menu get_menu(Window w)
{
    auto* wr = detail::find(w);
    return wr ? Menu{wr->menu} : Menu{};
}

void draw_menu_bar(Window w)
{
    if (auto* wr = detail::find(w)) {
        wr->nc_dirty = true;
        detail::mark_screen_dirty();
    }
}

Rect testing::menu_bar_item_rect(Window w, int position)
{
    auto* r = find_menu(get_menu(w));
    if (!r || position < 0 || position >= int(r->items.size())) return {};
    Rect bar = bar_rect_of(w);
    Rect wr = get_window_rect(w);
    // Moves the rectangle from window to screen coordinates: in a window at left 100, an item at 2
    // to 46 becomes 102 to 146.
    return bar_item_rects(*r, bar)[std::size_t(position)].offset(wr.left, wr.top);
}

}  // namespace plat
