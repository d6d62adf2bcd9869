#pragma once
// The frame the line graph and the scatter plot are both drawn in: title,
// plot, key, x and y axes, four zoom buttons, the autoscale box, the three
// tool buttons and the scroll bars that pan, with the keys and clicks that
// drive them. Each kind of plot fills a PlotKind with its window classes and
// with what only it knows: its model's scaling, how far it pans, how a zoom
// changes its scales, and how it draws its series, key and axes.
#include <string>

#include "engine/core/parameter_records.h"
#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/message.h"
#include "platform/scrollbar.h"
#include "views/draw_helpers.h"
#include "views/view_frame.h"

namespace plat {
struct DrawItem;
}

// The view state of one plot; integers are pixels.
struct PlotView {
    int x = 0, y = 0, width = 0, height = 0;  // frame rectangle in its window
    int hold = 0;                             // 1: automatic scaling suspended
    plat::Window frame, plot, key, xAxis, yAxis;
    plat::Window autoBox;
    plat::Window upButton, downButton, leftButton, rightButton;
    plat::Window clipButton, fileButton, statButton;
    int plotLeft = 0, plotRight = 0, plotTop = 0, plotBottom = 0;
    int plotWidth = 0, plotHeight = 0;
    int keyWidth = 0, keyBottom = 0;
    double xOrigin = 0.0, yOrigin = 0.0;  // data values at the plot's left and bottom edges
};

inline constexpr const char* kCheckBoxClassName = "SORVEXCHECKBOX";
// Scroll bar positions run from 0 to this over the data that does not fit.
inline constexpr int kPlotPanSteps = 10000;

enum class PlotZoom { up, down, left, right };

// How one axis pans: the data (with margins) that do not fit the plot, the
// data the plot shows, and the origin at the bar's start; nothing moves when
// the axis is not pannable.
struct PlotPanSpan {
    bool pannable = false;
    double excess = 0.0, shown = 0.0, base = 0.0;
};

struct PlotKind {
    const char* frameClass;
    const char* plotClass;
    const char* keyClass;
    const char* axisClass;
    KagParameter** focused;  // the record whose frame has the keyboard focus
    int* shiftDown;          // Shift and Ctrl as this kind's frames saw them
    int* ctrlDown;
    const ViewExportActions* exports;
    bool snapTicks;  // tick values snapped to the step grid
    // The model's autoscale flag; null when the record has no model of this kind.
    int* (*autoscale)(KagParameter* control);
    // The model's data units per pixel along x and y.
    void (*scales)(const KagParameter* control, double* x, double* y);
    // Plot edges, key and label widths, and the automatic scaling.
    void (*layout)(KagParameter* control);
    // Both scroll bars from the data, the scales and the shown origins.
    void (*setBars)(KagParameter* control);
    PlotPanSpan (*panSpan)(KagParameter* control, bool horizontal);
    // The model's scales (and bases) after a zoom button.
    void (*zoom)(KagParameter* control, PlotZoom zoom);
    // Names the record and model an export works on.
    void (*exportFrom)(KagParameter* control);
    void (*paintPlot)(KagParameter* control);
    void (*paintKey)(KagParameter* control);
    ViewStore<PlotView> views;  // the open views of this kind
    // The title of the model's x (horizontal) or y axis; null or empty: none.
    std::string (*axisTitle)(const KagParameter* control, bool horizontal) = nullptr;
};

PlotView* PlotViewOf(const PlotKind& kind, const KagParameter* control);
plat::Window PlotFrameOf(const PlotKind& kind, const KagParameter* control);
// Builds the view of the record in the parent with the frame at (x, y) of
// the size, laid out and with its children placed; the caller sets the bars.
// 1, or 0 when the record has no model or the view or any window cannot be made.
int PlotCreateWindowsAt(PlotKind& kind, KagParameter* control, plat::Window parent, int x, int y, int width,
                        int height);

// Layout steps both kinds share. The vertical edges first: false (and a
// plot height of 0) when there is no room for a plot.
bool PlotVerticalEdges(PlotView* view);
// The widest "%g" label of the ticks first, first + step, ... up to last
// (snapped to the step grid when asked), at least 10.
int PlotLabelWidth(const PlotView* view, double first, double last, double step, bool snap);
int PlotTextWidth(const PlotView* view, const std::string& text);
// The horizontal edges from the label width and the widest series name.
void PlotHorizontalEdges(PlotView* view, int labelWidth, int nameWidth);
// Moves the child windows to the computed layout.
void PlotPlaceChildren(PlotView* view);

// Layout, placement, bars and repaint of an open view; nothing otherwise.
void PlotRefresh(const PlotKind& kind, KagParameter* control);
// The bars, then the plot repainted at once.
void PlotRedrawPlot(const PlotKind& kind, KagParameter* control);
void PlotRepaint(plat::Window w);
// One scroll action (a scroll code, and the thumb's place when released).
void PlotPan(const PlotKind& kind, KagParameter* control, bool horizontal, unsigned code, unsigned thumb);
// Sets a scroll bar over the excess with the origin at offset `at` from the
// bar's start (the y bar's top is the data's top); the bar goes when there
// is no excess.
void PlotSetBar(plat::Window frame, plat::Bar bar, double excess, double at, bool upward);

// Calls f(value) for the ticks first, first + step, ... up to last; stops on
// a step that cannot advance, non-finite values, or after limit ticks.
template <class F>
void PlotForEachTick(double first, double last, double step, int limit, F f)
{
    if (!(step > 0) || !(first + step > first) || !(last - last == 0) || !(first - first == 0)) {
        if (first - first == 0 && first <= last) f(first);
        return;
    }
    for (int i = 0; i <= limit; ++i) {
        const double v = first + i * step;
        if (!(v <= last)) break;
        f(v);
    }
}

// A tick value on the step grid, so that labels show no accumulated error.
double PlotSnapTick(double value, double step);
// The first tick at or after the origin, and the last one the axis can show.
void PlotTickSpan(double origin, double step, int pixels, double scale, double* first, double* last);
// The axes with their ticks and "%g" labels (ticks only while both scales
// are usable).
void PlotDrawXAxis(const PlotKind& kind, KagParameter* control);
void PlotDrawYAxis(const PlotKind& kind, KagParameter* control);
// The title centred over the plot, with the focus frame.
void PlotDrawTitle(const PlotKind& kind, KagParameter* control);
// The frame's lines: white top and left edges, sunken boxes round plot and key.
void PlotDrawFrameLines(const PlotKind& kind, KagParameter* control);
// The frame: its lines, then the title.
void PlotPaintFrame(const PlotKind& kind, KagParameter* control);
// Draws the series inside the plot; in a picture clipped to the plot as the
// window clips on the screen.
void PlotPaintInside(const PlotView* view, void (*draw)(KagParameter* control), KagParameter* control);
// The key's white box, in a picture only.
void PlotDrawKeyBox(const PlotView* view);
// The key: a line for each named series whose group(series) is above every
// group listed before it, height(series) pixels below the last line, with
// symbol(series, x, y, height) at the line's left (y its bottom, picture
// offsets added) and the name after it. Series without a name are left out.
template <class List, class Group, class Height, class Symbol>
void PlotDrawKey(const PlotView* v, const List& series, Group group, Height height, Symbol symbol)
{
    const int ox = gPictureOffsetX, oy = gPictureOffsetY;
    PlotDrawKeyBox(v);
    int y = plat::scaled(2), last = -1;
    for (const auto& s : series) {
        if (s->name.empty() || group(*s) <= last) continue;
        last = group(*s);
        const int h = height(*s);
        y += h + plat::scaled(2);
        symbol(*s, ox, oy + y, h);
        DrawTextAligned(v->key, ox + plat::scaled(14), oy + y, s->name.c_str(), plat::align_left, plat::align_bottom,
                        0);
    }
}
// The owner-drawn zoom buttons.
void PlotDrawZoomButton(const plat::DrawItem& item);

plat::Result PlotFrameProc(PlotKind& kind, plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
// The plot, key and axis windows paint their part; a click gives the focus to the frame.
enum class PlotPart { plot, key, axis };
plat::Result PlotPartProc(const PlotKind& kind, PlotPart part, plat::Window w, unsigned message, plat::WParam wparam,
                          plat::LParam lparam);

// The window procedures of a kind's four classes.
template <PlotKind& kind>
plat::Result PlotFrameWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    return PlotFrameProc(kind, w, message, wparam, lparam);
}
template <PlotKind& kind, PlotPart part>
plat::Result PlotPartWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    return PlotPartProc(kind, part, w, message, wparam, lparam);
}
int PlotRegisterClasses(const PlotKind& kind, plat::WindowProc frame, plat::WindowProc plot, plat::WindowProc key,
                        plat::WindowProc axis);
template <PlotKind& kind>
int PlotRegisterClasses()
{
    return PlotRegisterClasses(kind, PlotFrameWndProc<kind>, PlotPartWndProc<kind, PlotPart::plot>,
                               PlotPartWndProc<kind, PlotPart::key>, PlotPartWndProc<kind, PlotPart::axis>);
}
// PlotCreateWindowsAt with the kind's classes registered first.
template <PlotKind& kind>
int PlotCreateAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height)
{
    PlotRegisterClasses<kind>();
    return PlotCreateWindowsAt(kind, control, parent, x, y, width, height);
}
