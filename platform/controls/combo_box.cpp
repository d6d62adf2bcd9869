// The combo box as a drop-down list: a field showing the selected item with a
// button that opens the list below it. Its window text is the selected item.
// The height it is created (or moved) with is the height it takes with its list
// open; closed it is one line high.
#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/controls/control_kit.h"
#include "platform/controls/controls.h"
#include "platform/controls/registry.h"
#include "platform/display_scale.h"
#include "platform/input.h"
#include "platform/metrics.h"
#include "platform/scrollbar.h"

namespace plat {
namespace {

inline constexpr const char* drop_list_class = "#ComboList";

struct ComboState {
    std::vector<std::string> items;
    int current = -1;
    int list_height = 0;
    Window list;     // the drop-down list while shown
    int hover = -1;  // the item under the pointer or chosen by keys while open
    int top = 0;
    bool keyed = false;  // the arrows (or a letter) moved the hover while open: a click elsewhere keeps it
    bool setting_text = false;
    bool resizing = false;
};

kit::Records<ComboState>& combos()
{
    static kit::Records<ComboState> r;
    return r;
}

// The closed field's whole height: one line of text with room above and
// below it and its border, the room and the border counted in pixels of the
// 96-dot design and scaled together, so that at a scale such as 1.5 the
// borders' rounding does not make the field a pixel taller than its place.
int closed_height(Window w, const Rect& whole)
{
    const int border = whole.height() - get_client_rect(w).height();
    const int designBorder = border / std::max(1, scaled(1));
    return kit::line_height(kit::font_of(w)) + scaled(8 + designBorder);
}

void show_current_text(Window w, ComboState& s)
{
    s.setting_text = true;
    set_window_text(w, s.current >= 0 ? s.items[std::size_t(s.current)] : std::string());
    s.setting_text = false;
    invalidate(w, false);
}

// The drop-down list's border, both sides, at the desktop's scale.
int list_border() { return 2 * system_metric(Metric::border_width); }

// The rows the height the combo was made with holds below its field, whole
// rows only, so that the open list never reaches past that height. Its maker
// counted the list's border in the design's pixels; at a scale such as 1.5
// the border rounds up by a pixel, which must not cost the field a row, so
// the rows are counted beside the design's border scaled.
int list_rows(Window combo, const ComboState& s)
{
    int ih = std::max(1, kit::line_height(kit::font_of(combo)));
    return std::max(1, (s.list_height - std::min(list_border(), scaled(2))) / ih);
}

void close_list(Window w, ComboState& s)
{
    if (!s.list) return;
    Window l = s.list;
    s.list = {};
    if (get_capture() == l) release_capture();
    destroy_window(l);
    invalidate(w, false);
}

// Makes the item current as the user's choice, telling the parent when it changed.
void choose(Window w, ComboState& s, int i)
{
    if (i < 0 || i >= int(s.items.size()) || i == s.current) return;
    s.current = i;
    show_current_text(w, s);
    kit::notify_parent(w, notify_selection_change);
}

void keep_hover_in_view(Window w, ComboState& s)
{
    int rows = list_rows(w, s);
    if (s.hover < s.top) s.top = std::max(0, s.hover);
    else if (s.hover >= s.top + rows) s.top = s.hover - rows + 1;
    if (s.list) {
        set_scroll_position(s.list, Bar::vertical, s.top, true);
        invalidate(s.list, false);
    }
}

void open_list(Window w, ComboState& s)
{
    if (s.list || s.items.empty()) return;
    Rect r = get_window_rect(w);
    int ih = kit::line_height(kit::font_of(w));
    int rows = std::min<int>(int(s.items.size()), std::max(1, list_rows(w, s)));
    bool scrolled = int(s.items.size()) > rows;
    WindowSpec spec;
    spec.class_name = drop_list_class;
    spec.style = style_popup | style_border | (scrolled ? std::uint32_t(style_vscroll) : 0u);
    spec.ex_style = ex_no_activate;
    spec.x = r.left;
    spec.y = r.bottom;
    spec.width = r.width();
    spec.height = rows * ih + list_border();
    spec.parent = w;
    spec.create_param = reinterpret_cast<void*>(std::uintptr_t(w.id));
    s.hover = s.current;
    s.keyed = false;
    s.top = std::clamp(s.current, 0, std::max(0, int(s.items.size()) - rows));
    Window l = create_window(spec);
    if (!l) return;
    s.list = l;
    if (scrolled) {
        set_scroll_range(l, Bar::vertical, 0, int(s.items.size()) - rows, false);
        set_scroll_position(l, Bar::vertical, s.top, false);
    }
    show_window(l, Show::no_activate);
    set_capture(l);
    invalidate(w, false);
}

void paint(Window w, ComboState& s)
{
    PaintInfo pi;
    Dc dc = begin_paint(w, pi);
    Rect c = get_client_rect(w);
    int b = c.height();
    kit::fill(dc, c, is_enabled(w) ? kit::white : kit::light_grey);
    Rect field{0, 0, c.right - b, c.bottom};
    Font f = kit::font_of(w);
    select_font(dc, f);
    bool focused = get_focus() == w && !s.list;
    const int edge = scaled(1);
    if (focused) kit::fill(dc, {edge, edge, field.right - edge, field.bottom - edge}, kit::navy);
    set_background_mode(dc, BackgroundMode::transparent);
    set_text_colour(dc, focused ? kit::white : is_enabled(w) ? kit::black : kit::grey);
    set_text_align(dc, align_left | align_top);
    set_clip_rect(dc, field);
    text_out(dc, {3, (c.height() - kit::line_height(f)) / 2}, get_window_text(w));
    remove_clip(dc);
    Rect button{c.right - b, 0, c.right, c.bottom};
    if (s.list) kit::sunken_box(dc, button);
    else kit::raised_box(dc, button);
    int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
    // the arrow's rows, drawn at the scale
    for (int i = 0; i < 4; ++i) kit::fill_design(dc, {cx, cy}, {-3 + i, -1 + i, 4 - i, i}, kit::black);
    end_paint(w, pi);
}

void key(Window w, ComboState& s, unsigned k)
{
    int n = int(s.items.size());
    if (s.list) {
        switch (k) {
        case key::up:
            s.hover = std::max(0, s.hover - 1);
            s.keyed = true;
            keep_hover_in_view(w, s);
            return;
        case key::down:
            s.hover = std::min(n - 1, s.hover + 1);
            s.keyed = true;
            keep_hover_in_view(w, s);
            return;
        case key::enter: {
            int h = s.hover;
            close_list(w, s);
            choose(w, s, h);
            return;
        }
        case key::escape:
        case key::f4: close_list(w, s); return;
        default: return;
        }
    }
    switch (k) {
    case key::up: choose(w, s, std::max(0, s.current - 1)); break;
    case key::down: choose(w, s, s.current < 0 ? 0 : std::min(n - 1, s.current + 1)); break;
    case key::home: choose(w, s, 0); break;
    case key::end: choose(w, s, n - 1); break;
    case key::f4: open_list(w, s); break;
    default: break;
    }
}

bool same_text(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

Result combo_proc(Window w, unsigned m, WParam wp, LParam lp)
{
    if (m == msg::create) {
        if (kit::foreign_style(lp, 0)) return -1;
        ComboState& s = combos().make(w);
        auto* info = reinterpret_cast<const CreateInfo*>(lp);
        s.list_height = info->rect.height();
        return 0;
    }
    ComboState* sp = combos().get(w);
    if (!sp) return default_window_proc(w, m, wp, lp);
    ComboState& s = *sp;
    int i = int(std::intptr_t(wp));
    switch (m) {
    case msg::destroy:
        close_list(w, s);
        combos().drop(w);
        return 0;
    case msg::size: {
        if (scroll_bar_shown(w, Bar::vertical) || scroll_bar_shown(w, Bar::horizontal)) {
            set_scroll_range(w, Bar::vertical, 0, 0, false);
            set_scroll_range(w, Bar::horizontal, 0, 0, false);
        }
        Rect r = get_window_rect(w);
        int closed = closed_height(w, r);
        if (r.height() != closed && !s.resizing) {
            s.list_height = r.height() - closed;
            Point at = screen_to_client(get_parent(w), {r.left, r.top});
            s.resizing = true;
            move_window(w, at.x, at.y, r.width(), closed, true);
            s.resizing = false;
        }
        return 0;
    }
    case msg::text_changed:
        if (!s.setting_text) {
            auto it = std::find(s.items.begin(), s.items.end(), get_window_text(w));
            s.current = it == s.items.end() ? -1 : int(it - s.items.begin());
            show_current_text(w, s);
        }
        return 0;
    case msg::paint: paint(w, s); return 0;
    case msg::erase_background: return 1;
    case msg::set_focus:
        invalidate(w, false);
        kit::notify_parent(w, notify_combo_set_focus);
        return 0;
    case msg::kill_focus: {
        int keyed = s.list && s.keyed ? s.hover : -1;
        close_list(w, s);
        choose(w, s, keyed);
    }
        invalidate(w, false);
        kit::notify_parent(w, notify_combo_kill_focus);
        return 0;
    case msg::left_down:
        if (get_focus() != w) set_focus(w);
        if (combos().get(w)) {
            if (s.list) close_list(w, s);
            else open_list(w, s);
        }
        return 0;
    case msg::key_down: key(w, s, unsigned(wp)); return 0;
    case msg::character: {
        // a letter chooses the next item that begins with it
        unsigned c = unsigned(wp);
        if (c < 32 || c > 126 || s.items.empty()) return 0;
        int n = int(s.items.size());
        int from = s.list ? s.hover : s.current;
        for (int k = 1; k <= n; ++k) {
            int at = ((from < 0 ? -1 : from) + k) % n;
            const std::string& t = s.items[std::size_t(at)];
            if (!t.empty() && std::tolower(static_cast<unsigned char>(t[0])) == std::tolower(int(c))) {
                if (s.list) {
                    s.hover = at;
                    s.keyed = true;
                    keep_hover_in_view(w, s);
                } else {
                    choose(w, s, at);
                }
                break;
            }
        }
        return 0;
    }
    case msg::system_key_down:
        if (wp == key::down || wp == key::up) {
            if (s.list) close_list(w, s);
            else open_list(w, s);
            return 0;
        }
        return default_window_proc(w, m, wp, lp);
    case combo::messages::add_string:
        s.items.push_back(lp ? reinterpret_cast<const char*>(lp) : "");
        return int(s.items.size()) - 1;
    case combo::messages::reset_content:
        close_list(w, s);
        s.items.clear();
        s.current = -1;
        show_current_text(w, s);
        return 0;
    case combo::messages::count: return int(s.items.size());
    case combo::messages::get_text:
        if (i < 0 || i >= int(s.items.size()) || !lp) return 0;
        *reinterpret_cast<std::string*>(lp) = s.items[std::size_t(i)];
        return 1;
    case combo::messages::find_exact: {
        std::string t = lp ? reinterpret_cast<const char*>(lp) : "";
        int n = int(s.items.size());
        for (int k = 0; k < n; ++k) {
            int at = (std::max(i, -1) + 1 + k) % n;
            if (same_text(s.items[std::size_t(at)], t)) return at;
        }
        return -1;
    }
    case combo::messages::set_current:
        s.current = (i >= 0 && i < int(s.items.size())) ? i : -1;
        show_current_text(w, s);
        return s.current;
    case combo::messages::get_current: return s.current;
    case combo::messages::show_list:
        if (wp) open_list(w, s);
        else close_list(w, s);
        return 1;
    case combo::messages::list_shown: return s.list ? 1 : 0;
    case combo::messages::list_window: return Result(s.list.id);
    default: return default_window_proc(w, m, wp, lp);
    }
}

// The drop-down list: draws the combo's items and takes the mouse while shown.
Result drop_list_proc(Window l, unsigned m, WParam wp, LParam lp)
{
    Window combo{std::uint32_t(get_property(l, "combo"))};
    if (m == msg::create) {
        auto* info = reinterpret_cast<const CreateInfo*>(lp);
        set_property(l, "combo", std::intptr_t(reinterpret_cast<std::uintptr_t>(info->create_param)));
        return 0;
    }
    ComboState* sp = combos().get(combo);
    if (!sp) return default_window_proc(l, m, wp, lp);
    ComboState& s = *sp;
    int ih = std::max(1, kit::line_height(kit::font_of(combo)));
    auto item_at = [&](Point p) {
        Rect c = get_client_rect(l);
        if (!c.contains(p)) return -1;
        int i = s.top + p.y / ih;
        return i < int(s.items.size()) ? i : -1;
    };
    switch (m) {
    case msg::paint: {
        PaintInfo pi;
        Dc dc = begin_paint(l, pi);
        Rect c = get_client_rect(l);
        kit::fill(dc, c, kit::white);
        select_font(dc, kit::font_of(combo));
        set_background_mode(dc, BackgroundMode::transparent);
        set_text_align(dc, align_left | align_top);
        for (int i = s.top; i < int(s.items.size()); ++i) {
            int y = (i - s.top) * ih;
            if (y >= c.bottom) break;
            if (i == s.hover) kit::fill(dc, {0, y, c.right, y + ih}, kit::navy);
            set_text_colour(dc, i == s.hover ? kit::white : kit::black);
            text_out(dc, {3, y}, s.items[std::size_t(i)]);
        }
        end_paint(l, pi);
        return 0;
    }
    case msg::erase_background: return 1;
    case msg::mouse_wheel: {
        int most = std::max(0, int(s.items.size()) - list_rows(combo, s));
        s.top = std::clamp(s.top - 3 * wheel_distance(wp) / wheel_notch, 0, most);
        set_scroll_position(l, Bar::vertical, s.top, true);
        invalidate(l, false);
        return 0;
    }
    case msg::mouse_move: {
        int i = item_at(param_point(lp));
        if (i >= 0 && i != s.hover) {
            s.hover = i;
            invalidate(l, false);
        }
        return 0;
    }
    case msg::left_down: {
        Point p = param_point(lp);
        Rect c = get_client_rect(l);
        Point screen = client_to_screen(l, p);
        if (c.contains(p)) return 0;
        if (get_window_rect(l).contains(screen)) {
            // the list's own scroll bar: the upper half scrolls up, the lower half down
            int rows = list_rows(combo, s);
            int most = std::max(0, int(s.items.size()) - rows);
            s.top = std::clamp(s.top + (p.y < c.height() / 2 ? -1 : 1), 0, most);
            set_scroll_position(l, Bar::vertical, s.top, true);
            invalidate(l, false);
            return 0;
        }
        int keyed = s.keyed ? s.hover : -1;
        close_list(combo, s);
        choose(combo, s, keyed);
        return 0;
    }
    case msg::left_up: {
        int i = item_at(param_point(lp));
        if (i < 0) return 0;
        close_list(combo, s);
        choose(combo, s, i);
        return 0;
    }
    default: return default_window_proc(l, m, wp, lp);
    }
}

}  // namespace

namespace controls_detail {
WindowProc combo_procedure() { return combo_proc; }
WindowProc drop_list_procedure() { return drop_list_proc; }
const char* drop_list_class_name() { return drop_list_class; }
void reset_combos() { combos().clear(); }
}  // namespace controls_detail

}  // namespace plat
