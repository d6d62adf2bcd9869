/*
 * Implements the window classes behind the dialogs' labels, check boxes, radio buttons,
 * micro-scrolls, tool buttons and help button. Each window that stands for a parameter carries the
 * record's id in its "code" property, and marks keep on or off in "state". Clicks mostly travel as
 * a command message to the parent through KagNotifyParent, while the micro-scroll changes the
 * stored number itself and calls the handler on release. Press states are shared by all buttons of
 * a kind, which works because one window holds the mouse capture. KagRegisterCustomControls must
 * run before any of these classes can be created.
 */
#include "gui/custom_controls.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/report.h"

#include "gui/control_factory.h"
#include "gui/kag_parameter.h"
#include "gui/label_lines.h"
#include "gui/parameter_values.h"
#include "gui/pumps.h"
#include "gui/resources.h"
#include "gui/window_list.h"
#include "platform/cursor.h"
#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/shell_window.h"

namespace {

constexpr plat::Colour kBlack = plat::rgb(0, 0, 0);
constexpr plat::Colour kWhite = plat::rgb(255, 255, 255);
constexpr plat::Colour kGrey = plat::rgb(128, 128, 128);
constexpr plat::Colour kLightGrey = plat::rgb(192, 192, 192);
constexpr plat::Colour kFocusGrey = plat::rgb(100, 100, 100);

void Fill(plat::Dc dc, const plat::Rect& r, plat::Colour c)
{
    // Small controls can give bands of no size, which are dropped before a brush is made for them.
    if (r.empty()) return;
    plat::Brush b = plat::create_solid_brush(c);
    plat::fill_rect(dc, r, b);
    plat::delete_object(b);
}

void Line(plat::Dc dc, plat::Point a, plat::Point b, plat::Colour c, plat::PenStyle style = plat::PenStyle::solid)
{
    plat::Pen pen = plat::create_pen(style, 1, c);
    plat::Pen old = plat::select_pen(dc, pen);
    plat::move_to(dc, a);
    plat::line_to(dc, b);
    // The old pen goes back before deletion, since a pen still selected in a device context must
    // not be deleted.
    plat::select_pen(dc, old);
    plat::delete_object(pen);
}

// Lines run on the right and bottom coordinates themselves, so the rectangle must name the last
// pixels inside. PaintLabel passes W - 1 and H - 1 for that reason; W and H would fall outside the
// client area.
void Frame(plat::Dc dc, const plat::Rect& r, plat::Colour c, plat::PenStyle style = plat::PenStyle::solid)
{
    Line(dc, {r.left, r.top}, {r.right, r.top}, c, style);
    Line(dc, {r.right, r.top}, {r.right, r.bottom}, c, style);
    Line(dc, {r.right, r.bottom}, {r.left, r.bottom}, c, style);
    Line(dc, {r.left, r.bottom}, {r.left, r.top}, c, style);
}

// The grey dotted focus frame through the corners of r, both included; at
// the desktop's scale its edges are dotted bands a pixel of the design thick
// inside them, dots and gaps each that long.
void FocusFrame(plat::Dc dc, const plat::Rect& r)
{
    const int t = plat::scaled(1);
    if (t == 1) return Frame(dc, r, kFocusGrey, plat::PenStyle::dotted);
    // The rectangle includes its corners, whereas Fill excludes its right and bottom, hence the 1
    // added to each.
    const int right = r.right + 1, bottom = r.bottom + 1;
    // Each dot is followed by a gap of the same length: with t 2 the dots cover pixels 0 to 1, 4
    // to 5 and so on. The last is cut off at the edge so that it does not stick out.
    for (int x = r.left; x < right; x += 2 * t) {
        Fill(dc, {x, r.top, std::min(x + t, right), r.top + t}, kFocusGrey);
        Fill(dc, {x, bottom - t, std::min(x + t, right), bottom}, kFocusGrey);
    }
    for (int y = r.top; y < bottom; y += 2 * t) {
        Fill(dc, {r.left, y, r.left + t, std::min(y + t, bottom)}, kFocusGrey);
        Fill(dc, {right - t, y, right, std::min(y + t, bottom)}, kFocusGrey);
    }
}

// Fills and outlines the corners in black. The brush is made here and deleted after the old one is
// back; the pen is a stock object and is not deleted.
void Triangle(plat::Dc dc, std::vector<plat::Point> corners)
{
    plat::Brush b = plat::create_solid_brush(kBlack);
    plat::Brush oldB = plat::select_brush(dc, b);
    plat::Pen oldP = plat::select_pen(dc, plat::stock_pen(plat::StockObject::black));
    plat::draw_polygon(dc, corners);
    plat::select_brush(dc, oldB);
    plat::select_pen(dc, oldP);
    plat::delete_object(b);
}

int Property(plat::Window w, const char* name) { return int(plat::get_property(w, name)); }

// The marks of the check box and radio button: their icons at (0, top).
void DrawMark(plat::Dc dc, int top, bool radio, bool on)
{
    const char* name = radio ? (on ? "radioon" : "radiooff") : (on ? "checkon" : "checkoff");
    // A mark whose icon cannot be loaded is left out, and the label is still drawn.
    if (const plat::Icon icon = DrawLoadIcon(name)) plat::draw_icon_at_scale(dc, {0, top}, icon);
}

// Label, check box and radio button: text with its hot-key letter underlined,
// starting at x = offset (a mark's width at the desktop's scale, or 0).
// A label whose text is wider than it breaks at blanks into lines one line
// height apart, the first where a one-line label shows its text.
void PaintLabel(plat::Window w, int offset, int mark)
{
    plat::PaintInfo info;
    plat::Dc dc = plat::begin_paint(w, info);
    const plat::Rect r = plat::get_client_rect(w);
    const int W = r.width(), H = r.height();
    std::string text = plat::get_window_text(w);
    // No position means no letter to underline. Erasing the ampersand moves the hot letter into
    // its place: "E&xit" becomes "Exit" with position 1. An ampersand at the very end has no
    // letter after it and gives none.
    std::size_t hot = std::string::npos;
    if (std::size_t amp = text.find('&'); amp != std::string::npos) {
        text.erase(amp, 1);
        if (amp < text.size()) hot = amp;
    }
    if (mark) {
        // In a control too low for the mark's place above the text (a radio
        // button is a line high) the mark is centred, so that it shows whole.
        int top = H - plat::scaled(12) - plat::scaled(text.empty() ? 1 : 5);
        // At scale 1 with text, a height of 20 puts the mark at 20 - 12 - 5 = 3. A height of 16
        // would give -1, so the mark is centred at (16 - 12) / 2 = 2.
        if (top < 0) top = std::max(0, (H - plat::scaled(12)) / 2);
        DrawMark(dc, top, mark == 2, Property(w, "state") != 0);
    }
    plat::Font old = plat::select_font(dc, gDialogFont);
    plat::set_background_mode(dc, plat::BackgroundMode::transparent);
    plat::set_text_colour(dc, plat::is_enabled(w) ? kBlack : kGrey);
    const plat::TextMetrics m = plat::get_text_metrics(dc);
    // Text beside a mark stays on one line; only plain labels are broken at their width.
    const std::vector<KagLabelLine> lines =
        mark ? std::vector<KagLabelLine>{{0, text.size()}} : KagLabelLines(dc, text, W);
    // A single line sits at the bottom of the control, while several start one line height from
    // the top. With H 40 and a 16-pixel line at scale 1, one line has its base at 35 and two have
    // theirs at 11 and 27.
    const int first = lines.size() > 1 ? std::min(H, gLineHeight) : H;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const KagLabelLine& line = lines[k];
        const int base = first - plat::scaled(5) + int(k) * gLineHeight;
        const std::string shown = text.substr(line.start, line.length);
        plat::text_out(dc, {offset, base - m.ascent}, shown);
        // The hot letter is underlined only on the line that holds it, and its position is then
        // counted from that line's start.
        if (hot == std::string::npos || hot < line.start || hot >= line.start + line.length) continue;
        const std::size_t at = hot - line.start;
        // The underline runs between the widths of the text before the letter and the text
        // including it, so it fits proportional fonts.
        const int x0 = plat::text_extent(dc, shown.substr(0, at)).width;
        const int x1 = plat::text_extent(dc, shown.substr(0, at + 1)).width;
        // at the desktop's scale a band a pixel of the design thick, exactly under the letter
        if (const int band = plat::scaled(1); band > 1)
            Fill(dc, {x0 + offset, base + band, x1 + offset, base + 2 * band}, kBlack);
        else Line(dc, {x0 + offset, base + 1}, {x1 + offset, base + 1}, kBlack);
    }
    plat::select_font(dc, old);
    if (mark && plat::get_focus() == w) FocusFrame(dc, {offset - plat::scaled(1), 0, W - 1, H - 1});
    plat::end_paint(w, info);
}

plat::Result Default(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    return plat::default_window_proc(w, m, wp, lp);
}

// Press state: the mouse is captured by one control at a time.
struct Press {
    // The order of the fields matters, as presses are set by position. The inside flag follows the
    // pointer during the press. The last three serve the micro-scroll: which half was hit, the
    // multiple of the increment per step, and the timer ticks still to wait before repeating.
    int pressed = 0, inside = 0, upper = 0, step = 1, countdown = 0;
} gToolPress, gSpinPress, gWhatifPress;
// Nonzero from the release of the help button until the click that asks for help, or until the
// button loses the focus or is destroyed.
int gWhatifHelpMode = 0;

// Adds the increment to the stored number and shows it, without calling the handler, which waits
// for the release. Integers use the whole part of the increment: 2.5 moves the value by 2, or by
// 20 with a step of 10.
void StepValue(plat::Window w, bool up, int step)
{
    KagParameter* record = KagParameterById(Property(w, "code"));
    if (!record || !record->binding || !record->binding->storage) return;
    const int sign = up ? 1 : -1;
    if (record->binding->type == kKaDouble)
        *static_cast<double*>(record->binding->storage) += sign * record->increment * step;
    else if (record->binding->type == kKaInteger || record->binding->type == kKaIntegerNoRange)
        *static_cast<int*>(record->binding->storage) += sign * static_cast<int>(record->increment) * step;
    KagShowValue(record);
}

// The micro-scroll's two halves, drawn at the desktop's scale: every length
// of the 96-dot drawing scaled, each one-pixel edge a band of scaled(1).
void PaintSpin(plat::Window w)
{
    using plat::scaled;
    plat::PaintInfo info;
    plat::Dc dc = plat::begin_paint(w, info);
    const plat::Rect r = plat::get_client_rect(w);
    const int W = r.width(), H = r.height(), half = H / 2, t = scaled(1);
    // The pressed look needs the capture as well, because the press state is shared and another
    // micro-scroll may be the one held down.
    const bool capturing = plat::get_capture() == w && gSpinPress.pressed && gSpinPress.inside;
    const bool upPressed = capturing && gSpinPress.upper, downPressed = capturing && !gSpinPress.upper;
    Fill(dc, r, kLightGrey);
    // A pressed half draws its triangle one design pixel further right and down, so that it seems
    // to sink.
    const int a = scaled(upPressed ? 3 : 2), b = scaled(upPressed ? 6 : 5);
    Triangle(dc, {{a, b}, {a + scaled(6), b}, {a + scaled(3), b - scaled(3)}});
    if (upPressed) {
        Fill(dc, {0, 0, W - t, scaled(2)}, kGrey), Fill(dc, {0, 0, scaled(2), half - t}, kGrey);
    } else {
        // The shades are laid first and the white edges over them. The black line between the
        // halves follows, so the upper half's shading cannot cover it.
        Fill(dc, {0, half - scaled(3), W - t, half}, kGrey), Fill(dc, {W - scaled(4), 0, W - t, half - t}, kGrey);
        Fill(dc, {0, 0, W - scaled(3), t}, kWhite), Fill(dc, {0, 0, t, half - scaled(3)}, kWhite);
    }
    Fill(dc, {0, half - t, W - scaled(2), half}, kBlack);
    // The lower half repeats the scheme measured from the middle, with its triangle pointing down.
    const int c = scaled(downPressed ? 3 : 2), d = half + scaled(downPressed ? 3 : 2);
    Triangle(dc, {{c, d}, {c + scaled(6), d}, {c + scaled(3), d + scaled(3)}});
    if (downPressed) {
        Fill(dc, {0, half, W - t, half + scaled(2)}, kGrey), Fill(dc, {0, half, scaled(2), H - t}, kGrey);
    } else {
        Fill(dc, {0, H - scaled(4), W - t, H - t}, kGrey), Fill(dc, {W - scaled(4), half, W - t, H - t}, kGrey);
        Fill(dc, {0, half, W - scaled(3), half + t}, kWhite), Fill(dc, {0, half + t, t, H - scaled(3)}, kWhite);
    }
    plat::end_paint(w, info);
}

// Tool and what-if buttons show the icon their window text names: "2"
// appended while pressed with the pointer inside, "3" (tool buttons only)
// while disabled. A missing icon draws nothing.
void PaintIconButton(plat::Window w, const Press& press, bool disabledLook)
{
    std::string name = plat::get_window_text(w);
    // The name is cut before the suffix is added, so a long name cannot push the suffix off.
    if (name.size() > 49) name.resize(49);
    // The disabled look goes before the pressed one, so a name gets at most one suffix.
    if (disabledLook && !plat::is_enabled(w)) name += "3";
    else if (plat::get_capture() == w && press.pressed && press.inside) name += "2";
    plat::PaintInfo info;
    plat::Dc dc = plat::begin_paint(w, info);
    // at the desktop's scale, each pixel repeated, where the button has the
    // room (every tool button is made at the scale), else as drawn
    if (const plat::Icon icon = DrawLoadIcon(name.c_str())) {
        // An icon 24 pixels wide at a scale of 1.5 needs a button at least 36 wide; in a narrower
        // one it is drawn at its own size, not cut off.
        if (plat::get_client_rect(w).width() >= plat::scaled(plat::icon_size(icon).width))
            plat::draw_icon_at_scale(dc, {0, 0}, icon);
        else plat::draw_icon(dc, {0, 0}, icon);
    }
    plat::end_paint(w, info);
}

bool InsideOf(plat::Window w, plat::Point p)
{
    const plat::Rect r = plat::get_client_rect(w);
    // Both edges count as inside, so a point exactly at the width or height still belongs to the
    // button.
    return p.x >= 0 && p.x <= r.width() && p.y >= 0 && p.y <= r.height();
}

// Icon buttons: a press captures the mouse; moves while pressed say whether
// the pointer is still inside, repainting when that changes.
void StartPress(plat::Window w, Press& press)
{
    // Replacing the whole state clears whatever an earlier press left in the other fields.
    press = {1, 1};
    plat::set_capture(w);
    plat::invalidate(w, true);
}

void TrackPress(plat::Window w, Press& press, plat::LParam lp)
{
    // The state is shared by all buttons of the kind, so a move counts only in the window that
    // holds the capture.
    if (!press.pressed || plat::get_capture() != w) return;
    const int inside = InsideOf(w, plat::param_point(lp));
    if (inside != press.inside) press.inside = inside, plat::invalidate(w, true);
}

// Focus changes and destruction, alike for the check box and the radio button; 1 when handled.
bool MarkCommon(plat::Window w, unsigned m)
{
    // The focus frame is part of the painting, so gaining or losing the focus needs a repaint.
    if (m == plat::msg::set_focus || m == plat::msg::kill_focus) {
        plat::invalidate(w, true);
        return true;
    }
    if (m == plat::msg::destroy) {
        // Properties belong to the window and must be removed before it is gone.
        plat::remove_property(w, "state");
        plat::remove_property(w, "code");
        return true;
    }
    return false;
}

}  // namespace

// Sends a command with the record id in the low half and 0 in the high half, which the radio group
// requires, and the control's handle beside it. The message is sent, not posted, so the parent has
// dealt with it when this returns.
void KagNotifyParent(plat::Window control)
{
    plat::send_message(plat::get_parent(control), plat::msg::command,
                       plat::make_param(unsigned(Property(control, "code")), 0), plat::LParam(control.id));
}

plat::Result SorStaticWndProc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    if (m == plat::msg::paint) {
        PaintLabel(w, 0, 0);
        return 0;
    }
    return Default(w, m, wp, lp);
}

plat::Result SorCheckBoxWndProc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    switch (m) {
    case plat::msg::create: {
        const auto* ci = reinterpret_cast<const plat::CreateInfo*>(lp);
        KagParameter* record = KagParameterById(ci->control_id);
        // The storage is read as an int, so this class fits only records whose value is one. With
        // no record or storage the box starts off.
        const int on =
            record && record->binding && record->binding->storage ? *static_cast<int*>(record->binding->storage) : 0;
        plat::set_property(w, "state", on != 0);
        plat::set_property(w, "code", ci->control_id);
        return 0;
    }
    case plat::msg::paint: PaintLabel(w, plat::scaled(20), 1); return 0;
    case plat::msg::left_down:
        // The state is flipped before the parent is told, so that a parent reading the control
        // finds the new value.
        plat::set_property(w, "state", !Property(w, "state"));
        KagNotifyParent(w);
        // Taking the focus repaints the box by itself; when it already has the focus no such
        // message comes, and the repaint must be asked for.
        if (plat::get_focus() == w) plat::invalidate(w, true);
        else plat::set_focus(w);
        return 0;
    }
    if (MarkCommon(w, m)) return 0;
    return Default(w, m, wp, lp);
}

plat::Result SorRadioButtonWndProc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    switch (m) {
    case plat::msg::create:
        // Both properties start at 0 and are filled in by the control factory once the window
        // exists.
        plat::set_property(w, "state", 0);
        plat::set_property(w, "code", 0);
        return 0;
    case plat::msg::paint: PaintLabel(w, plat::scaled(20), 2); return 0;
    // A click does not set the button's own mark. The group receives the command, stores the
    // option and refreshes the controls, which moves the mark.
    case plat::msg::left_up:
        plat::set_focus(w);
        KagNotifyParent(w);
        return 0;
    case plat::msg::key_down: {
        KagParameter* record = KagRecordByWindow(w);
        if (!record || !record->binding) break;
        const int at = KagCurrentOptionIndex(record->binding);
        // Keys other than the arrows leave the target equal to the current index and so end at the
        // check below.
        int to = at;
        if (wp == plat::key::left || wp == plat::key::up) to = at - 1;
        if (wp == plat::key::right || wp == plat::key::down) to = at + 1;
        // The choice does not wrap round: with three options and the last one current, the down
        // key gives 3 and is ignored.
        if (to == at || to < 0 || to >= int(record->radioButtons.size())) return 0;
        KagSetOptionIndex(record->binding, to);
        KagShowValue(record);
        // The focus follows the mark, so the next arrow key reaches the button now chosen.
        plat::set_focus(record->radioButtons[std::size_t(to)]);
        return 0;
    }
    }
    if (MarkCommon(w, m)) return 0;
    return Default(w, m, wp, lp);
}

plat::Result SorMicroScrollWndProc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    // The middle divides the two halves, here as in the painting, so a click lands on the half
    // that was drawn there.
    const int half = plat::get_client_rect(w).height() / 2;
    switch (m) {
    case plat::msg::create:
        plat::set_property(w, "code", reinterpret_cast<const plat::CreateInfo*>(lp)->control_id);
        return 0;
    case plat::msg::destroy: plat::remove_property(w, "code"); return 0;
    case plat::msg::paint: PaintSpin(w); return 0;
    case plat::msg::left_down:
    case plat::msg::right_down: {
        // A busy program refuses the press before any state, capture or timer is set, so there is
        // nothing to undo.
        if (KagCheckBusy()) return 0;
        if (m == plat::msg::left_down) plat::set_focus(w);
        const plat::Point p = plat::param_point(lp);
        // The left button moves by one increment and the right by ten. The last number is the
        // count of timer ticks to let pass before the step repeats.
        gSpinPress = {1, 1, p.y < half, m == plat::msg::left_down ? 1 : 10, 3};
        plat::set_capture(w);
        plat::invalidate(w, true);
        // The first step comes at once, so a short click moves the value exactly once.
        StepValue(w, gSpinPress.upper, gSpinPress.step);
        // The timer ticks every 75 milliseconds. Three ticks only count down and the fourth steps,
        // so repeating starts about 300 milliseconds after the press and then goes on with each
        // tick.
        plat::set_timer(w, 0, 75);
        return 0;
    }
    case plat::msg::mouse_move: {
        if (!gSpinPress.pressed || plat::get_capture() != w) return 0;
        const plat::Point p = plat::param_point(lp);
        const int H = plat::get_client_rect(w).height();
        // Only the half that was pressed counts as inside. With a height of 30 the upper half
        // takes y from 0 to 15 and the lower from 16 to 30, so dragging from one onto the other
        // pauses the steps.
        const int inside = p.x <= plat::get_client_rect(w).width() &&
                           (gSpinPress.upper ? p.y >= 0 && p.y <= half : p.y >= half + 1 && p.y <= H);
        if (inside != gSpinPress.inside) gSpinPress.inside = inside, plat::invalidate(w, true);
        return 0;
    }
    case plat::msg::timer:
        if (!gSpinPress.pressed) return 0;
        if (gSpinPress.countdown < 1) {
            // With the pointer outside, the timer keeps running but the value rests, and stepping
            // resumes when the pointer returns.
            if (gSpinPress.inside) StepValue(w, gSpinPress.upper, gSpinPress.step);
        } else {
            --gSpinPress.countdown;
        }
        return 0;
    case plat::msg::left_up:
    case plat::msg::right_up: {
        // A release without a press, such as one whose press was refused as busy, has nothing to
        // finish.
        if (!gSpinPress.pressed) return 0;
        // The press, the capture and the timer all end before the handler runs, so a slow handler
        // cannot be met by further steps.
        gSpinPress.pressed = gSpinPress.inside = 0;
        plat::release_capture();
        plat::kill_timer(w, 0);
        plat::invalidate(w, true);
        KagParameter* record = KagParameterById(Property(w, "code"));
        // The handler runs once for the whole press, however many steps it made. The refresh
        // follows because a handler may change other values shown.
        if (record && record->binding && record->binding->handler) record->binding->handler(record->binding);
        KagRefreshAllControls();
        return 0;
    }
    }
    return Default(w, m, wp, lp);
}

plat::Result SorToolButtonWndProc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    switch (m) {
    case plat::msg::create:
        plat::set_property(w, "code", reinterpret_cast<const plat::CreateInfo*>(lp)->control_id);
        return 0;
    case plat::msg::destroy: plat::remove_property(w, "code"); return 0;
    case plat::msg::paint: PaintIconButton(w, gToolPress, true); return 0;
    case plat::msg::left_down:
        if (KagCheckBusy()) return 0;
        StartPress(w, gToolPress);
        return 0;
    case plat::msg::mouse_move: TrackPress(w, gToolPress, lp); return 0;
    case plat::msg::left_up: {
        // Without the capture the press did not start in this button, so its release is not a
        // click.
        if (plat::get_capture() != w) return 0;
        plat::release_capture();
        // The result is worked out before the shared state is cleared, since it needs the pressed
        // flag.
        const bool inside = gToolPress.pressed && InsideOf(w, plat::param_point(lp));
        gToolPress = {};
        plat::invalidate(w, true);
        // The command goes last, when the capture is free and the button no longer counts as
        // pressed, because it may open windows or run for long.
        if (inside) KagNotifyParent(w);
        return 0;
    }
    }
    return Default(w, m, wp, lp);
}

namespace {

void LeaveHelpMode(plat::Window w)
{
    gWhatifHelpMode = 0;
    gWhatifPress = {};
    // The capture is given up only if this window holds it, so another control's press is not
    // broken off.
    if (plat::get_capture() == w) plat::release_capture();
}

// In help mode the next press asks the window under the pointer for its help.
void AskHelpAt(plat::Window w, plat::Point p)
{
    plat::set_cursor(plat::stock_cursor(plat::StockCursor::arrow));
    // The mouse is captured, so the point is relative to the help button even when the click fell
    // elsewhere; screen coordinates are needed to find the window there.
    const plat::Point screen = plat::client_to_screen(w, p);
    const plat::Window under = plat::window_from_point(screen);
    // With no window under the pointer nothing is asked. The capture is still held, so the release
    // reaches this button and ends the mode.
    if (!under) return;
    // The mode and the capture end before the question is sent, so that the window answering can
    // use the mouse.
    LeaveHelpMode(w);
    plat::invalidate(w, true);
    plat::HelpInfo info{plat::HelpContext::window, plat::get_control_id(under), under, screen};
    // A result of 0 means that the window had no help to give, and the user is told so.
    if (!plat::send_message(under, plat::msg::help, 0, plat::LParam(&info))) ShowErrorMsg(192);
}

}  // namespace

// Runs the help button through two clicks. The first, released inside, turns help mode on and
// keeps the mouse captured; the second press, wherever it falls, arrives here and asks the window
// under it. A first click released outside just lets the mouse go.
plat::Result SorWhatifButtonWndProc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    switch (m) {
    case plat::msg::create:
        plat::set_property(w, "code", reinterpret_cast<const plat::CreateInfo*>(lp)->control_id);
        return 0;
    case plat::msg::destroy:
        plat::remove_property(w, "code");
        // A button destroyed in help mode would otherwise leave the mode set for the next one
        // made.
        if (gWhatifHelpMode) LeaveHelpMode(w);
        return 0;
    case plat::msg::paint: PaintIconButton(w, gWhatifPress, false); return 0;
    case plat::msg::left_down:
        if (KagCheckBusy()) return 0;
        // In help mode a press is the question itself and must not start a new press of the
        // button.
        if (gWhatifHelpMode) {
            AskHelpAt(w, plat::param_point(lp));
            return 0;
        }
        StartPress(w, gWhatifPress);
        return 0;
    case plat::msg::mouse_move: TrackPress(w, gWhatifPress, lp); return 0;
    case plat::msg::left_up:
        if (gWhatifHelpMode) {
            LeaveHelpMode(w);
        } else if (gWhatifPress.pressed && InsideOf(w, plat::param_point(lp))) {
            gWhatifHelpMode = 1;  // the mouse stays captured for the click that asks
            plat::set_cursor(KagLoadCursor("HelpCursor"));
        } else if (plat::get_capture() == w) {
            plat::release_capture();
        }
        // The button springs back on each release; help mode has its own flag and outlasts it.
        gWhatifPress = {};
        plat::invalidate(w, true);
        return 0;
    case plat::msg::kill_focus:
        LeaveHelpMode(w);
        plat::invalidate(w, true);
        return 0;
    }
    return Default(w, m, wp, lp);
}

plat::Result SorRadioGroupWndProc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    // A high half of 0 marks the commands that KagNotifyParent sends; others go on to the default
    // handling.
    if (m == plat::msg::command && plat::high_half(wp) == 0) {
        if (KagCheckBusy()) return 0;
        // The low half is the record id held in the clicked button's code, and the group finds its
        // record through it.
        KagParameter* r = KagRecordById(int(plat::low_half(wp)));
        if (!r || !r->binding) return 0;
        const plat::Window clicked = plat::param_window(std::uintptr_t(lp));
        const auto it = std::find(r->radioButtons.begin(), r->radioButtons.end(), clicked);
        // A window that is not among the record's buttons has no option index, so its command is
        // dropped.
        if (it == r->radioButtons.end()) return 0;
        const int i = int(it - r->radioButtons.begin());
        // Clicking the option already chosen changes nothing and costs no refresh.
        if (i != KagCurrentOptionIndex(r->binding)) {
            // The option goes in as text through the general setter, and the refresh then moves
            // the mark on the buttons.
            KaSetParameterFromText(r->binding, KagOptionText(r->binding, i));
            KagRefreshAllControls();
        }
        return 0;
    }
    return plat::default_window_proc(w, m, wp, lp);
}

int KagRegisterCustomControls()
{
    // Remembers that one call registered every class, so that a later call takes a refusal as
    // already registered and not as an error.
    static bool registered = false;
    const struct {
        const char* name;
        plat::WindowProc proc;
    } classes[] = {
        {kStaticClass, SorStaticWndProc},           {kCheckBoxClass, SorCheckBoxWndProc},
        {kRadioButtonClass, SorRadioButtonWndProc}, {kMicroScrollClass, SorMicroScrollWndProc},
        {kToolButtonClass, SorToolButtonWndProc},   {kRadioGroupClass, SorRadioGroupWndProc},
        {kWhatifClass, SorWhatifButtonWndProc},
    };
    // A failure does not stop the loop: the remaining classes are still tried and each failing one
    // is reported, but the result is 0.
    int all = 1;
    for (const auto& c : classes) {
        plat::WindowClass wc;
        wc.name = c.name;
        wc.procedure = c.proc;
        // Labels draw their text without a background of its own, so this brush is the colour seen
        // behind it.
        wc.background = plat::stock_brush(plat::StockObject::light_grey);
        // 0 also when already registered (a second start in one process): that class serves.
        if (!plat::register_class(wc) && !registered) {
            ShowErrorMessage("Failed to register WINDOW class");
            all = 0;
        }
    }
    registered = registered || all;
    return all;
}
