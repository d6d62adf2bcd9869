#include "views/graph_model.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/report.h"
#include "platform/display_scale.h"
#include "views/control_records.h"
#include "views/view_frame.h"

GraphModel gTrainingGraph{{}, {}, {}, 0.5, 0.01, 1, 1, 1, {}, nullptr};
GraphModel gTimeSeriesGraph{{}, {}, {}, 0.5, 0.01, 1, 0, 0, {}, nullptr};
GraphModel gRocGraph{{}, {}, {}, 0.1, 0.005, 1, 1, 1, {}, nullptr};
GraphModel gResponseGraph{{}, {}, {}, 0.1, 0.1, 1, 0, 0, {}, nullptr};
GraphModel* gExportGraphModel = nullptr;
std::string gGraphTextCornerTitle;
GraphSeriesNotices gGraphSeriesNotices;

GraphModel* GraphModelOf(const KagParameter* control)
{
    return static_cast<GraphModel*>(BoundStorage(control, kKaGraph));
}

GraphSeries* GraphAddSeries(GraphModel* model, int count, const char* name, int capacity)
{
    if (!model) return nullptr;  // a series always belongs to a graph, which frees it
    try {
        const int room = std::max({count, capacity, 20});
        auto series = std::make_unique<GraphSeries>();
        series->x.resize(static_cast<std::size_t>(room));
        series->y.resize(static_cast<std::size_t>(room));
        series->count = count;
        series->capacity = room;
        if (name) series->name = name;
        GraphSeries* made = series.get();
        const bool unnamed = !name || !*name;
        int matched = -1, highest = -1;
        for (const auto& earlier : model->series) {
            // An unnamed series matches only an unnamed one; a new unnamed
            // series matches every earlier one (the last match wins).
            const bool match = unnamed || (!earlier->name.empty() && earlier->name == name);
            if (match) matched = earlier->colour;
            highest = std::max(highest, earlier->colour);
        }
        made->colour = matched >= 0 ? matched : highest + 1;
        model->series.push_back(std::move(series));
        return made;
    } catch (const std::bad_alloc&) {
        ShowInfoMsg(20);
        return nullptr;
    }
}

namespace {

// A full bounded series: each neighbouring pair becomes its mean, so that
// half the points hold the same curve.
void MergePairs(GraphSeries& s)
{
    const std::size_t half = static_cast<std::size_t>(s.count / 2);
    for (std::size_t i = 0; i < half; ++i) {
        s.x[i] = (s.x[2 * i] + s.x[2 * i + 1]) / 2;
        s.y[i] = (s.y[2 * i] + s.y[2 * i + 1]) / 2;
    }
    s.count = static_cast<int>(half);
    s.pointsPerValue *= 2;
    // The points changed: their range and their drawing are measured anew.
    s.range = {};
    s.blocks = {};
    s.drawn.valid = false;
}

// The point a bounded series stores next: false while it still waits for
// the rest of the added points it is the mean of.
bool TakeIntoPending(GraphSeries& s, double& x, double& y)
{
    if (s.pointLimit <= 0) return true;
    if (s.count >= s.pointLimit) MergePairs(s);
    if (s.pointsPerValue <= 1) return true;
    s.pendingX += x;
    s.pendingY += y;
    if (++s.pendingCount < s.pointsPerValue) return false;
    x = s.pendingX / static_cast<double>(s.pendingCount);
    y = s.pendingY / static_cast<double>(s.pendingCount);
    s.pendingX = s.pendingY = 0.0;
    s.pendingCount = 0;
    return true;
}

// The room a bounded series' arrays are given: never beyond its limit, so
// that its memory is bounded too.
void ReserveWithin(GraphSeries& s, int grown)
{
    if (s.pointLimit <= 0 || static_cast<std::size_t>(grown) <= s.x.capacity()) return;
    const std::size_t room = std::min<std::size_t>(static_cast<std::size_t>(s.pointLimit),
                                                   std::max<std::size_t>(static_cast<std::size_t>(grown), 2 * s.x.capacity()));
    s.x.reserve(room);
    s.y.reserve(room);
}

}  // namespace

void GraphBoundSeries(GraphSeries* series, int limit)
{
    if (!series) return;
    series->pointLimit = limit <= 0 ? 0 : std::min(limit + (limit & 1), kGraphMaxPoints);
}

void GraphAddPoint(KagParameter* control, GraphSeries* series, double x, double y)
{
    if (!series) return;
    if (!TakeIntoPending(*series, x, y)) return;
    if (series->count == series->capacity) {
        if (series->capacity >= kGraphMaxPoints) {
            ShowInfoMsg(20);
            return;
        }
        const int most = series->pointLimit > 0 ? series->pointLimit : kGraphMaxPoints;
        const int grown = std::min(series->capacity + 64, std::max(most, series->capacity + 1));
        try {
            ReserveWithin(*series, grown);
            series->x.resize(static_cast<std::size_t>(grown));
            series->y.resize(static_cast<std::size_t>(grown));
            series->capacity = grown;
        } catch (const std::bad_alloc&) {
            series->x.resize(static_cast<std::size_t>(series->capacity));
            ShowInfoMsg(20);
            return;
        }
    }
    if (gGraphSeriesNotices.pointAdding && series->count > 0) gGraphSeriesNotices.pointAdding(control, series, x, y);
    series->x[static_cast<std::size_t>(series->count)] = x;
    series->y[static_cast<std::size_t>(series->count)] = y;
    ++series->count;
}

void GraphClearModelSeries(GraphModel* model)
{
    if (model) model->series.clear();
}

void GraphClearSeries(KagParameter* control)
{
    GraphClearModelSeries(GraphModelOf(control));
    if (gGraphSeriesNotices.cleared) gGraphSeriesNotices.cleared(control);
}

namespace {

// The smaller (larger) of the two as a pass from the first point keeps it:
// a value that is not a number never replaces one, and of equal values the
// earlier stays.
void Lower(double& kept, double v) { kept = std::min(kept, v); }
void Higher(double& kept, double v) { kept = std::max(kept, v); }

// An appendOnly series' range takes in the points added since it was last read.
const GraphSeries::Range& CountedRange(const GraphSeries& s)
{
    GraphSeries::Range& r = s.range;
    if (r.counted > s.count) r = {};
    for (; r.counted < s.count; ++r.counted) {
        const std::size_t i = static_cast<std::size_t>(r.counted);
        Lower(r.xMin, s.x[i]);
        Higher(r.xMax, s.x[i]);
        Lower(r.yMin, s.y[i]);
        Higher(r.yMax, s.y[i]);
    }
    return r;
}

}  // namespace

void GraphGetDataRange(const GraphModel* model, double* xMin, double* xMax, double* yMin, double* yMax)
{
    bool any = false;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (model) {
        for (const auto& s : model->series) {
            if (s->count <= 0) continue;
            // The first point of all starts the range, whatever it holds.
            if (!any) {
                x0 = x1 = s->x[0];
                y0 = y1 = s->y[0];
                any = true;
            }
            if (s->appendOnly) {
                const GraphSeries::Range& r = CountedRange(*s);
                Lower(x0, r.xMin);
                Higher(x1, r.xMax);
                Lower(y0, r.yMin);
                Higher(y1, r.yMax);
                continue;
            }
            for (int i = 0; i < s->count; ++i) {
                const std::size_t k = static_cast<std::size_t>(i);
                Lower(x0, s->x[k]);
                Higher(x1, s->x[k]);
                Lower(y0, s->y[k]);
                Higher(y1, s->y[k]);
            }
        }
    }
    *xMin = x0;
    *xMax = x1;
    *yMin = y0;
    *yMax = y1;
}

double GraphNiceStep(double r)
{
    // Not a positive finite range (a flat or broken scale): a plain step.
    if (!(r > 0) || !std::isfinite(r)) return 1.0;
    int k = 0;
    while (r <= 0.1) {
        r *= 10;
        --k;
    }
    while (r > 1.0) {
        r *= 0.1;
        ++k;
    }
    const double mantissa = r <= 0.2 ? 0.2 : r <= 0.5 ? 0.5 : 1.0;
    return mantissa * std::pow(10.0, k);
}

double GraphXStepAt(double unitsPerPixel) { return GraphNiceStep(plat::scaled(45) * unitsPerPixel); }
double GraphYStepAt(double unitsPerPixel) { return GraphNiceStep(plat::scaled(24) * unitsPerPixel); }
double GraphXTickStep(const GraphModel* model) { return GraphXStepAt(model->xScale); }
double GraphYTickStep(const GraphModel* model) { return GraphYStepAt(model->yScale); }

