// What names the current network's layers and shape follows the network as
// the user edits it in place, on the headless screen: the main title after
// each structure edit, the cluster scatter's unit axes after another layer
// is chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "analysis/analysis_views.h"
#include "analysis/cluster_scatter.h"
#include "analysis/sensitivity.h"
#include "documents/network_follow.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "gui/shell_globals.h"
#include "tests/support/test_workbench.h"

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
