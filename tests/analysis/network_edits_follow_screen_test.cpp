// What names the current network's layers and shape follows the network as
// the user edits it in place, on the headless screen: the main title after
// each structure edit, the cluster scatter's unit axes after another layer
// is chosen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "analysis/analysis_views.h"
#include "analysis/net_display.h"
#include "analysis/cluster_scatter.h"
#include "analysis/sensitivity.h"
#include "documents/network_follow.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "gui/shell_globals.h"
#include "gui/window_list.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "tests/support/test_workbench.h"
#include "views/bar_chart.h"
#include "views/matrix_layout.h"
#include "views/matrix_model.h"
#include "views/matrix_view.h"
#include "views/view_frame.h"

namespace {

namespace fs = std::filesystem;

class NetworkEditsFollowScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-network-edits-", folder), 0);
        OpenIrisWithPerceptron(folder, 6);
        DriveWorkbench();
    }
    void TearDown() override
    {
        gClusterXtype.value = 0;
        gClusterX = 1;
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gNetworkModified = gPatternsModified = gNetbankModified = 0;
        StopTestWorkbench(folder);
    }
    // A fresh 4-6-3 perceptron of the iris flowers.
    static void BuildPerceptron()
    {
        NetDesignSetupVars(gCurrentPatternSet.get());
        gNewnetType = kDesignMlp;
        gNewnetNoLayers = 3;
        gNewnetLayerUnits[1] = 6;
        ASSERT_EQ(NewNetworkBuild(), 1);
        DriveWorkbench();
    }
    static void ClickButton(const char* name)
    {
        KagParameter* r = KagFindParameter(name);
        ASSERT_TRUE(r && plat::is_window(r->control)) << name;
        plat::testing::click(r->control, {5, 5});
        DriveWorkbench();
    }
    static void OpenWindowOf(const char* name)
    {
        KagParameter* r = KagFindParameter(name);
        ASSERT_NE(r, nullptr) << name;
        ASSERT_TRUE(ChooseMenuItem(r->location)) << r->location;
    }
    static std::string MainTitle() { return plat::get_window_text(gMainWindow); }
    fs::path folder;
};

// Each edit that changes the layers in place retitles the frame with the
// network's new shape, as loading and building do.
TEST_F(NetworkEditsFollowScreen, TheMainTitleFollowsEveryStructureEdit)
{
    struct Edit {
        const char* what;
        std::function<void()> run;
        const char* shape;  // of the network afterwards
    };
    const Edit edits[] = {
        {"units typed",
         [] {
             OpenWindowOf("net_layer_units");
             TypeIntoControl("net_layer", "2");
             TypeIntoControl("net_layer_units", "4");
         },
         "4:4-4-3:1"},
        {"a layer deleted",
         [] {
             OpenWindowOf("net_layer_delete");
             gNetLayer = 2;
             ClickButton("net_layer_delete");
         },
         "4:4-3:1"},
        {"hidden units pruned",
         [] {
             OpenWindowOf("weigend_prune_hidden");
             gWeigendFanout = 1e9;  // every weight counts as none
             ClickButton("weigend_prune_hidden");
         },
         "4:4-1-3:1"},
        {"the pre/post counts changed",
         [] {
             OpenWindowOf("norm_inputs");
             TypeIntoControl("norm_inputs", "3");
         },
         "3:3-6-3:1"},
    };
    const double fanout = gWeigendFanout;
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        BuildPerceptron();
        ASSERT_NE(MainTitle().find("4:4-6-3:1"), std::string::npos) << MainTitle();
        e.run();
        ASSERT_EQ(FormatNetworkShape(), e.shape) << "the edit changed the network";
        EXPECT_NE(MainTitle().find(std::string(" ") + e.shape), std::string::npos) << MainTitle();
        EXPECT_EQ(MainTitle().find("4:4-6-3:1"), std::string::npos) << MainTitle();
        gWeigendFanout = fanout;
    }
}

// Units deleted or inserted through the weights matrix's own column headers
// bring the rest of the network window with them: the Units field, the
// activations table and bar chart, and the main title's shape.
TEST_F(NetworkEditsFollowScreen, UnitsEditedInTheWeightsMatrixMoveTheNetworkWindowWithThem)
{
    namespace pt = plat::testing;
    const struct {
        const char* what;
        int first, last;  // the columns chosen on their headers, or the insertion point (first) alone
        bool insert;      // Insert pressed twice at the insertion point
        int units;        // of the hidden layer afterwards
    } edits[] = {
        {"two deleted at the end", 4, 5, false, 4},
        {"one deleted inside", 2, 2, false, 5},
        {"two inserted at an insertion point", 3, 3, true, 8},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        BuildPerceptron();
        OpenWindowOf("net_weights_matrix");
        TypeIntoControl("net_layer", "2");
        KagParameter* matrix = KagFindParameter("net_weights_matrix");
        ASSERT_TRUE(matrix && MatrixViewOf(matrix));
        MatrixModel* m = MatrixModelOf(matrix);
        ASSERT_EQ(m->columns, 6);
        // the window as wide as the frame's client, so that every column shows
        const plat::Window window = KagWindowHandleByName(matrix->location);
        ASSERT_TRUE(plat::is_window(window));
        const plat::Rect client = plat::get_client_rect(plat::get_parent(window));
        plat::move_window(window, 0, 0, client.width(), plat::get_window_rect(window).height(), true);
        DriveWorkbench();
        ASSERT_GE(MatrixViewOf(matrix)->visibleColumns, 6);
        const plat::Window frame = MatrixFrameWindow(matrix);
        // where column c begins in the header strip
        const auto columnStart = [&](int c) {
            int x = gMatrixCellWidth;
            for (int k = MatrixViewOf(matrix)->firstColumn; k < c; ++k) x += MatrixColumnUnits(m, k) * gMatrixCellWidth;
            return x;
        };
        const int y = gMatrixCellHeight / 2;
        if (e.insert) {
            pt::click(frame, {columnStart(e.first), y});
            DriveWorkbench();
            pt::key(frame, plat::key::insert);
            pt::key(frame, plat::key::insert);
        } else {
            pt::click(frame, {columnStart(e.first) + MatrixColumnUnits(m, e.first) * gMatrixCellWidth / 2, y});
            DriveWorkbench();
            pt::key_down(plat::key::shift);
            for (int c = e.first; c < e.last; ++c) pt::key(frame, plat::key::right);
            pt::key(frame, plat::key::del);
            pt::key_up(plat::key::shift);
        }
        DriveWorkbench();
        ASSERT_EQ(gCurrentNetwork->layers[1].units, e.units) << "the edit changed the layer";
        const std::string units = std::to_string(e.units);
        EXPECT_EQ(gNetLayerUnits, e.units);
        EXPECT_EQ(plat::get_window_text(KagFindParameter("net_layer_units")->control), units);
        EXPECT_EQ(MatrixModelOf(KagFindParameter("net_activations_matrix"))->rows, e.units);
        EXPECT_EQ(BarChartModelOf(KagFindParameter("net_activations_bar"))->count, e.units);
        EXPECT_NE(MainTitle().find(" 4:4-" + units + "-3:1"), std::string::npos) << MainTitle();
        EXPECT_EQ(pt::modal_answers_left(), 0);
    }
}

// The cluster scatter's axis of units names a unit of the chosen layer:
// choosing a smaller layer brings its number within that layer.
TEST_F(NetworkEditsFollowScreen, ChoosingALayerMovesTheClusterAxesWithIt)
{
    ASSERT_TRUE(ChooseMenuItem("&Statistics/C&luster Scatter..."));
    OpenWindowOf("net_layer");
    TypeIntoControl("net_layer", "2");
    gClusterXtype.value = kClusterUnit;
    TypeIntoField("cluster_x", "6");
    ASSERT_EQ(gClusterX, 6);
    ASSERT_EQ(gClusterXvar, NetUnitName(gCurrentNetwork.get(), 1, 5));
    struct Choice {
        const char* layer;
        int unit;  // the axis's number afterwards
    };
    for (const Choice& c : {Choice{"3", 3}, Choice{"1", 3}}) {
        TypeIntoControl("net_layer", c.layer);
        EXPECT_EQ(gClusterX, c.unit) << "layer " << c.layer;
        EXPECT_EQ(gClusterXvar, NetUnitName(gCurrentNetwork.get(), std::stoi(c.layer) - 1, c.unit - 1))
            << "layer " << c.layer;
    }
}

}  // namespace
