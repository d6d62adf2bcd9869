#pragma once
// The line graph control: a frame with title, plot, key, x and y axes, four
// zoom buttons, an autoscale box and the three tool buttons, with scroll
// bars that pan over the data that does not fit.
#include "platform/message.h"
#include "views/control_records.h"
#include "views/graph_model.h"
#include "views/plot_frame.h"

// The graph's view state is the plot frame's.
using GraphView = PlotView;

inline constexpr const char* kGraphFrameClass = "SORVEXGRAPHFRAME";
inline constexpr const char* kGraphPlotClass = "SORVEXGRAPH";
inline constexpr const char* kGraphKeyClass = "SORVEXGRAPHKEY";
inline constexpr const char* kGraphAxisClass = "SORVEXGRAPHAXIS";

// Shift and Ctrl as the graph frames saw them.
extern int gGraphShiftDown;
extern int gGraphCtrlDown;

GraphView* GraphViewOf(const KagParameter* control);

int GraphRegisterClasses();
// Builds the view of the record in the parent with the frame at (x, y) of
// the size; 1, or 0 when the view or any window cannot be made.
int GraphCreateWindowsAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height);
void GraphLayout(GraphView* view);
// Recomputes and repaints the whole graph; nothing while it is not open.
void GraphRefresh(KagParameter* control);
// Suspend and resume the automatic scaling of an open graph.
void GraphSetHold(KagParameter* control);
void GraphClearHold(KagParameter* control);
// Relayouts an open graph, then widens the x scale so that xExtent data
// units fit the plot.
void GraphDrawAll(KagParameter* control, int xExtent);
// Computes the layout of an open graph (plot edges, key and label widths)
// and runs the automatic scaling of both axes; draws nothing.
void GraphDrawAxes(KagParameter* control);
// Repaints the key of an open graph.
void GraphDrawGrid(KagParameter* control);
// Fit one axis's scale and origin to the data (autoscaling, open, not held);
// an axis whose data are flat or not finite keeps its scale.
void GraphAutoscaleX(KagParameter* control);
void GraphAutoscaleY(KagParameter* control);
// Rescales an autoscaling open graph and repaints it when a scale changed by
// more than 0.1%; nothing while it is not open.
void GraphAutoRescale(KagParameter* control);
// A fitted y axis over points that all have one y value spans a tenth of it
// (at least 0.1) either side, so that the line lies in the middle of the
// plot; automatic scaling then keeps that scale. Nothing otherwise.
void GraphSpanFlatY(KagParameter* control);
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
plat::Window GraphFrameWindow(const KagParameter* control);

// The shared plot frame as this kind of plot: classes, model and painters.
extern PlotKind gGraphPlot;
