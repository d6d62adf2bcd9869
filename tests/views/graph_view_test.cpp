#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/input.h"
#include "platform/scrollbar.h"
#include "tests/support/io_test_support.h"
#include "tests/support/metafile_readers.h"
#include "tests/support/view_fixture.h"
#include "views/graph_model.h"
#include "views/graph_view.h"
#include "views/shell_window.h"
#include "views/view_export.h"

namespace {

using namespace view_test;

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(GraphTicks, NiceStepAndTickLoopsStopOnBrokenRanges)
{
    for (double r : {kInf, -kInf, std::nan(""), 0.0, -3.0}) EXPECT_EQ(GraphNiceStep(r), 1.0) << r;
    EXPECT_GT(GraphNiceStep(1e-300), 0.0);
    struct Case {
        double first, last, step;
        int limit, ticks;
    };
    const Case cases[] = {
        {0, 10, 2, 100, 6},                            // 0 2 4 6 8 10
        {-5, 5, 5, 100, 3},      {0, 1e9, 1, 50, 51},  // the limit holds a step far too small
        {1e20, 2e20, 1, 100, 1},                       // a step below the spacing of doubles: the first tick only
        {0, kInf, 1, 100, 1},    {std::nan(""), 1, 1, 100, 0}, {0, 1, 0, 100, 1}, {0, 1, -1, 100, 1},
    };
    for (const Case& c : cases) {
        int n = 0;
        PlotForEachTick(c.first, c.last, c.step, c.limit, [&](double) { ++n; });
        EXPECT_EQ(n, c.ticks) << c.first << ".." << c.last << " by " << c.step;
    }
}

KaParameter gGraphRow{"test_graph", nullptr, nullptr, kKaGraph, nullptr};

class Graph : public ViewScreen {
protected:
    void SetUp() override
    {
        ViewScreen::SetUp();
        model = GraphModel{};
        gGraphRow.storage = &model;
        record = Record(&gGraphRow, "&Training error");
    }
    void TearDown() override
    {
        model.series.clear();
        ViewScreen::TearDown();
    }
    void Open(int width = 500, int height = 320)
    {
        ASSERT_EQ(GraphCreateWindowsAt(record, parent, 10, 10, width, height), 1);
        view = GraphViewOf(record);
        ASSERT_NE(view, nullptr);
        pt::run_until_idle();
    }
    GraphSeries* Line(const char* name, std::vector<std::pair<double, double>> points)
    {
        GraphSeries* s = GraphAddSeries(&model, 0, name, 0);
        for (auto [x, y] : points) GraphAddPoint(nullptr, s, x, y);
        return s;
    }
    GraphModel model;
    KagParameter* record = nullptr;
    GraphView* view = nullptr;
};

TEST_F(Graph, AutoscaleFitsOrAnchorsEachAxis)
{
    Open();
    Line("a", {{0, 0}, {100, 100}});
    struct Case {
        int fromZero, width;
        double scale, origin;
    };
    for (const Case& c :
         {Case{0, 110, 1.0, -5.0}, Case{1, 110, 100.0 / 105, 0.0}, Case{0, 10, 0.0, 0.0}, Case{1, 5, 0.0, 0.0}}) {
        model.xFromZero = c.fromZero;
        view->plotWidth = c.width;
        GraphAutoscaleX(record);
        EXPECT_DOUBLE_EQ(model.xScale, c.scale) << c.fromZero << " " << c.width;
        EXPECT_DOUBLE_EQ(view->xOrigin, c.origin) << c.fromZero << " " << c.width;
    }
    // Flat data, a zero maximum, data that are not finite and a held view keep the scale.
    model.series.clear();
    Line("flat", {{3, 0}, {3, 0}});
    model.xScale = model.yScale = 0.25;
    model.xFromZero = 0;
    view->plotWidth = view->plotHeight = 110;
    GraphAutoscaleX(record);
    GraphAutoscaleY(record);
    EXPECT_EQ(model.xScale, 0.25);
    EXPECT_EQ(model.yScale, 0.25) << "anchored at zero with maximum 0";
    Line("broken", {{0, kInf}, {1, 1}});
    GraphAutoscaleY(record);
    EXPECT_EQ(model.yScale, 0.25);
    model.series.clear();
    Line("b", {{0, 0}, {50, 1}});
    GraphSetHold(record);
    GraphAutoscaleX(record);
    EXPECT_EQ(model.xScale, 0.25) << "held";
    GraphClearHold(record);
    GraphAutoscaleX(record);
    EXPECT_DOUBLE_EQ(model.xScale, 0.5);
    model.autoscale = 0;
    model.xScale = 0.25;
    GraphAutoscaleX(record);
    EXPECT_EQ(model.xScale, 0.25) << "autoscale off";
}

TEST_F(Graph, RescaleRepaintsOnlyForChangesAboveOneInAThousand)
{
    Open();
    Line("a", {{0, 0}, {1000, 1}});
    GraphRefresh(record);
    pt::run_until_idle();
    static int plotPaints = 0;
    static plat::WindowProc original = nullptr;
    original = plat::set_window_proc(view->plot, [](plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp) {
        if (m == plat::msg::paint) ++plotPaints;
        return original(w, m, wp, lp);
    });
    const double fitted = model.xScale;
    for (auto [factor, paints] : {std::pair{1.0005, 0}, {1.002, 1}}) {
        plotPaints = 0;
        model.xScale = fitted * factor;
        GraphAutoRescale(record);
        pt::run_until_idle();
        EXPECT_EQ(plotPaints, paints) << factor;
        EXPECT_DOUBLE_EQ(model.xScale, fitted);
    }
}

TEST_F(Graph, DrawAllWidensTheXAxisForTheWholeRun)
{
    Open();
    Line("a", {{0, 0.5}, {1, 0.4}});
    GraphSetHold(record);
    GraphDrawAll(record, 5000);
    EXPECT_DOUBLE_EQ(model.xScale, 5000.0 / (view->plotWidth - 5));
    const double wide = model.xScale;
    GraphDrawAll(record, 10);  // already holds the run
    EXPECT_EQ(model.xScale, wide);
    GraphClearHold(record);
}

TEST_F(Graph, LayoutFollowsTheFontAndTheKey)
{
    Open(500, 320);
    EXPECT_EQ(view->plotTop, gLineHeight + 10);
    EXPECT_EQ(view->plotBottom, 320 - gLineHeight - 10 - gScrollBarSize);
    EXPECT_EQ(view->keyWidth, 60);
    EXPECT_EQ(view->plotRight, 500 - 10 - 60 - gScrollBarSize);
    EXPECT_EQ(plat::get_window_rect(view->plot).width(), view->plotWidth);
    Line("A much longer series name than sixty pixels", {{0, 0}});
    GraphRefresh(record);
    EXPECT_GT(view->keyWidth, 60);
    EXPECT_EQ(view->plotRight, 500 - 10 - view->keyWidth - gScrollBarSize);
}

TEST_F(Graph, AnAddedPointDrawsWhatAFullRepaintDraws)
{
    Open();
    GraphSeries* s = Line("Training", {{0, 0.9}, {1, 0.7}, {2, 0.6}});
    model.xScale = 0.05;
    model.yScale = 0.005;
    model.autoscale = 0;
    GraphRefresh(record);
    pt::run_until_idle();
    for (int epoch = 3; epoch < 40; ++epoch) GraphAddPoint(record, s, epoch, 0.6 - 0.01 * epoch);
    // Far beyond the edges: what shows is cut at the plot, and drawing it takes no time.
    GraphAddPoint(record, s, 1e12, 0.1);
    GraphAddPoint(record, s, 45, -1e15);
    const std::vector<plat::Colour> incremental = Pixels(view->plot);
    plat::invalidate(view->plot, true);
    const std::vector<plat::Colour> full = Pixels(view->plot);
    EXPECT_EQ(incremental, full);
    EXPECT_GT(Count(view->plot, LineColour(0)), 100);
}

// A long noisy run with excursions: above the plot's top (where segments
// wholly above are left out), below its bottom, and flat stretches.
std::vector<std::pair<double, double>> LongRun(int points)
{
    std::vector<std::pair<double, double>> run;
    unsigned noise = 2024;
    for (int i = 0; i < points; ++i) {
        noise = noise * 1103515245u + 12345u;
        const double jitter = ((noise >> 16) % 1000) / 1000.0 - 0.5;
        double y = 0.15 + 0.6 * std::exp(-i / 4000.0) + 0.08 * jitter;
        if (i % 2500 < 40) y = 1.3 + 0.3 * jitter;         // above the top
        if (i % 3100 < 25) y = -0.4 + 0.2 * jitter;        // below the bottom
        if (i % 1700 < 300) y = 0.3 + (i % 7 == 0) * 0.01;  // nearly flat
        run.push_back({double(i), y});
    }
    return run;
}

// The plot's picture of the series as the polyline through every point:
// each point at (trunc((x - x origin) / x scale), trunc((y - y origin) / y
// scale)) upward from the plot's bottom, segments wholly above the plot left
// out, each line without its end point, in a window of the plot's size.
std::vector<plat::Colour> PolylinePicture(const GraphModel& m, const GraphView& v, plat::Size size)
{
    const plat::Bitmap bitmap = plat::create_bitmap(size.width, size.height);
    const plat::Dc dc = plat::create_memory_dc();
    const plat::Bitmap old = plat::select_bitmap(dc, bitmap);
    plat::fill_rect(dc, {0, 0, size.width, size.height}, plat::stock_brush(plat::StockObject::white));
    for (const auto& s : m.series) {
        const plat::Pen pen = plat::create_pen(plat::PenStyle::solid, 1, LineColour(s->colour));
        const plat::Pen was = plat::select_pen(dc, pen);
        for (int i = 1; i < s->count; ++i) {
            const double a = (s->y[std::size_t(i - 1)] - v.yOrigin) / m.yScale;
            const double b = (s->y[std::size_t(i)] - v.yOrigin) / m.yScale;
            if (!(a < v.plotHeight || b < v.plotHeight)) continue;
            const int x0 = int((s->x[std::size_t(i - 1)] - v.xOrigin) / m.xScale);
            const int x1 = int((s->x[std::size_t(i)] - v.xOrigin) / m.xScale);
            plat::move_to(dc, {x0, v.plotHeight - int(a)});
            plat::line_to(dc, {x1, v.plotHeight - int(b)});
        }
        plat::select_pen(dc, was);
        plat::delete_object(pen);
    }
    std::vector<plat::Colour> pixels;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) pixels.push_back(plat::bitmap_pixel(bitmap, x, y) & 0xffffffu);
    plat::select_bitmap(dc, old);
    plat::delete_dc(dc);
    plat::delete_object(bitmap);
    return pixels;
}

// Tens of thousands of points in a plot a few hundred pixels wide: the
// screen shows, pixel for pixel, the polyline through every one of them,
// and a picture of the graph holds a few lines a column, not one a point.
TEST_F(Graph, ManyPointsDrawThePolylineThroughEveryPointWithLinesByTheColumn)
{
    Open();
    constexpr int kPoints = 30000;
    // Filled as the training graph's series are, and as a series that may change.
    Line("Training", LongRun(kPoints))->appendOnly = 1;
    std::vector<std::pair<double, double>> verify;
    for (const auto& [x, y] : LongRun(kPoints)) verify.push_back({x, y * 0.9 + 0.05});
    Line("Verification", verify);
    model.autoscale = 0;
    // The whole run, a part of it a few points to a column, and the run
    // panned down so that much of it lies above the plot.
    struct Scales {
        double x, y, yOrigin;
    };
    const Scales scales[] = {{double(kPoints) / (view->plotWidth - 5), 1.0 / view->plotHeight, 0.0},
                             {7.0, 0.8 / view->plotHeight, 0.0},
                             {40.0, 0.5 / view->plotHeight, 0.1}};
    for (const Scales& sc : scales) {
        SCOPED_TRACE(sc.x);
        model.xScale = sc.x;
        model.yScale = sc.y;
        GraphRefresh(record);
        view->yOrigin = sc.yOrigin;
        GraphRedrawPlot(record);
        const plat::Rect client = plat::get_client_rect(view->plot);
        const std::vector<plat::Colour> shown = Pixels(view->plot);
        EXPECT_EQ(shown, PolylinePicture(model, *view, {client.width(), client.height()}));
        EXPECT_GT(Count(view->plot, LineColour(0)), 400);
        EXPECT_GT(Count(view->plot, LineColour(1)), 400);
    }
    model.xScale = scales[0].x;
    model.yScale = scales[0].y;
    GraphRefresh(record);

    const iotest::ScratchFolder scratch;
    const std::string file = scratch / "graph.emf";
    ASSERT_EQ(GraphSaveMetafile(record, file, 1), 1);
    const metafile_test::EmfPicture picture = metafile_test::ReadEmf(metafile_test::ReadBytes(file));
    ASSERT_EQ(picture.error, "");
    EXPECT_LT(picture.lines, 2 * 3 * view->plotWidth + 200) << "at most a few lines a column of each series";
    EXPECT_GT(picture.lines, view->plotWidth) << "the curves are in the picture";
}

// A series filled as the training graph's are, point by point while the
// graph is open, many points to a column: what the added points drew is
// what a full repaint draws, which is the polyline through every point.
TEST_F(Graph, PointsAddedOneByOneManyToAColumnDrawWhatAFullRepaintDraws)
{
    Open();
    constexpr int kPoints = 12000;
    GraphSeries* s = Line("Training", {{0, 0.5}});
    s->appendOnly = 1;
    model.autoscale = 0;
    model.xScale = double(kPoints) / (view->plotWidth - 5);
    model.yScale = 1.0 / view->plotHeight;
    GraphRefresh(record);
    pt::run_until_idle();
    const std::vector<std::pair<double, double>> run = LongRun(kPoints);
    for (std::size_t i = 1; i < run.size(); ++i) {
        double y = run[i].second;
        if (i == 5000) y = 1e15;  // far above and below: cut at the plot's margin
        if (i == 7000) y = -1e15;
        GraphAddPoint(record, s, run[i].first, y);
    }
    const std::vector<plat::Colour> incremental = Pixels(view->plot);
    plat::invalidate(view->plot, true);
    const std::vector<plat::Colour> full = Pixels(view->plot);
    EXPECT_EQ(incremental, full);
    EXPECT_GT(Count(view->plot, LineColour(0)), 400);
    // The graph kept its columns all along: the points drew only what they added.
    EXPECT_TRUE(s->drawn.valid && s->drawn.shown && s->drawn.points == s->count);
}

// Every name in the key is drawn whole, with room to spare before the
// key's right edge.
TEST_F(Graph, TheKeyShowsEveryNameWhole)
{
    Open();
    for (const char* name : {"Verification", "Projected", "Training", "A much longer series name than sixty pixels"}) {
        SCOPED_TRACE(name);
        model.series.clear();
        Line(name, {{0, 0}, {1, 1}});
        GraphRefresh(record);
        const std::vector<plat::Colour> pixels = Pixels(view->key);
        const plat::Rect r = plat::get_client_rect(view->key);
        ASSERT_EQ(pixels.size(), std::size_t(r.width()) * std::size_t(r.height()));
        int text = 0, nearEdge = 0;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                const plat::Colour p = pixels[std::size_t(y) * std::size_t(r.width()) + std::size_t(x)];
                // The text's dark pixels (the series' line is coloured).
                const bool ink = (p & 0xffu) < 0x60 && ((p >> 8) & 0xffu) < 0x60 && ((p >> 16) & 0xffu) < 0x60;
                text += ink;
                nearEdge += ink && x >= r.width() - 3;
            }
        EXPECT_GT(text, 20) << "the name is drawn";
        EXPECT_EQ(nearEdge, 0) << "and ends before the edge";
    }
}

// The highest and the lowest pixel of the line in each column of the plot
// (-1 where the column has none).
std::vector<std::pair<int, int>> ColumnSpans(plat::Window plot, plat::Colour colour)
{
    const std::vector<plat::Colour> pixels = Pixels(plot);
    const plat::Rect r = plat::get_client_rect(plot);
    std::vector<std::pair<int, int>> spans(std::size_t(r.width()), {-1, -1});
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            if (pixels[std::size_t(y) * std::size_t(r.width()) + std::size_t(x)] != colour) continue;
            auto& [top, bottom] = spans[std::size_t(x)];
            if (top < 0) top = y;
            bottom = y;
        }
    return spans;
}

// A long run whose points were merged into their means draws, within a
// pixel, the curve all of its points draw.
TEST_F(Graph, AMergedSeriesDrawsTheCurveOfEveryPointWithinAPixel)
{
    Open();
    constexpr int kPoints = 24000;
    std::vector<double> errors(kPoints);
    unsigned noise = 12345;
    for (int i = 0; i < kPoints; ++i) {
        noise = noise * 1103515245u + 12345u;
        const double jitter = ((noise >> 16) % 1000) / 1000.0 - 0.5;
        errors[std::size_t(i)] = 0.1 + 0.5 * std::exp(-i / 3000.0) + 0.0005 * jitter;
    }
    model.autoscale = 0;
    model.xScale = double(kPoints) / (view->plotWidth - 5);
    model.yScale = 0.62 / (view->plotHeight - 5);
    const auto draw = [&](int limit) {
        model.series.clear();
        GraphSeries* s = GraphAddSeries(&model, 0, "Training", 0);
        if (limit) GraphBoundSeries(s, limit);
        for (int i = 0; i < kPoints; ++i) GraphAddPoint(nullptr, s, i, errors[std::size_t(i)]);
        GraphRefresh(record);
        plat::invalidate(view->plot, true);
        return std::make_pair(ColumnSpans(view->plot, LineColour(0)), s->count);
    };
    const auto [every, all] = draw(0);
    const auto [merged, kept] = draw(4000);
    ASSERT_EQ(all, kPoints);
    ASSERT_LE(kept, 4000);
    ASSERT_EQ(every.size(), merged.size());
    int drawn = 0;
    for (std::size_t x = 0; x < every.size(); ++x) {
        if (every[x].first < 0) continue;
        ++drawn;
        // The merged curve starts at the mean of the first epochs and ends
        // at that of the last: the columns at its ends may stay empty.
        if (merged[x].first < 0 && (x < 2 || x + 2 >= every.size())) continue;
        EXPECT_NEAR(merged[x].first, every[x].first, 1) << "column " << x;
        EXPECT_NEAR(merged[x].second, every[x].second, 1) << "column " << x;
    }
    EXPECT_GT(drawn, view->plotWidth - 20) << "the curve crosses the plot";
}

TEST_F(Graph, APictureClipsTheSeriesToThePlotAsTheScreenDoes)
{
    Open();
    Line("a", {{0, 0.5}, {1000, 0.5}});
    model.autoscale = 0;
    model.xScale = 1.0;  // the line runs far past the plot's right edge
    model.yScale = 0.01;
    GraphRefresh(record);
    const int ox = 20, oy = 30, width = view->plotWidth + 200, height = view->plotHeight + 100;
    const plat::Bitmap bitmap = plat::create_bitmap(width, height);
    const plat::Dc dc = plat::create_memory_dc();
    const plat::Bitmap old = plat::select_bitmap(dc, bitmap);
    plat::fill_rect(dc, {0, 0, width, height}, plat::stock_brush(plat::StockObject::white));
    gDrawDc = dc;
    gDrawInPaint = 1;
    gPictureMode = 1;
    gPictureOffsetX = ox;
    gPictureOffsetY = oy;
    PaintGraphPlot(record);
    gPictureMode = gPictureOffsetX = gPictureOffsetY = 0;
    gDrawInPaint = 0;
    gDrawDc = {};
    const int y = oy + view->plotHeight - 50;
    EXPECT_EQ(plat::bitmap_pixel(bitmap, ox + 10, y) & 0xffffffu, LineColour(0)) << "inside the plot";
    EXPECT_EQ(plat::bitmap_pixel(bitmap, ox + view->plotWidth + 20, y) & 0xffffffu, kWhite) << "cut at its edge";
    plat::select_bitmap(dc, old);
    plat::delete_dc(dc);
    plat::delete_object(bitmap);
}

TEST_F(Graph, KeyListsNamedSeriesOnceEach)
{
    Open();
    Line("Training", {{0, 1}, {1, 0.5}});
    Line("Training", {{0, 0.8}, {1, 0.4}});
    Line("", {{0, 0.3}, {1, 0.2}});
    GraphRefresh(record);
    // One line of colour 0 in the key (11 pixels, from x = 2 to 12), none of the unnamed series' colour.
    EXPECT_EQ(Count(view->key, LineColour(0)), 10);
    EXPECT_EQ(model.series[2]->colour, 0) << "an unnamed series matches every earlier one";
    EXPECT_GT(Count(view->plot, LineColour(0)), 0);
}

// A graph without a title shows no focus mark of an empty title above its
// plot when it takes the focus.
TEST_F(Graph, WithoutATitleTheFocusLeavesNoMarkAboveThePlot)
{
    record = Record(&gGraphRow, "");
    Open();
    Line("a", {{0, 0}, {1, 1}});
    GraphRefresh(record);
    auto blackAbovePlot = [&] {
        const std::vector<plat::Colour> pixels = Pixels(view->frame);
        const int width = plat::get_client_rect(view->frame).width();
        int n = 0;
        for (int y = 0; y < view->plotTop - 1; ++y)
            for (int x = view->plotLeft + 1; x < view->plotRight - 1; ++x) n += pixels[std::size_t(y * width + x)] == kBlack;
        return n;
    };
    plat::set_focus(view->frame);
    pt::run_until_idle();
    EXPECT_EQ(gFocusedGraph, record);
    EXPECT_EQ(blackAbovePlot(), 0);
    plat::set_focus(parent);
    pt::run_until_idle();
}

// The axes' titles: x at the right end of the x axis beyond the plot, y
// above the plot's left edge, both whole and clear of the other texts.
TEST_F(Graph, TheAxesShowTheirTitles)
{
    model.xLabel = "Epoch";
    model.yLabel = "Error";
    Open(440, 300);  // wholly inside its window, so that the screen shows all of it
    Line("a", {{0, 0}, {40, 1}});
    GraphRefresh(record);
    auto dark = [](plat::Colour p) { return (p & 0xffu) < 0x60 && ((p >> 8) & 0xffu) < 0x60 && ((p >> 16) & 0xffu) < 0x60; };
    int tw = 0, th = 0;
    MeasureText(view->xAxis, "Epoch", &tw, &th);
    {
        const std::vector<plat::Colour> pixels = Pixels(view->xAxis);
        const plat::Rect r = plat::get_client_rect(view->xAxis);
        const int stride = int(pixels.size()) / std::max(r.height(), 1);  // the part of the axis in view
        // Right of the plot's last label, up to where the frame's scroll bar would be.
        const int end = std::min(stride, plat::get_client_rect(view->frame).width() - view->plotLeft) - gScrollBarSize;
        int title = 0, edge = 0;
        for (int y = 0; y < std::min(r.height(), 2 + th + 2); ++y)  // the row of the labels
            for (int x = view->plotWidth + 12; x < end + 4; ++x) {
                const bool ink = dark(pixels[std::size_t(y) * std::size_t(stride) + std::size_t(x)]);
                title += ink && x < end;
                edge += ink && x >= end;
            }
        EXPECT_GT(title, 15) << "the x axis's title is drawn beyond the plot's last label";
        EXPECT_EQ(edge, 0) << "whole, clear of the scroll bar's place";
    }
    {
        MeasureText(view->frame, "Error", &tw, &th);
        const std::vector<plat::Colour> pixels = Pixels(view->frame);
        const int width = plat::get_client_rect(view->frame).width();
        int title = 0;
        for (int y = 0; y < view->plotTop - 1; ++y)
            for (int x = view->plotLeft + 1; x < view->plotLeft + 4 + tw; ++x) title += dark(pixels[std::size_t(y * width + x)]);
        EXPECT_GT(title, 15) << "the y axis's title is drawn above the plot";
    }
}

TEST_F(Graph, TitleUnderlinesItsHotKeyAndShowsTheFocus)
{
    Open();
    const int centre = view->plotLeft + view->plotWidth / 2;
    auto blackInTitleBand = [&](int y0, int y1) {
        const std::vector<plat::Colour> pixels = Pixels(view->frame);
        const int width = plat::get_client_rect(view->frame).width();
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = centre - 60; x < centre + 60; ++x) n += pixels[std::size_t(y * width + x)] == kBlack;
        return n;
    };
    int w = 0, h = 0;
    MeasureText(view->frame, "Training error", &w, &h);
    const int underline = 3 + h - 1;
    int b = 0;
    MeasureText(view->frame, "T", &b, &h);
    EXPECT_EQ(At(view->frame, centre - w / 2 + b / 2, underline), kBlack) << "T is underlined";
    EXPECT_NE(At(view->frame, centre - w / 2 + b + 8, underline + 1), kBlack);
    const int unfocused = blackInTitleBand(0, 3 + h + 5);
    plat::set_focus(view->frame);
    pt::run_until_idle();
    EXPECT_EQ(gFocusedGraph, record);
    EXPECT_GT(blackInTitleBand(0, 3 + h + 5), unfocused) << "dotted focus frame";
    plat::set_focus(parent);
    pt::run_until_idle();
    EXPECT_EQ(gFocusedGraph, nullptr);
    EXPECT_EQ(blackInTitleBand(0, 3 + h + 5), unfocused);
}

TEST_F(Graph, ZoomKeysUntickAutoscaleAndTickingRescales)
{
    Open();
    Line("a", {{0, 0}, {100, 1}});
    GraphRefresh(record);
    const double fitted = model.xScale;
    plat::set_focus(view->frame);
    plat::send_message(view->frame, plat::msg::key_down, plat::key::control, 0);
    plat::send_message(view->frame, plat::msg::key_down, plat::key::left, 0);
    plat::send_message(view->frame, plat::msg::key_up, plat::key::control, 0);
    EXPECT_DOUBLE_EQ(model.xScale, 2 * fitted);
    EXPECT_EQ(model.autoscale, 0);
    EXPECT_EQ(plat::get_property(view->autoBox, "state"), 0);
    EXPECT_EQ(plat::get_focus(), view->frame);
    plat::send_message(view->frame, plat::msg::command, 0, plat::LParam(view->upButton.id));
    EXPECT_DOUBLE_EQ(model.yScale, 1.0 / (view->plotHeight - 5) * 0.5);
    pt::click(view->autoBox, {3, 3});
    pt::run_until_idle();
    EXPECT_EQ(model.autoscale, 1);
    EXPECT_DOUBLE_EQ(model.xScale, fitted);
}

TEST_F(Graph, ScrollBarsShowOnlyWhenTheDataDoNotFitAndPanTheOrigin)
{
    Open();
    model.autoscale = 0;
    model.xFromZero = model.yFromZero = 0;
    Line("a", {{0, 0}, {100, 10}});
    model.xScale = 100.0 / (view->plotWidth - 10);
    model.yScale = 10.0 / (view->plotHeight - 10);
    view->xOrigin = -5 * model.xScale;
    view->yOrigin = -5 * model.yScale;
    GraphRefresh(record);
    EXPECT_FALSE(plat::scroll_bar_shown(view->frame, plat::Bar::horizontal));
    EXPECT_FALSE(plat::scroll_bar_shown(view->frame, plat::Bar::vertical));
    model.yScale *= 0.5;  // half the y range fits
    view->yOrigin = -5 * model.yScale;
    GraphRefresh(record);
    EXPECT_TRUE(plat::scroll_bar_shown(view->frame, plat::Bar::vertical));
    EXPECT_FALSE(plat::scroll_bar_shown(view->frame, plat::Bar::horizontal));
    const double e = 10 - (view->plotHeight - 10) * model.yScale;
    const int before = plat::get_scroll_position(view->frame, plat::Bar::vertical);
    EXPECT_EQ(before, 10000) << "the view shows the bottom of the data";
    const double origin = view->yOrigin;
    plat::send_message(view->frame, plat::msg::key_down, plat::key::up, 0);
    EXPECT_EQ(plat::get_scroll_position(view->frame, plat::Bar::vertical), before - 100);
    EXPECT_NEAR(view->yOrigin - origin, 0.01 * e, 1e-9);
}

TEST_F(Graph, ClearingEmptiesTheGraphAndClosingReleasesTheView)
{
    Open();
    Line("a", {{0, 0}, {1, 1}});
    GraphClearSeries(record);
    EXPECT_TRUE(model.series.empty());
    plat::destroy_window(view->frame);
    EXPECT_EQ(GraphViewOf(record), nullptr);
    GraphRefresh(record);
    GraphAddPoint(record, GraphAddSeries(&model, 0, "b", 0), 1, 1);
}

}  // namespace
