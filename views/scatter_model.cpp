/*
 * Creates, fills, frees and measures the series of a scatter model. A new series passes through
 * Make, which allocates and copies, is then given a group, and only after that gets its shape and
 * colour from Mark, because both can be derived from the group. The model owns its series, while
 * callers and the group table hold plain pointers to them. Both arrays are kept longer than the
 * data, and count tells how many leading entries are real points, so readers go by count. Ranges
 * are worked out afresh from the points at every call.
 */
#include "views/scatter_model.h"

#include <algorithm>
#include <array>
#include <new>

#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "views/draw_helpers.h"

namespace {

constexpr int kMinimumRoom = 20;
constexpr int kMsgOutOfMemory = 20;

void ReportNoMemory() { ReportInfo(MsgText(kMsgOutOfMemory)); }

std::unique_ptr<ScatterSeries> Make(const double* x, const double* y, int count, const char* name, int capacity)
{
    // A negative count becomes 0, so the copies below never run backwards.
    count = std::clamp(count, 0, kScatterMaxPoints);
    // The larger of count and capacity decides: 5 points with capacity 0 get room for 20, and 30
    // points with capacity 10 get room for 30.
    const int room = std::clamp(std::max(count, capacity), kMinimumRoom, kScatterMaxPoints);
    try {
        auto s = std::make_unique<ScatterSeries>();
        s->x.assign(static_cast<std::size_t>(room), 0.0);
        s->y.assign(static_cast<std::size_t>(room), 0.0);
        s->capacity = room;
        if (name) s->name = name;
        if (x && y) {
            std::copy(x, x + count, s->x.begin());
            std::copy(y, y + count, s->y.begin());
            s->count = count;
        }
        return s;
    } catch (const std::bad_alloc&) {
        ReportNoMemory();
        return nullptr;
    }
}

void Mark(ScatterSeries& s, int shape, int colour)
{
    // A series outside any model has group -1 and is marked as if it were group 0.
    const int group = std::max(s.group, 0);
    // Group 23 gives shape 3 here and colour 2 below. Adding 10 before the second modulo brings
    // negative shapes into 0 to 9, so -3 becomes 7.
    s.shape = ((shape == -1 ? group : shape) % 10 + 10) % 10;
    s.colour = colour == -1 ? (group / 10) % kScatterColours : colour;
}

template <class Pick>
void Range(const ScatterModel* model, double* min, double* max, Pick pick)
{
    // The first point sets both ends, so the starting zeros do not widen a range such as 5 to 9.
    bool any = false;
    double lo = 0.0, hi = 0.0;
    if (model)
        for (const auto& s : model->series)
            for (int i = 0; i < s->count; ++i) {
                const double v = pick(*s)[static_cast<std::size_t>(i)];
                if (!any || v < lo) lo = v;
                if (!any || v > hi) hi = v;
                any = true;
            }
    if (min) *min = lo;
    if (max) *max = hi;
}

}  // namespace

plat::Colour ScatterMarkerColour(int colour)
{
    static constexpr std::array<plat::Colour, 4> kExtra{plat::rgb(0, 0, 0), plat::rgb(128, 128, 128),
                                                        plat::rgb(192, 192, 192), plat::rgb(255, 0, 0)};
    // The remainder of a negative number is negative in C++, hence the second modulo: colour -1
    // becomes 13, the last of the table.
    const int c = ((colour % kScatterColours) + kScatterColours) % kScatterColours;
    return c < kLineColours ? LineColour(c) : kExtra[static_cast<std::size_t>(c - kLineColours)];
}

std::unique_ptr<ScatterSeries> ScatterMakeSeries(const double* x, const double* y, int count, const char* name,
                                                 int capacity, int shape, int colour)
{
    auto s = Make(x, y, count, name, capacity);
    if (s) Mark(*s, shape, colour);
    return s;
}

ScatterSeries* ScatterNewSeries(ScatterModel* model, const double* x, const double* y, int count, const char* name,
                                int capacity, int shape, int colour)
{
    if (!model) return nullptr;
    auto s = Make(x, y, count, name, capacity);
    if (!s) return nullptr;
    int highest = -1, same = -1;
    for (const auto& earlier : model->series) {
        // Starting from -1, the first series of an empty model gets group 0. Unnamed series match
        // nothing and so open a group of their own.
        highest = std::max(highest, earlier->group);
        if (name && !earlier->name.empty() && earlier->name == name) same = earlier->group;
    }
    s->group = same >= 0 ? same : highest + 1;
    Mark(*s, shape, colour);
    try {
        // If the list cannot grow, s still owns the series and frees it on return.
        model->series.push_back(std::move(s));
    } catch (const std::bad_alloc&) {
        ReportNoMemory();
        return nullptr;
    }
    return model->series.back().get();
}

void ScatterAddPoint(void*, ScatterSeries* s, double x, double y)
{
    if (!s) return;
    // The array sizes are tested besides the capacity because a failed growth can leave x longer
    // than y. A full series of 20 points grows to 84.
    if (s->count >= s->capacity || s->count >= static_cast<int>(s->x.size()) ||
        s->count >= static_cast<int>(s->y.size())) {
        if (s->count >= kScatterMaxPoints) {
            ReportNoMemory();
            return;
        }
        const int room = std::min(s->count + kScatterGrowth, kScatterMaxPoints);
        try {
            s->x.resize(static_cast<std::size_t>(room), 0.0);
            s->y.resize(static_cast<std::size_t>(room), 0.0);
        } catch (const std::bad_alloc&) {
            // Whatever grew keeps its old points: the series is still valid.
            ReportNoMemory();
            return;
        }
        // Raised only once both arrays have grown.
        s->capacity = room;
    }
    s->x[static_cast<std::size_t>(s->count)] = x;
    s->y[static_cast<std::size_t>(s->count)] = y;
    ++s->count;
}

void ScatterFreeSeries(ScatterModel* model, ScatterSeries* series)
{
    if (!model || !series) return;
    // The table's pointers go first, so that none is left to a freed series.
    std::erase_if(model->groupTable, [series](const ScatterSeries* s) { return s == series; });
    std::erase_if(model->series, [series](const auto& s) { return s.get() == series; });
}

void ScatterFreeModelSeries(ScatterModel* model)
{
    if (!model) return;
    model->groupTable.clear();
    model->series.clear();
}

void ScatterXRange(const ScatterModel* model, double* min, double* max)
{
    Range(model, min, max, [](const ScatterSeries& s) -> const std::vector<double>& { return s.x; });
}

void ScatterYRange(const ScatterModel* model, double* min, double* max)
{
    Range(model, min, max, [](const ScatterSeries& s) -> const std::vector<double>& { return s.y; });
}
