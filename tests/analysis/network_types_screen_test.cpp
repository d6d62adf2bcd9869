// Every network type designed in the new-network dialog of the running
// workbench on the headless screen, as a user does it: the type chosen in
// its list with the mouse, the layer table typed where the type needs it,
// Create clicked; then the new network's diagram in the network window,
// probed by pixel. The iris set has 4 numeric inputs, one output of three
// species and 90 training cases.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysis/net_display.h"
#include "analysis/newnet_dialog.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/function_tables.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "files/pattern_file_path.h"
#include "gui/binding_table.h"
#include "gui/parameter_values.h"
#include "gui/registry_settings.h"
#include "platform/controls/controls.h"
#include "platform/scrollbar.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/canvas_view.h"
#include "views/chart_models.h"
#include "views/matrix_view.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

constexpr plat::Colour kWhite = 0xffffff;
constexpr plat::Colour kBlack = 0x000000;
constexpr const char* kDialog = "&File/New Ne&twork...";
constexpr const char* kNetworkWindow = "&Statistics/&Network...";

struct Functions {
    int psp;
    int activation;
};
constexpr Functions kInput{kPspLinear, kActLinear};
constexpr Functions kLogistic{kPspLinear, kActLogistic};
constexpr Functions kGauss{kPspRadial, kActNegExponential};

struct TypeCase {
    const char* name;
    int design;                                      // the position in the type list
    int layers;                                      // typed into "newnet_no_layers"; 0 keeps what the type sets
    std::vector<std::pair<int, const char*>> cells;  // typed into the layer table: cell index, text
    int netType;
    std::vector<int> units, widths;
    std::vector<Functions> functions;
    int steps = 1;  // typed into "newnet_steps" when above 1
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

const TypeCase kTypes[] = {
    // Advised: a hidden layer of (4 + 3) / 2; one One-of-N output gives a
    // logistic output layer.
    {"Mlp", kDesignMlp, 0, {}, kNetMlp, {4, 3, 3}, {1, 1, 1}, {kInput, kLogistic, kLogistic}},
    // 90 / 4 = 22 cases a unit: a map 4 wide of 5 whole rows.
    {"Kohonen", kDesignKohonen, 0, {}, kNetKohonen, {4, 20}, {1, 4}, {kInput, {kPspRadial, kActSquareRoot}}},
    // A radial unit for every 5 training cases.
    {"RadialBasisFunction", kDesignRbf, 0, {}, kNetRbf, {4, 18, 3}, {1, 1, 1}, {kInput, kGauss, kInput}},
    {"Linear", kDesignLinear, 0, {}, kNetLinear, {4, 3}, {1, 1}, {kInput, kInput}},
    // A pattern unit for every training case.
    {"Probabilistic",
     kDesignProbabilistic,
     0,
     {},
     kNetProbabilistic,
     {4, 90, 3},
     {1, 1, 1},
     {kInput, kGauss, {kPspLinear, kActUnitsum}}},
    // The summation layer has one unit more than the outputs.
    {"GeneralisedRegression",
     kDesignRegression,
     0,
     {},
     kNetRegression,
     {4, 90, 4, 3},
     {1, 1, 1, 1},
     {kInput, kGauss, kInput, {kPspDivision, kActLinear}}},
    // Three hidden units typed: the input layer gets a context unit for each.
    {"SimpleRecurrent",
     kDesignRecurrent,
     3,
     {{1 * 2 + 0, "3"}},
     kNetRecurrent,
     {7, 3, 3},
     {1, 1, 1},
     {kLogistic, kLogistic, kLogistic}},
    // A window of two cases: two input units a variable, more rows than the
    // canvas shows, so each variable's pin joins its rows around the dots.
    {"MlpOfTwoSteps", kDesignMlp, 0, {}, kNetMlp, {8, 3, 3}, {1, 1, 1}, {kInput, kLogistic, kLogistic}, 2},
};

// More than two pixels from every segment.
bool FarFromEvery(const std::vector<NetDisplaySegment>& lines, plat::Point p)
{
    for (const NetDisplaySegment& l : lines) {
        const double dx = l.x2 - l.x1, dy = l.y2 - l.y1, length2 = dx * dx + dy * dy;
        const double t = length2 == 0 ? 0.0 : std::clamp(((p.x - l.x1) * dx + (p.y - l.y1) * dy) / length2, 0.0, 1.0);
        const double ex = l.x1 + t * dx - p.x, ey = l.y1 + t * dy - p.y;
        if (ex * ex + ey * ey <= 4.0) return false;
    }
    return true;
}

class TypesScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-network-types-", folder), 0);
        gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
        ASSERT_EQ(gCurrentPatternSet->training, 90);
    }
    void TearDown() override
    {
        EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "no message box asked anything";
        gNetworkModified = 0;
        gCurrentPatternSet.reset();
        gPatternsModified = 0;
        StopTestWorkbench(folder);
    }
    static KagParameter* Shown(const char* name)
    {
        KagParameter* r = FindRecordIn(name, kDialog);
        return r && plat::is_window(r->control) ? r : nullptr;
    }
    // The item of a closed combo box chosen with the mouse: a click opens
    // its list, a click on the item chooses it.
    static void ClickItem(plat::Window combo, int item)
    {
        const plat::Window list = ClickComboOpen(combo);
        ASSERT_TRUE(list) << "the list opens";
        ASSERT_FALSE(plat::scroll_bar_shown(list, plat::Bar::vertical)) << "every type is in view";
        ClickOpenListItem(combo, list, item);
        if (HasFatalFailure()) return;
        EXPECT_FALSE(plat::is_window(list)) << "the list closes";
    }
    // A click on the middle of the control lands on the control itself
    // (or a window inside it): nothing lies over it.
    static void ExpectReachable(const char* name, const char* window = kDialog)
    {
        KagParameter* r = FindRecordIn(name, window);
        ASSERT_TRUE(r && plat::is_window(r->control)) << name;
        const plat::Rect rect = plat::get_window_rect(r->control);
        EXPECT_GT(rect.width(), 0) << name;
        EXPECT_GT(rect.height(), 0) << name;
        const plat::Window hit = plat::window_from_point({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        EXPECT_TRUE(hit == r->control || plat::is_child(r->control, hit)) << name << " is covered";
    }
    // No two controls of the window (prompts included) overlap.
    static void ExpectApart(const std::string& window)
    {
        std::vector<std::pair<std::string, plat::Rect>> placed;
        for (const auto& r : gKagParameters) {
            if (r->location != window) continue;
            const std::string name = r->binding && r->binding->name ? r->binding->name : "(label)";
            if (plat::is_window(r->control)) placed.push_back({name, plat::get_window_rect(r->control)});
            if (plat::is_window(r->extra)) placed.push_back({name + " spin", plat::get_window_rect(r->extra)});
        }
        for (std::size_t i = 0; i < placed.size(); ++i)
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                const plat::Rect &a = placed[i].second, &b = placed[j].second;
                const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                EXPECT_FALSE(overlap) << placed[i].first << " and " << placed[j].first << " overlap";
            }
    }
    // The type chosen in the open dialog, Advise clicked, the layer count
    // and cells the case types, Create clicked; the network built checked.
    static void DesignAndCreate(const TypeCase& c, KagParameter* type, KagParameter* table, KagParameter* commit)
    {
        ClickItem(type->control, c.design);
        EXPECT_EQ(gNewnetTypeChoice.value, c.design);
        ASSERT_EQ(gNewnetType, c.design) << "the list's handler takes the type into the design";
        // The type shown already is not chosen again: Advise sets the design up
        // from the pattern set whatever the type.
        pt::click(Shown("newnet_advise")->control, {5, 5});
        DriveWorkbench();
        EXPECT_EQ(gNewnetInputs, 4);
        EXPECT_EQ(gNewnetOutputs, 1);
        if (c.steps > 1) TypeIntoField("newnet_steps", std::to_string(c.steps).c_str());
        if (c.layers) TypeIntoField("newnet_no_layers", std::to_string(c.layers).c_str());
        for (const auto& [index, text] : c.cells) TypeIntoMatrixCell(table, index, text);
        {
            const fs::path dir = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts";
            fs::create_directories(dir);
            EXPECT_EQ(pt::save_window_png(plat::get_parent(commit->control),
                                          (dir / (std::string("newnet_dialog_") + c.name + ".png")).string()),
                      1);
        }

        pt::click(commit->control, {5, 5});
        DriveWorkbench();
        ASSERT_TRUE(gCurrentNetwork) << "Create builds the network";
        EXPECT_FALSE(plat::is_window(commit->control)) << "and closes the dialog";
        const Network& net = *gCurrentNetwork;
        EXPECT_EQ(net.type, c.netType);
        ASSERT_EQ(net.LayerCount(), static_cast<int>(c.units.size()));
        for (int l = 0; l < net.LayerCount(); ++l) {
            SCOPED_TRACE(l);
            const Layer& layer = net.layers[l];
            EXPECT_EQ(layer.units, c.units[l]);
            EXPECT_EQ(layer.width, c.widths[l]);
            EXPECT_EQ(layer.psp, &gPspTable[c.functions[l].psp]);
            EXPECT_EQ(layer.activation, &gActivationTable[c.functions[l].activation]);
        }
        EXPECT_EQ(net.io.inputs, 4);
        EXPECT_EQ(net.io.outputs, 1);
        EXPECT_EQ(net.io.steps, c.steps);
    }
    // The dialog opened from its menu item and the case designed in it.
    static void OpenDialogAndCreate(const TypeCase& c)
    {
        ASSERT_TRUE(ChooseMenuItem(kDialog));
        KagParameter* type = Shown("newnet_type");
        KagParameter* table = Shown("no_layers_matrix");
        KagParameter* commit = Shown("newnet_commit");
        ASSERT_TRUE(type && table && commit);
        DesignAndCreate(c, type, table, commit);
    }
    // Every marker has its black outline where the diagram of the canvas's
    // network puts it, and nothing lies outside the canvas.
    static void ExpectMarkersDrawn(plat::Window canvas, const NetDisplayLayout& d, int W, int H)
    {
        const int s = d.half;
        for (const NetDisplayMarker& m : d.markers) {
            SCOPED_TRACE(std::to_string(m.layer) + "/" + std::to_string(m.unit));
            EXPECT_GE(m.x - s, 0);
            EXPECT_LT(m.x + s, W);
            EXPECT_GE(m.y - s, 20);
            EXPECT_LT(m.y + s, H);
            if (m.elision) continue;
            const plat::Point edge = m.layer == 0 ? plat::Point{m.x - s, m.y} : plat::Point{m.x, m.y - s};
            EXPECT_EQ(At(canvas, edge.x, edge.y), kBlack);
            EXPECT_EQ(At(canvas, m.x - 2, m.y), kWhite);
        }
    }
    fs::path folder;
};

class NetworkTypesScreen : public TypesScreen, public testing::WithParamInterface<TypeCase> {};

TEST_P(NetworkTypesScreen, TheDialogBuildsTheTypeAndTheNetworkWindowDrawsIt)
{
    const TypeCase& c = GetParam();
    ASSERT_TRUE(ChooseMenuItem(kDialog));
    for (const char* name :
         {"newnet_type", "newnet_no_layers", "newnet_inputs", "newnet_outputs", "newnet_steps", "newnet_lookahead",
          "newnet_advise", "newnet_commit", "no_layers_matrix", "newnet_prepost_matrix"})
        ExpectReachable(name);
    ExpectApart(kDialog);
    KagParameter* type = Shown("newnet_type");
    KagParameter* table = Shown("no_layers_matrix");
    KagParameter* commit = Shown("newnet_commit");
    ASSERT_TRUE(type && table && commit);

    // Both tables show every column they have without scrolling sideways.
    for (const char* name : {"no_layers_matrix", "newnet_prepost_matrix"}) {
        KagParameter* matrix = Shown(name);
        MatrixModel* model = MatrixModelOf(matrix);
        ASSERT_TRUE(model && MatrixViewOf(matrix));
        const bool layers = std::string(name) == "no_layers_matrix";
        EXPECT_EQ(model->columns, layers ? 2 : 4) << name;
        ASSERT_NE(model->columnName, nullptr) << name << " has column titles";
        EXPECT_STREQ(model->columnName(model, 0), layers ? "Units" : "Conversion");
        EXPECT_STREQ(model->columnName(model, 1), layers ? "Width" : "Missing values");
        int units = 0;
        for (int col = 0; col < model->columns; ++col) units += MatrixColumnUnits(model, col);
        EXPECT_LE(units, MatrixViewOf(matrix)->visibleColumns) << name << " hides columns";
    }

    DesignAndCreate(c, type, table, commit);
    ASSERT_TRUE(gCurrentNetwork);
    const Network& net = *gCurrentNetwork;

    KagParameter* display = KagFindParameter("net_display");
    ASSERT_NE(display, nullptr);
    const plat::Window canvas = CanvasWindow(display);
    ASSERT_TRUE(plat::is_window(canvas)) << "the new network is shown";
    CanvasRedraw(display);
    DriveWorkbench();
    for (const char* name : {"net_layer", "net_layer_units", "net_layer_width", "net_weights_shown", "net_display",
                             "net_activations_matrix", "net_weights_matrix"})
        ExpectReachable(name, kNetworkWindow);
    ExpectApart(kNetworkWindow);
    {
        // The activations table shows its one column beside the unit names.
        KagParameter* activations = FindRecordIn("net_activations_matrix", kNetworkWindow);
        ASSERT_TRUE(activations && MatrixViewOf(activations));
        EXPECT_EQ(MatrixModelOf(activations)->columns, 1);
        EXPECT_GE(MatrixViewOf(activations)->visibleColumns, 1) << "the outputs are hidden";
        EXPECT_STREQ(MatrixModelOf(activations)->columnName(MatrixModelOf(activations), 0), "Activation");
    }
    const int W = CanvasViewWidth(display), H = CanvasViewHeight(display);
    const NetDisplayLayout d = NetDisplayPlace(net, W, H);
    ASSERT_TRUE(d.drawn);
    {
        const fs::path dir = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts";
        fs::create_directories(dir);
        EXPECT_EQ(pt::save_window_png(canvas, (dir / (std::string("net_display_") + c.name + ".png")).string()), 1);
        EXPECT_EQ(pt::save_window_png(plat::get_parent(canvas),
                                      (dir / (std::string("network_window_") + c.name + ".png")).string()),
                  1);
    }

    // The diagram lies inside the canvas, below its title strip, and no two
    // markers touch.
    const int s = d.half;
    for (const NetDisplayMarker& m : d.markers) {
        EXPECT_GE(m.x - s, 0) << m.layer << "/" << m.unit;
        EXPECT_LT(m.x + s, W) << m.layer << "/" << m.unit;
        EXPECT_GE(m.y - s, 20) << m.layer << "/" << m.unit;
        EXPECT_LT(m.y + s, H) << m.layer << "/" << m.unit;
    }
    for (const NetDisplaySegment& pin : d.pinCircles) {
        EXPECT_GE(pin.x1 - 4, 0);
        EXPECT_LT(pin.x1 + 4, W);
    }
    for (std::size_t i = 0; i < d.markers.size(); ++i)
        for (std::size_t j = i + 1; j < d.markers.size(); ++j) {
            const NetDisplayMarker &a = d.markers[i], &b = d.markers[j];
            EXPECT_TRUE(std::abs(a.x - b.x) > 2 * s || std::abs(a.y - b.y) > 2 * s)
                << a.layer << "/" << a.unit << " and " << b.layer << "/" << b.unit;
        }

    // Every unit the diagram shows, each layer's in its own columns.
    std::vector<std::set<int>> columns(static_cast<std::size_t>(net.LayerCount()));
    std::vector<int> shown(static_cast<std::size_t>(net.LayerCount()), 0);
    for (const NetDisplayMarker& m : d.markers) {
        columns[m.layer].insert(m.x);
        if (!m.elision) ++shown[m.layer];
    }
    for (int l = 0; l < net.LayerCount(); ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(static_cast<int>(columns[l].size()), c.widths[l]);
        const int rows = (c.units[l] + c.widths[l] - 1) / c.widths[l];
        EXPECT_EQ(d.gridRows[l], rows) << "units fill each column top to bottom";
        if (rows <= d.mostRows) {
            EXPECT_EQ(shown[l], c.units[l]) << "every unit drawn";
        } else {
            EXPECT_EQ(d.elisionRow[l], d.mostRows / 2) << "the rows that do not fit give way to dots";
        }
        if (l > 0) {
            EXPECT_GT(*columns[l].begin(), *columns[l - 1].rbegin() + 2 * s) << "layers left to right";
        }
    }

    // Markers: a black outline around a white inside (every output is 0).
    // Input units are triangles pointing right, radial units circles (their
    // box's corner stays white), the others squares.
    const int inputUnits = net.io.inputUnits * std::max(net.io.steps, 1);
    int circles = 0, clearCorners = 0;
    for (const NetDisplayMarker& m : d.markers) {
        SCOPED_TRACE(std::to_string(m.layer) + "/" + std::to_string(m.unit));
        if (m.elision) {
            EXPECT_EQ(At(canvas, m.x, m.y - 2), kBlack) << "the middle dot";
            continue;
        }
        const bool triangle = m.layer == 0 && m.unit < inputUnits;
        const bool circle = m.layer > 0 && net.layers[m.layer].psp == &gPspTable[kPspRadial];
        const plat::Point edge = triangle ? plat::Point{m.x - s, m.y} : plat::Point{m.x, m.y - s};
        EXPECT_EQ(At(canvas, edge.x, edge.y), kBlack);
        EXPECT_EQ(At(canvas, m.x - 2, m.y), kWhite);
        // A square's corner is on its outline; a circle leaves the corners of
        // its box to the background (a corner no connection passes near).
        if (!triangle && !circle) {
            EXPECT_EQ(At(canvas, m.x - s, m.y - s), kBlack);
        }
        if (circle) {
            ++circles;
            int clear = 0;
            for (const plat::Point corner : {plat::Point{m.x - s, m.y - s}, plat::Point{m.x + s, m.y - s},
                                             plat::Point{m.x - s, m.y + s}, plat::Point{m.x + s, m.y + s}}) {
                if (!FarFromEvery(d.connections, corner)) continue;
                EXPECT_EQ(At(canvas, corner.x, corner.y), kWhite) << corner.x << "," << corner.y;
                ++clear;
            }
            clearCorners += clear;
        }
    }
    if (circles) {
        EXPECT_GT(clearCorners, 0) << "a circle's corner to look at";
    }
    // A connection is drawn halfway between two units of neighbouring layers.
    ASSERT_FALSE(d.connections.empty());
    for (const NetDisplaySegment& line : {d.connections.front(), d.connections.back()}) {
        const int midX = (line.x1 + line.x2) / 2, midY = (line.y1 + line.y2) / 2;
        int dark = 0;
        for (int dy = -1; dy <= 1; ++dy) dark += At(canvas, midX, midY + dy) == kBlack;
        EXPECT_GE(dark, 1) << midX << "," << midY;
    }
    // The four input variables have their pins left of the input layer.
    ASSERT_GE(d.pinCircles.size(), 4u);
    EXPECT_EQ(At(canvas, d.pinCircles[0].x1 - 4, d.pinCircles[0].y1), kBlack);
}

INSTANTIATE_TEST_SUITE_P(EveryType, NetworkTypesScreen, testing::ValuesIn(kTypes),
                         [](const testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// What one design leaves in the dialog does not spoil the next: the seven
// types built one after another in one session, each drawn in full.
TEST_F(TypesScreen, EveryTypeInTurnInOneSession)
{
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.name);
        OpenDialogAndCreate(c);
        ASSERT_TRUE(gCurrentNetwork);
        KagParameter* display = KagFindParameter("net_display");
        const plat::Window canvas = CanvasWindow(display);
        ASSERT_TRUE(plat::is_window(canvas));
        DriveWorkbench();
        const int W = CanvasViewWidth(display), H = CanvasViewHeight(display);
        const NetDisplayLayout d = NetDisplayPlace(*gCurrentNetwork, W, H);
        ASSERT_TRUE(d.drawn);
        ExpectMarkersDrawn(canvas, d, W, H);
    }
}

// A recurrent network built right after a Kohonen map starts, like a
// perceptron, from random weights: its hidden units differ, so training can
// tell them apart.
TEST_F(TypesScreen, ARecurrentNetworkAfterAKohonenMapStartsFromRandomWeights)
{
    const auto byName = [](const char* name) {
        return *std::find_if(std::begin(kTypes), std::end(kTypes),
                             [name](const TypeCase& c) { return std::string(c.name) == name; });
    };
    TypeCase recurrent = byName("SimpleRecurrent");
    // The map's width moves on to the last layer of the table: typed anew.
    recurrent.cells.push_back({2 * 2 + 1, "1"});
    for (const TypeCase& c : {byName("Kohonen"), recurrent}) {
        SCOPED_TRACE(c.name);
        std::string box;
        pt::answer_modal([&box](plat::Window b) {
            box = pt::message_box_text(b);
            plat::destroy_window(b);
        });
        OpenDialogAndCreate(c);
        EXPECT_EQ(box, "");
    }
    ASSERT_TRUE(gCurrentNetwork && gCurrentNetwork->type == kNetRecurrent);
    const Network& net = *gCurrentNetwork;
    for (int l = 1; l < net.LayerCount(); ++l) {
        SCOPED_TRACE(l);
        const LayerConnection& free = net.layers[l].connections[l - 1];
        ASSERT_TRUE(free.Connected() && !free.fixed);
        for (int d = 0; d < free.destinationUnits; ++d) {
            const double* row = free.Row(d);
            EXPECT_TRUE(std::any_of(row, row + free.sourceUnits, [](double w) { return w != 0.0; })) << "unit " << d;
            for (int e = 0; e < d; ++e)
                EXPECT_FALSE(std::equal(row, row + free.sourceUnits, free.Row(e))) << "units " << e << " and " << d;
        }
    }
}

// The map's display width typed in the network window lays it out anew;
// a width above the unit count is taken as the unit count.
TEST_F(TypesScreen, AKohonenMapTakesTheWidthTypedInTheNetworkWindow)
{
    ASSERT_TRUE(ChooseMenuItem(kDialog));
    KagParameter* type = Shown("newnet_type");
    KagParameter* commit = Shown("newnet_commit");
    ASSERT_TRUE(type && commit);
    ClickItem(type->control, kDesignKohonen);
    pt::click(commit->control, {5, 5});
    DriveWorkbench();
    ASSERT_TRUE(gCurrentNetwork && gCurrentNetwork->type == kNetKohonen);
    KagParameter* display = KagFindParameter("net_display");
    const plat::Window canvas = CanvasWindow(display);
    ASSERT_TRUE(plat::is_window(canvas));
    const int W = CanvasViewWidth(display), H = CanvasViewHeight(display);

    TypeIntoField("net_layer", "2");
    ASSERT_EQ(gNetLayerUnits, 20);
    TypeIntoField("net_layer_width", "5");
    EXPECT_EQ(gCurrentNetwork->layers[1].width, 5);
    DriveWorkbench();
    NetDisplayLayout d = NetDisplayPlace(*gCurrentNetwork, W, H);
    ASSERT_TRUE(d.drawn);
    EXPECT_EQ(d.gridRows[1], 4) << "20 units five to a row";
    std::set<int> columns;
    for (const NetDisplayMarker& m : d.markers)
        if (m.layer == 1) columns.insert(m.x);
    EXPECT_EQ(columns.size(), 5u);
    ExpectMarkersDrawn(canvas, d, W, H);
    {
        const fs::path dir = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts";
        fs::create_directories(dir);
        EXPECT_EQ(pt::save_window_png(canvas, (dir / "net_display_KohonenWidth5.png").string()), 1);
    }

    TypeIntoField("net_layer_width", "50");
    EXPECT_EQ(gNetLayerWidth, 20);
    EXPECT_EQ(gCurrentNetwork->layers[1].width, 20);
    DriveWorkbench();
    d = NetDisplayPlace(*gCurrentNetwork, W, H);
    ASSERT_TRUE(d.drawn);
    EXPECT_EQ(d.gridRows[1], 1) << "one row of the whole map";
    ExpectMarkersDrawn(canvas, d, W, H);
}

}  // namespace
