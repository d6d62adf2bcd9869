// The edit control: a single line that may scroll sideways with its caret, or
// lines of text (the system uses them read-only) with a vertical scroll bar;
// selection by mouse and keys, the clipboard commands and one level of undo.
#include <algorithm>
#include <vector>

#include "platform/caret.h"
#include "platform/controls/control_kit.h"
#include "platform/controls/controls.h"
#include "platform/controls/registry.h"
#include "platform/input.h"
#include "platform/scrollbar.h"
#include "platform/services/beep.h"
#include "platform/services/clipboard.h"

namespace plat {
namespace {

struct EditState {
    std::string text;
    std::size_t anchor = 0, caret = 0;  // selection from anchor to caret
    int scroll_x = 0;                   // single line: pixels scrolled off the left
    int top_line = 0;                   // multi-line: the first visible line
    std::string undo_text;
    std::size_t undo_anchor = 0, undo_caret = 0;
    bool can_undo = false;
    bool selecting = false;
    bool setting_text = false;
    bool read_only = false;
};

kit::Records<EditState>& edits()
{
    static kit::Records<EditState> r;
    return r;
}

constexpr int margin = 2;

bool multiline(Window w) { return (get_style(w) & style_bits(edit::Style::multiline)) != 0; }

struct Line {
    std::size_t begin, end;  // byte range without the line end
};

std::vector<Line> lines_of(const std::string& t)
{
    std::vector<Line> out;
    std::size_t b = 0;
    for (std::size_t i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == '\n') {
            std::size_t e = i;
            if (e > b && t[e - 1] == '\r')
                --e;
            out.push_back({b, e});
            b = i + 1;
        }
    }
    return out;
}

std::size_t line_of(const std::vector<Line>& lines, std::size_t pos)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (pos <= lines[i].end)
            return i;
    return lines.size() - 1;
}

int visible_lines(Window w)
{
    int lh = kit::line_height(kit::font_of(w));
    return std::max(1, (get_client_rect(w).height() - 2) / std::max(1, lh));
}

int text_top(Window w)
{
    if (multiline(w))
        return 1;
    return std::max(0, (get_client_rect(w).height() - kit::line_height(kit::font_of(w))) / 2);
}

// Where a text position lies in the client area.
Point point_of(Window w, EditState& s, std::size_t pos)
{
    Font f = kit::font_of(w);
    if (!multiline(w))
        return {margin + kit::text_width(f, s.text.substr(0, pos)) - s.scroll_x, text_top(w)};
    auto lines = lines_of(s.text);
    std::size_t li = line_of(lines, pos);
    int lh = kit::line_height(f);
    return {margin + kit::text_width(f, s.text.substr(lines[li].begin, pos - lines[li].begin)),
            text_top(w) + (int(li) - s.top_line) * lh};
}

// The text position nearest to a client point.
std::size_t position_at(Window w, EditState& s, Point p)
{
    Font f = kit::font_of(w);
    Line ln{0, s.text.size()};
    if (multiline(w)) {
        auto lines = lines_of(s.text);
        int lh = kit::line_height(f);
        int li = std::clamp(s.top_line + (p.y - text_top(w)) / std::max(1, lh), 0, int(lines.size()) - 1);
        ln = lines[std::size_t(li)];
    }
    int x = p.x - margin + (multiline(w) ? 0 : s.scroll_x);
    std::size_t best = ln.begin;
    int prev = 0;
    for (std::size_t i = ln.begin; i < ln.end;) {
        std::size_t n = kit::next_character(s.text, i);
        int wn = kit::text_width(f, s.text.substr(ln.begin, n - ln.begin));
        if (x < (prev + wn) / 2 + (prev + wn) % 2)
            return i;
        prev = wn;
        best = n;
        i = n;
    }
    return best;
}

void update_scroll_bar(Window w, EditState& s)
{
    if (!multiline(w))
        return;
    int n = int(lines_of(s.text).size());
    int most = std::max(0, n - visible_lines(w));
    s.top_line = std::clamp(s.top_line, 0, most);
    if (get_style(w) & style_vscroll) {
        // the bar shows only while the text is longer than the field
        set_scroll_range(w, Bar::vertical, 0, most, false);
        set_scroll_position(w, Bar::vertical, s.top_line, true);
    }
}

// Scrolls so that the caret is in view, and places the caret.
void follow_caret(Window w, EditState& s)
{
    int width = get_client_rect(w).width();
    if (multiline(w)) {
        auto lines = lines_of(s.text);
        int li = int(line_of(lines, s.caret));
        int n = visible_lines(w);
        if (li < s.top_line)
            s.top_line = li;
        else if (li >= s.top_line + n)
            s.top_line = li - n + 1;
        update_scroll_bar(w, s);
    } else {
        int x = kit::text_width(kit::font_of(w), s.text.substr(0, s.caret));
        int room = std::max(1, width - 2 * margin);
        if (x - s.scroll_x > room)
            s.scroll_x = x - room + room / 3;
        else if (x < s.scroll_x)
            s.scroll_x = std::max(0, x - room / 3);
        if (s.scroll_x > 0 && kit::text_width(kit::font_of(w), s.text) - s.scroll_x < room)
            s.scroll_x = std::max(0, kit::text_width(kit::font_of(w), s.text) - room);
    }
    if (get_focus() == w)
        set_caret_position(point_of(w, s, s.caret));
    invalidate(w, false);
}

void store_text(Window w, EditState& s)
{
    s.setting_text = true;
    set_window_text(w, s.text);
    s.setting_text = false;
}

void remember_undo(EditState& s)
{
    s.undo_text = s.text;
    s.undo_anchor = s.anchor;
    s.undo_caret = s.caret;
    s.can_undo = true;
}

std::pair<std::size_t, std::size_t> selection(const EditState& s)
{
    return {std::min(s.anchor, s.caret), std::max(s.anchor, s.caret)};
}

// Replaces the selection with the text; false when the field refuses it.
bool replace(Window w, EditState& s, const std::string& with)
{
    if (s.read_only)
        return false;
    auto [a, b] = selection(s);
    std::string inserted = with;
    if (!multiline(w))
        inserted.erase(std::remove_if(inserted.begin(), inserted.end(), [](char c) { return c == '\r' || c == '\n'; }),
                       inserted.end());
    std::string next = s.text.substr(0, a) + inserted + s.text.substr(b);
    if (!multiline(w) && !(get_style(w) & style_bits(edit::Style::auto_hscroll)) && !inserted.empty() &&
        kit::text_width(kit::font_of(w), next) > get_client_rect(w).width() - 2 * margin) {
        beep();
        return false;
    }
    remember_undo(s);
    s.text = std::move(next);
    s.anchor = s.caret = a + inserted.size();
    store_text(w, s);
    follow_caret(w, s);
    return true;
}

// True when the selected text is on the clipboard.
bool copy_selection(EditState& s)
{
    auto [a, b] = selection(s);
    if (a == b || !clipboard_open())
        return false;
    bool ok = clipboard_empty() && clipboard_set_text(s.text.substr(a, b - a));
    clipboard_close();
    return ok;
}

void paste(Window w, EditState& s)
{
    std::string t;
    if (!clipboard_open())
        return;
    bool got = clipboard_get_text(t);
    clipboard_close();
    if (got)
        replace(w, s, t);
}

void undo(Window w, EditState& s)
{
    if (!s.can_undo || s.read_only)
        return;
    std::swap(s.text, s.undo_text);
    std::swap(s.anchor, s.undo_anchor);
    std::swap(s.caret, s.undo_caret);
    store_text(w, s);
    follow_caret(w, s);
}

void move_caret(Window w, EditState& s, std::size_t to, bool extend)
{
    s.caret = std::min(to, s.text.size());
    if (!extend)
        s.anchor = s.caret;
    follow_caret(w, s);
}

void key_down(Window w, EditState& s, unsigned k)
{
    bool shift = key_is_down(key::shift);
    auto lines = lines_of(s.text);
    std::size_t li = line_of(lines, s.caret);
    auto vertical = [&](int by) {
        int x = point_of(w, s, s.caret).x;
        int target = std::clamp(int(li) + by, 0, int(lines.size()) - 1);
        int lh = kit::line_height(kit::font_of(w));
        s.top_line = std::clamp(s.top_line + (target - int(li)), 0, std::max(0, int(lines.size()) - visible_lines(w)));
        move_caret(w, s, position_at(w, s, {x, text_top(w) + (target - s.top_line) * lh}), shift);
    };
    switch (k) {
    case key::left: {
        auto [a, b] = selection(s);
        move_caret(w, s, (a != b && !shift) ? a : kit::previous_character(s.text, s.caret), shift);
        break;
    }
    case key::right: {
        auto [a, b] = selection(s);
        move_caret(w, s, (a != b && !shift) ? b : kit::next_character(s.text, s.caret), shift);
        break;
    }
    case key::home: move_caret(w, s, multiline(w) ? lines[li].begin : 0, shift); break;
    case key::end: move_caret(w, s, multiline(w) ? lines[li].end : s.text.size(), shift); break;
    case key::up: if (multiline(w)) vertical(-1); break;
    case key::down: if (multiline(w)) vertical(1); break;
    case key::page_up: if (multiline(w)) vertical(-visible_lines(w)); break;
    case key::page_down: if (multiline(w)) vertical(visible_lines(w)); break;
    case key::insert:
        // the older clipboard keys: Ctrl+Insert copies, Shift+Insert pastes
        if (key_is_down(key::control))
            copy_selection(s);
        else if (shift)
            send_message(w, msg::paste);
        break;
    case key::del: {
        if (shift) {
            send_message(w, msg::cut);  // Shift+Delete cuts
            break;
        }
        if (s.read_only)
            break;
        auto [a, b] = selection(s);
        if (a == b) {
            if (a == s.text.size())
                break;
            s.anchor = a;
            s.caret = kit::next_character(s.text, a);
        }
        replace(w, s, "");
        break;
    }
    default: break;
    }
}

void character(Window w, EditState& s, unsigned c)
{
    switch (c) {
    case 1: s.anchor = 0; move_caret(w, s, s.text.size(), true); return;  // Ctrl+A
    case 3: copy_selection(s); return;                                   // Ctrl+C
    case 24: send_message(w, msg::cut); return;                          // Ctrl+X
    case 22: send_message(w, msg::paste); return;                        // Ctrl+V
    case 26: undo(w, s); return;                                         // Ctrl+Z
    case key::back: {
        if (s.read_only)
            return;
        auto [a, b] = selection(s);
        if (a == b) {
            if (a == 0)
                return;
            s.anchor = kit::previous_character(s.text, a);
            s.caret = a;
        }
        replace(w, s, "");
        return;
    }
    default: break;
    }
    if (c < 32 || c == 127)
        return;
    if (s.read_only) {
        beep();
        return;
    }
    replace(w, s, kit::utf8_of(c));
}

void paint(Window w, EditState& s)
{
    PaintInfo pi;
    Dc dc = begin_paint(w, pi);
    Rect c = get_client_rect(w);
    bool enabled = is_enabled(w);
    kit::fill(dc, c, enabled ? kit::white : kit::light_grey);
    Font f = kit::font_of(w);
    select_font(dc, f);
    set_background_mode(dc, BackgroundMode::transparent);
    set_text_align(dc, align_left | align_top);
    intersect_clip_rect(dc, {1, 0, c.right - 1, c.bottom});
    auto lines = multiline(w) ? lines_of(s.text) : std::vector<Line>{{0, s.text.size()}};
    auto [a, b] = selection(s);
    bool show_selection = get_focus() == w && a != b;
    int lh = kit::line_height(f);
    for (std::size_t i = multiline(w) ? std::size_t(s.top_line) : 0; i < lines.size(); ++i) {
        Point p = point_of(w, s, lines[i].begin);
        if (p.y > c.bottom)
            break;
        std::string text = s.text.substr(lines[i].begin, lines[i].end - lines[i].begin);
        set_text_colour(dc, enabled ? kit::black : kit::grey);
        text_out(dc, p, text);
        std::size_t sa = std::max(a, lines[i].begin), sb = std::min(b, lines[i].end);
        if (show_selection && sa < sb) {
            int x0 = p.x + kit::text_width(f, s.text.substr(lines[i].begin, sa - lines[i].begin));
            int x1 = p.x + kit::text_width(f, s.text.substr(lines[i].begin, sb - lines[i].begin));
            kit::fill(dc, {x0, p.y, x1, p.y + lh}, kit::navy);
            set_text_colour(dc, kit::white);
            text_out(dc, {x0, p.y}, s.text.substr(sa, sb - sa));
        }
    }
    end_paint(w, pi);
}

void scroll_lines(Window w, EditState& s, int by)
{
    s.top_line += by;
    update_scroll_bar(w, s);
    if (get_focus() == w)
        set_caret_position(point_of(w, s, s.caret));
    invalidate(w, false);
}

Result edit_proc(Window w, unsigned m, WParam wp, LParam lp)
{
    EditState* sp = edits().get(w);
    if (m == msg::create) {
        if (kit::foreign_style(lp, style_bits(edit::Style::multiline | edit::Style::read_only |
                                              edit::Style::auto_hscroll | edit::Style::want_tab)))
            return -1;
        EditState& s = edits().make(w);
        auto* info = reinterpret_cast<const CreateInfo*>(lp);
        s.text = info->text;
        s.read_only = (info->style & style_bits(edit::Style::read_only)) != 0;
        return 0;
    }
    if (!sp)
        return default_window_proc(w, m, wp, lp);
    EditState& s = *sp;
    switch (m) {
    case msg::destroy: edits().drop(w); return 0;
    case msg::size: update_scroll_bar(w, s); follow_caret(w, s); return 0;
    case msg::text_changed:
        if (!s.setting_text) {
            s.text = get_window_text(w);
            s.anchor = s.caret = 0;
            s.scroll_x = 0;
            s.top_line = 0;
            s.can_undo = false;
            update_scroll_bar(w, s);
            follow_caret(w, s);
        }
        return 0;
    case msg::paint: paint(w, s); return 0;
    case msg::erase_background: return 1;
    case msg::set_focus: {
        create_caret(w, 1, kit::line_height(kit::font_of(w)));
        set_caret_position(point_of(w, s, s.caret));
        show_caret(w);
        invalidate(w, false);
        kit::notify_parent(w, notify_edit_set_focus);
        return 0;
    }
    case msg::kill_focus:
        destroy_caret();
        invalidate(w, false);
        kit::notify_parent(w, notify_edit_kill_focus);
        return 0;
    case msg::left_down: {
        if (get_focus() != w)
            set_focus(w);
        if (!edits().get(w))
            return 0;
        std::size_t at = position_at(w, s, param_point(lp));
        move_caret(w, s, at, (wp & mouse_shift) != 0);
        s.selecting = true;
        set_capture(w);
        return 0;
    }
    case msg::mouse_move:
        if (s.selecting && (wp & mouse_left))
            move_caret(w, s, position_at(w, s, param_point(lp)), true);
        return 0;
    case msg::left_up:
        if (s.selecting) {
            s.selecting = false;
            release_capture();
        }
        return 0;
    case msg::key_down: key_down(w, s, unsigned(wp)); return 0;
    case msg::mouse_wheel:
        if (!multiline(w))
            return default_window_proc(w, m, wp, lp);
        scroll_lines(w, s, -3 * wheel_distance(wp) / wheel_notch);
        return 0;
    case msg::character: character(w, s, unsigned(wp)); return 0;
    case msg::vscroll: {
        int n = visible_lines(w);
        switch (low_half(wp)) {
        case scroll::line_up: scroll_lines(w, s, -1); break;
        case scroll::line_down: scroll_lines(w, s, 1); break;
        case scroll::page_up: scroll_lines(w, s, -n); break;
        case scroll::page_down: scroll_lines(w, s, n); break;
        case scroll::thumb_track:
        case scroll::thumb_position: scroll_lines(w, s, int(high_half(wp)) - s.top_line); break;
        case scroll::top: scroll_lines(w, s, -s.top_line); break;
        case scroll::bottom: scroll_lines(w, s, 1 << 20); break;
        default: break;
        }
        return 0;
    }
    case msg::cut:
        // the text only goes once it is safe on the clipboard
        if (!s.read_only && copy_selection(s))
            replace(w, s, "");
        return 0;
    case msg::copy: copy_selection(s); return 0;
    case msg::paste: paste(w, s); return 0;
    case msg::clear: replace(w, s, ""); return 0;
    case msg::undo: undo(w, s); return 0;
    case edit::messages::get_selection: {
        auto [a, b] = selection(s);
        if (wp)
            *reinterpret_cast<int*>(wp) = int(a);
        if (lp)
            *reinterpret_cast<int*>(lp) = int(b);
        return Result(make_param(unsigned(a), unsigned(b)));
    }
    case edit::messages::set_selection: {
        std::size_t n = s.text.size();
        std::size_t a = std::min<std::size_t>(std::size_t(wp), n);
        std::size_t b = lp < 0 ? n : std::min<std::size_t>(std::size_t(lp), n);
        s.anchor = a;
        move_caret(w, s, b, true);
        return 0;
    }
    case edit::messages::replace_selection: return replace(w, s, lp ? reinterpret_cast<const char*>(lp) : "") ? 1 : 0;
    case edit::messages::line_scroll:
        if (multiline(w))
            scroll_lines(w, s, int(lp));
        return 1;
    case edit::messages::line_count: return Result(lines_of(s.text).size());
    case edit::messages::first_visible_line: return multiline(w) ? s.top_line : 0;
    case edit::messages::can_undo: return s.can_undo && !s.read_only ? 1 : 0;
    case edit::messages::set_read_only: s.read_only = wp != 0; invalidate(w, false); return 1;
    default: return default_window_proc(w, m, wp, lp);
    }
}

}  // namespace

namespace controls_detail {
WindowProc edit_procedure() { return edit_proc; }
void reset_edits() { edits().clear(); }
}  // namespace controls_detail

}  // namespace plat
