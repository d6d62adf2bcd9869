#pragma once
// The response window: how one output of the current network answers one or
// two of its inputs while the other inputs keep their one-off values. The
// surface samples a grid over two positions of the one-off input vector for
// the surface painter; the graph samples a line over the first position.
// The grid itself (table, size, ranges, smallest and largest response) is
// declared with the analysis services, where the file exports read it.
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "views/canvas_view.h"
#include "views/matrix_model.h"

struct KaParameter;
struct KagParameter;
struct GraphSeries;
struct GraphModel;

extern std::string gResponseXvar;          // "response_xvar": name of the variable of position x
extern std::string gResponseYvar;          // "response_yvar"
extern std::string gResponseZvar;          // "response_zvar": name of the output
extern GraphSeries* gResponseSeries;       // the one series of "response_graph"; null when none
extern MatrixModel gResponseMatrix;        // "response_matrix": the series' points
extern CanvasView gResponseSurfaceCanvas;  // "response_surface": the viewing angles as scroll positions

// Handlers.
int OnResponsePlot(KaParameter* row);
int OnResponseRange(KaParameter* row);
int OnResponseXY(KaParameter* row);
int OnResponseLayer(KaParameter* row);
int OnResponseSteps(KaParameter* row);
int OnResponseGplot(KaParameter* row);
int OnResponseGdata(KaParameter* row);
// "response_mean": each one-off input to its variable's mean, then the ranges.
int OnResponseMean(KaParameter* row);
// Releases every series of "response_graph".
void ClearResponseGraph();

// Widens a constant range (hi equal to lo, also the 0 to 0 of a variable
// without values) around its value so that it has a width to divide by;
// any other range is kept.
void ResponseWidenRange(double& lo, double& hi);

// The painter of "response_surface" (its binding row's handler).
int PaintResponseSurface(KaParameter* row);

// Where the painter puts a point of the box, for a view of w x h pixels seen
// from the azimuth and elevation (degrees), over the held grid's ranges.
struct ResponseProjection {
    double ox = 50.0, oy = 20.0, scale = 1.0;
    double umin = 0.0, vmin = 0.0;
    double cosA = 1.0, sinA = 0.0, cosE = 1.0, sinE = 0.0;
    double sx = 1.0, sy = 1.0, sz = 1.0;
    void Point(double x, double y, double z, int& X, int& Y) const;
};
ResponseProjection ResponseProject(int w, int h, double azimuth, double elevation);

// What the painter draws in a pane of the canvas (the box's pane, left of
// the height key and below the tool buttons): the projection, fitted so that the box with its ticks and
// texts stands centred in the pane, the texts where they are drawn (each off
// its edge, beyond its tick, clear of the others) and the ticks.
struct ResponseEdgeText {
    plat::Rect box;
    std::string text;
};
struct ResponseTick {
    int x1, y1, x2, y2;
};
struct ResponseLayout {
    ResponseProjection projection;
    std::vector<ResponseEdgeText> texts;
    std::vector<ResponseTick> ticks;
};
ResponseLayout ResponseLayOut(const plat::Rect& pane, double azimuth, double elevation);
// The pane of the canvas of the record that the box takes: left of the
// height key and below the canvas's tool buttons.
plat::Rect ResponseSurfacePane(const KagParameter* record);
