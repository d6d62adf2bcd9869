#pragma once
// The static models of the scatter plot, the bar charts and the canvases.
#include <memory>
#include <string>
#include <vector>

struct KagParameter;

// One group of points of a scatter plot; x and y hold `capacity` entries,
// the first `count` in use.
struct ScatterSeries {
    std::vector<double> x;
    std::vector<double> y;
    int count = 0;
    int capacity = 0;
    std::string name;
    int group = -1;  // equal names share a group; -1 when made without a model
    int shape = 0;   // marker shape 0..9
    int colour = 0;  // marker colour number
};

struct ScatterModel {
    std::string name;  // header of the statistics-package data file
    const char* (*xLabelFn)() = nullptr;
    const char* (*yLabelFn)() = nullptr;
    double xScale = 1.0;  // data units per pixel
    double yScale = 1.0;
    double xBase = 0.0;  // data values at the left and bottom edges, unpanned
    double yBase = 0.0;
    int autoscale = 1;
    std::vector<std::unique_ptr<ScatterSeries>> series;
    void (*title)(ScatterModel* model, std::string& text) = nullptr;
    // The owner's series of each group (the cluster diagram's); never read by the view.
    std::vector<ScatterSeries*> groupTable;
};

struct BarChartModel {
    int count = 0;       // bars
    int markedBar = -1;  // -1 none
    double maxValue = 1.0;
    std::vector<double> values;
    double gapRatio = 0.25;
    double firstX = 1.0;
    double xStep = 1.0;
    double (*value)(BarChartModel* model, int bar) = nullptr;
    std::string fileHeader;  // the three label texts, in message order
    std::string yLabel;
    std::string xLabel;
    void (*title)(BarChartModel* model, std::string& text) = nullptr;
};

// The value of bar i read from the model's value table.
double BarModelValue(BarChartModel* model, int index);

extern ScatterModel gPatternScatter;
extern BarChartModel gNetActivationsBar;
extern BarChartModel gPatternBar;
extern BarChartModel gWeightBar;
// The models of the view being exported.
extern ScatterModel* gExportScatterModel;
extern BarChartModel* gExportBarModel;

// Lays out and repaints the bar chart of the record; a null record, or one
// without an open chart, is ignored.
void BarChartRefresh(KagParameter* record);
// Repaints the plot of an open bar chart.
void BarChartRedrawPlot(KagParameter* control);
// Invalidates and repaints a canvas view; nothing when it has no window.
void CanvasRedraw(KagParameter* control);
