#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/text_lines.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/matrix_model.h"

namespace {

TEST(GraphSeries, ColoursCapacityAndGrowth)
{
    GraphModel model;
    GraphSeries* a = GraphAddSeries(&model, 0, "Training", 5);
    GraphSeries* b = GraphAddSeries(&model, 0, "Training", 0);
    GraphSeries* c = GraphAddSeries(&model, 0, "Verification", 0);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->colour, 0);
    EXPECT_EQ(b->colour, 0);  // same name, same colour
    EXPECT_EQ(c->colour, 1);
    EXPECT_EQ(a->capacity, 20);
    for (int i = 0; i < 21; ++i) GraphAddPoint(nullptr, a, i, 2.0 * i);
    EXPECT_EQ(a->count, 21);
    EXPECT_EQ(a->capacity, 84);
    EXPECT_EQ(a->y[20], 40.0);
    EXPECT_EQ(GraphAddSeries(nullptr, 0, "x", 0), nullptr);

    double x0, x1, y0, y1;
    GraphGetDataRange(&model, &x0, &x1, &y0, &y1);
    EXPECT_EQ(x1, 20.0);
    EXPECT_EQ(y1, 40.0);
    GraphClearModelSeries(&model);
    GraphClearSeries(nullptr);  // no control: nothing happens
    EXPECT_TRUE(model.series.empty());
    GraphGetDataRange(&model, &x0, &x1, &y0, &y1);
    EXPECT_EQ(x0 + x1 + y0 + y1, 0.0);
}

TEST(GraphSeries, UnnamedSeriesMatchEverything)
{
    GraphModel model;
    GraphAddSeries(&model, 0, "a", 0);
    GraphAddSeries(&model, 0, "b", 0);
    EXPECT_EQ(GraphAddSeries(&model, 0, nullptr, 0)->colour, 1);  // the last match wins
    EXPECT_EQ(GraphAddSeries(&model, 0, "c", 0)->colour, 2);
}

// A bounded series keeps at most its limit of points: when full it merges
// neighbouring pairs into their mean, and from then on stores the mean of
// as many added points as each stored point stands for.
TEST(GraphSeries, ABoundedSeriesMergesNeighbouringPairsIntoTheirMean)
{
    struct Case {
        int limit, added;
        int count;
        long long perPoint;
        std::vector<double> x;  // the points added are (i, 2i) for i = 0, 1, ...
    };
    const std::vector<Case> cases = {
        {8, 8, 8, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {8, 9, 4, 2, {0.5, 2.5, 4.5, 6.5}},  // the ninth waits for its partner
        {8, 10, 5, 2, {0.5, 2.5, 4.5, 6.5, 8.5}},
        {8, 16, 8, 2, {0.5, 2.5, 4.5, 6.5, 8.5, 10.5, 12.5, 14.5}},
        {8, 24, 6, 4, {1.5, 5.5, 9.5, 13.5, 17.5, 21.5}},
        {7, 9, 4, 2, {0.5, 2.5, 4.5, 6.5}},  // an odd limit is taken as the next even one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << " points, " << c.added << " added");
        GraphModel model;
        GraphSeries* s = GraphAddSeries(&model, 0, "Training", 0);
        GraphBoundSeries(s, c.limit);
        for (int i = 0; i < c.added; ++i) GraphAddPoint(nullptr, s, i, 2.0 * i);
        ASSERT_EQ(s->count, c.count);
        EXPECT_EQ(s->pointsPerValue, c.perPoint);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(s->x[std::size_t(i)], c.x[std::size_t(i)]) << i;
            EXPECT_EQ(s->y[std::size_t(i)], 2 * c.x[std::size_t(i)]) << i;
        }
    }
}

// Three million epochs in the training graph's bound: the memory of a
// series stays within the bound, and the curve keeps the whole run.
TEST(GraphSeries, AThreeMillionEpochRunStaysWithinTheTrainingGraphsBound)
{
    GraphModel model;
    GraphSeries* s = GraphAddSeries(&model, 0, "Training", 64);
    GraphBoundSeries(s, kTrainingSeriesPointLimit);
    constexpr int kEpochs = 3000000;
    for (int epoch = 0; epoch < kEpochs; ++epoch) GraphAddPoint(nullptr, s, epoch, 1.0 / (1.0 + epoch));
    EXPECT_LE(s->count, kTrainingSeriesPointLimit);
    EXPECT_GE(s->count, kTrainingSeriesPointLimit / 2);
    EXPECT_LE(s->x.capacity(), std::size_t(kTrainingSeriesPointLimit));
    EXPECT_LE(s->y.capacity(), std::size_t(kTrainingSeriesPointLimit));
    EXPECT_EQ(s->pointsPerValue, 4);
    EXPECT_LT(s->x[0], 4.0);
    EXPECT_GT(s->x[std::size_t(s->count - 1)], kEpochs - 5.0) << "the last points are the run's last epochs";
}

TEST(GraphScales, NiceSteps)
{
    for (auto [range, step] : {std::pair{0.3, 0.5}, {0.15, 0.2}, {7.0, 10.0}, {0.07, 0.1}, {0.0, 1.0}})
        EXPECT_DOUBLE_EQ(GraphNiceStep(range), step) << range;
    // A graph at its start scale (the training graph's own scale follows its last autoscale).
    const GraphModel fresh;
    EXPECT_DOUBLE_EQ(GraphXTickStep(&fresh), 50.0);  // 45 x 0.5
}

TEST(MatrixCells, DefaultTextAndParsing)
{
    double cellValue = kMissingValue;
    MatrixModel model;
    model.data = &cellValue;
    model.cell = [](MatrixModel* m, int) { return m->data; };
    std::string text;
    MatrixFormatCell(&model, 0, text);
    EXPECT_EQ(text, "?");
    cellValue = 0.000123456789;
    MatrixFormatCell(&model, 0, text);
    EXPECT_EQ(text, "0.0001235");
    EXPECT_EQ(MatrixParseCell(&model, 0, ""), kMissingValue);
    EXPECT_EQ(MatrixParseCell(&model, 0, "?"), kMissingValue);
    EXPECT_EQ(MatrixParseCell(&model, 0, "1.5x"), kMissingValue);
    EXPECT_EQ(MatrixParseCell(&model, 0, "-2.5"), -2.5);
    MatrixRefresh(nullptr);
    BarChartRefresh(nullptr);
    CanvasRedraw(nullptr);
}

}  // namespace
