#include "views/graph_columns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

#include "views/view_frame.h"

namespace {

// Cuts a segment to the box; false when none of it lies inside.
bool ClipToBox(double& x0, double& y0, double& x1, double& y1, double left, double top, double right, double bottom)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = ax;
    y0 = ay;
    return true;
}

// The rows a vertical line from y0 to y1 covers (its end excluded).
GraphRows RowsOf(const GraphPixelLine& line)
{
    if (line.y0 < line.y1) return {line.y0, line.y1 - 1};
    if (line.y0 > line.y1) return {line.y1 + 1, line.y0};
    return {};
}

// The most runs a summary keeps: a plot fitted to its data has a run a
// column; a series that goes back and forth over the plot many times, or
// whose points lie far apart beyond its edges, is drawn point by point.
std::size_t RunLimit(const GraphPlotGeometry& g) { return 4 * static_cast<std::size_t>(std::max(g.width, 1)) + 64; }

bool Forget(GraphColumnSummary& summary)
{
    summary.valid = false;
    summary.shown = false;
    summary.runs.clear();
    return false;
}

// Takes point number summary.points into the summary.
bool Take(GraphColumnSummary& summary, double x, double y, GraphColumnStep& step)
{
    const GraphPlotGeometry& g = summary.geometry;
    step = {};
    const double column = GraphPointColumn(g, x), height = GraphPointHeight(g, y);
    const int index = summary.points;
    // A column that is not a number is a run of its own (it equals nothing).
    if (index == 0 || !(column == summary.lastColumn)) {
        if (summary.runs.size() >= RunLimit(g)) return Forget(summary);
        try {
            summary.runs.push_back({index, index, 0, {}});
        } catch (const std::bad_alloc&) {
            return Forget(summary);
        }
        step.leads = index > 0;
    } else {
        GraphColumnRun& run = summary.runs.back();
        run.last = index;
        const double from = summary.lastHeight;
        GraphPixelLine line;
        if (GraphSegmentShown(from, height, g.height) && GraphSegmentPixels(g, column, from, column, height, line)) {
            const GraphRows rows = RowsOf(line);
            if (!rows.empty()) {
                if (run.rows.empty()) {
                    run.column = line.x0;
                    run.rows = rows;
                    step.below = rows;
                } else {
                    // Consecutive segments meet, so the rows stay one run;
                    // should they not, the summary would not draw the series.
                    if (rows.high < run.rows.low - 1 || rows.low > run.rows.high + 1) return Forget(summary);
                    if (rows.low < run.rows.low) step.below = {rows.low, run.rows.low - 1};
                    if (rows.high > run.rows.high) step.above = {run.rows.high + 1, rows.high};
                    run.rows = {std::min(run.rows.low, rows.low), std::max(run.rows.high, rows.high)};
                }
            }
        }
        step.column = run.column;
    }
    summary.lastColumn = column;
    summary.lastHeight = height;
    ++summary.points;
    return true;
}

}  // namespace

double GraphPointColumn(const GraphPlotGeometry& g, double x) { return std::trunc((x - g.xOrigin) / g.xScale); }
double GraphPointHeight(const GraphPlotGeometry& g, double y) { return (y - g.yOrigin) / g.yScale; }

bool GraphSegmentPixels(const GraphPlotGeometry& g, double x0, double y0, double x1, double y1, GraphPixelLine& line)
{
    constexpr double kNear = 32768;
    const bool near = std::fabs(x0) < kNear && std::fabs(x1) < kNear && std::fabs(y0) < kNear && std::fabs(y1) < kNear;
    // Near the plot a pixel is the position truncated, as ClampPixel makes it.
    if (near) {
        line = {int(x0), int(y0), int(x1), int(y1)};
        return true;
    }
    // A point far outside is moved along its segment to a margin around the
    // plot first, so that no line is drawn across millions of pixels.
    if (!near && !ClipToBox(x0, y0, x1, y1, -16.0, -16.0, g.width + 16.0, g.height + 16.0)) return false;
    line = {ClampPixel(x0), ClampPixel(y0), ClampPixel(x1), ClampPixel(y1)};
    return true;
}

bool GraphSummarise(GraphColumnSummary& summary, const GraphPlotGeometry& g, const double* x, const double* y,
                    int count)
{
    summary.valid = true;
    summary.shown = false;
    summary.geometry = g;
    summary.points = 0;
    summary.runs.clear();
    GraphColumnStep step;
    for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(count, 0)); ++k)
        if (!Take(summary, x[k], y[k], step)) return false;
    return true;
}

bool GraphSummaryAdd(GraphColumnSummary& summary, double x, double y, GraphColumnStep& step)
{
    return summary.valid && Take(summary, x, y, step);
}
