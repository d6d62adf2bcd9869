/*
 * Builds, lays out, paints and drives the window family shared by several kinds of plot: a frame
 * with scroll bars and buttons, holding a plot, a key and two axis windows. What differs between
 * kinds comes in through PlotKind, as callbacks and pointers to shared state. PlotVerticalEdges,
 * PlotLabelWidth and PlotHorizontalEdges compute the edges in that order, PlotPlaceChildren moves
 * the windows to them, and PlotRefresh runs layout, placement and repainting together. Mouse, keys
 * and scroll bars end up in Zoom, PlotPan or Export. The painters also serve pictures, where the
 * picture offsets shift what they draw.
 */
#include "views/plot_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "platform/controls/controls.h"
#include "platform/cursor.h"
#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/graph_model.h"
#include "views/shell_window.h"

namespace {

// Any of the five main windows leads to the view; the buttons do not. A null handle is refused,
// because it could match a view whose windows are still being made.
PlotView* ViewOfWindow(const PlotKind& kind, plat::Window w)
{
    if (!w) return nullptr;
    return kind.views.find(
        [w](const PlotView& v) { return v.frame == w || v.plot == w || v.key == w || v.xAxis == w || v.yAxis == w; });
}

// Six significant digits without trailing zeros: 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
std::string Number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The tick limit of an axis: never more ticks than pixels.
int TickLimit(int pixels) { return std::max(0, pixels) + 2; }

// A child made with no size: the layout places it.
plat::Window Child(plat::Window parent, const char* cls, const char* text, int id, std::uint32_t style = 0)
{
    plat::WindowSpec spec;
    spec.class_name = cls;
    spec.text = text;
    spec.style = plat::style_child | plat::style_visible | style;
    spec.x = spec.y = 0;
    spec.width = spec.height = 0;
    spec.parent = parent;
    spec.control_id = id;
    return plat::create_window(spec);
}

// Owner-drawn, so the frame is asked to paint it and PlotDrawZoomButton does. The text is not
// shown as such; its letter selects the arrow.
plat::Window ZoomButton(plat::Window parent, const char* text, int id)
{
    return Child(parent, plat::button_class, text, id, plat::style_bits(plat::button::Style::owner_draw));
}

ViewToolButtons ToolButtons(const PlotView* v)
{
    return v ? ViewToolButtons{v->statButton, v->clipButton, v->fileButton} : ViewToolButtons{};
}

// Zooming by hand ends autoscaling: the flag is cleared and the check box is brought in line with
// it, before PlotRefresh lays the plot out again from the new scale.
void Zoom(const PlotKind& kind, KagParameter* control, PlotZoom zoom)
{
    int* autoscale = kind.autoscale(control);
    PlotView* v = PlotViewOf(kind, control);
    if (!autoscale || !v) return;
    kind.zoom(control, zoom);
    *autoscale = 0;
    plat::set_property(v->autoBox, "state", 0);
    plat::invalidate(v->autoBox, true);
    PlotRefresh(kind, control);
}

void Export(const PlotKind& kind, KagParameter* control, int tool)
{
    // The kind is told which control is exported before the export runs.
    kind.exportFrom(control);
    RunViewExport(*kind.exports, tool, control);
}

// The child windows share one control id, so the sender is recognised by the window handle in
// lparam.
void OnCommand(const PlotKind& kind, KagParameter* control, plat::LParam lparam)
{
    int* autoscale = kind.autoscale(control);
    PlotView* v = PlotViewOf(kind, control);
    if (!autoscale || !v) return;
    const plat::Window from = plat::param_window(std::uintptr_t(lparam));
    if (from == v->upButton) Zoom(kind, control, PlotZoom::up);
    else if (from == v->downButton) Zoom(kind, control, PlotZoom::down);
    else if (from == v->leftButton) Zoom(kind, control, PlotZoom::left);
    else if (from == v->rightButton) Zoom(kind, control, PlotZoom::right);
    else if (from == v->autoBox) {
        *autoscale = plat::get_property(v->autoBox, "state") ? 1 : 0;
        // Ticking the box redraws the plot with automatic scales; unticking it keeps what is on
        // screen.
        if (*autoscale) PlotRefresh(kind, control);
    } else if (const int tool = ViewToolOfCommand(ToolButtons(v), lparam)) {
        Export(kind, control, tool);
    }
}

// Sends a button a press and a release at a point just inside it, so that a key takes the same
// path as a mouse click, through the button's own command to the frame.
void Press(plat::Window button)
{
    plat::send_message(button, plat::msg::left_down, plat::mouse_left, plat::point_param({2, 2}));
    plat::send_message(button, plat::msg::left_up, 0, plat::point_param({2, 2}));
}

// Plain arrow keys pan the plot; with Ctrl down the arrows and A press the matching button, and C,
// Q and Shift+S start an export. The modifier flags belong to the kind, so its views share them,
// and PlotFrameProc clears them when the keys come up.
void OnKey(const PlotKind& kind, KagParameter* control, plat::Window frame, unsigned key)
{
    PlotView* v = PlotViewOf(kind, control);
    if (!v) return;
    int& ctrl = *kind.ctrlDown;
    if (key == plat::key::shift) *kind.shiftDown = 1;
    if (key == plat::key::control) ctrl = 1;
    if (!ctrl) {
        // Left and up pass scroll code 0, right and down pass 1, so an arrow key pans as far as a
        // click on a scroll bar's arrow.
        if (key == plat::key::left || key == plat::key::right)
            PlotPan(kind, control, true, key == plat::key::left ? 0 : 1, 0);
        if (key == plat::key::up || key == plat::key::down)
            PlotPan(kind, control, false, key == plat::key::up ? 0 : 1, 0);
        return;
    }
    plat::Window button;
    switch (key) {
    case 'A': button = v->autoBox; break;
    case plat::key::left: button = v->leftButton; break;
    case plat::key::up: button = v->upButton; break;
    case plat::key::right: button = v->rightButton; break;
    case plat::key::down: button = v->downButton; break;
    case 'C':
        // The flag is cleared before the export starts: if the export takes the keyboard, the
        // release of Ctrl does not arrive here, and later plain keys would be read as Ctrl keys.
        ctrl = 0;
        Export(kind, control, kToolClip);
        return;
    case 'Q':
        ctrl = 0;
        Export(kind, control, kToolStat);
        return;
    case 'S':
        // Without Shift the S key does nothing, and the Ctrl flag stays as it is.
        if (!*kind.shiftDown) return;
        ctrl = 0;
        Export(kind, control, kToolFile);
        return;
    default: return;
    }
    Press(button);
    // The click may have moved the focus to the button; the frame needs it back to hear the next
    // key.
    plat::set_focus(frame);
}

// The middle of the plot, not of the frame: a left edge of 60 and a width of 301 give 210.
int TitleCentre(const PlotView* v) { return v->plotLeft + v->plotWidth / 2; }

}  // namespace

// The pointer in the record is cast once the kind's own store confirms that it holds that view. A
// record without a view, with a view of another kind, or with one already forgotten gives null.
PlotView* PlotViewOf(const PlotKind& kind, const KagParameter* control)
{
    if (!control || !control->view || !kind.views.holds(control->view)) return nullptr;
    return static_cast<PlotView*>(control->view);
}

plat::Window PlotFrameOf(const PlotKind& kind, const KagParameter* control)
{
    const PlotView* v = PlotViewOf(kind, control);
    return v ? v->frame : plat::Window{};
}

// Redrawing on size makes Windows repaint a window whole when it is resized. The frame and the
// axes have a grey background, the plot and the key a white one.
int PlotRegisterClasses(const PlotKind& kind, plat::WindowProc frame, plat::WindowProc plot, plat::WindowProc key,
                        plat::WindowProc axis)
{
    const plat::Cursor arrow = plat::stock_cursor(plat::StockCursor::arrow);
    const plat::Brush grey = plat::stock_brush(plat::StockObject::light_grey);
    const plat::Brush white = plat::stock_brush(plat::StockObject::white);
    plat::register_class({kind.frameClass, frame, plat::class_redraw_on_size, grey, arrow, {}});
    plat::register_class({kind.plotClass, plot, plat::class_redraw_on_size, white, arrow, {}});
    plat::register_class({kind.keyClass, key, plat::class_redraw_on_size, white, arrow, {}});
    plat::register_class({kind.axisClass, axis, plat::class_redraw_on_size, grey, arrow, {}});
    return 1;
}

// Makes the view and its thirteen windows, or returns 0 with the record's view cleared when a
// window cannot be made. The child windows start without a size and get their places at the end,
// once the layout is known.
int PlotCreateWindowsAt(PlotKind& kind, KagParameter* control, plat::Window parent, int x, int y, int width, int height)
{
    const int* autoscale = kind.autoscale(control);
    // A null autoscale pointer means the kind has nothing to show for this record, and no view is
    // made.
    if (!autoscale) return 0;
    // The edges computed later use the line height and the scroll bar size, so the metrics must be
    // measured by now.
    if (gScrollBarSize <= 0 || gLineHeight <= 0) ViewMetricsInit();
    kind.views.dropStale([](const PlotView& v) { return plat::is_window(v.frame); });
    std::unique_ptr<PlotView> made;
    try {
        made = std::make_unique<PlotView>();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The store owns the view from here on; v is a plain pointer that stays good until the view is
    // forgotten.
    PlotView* v = kind.views.add(std::move(made));
    control->view = v;
    v->x = x;
    v->y = y;
    v->width = width;
    v->height = height;

    const int id = KagControlId(control);
    plat::WindowSpec frame;
    frame.class_name = kind.frameClass;
    frame.style =
        plat::style_child | plat::style_visible | plat::style_border | plat::style_hscroll | plat::style_vscroll;
    frame.x = x;
    frame.y = y;
    frame.width = width;
    frame.height = height;
    frame.parent = parent;
    frame.control_id = id;
    v->frame = plat::create_window(frame);
    if (v->frame) {
        v->upButton = ZoomButton(v->frame, "U", id);
        v->downButton = ZoomButton(v->frame, "D", id);
        v->leftButton = ZoomButton(v->frame, "L", id);
        v->rightButton = ZoomButton(v->frame, "R", id);
        v->autoBox = Child(v->frame, kCheckBoxClassName, "", id);
        // The box starts with the record's own setting, since OnCommand later reads the setting
        // back from the box.
        if (v->autoBox) plat::set_property(v->autoBox, "state", *autoscale);
        v->plot = Child(v->frame, kind.plotClass, "", id, plat::style_border);
        v->key = Child(v->frame, kind.keyClass, "", id, plat::style_border);
        v->xAxis = Child(v->frame, kind.axisClass, "", id);
        v->yAxis = Child(v->frame, kind.axisClass, "", id);
        // made at the left; the layout moves them over the key
        const ViewToolRow row = ViewToolButtonRow(plat::scaled(20) + 3 * ViewToolButtonSide() - 2);
        const ViewToolButtons made = CreateViewToolRow(v->frame, row, plat::scaled(3));
        v->statButton = made.stat;
        v->clipButton = made.clip;
        v->fileButton = made.file;
    }
    const plat::Window all[] = {v->frame,      v->plot,       v->key,        v->xAxis,      v->yAxis,
                                v->autoBox,    v->upButton,   v->downButton, v->leftButton, v->rightButton,
                                v->clipButton, v->fileButton, v->statButton};
    // One missing window undoes the whole view.
    if (std::any_of(std::begin(all), std::end(all), [](plat::Window w) { return !w; })) {
        // Destroying the frame takes its children along and brings PlotFrameProc a destroy
        // message, which forgets the view. The holds test on the next line avoids forgetting it
        // again, and covers the case where the frame itself was never made.
        if (v->frame) plat::destroy_window(v->frame);
        if (kind.views.holds(v)) kind.views.forget(v);
        control->view = nullptr;
        return 0;
    }
    control->control = v->frame;
    AddViewToolTips(ToolButtons(v), v->frame);
    EnableViewToolButtons(ToolButtons(v), *kind.exports);
    // PlotPlaceChildren reads the plot's edges from the view, so the kind's layout has to run
    // before it.
    kind.layout(control);
    PlotPlaceChildren(v);
    return 1;
}

namespace {

// The bottom edge of the tool buttons' row at the frame's top.
int PlotToolButtonsBottom() { return plat::scaled(3) + ViewToolButtonSide(); }

}  // namespace

bool PlotVerticalEdges(PlotView* v)
{
    // below the title and clear of the tool buttons above the key
    v->plotTop = std::max(gLineHeight + plat::scaled(10), PlotToolButtonsBottom());
    // Leaves a line and a margin below the plot for the x labels, and the scroll bar below that.
    // With no scaling, a height of 300, lines of 16 and a bar of 17, the bottom is 257.
    v->plotBottom = v->height - gLineHeight - plat::scaled(10) - gScrollBarSize;
    v->plotHeight = v->plotBottom - v->plotTop;
    if (v->plotHeight >= 1) return true;
    // A height of 0 marks a frame too low for a plot; PlotPaintInside then draws nothing, and the
    // caller learns it from the false result.
    v->plotHeight = 0;
    return false;
}

int PlotTextWidth(const PlotView* v, const std::string& text)
{
    int w = 0, h = 0;
    MeasureText(v->frame, text.c_str(), &w, &h);
    return w;
}

// Finds the widest label the y axis will show by walking the same kind of ticks as DrawYAxis,
// snapped or not as there. It needs plotHeight for the tick limit, so PlotVerticalEdges goes
// first. Short labels still get a minimum width.
int PlotLabelWidth(const PlotView* v, double first, double last, double step, bool snap)
{
    int width = plat::scaled(10);
    PlotForEachTick(first, last, step, TickLimit(v->plotHeight), [&](double value) {
        width = std::max(width, PlotTextWidth(v, Number(snap ? PlotSnapTick(value, step) : value)));
    });
    return width;
}

void PlotHorizontalEdges(PlotView* v, int labelWidth, int nameWidth)
{
    // The names start 14 pixels in (at the desktop's scale), inside the key's
    // border: room for the widest one whole, with a margin before the border.
    v->keyWidth = std::max(nameWidth + plat::scaled(22), plat::scaled(60));
    // With no scaling, labels of 40, names of 50, a frame of 500 and a bar of 17, the key is 72
    // wide and the plot runs from 47 to 401, a width of 354.
    v->plotLeft = labelWidth + plat::scaled(7);
    v->plotRight = v->width - plat::scaled(10) - v->keyWidth - gScrollBarSize;
    v->plotWidth = std::max(0, v->plotRight - v->plotLeft);
    // The key stops above the plot's bottom to leave room for the cross of zoom buttons, which
    // reaches 45 design pixels up from there. This is why plotBottom must be set before this
    // function runs.
    v->keyBottom = v->plotBottom - plat::scaled(50);
}

void PlotPlaceChildren(PlotView* v)
{
    if (!v) return;
    const int r = v->plotRight, b = v->plotBottom;
    // The zoom buttons' cross at the desktop's scale: each edge scaled, so
    // that buttons that meet at 96 dots per inch still meet and never overlap.
    auto place = [r, b](plat::Window w, int x, int y, int width, int height) {
        using plat::scaled;
        plat::move_window(w, r + scaled(x), b + scaled(y), scaled(x + width) - scaled(x),
                          scaled(y + height) - scaled(y), true);
    };
    // The plot takes the computed edges as they are; the other windows are placed around its right
    // and bottom edges.
    plat::move_window(v->plot, v->plotLeft, v->plotTop, v->plotWidth, v->plotHeight, true);
    place(v->autoBox, 21, -29, 13, 13);
    place(v->leftButton, 5, -30, 15, 15);
    place(v->upButton, 20, -45, 17, 15);
    place(v->rightButton, 35, -30, 16, 15);
    place(v->downButton, 20, -15, 18, 15);
    // A low frame can put keyBottom above plotTop; the height is then held at 0 instead of going
    // negative.
    plat::move_window(v->key, r + 5, v->plotTop, v->keyWidth, std::max(0, v->keyBottom - v->plotTop), true);
    plat::move_window(v->xAxis, v->plotLeft, b + 1, std::max(0, v->width - v->plotLeft), std::max(0, v->height - b),
                      true);
    // The y axis window spans the full height of the frame rather than just the plot's, so labels
    // near the top and bottom of the plot are not cut off.
    plat::move_window(v->yAxis, 1, 1, std::max(0, v->plotLeft - 1), std::max(0, v->height - 1), true);
    // the tool buttons' row ends one pixel of the design beyond the key's right edge
    const ViewToolRow row = ViewToolButtonRow(r + 5 + v->keyWidth + plat::scaled(1));
    PlaceViewToolRow(ToolButtons(v), row, plat::scaled(3));
}

// The full update after a change of data, scale or size. The edges come first, then the windows,
// then the scroll bars; after that every part is marked for repainting before the first one is
// painted.
void PlotRefresh(const PlotKind& kind, KagParameter* control)
{
    PlotView* v = PlotViewOf(kind, control);
    if (!v) return;
    kind.layout(control);
    PlotPlaceChildren(v);
    kind.setBars(control);
    plat::invalidate(v->frame, true);
    for (plat::Window w : {v->plot, v->key, v->xAxis, v->yAxis}) plat::invalidate(w, true);
    plat::update_window(v->frame);
    for (plat::Window w : {v->plot, v->key, v->xAxis, v->yAxis}) plat::update_window(w);
}

// Paints at once instead of waiting for the next paint message. A window that no longer exists is
// passed over.
void PlotRepaint(plat::Window w)
{
    if (!plat::is_window(w)) return;
    plat::invalidate(w, true);
    plat::update_window(w);
}

// For a change of origin: the bars and the plot are renewed, while the layout, the key and the
// axes stay as they are. PlotPan repaints the axis it moved.
void PlotRedrawPlot(const PlotKind& kind, KagParameter* control)
{
    PlotView* v = PlotViewOf(kind, control);
    if (!v) return;
    kind.setBars(control);
    PlotRepaint(v->plot);
}

// Shows the position at, out of excess, as a step on the bar. A quarter of the excess lands on a
// quarter of the steps, or on three quarters when upward is set.
void PlotSetBar(plat::Window frame, plat::Bar bar, double excess, double at, bool upward)
{
    // Written as a negation so that NaN is caught as well. With nothing left over, the bar gets an
    // empty range.
    if (!(excess > 0) || !std::isfinite(excess)) {
        plat::set_scroll_range(frame, bar, 0, 0, true);
        return;
    }
    int p = ClampPixel(at / excess * kPlotPanSteps);
    // Bar positions grow downwards while plotted values grow upwards, so the position is counted
    // from the other end.
    if (upward) p = kPlotPanSteps - p;
    plat::set_scroll_range(frame, bar, 0, kPlotPanSteps, true);
    plat::set_scroll_position(frame, bar, std::clamp(p, 0, kPlotPanSteps), true);
}

// Moves the origin of one axis by a scroll code. It works in bar steps, starting from the bar's
// own position, and turns the result back into a value at the end; the bar therefore has to be up
// to date, as PlotRedrawPlot leaves it.
void PlotPan(const PlotKind& kind, KagParameter* control, bool horizontal, unsigned code, unsigned thumb)
{
    PlotView* v = PlotViewOf(kind, control);
    if (!v || !kind.autoscale(control)) return;
    const PlotPanSpan s = kind.panSpan(control, horizontal);
    if (!s.pannable) return;
    const plat::Bar bar = horizontal ? plat::Bar::horizontal : plat::Bar::vertical;
    int p = plat::get_scroll_position(v->frame, bar);
    // When the plot shows more than what is left over, a page goes to the end.
    const bool whole = s.shown > s.excess;
    // A page is as long as what is shown: 20 shown with an excess of 80 moves a quarter of the
    // steps. The tests before the division keep it away from an excess of 0 or less.
    const int pageStep = whole || !(s.excess > 0) ? kPlotPanSteps : ClampPixel(s.shown / s.excess * kPlotPanSteps);
    switch (code) {
    case plat::scroll::line_up: p = std::max(0, p - 100); break;
    case plat::scroll::line_down: p = std::min(kPlotPanSteps, p + 100); break;
    case plat::scroll::page_up: p = whole ? 0 : std::max(0, p - pageStep); break;
    case plat::scroll::page_down: p = whole ? kPlotPanSteps : std::min(kPlotPanSteps, p + pageStep); break;
    case plat::scroll::thumb_position: p = int(thumb); break;
    case plat::scroll::top: p = 0; break;
    case plat::scroll::bottom: p = kPlotPanSteps; break;
    // Other codes leave without repainting.
    default: return;
    }
    // The thumb's position comes straight from the message, so it is brought into range here.
    p = std::clamp(p, 0, kPlotPanSteps);
    // A position of 2500 with an excess of 80 and a base of 10 gives an x origin of 30. The y
    // origin counts from the other end, matching the reversed bar in PlotSetBar. The factor 0.0001
    // and kPlotPanSteps must keep a product of 1, or the bar's full travel would not cover the
    // excess.
    if (horizontal) v->xOrigin = p * 0.0001 * s.excess + s.base;
    else v->yOrigin = (kPlotPanSteps - p) * 0.0001 * s.excess + s.base;
    PlotRedrawPlot(kind, control);
    PlotRepaint(horizontal ? v->xAxis : v->yAxis);
}

double PlotSnapTick(double value, double step)
{
    // A step of 0, a negative step or NaN cannot be divided by usefully, so the value comes back
    // unchanged.
    if (!(step > 0) || !std::isfinite(value)) return value;
    // To the nearest multiple of the step: truncation would move every
    // negative tick one step towards zero.
    const double snapped = std::round(value / step) * step;
    // Adding 0.0 turns a negative zero into plain zero; otherwise a tick just below 0 would be
    // labelled "-0". If the multiplication overflowed, the raw value is used.
    return std::isfinite(snapped) ? snapped + 0.0 : value;
}

// Gives the first multiple of the step at or after the origin, and a last value as far from it as
// the plot is long. For 100 pixels of 0.5 each and a first tick of 10, last is 60. This can lie
// beyond the plot's edge, since it counts from the tick and not from the origin, so the painters
// skip ticks that fall outside.
void PlotTickSpan(double origin, double step, int pixels, double scale, double* first, double* last)
{
    double f = origin - std::fmod(origin, step);
    // fmod keeps the sign of the origin. With step 5, an origin of 7 first gives 5 and is raised
    // to 10, while -7 gives -5 directly and needs no correction.
    if (f < origin) f += step;
    *first = f;
    *last = pixels * scale + f;
}

namespace {

// Refuses a scale of 0, below 0, infinite or NaN, since the painters divide by it.
bool Usable(double scale) { return scale > 0 && std::isfinite(scale); }

// The x axis with its ticks and labels; its title at the right end, beyond
// the plot, where it keeps clear of the last label.
void DrawXAxis(const PlotView* v, bool drawable, double origin, double scale, bool snap, const std::string& title)
{
    using plat::scaled;
    const int tick = scaled(10);
    const plat::Window w = v->xAxis;
    const int ox = gPictureOffsetX, oy = gPictureOffsetY;
    // On screen the old axis is wiped with the background colour; a picture gets a black axis line
    // instead.
    if (!gPictureMode) DrawLightGreyBlock(w, {0, 0, v->width - v->plotLeft - 1, v->height - v->plotBottom - 2});
    else DrawBlackLine(w, v->plotLeft, oy, v->plotRight, oy);
    // Checked after the wipe, so an axis without a usable scale is left blank and shows no stale
    // labels.
    if (!drawable) return;
    int labelsEnd = 0;
    const double s = GraphXStepAt(scale);
    double first, last;
    PlotTickSpan(origin, s, v->plotWidth, scale, &first, &last);
    PlotForEachTick(first, last, s, TickLimit(v->plotWidth), [&](double raw) {
        const double value = snap ? PlotSnapTick(raw, s) : raw;
        // The scale is the value of one pixel: value 12 with origin 10 and scale 0.5 lies at pixel
        // 4.
        const int px = ClampPixel((value - origin) / scale);
        if (px < 0 || px > v->plotWidth) return;
        DrawBlackLine(w, ox + px, oy, ox + px, oy + tick);
        // A white line beside the black one gives the tick an engraved look on the grey window;
        // pictures do without it.
        if (!gPictureMode) DrawWhiteLine(w, px + scaled(1), 0, px + scaled(1), tick);
        const std::string label = Number(value);
        DrawTextAligned(w, ox + px + scaled(3), oy + scaled(2), label.c_str(), plat::align_left, plat::align_top, 0);
        // The end of the last label matters just for placing the title, so labels are not measured
        // when there is none.
        if (!title.empty()) {
            int tw = 0, th = 0;
            MeasureText(w, label.c_str(), &tw, &th);
            labelsEnd = std::max(labelsEnd, px + scaled(3) + tw);
        }
    });
    if (title.empty()) return;
    int tw = 0, th = 0;
    MeasureText(w, title.c_str(), &tw, &th);
    // The frame's vertical scroll bar covers the axis window's last pixels.
    const int right = v->width - v->plotLeft - gScrollBarSize - scaled(6);
    // The title is left out rather than drawn over a label. With no scaling, a right end of 300
    // and a title 60 wide, the labels must end at 232 or before.
    if (right - tw >= labelsEnd + scaled(8))
        DrawTextAligned(w, ox + right, oy + scaled(2), title.c_str(), plat::align_right, plat::align_top, 0);
}

// Works like DrawXAxis, turned upright: ticks point left from the plot's edge and the labels stand
// above them, aligned to the right. It has no title, because PlotDrawTitle draws that in the
// frame.
void DrawYAxis(const PlotView* v, bool drawable, double origin, double scale, bool snap)
{
    using plat::scaled;
    const plat::Window w = v->yAxis;
    const int ox = gPictureOffsetX, oy = gPictureOffsetY;
    if (!gPictureMode) DrawLightGreyBlock(w, {1, 1, v->plotLeft - 2, v->height - 2});
    else DrawBlackLine(w, ox + v->plotLeft, oy + v->plotTop, ox + v->plotLeft, oy + v->plotBottom);
    if (!drawable) return;
    const double s = GraphYStepAt(scale);
    double first, last;
    PlotTickSpan(origin, s, v->plotHeight, scale, &first, &last);
    PlotForEachTick(first, last, s, TickLimit(v->plotHeight), [&](double raw) {
        const double value = snap ? PlotSnapTick(raw, s) : raw;
        const int py = ClampPixel((value - origin) / scale + 1);
        if (py < 0 || py > v->plotHeight - 1) return;
        // Pixels are counted up from the plot's bottom. The axis window begins one pixel below the
        // frame's top, so subtracting 1 puts the tick on the frame's row plotBottom - py.
        const int y = v->plotBottom - py - 1;
        const int from = v->plotLeft - scaled(2), to = v->plotLeft - scaled(12);
        DrawBlackLine(w, ox + from, oy + y, ox + to, oy + y);
        if (!gPictureMode) DrawWhiteLine(w, from, y + scaled(1), to, y + scaled(1));
        DrawTextAligned(w, ox + v->plotLeft - scaled(4), oy + y - scaled(2), Number(value).c_str(), plat::align_right,
                        plat::align_bottom, 0);
    });
}

}  // namespace

void PlotDrawXAxis(const PlotKind& kind, KagParameter* control)
{
    const PlotView* v = PlotViewOf(kind, control);
    if (!v || !kind.autoscale(control)) return;
    double x, y;
    kind.scales(control, &x, &y);
    // Both scales must be usable even though one axis is drawn, so the two axes appear or stay
    // blank together. A kind without axisTitle gets an empty title.
    DrawXAxis(v, Usable(x) && Usable(y), v->xOrigin, x, kind.snapTicks,
              kind.axisTitle ? kind.axisTitle(control, true) : "");
}

void PlotDrawYAxis(const PlotKind& kind, KagParameter* control)
{
    const PlotView* v = PlotViewOf(kind, control);
    if (!v || !kind.autoscale(control)) return;
    double x, y;
    kind.scales(control, &x, &y);
    DrawYAxis(v, Usable(x) && Usable(y), v->yOrigin, y, kind.snapTicks);
}

// Draws the graph's title centred over the plot and, where there is room, the y axis's title at
// the left of the same line. The focus is shown on the graph's title when this control is the
// kind's focused one.
void PlotDrawTitle(const PlotKind& kind, KagParameter* control)
{
    const PlotView* v = PlotViewOf(kind, control);
    if (!v) return;
    DrawViewTitle(v->frame, control, gPictureOffsetX + TitleCentre(v), control == *kind.focused, 3);
    // The y axis's title stands above the plot's left edge, clear of the
    // graph's own title.
    const std::string title = kind.axisTitle ? kind.axisTitle(control, false) : std::string();
    if (title.empty()) return;
    int tw = 0, th = 0, pw = 0;
    MeasureText(v->frame, title.c_str(), &tw, &th);
    std::string prompt = control->prompt;
    // The first ampersand is taken out before measuring, so "&Dose" is measured as "Dose".
    if (const std::size_t amp = prompt.find('&'); amp != std::string::npos) prompt.erase(amp, 1);
    if (!prompt.empty()) MeasureText(v->frame, prompt.c_str(), &pw, &th);
    const int x = v->plotLeft + plat::scaled(2), titleLeft = TitleCentre(v) - pw / 2 - plat::scaled(4);
    // The axis title gives way when it would pass the plot's right edge or come within 8 design
    // pixels of the graph's title. An empty prompt takes up no room, so the second test is skipped
    // for it.
    if (x + tw > v->plotRight || (!prompt.empty() && x + tw + plat::scaled(8) > titleLeft)) return;
    DrawTextAligned(v->frame, gPictureOffsetX + x, gPictureOffsetY + plat::scaled(3), title.c_str(), plat::align_left,
                    plat::align_top, 0);
}

void PlotDrawFrameLines(const PlotKind& kind, KagParameter* control)
{
    const PlotView* v = PlotViewOf(kind, control);
    if (!v) return;
    const plat::Window w = v->frame;
    DrawWhiteLine(w, 0, 0, v->width, 0);
    DrawWhiteLine(w, 0, 0, 0, v->height);
    // The two sunken boxes follow the places PlotPlaceChildren gives the plot and the key; a
    // change to the offsets there has to be made here too.
    DrawSunkenBox(w, v->plotLeft, v->plotTop, v->plotRight + 1, v->plotBottom);
    DrawSunkenBox(w, v->plotRight + 5, v->plotTop, v->plotRight + v->keyWidth + 6, v->keyBottom);
}

void PlotPaintFrame(const PlotKind& kind, KagParameter* control)
{
    PlotDrawFrameLines(kind, control);
    PlotDrawTitle(kind, control);
}

// Runs a painter for the plot's interior, unless the plot has no area.
void PlotPaintInside(const PlotView* v, void (*draw)(KagParameter* control), KagParameter* control)
{
    if (!v || v->plotWidth == 0 || v->plotHeight == 0) return;
    // A picture is not a window: what the window would clip to the plot is
    // clipped here, so that pictures and screen agree.
    if (gPictureMode && gDrawInPaint)
        plat::intersect_clip_rect(gDrawDc, {gPictureOffsetX, gPictureOffsetY, gPictureOffsetX + v->plotWidth,
                                            gPictureOffsetY + v->plotHeight});
    draw(control);
    // The axes and titles of a picture lie outside the plot, so the clip must not outlast this
    // call.
    if (gPictureMode && gDrawInPaint) plat::remove_clip(gDrawDc);
}

void PlotDrawKeyBox(const PlotView* v)
{
    const int ox = gPictureOffsetX, oy = gPictureOffsetY;
    // On screen the key window's class already paints a white background; a picture has no such
    // window and needs the box drawn.
    if (gPictureMode) DrawWhiteBox(v->key, {ox, oy, ox + v->width - v->plotRight - 15, oy + v->keyBottom - v->plotTop});
}

void PlotDrawZoomButton(const plat::DrawItem& item)
{
    const plat::Dc dc = item.dc;
    plat::Brush grey = plat::create_solid_brush(plat::rgb(192, 192, 192));
    // The bevel is the narrowest button's square in every button, so that the
    // cross of buttons stays even; the wider buttons' extra columns are face.
    const int right = std::min(plat::scaled(15), std::max(15, item.rect.width())) - 1;
    const int bottom = std::max(14, item.rect.height() - 1);
    // The face is filled first and reaches over the button's whole width, past the bevel; the
    // bevel and the arrow are then drawn on top.
    plat::fill_rect(dc, {0, 0, std::max(right + 5, item.rect.width()), std::max(bottom + 2, item.rect.height())}, grey);
    plat::delete_object(grey);
    // Swapping the lit and shaded colours makes the button look pushed in.
    const plat::StockObject lit = item.pressed ? plat::StockObject::black : plat::StockObject::white;
    const plat::StockObject shade = item.pressed ? plat::StockObject::white : plat::StockObject::black;
    if (const int t = plat::scaled(1); t > 1) {
        // at the desktop's scale each edge a band inside the button: the top
        // row lit to its right end, the bottom row shaded from its left end
        plat::fill_rect(dc, {0, 0, right + 1, t}, plat::stock_brush(lit));
        plat::fill_rect(dc, {0, t, t, bottom - t + 1}, plat::stock_brush(lit));
        plat::fill_rect(dc, {0, bottom - t + 1, right + 1, bottom + 1}, plat::stock_brush(shade));
        plat::fill_rect(dc, {right - t + 1, t, right + 1, bottom - t + 1}, plat::stock_brush(shade));
    } else {
        // A GDI line leaves out its end point, so the direction of travel decides the corners: the
        // top right one stays lit and the bottom left one is shaded, as in the bands above. The
        // old pen is put back because the device context belongs to the caller.
        const plat::Pen old = plat::select_pen(dc, plat::stock_pen(lit));
        plat::move_to(dc, {right, 0});
        plat::line_to(dc, {0, 0});
        plat::line_to(dc, {0, bottom});
        plat::select_pen(dc, plat::stock_pen(shade));
        plat::line_to(dc, {right, bottom});
        plat::line_to(dc, {right, 0});
        plat::select_pen(dc, old);
    }
    // The button's text names its arrow: at 96 dots per inch the widths 15
    // to 18 tell the same, but the scale changes the widths.
    const std::string name = plat::get_window_text(item.item);
    // The position in "LRUD" is the arrow's number: 0 left, 1 right, 2 up, 3 down. An empty text
    // searches for '?' and finds nothing.
    const std::size_t d = std::string("LRUD").find(name.empty() ? '?' : name[0]);
    // Without a known letter the design widths give the same numbers: 15, 16, 17 and 18 less 15
    // are 0 to 3.
    DrawArrowTriangle(dc, d == std::string::npos ? item.rect.right - 15 : int(d));
}

// The frame's window procedure, which a kind calls with its own PlotKind. Messages common to the
// views go to ViewFrameMessage first, and whatever it answers ends here; the rest is keys,
// commands, button drawing, scrolling and painting.
plat::Result PlotFrameProc(PlotKind& kind, plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    PlotView* v = ViewOfWindow(kind, w);
    KagParameter* control = ViewStore<PlotView>::recordOf(v);
    const ViewToolButtons buttons = ToolButtons(v);
    plat::Result result = 0;
    if (v &&
        ViewFrameMessage(w, message, wparam, lparam, control, buttons, *kind.focused, TitleCentre(v), v->plot, result))
        return result;
    switch (message) {
    case plat::msg::key_down: OnKey(kind, control, w, unsigned(wparam)); return 0;
    case plat::msg::key_up:
        // The releases undo what OnKey set; a flag left standing would change the meaning of the
        // next arrow key.
        if (wparam == plat::key::shift) *kind.shiftDown = 0;
        if (wparam == plat::key::control) *kind.ctrlDown = 0;
        return 0;
    case plat::msg::command: OnCommand(kind, control, lparam); return 0;
    case plat::button::messages::draw_item:
        if (lparam) PlotDrawZoomButton(*reinterpret_cast<const plat::DrawItem*>(lparam));
        return 1;
    case plat::msg::hscroll:
    case plat::msg::vscroll:
        // The low half of wparam is the scroll code and the high half the thumb's position, as
        // Windows sends them.
        PlotPan(kind, control, message == plat::msg::hscroll, plat::low_half(wparam), plat::high_half(wparam));
        return 0;
    case plat::msg::paint:
        DrawBeginPaint(w);
        PlotPaintFrame(kind, control);
        DrawEndPaint(w);
        return 0;
    case plat::msg::destroy:
        ViewFrameMessage(w, message, wparam, lparam, control, buttons, *kind.focused, 0, {}, result);
        // After this v must not be used. The message still goes on to the default procedure.
        if (v) kind.views.forget(v);
        break;
    default: break;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}

// Serves the plot, the key and both axes. They paint themselves, and a click or the focus is
// passed on to the frame.
plat::Result PlotPartProc(const PlotKind& kind, PlotPart part, plat::Window w, unsigned message, plat::WParam wparam,
                          plat::LParam lparam)
{
    PlotView* v = ViewOfWindow(kind, w);
    KagParameter* control = ViewStore<PlotView>::recordOf(v);
    if (message == plat::msg::paint) {
        DrawBeginPaint(w);
        // The begin and end calls stand outside this test, because a window that does not complete
        // its paint would be sent paint messages again and again.
        if (control) {
            if (part == PlotPart::plot) {
                kind.paintPlot(control);
                // Drawn after the plot, so that the plot does not cover it.
                DrawPlotFocus(w, control, control == *kind.focused);
            } else if (part == PlotPart::key) kind.paintKey(control);
            else if (w == v->xAxis) PlotDrawXAxis(kind, control);
            else PlotDrawYAxis(kind, control);
        }
        DrawEndPaint(w);
        return 0;
    }
    // The frame keeps the keyboard for the whole view: it hears the keys and
    // shows the focus on the title.
    if ((message == plat::msg::left_down || message == plat::msg::set_focus) && v && v->frame) {
        plat::set_focus(v->frame);
        return 0;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}
