#pragma once
// Line graphs: the static model of each graph and its named point series.
// The owner of the data fills the series point by point; a graph without an
// open window keeps its series and shows them when it is opened.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "views/graph_columns.h"

struct KagParameter;
struct GraphModel;

struct GraphSeries {
    std::vector<double> x;
    std::vector<double> y;
    int count = 0;
    int capacity = 0;
    std::string name;
    int colour = -1;
    // A bounded series (pointLimit > 0, even) never holds more points: when
    // full it merges neighbouring pairs into their mean, and each point it
    // stores from then on is the mean of pointsPerValue added points (the
    // added points of a stored point still to come wait in pending*).
    int pointLimit = 0;
    long long pointsPerValue = 1;
    long long pendingCount = 0;
    double pendingX = 0.0, pendingY = 0.0;
    // 1: the owner changes the points only by adding them (GraphAddPoint,
    // with the merging of a bounded series), as the training graph's series
    // are filled, so that what was measured and drawn of the points so far
    // is kept and only the new points are taken in.
    int appendOnly = 0;
    // Kept of an appendOnly series: the smallest and largest x and y of its
    // first `counted` points, leaving out values that are not numbers (the
    // data range reads its first point itself), its y values by blocks, and
    // its runs of points by the pixel columns of the open graph.
    struct Range {
        int counted = 0;
        double xMin = std::numeric_limits<double>::infinity(), xMax = -std::numeric_limits<double>::infinity();
        double yMin = std::numeric_limits<double>::infinity(), yMax = -std::numeric_limits<double>::infinity();
    };
    mutable Range range;
    mutable GraphPointBlocks blocks;
    mutable GraphColumnSummary drawn;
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
// The most points a series of the training graph holds: far more than any
// plot has pixels, so that merging changes nothing the plot shows, and a run
// of any length stays within a few megabytes.
inline constexpr int kTrainingSeriesPointLimit = 1000000;

// The graph models of the binding table.
extern GraphModel gTrainingGraph;
extern GraphModel gTimeSeriesGraph;
extern GraphModel gRocGraph;
extern GraphModel gResponseGraph;
// The model of the graph being exported.
extern GraphModel* gExportGraphModel;
// First-column title of a graph copied as text.
extern std::string gGraphTextCornerTitle;

// The model of a graph record, or null.
GraphModel* GraphModelOf(const KagParameter* control);

// What an open graph does when its series change; the graph view fills it
// when it makes a graph's windows, so the model needs no view. Null entries
// (no graph was ever opened): nothing to show.
struct GraphSeriesNotices {
    // The series is about to take the point (x, y): an open graph draws the
    // segment from the series' last point to it.
    void (*pointAdding)(KagParameter* control, const GraphSeries* series, double x, double y) = nullptr;
    // The control's series were cleared: an open graph is laid out and repainted.
    void (*cleared)(KagParameter* control) = nullptr;
};
extern GraphSeriesNotices gGraphSeriesNotices;

// A new series with room for max(count, capacity, 20) points, appended to
// the model (a series of the same name shares its colour, any other gets the
// next one). Null for a null model, and after message 20 (status line) when
// memory runs out.
GraphSeries* GraphAddSeries(GraphModel* model, int count, const char* name, int capacity);
// Appends a point (growing by 64 points up to kGraphMaxPoints; past that, or
// without memory, message 20 and the point is dropped). Draws the new segment
// when the control's graph is open.
void GraphAddPoint(KagParameter* control, GraphSeries* series, double x, double y);
// Bounds the series to the limit (taken up to the next even number; 0
// unbounds it), as the training graph's series are.
void GraphBoundSeries(GraphSeries* series, int limit);
// Frees every series of the control's graph and repaints it when open.
void GraphClearSeries(KagParameter* control);
// The same on a model.
void GraphClearModelSeries(GraphModel* model);
// Smallest and largest x and y over all points; all 0 without points.
void GraphGetDataRange(const GraphModel* model, double* xMin, double* xMax, double* yMin, double* yMax);
// A tick step of 0.2, 0.5 or 1 times a power of ten.
double GraphNiceStep(double range);
// The steps between the ticks of an axis of so many data units a pixel:
// about 45 pixels of the 96-dot design along x and 24 up y, at the desktop's
// scale, so labels keep their spacing as the texts grow.
double GraphXStepAt(double unitsPerPixel);
double GraphYStepAt(double unitsPerPixel);
double GraphXTickStep(const GraphModel* model);
double GraphYTickStep(const GraphModel* model);
