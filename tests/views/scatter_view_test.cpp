/*
 * Tests the scatter plot from its data up to the pixels of its windows. The plain tests work on a
 * ScatterModel without opening a window: grouping, growth of the point buffers, ranges, colours
 * and tick snapping. The Scatter fixture ties one model to a record through gScatterRow; Open
 * builds the windows from that record, and the tests read back scales, scroll ranges and pixels.
 * Series added before Open are part of the first fit, while a test that adds them later calls the
 * autoscale itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scrollbar.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/view_fixture.h"
#include "views/graph_model.h"
#include "views/scatter_model.h"
#include "views/scatter_view.h"

namespace {

using namespace view_test;

TEST(ScatterSeriesModel, EqualNamesShareAGroupAndGroupsPickShapeAndColour)
{
    ScatterModel model;
    const char* names[] = {"a", "b", "a", nullptr, "c"};
    std::vector<int> groups;
    // The two -1 arguments leave shape and colour to the group number. The third name repeats the
    // first and gets group 0 again, while the null name takes number 2 for itself, which pushes
    // "c" to 3.
    for (const char* n : names) groups.push_back(ScatterNewSeries(&model, nullptr, nullptr, 0, n, 0, -1, -1)->group);
    EXPECT_EQ(groups, (std::vector<int>{0, 1, 0, 2, 3})) << "a series without a name never joins a group";
    // Ten new names open groups 4 to 13. Group 13 then shows how the number is split: its last
    // digit gives shape 3, its tens give colour 1.
    for (int g = 4; g <= 13; ++g) ScatterNewSeries(&model, nullptr, nullptr, 0, std::to_string(g).c_str(), 0, -1, -1);
    const ScatterSeries& thirteen = *model.series.back();
    EXPECT_EQ(thirteen.group, 13);
    EXPECT_EQ(thirteen.shape, 3);
    EXPECT_EQ(thirteen.colour, 1);
    EXPECT_GE(thirteen.capacity, 20);
    EXPECT_EQ(ScatterMakeSeries(nullptr, nullptr, 0, "free", 0, -1, -1)->group, -1);
}

TEST(ScatterSeriesModel, PointsGrowBySixtyFourAndRangesSpanEverySeries)
{
    ScatterModel model;
    const double x[] = {5, -3}, y[] = {1, 2};
    ScatterSeries* s = ScatterNewSeries(&model, x, y, 2, "a", 0, -1, -1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->count, 2);
    EXPECT_EQ(s->capacity, 20);
    // Two points are there already, so the 21st overflows the first capacity of 20 and adds 64 in
    // one go; the rest, up to 32, fit in the 84.
    for (int i = 0; i < 30; ++i) ScatterAddPoint(nullptr, s, i, -i);
    EXPECT_EQ(s->count, 32);
    EXPECT_EQ(s->capacity, 20 + 64);
    double lo, hi;
    ScatterXRange(&model, &lo, &hi);
    EXPECT_EQ(lo, -3);
    EXPECT_EQ(hi, 29);
    ScatterYRange(&model, &lo, &hi);
    EXPECT_EQ(lo, -29);
    EXPECT_EQ(hi, 2);
    ScatterFreeModelSeries(&model);
    // Without series there are no extremes, so both outputs are set to 0 rather than left at the
    // values of the call before.
    ScatterXRange(&model, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
}

// Every colour number a series may carry is a colour of the marker table,
// and none of them is the white of the plot.
TEST(ScatterSeriesModel, EveryColourNumberIsAVisibleMarkerColour)
{
    for (int c = -40; c < 300; ++c) EXPECT_NE(ScatterMarkerColour(c), kWhite) << c;
    EXPECT_EQ(ScatterMarkerColour(0), LineColour(0));
    EXPECT_EQ(ScatterMarkerColour(10), kBlack);
    // Numbers past the table wrap round instead of reading beyond it.
    EXPECT_EQ(ScatterMarkerColour(kScatterColours + 1), ScatterMarkerColour(1));
    // The eleventh ten of groups, automatic colour: once drawn in white.
    ScatterModel model;
    for (int g = 0; g <= 110; ++g) ScatterNewSeries(&model, nullptr, nullptr, 0, std::to_string(g).c_str(), 0, -1, -1);
    EXPECT_NE(ScatterMarkerColour(model.series.back()->colour), kWhite);
}

TEST(ScatterTicks, TicksSnapToTheStepGridOnBothSidesOfZero)
{
    struct Case {
        double value, step, snapped;
    };
    const Case cases[] = {{0.30000000000000004, 0.1, 0.3}, {-5 + 1e-12, 1, -5}, {-5 - 1e-12, 1, -5},
                          {-0.1 * 3, 0.1, -0.3},           {1e-17, 0.5, 0},     {40, 20, 40}};
    // EXPECT_DOUBLE_EQ forgives a few units in the last place, far less than 1e-12 is at 5, so the
    // values beside -5 pass only if they are really snapped.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(PlotSnapTick(c.value, c.step), c.snapped) << c.value;
    // Negative zero compares equal to zero, so the table above could not tell them apart; the sign
    // bit has to be looked at by itself.
    EXPECT_FALSE(std::signbit(PlotSnapTick(-1e-17, 0.5))) << "no label reads -0";
}

// The storage stays null here because the model belongs to the fixture; SetUp must point it at the
// current test's model before a record is made from the row.
KaParameter gScatterRow{"test_scatter", nullptr, nullptr, kKaScatter, nullptr};

class Scatter : public ViewScreen {
protected:
    void SetUp() override
    {
        ViewScreen::SetUp();
        ScatterFreeModelSeries(&model);
        model = ScatterModel{};
        gScatterRow.storage = &model;
        record = Record(&gScatterRow, "&Clusters");
    }
    void TearDown() override
    {
        ScatterFreeModelSeries(&model);
        ViewScreen::TearDown();
    }
    void Open(int width = 500, int height = 320)
    {
        ASSERT_EQ(ScatterCreateWindowsAt(record, parent, 10, 10, width, height), 1);
        view = ScatterViewOf(record);
        ASSERT_NE(view, nullptr);
        pt::run_until_idle();
    }
    ScatterSeries* Group(const char* name, std::vector<std::pair<double, double>> points, int shape = 5,
                         int colour = -1)
    {
        // Points go straight into the model with no record named, so an open plot has to be fitted
        // or refreshed by the test. Shape 5 is a filled marker, which the pixel counts rely on.
        ScatterSeries* s = ScatterNewSeries(&model, nullptr, nullptr, 0, name, 0, shape, colour);
        for (auto [x, y] : points) ScatterAddPoint(nullptr, s, x, y);
        return s;
    }
    // Where a data point lands in the plot window, as the user sees it.
    plat::Point Place(double x, double y) const
    {
        // The scales are data units per pixel, and rows count downwards, hence the subtraction
        // from the height. With origin -10, scale 1 and a plot 120 high, the value 0 lands in
        // column 10 or row 110. Reading the origin, not the base, makes the result follow panning.
        return {int(std::trunc((x - view->xOrigin) / model.xScale)),
                view->plotHeight - int(std::trunc((y - view->yOrigin) / model.yScale))};
    }
    ScatterModel model;
    KagParameter* record = nullptr;
    // Null until Open has run.
    ScatterView* view = nullptr;
};

TEST_F(Scatter, EveryAxisIsFittedWithTenPixelsEitherSide)
{
    Open();
    Group("a", {{0, 0}, {100, 100}});
    struct Case {
        int width;
        double scale, base;
    };
    // The margins take 20 pixels of the width: 120 leaves 100 pixels for 100 units, so the scale
    // is 1 and the base 0 - 10 * 1; 220 leaves 200, so the scale is 0.5 and the base -5.
    for (const Case& c : {Case{120, 1.0, -10.0}, Case{220, 0.5, -5.0}}) {
        view->plotWidth = c.width;
        ScatterAutoscaleX(record);
        EXPECT_DOUBLE_EQ(model.xScale, c.scale) << c.width;
        EXPECT_DOUBLE_EQ(model.xBase, c.base) << c.width;
        EXPECT_DOUBLE_EQ(view->xOrigin, c.base) << c.width;
    }
    view->plotWidth = 120;
    ScatterAutoscaleX(record);
    ScatterSetScrollRanges(record, 0, 0);
    int lo = -1, hi = -1;
    plat::get_scroll_range(view->frame, plat::Bar::horizontal, lo, hi);
    EXPECT_EQ(hi - lo, 0) << "everything fits: no scroll bar";
    // Equal values keep the scale; plots too narrow for the margins divide by nothing.
    ScatterFreeModelSeries(&model);
    // Both x values are 3, so their range of 0 gives no scale. The one set by hand stays, and the
    // margin follows from it: 10 * 0.25 = 2.5 units left of 3.
    Group("flat", {{3, 7}, {3, 9}});
    model.xScale = 0.25;
    ScatterAutoscaleX(record);
    EXPECT_EQ(model.xScale, 0.25);
    EXPECT_DOUBLE_EQ(model.xBase, 3 - 2.5);
    // Less the 20 pixels of margin these heights leave -20, -15 and 0, none of which can serve as
    // a divisor for a usable scale.
    for (int width : {0, 5, 20}) {
        view->plotHeight = width;
        ScatterAutoscaleY(record);
        EXPECT_TRUE(model.yScale > 0 && std::isfinite(model.yScale)) << width;
    }
}

TEST_F(Scatter, MarkersAppearInTheirColoursAtTheirPlaces)
{
    Group("first", {{0, 0}, {100, 50}}, 5, 0);
    Group("second", {{50, 25}}, 5, 1);
    ScatterSeries* once = Group("old white", {{25, 40}}, 5, 11);
    Open();
    const plat::Window plot = view->plot;
    // The data's corners lie 10 pixels inside the plot's edges.
    EXPECT_EQ(At(plot, 10, view->plotHeight - 10), LineColour(0));
    EXPECT_EQ(At(plot, view->plotWidth - 10, 10), LineColour(0));
    const plat::Point middle = Place(50, 25);
    EXPECT_EQ(At(plot, middle.x, middle.y), LineColour(1));
    const plat::Point p = Place(25, 40);
    EXPECT_EQ(At(plot, p.x, p.y), ScatterMarkerColour(once->colour));
    EXPECT_NE(At(plot, p.x, p.y), kWhite) << "no group is drawn white on white";
    // Four filled markers and nothing else.
    EXPECT_EQ(Count(plot, LineColour(0)), 2 * Count(plot, LineColour(1)));
    const int marker = Count(plot, LineColour(1));
    EXPECT_GE(marker, 16);
    EXPECT_LE(marker, 25);
}

TEST_F(Scatter, AxesCarryTicksAtTheirValues)
{
    Group("a", {{0, 0}, {100, 100}});
    Open();
    // The step is picked for about 45 pixels between ticks, turned into data units by the scale,
    // so the test finds the ticks at whatever size the plot has.
    const double xStep = GraphNiceStep(45 * model.xScale);
    int ticks = 0;
    for (double v = 0; v <= 100; v += xStep) {
        const int px = int((v - view->xOrigin) / model.xScale);
        EXPECT_EQ(At(view->xAxis, px, 5), kBlack) << v;
        ++ticks;
    }
    EXPECT_GE(ticks, 3);
    // The y axis: the tick of value 0 sits level with the data's bottom.
    const int py = int((0 - view->yOrigin) / model.yScale + 1);
    const int y = view->plotBottom - py - 1;
    EXPECT_EQ(At(view->yAxis, view->plotLeft - 6, y), kBlack);
    EXPECT_GT(Count(view->yAxis, kBlack), 60) << "tick labels";
}

TEST_F(Scatter, TheKeyListsEachNamedGroupOnce)
{
    Group("a", {{0, 0}}, 5, 0);
    Group("b", {{1, 1}}, 5, 1);
    // Four different colours tell the series apart in the key: a repeated name would show up as
    // colour 2, a nameless one as colour 3.
    Group("a", {{2, 2}}, 5, 2);
    Group(nullptr, {{3, 3}}, 5, 3);
    Open();
    EXPECT_GT(Count(view->key, LineColour(0)), 0);
    EXPECT_GT(Count(view->key, LineColour(1)), 0);
    EXPECT_EQ(Count(view->key, LineColour(2)), 0) << "the second series of a name is not listed again";
    EXPECT_EQ(Count(view->key, LineColour(3)), 0) << "a series without a name is not listed";
    EXPECT_GT(Count(view->plot, LineColour(3)), 0) << "but it is plotted";
}

TEST_F(Scatter, ZoomKeepsTheDataMinimumTenPixelsInAndPanningMovesTheView)
{
    Group("a", {{0, 0}, {100, 100}});
    Open();
    const double fitted = model.xScale;
    // Half the units per pixel makes the data twice as wide as the fitted plot. The base is worked
    // out again from the new scale, since the old one would put the minimum 20 pixels in.
    pt::click(view->rightButton, {3, 3});
    pt::run_until_idle();
    EXPECT_DOUBLE_EQ(model.xScale, fitted / 2);
    EXPECT_EQ(model.autoscale, 0);
    EXPECT_DOUBLE_EQ((0 - model.xBase) / model.xScale, 10.0);
    EXPECT_DOUBLE_EQ(view->xOrigin, model.xBase);
    int lo = 0, hi = 0;
    plat::get_scroll_range(view->frame, plat::Bar::horizontal, lo, hi);
    EXPECT_EQ(hi, 10000) << "the data no longer fit";
    EXPECT_EQ(At(view->plot, 10, Place(0, 0).y), LineColour(0));
    plat::send_message(view->frame, plat::msg::hscroll, plat::scroll::bottom, 0);
    pt::run_until_idle();
    EXPECT_EQ(plat::get_scroll_position(view->frame, plat::Bar::horizontal), 10000);
    EXPECT_EQ(At(view->plot, view->plotWidth - 10, Place(100, 100).y), LineColour(0)) << "panned to the far end";
    // The autoscale box fits the data again.
    pt::click(view->autoBox, {3, 3});
    pt::run_until_idle();
    EXPECT_EQ(model.autoscale, 1);
    EXPECT_DOUBLE_EQ(model.xScale, fitted);
    plat::get_scroll_range(view->frame, plat::Bar::horizontal, lo, hi);
    EXPECT_EQ(hi, 0);
}

TEST_F(Scatter, FreeingAllSeriesOfAClosedPlotOnlyFrees)
{
    Group("a", {{0, 0}});
    Open();
    // The series live in the model, not in the view, so they outlast the window and still have to
    // be freed without a view to redraw.
    plat::destroy_window(view->frame);
    pt::run_until_idle();
    EXPECT_EQ(ScatterViewOf(record), nullptr);
    ScatterFreeAllSeries(record);
    EXPECT_TRUE(model.series.empty());
    ScatterRefresh(record);  // no view: nothing
}

}  // namespace
