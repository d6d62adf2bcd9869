// The message box window: its layout, icons, buttons and keys.
#include "platform/dialogs/message_box.h"

#include <algorithm>
#include <vector>

#include "platform/controls/control_kit.h"
#include "platform/controls/controls.h"
#include "platform/detail/extensions.h"
#include "platform/dialogs/modal.h"
#include "platform/dialogs/navigation.h"
#include "platform/input.h"
#include "platform/metrics.h"

namespace plat {
namespace dialogs_detail {
namespace {

// Shows a modal box with a text, an optional icon and one to three buttons, and returns the answer
// chosen. message_box sizes the box with lay_out, creates the window and its buttons, keeps a
// BoxState per box in boxes() and loops until the answer in it is no longer 0. Clicks and closing
// reach box_proc, keys reach box_keys, and both end the box by setting that answer. Destroying the
// window drops the record, so the answer is read before that.
inline constexpr const char* box_class = "#MessageBox";

// answer stays 0 while the box is open; any other value ends the loop.
struct BoxState {
    std::string text;
    unsigned flags = 0;
    int answer = 0;
};

kit::Records<BoxState>& boxes()
{
    static kit::Records<BoxState> r;
    return r;
}

// The box's measures in the 96-dots-per-inch design's pixels, and at the
// desktop's scale.
constexpr int design_button_width = 75, design_button_height = 23, design_gap = 8, design_pad = 12,
              design_icon_side = 32;
struct Measures {
    int button_width = scaled(design_button_width), button_height = scaled(design_button_height);
    int gap = scaled(design_gap), pad = scaled(design_pad), icon_side = scaled(design_icon_side);
    int text_drop = scaled(4);  // the text's first line a little below the icon's top
};

// The flags hold two choices here: the bits under 0xf0 name the icon, 0 for none, and the low four
// bits the set of buttons.
unsigned icon_of(unsigned flags) { return flags & 0xf0; }
bool has_cancel(unsigned flags) { return (flags & 0x0f) != box_ok; }

struct ButtonDef {
    int answer;
    const char* text;
};

// Never empty, so the callers may take front(); the first button gets the default mark and the
// focus. A set not listed here gives OK alone.
std::vector<ButtonDef> buttons_of(unsigned flags)
{
    switch (flags & 0x0f) {
    case box_ok_cancel: return {{answer_ok, "OK"}, {answer_cancel, "Cancel"}};
    case box_yes_no_cancel: return {{answer_yes, "&Yes"}, {answer_no, "&No"}, {answer_cancel, "Cancel"}};
    default: return {{answer_ok, "OK"}};
    }
}

struct BoxLayout {
    Size client;
    int text_height = 0;
};

// The box's width: the text's own, up to a sensible line length (longer lines
// wrap), and never wider than the screen; the caption widens it up to that too.
BoxLayout lay_out(const std::string& text, const std::string& caption, int text_left, int buttons_w, Size screen,
                  int frame_w)
{
    const Measures m;
    const int pad = m.pad, narrowest = scaled(200);
    Font f = stock_font(StockFont::system);
    int widest = screen.width - frame_w;
    // On a screen 1920 wide, 5/8 gives 1200. The inner max keeps the upper bound from falling
    // below the lower, which std::clamp does not allow.
    int sensible = std::clamp(screen.width * 5 / 8, narrowest, std::max(narrowest, widest));
    Dc dc = create_memory_dc();
    select_font(dc, f);
    int longest = 0;
    std::string line;
    // Runs one step past the end so that the last line, which has no line break after it, is
    // measured too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            longest = std::max(longest, text_extent(dc, line).width);
            line.clear();
        } else if (text[i] != '\r') {
            line.push_back(text[i]);
        }
    }
    // The widest need wins. Without an icon at 96 dots per inch, a 300 pixel line needs 12 + 300 +
    // 12 = 324, one button 75 + 24 = 99 and a 100 pixel caption 160, so cw is 324.
    int cw = std::max({buttons_w + 2 * pad, text_left + std::min(longest, sensible - text_left - pad) + pad,
                       kit::text_width(f, caption) + scaled(60)});
    cw = std::min(cw, widest);
    BoxLayout out;
    out.client = {cw, 0};
    int room = std::max(1, cw - text_left - pad);
    out.text_height = draw_text(dc, text, {0, 0, room, 0}, text_word_break | text_expand_tabs | text_calculate);
    delete_dc(dc);
    return out;
}

// The icon at the scale: its circle's outline a design pixel wide, its glyph
// and its picture as large as the scale makes the icon.
void draw_box_icon(Dc dc, unsigned icon, Point at)
{
    const int side = Measures{}.icon_side;
    Rect r{at.x, at.y, at.x + side, at.y + side};
    if (icon == box_icon_exclamation) {
        draw_icon_at_scale(dc, at, stock_icon(StockIcon::exclamation));
        return;
    }
    Colour fillc = icon == box_icon_stop ? rgb(255, 0, 0) : rgb(255, 255, 255);
    Brush b = create_solid_brush(fillc);
    Pen p = create_pen(PenStyle::solid, 1, icon == box_icon_stop ? rgb(128, 0, 0) : rgb(0, 0, 255));
    // The old brush and pen are put back before the new ones are deleted, since an object should
    // not be deleted while the device context still uses it.
    Brush oldb = select_brush(dc, b);
    Pen oldp = select_pen(dc, p);
    draw_ellipse(dc, r);
    select_pen(dc, oldp);
    select_brush(dc, oldb);
    delete_object(p);
    delete_object(b);
    if (icon == box_icon_stop) {
        // a cross of strokes three design pixels wide, nine in from the sides
        const int s = scaled(1), in = scaled(9);
        // Each stroke is drawn three times, shifted by -s, 0 and s. With a side of 32 the middle
        // line of the first runs from 9,9 to 23,23 within the icon.
        for (int d = -s; d <= s; d += s) {
            kit::line(dc, {r.left + in + d, r.top + in}, {r.right - in + d, r.bottom - in}, kit::white);
            kit::line(dc, {r.right - in - s + d, r.top + in}, {r.left + in - s + d, r.bottom - in}, kit::white);
        }
        return;
    }
    Font f = create_font({"Helv", -scaled(22), 700});
    Font old = select_font(dc, f);
    set_background_mode(dc, BackgroundMode::transparent);
    set_text_colour(dc, rgb(0, 0, 255));
    set_text_align(dc, align_centre | align_top);
    text_out(dc, {r.left + side / 2, r.top + scaled(4)}, icon == box_icon_information ? "i" : "?");
    select_font(dc, old);
    delete_object(f);
}

Result box_proc(Window w, unsigned m, WParam wp, LParam lp)
{
    BoxState* s = boxes().get(w);
    switch (m) {
    case msg::destroy: boxes().drop(w); return 0;
    case msg::paint: {
        PaintInfo pi;
        Dc dc = begin_paint(w, pi);
        if (s) {
            const Measures me;
            const int pad = me.pad;
            int x = pad;
            // x must come out as text_left does in message_box, or the text wraps at another width
            // than the one measured.
            if (icon_of(s->flags)) {
                draw_box_icon(dc, icon_of(s->flags), {pad, pad});
                x += me.icon_side + pad;
            }
            Font f = kit::font_of(w);
            select_font(dc, f);
            set_background_mode(dc, BackgroundMode::transparent);
            set_text_colour(dc, kit::black);
            set_text_align(dc, align_left | align_top);
            int y = pad + (icon_of(s->flags) ? me.text_drop : 0);
            Rect c = get_client_rect(w);
            // Leaves one pad above the buttons: in a client 91 high they begin at 91 - 12 - 23 =
            // 56 and the text ends at 44. The max below keeps the rectangle's height from going
            // negative.
            int bottom = c.bottom - 2 * pad - me.button_height;
            draw_text(dc, s->text, {x, y, c.right - pad, std::max(y, bottom)}, text_word_break | text_expand_tabs);
        }
        end_paint(w, pi);
        return 0;
    }
    case msg::command:
        // Each button's control id is its answer value, so the id in the message is stored as it
        // is.
        if (s && high_half(wp) == notify_click) s->answer = int(low_half(wp));
        return 0;
    case msg::close:
        if (s) s->answer = has_cancel(s->flags) ? answer_cancel : answer_ok;
        return 0;
    case msg::set_focus:
        if (Window b = child_by_id(w, buttons_of(s ? s->flags : 0).front().answer)) set_focus(b);
        return 0;
    default: return default_window_proc(w, m, wp, lp);
    }
}

// Keys of the box and its buttons, taken before the buttons see them.
bool box_keys(Window box, const Message& m)
{
    BoxState* s = boxes().get(box);
    if (!s || (m.window != box && !is_child(box, m.window))) return false;
    if (m.message != msg::key_down && m.message != msg::character) return false;
    if (nav::dialog_message(box, m)) return true;
    if (m.message == msg::key_down) {
        switch (m.wparam) {
        case key::escape: s->answer = has_cancel(s->flags) ? answer_cancel : answer_ok; return true;
        case key::left:
        case key::right: nav::move_focus(box, m.wparam == key::left); return true;
        case 'Y':
        case 'N':
            // Y and N answer where both buttons are present; elsewhere the key is passed on as not
            // taken.
            if ((s->flags & 0x0f) == box_yes_no_cancel) {
                s->answer = m.wparam == 'Y' ? answer_yes : answer_no;
                return true;
            }
            return false;
        default: return false;
        }
    }
    unsigned c = unsigned(m.wparam);
    // A key press can be followed by a character message; those of Escape, y and n are taken as
    // well, so that the buttons do not get them.
    return c == key::escape || c == 'y' || c == 'n';
}

}  // namespace

// Gives the first match in the order of child_windows, or an empty handle. The file dialog finds
// its controls with this too.
Window child_by_id(Window parent, int id)
{
    for (Window c : child_windows(parent))
        if (get_control_id(c) == id) return c;
    return {};
}

WindowProc message_box_procedure() { return box_proc; }
const char* message_box_class_name() { return box_class; }

}  // namespace dialogs_detail

using namespace dialogs_detail;

int message_box(Window owner, const std::string& text, const std::string& caption, unsigned flags)
{
    // A handle whose window is gone counts as no owner: the box is then centred on the screen and
    // whole becomes true below.
    if (owner && !is_window(owner)) owner = {};
    Size screen{system_metric(Metric::screen_width), system_metric(Metric::screen_height)};
    std::uint32_t style = style_popup | style_caption | style_system_menu | style_modal_frame;
    Rect frame = adjust_window_rect({0, 0, 0, 0}, style, ex_dialog_frame);  // what the frame adds
    auto defs = buttons_of(flags);
    const Measures m;
    const int button_width = m.button_width, button_height = m.button_height, gap = m.gap, pad = m.pad;
    // Three buttons at 96 dots per inch take 3 * 75 + 2 * 8 = 241.
    int buttons_w = int(defs.size()) * button_width + int(defs.size() - 1) * gap;
    bool icon = icon_of(flags) != 0;
    int text_left = (icon ? m.icon_side + pad : 0) + pad;
    BoxLayout layout = lay_out(text, caption, text_left, buttons_w, screen, frame.width());
    int cw = layout.client.width;
    int ch = pad + std::max(layout.text_height + (icon ? m.text_drop : 0), icon ? m.icon_side : 0) + pad +
             button_height + pad;
    // never taller than the screen: the text is cut, the buttons stay in view
    ch = std::min(ch, screen.height - frame.height());
    Rect wr = adjust_window_rect({0, 0, cw, ch}, style, ex_dialog_frame);
    Rect centre_on = owner ? get_window_rect(top_level_of(owner)) : Rect{0, 0, screen.width, screen.height};
    int x =
        std::clamp(centre_on.left + (centre_on.width() - wr.width()) / 2, 0, std::max(0, screen.width - wr.width()));
    int y =
        std::clamp(centre_on.top + (centre_on.height() - wr.height()) / 2, 0, std::max(0, screen.height - wr.height()));
    bool whole = (flags & (box_task_modal | box_system_modal)) != 0 || !owner;
    std::vector<Window> disabled = disable_for_modal(owner, whole);
    Window focus_before = get_focus();

    WindowSpec spec;
    spec.class_name = box_class;
    spec.text = caption;
    spec.style = style;
    spec.ex_style = ex_dialog_frame;
    spec.x = x, spec.y = y, spec.width = wr.width(), spec.height = wr.height();
    spec.parent = owner;
    Window box = create_window(spec);
    if (!box) {
        // Undoes disable_for_modal, or the program would be left with disabled windows. The 0
        // tells the caller that no answer was given.
        enable_after_modal(disabled, owner);
        return 0;
    }
    // Filled before show_window, since painting reads the text and flags from it.
    BoxState& s = boxes().make(box);
    s.text = text;
    s.flags = flags;
    int bx = (cw - buttons_w) / 2, by = ch - pad - button_height;
    for (auto& d : defs) {
        WindowSpec b;
        b.class_name = button_class;
        b.text = d.text;
        b.style = style_child | style_visible | style_tab_stop;
        b.x = bx, b.y = by, b.width = button_width, b.height = button_height;
        b.parent = box;
        b.control_id = d.answer;
        create_window(b);
        bx += button_width + gap;
    }
    nav::set_default_button(box, child_by_id(box, defs.front().answer));
    show_window(box, Show::normal);
    set_focus(child_by_id(box, defs.front().answer));
    run_modal_loop(
        box,
        [&] {
            BoxState* st = boxes().get(box);
            return !st || st->answer != 0;
        },
        [&](const Message& m) { return box_keys(box, m); });
    // Read before destroy_window, since done points into the record that the destroy message
    // drops.
    BoxState* done = boxes().get(box);
    int answer = done ? done->answer : 0;
    destroy_window(box);
    enable_after_modal(disabled, owner);
    if (is_window(focus_before)) set_focus(focus_before);
    return answer;
}

namespace testing {

Window message_box_button(Window box, int answer) { return child_by_id(box, answer); }

// Gives an empty text when the window has no message box record.
std::string message_box_text(Window box)
{
    BoxState* s = boxes().get(box);
    return s ? s->text : std::string();
}

}  // namespace testing

}  // namespace plat
