// The list box: strings in one column scrolled up and down, or in columns of a
// set width scrolled sideways; single selection or extended multiple selection.
#include <algorithm>
#include <vector>

#include "platform/controls/control_kit.h"
#include "platform/controls/controls.h"
#include "platform/controls/registry.h"
#include "platform/input.h"
#include "platform/scrollbar.h"

namespace plat {
namespace {

// Keeps the state of each list window, draws it and turns messages into changes of that state.
// list_proc makes a record on create, looks it up for later messages and drops it on destroy.
// Clicks and keys end in choose, which changes the selection, scrolls the item into view and tells
// the parent; the messages a program sends to set a selection change it without that notice.
// Changes to the items, window size, column width or first visible item pass through update_bars,
// which brings top back into range, sets the scroll bars and asks for a repaint.
struct ListState {
    std::vector<std::string> items;
    // One flag, 0 or 1, per item; it grows and empties together with items, so one index serves
    // both.
    std::vector<char> selected;  // extended selection
    int current = -1;            // single selection
    int caret = 0;
    // Fixed end of a shift range: a plain or ctrl choice moves it, a shift choice leaves it, so
    // repeated shift choices stretch from the same item.
    int anchor = 0;
    int top = 0;  // first visible item (multi-column: a multiple of the rows)
    int column_width = 100;
};

kit::Records<ListState>& lists()
{
    static kit::Records<ListState> r;
    return r;
}

bool extended(Window w) { return (get_style(w) & style_bits(list::Style::extended)) != 0; }
bool columns(Window w) { return (get_style(w) & style_bits(list::Style::multi_column)) != 0; }
int item_height(Window w) { return kit::line_height(kit::font_of(w)); }
// At least 1 even when the window is lower than one line, because other methods divide by it.
int rows(Window w) { return std::max(1, get_client_rect(w).height() / std::max(1, item_height(w))); }
int count(const ListState& s) { return int(s.items.size()); }

// How many items fit in view.
int page(Window w, const ListState& s)
{
    if (!columns(w)) return rows(w);
    // Whole columns count, and at least one: 5 rows, a width of 250 and columns of 100 give 5 * 2
    // = 10 items.
    return rows(w) * std::max(1, get_client_rect(w).width() / std::max(1, s.column_width));
}

Rect item_rect(Window w, const ListState& s, int i)
{
    int ih = item_height(w);
    int at = i - s.top;
    if (!columns(w)) return {0, at * ih, get_client_rect(w).width(), at * ih + ih};
    int r = rows(w);
    // Plain division rounds towards zero and would put items just before top in column 0. The
    // second form rounds down: with r = 5, at = -1 gives column -1, row 4, and at = -6 gives
    // column -2, row 4.
    int col = at >= 0 ? at / r : -1 - (-at - 1) / r;
    int row = at - col * r;
    return {col * s.column_width, row * ih, col * s.column_width + s.column_width, row * ih + ih};
}

// Gives -1 where there is no item. In columns the row is capped, so the strip under the last full
// row belongs to that row and not to the next column: a height of 90 with items 16 high has 5
// rows, and y = 85 gives 5, capped to 4.
int item_at(Window w, const ListState& s, Point p)
{
    int ih = std::max(1, item_height(w));
    int i;
    if (!columns(w)) i = s.top + p.y / ih;
    else i = s.top + (p.x / std::max(1, s.column_width)) * rows(w) + std::min(p.y / ih, rows(w) - 1);
    // Negative coordinates need their own test, since -3 / 16 rounds to 0 and would hit the first
    // visible item.
    return (p.x < 0 || p.y < 0 || i < 0 || i >= count(s)) ? -1 : i;
}

void update_bars(Window w, ListState& s)
{
    if (columns(w)) {
        int r = rows(w);
        // Rounded up, so a part-filled last column counts: 11 items in 5 rows make 3 columns.
        int cols = (count(s) + r - 1) / r;
        int shown = std::max(1, get_client_rect(w).width() / std::max(1, s.column_width));
        int most = std::max(0, cols - shown);
        // Dividing before multiplying puts top at the start of a column again after a resize
        // changes the rows: top 10 with 4 rows becomes column 2, top 8, if the range allows it.
        s.top = std::clamp(s.top / r, 0, most) * r;
        if (get_style(w) & style_vscroll) set_scroll_range(w, Bar::vertical, 0, 0, false);
        if (get_style(w) & style_hscroll) {
            // The bar counts columns here, not items; scroll_to works in the same unit.
            set_scroll_range(w, Bar::horizontal, 0, most, false);
            set_scroll_position(w, Bar::horizontal, s.top / r, true);
        }
    } else {
        int most = std::max(0, count(s) - rows(w));
        s.top = std::clamp(s.top, 0, most);
        if (get_style(w) & style_hscroll) set_scroll_range(w, Bar::horizontal, 0, 0, false);
        if (get_style(w) & style_vscroll) {
            set_scroll_range(w, Bar::vertical, 0, most, false);
            set_scroll_position(w, Bar::vertical, s.top, true);
        }
    }
    invalidate(w, false);
}

void show_item(Window w, ListState& s, int i)
{
    if (i < 0) return;
    int step = columns(w) ? rows(w) : 1;
    int n = page(w, s);
    // An item before the view brings its column to the front; one past the view lands in the last
    // visible column. With 5 rows and 10 items in view, i = 12 gives (12 - 10 + 5) / 5 * 5 = 5, so
    // items 5 to 14 show.
    if (i < s.top) s.top = i / step * step;
    else if (i >= s.top + n) s.top = (i - n + step) / step * step;
    // Needed even when top stays put, since its repaint shows the new selection or caret.
    update_bars(w, s);
}

bool is_selected(const ListState& s, Window w, int i)
{
    if (extended(w)) return i >= 0 && i < count(s) && s.selected[std::size_t(i)];
    return i == s.current;
}

void notify_change(Window w)
{
    if (get_style(w) & style_bits(list::Style::notify)) kit::notify_parent(w, notify_selection_change);
}

// A user's choice of item i, with the modifiers held.
void choose(Window w, ListState& s, int i, bool shift, bool ctrl)
{
    if (i < 0 || i >= count(s)) return;
    if (!extended(w)) {
        bool changed = s.current != i;
        s.current = s.caret = i;
        show_item(w, s, i);
        if (changed) notify_change(w);
        return;
    }
    // The copy shows at the end whether any flag really changed, so clicking the sole selected
    // item again sends no notice.
    std::vector<char> before = s.selected;
    if (shift) {
        std::fill(s.selected.begin(), s.selected.end(), 0);
        for (int k = std::min(s.anchor, i); k <= std::max(s.anchor, i); ++k) s.selected[std::size_t(k)] = 1;
    } else if (ctrl) {
        s.selected[std::size_t(i)] = !s.selected[std::size_t(i)];
        s.anchor = i;
    } else {
        std::fill(s.selected.begin(), s.selected.end(), 0);
        s.selected[std::size_t(i)] = 1;
        s.anchor = i;
    }
    s.caret = i;
    show_item(w, s, i);
    // The notice comes last: the parent's code may destroy the list, and s must not be used after
    // that.
    if (before != s.selected) notify_change(w);
}

void paint(Window w, ListState& s)
{
    PaintInfo pi;
    Dc dc = begin_paint(w, pi);
    Rect c = get_client_rect(w);
    kit::fill(dc, c, kit::white);
    Font f = kit::font_of(w);
    select_font(dc, f);
    set_background_mode(dc, BackgroundMode::transparent);
    set_text_align(dc, align_left | align_top);
    bool focused = get_focus() == w;
    bool enabled = is_enabled(w);
    for (int i = s.top; i < count(s) && i < s.top + page(w, s); ++i) {
        Rect r = item_rect(w, s, i);
        bool sel = is_selected(s, w, i);
        if (sel) kit::fill(dc, r, enabled ? kit::navy : kit::grey);
        set_text_colour(dc, sel ? kit::white : enabled ? kit::black : kit::grey);
        // Keeps long text from running into the next column.
        set_clip_rect(dc, intersect(r, c));
        text_out(dc, {r.left + 2, r.top}, s.items[std::size_t(i)]);
        remove_clip(dc);
        if (focused && i == s.caret) kit::dotted_frame(dc, r);
    }
    end_paint(w, pi);
}

void key(Window w, ListState& s, unsigned k)
{
    if (count(s) == 0) return;
    // Extended selection moves from the caret; single selection moves from the selected item, or
    // from item 0 when there is none.
    int from = extended(w) ? s.caret : std::max(s.current, 0);
    int r = columns(w) ? rows(w) : 1;
    int to = from;
    switch (k) {
    case key::up: to = from - 1; break;
    case key::down: to = from + 1; break;
    case key::left: to = from - r; break;
    case key::right: to = from + r; break;
    case key::home: to = 0; break;
    case key::end: to = count(s) - 1; break;
    case key::page_up: to = from - page(w, s); break;
    case key::page_down: to = from + page(w, s); break;
    case key::space:
        // Passed as a ctrl choice, so it toggles the caret's item and leaves the others alone.
        if (extended(w)) choose(w, s, s.caret, false, true);
        return;
    default: return;
    }
    to = std::clamp(to, 0, count(s) - 1);
    choose(w, s, to, key_is_down(key::shift), false);
}

void scroll_to(Window w, ListState& s, unsigned code, int pos)
{
    // Positions are counted in columns or single items, as on the bar. With 5 rows and 15 items in
    // view, a page is 15 / 5 = 3 columns.
    int step = columns(w) ? rows(w) : 1;
    int unit = s.top / step;
    int pg = std::max(1, page(w, s) / step);
    switch (code) {
    case scroll::line_up: --unit; break;
    case scroll::line_down: ++unit; break;
    case scroll::page_up: unit -= pg; break;
    case scroll::page_down: unit += pg; break;
    case scroll::thumb_track:
    case scroll::thumb_position: unit = pos; break;
    default: return;
    }
    // Only the lower bound is applied here; update_bars applies the upper one.
    s.top = std::max(0, unit) * step;
    update_bars(w, s);
}

Result list_proc(Window w, unsigned m, WParam wp, LParam lp)
{
    if (m == msg::create) {
        if (kit::foreign_style(lp, style_bits(list::Style::extended | list::Style::multi_column | list::Style::notify)))
            return -1;
        lists().make(w);
        return 0;
    }
    ListState* sp = lists().get(w);
    if (!sp) return default_window_proc(w, m, wp, lp);
    ListState& s = *sp;
    int i = int(std::intptr_t(wp));
    switch (m) {
    case msg::destroy: lists().drop(w); return 0;
    case msg::size: update_bars(w, s); return 0;
    case msg::paint: paint(w, s); return 0;
    case msg::erase_background: return 1;
    case msg::set_focus:
    case msg::kill_focus: invalidate(w, false); return 0;
    case msg::left_down:
    case msg::left_double: {
        if (get_focus() != w) set_focus(w);
        // Taking the focus can run other code that destroys this window, so the record is looked
        // up again before s is used.
        if (!lists().get(w)) return 0;
        int at = item_at(w, s, param_point(lp));
        choose(w, s, at, (wp & mouse_shift) != 0, (wp & mouse_control) != 0);
        // choose may have told the parent, which can destroy the list, hence another lookup before
        // the second notice.
        if (m == msg::left_double && at >= 0 && lists().get(w) && (get_style(w) & style_bits(list::Style::notify)))
            kit::notify_parent(w, notify_double_click);
        return 0;
    }
    case msg::key_down: key(w, s, unsigned(wp)); return 0;
    case msg::vscroll:
    case msg::hscroll: scroll_to(w, s, low_half(wp), int(high_half(wp))); return 0;
    case list::messages::add_string:
        s.items.push_back(lp ? reinterpret_cast<const char*>(lp) : "");
        s.selected.push_back(0);
        update_bars(w, s);
        return count(s) - 1;
    case list::messages::reset_content:
        // The column width outlives a reset. The values follow the order of the fields in
        // ListState, so a field added or moved there must be matched here.
        s = ListState{{}, {}, -1, 0, 0, 0, s.column_width};
        update_bars(w, s);
        return 0;
    case list::messages::count: return count(s);
    case list::messages::get_text:
        if (i < 0 || i >= count(s) || !lp) return 0;
        *reinterpret_cast<std::string*>(lp) = s.items[std::size_t(i)];
        return 1;
    case list::messages::set_current:
        if (extended(w)) return -1;
        // An index out of range clears the selection; show_item is then skipped, and the
        // invalidate below does the repaint.
        s.current = (i >= 0 && i < count(s)) ? i : -1;
        if (s.current >= 0) {
            s.caret = s.current;
            show_item(w, s, s.current);
        }
        invalidate(w, false);
        return s.current;
    case list::messages::get_current: return extended(w) ? (count(s) ? s.caret : -1) : s.current;
    case list::messages::set_selected: {
        if (!extended(w)) return -1;
        int at = int(lp);
        // Index -1 addresses all items. The flag is stored as exactly 0 or 1, which selected_count
        // relies on when it counts ones.
        if (at == -1) std::fill(s.selected.begin(), s.selected.end(), char(wp != 0));
        else if (at >= 0 && at < count(s)) s.selected[std::size_t(at)] = wp != 0;
        else return -1;
        invalidate(w, false);
        return 0;
    }
    case list::messages::is_selected: return is_selected(s, w, i) ? 1 : 0;
    case list::messages::selected_count:
        return extended(w) ? Result(std::count(s.selected.begin(), s.selected.end(), 1)) : (s.current >= 0 ? 1 : 0);
    case list::messages::caret_index: return s.caret;
    case list::messages::set_caret_index:
        if (i < 0 || i >= count(s)) return -1;
        // Moves the caret alone; the selection and the anchor stay as they were.
        s.caret = i;
        show_item(w, s, i);
        return 0;
    case list::messages::set_column_width:
        s.column_width = std::max(1, i);
        update_bars(w, s);
        return 0;
    case list::messages::top_index: return s.top;
    default: return default_window_proc(w, m, wp, lp);
    }
}

}  // namespace

namespace controls_detail {
WindowProc list_procedure() { return list_proc; }
void reset_lists() { lists().clear(); }
}  // namespace controls_detail

}  // namespace plat
