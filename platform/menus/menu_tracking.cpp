// Tracking a menu: the pop-ups open at the bar or at a point, the mouse and the
// keys moving through them until an item is chosen or the menu is left. The
// tracking takes every mouse and key message itself (the pointer is captured).
#include <algorithm>

#include "platform/controls/control_kit.h"
#include "platform/detail/state.h"
#include "platform/dialogs/modal.h"
#include "platform/input.h"
#include "platform/menus/menu_store.h"
#include "platform/metrics.h"
#include "platform/services/beep.h"
#include "platform/testing.h"

namespace plat {
namespace menu_detail {
namespace {

// Runs menus modally on one shared tracker. track_bar and track_popup_menu fill it, open the first
// pop-up where there is one, and hand over to run_tracking, whose modal loop passes messages
// through filter to mouse, key and character. Those push and pop levels, the stack of open
// pop-ups, until finish records the choice. run_tracking then closes the pop-ups, clears the
// tracker and posts the command to the owner. Since the tracker is shared, both entry points
// refuse to start while a tracking is active. translate_accelerator stands apart and uses none of
// this state.
inline constexpr const char* popup_class = "#Menu";

// One open pop-up. The menu is kept as an id and looked up with find_menu at each use, so a menu
// that has gone shows up as a null record. A selected of -1 means no item.
struct Level {
    std::uint32_t menu = 0;
    Window popup;
    int selected = -1;
};

// levels runs from the outermost pop-up to the deepest. bar_window stays null when a pop-up is
// tracked at a point, and that is how the handlers tell the two cases apart.
struct Tracker {
    bool active = false;
    Window owner;
    Window bar_window;
    int bar_pos = -1;
    bool pressed_open = false;  // the open bar menu came from a press on its title (not the pointer passing)
    // The release of the press that opened a bar menu is still to come, the
    // pointer where it was pressed: landing on the menu (one moved up over its
    // title), that release chooses nothing.
    bool opening_release = false;
    Point opening_at;
    std::vector<Level> levels;
    int chosen = 0;
    bool done = false;
    // A press that left the menu and goes on to the window under it.
    bool pass_on = false;
    unsigned pass_message = 0;
    WParam pass_buttons = 0;
    Point pass_at;  // screen point
};

Tracker& tracker()
{
    static Tracker t;
    return t;
}

// Decides what Esc does with a single pop-up open at the bar: leave the menu, or close the pop-up
// and let the bar wait. It lies outside Tracker, so clearing the tracker does not change it.
bool leave_bar_on_escape = false;

// Gives one client rectangle per item, separators included, so an index here is also an index into
// r.items. With item height 20 and separator height 8, an item, a separator and an item start at
// 0, 20 and 28.
std::vector<Rect> popup_item_rects(const MenuRecord& r, int width)
{
    std::vector<Rect> out;
    int y = 0;
    for (auto& it : r.items) {
        int h = it.separator ? separator_height() : item_height();
        out.push_back({0, y, width, y + h});
        y += h;
    }
    return out;
}

// The accelerator texts (after a tab) of a pop-up line up in one column: where it
// starts (0 when no item has one), and the widest of them.
struct KeyColumn {
    int x = 0, width = 0;
};

KeyColumn key_column(const MenuRecord& r)
{
    Font f = stock_font(StockFont::system);
    int names = 0, keys = 0;
    bool any = false;
    for (auto& it : r.items) {
        std::string text = kit::strip_mnemonic(it.text);
        std::size_t tab = text.find('\t');
        // Without a tab, find gives npos and substr takes the whole text.
        names = std::max(names, kit::text_width(f, text.substr(0, tab)));
        if (tab != std::string::npos) {
            any = true;
            keys = std::max(keys, kit::text_width(f, text.substr(tab + 1)));
        }
    }
    // An x of 0 tells callers that there is no key column; a real one lies to the right of the
    // check marks and the widest name.
    return any ? KeyColumn{check_column() + names + scaled(16), keys} : KeyColumn{0, 0};
}

// The heights must be summed as popup_item_rects stacks them, or the last items would fall outside
// the window.
Size popup_client_size(const MenuRecord& r)
{
    Font f = stock_font(StockFont::system);
    const int margin = scaled(24);
    int w = scaled(80), h = 0;
    for (auto& it : r.items) {
        h += it.separator ? separator_height() : item_height();
        std::string text = kit::strip_mnemonic(it.text);
        w = std::max(w, kit::text_width(f, text.substr(0, text.find('\t'))) + check_column() + margin);
    }
    KeyColumn keys = key_column(r);
    if (keys.x) w = std::max(w, keys.x + keys.width + margin);
    return {w, h};
}

// The pointer leads into the vector and holds only until a level is opened or closed.
Level* level_of(Window popup)
{
    for (auto& l : tracker().levels)
        if (l.popup == popup) return &l;
    return nullptr;
}

// Greyed items count as selectable: the keys can rest on them, and activate is what refuses them.
bool selectable(const Item& it) { return !it.separator; }

void redraw_bar()
{
    if (auto& t = tracker(); t.bar_window) draw_menu_bar(t.bar_window);
}

void close_levels_from(std::size_t k)
{
    auto& t = tracker();
    // Deepest first, and each entry leaves the stack before its window is destroyed, so code run
    // by the destruction no longer finds it through level_of. A k at or past the end closes
    // nothing.
    while (t.levels.size() > k) {
        Window p = t.levels.back().popup;
        t.levels.pop_back();
        destroy_window(p);
    }
}

// Opens a pop-up level with its top-left corner near the point.
void open_level(std::uint32_t menu, Point at, int avoid_left)
{
    auto* r = find_menu(Menu{menu});
    // Nothing is reported to the caller; callers look at the size of levels to see whether a
    // pop-up was opened.
    if (!r || r->items.empty()) return;
    Size c = popup_client_size(*r);
    // Two more than the client size, for a border pixel on both sides.
    int w = c.width + 2, h = c.height + 2;
    int sw = system_metric(Metric::screen_width), sh = system_metric(Metric::screen_height);
    // Past the right edge, a submenu flips to the left of its parent, and a menu with avoid_left
    // of -1 slides back. On a 1024 wide screen, a 200 wide submenu at 900 with its parent at 750
    // goes to 550; without a parent it goes to 824.
    if (at.x + w > sw) at.x = std::max(0, avoid_left >= 0 ? avoid_left - w : sw - w);
    if (at.y + h > sh) at.y = std::max(0, sh - h);
    WindowSpec spec;
    spec.class_name = popup_class;
    spec.style = style_popup | style_border;
    spec.ex_style = ex_no_activate;
    spec.x = at.x, spec.y = at.y, spec.width = w, spec.height = h;
    spec.parent = tracker().owner;
    Window p = create_window(spec);
    if (!p) return;
    // Entered before it is shown, because paint_popup finds the items through level_of and would
    // otherwise draw an empty background.
    tracker().levels.push_back({menu, p, -1});
    show_window(p, Show::no_activate);
}

// Tries every item once, beginning one step away from from and ending at from itself. Answers -1
// when there are only separators or nothing at all.
int first_selectable(const MenuRecord& r, int from, int step)
{
    int n = int(r.items.size());
    for (int k = 0; k < n; ++k) {
        // The second remainder is needed because % keeps the sign in C++: from 0 with step -1 and
        // five items, -1 becomes 4. From -1 with step 1 the first try is item 0.
        int i = ((from + step * (k + 1)) % n + n) % n;
        if (selectable(r.items[std::size_t(i)])) return i;
    }
    return -1;
}

// Takes -1 to clear the selection. Repaints only on a change, so pointer moves within one item
// cost nothing.
void select(std::size_t k, int i)
{
    auto& t = tracker();
    if (k >= t.levels.size()) return;
    if (t.levels[k].selected != i) {
        t.levels[k].selected = i;
        invalidate(t.levels[k].popup, false);
    }
}

// Opens the pop-up of the selected item of level k (when it has one).
void open_sub(std::size_t k, bool select_first)
{
    auto& t = tracker();
    // A copy, since closing and opening levels below changes the vector, and a reference could be
    // left dangling when it grows.
    Level l = t.levels[k];
    auto* r = find_menu(Menu{l.menu});
    if (!r || l.selected < 0) return;
    const Item& it = r->items[std::size_t(l.selected)];
    if (!it.popup || it.greyed) return;
    // The submenu is open already, as when the pointer moves within its item. It stays as it is,
    // and select_first has no effect on it.
    if (t.levels.size() > k + 1 && t.levels[k + 1].menu == it.popup) return;
    close_levels_from(k + 1);
    Rect pr = get_window_rect(l.popup);
    // Only the tops are used here, so a width of 0 will do.
    auto rects = popup_item_rects(*r, 0);
    // Overlaps the parent by two pixels and lines up with the item's top. The parent's left edge
    // lets open_level flip the submenu to the other side.
    open_level(it.popup, {pr.right - 2, pr.top + rects[std::size_t(l.selected)].top}, pr.left);
    // The level may not have opened, so its presence is checked before selecting in it.
    if (select_first && t.levels.size() > k + 1)
        if (auto* sub = find_menu(Menu{it.popup})) select(k + 1, first_selectable(*sub, -1, 1));
}

// Only sets the result; the loop in run_tracking sees done and does the closing. A chosen of 0
// stands for leaving without a choice.
void finish(int chosen)
{
    auto& t = tracker();
    t.chosen = chosen;
    t.done = true;
}

// Carries out the item: a pop-up opens, an enabled command is chosen.
void activate(std::size_t k, int i)
{
    auto& t = tracker();
    auto* r = find_menu(Menu{t.levels[k].menu});
    if (!r || i < 0 || i >= int(r->items.size())) return;
    const Item& it = r->items[std::size_t(i)];
    // The tracking goes on after a separator or greyed item, with the selection unchanged.
    if (it.separator || it.greyed) return;
    // Must come before open_sub, which reads the selected item of the level.
    select(k, i);
    if (it.popup) open_sub(k, true);
    else finish(it.id);
}

// Null when tracking a pop-up at a point, and also when the bar's menu no longer exists.
MenuRecord* bar_record()
{
    auto& t = tracker();
    return t.bar_window ? find_menu(get_menu(t.bar_window)) : nullptr;
}

// Moves the tracking to bar item j. A greyed title or one without a pop-up becomes the current one
// with no level open, so levels may be empty afterwards.
void switch_bar(int j, bool select_first)
{
    auto& t = tracker();
    auto* bar = bar_record();
    if (!bar || j < 0 || j >= int(bar->items.size())) return;
    close_levels_from(0);
    // Set before the redraw, so that tracked_bar_position already answers the new title.
    t.bar_pos = j;
    redraw_bar();
    const Item& it = bar->items[std::size_t(j)];
    if (!it.popup || it.greyed) return;
    Rect wr = get_window_rect(t.bar_window);
    // The bar's rectangles are relative to the window's corner; the offset turns them into screen
    // coordinates.
    Rect item = bar_item_rects(*bar, bar_rect_of(t.bar_window))[std::size_t(j)].offset(wr.left, wr.top);
    open_level(it.popup, {item.left, item.bottom + 1}, -1);
    if (select_first && !t.levels.empty())
        if (auto* sub = find_menu(Menu{it.popup})) select(0, first_selectable(*sub, -1, 1));
}

// A pop-up hit leaves bar at -1, and outside everything all three are -1. A level with item -1
// means the pointer is on the pop-up's border.
struct Hit {
    int level = -1;  // pop-up level, or -1
    int item = -1;
    int bar = -1;  // bar item
};

Hit hit_test(Point screen)
{
    auto& t = tracker();
    Hit h;
    // Deepest first, because a submenu overlaps its parent and must win there.
    for (int k = int(t.levels.size()) - 1; k >= 0; --k) {
        Window p = t.levels[std::size_t(k)].popup;
        if (!get_window_rect(p).contains(screen)) continue;
        h.level = k;
        auto* r = find_menu(Menu{t.levels[std::size_t(k)].menu});
        Point c = screen_to_client(p, screen);
        if (r) {
            auto rects = popup_item_rects(*r, get_client_rect(p).width());
            for (std::size_t i = 0; i < rects.size(); ++i)
                if (rects[i].contains(c)) h.item = int(i);
        }
        return h;
    }
    if (auto* bar = bar_record()) {
        Rect wr = get_window_rect(t.bar_window);
        auto rects = bar_item_rects(*bar, bar_rect_of(t.bar_window));
        for (std::size_t i = 0; i < rects.size(); ++i)
            if (rects[i].offset(wr.left, wr.top).contains(screen) && !bar->items[i].separator) h.bar = int(i);
    }
    return h;
}

void mouse(unsigned message, Point screen, WParam buttons)
{
    auto& t = tracker();
    Hit h = hit_test(screen);
    bool down = message == msg::left_down || message == msg::right_down || message == msg::left_double ||
                message == msg::right_double;
    bool up = message == msg::left_up || message == msg::right_up;
    // Once the pointer has really moved, the coming release counts as a choice: press, drag to an
    // item, let go.
    if (message == msg::mouse_move && t.opening_release && screen != t.opening_at) t.opening_release = false;
    if (up && t.opening_release) {
        t.opening_release = false;
        // Only a release over a pop-up is swallowed; over the bar it goes on to the title handling
        // below.
        if (h.level >= 0) return;
    }
    if (h.level >= 0) {
        std::size_t k = std::size_t(h.level);
        if (h.item < 0) return;
        // Items are carried out on release. A press over an item only selects it, just as a move
        // does.
        if (up) {
            activate(k, h.item);
            return;
        }
        auto* r = find_menu(Menu{t.levels[k].menu});
        // Closes the submenu of another item as soon as the pointer is over this one. An item
        // without a pop-up has 0 here and so never matches an open menu.
        if (t.levels.size() > k + 1 && r && r->items[std::size_t(h.item)].popup != t.levels[k + 1].menu)
            close_levels_from(k + 1);
        select(k, h.item);
        open_sub(k, false);
        return;
    }
    if (h.bar >= 0) {
        auto* bar = bar_record();
        bool open = !t.levels.empty();
        if (down) {
            // a press on the title of the menu it opened closes it; on a title the
            // pointer has just opened by passing over it, the menu stays
            if (h.bar == t.bar_pos && open && t.pressed_open) {
                finish(0);
            } else {
                // A menu opened by the pointer passing over its title is not opened again; the
                // press only marks it as pressed open, so that the next press closes it.
                if (h.bar != t.bar_pos || !open) switch_bar(h.bar, false);
                t.pressed_open = true;
                t.opening_release = true;
                t.opening_at = screen;
            }
        } else if (up) {
            // A plain title, one without a pop-up, is chosen on release, and only when it is the
            // current one.
            if (h.bar == t.bar_pos && bar && !bar->items[std::size_t(h.bar)].popup &&
                !bar->items[std::size_t(h.bar)].greyed)
                finish(bar->items[std::size_t(h.bar)].id);
        } else if (h.bar != t.bar_pos && (open || (buttons & (mouse_left | mouse_right)))) {
            switch_bar(h.bar, false);
            t.pressed_open = (buttons & (mouse_left | mouse_right)) != 0;
        }
        return;
    }
    // Moves and releases away from the menu change nothing; only a press leaves it.
    if (!down) return;
    // With no pop-up open (the last one closed with Esc) the bar only waits
    // for a key: a press elsewhere leaves it and reaches what it was meant for.
    if (t.levels.empty()) {
        t.pass_on = true;
        t.pass_message = message;
        t.pass_buttons = buttons;
        t.pass_at = screen;
    }
    finish(0);
}

void character(unsigned c)
{
    auto& t = tracker();
    // Folds ASCII capitals only, so that F (70) matches a mnemonic f (102).
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    if (t.levels.empty()) {
        if (auto* bar = bar_record())
            for (std::size_t i = 0; i < bar->items.size(); ++i)
                if (!bar->items[i].separator && kit::mnemonic_of(bar->items[i].text) == c) {
                    // A greyed match without a pop-up takes the key silently; the beep is for
                    // letters that match nothing.
                    if (bar->items[i].popup) switch_bar(int(i), true);
                    else if (!bar->items[i].greyed) finish(bar->items[i].id);
                    return;
                }
        beep();
        return;
    }
    // With a pop-up open only the deepest one is searched, not its parents or the bar. The first
    // match wins when two items share a letter.
    std::size_t k = t.levels.size() - 1;
    auto* r = find_menu(Menu{t.levels[k].menu});
    if (r)
        for (std::size_t i = 0; i < r->items.size(); ++i)
            if (!r->items[i].separator && kit::mnemonic_of(r->items[i].text) == c) {
                activate(k, int(i));
                return;
            }
    beep();
}

void key(unsigned k, LParam lp)
{
    auto& t = tracker();
    auto* bar = bar_record();
    int nbar = bar ? int(bar->items.size()) : 0;
    // Also 0 when nothing is open; r is null then and must be tested before levels is indexed.
    std::size_t deepest = t.levels.empty() ? 0 : t.levels.size() - 1;
    MenuRecord* r = t.levels.empty() ? nullptr : find_menu(Menu{t.levels[deepest].menu});
    switch (k) {
    case key::escape:
        // Steps back one stage at a time: a submenu closes first, then the bar's pop-up, and the
        // next Esc leaves the bar. A pop-up at a point ends the tracking directly.
        if (t.levels.size() > 1) close_levels_from(deepest);
        else if (t.bar_window && !t.levels.empty() && !leave_bar_on_escape) close_levels_from(0);
        else finish(0);
        return;
    case key::alt: finish(0); return;
    case key::up:
    case key::down:
        if (!r) {
            // The bar is waiting without a pop-up: either arrow opens the current title with its
            // first item selected.
            if (bar) switch_bar(t.bar_pos, true);
            return;
        }
        select(deepest,
               first_selectable(*r, t.levels[deepest].selected < 0 && k == key::up ? 0 : t.levels[deepest].selected,
                                k == key::down ? 1 : -1));
        return;
    case key::right:
        if (r && t.levels[deepest].selected >= 0 && r->items[std::size_t(t.levels[deepest].selected)].popup) {
            open_sub(deepest, true);
            return;
        }
        // Wraps round: with three titles, right from 2 gives 0. The new pop-up gets a selected
        // item only if one was open before.
        if (bar && nbar) switch_bar((t.bar_pos + 1) % nbar, !t.levels.empty());
        return;
    case key::left:
        if (t.levels.size() > 1) {
            close_levels_from(deepest);
            return;
        }
        // Adding nbar keeps the value from going negative: with three titles, left from 0 gives 2.
        if (bar && nbar) switch_bar((t.bar_pos + nbar - 1) % nbar, !t.levels.empty());
        return;
    case key::enter:
        // With nothing selected this passes -1, which activate ignores.
        if (r) activate(deepest, t.levels[deepest].selected);
        else if (bar && t.bar_pos >= 0) character(kit::mnemonic_of(bar->items[std::size_t(t.bar_pos)].text));
        return;
    default: {
        // The low 21 bits hold the typed character plus 1, so n (110) arrives as 111. A value of 0
        // means no character and 1 the null character; both are skipped.
        unsigned ch = unsigned(lp & 0x1fffff);
        if (ch > 1) character(ch - 1);
        return;
    }
    }
}

// Answers true for messages the tracking takes. Key releases are taken without action, so they do
// not reach the owner; messages such as paint and timer are left to the loop.
bool filter(const Message& m)
{
    switch (m.message) {
    case msg::mouse_move:
    case msg::left_down:
    case msg::left_up:
    case msg::left_double:
    case msg::right_down:
    case msg::right_up:
    // hit_test works in screen coordinates, while these messages carry client points of their
    // window.
    case msg::right_double: mouse(m.message, client_to_screen(m.window, param_point(m.lparam)), m.wparam); return true;
    case msg::key_down:
    case msg::system_key_down: key(unsigned(m.wparam), m.lparam); return true;
    case msg::character:
    case msg::system_character: character(unsigned(m.wparam)); return true;
    case msg::key_up:
    case msg::system_key_up: return true;
    default: return false;
    }
}

// Runs the tracking set up in the tracker; posts and answers the choice.
int run_tracking()
{
    auto& t = tracker();
    // Kept in locals, because the tracker is cleared before they are last used.
    Window owner = t.owner;
    Window old_capture = get_capture();
    Window old_focus = get_focus();
    // an Alt held while the menu ran does not enter the bar when it is released
    detail::reset_menu_bar_keys();
    set_capture(owner);
    // a run whose pump opened the menu goes on while the menu is open
    run_modal_loop(
        owner, [] { return tracker().done || !tracker().active; }, filter, true);
    // The loop can also end without done, for instance after reset_tracking; nothing is chosen
    // then.
    int chosen = tracker().done ? tracker().chosen : 0;
    // Must come before the tracker is cleared, which would forget the windows without destroying
    // them.
    close_levels_from(0);
    Window bar_window = tracker().bar_window;
    const Tracker passed = tracker();
    // Cleared before the bar is redrawn, so that tracked_bar_position answers -1 and no title
    // counts as open. Messages sent from here on find no tracking active.
    tracker() = Tracker{};
    if (bar_window) draw_menu_bar(bar_window);
    // Given back only if the owner still holds it; someone else may have taken the capture
    // meanwhile.
    if (get_capture() == owner) release_capture();
    if (old_capture && old_capture != owner) set_capture(old_capture);
    if (!get_focus() && is_window(old_focus)) set_focus(old_focus);
    // Posted, so the command is handled after the tracking has ended. The high half is 0 here,
    // where translate_accelerator sends 1.
    if (chosen && is_window(owner)) post_message(owner, msg::command, make_param(unsigned(chosen), 0), 0);
    // sent at once: the release that follows may be waiting in the queue already
    if (passed.pass_on)
        if (Window target = window_from_point(passed.pass_at))
            send_message(target, passed.pass_message, passed.pass_buttons,
                         point_param(screen_to_client(target, passed.pass_at)));
    return chosen;
}

void paint_popup(Window p)
{
    PaintInfo pi;
    Dc dc = begin_paint(p, pi);
    Rect c = get_client_rect(p);
    kit::fill(dc, c, kit::light_grey);
    // Without a level or a menu record, only the grey background is drawn.
    Level* l = level_of(p);
    auto* r = l ? find_menu(Menu{l->menu}) : nullptr;
    if (r) {
        select_font(dc, stock_font(StockFont::system));
        auto rects = popup_item_rects(*r, c.width());
        KeyColumn keys = key_column(*r);
        for (std::size_t i = 0; i < r->items.size(); ++i) {
            const Item& it = r->items[i];
            Rect ir = rects[i];
            if (it.separator) {
                // an etched line: grey over white, each a design pixel thick
                const int s = scaled(1), y = ir.top + separator_height() / 2 - s;
                kit::fill(dc, {2, y, c.right - 2, y + s}, kit::grey);
                kit::fill(dc, {2, y + s, c.right - 2, y + 2 * s}, kit::white);
                continue;
            }
            bool hot = int(i) == l->selected;
            if (hot) kit::fill(dc, ir, kit::navy);
            // Greyed goes before hot: a selected greyed item stays grey on the navy bar.
            Colour col = it.greyed ? kit::grey : hot ? kit::white : kit::black;
            std::string text = it.text;
            std::size_t tab = text.find('\t');
            auto draw = [&](Point at, const std::string& t) {
                // The etched look is for greyed items off the navy bar; a hot one is drawn flat in
                // col.
                if (it.greyed && !hot) kit::draw_etched_text(dc, at, t);
                else kit::draw_mnemonic_text(dc, at, t, col);
            };
            const int text_top = ir.top + scaled(2);
            draw({check_column(), text_top}, text.substr(0, tab));
            if (tab != std::string::npos) draw({keys.x, text_top}, text.substr(tab + 1));
            // the check mark and the arrow are small pictures in design pixels
            if (it.checked) {
                const Point at{scaled(5), ir.top + scaled(8)};
                // Two passes, the second a design pixel lower, make the strokes two thick. The
                // short stroke goes down from (0,0) to (2,2), the long one up from (3,3) to
                // (8,-2).
                for (int d = 0; d < 2; ++d) {
                    for (int k = 0; k < 3; ++k) kit::fill_design(dc, at, {k, k + d, k + 1, k + d + 1}, col);
                    for (int k = 0; k < 6; ++k)
                        kit::fill_design(dc, at, {3 + k, 3 + d - k, 4 + k, 4 + d - k}, col);
                }
            }
            if (it.popup) {
                const Point at{c.right - scaled(9), ir.top + ir.height() / 2};
                // Four columns 7, 5, 3 and 1 high form a triangle pointing right.
                for (int d = 0; d < 4; ++d) kit::fill_design(dc, at, {d, -3 + d, d + 1, 4 - d}, col);
            }
        }
    }
    end_paint(p, pi);
}

Result popup_proc(Window p, unsigned m, WParam wp, LParam lp)
{
    switch (m) {
    case msg::paint: paint_popup(p); return 0;
    // Claims the erasing without drawing, since paint_popup fills the whole client area itself.
    case msg::erase_background: return 1;
    default: return default_window_proc(p, m, wp, lp);
    }
}

}  // namespace

// Tracks the bar of w, starting at position, which must be the index of an existing bar item. Does
// nothing when a tracking is running or w has no menu.
void track_bar(Window w, int position, bool select_first, bool keyboard)
{
    auto& t = tracker();
    if (t.active || !find_menu(get_menu(w))) return;
    t.active = true;
    t.owner = w;
    t.bar_window = w;
    t.bar_pos = position;
    // Opened with the mouse, the button is still down: its release must not choose, and a second
    // press on the title closes the menu.
    t.pressed_open = !keyboard;
    t.opening_release = !keyboard;
    t.opening_at = pointer_position();
    // The bar is entered without opening anything and waits for a key.
    if (keyboard && !select_first) {
        redraw_bar();
    } else {
        switch_bar(position, select_first);
        auto* bar = bar_record();
        // a plain item on the bar named by its mnemonic is chosen at once (pressed with
        // the mouse, it is chosen when the button is released on it)
        if (keyboard && bar && !bar->items[std::size_t(position)].popup) {
            // Sets done before the loop starts, so run_tracking goes straight on to posting the
            // command.
            if (!bar->items[std::size_t(position)].greyed) finish(bar->items[std::size_t(position)].id);
        }
    }
    run_tracking();
}

int tracked_bar_position(Window w)
{
    auto& t = tracker();
    return t.active && t.bar_window == w ? t.bar_pos : -1;
}

// Forgets the levels without destroying their windows. A tracking loop that is still running ends,
// as active is false, and chooses nothing.
void reset_tracking() { tracker() = Tracker{}; }

}  // namespace menu_detail

// Answers the earlier setting, so a caller can put it back.
bool set_menus_leave_bar_on_escape(bool on)
{
    bool was = menu_detail::leave_bar_on_escape;
    menu_detail::leave_bar_on_escape = on;
    return was;
}

namespace menu_detail {

WindowProc popup_procedure() { return popup_proc; }
const char* popup_class_name() { return popup_class; }

}  // namespace menu_detail

using namespace menu_detail;

// Tracks a pop-up at a screen point and answers the chosen id, or 0. The owner is also posted the
// command, so acting on both would carry it out twice.
int track_popup_menu(Menu popup, Point screen, Window owner)
{
    auto& t = tracker();
    auto* r = find_menu(popup);
    // Refuses a second tracking, a bar menu, an empty or unknown menu, and an owner that no longer
    // exists.
    if (t.active || !r || r->bar || r->items.empty() || !is_window(owner)) return 0;
    t.active = true;
    t.owner = owner;
    open_level(popup.id, screen, -1);
    if (t.levels.empty()) {
        // Without this reset active would stay true and block every later tracking.
        t = Tracker{};
        return 0;
    }
    return run_tracking();
}

std::vector<Window> testing::open_menu_windows()
{
    std::vector<Window> out;
    for (auto& l : tracker().levels) out.push_back(l.popup);
    return out;
}

// Answers in screen coordinates, or an empty rectangle for a window that is not an open level or a
// position out of range.
Rect testing::menu_window_item_rect(Window popup, int position)
{
    Level* l = level_of(popup);
    auto* r = l ? find_menu(Menu{l->menu}) : nullptr;
    if (!r || position < 0 || position >= int(r->items.size())) return {};
    Rect c = get_client_rect(popup);
    Rect ir = popup_item_rects(*r, c.width())[std::size_t(position)];
    Point o = client_to_screen(popup, {0, 0});
    return ir.offset(o.x, o.y);
}

// Answers 1 when the key was an accelerator and its command has been carried out, 0 when the
// message is still to be handled.
int translate_accelerator(Window target, const AcceleratorTable& table, const Message& m)
{
    if (m.message != msg::key_down && m.message != msg::system_key_down) return 0;
    // Alt is read from the kind of message, Control from the key state. Both must match exactly,
    // so an entry with Control alone does not fire while Alt is held too; Shift is not looked at.
    bool alt = m.message == msg::system_key_down;
    bool ctrl = key_is_down(key::control);
    for (auto& a : table)
        if (a.key == unsigned(m.wparam) && a.alt == alt && a.ctrl == ctrl) {
            // Sent, not posted: the command has been handled when this returns. The 1 in the high
            // half tells it from a menu choice.
            send_message(target, msg::command, make_param(unsigned(a.command), 1), 0);
            return 1;
        }
    return 0;
}

}  // namespace plat
