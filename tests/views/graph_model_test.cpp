#include <gtest/gtest.h>

#include <string>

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
