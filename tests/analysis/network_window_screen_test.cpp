// The new-network dialog and the network window in the running workbench on
// the headless screen: a network built from the dialog's layer table with
// its Create button, and its diagram drawn in the network window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/analysis_views.h"
#include "analysis/net_display.h"
#include "analysis/newnet_dialog.h"
#include "documents/pattern_commands.h"
#include "engine/network/conversion_tables.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "files/pattern_file_path.h"
#include "gui/binding_table.h"
#include "gui/menu_tree.h"
#include "gui/parameter_values.h"
#include "gui/registry_settings.h"
#include "gui/window_list.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/canvas_view.h"
#include "views/matrix_view.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

constexpr plat::Colour kWhite = 0xffffff;
constexpr plat::Colour kBlack = 0x000000;

class NetworkWindowScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-network-window-", folder), 0); }
    void TearDown() override
    {
        gNetworkModified = 0;
        StopTestWorkbench(folder);
    }
    static void Choose(const std::string& path) { ASSERT_TRUE(ChooseMenuItem(path)) << path; }
    fs::path folder;
};

TEST_F(NetworkWindowScreen, TheDialogBuildsItsLayerTableAndTheNetworkWindowDrawsIt)
{
    Choose("&File/New Ne&twork...");
    KagParameter* commit = KagFindParameter("newnet_commit");
    KagParameter* table = KagFindParameter("no_layers_matrix");
    ASSERT_TRUE(commit && table);
    ASSERT_TRUE(plat::is_window(commit->control)) << "the dialog is open";
    TypeIntoField("newnet_inputs", "3");
    gNewnetTypeChoice.value = kDesignMlp;  // as chosen in the list
    KaParameter* type = KagBindingByName("newnet_type");
    ASSERT_NE(type, nullptr);
    type->handler(type);
    DriveWorkbench();
    TypeIntoField("newnet_no_layers", "3");
    EXPECT_EQ(gNewnetLayerUnits[0], 3);
    EXPECT_EQ(gNewnetLayerUnits[1], 2) << "(3 + 1) / 2 advised";
    // The hidden layer's row of the table: 4 units, two to a row.
    TypeIntoMatrixCell(table, 1 * 2 + 0, "4");
    TypeIntoMatrixCell(table, 1 * 2 + 1, "2");
    EXPECT_EQ(gNewnetLayerUnits[1], 4);
    EXPECT_EQ(gNewnetLayerWidths[1], 2);

    pt::click(commit->control, {5, 5});
    DriveWorkbench();
    ASSERT_TRUE(gCurrentNetwork) << "Create builds the network";
    const Network& net = *gCurrentNetwork;
    ASSERT_EQ(net.LayerCount(), 3);
    EXPECT_EQ(net.layers[0].units, 3);
    EXPECT_EQ(net.layers[1].units, 4);
    EXPECT_EQ(net.layers[1].width, 2);
    EXPECT_EQ(net.layers[2].units, 1);

    KagParameter* display = KagFindParameter("net_display");
    ASSERT_NE(display, nullptr);
    const plat::Window canvas = CanvasWindow(display);
    ASSERT_TRUE(plat::is_window(canvas)) << "the new network is shown";
    DriveWorkbench();
    const NetDisplayLayout d = NetDisplayPlace(net, CanvasViewWidth(display), CanvasViewHeight(display));
    ASSERT_TRUE(d.drawn);
    EXPECT_EQ(d.gridRows[1], 2) << "four units two to a row";
    const fs::path picture = fs::path(SORVEX_PROGRAM_DIR) / ".." / "network_display.png";
    EXPECT_EQ(pt::save_window_png(canvas, picture.string()), 1);

    // Every marker: a black outline around a white inside (the outputs are
    // 0); inputs are triangles pointing right, the others squares.
    for (const NetDisplayMarker& m : d.markers) {
        const plat::Point edge = m.layer == 0 ? plat::Point{m.x - d.half, m.y} : plat::Point{m.x, m.y - d.half};
        EXPECT_EQ(At(canvas, edge.x, edge.y), kBlack) << m.layer << "/" << m.unit;
        EXPECT_EQ(At(canvas, m.x - 2, m.y), kWhite) << m.layer << "/" << m.unit;
    }
    // A connection is drawn halfway between an input and a hidden unit.
    const NetDisplaySegment& line = d.connections.front();
    const int midX = (line.x1 + line.x2) / 2, midY = (line.y1 + line.y2) / 2;
    int dark = 0;
    for (int dy = -1; dy <= 1; ++dy) dark += At(canvas, midX, midY + dy) == kBlack;
    EXPECT_GE(dark, 1);
    // The pin of the first input lies left of the input layer.
    ASSERT_FALSE(d.pinCircles.empty());
    EXPECT_EQ(At(canvas, d.pinCircles[0].x1 - 4, d.pinCircles[0].y1), kBlack);

    // With unit colours on, a positive output tints its marker red.
    gColorUnits = 1;
    gCurrentNetwork->layers[2].outputs[0] = 1.0;
    CanvasRedraw(display);
    DriveWorkbench();
    const NetDisplayMarker& out = d.markers.back();
    ASSERT_EQ(out.layer, 2);
    const plat::Colour tint = At(canvas, out.x - 2, out.y);
    EXPECT_NE(tint, kWhite);
    EXPECT_GT((tint >> 16) & 0xff, (tint >> 8) & 0xff) << "red over green";
    gColorUnits = 0;
    CanvasRedraw(display);
    DriveWorkbench();
    EXPECT_EQ(At(canvas, out.x - 2, out.y), kWhite);
}

// The dialog opened on a loaded pattern set shows that set's variables at
// once; opened again while it is up, it keeps what was typed into it.
TEST_F(NetworkWindowScreen, TheDialogOpensOnThePatternSetsVariables)
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    Choose("&File/New Ne&twork...");
    EXPECT_EQ(gNewnetInputs, 4);
    EXPECT_EQ(gNewnetOutputs, 1);
    ASSERT_EQ(gNewnetVarCount, 5);
    EXPECT_EQ(gNewnetVarNames[0], "sepal_length");
    EXPECT_EQ(gNewnetPrepostMatrix.rows, 5);
    EXPECT_EQ(gNewnetLayerUnits[0], 4) << "the input layer follows the inputs";

    gNewnetVarConversion[0] = kConvMeanSd;  // as if chosen in the conversions table
    Choose("&File/New Ne&twork...");
    EXPECT_EQ(gNewnetVarConversion[0], kConvMeanSd) << "an open dialog is only brought forward";
    gCurrentPatternSet.reset();
}

// The pre- and post-processing editor takes an input away: the network
// window's Units field shows the input layer's new count at once.
TEST_F(NetworkWindowScreen, TheUnitsFieldFollowsTheInputsThePreAndPostProcessingEditorChanged)
{
    std::filesystem::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", folder / "iris.pat");
    OpenPatternThroughDialog(folder / "iris.pat");
    ASSERT_TRUE(gCurrentPatternSet);
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetType = kDesignMlp;
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = 3;
    ASSERT_EQ(NewNetworkBuild(), 1);
    Choose("&Statistics/&Network...");
    TypeIntoField("net_layer", "1");
    KagParameter* units = FindRecordIn("net_layer_units", "&Statistics/&Network...");
    ASSERT_TRUE(units && plat::is_window(units->control));
    const int before = gCurrentNetwork->layers[0].units;
    EXPECT_EQ(plat::get_window_text(units->control), std::to_string(before));
    Choose("&Train/&Pre- and Post-processing...");
    TypeIntoField("norm_inputs", std::to_string(gCurrentNetwork->io.inputs - 1).c_str());
    ASSERT_LT(gCurrentNetwork->layers[0].units, before);
    EXPECT_EQ(plat::get_window_text(units->control), std::to_string(gCurrentNetwork->layers[0].units));
}

}  // namespace
