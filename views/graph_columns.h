#pragma once
// A line graph's series by pixel columns. The polyline through a series'
// points draws, where consecutive points share a pixel column, only vertical
// segments in that column, and together they cover one unbroken run of its
// rows. So the polyline is drawn, pixel for pixel, from each run of points in
// one column: the segment that leads into the run from the point before, and
// one vertical line over the rows the run covers. However many points a
// series has, that is at most two lines a column; an added point changes
// only the last run, and draws only what it newly covers.
#include <vector>

// Where the points fall: the data values at the plot's left and bottom
// edges, the data units per pixel along x and y, and the plot's size.
struct GraphPlotGeometry {
    double xOrigin = 0.0, xScale = 0.0, yOrigin = 0.0, yScale = 0.0;
    int width = 0, height = 0;
    bool operator==(const GraphPlotGeometry&) const = default;
};

// A point's column (x truncated toward zero, as the plot draws it) and its
// real height above the plot's bottom edge, in pixels.
double GraphPointColumn(const GraphPlotGeometry& g, double x);
double GraphPointHeight(const GraphPlotGeometry& g, double y);

// The margin round the plot, in pixels, that a line far outside is cut to:
// beyond it nothing drawn can show.
inline constexpr int kGraphPlotMargin = 16;

// The pixel ends (y upward) of the line the plot draws between two real
// plot positions: a point far outside is first brought to the margin round
// the plot along its segment. False when nothing of the line is drawn.
struct GraphPixelLine {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
bool GraphSegmentPixels(const GraphPlotGeometry& g, double x0, double y0, double x1, double y1, GraphPixelLine& line);

// Whether the plot draws the segment between two points of these heights:
// one wholly above the plot is left out.
inline bool GraphSegmentShown(double height0, double height1, int plotHeight)
{
    return height0 < plotHeight || height1 < plotHeight;
}

// Rows low..high (y upward) of a column; none while low > high.
struct GraphRows {
    int low = 0, high = -1;
    bool empty() const { return low > high; }
};

// A run of consecutive points in one column.
struct GraphColumnRun {
    int first = 0, last = 0;  // its first and last point
    int column = 0;           // its column while it covers rows
    GraphRows rows;           // the rows its vertical segments cover
};

// The runs of a series' first `points` points for one geometry.
struct GraphColumnSummary {
    bool valid = false;
    GraphPlotGeometry geometry;
    int points = 0;
    double lastColumn = 0.0;  // the column and height of the last point
    double lastHeight = 0.0;
    std::vector<GraphColumnRun> runs;
    // The plot shows what the summary draws, so that an added point need
    // draw only what it adds (kept by the graph's painting).
    bool shown = false;
};

// What an added point newly draws: the segment leading into a new run (from
// the point before, drawn as every segment is), or the rows it adds to the
// last run's column (below and above the rows covered before).
struct GraphColumnStep {
    bool leads = false;
    int column = 0;
    GraphRows below, above;
};

// The y values of a series in blocks of 64 points, taken in as points come:
// the least and greatest of each block (values that are not numbers left
// out, and counted), and whether x never falls and is always a number. A
// new geometry then finds where each column's run begins and ends by
// halving, and the rows a run covers from its blocks.
struct GraphPointBlocks {
    int counted = 0;
    bool ordered = true;
    std::vector<double> yMin, yMax;
    std::vector<int> notNumbers;
};
// Takes in the points added since the blocks last counted; false when the
// blocks cannot be kept (no memory).
bool GraphCountBlocks(GraphPointBlocks& blocks, const double* x, const double* y, int count);

// Summarises the first count points for the geometry (not shown yet).
// False, and the summary left not valid, when they fall into more runs than a summary
// keeps for the plot's width (the series then is drawn point by point).
bool GraphSummarise(GraphColumnSummary& summary, const GraphPlotGeometry& g, const double* x, const double* y,
                    int count);
// The same from blocks counted over the count points, whose x is ordered.
bool GraphSummariseByBlocks(GraphColumnSummary& summary, const GraphPlotGeometry& g, const double* x, const double* y,
                            int count, const GraphPointBlocks& blocks);
// Takes the point (x, y) that follows the summary's last point into it;
// false (and not valid) when the summary cannot take it.
bool GraphSummaryAdd(GraphColumnSummary& summary, double x, double y, GraphColumnStep& step);
