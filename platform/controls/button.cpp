// Push buttons: pressed while the left button (or Space) is held on them, a
// click told to the parent when released inside. Owner-drawn buttons are drawn
// by their parent, told whether the button is pressed.
#include "platform/controls/control_kit.h"
#include "platform/controls/controls.h"
#include "platform/controls/registry.h"
#include "platform/input.h"

namespace plat {
namespace {

// One record per button window, made on create and dropped on destroy. The mouse hold and the
// Space hold have separate flags, so a release counts only if the matching press began here.
struct ButtonState {
    bool pressed = false;   // pushed in now
    bool tracking = false;  // the mouse is held on it (captured)
    // Set from Space going down to its release or the loss of focus. Without it, a Space pressed
    // in another window and released here would count as a click.
    bool space = false;
};

// The static is built on the first call and shared by all buttons; reset_buttons empties it.
kit::Records<ButtonState>& buttons()
{
    static kit::Records<ButtonState> r;
    return r;
}

void paint(Window w, ButtonState& s)
{
    PaintInfo pi;
    Dc dc = begin_paint(w, pi);
    Rect c = get_client_rect(w);
    bool focused = get_focus() == w;
    // The parent draws everything here. It gets the address of a local DrawItem, which is good
    // only until send_message returns, so it must not keep the pointer. The paint still has to be
    // ended before leaving.
    if (get_style(w) & style_bits(button::Style::owner_draw)) {
        DrawItem item{get_control_id(w), w, dc, c, s.pressed, focused, !is_enabled(w)};
        send_message(get_parent(w), button::messages::draw_item, WParam(item.control_id), LParam(&item));
        end_paint(w, pi);
        return;
    }
    // a black frame a design pixel wide round the face
    kit::fill(dc, c, kit::black);
    const int edge = scaled(1);
    Rect face{c.left + edge, c.top + edge, c.right - edge, c.bottom - edge};
    if (s.pressed) kit::sunken_box(dc, face);
    else kit::raised_box(dc, face);
    Font f = kit::font_of(w);
    select_font(dc, f);
    std::string text = get_window_text(w);
    // Measured without the & marks, since the drawing leaves them out too; counting them would put
    // the text off centre.
    int tw = kit::text_width(f, kit::strip_mnemonic(text));
    int th = kit::line_height(f);
    // The text moves with the face. With a client 80 wide, text 30 wide and an edge of 1, it
    // starts at x 25, or at 26 while pressed.
    int shift = s.pressed ? edge : 0;
    Point p{(c.width() - tw) / 2 + shift, (c.height() - th) / 2 + shift};
    if (is_enabled(w)) kit::draw_mnemonic_text(dc, p, text, kit::black);
    else kit::draw_etched_text(dc, p, text);
    const int ring = scaled(4);
    if (focused) kit::dotted_frame(dc, {c.left + ring, c.top + ring, c.right - ring, c.bottom - ring});
    end_paint(w, pi);
}

// Repaints only on a real change. It is called on each mouse move of a hold and each repeat of a
// held Space, so most calls end at the comparison.
void set_pressed(Window w, ButtonState& s, bool pressed)
{
    if (s.pressed != pressed) {
        s.pressed = pressed;
        invalidate(w, false);
    }
}

Result button_proc(Window w, unsigned m, WParam wp, LParam lp)
{
    if (m == msg::create) {
        if (kit::foreign_style(lp, style_bits(button::Style::owner_draw))) return -1;
        buttons().make(w);
        return 0;
    }
    ButtonState* sp = buttons().get(w);
    // Messages that come before create or after destroy find no record and get the default
    // handling.
    if (!sp) return default_window_proc(w, m, wp, lp);
    ButtonState& s = *sp;
    switch (m) {
    case msg::destroy: buttons().drop(w); return 0;
    case msg::paint: paint(w, s); return 0;
    case msg::erase_background: return 1;
    case msg::text_changed:
    case msg::set_focus: invalidate(w, false); return 0;
    case msg::kill_focus:
        // Losing the focus abandons either kind of hold without a click: with both flags cleared,
        // a later release finds nothing to finish.
        s.space = false;
        if (s.tracking) {
            s.tracking = false;
            release_capture();
        }
        set_pressed(w, s, false);
        // drawn again without its focus ring
        invalidate(w, false);
        return 0;
    case msg::left_down:
    // The second press of a quick pair arrives as a double click; taken as a plain press, it lets
    // fast clicking give one click per press.
    case msg::left_double:
        if (get_focus() != w) set_focus(w);
        // Moving the focus runs other handlers, which may destroy this button. The record is
        // looked up again because s would then refer to a dropped one.
        if (!buttons().get(w)) return 0;
        s.tracking = true;
        set_capture(w);
        set_pressed(w, s, true);
        return 0;
    case msg::mouse_move:
        // The capture brings moves from outside the button too, so it pops up when the pointer
        // leaves and sinks again when it returns.
        if (s.tracking) set_pressed(w, s, get_client_rect(w).contains(param_point(lp)));
        return 0;
    case msg::left_up: {
        if (!s.tracking) return 0;
        // Cleared before the capture goes, so that any message this sets off finds the hold
        // already over.
        s.tracking = false;
        release_capture();
        bool inside = get_client_rect(w).contains(param_point(lp));
        set_pressed(w, s, false);
        // Told last, once the button is up again: the parent may destroy the button while handling
        // the click, so s must not be used afterwards.
        if (inside) kit::notify_parent(w, notify_click);
        return 0;
    }
    case msg::key_down:
        if (wp == key::space) {
            s.space = true;
            set_pressed(w, s, true);
        }
        return 0;
    case msg::key_up:
        if (wp == key::space && s.space) {
            s.space = false;
            set_pressed(w, s, false);
            kit::notify_parent(w, notify_click);
        }
        return 0;
    case button::messages::get_pressed: return s.pressed ? 1 : 0;
    default: return default_window_proc(w, m, wp, lp);
    }
}

// Static text: its window text, mnemonic underlined, on the parent's light grey.
Result static_proc(Window w, unsigned m, WParam wp, LParam lp)
{
    switch (m) {
    case msg::create:
        return kit::foreign_style(
                   lp, style_bits(static_text::Style::centre | static_text::Style::right | static_text::Style::no_wrap))
                   ? -1
                   : 0;
    case msg::paint: {
        PaintInfo pi;
        Dc dc = begin_paint(w, pi);
        Rect c = get_client_rect(w);
        kit::fill(dc, c, kit::light_grey);
        Font f = kit::font_of(w);
        select_font(dc, f);
        auto style = static_text::Style(get_style(w));
        // one line cut at the end away from the alignment, or words wrapped onto lines
        unsigned flags =
            text_mnemonics | (has(style, static_text::Style::no_wrap) ? text_single_line : text_word_break);
        // Centre wins when both alignment bits are set; with neither, the text stays at the left.
        if (has(style, static_text::Style::centre)) flags |= text_centre;
        else if (has(style, static_text::Style::right)) flags |= text_right;
        set_background_mode(dc, BackgroundMode::transparent);
        std::string text = get_window_text(w);
        // Disabled text is drawn twice for an etched look: white, one design pixel right and down,
        // then grey at the true place. The grey must come second to lie on top.
        if (!is_enabled(w)) {
            set_text_colour(dc, kit::white);
            const int etch = scaled(1);
            draw_text(dc, text, {c.left + etch, c.top + etch, c.right + etch, c.bottom + etch}, flags);
        }
        set_text_colour(dc, is_enabled(w) ? kit::black : kit::grey);
        draw_text(dc, text, c, flags);
        end_paint(w, pi);
        return 0;
    }
    case msg::erase_background: return 1;
    case msg::text_changed: invalidate(w, false); return 0;
    default: return default_window_proc(w, m, wp, lp);
    }
}

}  // namespace

namespace controls_detail {
WindowProc button_procedure() { return button_proc; }
WindowProc static_procedure() { return static_proc; }
void reset_buttons() { buttons().clear(); }
}  // namespace controls_detail

}  // namespace plat
