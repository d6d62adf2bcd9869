#include "views/graph_columns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>

#include "views/view_frame.h"

namespace {

// Positions within this many pixels of the plot's corner are drawn as they
// are; one farther out is brought to the plot's margin first.
constexpr double kNear = 32768;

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

// Empties the summary for a new summarising at the geometry.
void Begin(GraphColumnSummary& summary, const GraphPlotGeometry& g)
{
    summary.valid = true;
    summary.shown = false;
    summary.geometry = g;
    summary.points = 0;
    summary.runs.clear();
}

bool Forget(GraphColumnSummary& summary)
{
    summary.valid = false;
    summary.shown = false;
    summary.runs.clear();
    return false;
}

// Adds the rows the vertical segment between two heights in the run's
// column covers; the rows newly covered go to the step. False when they
// would leave rows between them and those covered before.
bool AddSegmentRows(const GraphPlotGeometry& g, double column, double from, double to, GraphColumnRun& run,
                    GraphColumnStep* step)
{
    GraphPixelLine line;
    if (!GraphSegmentShown(from, to, g.height) || !GraphSegmentPixels(g, column, from, column, to, line)) return true;
    const GraphRows rows = RowsOf(line);
    if (rows.empty()) return true;
    if (run.rows.empty()) {
        run.column = line.x0;
        run.rows = rows;
        if (step) step->below = rows;
        return true;
    }
    // Consecutive segments meet, so the rows stay one run; should they not,
    // the summary would not draw the series.
    if (rows.high < run.rows.low - 1 || rows.low > run.rows.high + 1) return false;
    if (step && rows.low < run.rows.low) step->below = {rows.low, run.rows.low - 1};
    if (step && rows.high > run.rows.high) step->above = {run.rows.high + 1, rows.high};
    run.rows = {std::min(run.rows.low, rows.low), std::max(run.rows.high, rows.high)};
    return true;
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
        if (!AddSegmentRows(g, column, summary.lastHeight, height, run, &step)) return Forget(summary);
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
    const bool near = std::fabs(x0) < kNear && std::fabs(x1) < kNear && std::fabs(y0) < kNear && std::fabs(y1) < kNear;
    // Near the plot a pixel is the position truncated, as ClampPixel makes it.
    if (near) {
        line = {int(x0), int(y0), int(x1), int(y1)};
        return true;
    }
    // A point far outside is moved along its segment to a margin around the
    // plot first, so that no line is drawn across millions of pixels.
    constexpr double m = kGraphPlotMargin;
    if (!ClipToBox(x0, y0, x1, y1, -m, -m, g.width + m, g.height + m)) return false;
    line = {ClampPixel(x0), ClampPixel(y0), ClampPixel(x1), ClampPixel(y1)};
    return true;
}

bool GraphSummarise(GraphColumnSummary& summary, const GraphPlotGeometry& g, const double* x, const double* y,
                    int count)
{
    Begin(summary, g);
    GraphColumnStep step;
    for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(count, 0)); ++k)
        if (!Take(summary, x[k], y[k], step)) return false;
    return true;
}

bool GraphSummaryAdd(GraphColumnSummary& summary, double x, double y, GraphColumnStep& step)
{
    return summary.valid && Take(summary, x, y, step);
}

namespace {

constexpr int kBlock = 64;

// The least and greatest y of points first..last and how many are not numbers.
struct Span {
    double low = std::numeric_limits<double>::infinity(), high = -std::numeric_limits<double>::infinity();
    int notNumbers = 0;
};

void TakeValue(Span& span, double v)
{
    if (std::isnan(v)) ++span.notNumbers;
    span.low = std::min(span.low, v);
    span.high = std::max(span.high, v);
}

Span SpanOf(const GraphPointBlocks& b, const double* y, int first, int last)
{
    Span span;
    int i = first;
    for (; i <= last && i % kBlock != 0; ++i) TakeValue(span, y[i]);
    for (; i + kBlock - 1 <= last; i += kBlock) {
        const std::size_t k = static_cast<std::size_t>(i / kBlock);
        span.low = std::min(span.low, b.yMin[k]);
        span.high = std::max(span.high, b.yMax[k]);
        span.notNumbers += b.notNumbers[k];
    }
    for (; i <= last; ++i) TakeValue(span, y[i]);
    return span;
}

int Row(const GraphPlotGeometry& g, double y) { return int(GraphPointHeight(g, y)); }

// The last point of first..last whose row is not `row` (first - 1 when none),
// whole blocks of that one row passed at once.
int LastOtherRow(const GraphPlotGeometry& g, const GraphPointBlocks& b, const double* y, int first, int last, int row)
{
    int i = last;
    while (i >= first) {
        if ((i + 1) % kBlock == 0 && i - kBlock + 1 >= first) {
            const std::size_t k = static_cast<std::size_t>(i / kBlock);
            if (b.notNumbers[k] == 0 && Row(g, b.yMin[k]) == row && Row(g, b.yMax[k]) == row) {
                i -= kBlock;
                continue;
            }
        }
        if (Row(g, y[i]) != row) return i;
        --i;
    }
    return first - 1;
}

// The rows the vertical segments of points first..last in one column cover.
// The polyline's segments there cover every row from the lowest point to
// the highest, but the last point's row when no point before its closing
// repeats reached it. False when the points leave that reading (above the
// plot, far outside it, not numbers): they are taken segment by segment.
bool RunRowsFromBlocks(const GraphPlotGeometry& g, const GraphPointBlocks& b, const double* y, double column,
                       GraphColumnRun& run)
{
    const Span all = SpanOf(b, y, run.first, run.last);
    const double low = GraphPointHeight(g, all.low), high = GraphPointHeight(g, all.high);
    if (all.notNumbers || !(high < g.height) || !(std::fabs(low) < kNear) || !(std::fabs(high) < kNear) ||
        !(std::fabs(column) < kNear))
        return false;
    const int bottom = int(low), top = int(high);
    if (bottom == top) return true;  // every segment is a point: no rows
    const int end = Row(g, y[run.last]);
    GraphRows rows{bottom, top};
    if (end == top || end == bottom) {
        const int before = LastOtherRow(g, b, y, run.first, run.last, end);
        const Span earlier = SpanOf(b, y, run.first, before);
        if (end == top && Row(g, earlier.high) < end) rows.high = end - 1;
        if (end == bottom && Row(g, earlier.low) > end) rows.low = end + 1;
    }
    run.column = int(column);
    run.rows = rows;
    return true;
}

}  // namespace

bool GraphCountBlocks(GraphPointBlocks& blocks, const double* x, const double* y, int count)
{
    if (blocks.counted > count) blocks = {};
    try {
        for (; blocks.counted < count; ++blocks.counted) {
            const int i = blocks.counted;
            if (i % kBlock == 0) {
                blocks.yMin.push_back(std::numeric_limits<double>::infinity());
                blocks.yMax.push_back(-std::numeric_limits<double>::infinity());
                blocks.notNumbers.push_back(0);
            }
            if (std::isnan(x[i]) || (i > 0 && !(x[i] >= x[i - 1]))) blocks.ordered = false;
            Span span{blocks.yMin.back(), blocks.yMax.back(), blocks.notNumbers.back()};
            TakeValue(span, y[i]);
            blocks.yMin.back() = span.low;
            blocks.yMax.back() = span.high;
            blocks.notNumbers.back() = span.notNumbers;
        }
    } catch (const std::bad_alloc&) {
        blocks = {};
        return false;
    }
    return true;
}

bool GraphSummariseByBlocks(GraphColumnSummary& summary, const GraphPlotGeometry& g, const double* x, const double* y,
                            int count, const GraphPointBlocks& blocks)
{
    Begin(summary, g);
    int i = 0;
    while (i < count) {
        // x never falls, so neither does the column: the run ends where the
        // column last holds, found by halving.
        const double column = GraphPointColumn(g, x[i]);
        int lo = i, hi = count - 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (GraphPointColumn(g, x[mid]) == column) lo = mid;
            else hi = mid - 1;
        }
        if (summary.runs.size() >= RunLimit(g)) return Forget(summary);
        GraphColumnRun run{i, lo, 0, {}};
        if (lo > i && !RunRowsFromBlocks(g, blocks, y, column, run)) {
            for (int k = i + 1; k <= lo; ++k)
                if (!AddSegmentRows(g, column, GraphPointHeight(g, y[k - 1]), GraphPointHeight(g, y[k]), run, nullptr))
                    return Forget(summary);
        }
        try {
            summary.runs.push_back(run);
        } catch (const std::bad_alloc&) {
            return Forget(summary);
        }
        i = lo + 1;
    }
    summary.points = count;
    if (count > 0) {
        summary.lastColumn = GraphPointColumn(g, x[count - 1]);
        summary.lastHeight = GraphPointHeight(g, y[count - 1]);
    }
    return true;
}
