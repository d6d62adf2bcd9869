// The time-series projection of the sine example on the headless screen: a
// network with a window of past steps, trained, then run forward from a case
// of the set; the projected line and the values that followed are drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/analysis_services.h"
#include "analysis/time_series_projection.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/training/training_params.h"
#include "files/pattern_file_path.h"
#include "gui/kag_parameter.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/graph_model.h"
#include "views/graph_view.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

class TimeSeriesScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-time-series-", folder), 0); }
    void TearDown() override
    {
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        StopTestWorkbench(folder);
    }
    fs::path folder;
};

TEST_F(TimeSeriesScreen, TheSineGoesOnWhereTheCasesLeaveOff)
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/sine.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    // Five past steps predict the next one.
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetType = kDesignMlp;
    gNewnetSteps = 5;
    gNewnetLookahead = 1;
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = 6;
    ASSERT_EQ(NewNetworkBuild(), 1);
    ASSERT_EQ(gCurrentNetwork->io.steps, 5);
    gEpochs = 200;
    ASSERT_TRUE(ChooseMenuItem("&Train/&Back Propagation..."));
    KagRefreshAllControls();
    DriveWorkbench();
    pt::click(KagFindParameter("backprop_train")->control, {5, 5});
    DriveWorkbench();

    ASSERT_TRUE(ChooseMenuItem("&Run/&Time Series Projection..."));
    KagParameter* run = KagFindParameter("time_series_run");
    KagParameter* graph = KagFindParameter("time_series_graph");
    ASSERT_TRUE(run && graph && plat::is_window(run->control));
    ASSERT_TRUE(plat::is_enabled(run->control));
    GraphView* view = GraphViewOf(graph);
    ASSERT_NE(view, nullptr);
    gTimeSeriesLength = 40;
    gRunonePattern = 20;
    std::string box;
    pt::answer_modal([&box](plat::Window b) {
        box = pt::message_box_text(b);
        plat::destroy_window(b);
    });
    pt::click(run->control, {5, 5});
    DriveWorkbench();
    EXPECT_EQ(box, "");
    EXPECT_EQ(pt::modal_answers_left(), 1) << "no box was shown";

    ASSERT_GE(gTimeSeriesGraph.series.size(), 2u) << "the projection and the values that followed";
    EXPECT_EQ(gTimeSeriesGraph.series[0]->count, 41) << "the first step and forty after it";
    for (int k = 0; k < 2; ++k) EXPECT_GT(Count(view->plot, LineColour(k)), 20) << k;
    const fs::path artifacts = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts";
    fs::create_directories(artifacts);
    EXPECT_EQ(pt::save_window_png(view->frame, (artifacts / "time_series_projection.png").string()), 1);
}

}  // namespace
