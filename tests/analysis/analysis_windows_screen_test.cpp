// The topological map, the response surface and the response graph in their
// windows on the headless screen, each kept as a picture and probed by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/response_surface.h"
#include "analysis/run_one.h"
#include "analysis/topo_map.h"
#include "engine/core/random.h"
#include "engine/training/competitive_training.h"
#include "engine/training/training_params.h"
#include "gui/menu_tree.h"
#include "gui/window_list.h"
#include "platform/controls/controls.h"
#include "platform/dc.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/gdi.h"
#include "tests/support/pass_through.h"
#include "tests/support/test_workbench.h"
#include "tests/support/training_fixture.h"
#include "tests/support/view_fixture.h"
#include "views/graph_view.h"
#include "views/matrix_view.h"
#include "views/shell_window.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

class AnalysisWindows : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-analysis-windows-", folder), 0); }
    void TearDown() override
    {
        RespFreeSurface();
        ClearResponseGraph();
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        RefreshRunMatrices();
        StopTestWorkbench(folder);
        // Later tests of the program report to their sinks again.
        pt::reset({800, 600});
        plat::close_screen();
    }
    static void Choose(const std::string& path) { ASSERT_TRUE(ChooseMenuItem(path)) << path; }
    // The response graph of a one-input pass-through network whose weight
    // is `weight`, over two cases, opened from its menu item.
    static GraphView* OpenResponseGraphOf(double weight)
    {
        gCurrentNetwork = passthrough::MakeNet({0});
        gCurrentNetwork->layers[1].connections[0].Row(0)[0] = weight;
        gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {0}, {{0, 0}, {4, 0}}, {0, 0});
        RefreshRunMatrices();
        Choose("&Run/Response &Graph...");
        return GraphViewOf(KagFindParameter("response_graph"));
    }
    static void Keep(plat::Window w, const char* name)
    {
        const fs::path artifacts = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts";
        fs::create_directories(artifacts);
        EXPECT_EQ(pt::save_window_png(w, (artifacts / name).string()), 1);
    }
    fs::path folder;
};

// Four clusters at the corners of the unit square, classes NW, NE, SW, SE.
std::vector<std::vector<double>> Corners()
{
    std::vector<std::vector<double>> rows;
    SeedRandomFrom(5);
    for (int k = 0; k < 80; ++k) {
        const int corner = k % 4;
        rows.push_back({(corner % 2) + RandomUniformBetween(-0.05, 0.05),
                        (corner / 2) + RandomUniformBetween(-0.05, 0.05), double(corner + 1)});
    }
    return rows;
}

TEST_F(AnalysisWindows, ATrainedMapShowsItsNamedUnitsAndTheCaseRun)
{
    auto net = std::make_unique<Network>(BuildChain({{2}, {4, kPspRadial, kActSquareRoot}}, kNetKohonen));
    net->layers[1].width = 2;
    net->layers[1].thresholds.assign(4, 1.0);
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = 2;
    io.outputs = io.outputUnits = 1;
    ASSERT_EQ(NetIoAllocArrays(io), 1);
    for (int v = 0; v < 3; ++v) io.conversion[v] = kConvNone, io.scale[v] = 1.0;
    const std::vector<std::string> names = {"NW", "NE", "SW", "SE"};
    io.nominalValues[2] = names;
    for (double& w : net->layers[1].connections[0].weights) w = RandomUniformBetween(0.4, 0.6);
    gCurrentNetwork = std::move(net);
    gCurrentPatternSet = MakeSet(2, Corners());
    gCurrentPatternSet->nominalLists[2] = names;
    gEpochs = 200;
    gStartEta = 0.5, gEndEta = 0.02;
    gStartNeighbourhood = 1.0, gEndNeighbourhood = 0.0;
    ASSERT_EQ(OnKohonenTrain(nullptr), 1);

    Choose("&Run/To&pological Map...");
    KagParameter* map = KagFindParameter("topo_map");
    ASSERT_NE(map, nullptr);
    const plat::Window canvas = CanvasWindow(map);
    ASSERT_TRUE(plat::is_window(canvas));
    // Each unit is named after the corner its centre lies at.
    const LayerConnection& c = gCurrentNetwork->layers[1].connections[0];
    std::vector<int> cornerOf;
    for (int u = 0; u < 4; ++u) {
        const int corner = int(std::lround(c.Row(u)[0])) + 2 * int(std::lround(c.Row(u)[1]));
        cornerOf.push_back(corner);
        gTopoUnitNo = u + 1;
        gTopoUnitName = names[std::size_t(corner)];
        OnTopoUnitName(nullptr);
    }
    std::vector<int> sorted = cornerOf;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3})) << "training spread the units over the corners";
    // Run a case of the SE corner.
    gTopoPatternNo = 4;
    OnTopoRun(nullptr);
    DriveWorkbench();
    const int winner = gTopoUnitNo - 1;
    EXPECT_EQ(cornerOf[std::size_t(winner)], 3);
    EXPECT_EQ(gTopoUnitName, "SE");
    KagRefreshAllControls();
    DriveWorkbench();
    Keep(plat::get_parent(canvas), "topological_map.png");
    {
        // The last field of a row keeps a margin from the window's edge.
        const plat::Window window = plat::get_parent(canvas);
        const plat::Window distance = KagFindParameter("topo_activation")->control;
        ASSERT_TRUE(plat::is_window(distance));
        const plat::Rect field = plat::get_window_rect(distance);
        const plat::Point corner = plat::client_to_screen(window, {plat::get_client_rect(window).width(), 0});
        EXPECT_GE(corner.x - field.right, 10) << "the Distance field stands clear of the window's edge";
    }

    // The painter's grid fills the drawing area: cells (W - 10) / 2 wide and
    // (H - 30) / 2 high from (5, 25); each unit's square (10 pixels) and its
    // name below it are centred in its cell.
    const int W = CanvasViewWidth(map), H = CanvasViewHeight(map);
    const int cw = std::max((W - 10) / 2, 24), ch = std::max((H - 30) / 2, 16);
    int nameWidth = 0, nameHeight = 0;
    MeasureText(canvas, "NW", &nameWidth, &nameHeight);
    auto cell = [&](int unit) {
        const int left = 5 + (unit % 2) * cw, top = 25 + (unit / 2) * ch;
        return plat::Rect{left, top, left + cw, top + ch};
    };
    auto centre = [&](int unit, int& x, int& y) {
        const plat::Rect c = cell(unit);
        x = c.left + (cw - 10) / 2 + 5;
        y = c.top + (ch - (10 + 2 + nameHeight)) / 2 + 5;
    };
    int x = 0, y = 0;
    for (int u = 0; u < 4; ++u) {
        centre(u, x, y);
        const plat::Rect c = cell(u);
        EXPECT_NEAR(x, (c.left + c.right) / 2, 1) << "unit " << u + 1 << "'s square is in the middle of its cell";
        EXPECT_NEAR(y, (c.top + c.bottom) / 2 - (2 + nameHeight) / 2, 1) << "above its name";
    }
    centre(winner, x, y);
    EXPECT_EQ(At(canvas, x, y), kBlack) << "the unit at the case is black";
    EXPECT_EQ(At(canvas, x - 4, y - 4), kBlack) << "all of it";
    // The unit of the opposite corner lies about 1.4 away: almost no black.
    const int far = int(std::find(cornerOf.begin(), cornerOf.end(), 0) - cornerOf.begin());
    centre(far, x, y);
    EXPECT_EQ(At(canvas, x - 4, y - 4), kWhite) << "a distant unit is white but for its middle";
    EXPECT_EQ(At(canvas, x - 5, y - 5), kBlack) << "inside its outline";
    // Every unit's name is drawn under its square, inside its own cell.
    for (int u = 0; u < 4; ++u) {
        centre(u, x, y);
        const plat::Rect c = cell(u);
        int ink = 0, outside = 0;
        for (int i = c.left + 2; i < c.right - 2; ++i)
            for (int j = y + 7; j < y + 7 + nameHeight; ++j) {
                const bool dark = At(canvas, i, j) != kWhite;
                ink += dark;
                outside += dark && (i < x - nameWidth / 2 - 3 || i > x + nameWidth / 2 + 3);
            }
        EXPECT_GT(ink, 5) << "name of unit " << u + 1;
        EXPECT_EQ(outside, 0) << "the name of unit " << u + 1 << " is centred under its square";
    }
    // The selected unit has a frame: its left edge runs down its cell.
    centre(winner, x, y);
    EXPECT_EQ(At(canvas, cell(winner).left + 1, y), kBlack);
    const int neighbour = winner ^ 1;  // the unit beside it in its row
    centre(neighbour, x, y);
    EXPECT_NE(At(canvas, cell(neighbour).left + 1, y), kBlack) << "the frame stays in its own cell";

    // Clicks select units; left of and above the grid select the first.
    pt::click(canvas, {0, 0});
    DriveWorkbench();
    EXPECT_EQ(gTopoUnitNo, 1);
    centre(3, x, y);
    pt::click(canvas, {x, y});
    DriveWorkbench();
    EXPECT_EQ(gTopoUnitNo, 4);
    pt::click(canvas, {x, H - 2});
    DriveWorkbench();
    EXPECT_EQ(gTopoUnitNo, 4) << "below the grid: at most the last unit";

    // The win counts of the training cases: 20 cases at each corner.
    Choose("&Statistics/&Win Frequencies...");
    KagParameter* matrix = KagFindParameter("win_frequency_matrix");
    ASSERT_TRUE(matrix && plat::is_window(matrix->control));
    ASSERT_TRUE(plat::is_window(KagFindParameter("run_win_frequency")->control));
    OnRunWinFrequency(nullptr);
    DriveWorkbench();
    EXPECT_EQ(gWinFrequencyMatrix.columns, 2);
    EXPECT_EQ(gWinFrequencyMatrix.rows, 2);
    EXPECT_EQ(gWinFrequencyData, (std::vector<double>(4, 20.0)));
}

// A 5 x 5 map drawn into 300 x 240 pixels: cells 58 wide and 42 high; a unit
// at distance 0 is a whole 10 x 10 black square, one at distance 1 keeps 2 x 2.
TEST_F(AnalysisWindows, TheMapsSquaresShrinkWithTheDistance)
{
    auto net = FiveByFiveMap();
    ASSERT_TRUE(net);
    std::vector<double>& d = net->layers[1].outputs;
    d[0] = 0.0;
    d[1] = 1.0;
    gCurrentNetwork = std::move(net);
    gTopoUnitNo = 25;
    Choose("&Run/To&pological Map...");
    KagParameter* map = KagFindParameter("topo_map");
    CanvasState* state = CanvasStateOf(map);
    ASSERT_NE(state, nullptr);
    state->width = 300;
    state->height = 240;
    plat::invalidate(state->window, true);
    pt::run_until_idle();
    // Cell (c, r) starts at (5 + 58 c, 25 + 42 r); a unit without a name has
    // its square in the middle, 24 pixels in and 16 down.
    auto square = [](int c, int r) { return plat::Point{5 + 58 * c + 24, 25 + 42 * r + 16}; };
    auto blackInside = [&](int c, int r) {  // inside the outline of the square of cell (c, r)
        const plat::Point p = square(c, r);
        int n = 0;
        for (int i = p.x + 1; i < p.x + 9; ++i)
            for (int j = p.y + 1; j < p.y + 9; ++j) n += At(state->window, i, j) == kBlack;
        return n;
    };
    Keep(state->window, "topological_map_5x5.png");
    EXPECT_EQ(blackInside(0, 0), 64);
    EXPECT_EQ(blackInside(1, 0), 4);
    EXPECT_EQ(blackInside(2, 0), 0);
    EXPECT_EQ(At(state->window, square(1, 0).x, square(1, 0).y + 5), kBlack) << "every square keeps its outline";
    EXPECT_EQ(blackInside(0, 1), 0) << "the second row starts 42 pixels down";
    EXPECT_EQ(At(state->window, square(0, 1).x, square(0, 1).y + 5), kBlack);
    // The selected last unit is framed in the last cell.
    EXPECT_EQ(At(state->window, 5 + 4 * 58 + 1, 25 + 4 * 42 + 21), kBlack);
    EXPECT_NE(At(state->window, 5 + 3 * 58 + 1, 25 + 4 * 42 + 21), kBlack) << "and in no other";
}

TEST_F(AnalysisWindows, TheResponseSurfaceIsShadedByItsHeight)
{
    // Y1 = 2 P1 + 3 P2 over the unit square.
    gCurrentNetwork = passthrough::MakeNet({0, 0});
    LayerConnection& c = gCurrentNetwork->layers[1].connections[0];
    c.Row(0)[1] = 3.0, c.Row(0)[0] = 2.0;
    gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {0, 0}, {{0, 0, 0, 0}, {1, 1, 0, 0}}, {0, 0});
    // P1 across and P2 up, whatever axes a network of one input left before.
    gResponseX = 1, gResponseY = 2;
    RefreshRunMatrices();
    Choose("&Run/&Response Surface...");
    KagParameter* surface = KagFindParameter("response_surface");
    const plat::Window canvas = CanvasWindow(surface);
    ASSERT_TRUE(plat::is_window(canvas));
    ASSERT_GE(CanvasViewWidth(surface), 130);
    ASSERT_GE(CanvasViewHeight(surface), 70);
    const int blank = Count(canvas, RampColour(11));
    EXPECT_EQ(blank, 0) << "no surface yet: nothing drawn";
    gResponseXsteps = gResponseYsteps = 8;
    OnResponseRange(nullptr);
    OnResponsePlot(nullptr);
    DriveWorkbench();
    ASSERT_EQ(ResponseSurfaceHeld(), 1);
    EXPECT_GT(Count(canvas, RampColour(11)), 100) << "walls and floor";
    int shades = 0;
    for (int k = 0; k <= 10; ++k) shades += Count(canvas, RampColour(k)) > 0;
    EXPECT_GE(shades, 8) << "the mesh runs through the ramp from low to high";
    // The lowest corner (0, 0) is drawn in the first colour, the highest in the last.
    EXPECT_GT(Count(canvas, RampColour(0)), 0);
    EXPECT_GT(Count(canvas, RampColour(9)) + Count(canvas, RampColour(10)), 0);
    Keep(plat::get_parent(canvas), "response_surface.png");
    {
        // A key of the height colours stands at the right, the highest at the
        // top; the box and the surface stay left of it.
        const int W = CanvasViewWidth(surface), H = CanvasViewHeight(surface);
        const std::vector<plat::Colour> pixels = Pixels(canvas);
        const int stride = plat::get_client_rect(canvas).width();
        const int shownHeight = int(pixels.size()) / std::max(stride, 1);
        int keyColumn = -1, lowY = -1, highY = -1, wallsInKey = 0;
        for (int y = 0; y < std::min(H, shownHeight); ++y)
            for (int x = W - 60; x < std::min(W, stride); ++x) {
                const plat::Colour p = pixels[std::size_t(y) * std::size_t(stride) + std::size_t(x)];
                wallsInKey += p == RampColour(11);
                if (p == RampColour(0)) keyColumn = x, lowY = y;
                if (p == RampColour(10) && highY < 0) highY = y;
            }
        EXPECT_GE(keyColumn, 0) << "the key shows the lowest colour";
        EXPECT_GE(highY, 0) << "and the highest";
        EXPECT_LT(highY, lowY) << "the highest above the lowest";
        EXPECT_EQ(wallsInKey, 0) << "nothing of the box reaches into the key";
        // The numbers under the box's lowest corner are drawn whole: nothing
        // dark in the view's last rows.
        int cut = 0;
        for (int y = std::min(H, shownHeight) - 4; y < std::min(H, shownHeight); ++y)
            for (int x = 0; x < std::min(W, stride) - 60; ++x) {
                const plat::Colour p = pixels[std::size_t(y) * std::size_t(stride) + std::size_t(x)];
                cut += (p & 0xffu) < 0x80 && ((p >> 8) & 0xffu) < 0x80 && ((p >> 16) & 0xffu) < 0x80;
            }
        EXPECT_EQ(cut, 0) << "no text is cut at the bottom";
    }

    // A view narrower than 130 pixels draws nothing.
    CanvasState* narrow = CanvasStateOf(surface);
    const int width = narrow->width;
    narrow->width = 129 + (CanvasViewWidth(surface) - width) * -1;
    EXPECT_EQ(CanvasViewWidth(surface), 129);
    plat::invalidate(canvas, true);
    EXPECT_EQ(Count(canvas, RampColour(11)), 0);
    narrow->width = width;
    plat::invalidate(canvas, true);
    EXPECT_GT(Count(canvas, RampColour(11)), 100);

    // Turning the view repaints the same surface from elsewhere.
    const std::vector<plat::Colour> before = Pixels(canvas);
    gResponseSurfaceCanvas.xScroll = 90;  // azimuth 90
    plat::invalidate(canvas, true);
    EXPECT_NE(Pixels(canvas), before);
    gResponseSurfaceCanvas.xScroll = 210;

    // The file button saves the surface as text when that filter is chosen.
    const CanvasState* state = CanvasStateOf(surface);
    ASSERT_TRUE(state && plat::is_window(state->fileButton));
    const fs::path text = folder / "surface.txt";
    std::string title;
    pt::answer_modal([&](plat::Window dlg) {
        title = plat::get_window_text(dlg);
        pt::key(plat::dialog_item(dlg, plat::file_dialog_types), plat::key::down);
    });
    pt::answer_modal([&](plat::Window dlg) {
        const plat::Window name = plat::dialog_item(dlg, plat::file_dialog_name);
        plat::send_message(name, plat::edit::messages::set_selection, 0, -1);
        pt::type_text(name, text.string());
        pt::key(name, plat::key::enter);
    });
    pt::click(state->fileButton, {3, 3});
    DriveWorkbench();
    EXPECT_EQ(title, "Save response surface as");
    std::ifstream in(text);
    std::string heading, first;
    std::getline(in, heading);
    std::getline(in, first);
    EXPECT_EQ(heading, "P1\tP2\tY1\r");
    EXPECT_EQ(first, "0\t0\t0\r");
}

// A view angle of the surface, as the canvas's scroll positions set it.
struct SurfaceView {
    int xScroll, yScroll;  // azimuth 180 - xScroll, elevation yScroll
};

// From every side and height the box stands centred in its pane, as large as
// the pane holds it with its texts; a tick marks each sampled point along the
// front x and y edges and each wall line along the z edge; every number and
// title is drawn whole inside the pane, off the box, and apart from the
// others, also at the corner where the x, y and z numbers meet.
TEST_F(AnalysisWindows, TheSurfacesTextsStandApartOffTheBoxFromEverySide)
{
    // Numbers of different widths at each end: Y1 = 2 P1 + 3 P2 over [-1.5, 20] x [0.25, 7].
    gCurrentNetwork = passthrough::MakeNet({0, 0});
    LayerConnection& c = gCurrentNetwork->layers[1].connections[0];
    c.Row(0)[1] = 3.0, c.Row(0)[0] = 2.0;
    gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {0, 0}, {{-1.5, 0.25, 0, 0}, {20, 7, 0, 0}}, {0, 0});
    gResponseX = 1, gResponseY = 2;
    RefreshRunMatrices();
    Choose("&Run/&Response Surface...");
    KagParameter* surface = KagFindParameter("response_surface");
    const plat::Window canvas = CanvasWindow(surface);
    ASSERT_TRUE(plat::is_window(canvas));
    gResponseXsteps = gResponseYsteps = 6;
    OnResponseRange(nullptr);
    OnResponsePlot(nullptr);
    DriveWorkbench();
    ASSERT_EQ(ResponseSurfaceHeld(), 1);
    const plat::Rect pane = ResponseSurfacePane(surface);
    ASSERT_GT(pane.top, 0) << "the pane starts below the tool buttons";
    const plat::Rect client = plat::get_client_rect(canvas);
    ASSERT_LE(pane.bottom, client.bottom) << "the pane ends above the scroll bar";
    ASSERT_LE(pane.right, client.right);
    for (const SurfaceView v : {SurfaceView{210, 30}, SurfaceView{300, 30}, SurfaceView{90, 60}, SurfaceView{0, 10},
                                SurfaceView{170, 90}, SurfaceView{30, 0}, SurfaceView{135, 45}, SurfaceView{260, 5}}) {
        SCOPED_TRACE("scroll " + std::to_string(v.xScroll) + ", " + std::to_string(v.yScroll));
        gResponseSurfaceCanvas.xScroll = v.xScroll;
        gResponseSurfaceCanvas.yScroll = v.yScroll;
        pt::keep_drawn_texts(true);
        plat::invalidate(canvas, true);
        DriveWorkbench();
        std::vector<pt::DrawnText> texts;
        for (const pt::DrawnText& t : pt::drawn_texts())
            if (t.window == canvas && t.box.right <= pane.right) texts.push_back(t);
        pt::keep_drawn_texts(false);
        EXPECT_EQ(texts.size(), v.yScroll > 0 ? 8u : 6u) << "four numbers of x and y, two of z, two titles";
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const plat::Rect& a = texts[i].box;
            EXPECT_TRUE(a.left >= pane.left && a.top >= pane.top && a.right <= pane.right && a.bottom <= pane.bottom)
                << texts[i].text << " at " << a.left << "," << a.top;
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const plat::Rect& b = texts[j].box;
                // Apart by more than a blank, so that two numbers never read as one.
                const bool apart =
                    a.right + 2 < b.left || b.right + 2 < a.left || a.bottom + 2 < b.top || b.bottom + 2 < a.top;
                EXPECT_TRUE(apart) << "\"" << texts[i].text << "\" at " << a.left << "," << a.top << " and \""
                                   << texts[j].text << "\" at " << b.left << "," << b.top;
            }
        }
        // What is drawn (box, ticks, texts) stands centred, filling the pane
        // in at least one direction.
        const std::vector<plat::Colour> pixels = Pixels(canvas);
        const int stride = plat::get_client_rect(canvas).width();
        int left = pane.right, right = pane.left, top = pane.bottom, bottom = pane.top;
        for (int y = pane.top; y < pane.bottom; ++y)
            for (int x = pane.left; x < pane.right; ++x)
                if (pixels[std::size_t(y) * std::size_t(stride) + std::size_t(x)] != plat::rgb(255, 255, 255)) {
                    left = std::min(left, x), right = std::max(right, x + 1);
                    top = std::min(top, y), bottom = std::max(bottom, y + 1);
                }
        ASSERT_LT(left, right);
        const int gapLeft = left - pane.left, gapRight = pane.right - right;
        const int gapTop = top - pane.top, gapBottom = pane.bottom - bottom;
        EXPECT_LE(std::abs(gapLeft - gapRight), 3) << gapLeft << " left, " << gapRight << " right";
        EXPECT_LE(std::abs(gapTop - gapBottom), 3) << gapTop << " above, " << gapBottom << " below";
        EXPECT_LE(std::min(gapLeft + gapRight, gapTop + gapBottom), 16) << "the box is as large as its pane allows";
        // Each tick drawn black: one per sampled x and y and per wall line.
        const ResponseLayout layout = ResponseLayOut(pane, 180 - v.xScroll, v.yScroll);
        EXPECT_EQ(layout.ticks.size(),
                  std::size_t(gResponseSurfaceRows + gResponseSurfaceColumns) + (v.yScroll > 0 ? 11u : 0u));
        int black = 0;
        for (const ResponseTick& t : layout.ticks) {
            // Three quarters along the tick, away from the box's edge, on
            // either pixel the line may have taken there.
            const double x = t.x1 + 0.75 * (t.x2 - t.x1), y = t.y1 + 0.75 * (t.y2 - t.y1);
            bool inked = false;
            for (int px : {int(std::floor(x)), int(std::ceil(x))})
                for (int py : {int(std::floor(y)), int(std::ceil(y))})
                    inked =
                        inked || pixels[std::size_t(py) * std::size_t(stride) + std::size_t(px)] == plat::rgb(0, 0, 0);
            black += inked;
        }
        EXPECT_EQ(black, int(layout.ticks.size()));
    }
    gResponseSurfaceCanvas.xScroll = 210;
    gResponseSurfaceCanvas.yScroll = 30;
}

TEST_F(AnalysisWindows, TheResponseGraphDrawsTheLineAndItsPoints)
{
    GraphView* view = OpenResponseGraphOf(-1.0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Count(view->plot, LineColour(0)), 0);
    gResponseXmin = 0, gResponseXmax = 4, gResponseXsteps = 10;
    KagParameter* button = KagFindParameter("response_gplot");
    ASSERT_TRUE(plat::is_window(button->control));
    pt::click(button->control, {5, 5});
    DriveWorkbench();
    ASSERT_NE(gResponseSeries, nullptr);
    EXPECT_EQ(gResponseSeries->count, 11);
    EXPECT_GT(Count(view->plot, LineColour(0)), 50) << "the line is drawn";
    Keep(view->frame, "response_graph.png");

    // Its points in the data window.
    pt::click(KagFindParameter("response_gdata")->control, {5, 5});
    DriveWorkbench();
    KagParameter* matrix = KagFindParameter("response_matrix");
    ASSERT_NE(matrix, nullptr);
    EXPECT_TRUE(plat::is_window(matrix->control));
    EXPECT_EQ(gResponseMatrix.rows, 11);
}

// A response that does not move with the input: the y axis spans a small
// range around it, with the line in the plot's middle, not the scale kept
// from before; and the data window's column titles read whole.
TEST_F(AnalysisWindows, AConstantResponseIsDrawnInASmallRangeAroundItAndItsTitlesReadWhole)
{
    GraphView* view = OpenResponseGraphOf(0.0);
    ASSERT_NE(view, nullptr);
    gResponseXmin = 0, gResponseXmax = 4, gResponseXsteps = 10;
    pt::click(KagFindParameter("response_gplot")->control, {5, 5});
    DriveWorkbench();
    ASSERT_NE(gResponseSeries, nullptr);
    const double value = gResponseSeries->y[0];
    for (int k = 0; k < gResponseSeries->count; ++k) ASSERT_EQ(gResponseSeries->y[std::size_t(k)], value);
    const double bottom = view->yOrigin, top = view->yOrigin + view->plotHeight * gResponseGraph.yScale;
    EXPECT_LE(top - bottom, 1.0) << "the y axis runs " << bottom << " to " << top;
    EXPECT_GT(value, bottom + (top - bottom) / 3);
    EXPECT_LT(value, top - (top - bottom) / 3);
    Keep(view->frame, "response_graph_constant.png");

    pt::click(KagFindParameter("response_gdata")->control, {5, 5});
    DriveWorkbench();
    KagParameter* matrix = KagFindParameter("response_matrix");
    ASSERT_TRUE(matrix && MatrixViewOf(matrix));
    plat::Dc dc = plat::create_memory_dc();
    const plat::Font old = plat::select_font(dc, gDialogFont);
    for (int c = 0; c < gResponseMatrix.columns; ++c) {
        const std::string title = gResponseMatrix.columnName(&gResponseMatrix, c);
        EXPECT_LT(plat::text_extent(dc, title).width, MatrixColumnUnits(&gResponseMatrix, c) * gMatrixCellWidth - 6)
            << "\"" << title << "\" is cut";
    }
    plat::select_font(dc, old);
    plat::delete_dc(dc);
}

}  // namespace
