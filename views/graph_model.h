#pragma once
// Line graphs: the static model of each graph and its named point series.
// The owner of the data fills the series point by point; a graph without an
// open window keeps its series and shows them when it is opened.
#include <memory>
#include <string>
#include <vector>

struct KagParameter;
struct GraphModel;

struct GraphSeries {
    std::vector<double> x;
    std::vector<double> y;
    int count = 0;
    int capacity = 0;
    std::string name;
    int colour = -1;
};

struct GraphModel {
    std::string fileHeader;  // first label: header of the statistics-package data file
    std::string yLabel;      // second label
    std::string xLabel;      // third label
    double xScale = 0.5;     // data units per pixel
    double yScale = 0.01;
    int autoscale = 1;
    int xFromZero = 1;
    int yFromZero = 1;
    std::vector<std::unique_ptr<GraphSeries>> series;  // in the order added
    void (*title)(GraphModel* model, std::string& text) = nullptr;
};

inline constexpr int kGraphMaxPoints = 536870912;

// The graph models of the binding table.
extern GraphModel gTrainingGraph;
extern GraphModel gTimeSeriesGraph;
extern GraphModel gRocGraph;
extern GraphModel gResponseGraph;
// The model of the graph being exported.
extern GraphModel* gExportGraphModel;
// First-column title of a graph copied as text.
extern std::string gGraphTextCornerTitle;

// A new series with room for max(count, capacity, 20) points, appended to
// the model (a series of the same name shares its colour, any other gets the
// next one). Null for a null model, and after message 20 (status line) when
// memory runs out.
GraphSeries* GraphAddSeries(GraphModel* model, int count, const char* name, int capacity);
// Appends a point (growing by 64 points up to kGraphMaxPoints; past that, or
// without memory, message 20 and the point is dropped). Draws the new segment
// when the control's graph is open.
void GraphAddPoint(KagParameter* control, GraphSeries* series, double x, double y);
// Frees every series of the control's graph and repaints it when open.
void GraphClearSeries(KagParameter* control);
// The same on a model.
void GraphClearModelSeries(GraphModel* model);
// Smallest and largest x and y over all points; all 0 without points.
void GraphGetDataRange(const GraphModel* model, double* xMin, double* xMax, double* yMin, double* yMax);
// A tick step of 0.2, 0.5 or 1 times a power of ten.
double GraphNiceStep(double range);
double GraphXTickStep(const GraphModel* model);
double GraphYTickStep(const GraphModel* model);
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
