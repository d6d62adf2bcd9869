// The bar charts of the Statistics menu on the headless screen: each opens
// from its menu item and its Update button fills the chart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/analysis_services.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "files/pattern_file_path.h"
#include "gui/binding_table.h"
#include "gui/kag_parameter.h"
#include "gui/parameter_values.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"
#include "views/bar_chart.h"
#include "views/chart_models.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// One row of the parameterised test. The menu path serves twice: it opens the window, and it tells
// FindRecordIn which window the button and chart records belong to. The model is a pointer to a
// global, so its count can be read after the update.
struct BarWindow {
    const char* name;
    const char* menu;
    const char* button;
    const char* chart;
    BarChartModel* model;
};

// iris opened and a network built for it.
class WithNetwork : public testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the design variables are set from the pattern set that the open
        // command has just loaded, and the build then uses them. A failed ASSERT here makes
        // GoogleTest skip the test body, but TearDown still runs.
        ASSERT_EQ(StartTestWorkbench("sorvex-bar-windows-", folder), 0);
        gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        NetDesignSetupVars(gCurrentPatternSet.get());
        gNewnetType = kDesignMlp;
        ASSERT_EQ(NewNetworkBuild(), 1);
        KagRefreshAllControls();
        DriveWorkbench();
    }
    void TearDown() override
    {
        // Both globals outlive the fixture, so they are emptied here and the next test cannot
        // start with this one's network or patterns.
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        StopTestWorkbench(folder);
    }
    fs::path folder;
};

class BarChartWindows : public WithNetwork, public testing::WithParamInterface<BarWindow> {};

TEST_P(BarChartWindows, UpdateFillsTheChart)
{
    const BarWindow& w = GetParam();
    ASSERT_TRUE(ChooseMenuItem(w.menu));
    KagParameter* button = FindRecordIn(w.button, w.menu);
    KagParameter* chart = FindRecordIn(w.chart, w.menu);
    ASSERT_TRUE(button && chart);
    ASSERT_TRUE(plat::is_window(button->control));
    // The click only reaches the button, so the workbench is driven before the model's count is
    // read.
    pt::click(button->control, {5, 5});
    DriveWorkbench();
    EXPECT_GT(w.model->count, 0) << "bars to draw";
}

// The last argument names each case from its row, giving for instance
// UpdateFillsTheChart/PatternErrors. GoogleTest needs these names to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Statistics, BarChartWindows,
                         testing::Values(BarWindow{"PatternErrors", "&Statistics/Pattern &Errors...",
                                                   "pattern_error_update", "pattern_bar", &gPatternBar},
                                         BarWindow{"WeightHistogram", "&Statistics/Wei&ght Histogram...",
                                                   "weight_bar_update", "weight_bar", &gWeightBar}),
                         [](const testing::TestParamInfo<BarWindow>& info) { return std::string(info.param.name); });

// The unit outputs of the chosen layer, up to the maximum typed.
TEST_F(WithNetwork, TheActivationsChartShowsTheChosenLayer)
{
    const char* menu = "&Statistics/Unit &Activations...";
    ASSERT_TRUE(ChooseMenuItem(menu));
    ASSERT_NE(FindRecordIn("net_activations_bar", menu), nullptr);
    KaParameter* layer = KagBindingByName("net_layer");
    KaParameter* top = KagBindingByName("net_activations_barmax");
    ASSERT_TRUE(layer && top);
    KaSetParameterFromText(layer, "2");
    // Layers are typed counting from 1, so "2" is layers[1]. Nothing drives the workbench in
    // between: setting the parameter must refill the chart by itself.
    EXPECT_EQ(gNetActivationsBar.count, gCurrentNetwork->layers[1].units);
    KaSetParameterFromText(top, "0");
    EXPECT_EQ(gNetActivationsBar.maxValue, 1.0) << "a top of 0 or less is 1";
    KaSetParameterFromText(top, "2.5");
    EXPECT_EQ(gNetActivationsBar.maxValue, 2.5);
    KaSetParameterFromText(top, "1");
}

}  // namespace
