#pragma once
// The line graph control: a frame with title, plot, key, x and y axes, four
// zoom buttons, an autoscale box and the three tool buttons, with scroll
// bars that pan over the data that does not fit.
#include "platform/message.h"
#include "views/control_records.h"
#include "views/graph_model.h"

namespace plat {
struct DrawItem;
}

struct GraphView {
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

inline constexpr const char* kGraphFrameClass = "SORVEXGRAPHFRAME";
inline constexpr const char* kGraphPlotClass = "SORVEXGRAPH";
inline constexpr const char* kGraphKeyClass = "SORVEXGRAPHKEY";
inline constexpr const char* kGraphAxisClass = "SORVEXGRAPHAXIS";
inline constexpr const char* kCheckBoxClassName = "SORVEXCHECKBOX";

// Shift and Ctrl as the graph frames saw them.
extern int gGraphShiftDown;
extern int gGraphCtrlDown;

GraphModel* GraphModelOf(const KagParameter* control);
GraphView* GraphViewOf(const KagParameter* control);

int GraphRegisterClasses();
// The owner-drawn zoom buttons of the graph and scatter frames.
void GraphDrawZoomButton(const plat::DrawItem& item);
// Builds the view of the record in the parent with the frame at (x, y) of
// the size; 1, or 0 when the view or any window cannot be made.
int CreateGraphControlAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height);
void GraphLayout(GraphView* view);
void GraphSetScrollRanges(KagParameter* control);
void GraphRedrawPlot(KagParameter* control);
void GraphRedrawXAxis(KagParameter* control);
void GraphRedrawYAxis(KagParameter* control);
// One line in the plot, in plot pixels with y upward, in the line colour.
void GraphDrawSegment(KagParameter* control, int x1, int y1, int x2, int y2, int colour);
// The same from real plot positions: points far outside are brought to the
// plot's margin along their segment before they become pixels.
void GraphDrawPlotSegment(KagParameter* control, double x1, double y1, double x2, double y2, int colour);
void GraphDrawAllSeries(KagParameter* control);
void GraphDrawSeries(KagParameter* control, const GraphSeries* series);
void GraphDrawXAxis(KagParameter* control);
void GraphDrawYAxis(KagParameter* control);
void GraphDrawFrame(KagParameter* control);
void PaintGraphFrame(KagParameter* control);
void PaintGraphPlot(KagParameter* control);
void PaintGraphKey(KagParameter* control);
plat::Window GraphPlotWindow(const KagParameter* control);
plat::Window GraphFrameWindow(const KagParameter* control);
plat::Window GraphKeyWindow(const KagParameter* control);
plat::Window GraphXAxisWindow(const KagParameter* control);
plat::Window GraphYAxisWindow(const KagParameter* control);
// Calls f(value) for the ticks first, first + step, ... up to last; stops on
// a step that cannot advance, non-finite values, or after limit ticks.
template <class F>
void GraphForEachTick(double first, double last, double step, int limit, F f)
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

plat::Result SorGraphFrameWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
plat::Result SorGraphWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
plat::Result GraphKeyWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
plat::Result GraphAxisWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
