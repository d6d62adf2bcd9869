// The edit control: a single line that may scroll sideways with its caret, or
// lines of text that wrap at the edge or scroll sideways, with a vertical scroll
// bar while they are longer than the field; selection by mouse and keys, the
// clipboard commands and one level of undo. The text is kept laid out in rows,
// so a key measures only the row it changes.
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

// One row as shown: a line of the text, or a part of one wrapped at the field's
// edge. Rows of one wrapped line touch (the spaces at a break end the row above);
// between lines lies the line end. Widths add up glyph by glyph (the fonts have
// whole-pixel advances and no kerning), so a row's width follows an edit at its
// end without measuring the row again.
struct Row {
    std::size_t begin = 0, end = 0;  // byte range without the line end
    int width = 0;
};

struct EditState {
    std::string text;
    std::vector<Row> rows;
    int layout_width = -1;              // the width the rows were wrapped to (-1: not wrapped)
    std::size_t anchor = 0, caret = 0;  // selection from anchor to caret
    int scroll_x = 0;                   // pixels scrolled off the left
    int top_line = 0;                   // multi-line: the first visible row
    std::string undo_text;
    std::size_t undo_anchor = 0, undo_caret = 0;
    bool can_undo = false;
    bool selecting = false;
    bool setting_text = false;
    bool read_only = false;
    // Where drawing of the caret's row starts when it is scrolled sideways: a character
    // boundary at or left of scroll_x, moved with the scrolling (so a long line is
    // not measured from its start to be drawn).
    std::size_t view_row = std::size_t(-1), view_byte = 0;
    int view_x = 0;
};

kit::Records<EditState>& edits()
{
    static kit::Records<EditState> r;
    return r;
}

constexpr int margin = 2;

edit::Style style_of(Window w) { return edit::Style(get_style(w)); }
bool multiline(Window w) { return has(style_of(w), edit::Style::multiline); }
// Multi-line fields without sideways scrolling wrap their lines at the edge.
bool wraps(Window w) { return multiline(w) && !has(style_of(w), edit::Style::auto_hscroll); }

int tab_width(Font f) { return 8 * std::max(1, font_metrics(f).average_width); }

// The x after the text [from, to) drawn from x, tabs going to the next stop.
int advance(Font f, const std::string& t, std::size_t from, std::size_t to, int x)
{
    while (from < to) {
        std::size_t tab = t.find('\t', from);
        std::size_t run_end = std::min(tab, to);
        if (run_end > from) x += kit::text_width(f, t.substr(from, run_end - from));
        if (run_end == to) break;
        int stop = tab_width(f);
        x = (x / stop + 1) * stop;
        from = run_end + 1;
    }
    return x;
}

std::size_t line_end_at(const std::string& t, std::size_t from)
{
    std::size_t nl = t.find('\n', from);
    return nl == std::string::npos ? t.size() : nl;
}
// The row's end without a carriage return before the line feed.
std::size_t trim_cr(const std::string& t, std::size_t begin, std::size_t end)
{
    return end > begin && t[end - 1] == '\r' ? end - 1 : end;
}

// Lays out the line [begin, end) into rows, wrapping at width (< 0: no wrapping).
void lay_out_line(Font f, const std::string& t, std::size_t begin, std::size_t end, int width, std::vector<Row>& out)
{
    if (width < 0) {
        out.push_back({begin, end, advance(f, t, begin, end, 0)});
        return;
    }
    std::size_t row_begin = begin;
    int x = 0;
    std::size_t i = begin;
    while (i < end) {
        // the next word with the spaces after it
        std::size_t word_end = i;
        while (word_end < end && t[word_end] != ' ' && t[word_end] != '\t') word_end = kit::next_character(t, word_end);
        std::size_t gap_end = word_end;
        while (gap_end < end && (t[gap_end] == ' ' || t[gap_end] == '\t')) ++gap_end;
        int word_x = advance(f, t, i, word_end, x);
        if (word_x > width && i > row_begin) {
            out.push_back({row_begin, i, x});  // the word goes down to a row of its own
            row_begin = i;
            x = 0;
            continue;
        }
        if (word_x > width) {
            // a word wider than the field breaks between characters
            std::size_t k = i;
            int kx = x;
            while (k < word_end) {
                std::size_t n = kit::next_character(t, k);
                int nx = advance(f, t, k, n, kx);
                if (nx > width && k > row_begin) break;
                k = n;
                kx = nx;
            }
            if (k < word_end) {
                out.push_back({row_begin, k, kx});
                row_begin = i = k;
                x = 0;
                continue;
            }
        }
        x = advance(f, t, word_end, gap_end, word_x);
        i = gap_end;
    }
    out.push_back({row_begin, end, x});
}

int wrap_width(Window w) { return wraps(w) ? std::max(1, get_client_rect(w).width() - 2 * margin) : -1; }

// Lays out the whole text again (new text, size or font).
void lay_out(Window w, EditState& s)
{
    Font f = kit::font_of(w);
    s.rows.clear();
    s.view_row = std::size_t(-1);
    s.layout_width = wrap_width(w);
    const std::string& t = s.text;
    if (!multiline(w)) {
        s.rows.push_back({0, t.size(), advance(f, t, 0, t.size(), 0)});
        return;
    }
    for (std::size_t b = 0;;) {
        std::size_t e = line_end_at(t, b);
        lay_out_line(f, t, b, trim_cr(t, b, e), s.layout_width, s.rows);
        if (e == t.size()) break;
        b = e + 1;
    }
}

// The row holding a position (at a touching boundary, the row it begins).
std::size_t row_of(const EditState& s, std::size_t pos)
{
    auto it =
        std::upper_bound(s.rows.begin(), s.rows.end(), pos, [](std::size_t p, const Row& r) { return p < r.begin; });
    return it == s.rows.begin() ? 0 : std::size_t(it - s.rows.begin()) - 1;
}

// After `removed` at a became `inserted`: an unwrapped line's width changes by
// what changed when no tab stands after the edit; otherwise the rows are laid out
// again from the edited row (or the one above, which a deletion may let a word
// climb back into) until a row starts where an old one did after the edit, as
// everything from there on is laid out as before; the rows after move along.
void relayout_after_edit(Window w, EditState& s, std::size_t a, const std::string& removed, const std::string& inserted)
{
    Font f = kit::font_of(w);
    const std::string& t = s.text;
    std::size_t b = a + removed.size(), edit_end = a + inserted.size();
    long delta = long(inserted.size()) - long(removed.size());
    std::size_t r = row_of(s, a);
    if (r != s.view_row || a < s.view_byte) s.view_row = std::size_t(-1);  // the edit moved what the view starts at
    bool no_line_end = removed.find('\n') == std::string::npos && inserted.find('\n') == std::string::npos;
    if (s.layout_width < 0 && no_line_end) {
        Row& row = s.rows[r];
        std::size_t end = std::size_t(long(row.end) + delta);
        bool plain = removed.find('\t') == std::string::npos && inserted.find('\t') == std::string::npos &&
                     t.find('\t', a) >= end;
        row.width = plain ? row.width - kit::text_width(f, removed) + kit::text_width(f, inserted)
                          : advance(f, t, row.begin, end, 0);
        row.end = end;
        for (std::size_t k = r + 1; k < s.rows.size(); ++k) {
            s.rows[k].begin = std::size_t(long(s.rows[k].begin) + delta);
            s.rows[k].end = std::size_t(long(s.rows[k].end) + delta);
        }
        return;
    }
    s.view_row = std::size_t(-1);
    std::size_t first = (r > 0 && s.rows[r - 1].end == s.rows[r].begin) ? r - 1 : r;
    std::size_t start = s.rows[first].begin;
    std::vector<Row> after;  // old rows whose text the edit left alone, moved to the new text
    for (std::size_t k = first; k < s.rows.size(); ++k)
        if (s.rows[k].begin >= b && s.rows[k].begin > start)
            after.push_back({std::size_t(long(s.rows[k].begin) + delta), std::size_t(long(s.rows[k].end) + delta),
                             s.rows[k].width});
    s.rows.erase(s.rows.begin() + long(first), s.rows.end());
    std::size_t k = 0;
    for (std::size_t line_begin = start;;) {
        std::size_t e = line_end_at(t, line_begin);
        std::vector<Row> line;
        lay_out_line(f, t, line_begin, trim_cr(t, line_begin, e), s.layout_width, line);
        for (const Row& row : line) {
            while (k < after.size() && after[k].begin < row.begin) ++k;
            if (row.begin >= edit_end && row.begin > start && k < after.size() && after[k].begin == row.begin) {
                s.rows.insert(s.rows.end(), after.begin() + long(k), after.end());
                return;
            }
            s.rows.push_back(row);
        }
        if (e == t.size()) return;
        line_begin = e + 1;
    }
}

int visible_lines(Window w)
{
    int lh = kit::line_height(kit::font_of(w));
    return std::max(1, (get_client_rect(w).height() - 2) / std::max(1, lh));
}

int text_top(Window w)
{
    if (multiline(w)) return 1;
    return std::max(0, (get_client_rect(w).height() - kit::line_height(kit::font_of(w))) / 2);
}

// The x of a position inside its row (the row's width at its end: nothing is measured).
int x_in_row(Window w, const EditState& s, const Row& row, std::size_t pos)
{
    if (pos >= row.end) return row.width;
    return advance(kit::font_of(w), s.text, row.begin, pos, 0);
}

// Where a text position lies in the client area.
Point point_of(Window w, EditState& s, std::size_t pos)
{
    std::size_t r = row_of(s, pos);
    int lh = kit::line_height(kit::font_of(w));
    return {margin + x_in_row(w, s, s.rows[r], pos) - s.scroll_x, text_top(w) + (int(r) - s.top_line) * lh};
}

// The text position nearest to a client point.
std::size_t position_at(Window w, EditState& s, Point p)
{
    Font f = kit::font_of(w);
    std::size_t r = 0;
    if (multiline(w)) {
        int lh = kit::line_height(f);
        r = std::size_t(std::clamp(s.top_line + (p.y - text_top(w)) / std::max(1, lh), 0, int(s.rows.size()) - 1));
    }
    const Row& ln = s.rows[r];
    int x = p.x - margin + s.scroll_x;
    int prev = 0;
    for (std::size_t i = ln.begin; i < ln.end;) {
        std::size_t n = kit::next_character(s.text, i);
        int wn = advance(f, s.text, i, n, prev);
        if (x < (prev + wn) / 2 + (prev + wn) % 2) return i;
        prev = wn;
        i = n;
    }
    // the end of a wrapped row is the start of the next: stay before its last character then
    if (r + 1 < s.rows.size() && s.rows[r + 1].begin == ln.end && ln.end > ln.begin)
        return kit::previous_character(s.text, ln.end);
    return ln.end;
}

void update_scroll_bar(Window w, EditState& s)
{
    if (!multiline(w)) return;
    int n = int(s.rows.size());
    int most = std::max(0, n - visible_lines(w));
    s.top_line = std::clamp(s.top_line, 0, most);
    if (get_style(w) & style_vscroll) {
        // the bar shows only while the text is longer than the field
        set_scroll_range(w, Bar::vertical, 0, most, false);
        set_scroll_position(w, Bar::vertical, s.top_line, true);
        if (wrap_width(w) != s.layout_width) {
            // the bar came or went and the width with it
            lay_out(w, s);
            most = std::max(0, int(s.rows.size()) - visible_lines(w));
            s.top_line = std::clamp(s.top_line, 0, most);
            set_scroll_range(w, Bar::vertical, 0, most, false);
            set_scroll_position(w, Bar::vertical, s.top_line, true);
        }
    }
}

// Scrolls so that the caret is in view, and places the caret.
void follow_caret(Window w, EditState& s)
{
    int width = get_client_rect(w).width();
    std::size_t r = row_of(s, s.caret);
    if (multiline(w)) {
        int li = int(r);
        int n = visible_lines(w);
        if (li < s.top_line) s.top_line = li;
        else if (li >= s.top_line + n) s.top_line = li - n + 1;
        update_scroll_bar(w, s);
        r = row_of(s, s.caret);
    }
    if (!wraps(w)) {
        int x = x_in_row(w, s, s.rows[r], s.caret);
        int room = std::max(1, width - 2 * margin);
        if (x - s.scroll_x > room) s.scroll_x = x - room + room / 3;
        else if (x < s.scroll_x) s.scroll_x = std::max(0, x - room / 3);
        if (!multiline(w) && s.scroll_x > 0 && s.rows[0].width - s.scroll_x < room)
            s.scroll_x = std::max(0, s.rows[0].width - room);
    } else {
        s.scroll_x = 0;
    }
    if (get_focus() == w) set_caret_position(point_of(w, s, s.caret));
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
    if (s.read_only) return false;
    auto [a, b] = selection(s);
    std::string inserted = with;
    if (!multiline(w))
        inserted.erase(std::remove_if(inserted.begin(), inserted.end(), [](char c) { return c == '\r' || c == '\n'; }),
                       inserted.end());
    std::string removed = s.text.substr(a, b - a);
    if (!multiline(w) && !has(style_of(w), edit::Style::auto_hscroll) && !inserted.empty()) {
        // a field that does not scroll takes no more than it can show
        std::string next = s.text.substr(0, a) + inserted + s.text.substr(b);
        if (advance(kit::font_of(w), next, 0, next.size(), 0) > get_client_rect(w).width() - 2 * margin) {
            beep();
            return false;
        }
    }
    remember_undo(s);
    s.text.replace(a, b - a, inserted);
    relayout_after_edit(w, s, a, removed, inserted);
    s.anchor = s.caret = a + inserted.size();
    store_text(w, s);
    follow_caret(w, s);
    return true;
}

// True when the selected text is on the clipboard.
bool copy_selection(EditState& s)
{
    auto [a, b] = selection(s);
    if (a == b || !clipboard_open()) return false;
    bool ok = clipboard_empty() && clipboard_set_text(s.text.substr(a, b - a));
    clipboard_close();
    return ok;
}

void paste(Window w, EditState& s)
{
    std::string t;
    if (!clipboard_open()) return;
    bool got = clipboard_get_text(t);
    clipboard_close();
    if (got) replace(w, s, t);
}

void undo(Window w, EditState& s)
{
    if (!s.can_undo || s.read_only) return;
    std::swap(s.text, s.undo_text);
    std::swap(s.anchor, s.undo_anchor);
    std::swap(s.caret, s.undo_caret);
    lay_out(w, s);
    store_text(w, s);
    follow_caret(w, s);
}

void move_caret(Window w, EditState& s, std::size_t to, bool extend)
{
    s.caret = std::min(to, s.text.size());
    if (!extend) s.anchor = s.caret;
    follow_caret(w, s);
}

void key_down(Window w, EditState& s, unsigned k)
{
    bool shift = key_is_down(key::shift);
    std::size_t li = row_of(s, s.caret);
    const Row row = s.rows[li];
    auto vertical = [&](int by) {
        int x = point_of(w, s, s.caret).x;
        int target = std::clamp(int(li) + by, 0, int(s.rows.size()) - 1);
        int lh = kit::line_height(kit::font_of(w));
        s.top_line = std::clamp(s.top_line + (target - int(li)), 0, std::max(0, int(s.rows.size()) - visible_lines(w)));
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
    case key::home: move_caret(w, s, row.begin, shift); break;
    case key::end: {
        // the end of a wrapped row is the start of the next one: stop before its last character
        bool wrapped = li + 1 < s.rows.size() && s.rows[li + 1].begin == row.end && row.end > row.begin;
        move_caret(w, s, wrapped ? kit::previous_character(s.text, row.end) : row.end, shift);
        break;
    }
    case key::up:
        if (multiline(w)) vertical(-1);
        break;
    case key::down:
        if (multiline(w)) vertical(1);
        break;
    case key::page_up:
        if (multiline(w)) vertical(-visible_lines(w));
        break;
    case key::page_down:
        if (multiline(w)) vertical(visible_lines(w));
        break;
    case key::insert:
        // the older clipboard keys: Ctrl+Insert copies, Shift+Insert pastes
        if (key_is_down(key::control)) copy_selection(s);
        else if (shift) send_message(w, msg::paste);
        break;
    case key::del: {
        if (shift) {
            send_message(w, msg::cut);  // Shift+Delete cuts
            break;
        }
        if (s.read_only) break;
        auto [a, b] = selection(s);
        if (a == b) {
            if (a == s.text.size()) break;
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
    case 1:
        s.anchor = 0;
        move_caret(w, s, s.text.size(), true);
        return;                                    // Ctrl+A
    case 3: copy_selection(s); return;             // Ctrl+C
    case 24: send_message(w, msg::cut); return;    // Ctrl+X
    case 22: send_message(w, msg::paste); return;  // Ctrl+V
    case 26: undo(w, s); return;                   // Ctrl+Z
    case key::enter:
    case key::tab:
        // a multi-line field takes a new line, and a tab when its style asks
        if (!multiline(w) || (c == key::tab && !has(style_of(w), edit::Style::want_tab))) return;
        if (s.read_only) {
            beep();
            return;
        }
        replace(w, s, c == key::enter ? "\n" : "\t");
        return;
    case key::back: {
        if (s.read_only) return;
        auto [a, b] = selection(s);
        if (a == b) {
            if (a == 0) return;
            s.anchor = kit::previous_character(s.text, a);
            s.caret = a;
        }
        replace(w, s, "");
        return;
    }
    default: break;
    }
    if (c < 32 || c == 127) return;
    if (s.read_only) {
        beep();
        return;
    }
    replace(w, s, kit::utf8_of(c));
}

// The first character boundary at or before the scrolled-off width of a row.
std::pair<std::size_t, int> view_start(Window w, EditState& s, std::size_t r)
{
    const Row& row = s.rows[r];
    if (s.scroll_x <= 0) return {row.begin, 0};
    if (s.view_row != r || s.view_byte < row.begin || s.view_byte > row.end) {
        s.view_row = r;
        s.view_byte = row.begin;
        s.view_x = 0;
    }
    Font f = kit::font_of(w);
    while (s.view_x > s.scroll_x && s.view_byte > row.begin) {
        std::size_t p = kit::previous_character(s.text, s.view_byte);
        if (s.text[p] == '\t') {
            s.view_byte = row.begin;  // a tab's width depends on what is before it
            s.view_x = 0;
            break;
        }
        s.view_x -= kit::text_width(f, s.text.substr(p, s.view_byte - p));
        s.view_byte = p;
    }
    while (s.view_byte < row.end) {
        std::size_t n = kit::next_character(s.text, s.view_byte);
        int nx = advance(f, s.text, s.view_byte, n, s.view_x);
        if (nx > s.scroll_x) break;
        s.view_byte = n;
        s.view_x = nx;
    }
    return {s.view_byte, s.view_x};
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
    auto [a, b] = selection(s);
    bool show_selection = get_focus() == w && a != b;
    int lh = kit::line_height(f);
    std::size_t caret_row = row_of(s, s.caret);
    int right = s.scroll_x + c.width();
    std::size_t first = multiline(w) ? std::size_t(std::max(0, s.top_line)) : 0;
    for (std::size_t i = first; i < s.rows.size(); ++i) {
        const Row& row = s.rows[i];
        int y = text_top(w) + (int(i) - s.top_line) * lh;
        if (y > c.bottom) break;
        // the part of the row in view, with the x of each character boundary in it
        auto [vb, x0] = i == caret_row ? view_start(w, s, i) : std::pair<std::size_t, int>{row.begin, 0};
        std::vector<std::pair<std::size_t, int>> marks{{vb, x0}};
        for (std::size_t k = vb; k < row.end && marks.back().second <= right;) {
            std::size_t n = kit::next_character(s.text, k);
            marks.push_back({n, advance(f, s.text, k, n, marks.back().second)});
            k = n;
        }
        auto x_at = [&](std::size_t pos) {
            for (auto& [byte, x] : marks)
                if (byte >= pos) return x;
            return marks.back().second;
        };
        std::size_t ve = marks.back().first;
        auto draw_span = [&](std::size_t from, std::size_t to) {
            for (std::size_t k = from; k < to;) {
                std::size_t t = std::min(s.text.find('\t', k), to);
                if (t > k) text_out(dc, {margin + x_at(k) - s.scroll_x, y}, s.text.substr(k, t - k));
                k = t + 1;
            }
        };
        set_text_colour(dc, enabled ? kit::black : kit::grey);
        draw_span(vb, ve);
        std::size_t sa = std::clamp(a, vb, ve), sb = std::clamp(b, vb, ve);
        if (show_selection && sa < sb) {
            int x0s = margin + x_at(sa) - s.scroll_x, x1s = margin + x_at(sb) - s.scroll_x;
            kit::fill(dc, {x0s, y, x1s, y + lh}, kit::navy);
            set_text_colour(dc, kit::white);
            draw_span(sa, sb);
        }
    }
    end_paint(w, pi);
}

void scroll_lines(Window w, EditState& s, int by)
{
    s.top_line += by;
    update_scroll_bar(w, s);
    if (get_focus() == w) set_caret_position(point_of(w, s, s.caret));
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
        lay_out(w, s);
        return 0;
    }
    if (!sp) return default_window_proc(w, m, wp, lp);
    EditState& s = *sp;
    switch (m) {
    case msg::destroy: edits().drop(w); return 0;
    case msg::size:
        lay_out(w, s);
        update_scroll_bar(w, s);
        follow_caret(w, s);
        return 0;
    case msg::set_font:
        default_window_proc(w, m, wp, lp);
        lay_out(w, s);
        update_scroll_bar(w, s);
        follow_caret(w, s);
        return 0;
    case msg::text_changed:
        if (!s.setting_text) {
            s.text = get_window_text(w);
            s.anchor = s.caret = 0;
            s.scroll_x = 0;
            s.top_line = 0;
            s.can_undo = false;
            lay_out(w, s);
            update_scroll_bar(w, s);
            follow_caret(w, s);
        }
        return 0;
    case msg::paint: paint(w, s); return 0;
    case msg::erase_background: return 1;
    case msg::set_focus: {
        // a caret a design pixel wide
        create_caret(w, scaled(1), kit::line_height(kit::font_of(w)));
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
        if (get_focus() != w) set_focus(w);
        if (!edits().get(w)) return 0;
        std::size_t at = position_at(w, s, param_point(lp));
        move_caret(w, s, at, (wp & mouse_shift) != 0);
        s.selecting = true;
        set_capture(w);
        return 0;
    }
    case msg::left_double: {
        // the word under the pointer (a number with its sign and exponent) is selected
        if (get_focus() != w) set_focus(w);
        if (!edits().get(w)) return 0;
        std::size_t at = position_at(w, s, param_point(lp));
        auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
        std::size_t from = std::min(at, s.text.size()), to = from;
        while (from > 0 && !blank(s.text[from - 1])) --from;
        while (to < s.text.size() && !blank(s.text[to])) ++to;
        s.anchor = from;
        move_caret(w, s, to, true);
        invalidate(w, false);
        return 0;
    }
    case msg::mouse_move:
        if (s.selecting && (wp & mouse_left)) move_caret(w, s, position_at(w, s, param_point(lp)), true);
        return 0;
    case msg::left_up:
        if (s.selecting) {
            s.selecting = false;
            release_capture();
        }
        return 0;
    case msg::key_down: key_down(w, s, unsigned(wp)); return 0;
    case msg::mouse_wheel:
        if (!multiline(w)) return default_window_proc(w, m, wp, lp);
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
        if (!s.read_only && copy_selection(s)) replace(w, s, "");
        return 0;
    case msg::copy: copy_selection(s); return 0;
    case msg::paste: paste(w, s); return 0;
    case msg::clear: replace(w, s, ""); return 0;
    case msg::undo: undo(w, s); return 0;
    case edit::messages::get_selection: {
        auto [a, b] = selection(s);
        if (wp) *reinterpret_cast<int*>(wp) = int(a);
        if (lp) *reinterpret_cast<int*>(lp) = int(b);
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
        if (multiline(w)) scroll_lines(w, s, int(lp));
        return 1;
    case edit::messages::line_count: return Result(s.rows.size());
    case edit::messages::first_visible_line: return multiline(w) ? s.top_line : 0;
    case edit::messages::can_undo: return s.can_undo && !s.read_only ? 1 : 0;
    case edit::messages::set_read_only:
        s.read_only = wp != 0;
        invalidate(w, false);
        return 1;
    default: return default_window_proc(w, m, wp, lp);
    }
}

}  // namespace

namespace controls_detail {
WindowProc edit_procedure() { return edit_proc; }
void reset_edits() { edits().clear(); }
}  // namespace controls_detail

}  // namespace plat
