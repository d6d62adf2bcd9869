// The response surface and the response graph: sampling, the kept grid and
// its readers, the widened ranges and the selectors that follow the network.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/response_surface.h"
#include "analysis/run_one.h"
#include "analysis/surface_export.h"
#include "analysis/view_titles.h"
#include "app/application.h"
#include "app/option_lists.h"
#include "documents/case_var_editors.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "platform/display_scale.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "tests/support/pass_through.h"
#include "tests/support/scale_setting.h"
#include "tests/support/sink_recorder.h"
#include "views/graph_model.h"
#include "views/qva_send_views.h"
#include "views/view_export.h"
#include "views/view_settings.h"

namespace {

// Drives the response plot and graph commands on tiny hand-weighted networks, so that each
// expected value can be worked out on paper. A test installs a network and a pattern set, sets the
// global range, step and selector fields, calls the command handler and reads the result back from
// globals: the kept grid with its own size and ranges, or the graph series and its table.
// Projection, layout and export then read that kept grid, so a plot has to come before them. Since
// all of this state is shared by the whole program, SetUp resets the settings and TearDown clears
// the surface, the graph, the network and the patterns.
class ResponseSurface : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes gtest skip the test body, but TearDown still runs, so the
        // teardown has to cope with a test that set nothing up.
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        LoadOptionLists();
        gInteractive = 1;  // a workbench run before may have left it off
        SorvexResetSettings();
    }
    void TearDown() override
    {
        RespFreeSurface();
        ClearResponseGraph();
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        // The run matrices are refreshed only after the network and the patterns are gone, so that
        // they take up the empty state and not that of the finished test.
        RefreshRunMatrices();
        SorvexResetSettings();  // as later tests of the program expect them
    }
    // Two numeric inputs P1 and P2; output Y1 = 2 P1 + 3 P2, output Y2 = P2.
    void UseLinear(int steps = 1)
    {
        // Each input variable takes a run of steps weights, the newest value last. With steps 1
        // the weights set below are 0 and 1; with steps 2 they are 1 and 3, and the older values
        // at 0 and 2 keep weight 0.
        gCurrentNetwork = passthrough::MakeNet({0, 0}, steps);
        LayerConnection& c = gCurrentNetwork->layers[1].connections[0];
        for (double& w : c.weights) w = 0.0;
        c.Row(0)[steps - 1] = 2.0;
        c.Row(0)[2 * steps - 1] = 3.0;
        c.Row(1)[2 * steps - 1] = 1.0;
        // P1 runs from -2 to 4 with one missing value and P2 from 5 to 7; the range tests rely on
        // these extremes.
        gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {0, 0},
                                                  {{1, 5, 0, 0}, {4, 5, 0, 0}, {kMissingValue, 7, 0, 0}, {-2, 6, 0, 0}},
                                                  std::vector<int>(4, kSubsetTraining));
        RefreshRunMatrices();
    }
    // The stream does no line-end translation on a POSIX system, so carriage returns survive and a
    // test can compare exact line ends.
    static std::string Read(const std::filesystem::path& p)
    {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Rows follow x and columns follow y. Three x steps over 0..1 give 0, 0.5 and 1, two y steps give
// 10 and 20, so the corners are 2*0 + 3*10 = 30 and 2*1 + 3*20 = 62, the z range expected below.
TEST_F(ResponseSurface, TheGridHoldsTheResponseAtEachPoint)
{
    UseLinear();
    gResponseXsteps = 3, gResponseYsteps = 2;
    gResponseXmin = 0, gResponseXmax = 1, gResponseYmin = 10, gResponseYmax = 20;
    // The values differ from every grid point, so a plot that left its last point in the one-off
    // inputs would show.
    gOneoffInputs = {0.25, 0.75};
    SinkRecorder rec;
    ASSERT_EQ(OnResponsePlot(nullptr), 0);
    EXPECT_TRUE(rec.Numbers().empty());
    ASSERT_EQ(ResponseSurfaceHeld(), 1);
    EXPECT_EQ(gResponseSurfaceRows, 3);
    EXPECT_EQ(gResponseSurfaceColumns, 2);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_DOUBLE_EQ(gResponseSurface[i][j], 2 * (0.5 * i) + 3 * (10.0 + 10 * j)) << i << "," << j;
    EXPECT_DOUBLE_EQ(gResponseZmin, 30.0);
    EXPECT_DOUBLE_EQ(gResponseZmax, 62.0);
    EXPECT_EQ(gOneoffInputs, (std::vector<double>{0.25, 0.75})) << "the one-off inputs are put back";
    EXPECT_EQ(gResponseZvar, "Y1");

    // The output of a unit: unit 2 of layer 2 is P2 alone.
    gResponseType.value = 1;
    // Layer and unit count from 1: this is row 1 of layers[1], whose single weight passes P2
    // through. The surface then equals y alone, 10 in column 0 and 20 in column 1, whatever the
    // row.
    gResponseLayer = 2, gResponseOutput = 2;
    OnResponsePlot(nullptr);
    EXPECT_DOUBLE_EQ(gResponseSurface[2][0], 10.0);
    EXPECT_DOUBLE_EQ(gResponseSurface[0][1], 20.0);
}

// With two steps there is no inner point, so x is exactly -1 and 1. At y = 0 that gives -2 and 2,
// and the top of the z range is 2*1 + 3*1 = 5.
TEST_F(ResponseSurface, EdgeCasesOfTheGrid)
{
    struct Case {
        const char* name;
        int xsteps, ysteps, output;
        double xmin, xmax;
        bool oneInput;
        double zmin, zmax;
    };
    const std::vector<Case> cases = {
        {"two x steps lie at the ends", 2, 2, 1, -1, 1, false, -2.0, 5.0},
        {"a constant response is widened by 0.0001", 4, 4, 2, 0, 1, false, 0.0, 0.0001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseLinear();
        // Clearing both weights makes the second output 0 at every point, which is the flat
        // surface the second case needs.
        if (c.output == 2) std::fill_n(gCurrentNetwork->layers[1].connections[0].Row(1), 2, 0.0);  // Y2 = 0
        gResponseXsteps = c.xsteps, gResponseYsteps = c.ysteps;
        // The flat case also gets a y range of 0 to 0, so one plot has to widen both y and z.
        gResponseXmin = c.xmin, gResponseXmax = c.xmax, gResponseYmin = 0, gResponseYmax = c.output == 2 ? 0 : 1;
        gResponseOutput = c.output;
        gResponseType.value = 0;
        OnResponsePlot(nullptr);
        ASSERT_EQ(ResponseSurfaceHeld(), 1);
        EXPECT_EQ(gResponseSurfaceRows, c.xsteps);
        if (c.output == 1) {
            EXPECT_DOUBLE_EQ(gResponseSurface[0][0], -2.0);
            EXPECT_DOUBLE_EQ(gResponseSurface[1][0], 2.0);
            EXPECT_DOUBLE_EQ(gResponseZmin, c.zmin);
            EXPECT_DOUBLE_EQ(gResponseZmax, c.zmax);
        } else {
            // y 0 to 0 was widened around 0: the surface still spans a range.
            EXPECT_LT(gResponseSurfaceYmin, gResponseSurfaceYmax);
            EXPECT_NEAR(gResponseZmax - gResponseZmin, 0.0001, 1e-12);
            // Only the upper end moves when z is widened: the lower end stays at the constant
            // response.
            EXPECT_DOUBLE_EQ(gResponseZmin, gResponseSurface[0][0]);
        }
    }
}

// With a single input there is nothing for y to vary, so each column must repeat column 0. The
// last row is 4.0 because the x range, left as the reset settings give it, ends at 1 and the
// weight is 4.
TEST_F(ResponseSurface, OneInputGivesIdenticalColumns)
{
    gCurrentNetwork = passthrough::MakeNet({0});
    gCurrentNetwork->layers[1].connections[0].Row(0)[0] = 4.0;
    gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {0}, {{1, 0}}, {kSubsetTraining});
    RefreshRunMatrices();
    gResponseXsteps = 3, gResponseYsteps = 4;
    OnResponsePlot(nullptr);
    ASSERT_EQ(ResponseSurfaceHeld(), 1);
    EXPECT_EQ(gResponseY, 1) << "the y position is clamped to the one input";
    for (int i = 0; i < 3; ++i)
        for (int j = 1; j < 4; ++j) EXPECT_DOUBLE_EQ(gResponseSurface[i][j], gResponseSurface[i][0]);
    EXPECT_DOUBLE_EQ(gResponseSurface[2][0], 4.0);
}

// Seven handler calls give seven messages, in call order: 1 twice without a network, 2 twice with
// a network but no patterns, then the nominal input refused as y (189), as x (188) and as x of the
// graph (188). None of them may leave a surface behind.
TEST_F(ResponseSurface, RefusalsAndANominalAxis)
{
    SinkRecorder rec;
    OnResponsePlot(nullptr);
    OnResponseGplot(nullptr);
    gCurrentNetwork = passthrough::MakeNet({0, 0});
    OnResponsePlot(nullptr);
    OnResponseRange(nullptr);
    UseLinear();
    // Value names on the network's second variable are what make P2 nominal here; the pattern set
    // is left as it was.
    gCurrentNetwork->io.nominalValues[1] = {"a", "b"};
    OnResponsePlot(nullptr);
    gResponseX = 2, gResponseY = 1;
    OnResponsePlot(nullptr);
    OnResponseGplot(nullptr);
    EXPECT_EQ(rec.Numbers(), (std::vector<int>{1, 1, 2, 2, 189, 188, 188}));
    EXPECT_EQ(ResponseSurfaceHeld(), 0);
}

// The grid keeps its own size and ranges: a later change of the step and
// range fields reaches neither the painter's data nor any export.
TEST_F(ResponseSurface, LaterFieldChangesDoNotReachTheKeptGrid)
{
    UseLinear();
    gResponseXsteps = 2, gResponseYsteps = 3;
    gResponseXmin = 0, gResponseXmax = 1, gResponseYmin = 0, gResponseYmax = 2;
    OnResponsePlot(nullptr);
    ASSERT_EQ(ResponseSurfaceHeld(), 1);
    // Every field now disagrees with the kept grid: the size, the swapped axes and the ranges, x
    // even being empty. An export that read one of them would give other numbers, another heading
    // or another array size.
    gResponseXsteps = 40, gResponseYsteps = 50;
    gResponseX = 2, gResponseY = 1;
    gResponseXmin = 100, gResponseXmax = 100, gResponseYmin = -5, gResponseYmax = 5;

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sorvex-surface-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    gClipboardColumnExport.value = 2;  // no heading
    SurfaceWriteText((dir / "s.txt").c_str());
    std::string saved = Read(dir / "s.txt");
    // x runs fastest: both x values for y = 0, then for y = 1, then for y = 2. The last line is
    // 2*1 + 3*2 = 8.
    EXPECT_EQ(saved, "0\t0\t0\r\n1\t0\t2\r\n0\t1\t3\r\n1\t1\t5\r\n0\t2\t6\r\n1\t2\t8\r\n");
    ASSERT_EQ(SurfaceWriteTempData((dir / "t.txt").string()), 1);
    std::string temp = Read(dir / "t.txt");
    // The saved file and the hand-over file end their lines each their own way.
    std::erase(temp, '\r');
    std::erase(saved, '\r');
    EXPECT_EQ(temp, saved);
    // The macro's array has one row for each of the 2*3 kept points and three columns for x, y and
    // z; the changed step fields would have given 2000 rows.
    EXPECT_NE(SurfaceMacro(0, (dir / "t.txt").string()).find("Dim dmat(6,3)"), std::string::npos);
    gClipboardColumnExport.value = 0;
    // With the heading switched on, the first line still names P1 before P2 although the selectors
    // were swapped after the plot.
    SurfaceWriteText((dir / "h.txt").c_str());
    EXPECT_EQ(Read(dir / "h.txt").substr(0, Read(dir / "h.txt").find('\r')), "P1\tP2\tY1");
    std::filesystem::remove_all(dir);

    // A table that lost its shape is not read at all.
    gResponseSurface.pop_back();
    // The table now has one row while the kept row count says 2, and that mismatch alone must make
    // the surface count as not held.
    EXPECT_EQ(ResponseSurfaceHeld(), 0);
}

TEST_F(ResponseSurface, TheRangesComeFromTheCasesWithAWholeWindow)
{
    UseLinear();
    OnResponseRange(nullptr);
    EXPECT_DOUBLE_EQ(gResponseXmin, -2.0);
    EXPECT_DOUBLE_EQ(gResponseXmax, 4.0);
    EXPECT_DOUBLE_EQ(gResponseYmin, 5.0);
    EXPECT_DOUBLE_EQ(gResponseYmax, 7.0);

    // Steps 2: position 3 is the older value of P2; case 1 has no whole window.
    UseLinear(2);
    gResponseX = 3, gResponseY = 1;
    // Choosing the axes refreshes both the variable names and the ranges, so no separate range
    // command is needed.
    OnResponseXY(nullptr);
    EXPECT_EQ(gResponseXvar, "P2");
    EXPECT_EQ(gResponseYvar, "P1");
    EXPECT_DOUBLE_EQ(gResponseXmin, 5.0);
    EXPECT_DOUBLE_EQ(gResponseXmax, 7.0);
    // -2 stands only in the last case, so the range takes in that case's own value of P1; the
    // older values alone, 1 and 4, would start at 1.
    EXPECT_DOUBLE_EQ(gResponseYmin, -2.0);
    EXPECT_DOUBLE_EQ(gResponseYmax, 4.0);

    // A variable with one value, or none, is widened around it.
    for (auto& row : gCurrentPatternSet->rows) row[0] = 3.0;
    for (auto& row : gCurrentPatternSet->rows) row[1] = kMissingValue;
    // With two steps, positions 1 and 2 belong to P1 and 3 and 4 to P2, so x meets the constant
    // variable and y the one without values.
    gResponseX = 1, gResponseY = 3;
    OnResponseRange(nullptr);
    EXPECT_LT(gResponseXmin, 3.0);
    EXPECT_GT(gResponseXmax, 3.0);
    EXPECT_LT(gResponseYmin, gResponseYmax);
}

TEST_F(ResponseSurface, ThePainterNeverDividesByZero)
{
    UseLinear();
    gResponseXmin = gResponseXmax = 2.0;  // typed as one value
    gResponseYmin = gResponseYmax = 0.0;
    OnResponsePlot(nullptr);
    ASSERT_EQ(ResponseSurfaceHeld(), 1);
    EXPECT_LT(gResponseSurfaceXmin, gResponseSurfaceXmax);
    // 90 and 180 degrees turn the box edge-on, where a sine or cosine is practically 0 and a scale
    // divided by a projected extent could blow up.
    for (double az : {-30.0, 90.0, 180.0}) {
        const ResponseProjection p = ResponseProject(400, 300, az, 30);
        EXPECT_TRUE(std::isfinite(p.scale) && std::isfinite(p.sx) && std::isfinite(p.sy) && std::isfinite(p.sz));
        int X = 0, Y = 0;
        p.Point(gResponseSurfaceXmax, gResponseSurfaceYmax, gResponseZmax, X, Y);
        EXPECT_GE(X, 0);
        EXPECT_LE(X, 400);
        EXPECT_GE(Y, 0);
        EXPECT_LE(Y, 300);
    }
}

TEST_F(ResponseSurface, TheBoxFillsTheViewFromTheStartAngles)
{
    UseLinear();
    OnResponsePlot(nullptr);
    const ResponseProjection p = ResponseProject(400, 300, -30, 30);
    // Two ends on each of three axes give eight corners, so k fills both arrays exactly.
    int xs[8], ys[8], k = 0;
    for (double x : {gResponseSurfaceXmin, gResponseSurfaceXmax})
        for (double y : {gResponseSurfaceYmin, gResponseSurfaceYmax})
            for (double z : {gResponseZmin, gResponseZmax}) p.Point(x, y, z, xs[k], ys[k]), ++k;
    const auto [xl, xh] = std::minmax_element(xs, xs + 8);
    const auto [yl, yh] = std::minmax_element(ys, ys + 8);
    // One direction spans its whole margin; the other is centred.
    const bool wide = *xl == 50 && *xh >= 349 && *xh <= 350;
    const bool tall = *yl == 20 && *yh >= 279 && *yh <= 280;
    EXPECT_TRUE(wide || tall) << *xl << ".." << *xh << " x " << *yl << ".." << *yh;
    // Equal margins make the smallest and largest coordinate add up to the view's size; the
    // tolerance of 2 allows for rounding both ends to whole pixels.
    EXPECT_NEAR(*xl + *xh, 400, 2);
    EXPECT_NEAR(*yl + *yh, 300, 2);
    // Elevation 0: z moves no point.
    const ResponseProjection flat = ResponseProject(400, 300, -30, 0);
    int a, b, c, d;
    flat.Point(1, 1, gResponseZmin, a, b);
    flat.Point(1, 1, gResponseZmax, c, d);
    EXPECT_EQ(a, c);
    EXPECT_EQ(b, d);
}

// The painter's lengths are the design's at the desktop's scale: the box's
// margins in the canvas and the ticks along its edges.
TEST_F(ResponseSurface, TheBoxsMarginsAndTicksFollowTheScale)
{
    UseLinear();
    OnResponsePlot(nullptr);
    ASSERT_EQ(ResponseSurfaceHeld(), 1);
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(std::string("scale ") + scale);
        const ScaleSetting setting(scale);
        plat::testing::reset({1600, 1200});
        const int s = plat::scaled(1);
        // The digit in the setting's text is the expected factor. At scale 2 the canvas is 800 by
        // 600, so the box must run from 100 to 700 across or from 40 to 560 down.
        ASSERT_EQ(s, scale[0] - '0');
        const int W = 400 * s, H = 300 * s;
        const ResponseProjection p = ResponseProject(W, H, -30, 30);
        // Each minimum starts at the far edge and each maximum at 0, so the first corner replaces
        // them.
        int xl = W, xh = 0, yl = H, yh = 0;
        for (double x : {gResponseSurfaceXmin, gResponseSurfaceXmax})
            for (double y : {gResponseSurfaceYmin, gResponseSurfaceYmax})
                for (double z : {gResponseZmin, gResponseZmax}) {
                    int X = 0, Y = 0;
                    p.Point(x, y, z, X, Y);
                    xl = std::min(xl, X), xh = std::max(xh, X), yl = std::min(yl, Y), yh = std::max(yh, Y);
                }
        // 50 pixels of the design each side, or 20 above and below
        EXPECT_TRUE((xl == 50 * s && std::abs(xh - (W - 50 * s)) <= 1) ||
                    (yl == 20 * s && std::abs(yh - (H - 20 * s)) <= 1))
            << xl << ".." << xh << " x " << yl << ".." << yh;
        const ResponseLayout layout = ResponseLayOut({0, 0, W, H}, -30, 30);
        ASSERT_FALSE(layout.ticks.empty());
        // Ticks may slant, so their length is taken along the line: 4 design pixels times the
        // scale, give or take one for rounding.
        for (const ResponseTick& t : layout.ticks) EXPECT_NEAR(std::hypot(t.x2 - t.x1, t.y2 - t.y1), 4.0 * s, 1.0);
        plat::close_screen();
    }
}

TEST_F(ResponseSurface, TheGraphHasStepsPlusOnePointsEndingTwiceAtXmax)
{
    UseLinear();
    // The graph varies P1 only; P2 stays at its one-off value 1 and adds 3 to each response.
    gOneoffInputs = {0.0, 1.0};
    gResponseXsteps = 10;
    gResponseXmin = 0, gResponseXmax = 0.9;
    ASSERT_EQ(OnResponseGplot(nullptr), 0);
    ASSERT_NE(gResponseSeries, nullptr);
    ASSERT_EQ(gResponseSeries->count, 11);
    EXPECT_EQ(gResponseSeries->name, "Y1");
    // The spacing is 0.9 / (10 - 1) = 0.1, so point 9 already reaches the maximum and the extra
    // point 10 is held there instead of going on to 1.0.
    EXPECT_DOUBLE_EQ(gResponseSeries->x[9], 0.9);
    EXPECT_DOUBLE_EQ(gResponseSeries->x[10], 0.9);
    EXPECT_NEAR(gResponseSeries->y[1], 2 * 0.1 + 3.0, 1e-12);
    EXPECT_EQ(gOneoffInputs[0], 0.0);
    EXPECT_EQ(gResponseMatrix.rows, 11);
    // Cells are numbered row by row with two columns, x then y: 10 * 2 + 1 is the response of the
    // last point.
    EXPECT_DOUBLE_EQ(*gResponseMatrix.cell(&gResponseMatrix, 10 * 2 + 1), gResponseSeries->y[10]);
    EXPECT_DOUBLE_EQ(*gResponseMatrix.cell(&gResponseMatrix, 40 * 2), 0.0) << "rows beyond the points";
    EXPECT_STREQ(gResponseMatrix.columnName(&gResponseMatrix, 0), "Input");
    // Points that another command cleared from the graph are gone from the table too.
    GraphClearModelSeries(&gResponseGraph);
    // Cell 3 is the response in row 1, which was 3.2 before the series was cleared.
    EXPECT_DOUBLE_EQ(*gResponseMatrix.cell(&gResponseMatrix, 3), 0.0);
    OnResponseGplot(nullptr);
    EXPECT_STREQ(gResponseMatrix.rowName(&gResponseMatrix, 10), "11");
    // The input runs along x and the response along y.
    EXPECT_EQ(gResponseGraph.xLabel, "P1");
    EXPECT_EQ(gResponseGraph.yLabel, "Y1");
    std::string title;
    ASSERT_NE(gResponseGraph.title, nullptr);
    gResponseGraph.title(&gResponseGraph, title);
    EXPECT_EQ(title.rfind("Response graph on ", 0), 0u);
}

TEST_F(ResponseSurface, SelectorsFollowTheNetworkAndTheVariableEditor)
{
    // Without a network there is nothing to clamp against, so out-of-range selectors fall back to
    // x 1, y 2 and output 1.
    gResponseX = 7, gResponseY = 0, gResponseOutput = 9;
    RespUpdateAxisInputs();
    EXPECT_EQ(gResponseX, 1);
    EXPECT_EQ(gResponseY, 2);
    EXPECT_EQ(gResponseOutput, 1);
    UseLinear();
    // With two inputs the same values are clamped to the nearer end instead: 7 becomes 2 and 0
    // becomes 1. Layer 5 becomes 2, the last layer.
    gResponseX = 7, gResponseY = 0, gResponseOutput = 9, gResponseLayer = 5;
    gResponseType.value = 1;
    VarEditClampFields();
    EXPECT_EQ(gResponseX, 2);
    EXPECT_EQ(gResponseY, 1);
    EXPECT_EQ(gResponseLayer, 2);
    EXPECT_EQ(gResponseOutput, 2);
    EXPECT_EQ(gResponseXvar, "P2");
    gResponseType.value = 0;
    // The output is bounded by the chosen layer's units for a unit response and by the network's
    // outputs otherwise, so it is pushed out of range again for the second kind.
    gResponseOutput = 9;
    VarEditClampFields();
    EXPECT_EQ(gResponseOutput, 2);
    EXPECT_EQ(gResponseZvar, "Y2");
    std::string title;
    FormatResponseSurfaceTitle(title);
    EXPECT_EQ(title.rfind("Response surface of Y2", 0), 0u);
}

}  // namespace
