// The network window without a screen: where the diagram puts units,
// connections and pins, what the weights matrix shows and edits, and the
// commands that change the selected layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/net_display.h"
#include "analysis/run_results.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/core/text_lines.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "platform/display_scale.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "tests/support/alloc_probe.h"
#include "tests/support/net_builder.h"
#include "tests/support/scale_setting.h"
#include "tests/support/sink_recorder.h"

namespace {

// Numeric variables, one unit each, as a network file would describe them.
void GiveVariables(Network& net, int inputs, int outputs)
{
    IoRecord& io = net.io;
    io.inputs = inputs;
    io.outputs = outputs;
    io.inputUnits = inputs;
    io.outputUnits = outputs;
    // The lists below have one entry per variable, inputs first and then outputs, so each is sized
    // to the sum of both.
    const auto n = static_cast<std::size_t>(inputs + outputs);
    io.conversion.assign(n, 0.0);
    io.missingPolicy.assign(n, 0.0);
    io.parameter1.assign(n, 0.0);
    io.parameter2.assign(n, 1.0);
    io.scale.assign(n, 1.0);
    io.shift.assign(n, 0.0);
    io.names.assign(n, std::string());
    io.nominalValues.assign(n, {});
    io.substitutes.assign(static_cast<std::size_t>(inputs + outputs), 0.0);
}

// Collects one layer's markers in the order they were placed. The pointers lead into d.markers, so
// the layout must outlive the result and stay unchanged while it is used.
std::vector<const NetDisplayMarker*> MarkersOf(const NetDisplayLayout& d, int layer)
{
    std::vector<const NetDisplayMarker*> out;
    for (const NetDisplayMarker& m : d.markers)
        if (m.layer == layer) out.push_back(&m);
    return out;
}

TEST(NetDisplayPlace, ColumnsOfUnitsAreCentredWithPinsBesideTheOuterLayers)
{
    Network net = BuildChain({{2}, {3}, {1}});
    GiveVariables(net, 2, 1);
    // Canvas 600 x 300: 280 below the title, at most 13 rows, half-size 10,
    // pitch 30, gap 150, total width 300 starting at x 150.
    const NetDisplayLayout d = NetDisplayPlace(net, 600, 300);
    ASSERT_TRUE(d.drawn);
    EXPECT_EQ(d.half, 10);
    EXPECT_EQ(d.pitch, 30);
    EXPECT_EQ(d.mostRows, 13);
    EXPECT_EQ(d.firstX, (std::vector<int>{150, 300, 450}));
    ASSERT_EQ(d.markers.size(), 6u);
    // Every column is centred on y 160, which is 20 for the title plus half of the remaining 280.
    // Two units lie half a pitch to either side, at 145 and 175; three lie at 130, 160 and 190.
    const auto input = MarkersOf(d, 0), hidden = MarkersOf(d, 1), output = MarkersOf(d, 2);
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[0]->y, 145);
    EXPECT_EQ(input[1]->y, 175);
    ASSERT_EQ(hidden.size(), 3u);
    EXPECT_EQ(hidden[0]->y, 130);
    EXPECT_EQ(hidden[2]->y, 190);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0]->y, 160);
    // Each unit is joined to every unit of the layer before it: 6 lines into the hidden layer and
    // 3 into the output.
    EXPECT_EQ(d.connections.size(), 2u * 3u + 3u * 1u);
    // One circle per variable, 16 pixels outside the layers' edges.
    ASSERT_EQ(d.pinCircles.size(), 3u);
    EXPECT_EQ(d.pinCircles[0].x1, 150 - 10 - 16);
    EXPECT_EQ(d.pinCircles[0].y1, 145);
    EXPECT_EQ(d.pinCircles[1].y1, 175);
    EXPECT_EQ(d.pinCircles[2].x1, 450 + 10 + 16);
    EXPECT_EQ(d.pinCircles[2].y1, 160);
}

// At twice the design's scale a canvas twice as large holds the same
// diagram with every length doubled: the title's band, the units, their
// spacing and the pins.
TEST(NetDisplayPlace, AtTwiceTheScaleEveryLengthDoubles)
{
    Network net = BuildChain({{2}, {3}, {1}});
    GiveVariables(net, 2, 1);
    // Taken before the scale is changed, so this is the layout to compare with.
    const NetDisplayLayout one = NetDisplayPlace(net, 600, 300);
    NetDisplayLayout two;
    {
        // The setting lasts to the end of this block, so the screen is reset and the layout taken
        // inside it. The assertion makes sure that the scale is in force first; otherwise the
        // comparison below would say little.
        const ScaleSetting setting("2");
        plat::testing::reset({1600, 1200});
        ASSERT_EQ(plat::scaled(1), 2);
        two = NetDisplayPlace(net, 1200, 600);
        plat::close_screen();
    }
    ASSERT_TRUE(one.drawn && two.drawn);
    EXPECT_EQ(two.half, 2 * one.half);
    EXPECT_EQ(two.pitch, 2 * one.pitch);
    // This is a count and not a length: twice the height at twice the pitch holds the same number
    // of rows.
    EXPECT_EQ(two.mostRows, one.mostRows);
    EXPECT_EQ(two.total, 2 * one.total);
    ASSERT_EQ(two.markers.size(), one.markers.size());
    for (std::size_t k = 0; k < one.markers.size(); ++k) {
        EXPECT_EQ(two.markers[k].x, 2 * one.markers[k].x) << k;
        EXPECT_EQ(two.markers[k].y, 2 * one.markers[k].y) << k;
    }
    // The sizes are compared first, which keeps b[k] within bounds. Both ends of each segment must
    // double exactly, with no allowance for rounding.
    const auto doubled = [](const std::vector<NetDisplaySegment>& a, const std::vector<NetDisplaySegment>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (b[k].x1 != 2 * a[k].x1 || b[k].y1 != 2 * a[k].y1 || b[k].x2 != 2 * a[k].x2 || b[k].y2 != 2 * a[k].y2)
                return false;
        return true;
    };
    EXPECT_TRUE(doubled(one.pinLines, two.pinLines));
    EXPECT_TRUE(doubled(one.pinCircles, two.pinCircles));
    // and a canvas too small for the design at the scale draws nothing
    {
        const ScaleSetting setting("2");
        plat::testing::reset({1600, 1200});
        // The smallest width of 50 doubles to 100 at this scale, and the limit itself is still
        // accepted.
        EXPECT_FALSE(NetDisplayPlace(net, 99, 600).drawn);
        EXPECT_TRUE(NetDisplayPlace(net, 100, 600).drawn);
        plat::close_screen();
    }
}

TEST(NetDisplayPlace, GridLayersFillColumnsTopToBottomAndLinesReachOnlyDrawnUnits)
{
    struct Case {
        int units, width, rows;
    };
    // The row count is units divided by width, rounded up: 7 units in 3 columns need 3 rows, and
    // 25 in 5 columns need 5.
    for (const Case c : {Case{7, 3, 3}, Case{25, 5, 5}}) {
        Network net = BuildChain({{2}, {c.units}}, kNetKohonen);
        net.layers[1].width = c.width;
        const NetDisplayLayout d = NetDisplayPlace(net, 700, 400);
        ASSERT_TRUE(d.drawn);
        EXPECT_EQ(d.gridRows[1], c.rows);
        const auto map = MarkersOf(d, 1);
        ASSERT_EQ(static_cast<int>(map.size()), c.units) << c.units;
        // Both inputs reach each map unit, which makes 14 lines for 7 units and 50 for 25. Empty
        // places in the grid get none.
        EXPECT_EQ(d.connections.size(), static_cast<std::size_t>(2 * c.units));
        // The last unit opens the last column: first row, rightmost.
        const NetDisplayMarker* last = map.back();
        EXPECT_EQ(last->unit, c.units - 1);
        EXPECT_EQ(last->x, d.firstX[1] + (c.width - 1) * d.pitch);
        // With 7 units the columns hold 0 to 2, 3 to 5 and then 6 alone, so the last unit is level
        // with the first. With 25 the last column is full and unit 24 stands at its foot, four
        // pitches lower.
        EXPECT_EQ(last->y, MarkersOf(d, 1).front()->y + (c.units == 7 ? 0 : (c.rows - 1) * d.pitch));
    }
}

TEST(NetDisplayPlace, ALayerTallerThanTheCanvasShowsItsFirstAndLastRowsAroundDots)
{
    Network net = BuildChain({{40}, {2}});
    GiveVariables(net, 40, 2);
    // 180 pixels below the title: at most 7 rows, the fourth of them dots.
    const NetDisplayLayout d = NetDisplayPlace(net, 600, 200);
    ASSERT_TRUE(d.drawn);
    EXPECT_EQ(d.mostRows, 7);
    // Rows count from 0. Rows 0 to 2 show units 0 to 2, row 3 holds the dots, and rows 4 to 6 show
    // the last three units, 37 to 39.
    EXPECT_EQ(d.elisionRow[0], 3);
    std::vector<int> units;
    int dots = 0;
    for (const NetDisplayMarker* m : MarkersOf(d, 0)) {
        if (m->elision) ++dots;
        else units.push_back(m->unit);
    }
    EXPECT_EQ(dots, 1);
    EXPECT_EQ(units, (std::vector<int>{0, 1, 2, 37, 38, 39}));
    EXPECT_EQ(d.connections.size(), 6u * 2u) << "the dots are not joined";
    // Variables wholly among the elided rows get no pin.
    int inputPins = 0;
    // Adds one for each circle left of the first layer, which passes over the output pins on the
    // right. Of the 40 input variables, the six with a drawn unit remain.
    for (const NetDisplaySegment& c : d.pinCircles) inputPins += c.x1 < d.firstX[0];
    EXPECT_EQ(inputPins, 6);
}

TEST(NetDisplayPlace, NothingIsPlacedOnACanvasTooSmall)
{
    const Network net = BuildChain({{2}, {1}});
    // The limit of 50 pixels holds for width and height separately, and 50 itself is enough.
    EXPECT_FALSE(NetDisplayPlace(net, 49, 300).drawn);
    EXPECT_FALSE(NetDisplayPlace(net, 300, 49).drawn);
    EXPECT_TRUE(NetDisplayPlace(net, 50, 50).drawn);
}

// A current 2-3-1 perceptron with known weights and thresholds.
class NetworkWindow : public testing::Test {
protected:
    void SetUp() override
    {
        gInteractive = 1;
        MsgFreeFile();
        gCurrentNetwork = std::make_unique<Network>(BuildChain({{2}, {3}, {1}}));
        Network& net = *gCurrentNetwork;
        GiveVariables(net, 2, 1);
        // Each row belongs to a receiving unit and each entry to a source. The tens digit names
        // the hidden unit and the ones digit the input, so 12 is input 2 into hidden unit 1.
        SetRows(net, 1, {{11, 12}, {21, 22}, {31, 32}});
        SetRows(net, 2, {{5, 6, 7}});
        net.layers[1].thresholds = {0.1, 0.2, 0.3};
        net.layers[2].thresholds = {0.9};
        gNetWeightsShown.value = 0;
        // The selected layer counts from 1 while layers counts from 0, so 2 is the hidden layer,
        // layers[1].
        gNetLayer = 2;
        gNetworkModified = 0;
        // Fills the matrices and fields from the network and the selected layer, so it has to come
        // after both are set. Tests that change either one call it again before they read the
        // views.
        SelectNetworkLayer(nullptr);
    }
    // The network, the selection and the run results are globals, so they are put back or released
    // here.
    void TearDown() override
    {
        gCurrentNetwork.reset();
        gNetWeightsShown.value = 0;
        gNetLayer = 1;
        gNetworkModified = 0;
        FreeRunAllResults();
    }
    // Reads a cell of the weights matrix, whose cells are numbered row by row: with 3 columns, row
    // 2 and column 1 make index 7. A null cell gives -999, which matches none of the fixture's
    // weights or thresholds.
    static double Cell(int row, int column)
    {
        const double* p = gNetWeightsMatrix.cell(&gNetWeightsMatrix, row * gNetWeightsMatrix.columns + column);
        return p ? *p : -999.0;
    }
    // Results of a pass over the cases, which a change of the network must drop.
    static void PretendResults()
    {
        gRunResults = {1.0, 2.0};
        gRunResultRows = 2;
        gRunResultColumns = 1;
        // Cleared so that a later value of 1 can come from nothing but the command under test.
        gNetworkModified = 0;
    }
};

TEST_F(NetworkWindow, TheLayerViewShowsThresholdsThenTheWeightsFromTheLayerBefore)
{
    EXPECT_EQ(gNetWeightsMatrix.columns, 3);
    EXPECT_EQ(gNetWeightsMatrix.rows, 3);
    // Row 0 holds the thresholds, and the rows after it the sources. Cell (1, 0) is input 1 into
    // hidden unit 1, and cell (2, 2) is input 2 into hidden unit 3.
    EXPECT_EQ(Cell(0, 1), 0.2);
    EXPECT_EQ(Cell(1, 0), 11);
    EXPECT_EQ(Cell(2, 2), 32);
    EXPECT_EQ(NetWeightsMatrixMarkTest(&gNetWeightsMatrix, 1), 1);
    EXPECT_EQ(gNetActivationsMatrix.rows, 3);
    EXPECT_EQ(gNetActivationsBar.count, 3);
    EXPECT_EQ(gNetLayerUnits, 3);

    gNetLayer = 1;
    SelectNetworkLayer(nullptr);
    EXPECT_EQ(gNetWeightsMatrix.rows, 0) << "the input layer has no threshold row and no sources";
    EXPECT_EQ(NetWeightsMatrixMarkTest(&gNetWeightsMatrix, 1), 0);
}

TEST_F(NetworkWindow, TheAllWeightsViewLeavesPairsOfUnjoinedUnitsEmptyAndUneditable)
{
    gNetWeightsShown.value = 1;
    SelectNetworkLayer(nullptr);
    // Columns: the 3 hidden units and the output; rows: thresholds, then the
    // 2 inputs and 3 hidden units as sources.
    ASSERT_EQ(gNetWeightsMatrix.columns, 4);
    // One row of thresholds, 2 inputs and 3 hidden units make 6. The output is no source, so it
    // has a column but no row.
    ASSERT_EQ(gNetWeightsMatrix.rows, 6);
    EXPECT_EQ(Cell(0, 3), 0.9);
    EXPECT_EQ(Cell(2, 0), 12) << "input 2 into hidden unit 1";
    // Row 4 comes after the thresholds, the two inputs and hidden unit 1.
    EXPECT_EQ(Cell(4, 3), 6) << "hidden unit 2 into the output";
    // An input straight into the output: no weight joins them.
    double* orphan = gNetWeightsMatrix.cell(&gNetWeightsMatrix, 1 * 4 + 3);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(*orphan, kMissingValue);
    std::string text;
    gNetWeightsMatrix.formatCell(&gNetWeightsMatrix, 1 * 4 + 3, text);
    EXPECT_EQ(text, "");
    *orphan = 4.0;
    // Asking for the cell again gives the missing value, not the 4.0 just written, and the real
    // weight checked next is untouched. The pointer does not lead into the network's weights.
    EXPECT_EQ(Cell(1, 3), kMissingValue) << "an edit of an empty cell is lost";
    EXPECT_EQ(Cell(4, 3), 6);

    SinkRecorder shown;
    // Columns stand for the units of several layers in this view, and an insert is refused with a
    // message and a result of 0.
    EXPECT_EQ(NetWeightsMatrixInsertColumns(nullptr, 0, 1), 0);
    EXPECT_EQ(shown.Numbers(), std::vector<int>{184});
}

TEST_F(NetworkWindow, AColumnTitleNamesItsUnitAndEditingItRenamesTheUnit)
{
    // Returns the unit's own name string in the network, not a copy, so a write through it shows
    // at once in both matrices. The pointer must not be used after the network is released.
    std::string* slot = gNetWeightsMatrix.editableColumnName(&gNetWeightsMatrix, 1);
    ASSERT_NE(slot, nullptr);
    *slot = "middle";
    EXPECT_EQ(gCurrentNetwork->layers[1].unitNames[1], "middle");
    EXPECT_STREQ(gNetWeightsMatrix.columnName(&gNetWeightsMatrix, 1), "middle");
    EXPECT_STREQ(gNetActivationsMatrix.rowName(&gNetActivationsMatrix, 1), "middle");
    gCurrentNetwork.reset();
    // Asked again without a network, the call must give null and not the address of a name that is
    // gone.
    EXPECT_EQ(gNetWeightsMatrix.editableColumnName(&gNetWeightsMatrix, 1), nullptr);
}

TEST_F(NetworkWindow, UnitInsertsAndDeletesAreRefusedWhereTheVariablesOrTheTypeFixTheCount)
{
    struct Case {
        // Layers count from 1, and a negative count deletes that many units starting at the given
        // position.
        int type, layer, at, count, message;
    };
    // Layers 1 and 3 of the perceptron are its input and output, whose sizes follow the variables.
    // Taking 3 units from layer 2 would leave the hidden layer empty. The last entry tries to add
    // a unit to the third layer of a probabilistic network.
    const Case cases[] = {
        {kNetMlp, 1, 0, -1, 169}, {kNetMlp, 3, 0, -1, 170}, {kNetMlp, 1, 0, 1, 172},
        {kNetMlp, 3, 0, 1, 173},  {kNetMlp, 2, 0, -3, 171}, {kNetProbabilistic, 3, 0, 1, 186},
    };
    for (const Case& c : cases) {
        // A refused command leaves the network alone, so the first five entries can share one. The
        // last entry replaces it, and so has to stay at the end.
        gCurrentNetwork->type = c.type;
        if (c.type == kNetProbabilistic) {
            // A fourth layer so that the kernel layer is not the last.
            *gCurrentNetwork = BuildChain({{2}, {3}, {2}, {1}}, kNetProbabilistic);
            GiveVariables(*gCurrentNetwork, 2, 1);
        }
        gNetLayer = c.layer;
        // The insert works on the layer shown, so the view is refreshed after the network and the
        // selection change.
        SelectNetworkLayer(nullptr);
        const int before = gCurrentNetwork->layers[c.layer - 1].units;
        SinkRecorder shown;
        EXPECT_EQ(NetWeightsMatrixInsertColumns(nullptr, c.at, c.count), 0) << c.message;
        EXPECT_EQ(shown.Numbers(), std::vector<int>{c.message});
        EXPECT_EQ(gCurrentNetwork->layers[c.layer - 1].units, before);
    }
}

TEST_F(NetworkWindow, ChangingTheUnitCountResizesTheLayerDropsResultsAndMarksTheNetwork)
{
    // Results and a cleared flag are put in place before each resize, since the first one drops
    // the results and sets the flag.
    PretendResults();
    gNetLayerUnits = 5;
    OnNetLayerUnits(nullptr);
    EXPECT_EQ(gCurrentNetwork->layers[1].units, 5);
    EXPECT_EQ(gNetWeightsMatrix.columns, 5);
    EXPECT_EQ(gNetLayerUnits, 5);
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_TRUE(gRunResults.empty());
    // The output layer's connection 1 comes from the hidden layer. It must grow along with it, or
    // the new units would have no weights into the output.
    EXPECT_EQ(gCurrentNetwork->layers[2].connections[1].sourceUnits, 5);

    PretendResults();
    gNetLayerUnits = 0;  // raised to 1: the last four units go
    OnNetLayerUnits(nullptr);
    EXPECT_EQ(gCurrentNetwork->layers[1].units, 1);
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_TRUE(gRunResults.empty());
}

TEST_F(NetworkWindow, TheMapOfAKohonenNetworkGrowsAndShrinks)
{
    *gCurrentNetwork = BuildChain({{2}, {4}}, kNetKohonen);
    GiveVariables(*gCurrentNetwork, 2, 1);
    gNetLayer = 2;
    SelectNetworkLayer(nullptr);
    // The map is the last layer, yet its size can change freely, unlike a perceptron's output
    // layer. The two steps take it from 4 units up to 9 and then down to 2.
    for (const int units : {9, 2}) {
        PretendResults();
        gNetLayerUnits = units;
        OnNetLayerUnits(nullptr);
        EXPECT_EQ(gCurrentNetwork->layers[1].units, units);
        EXPECT_EQ(gNetworkModified, 1);
        EXPECT_TRUE(gRunResults.empty());
    }
}

TEST_F(NetworkWindow, AUnitInsertThatRunsOutOfMemoryIsReportedAndLeavesTheLayer)
{
    gNetLayerUnits = 6;
    SinkRecorder shown;
    {
        // The probe lives in this inner block alone, so the recorder made before it and the checks
        // after it are not affected by the failing allocation.
        allocprobe::Probe fail(allocprobe::FailOnly{1});
        NetWeightsMatrixInsertColumns(nullptr, 3, 3);
    }
    EXPECT_EQ(shown.Numbers(), std::vector<int>{20});
    // A failed insert leaves no trace: the layer, the matrix and the modified flag are as they
    // were, with no half-grown layer.
    EXPECT_EQ(gCurrentNetwork->layers[1].units, 3);
    EXPECT_EQ(gNetWeightsMatrix.columns, 3);
    EXPECT_EQ(gNetworkModified, 0);
}

TEST_F(NetworkWindow, ARefusedUnitCountShowsTheLayerAsItIs)
{
    gNetLayer = 1;
    SelectNetworkLayer(nullptr);
    gNetLayerUnits = 4;
    SinkRecorder shown;
    OnNetLayerUnits(nullptr);
    EXPECT_EQ(shown.Numbers(), std::vector<int>{172});
    // The typed 4 is replaced by the real count of 2, so the field does not show a size that the
    // layer never got.
    EXPECT_EQ(gNetLayerUnits, 2);
    EXPECT_EQ(gNetworkModified, 0);
}

TEST_F(NetworkWindow, TheWidthIsClampedToTheUnitsAndIsAChangeToSave)
{
    PretendResults();
    gNetLayerWidth = 9;
    OnNetLayerWidth(nullptr);
    // The width stays between 1 and the layer's unit count: 9 becomes 3 here, and 0 becomes 1
    // below.
    EXPECT_EQ(gNetLayerWidth, 3);
    EXPECT_EQ(gCurrentNetwork->layers[1].width, 3);
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_TRUE(gRunResults.empty());
    gNetLayerWidth = 0;
    OnNetLayerWidth(nullptr);
    EXPECT_EQ(gCurrentNetwork->layers[1].width, 1);
}

TEST_F(NetworkWindow, TheLayerSelectionIsClampedToTheNetwork)
{
    // Each pair is a typed layer and the one expected: 0 rises to the first layer, and 9 falls to
    // the last of three.
    for (const auto& [typed, shown] : {std::pair{0, 1}, std::pair{9, 3}}) {
        gNetLayer = typed;
        SelectNetworkLayer(nullptr);
        EXPECT_EQ(gNetLayer, shown);
    }
}

TEST_F(NetworkWindow, ACellEditIsAChangeThatRestartsTraining)
{
    PretendResults();
    gEpochCount = 12;
    // Cells are edited through plain pointers, which tell nobody of the change. This hook is what
    // marks the network, drops the results and sets the epoch count back to 0.
    gNetWeightsMatrix.afterCellEdit(nullptr);
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_EQ(gEpochCount, 0);
    EXPECT_TRUE(gRunResults.empty());
}

TEST_F(NetworkWindow, WithoutANetworkTheFieldsSayNoNetworkAndTheViewsEmpty)
{
    gCurrentNetwork.reset();
    gNetLayer = 2;
    SinkRecorder shown;
    SelectNetworkLayer(nullptr);
    OnNetLayerUnits(nullptr);
    OnNetLayerWidth(nullptr);
    // Each of the three commands reports the missing network once.
    EXPECT_EQ(shown.Numbers(), (std::vector<int>{1, 1, 1}));
    // SetUp filled these views from a network, so the zeros show that the selection empties them
    // and not that they were never filled.
    EXPECT_EQ(gNetLayer, 1);
    EXPECT_EQ(gNetWeightsMatrix.columns, 0);
    EXPECT_EQ(gNetActivationsMatrix.rows, 0);
    EXPECT_EQ(gNetActivationsBar.count, 0);
    // With no network the cell function gives null, which is why callers such as Cell check the
    // pointer first.
    EXPECT_EQ(NetWeightsMatrixCell(&gNetWeightsMatrix, 0), nullptr);
}

}  // namespace
