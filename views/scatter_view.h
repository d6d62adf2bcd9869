#pragma once
// The scatter plot control: named groups of points drawn as markers, in a
// frame built like the line graph's (title, plot, key, axes, zoom buttons,
// autoscale box, scroll bars and tool buttons). Every axis is fitted to the
// data with a 10-pixel margin at both ends.
#include "platform/message.h"
#include "views/chart_models.h"
#include "views/control_records.h"
#include "views/plot_frame.h"
#include "views/scatter_model.h"

// The graph's view state; xOrigin and yOrigin are the displayed origins,
// equal to the model's bases until the user pans. `hold` stays 0.
using ScatterView = PlotView;

inline constexpr const char* kScatterFrameClass = "SORVEXSCATTERFRAME";
inline constexpr const char* kScatterPlotClass = "SORVEXSCATTER";
inline constexpr const char* kScatterKeyClass = "SORVEXSCATTERKEY";
inline constexpr const char* kScatterAxisClass = "SORVEXSCATTERAXIS";

extern KagParameter* gFocusedScatter;
extern int gScatterShiftDown;
extern int gScatterCtrlDown;

ScatterModel* ScatterModelOf(const KagParameter* control);
ScatterView* ScatterViewOf(const KagParameter* control);

int ScatterRegisterClasses();
// Builds the view with its frame at (x, y) of the size; 1, or 0 when the
// view or any window cannot be made.
int ScatterCreateWindowsAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height);
// Frees every series of the record's model, then refreshes the open view.
void ScatterFreeAllSeries(KagParameter* control);
void ScatterAutoscaleX(KagParameter* control);
void ScatterAutoscaleY(KagParameter* control);
void ScatterComputeLayout(KagParameter* control);
void ScatterFrameLayout(ScatterView* view);
// Clamps the wanted origins into the data, stores them and sets the bars.
void ScatterSetScrollRanges(KagParameter* control, double xWanted, double yWanted);
// Layout, placement, bars and repaint of an open view; nothing otherwise.
void ScatterRefresh(KagParameter* control);
void ScatterRedrawPlot(KagParameter* control);
void ScatterRedrawXAxis(KagParameter* control);
void ScatterRedrawYAxis(KagParameter* control);

void DrawScatterTitle(KagParameter* control);
void DrawScatterXAxis(KagParameter* control);
void DrawScatterYAxis(KagParameter* control);
void DrawScatterKey(KagParameter* control);
void DrawScatterFrameLines(KagParameter* control);
void PaintScatterFrame(KagParameter* control);
void PaintScatterPlot(KagParameter* control);
void PaintScatterKey(KagParameter* control);
void ScatterDrawAllSeries(KagParameter* control);
void ScatterDrawSeries(KagParameter* control, const ScatterSeries* series);
void ScatterDrawPoint(KagParameter* control, const ScatterSeries* series, double x, double y);

plat::Window ScatterFrameWindow(const KagParameter* control);

// The shared plot frame as this kind of plot: classes, model and painters.
extern PlotKind gScatterPlot;
