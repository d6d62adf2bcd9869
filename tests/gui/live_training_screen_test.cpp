// A training run as the user watches it on the desktop: the training graph,
// the error fields and the status line follow the run while it goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/cases/run_results.h"
#include "engine/core/hooks.h"
#include "engine/core/tick_clock.h"
#include "engine/training/backprop.h"
#include "engine/training/training_params.h"
#include "gui/status_bar.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"
#include "views/graph_model.h"
#include "views/graph_view.h"
#include "views/training_graph.h"

namespace {

namespace fs = std::filesystem;

// What the window showed at the watched epoch.
struct Seen {
    bool taken = false;
    double highest = 0.0, yScale = 0.0;
    int plotHeight = 0;
    std::string trainingField, status;
    double trainingError = 0.0;
};
Seen gSeen;
int gWatchedEpoch = 0;
void (*gDesktopReport)(const EpochReport&) = nullptr;

void Watch(const EpochReport& report)
{
    gDesktopReport(report);
    if (report.event != EpochEvent::Epoch || report.epoch != gWatchedEpoch) return;
    KagParameter* graph = KagFindParameter("training_graph");
    const GraphView* v = GraphViewOf(graph);
    if (!v || !gTrainSeries) return;
    gSeen.taken = true;
    gSeen.highest = *std::max_element(gTrainSeries->y.begin(), gTrainSeries->y.begin() + gTrainSeries->count);
    gSeen.yScale = gTrainingGraph.yScale;
    gSeen.plotHeight = v->plotHeight;
    gSeen.trainingField = plat::get_window_text(KagFindParameter("training_error")->control);
    gSeen.status = plat::get_window_text(gStatusText);
    gSeen.trainingError = gTrainingError;
}

class LiveTraining : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-live-training-", folder), 0); }
    void TearDown() override { StopTestWorkbench(folder); }
    fs::path folder;
};

TEST_F(LiveTraining, TheGraphsAxesTheErrorFieldsAndTheStatusLineFollowTheRun)
{
    // A fresh history on an autoscaling graph, whatever an earlier test left.
    OnClearTrainingGraph(nullptr);
    gTrainingGraph.autoscale = 1;
    gTrainingGraph.xFromZero = gTrainingGraph.yFromZero = 1;
    OpenIrisWithPerceptron(folder, 4);
    ASSERT_TRUE(ChooseMenuItem("&Statistics/&Training Graph..."));
    ASSERT_TRUE(GraphViewOf(KagFindParameter("training_graph")));
    // Every read of the clock is a picture interval later: every epoch is due.
    static std::uint32_t now = 0;
    const auto oldClock = SetTickSource([] { return now += 150; });
    gDesktopReport = gEngineHooks.epochReport;
    gEngineHooks.epochReport = Watch;
    gSeen = {};
    gWatchedEpoch = 150;
    gEpochs = 300;
    gTrainingGraphInterval = 1;
    OnBackpropTrain(nullptr);
    gEngineHooks.epochReport = gDesktopReport;
    SetTickSource(oldClock);

    ASSERT_TRUE(gSeen.taken);
    const double shown = gSeen.highest / gSeen.yScale;  // the highest point's height in pixels
    EXPECT_GE(shown, 0.8 * gSeen.plotHeight) << "the curve fills the plot, not its floor";
    EXPECT_LE(shown, gSeen.plotHeight) << "and stays inside it";
    ASSERT_FALSE(gSeen.trainingField.empty());
    EXPECT_GT(gSeen.trainingError, 0.0);
    EXPECT_NEAR(std::stod(gSeen.trainingField), gSeen.trainingError, 1e-3) << "the field shows this epoch's error";
    EXPECT_NE(gSeen.status.find("Epoch 150"), std::string::npos) << gSeen.status;
}

}  // namespace
