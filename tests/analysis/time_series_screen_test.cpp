// The time-series projection of the sine example on the headless screen: a
// network with a window of past steps, trained, then run forward from a case
// of the set; the projected line and the values that followed are drawn.
// And the first cases, which a window of steps leaves without a past, ignored
// and given back as the window changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "analysis/analysis_services.h"
#include "analysis/time_series_projection.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/training/training_params.h"
#include "files/pattern_file_path.h"
#include "gui/kag_parameter.h"
#include "platform/window.h"
#include "tests/support/sine_network.h"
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

struct LeadChange {
    const char* name;
    int steps, lookahead;            // typed first: the lead ignores the first cases
    int laterSteps, laterLookahead;  // typed then
    int ignored;                     // of the first cases, after the second typing
};

void PrintTo(const LeadChange& c, std::ostream* os) { *os << c.name; }

class LeadChangeScreen : public TimeSeriesScreen, public testing::WithParamInterface<LeadChange> {};

// The window of a network's steps typed in the pre- and post-processing
// window: the cases before the window are ignored, and when the window
// shrinks the cases it no longer needs train again, also when it shrinks
// to a single case.
TEST_P(LeadChangeScreen, CasesTheLeadNoLongerNeedsTrainAgain)
{
    const LeadChange& c = GetParam();
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/sine.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    ASSERT_EQ(gCurrentPatternSet->training, 150);
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetType = kDesignMlp;
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = 4;
    ASSERT_EQ(NewNetworkBuild(), 1);
    ASSERT_TRUE(ChooseMenuItem("&Train/&Pre- and Post-processing..."));
    TypeIntoField("norm_lookahead", std::to_string(c.lookahead).c_str());
    TypeIntoField("norm_steps", std::to_string(c.steps).c_str());
    const int lead = c.steps + c.lookahead - 1;
    ASSERT_EQ(gCurrentNetwork->io.Lead(), lead);
    ASSERT_EQ(gPatternNoTraining, 150 - lead);

    TypeIntoField("norm_steps", std::to_string(c.laterSteps).c_str());
    TypeIntoField("norm_lookahead", std::to_string(c.laterLookahead).c_str());
    ASSERT_EQ(gCurrentNetwork->io.Lead(), c.ignored);
    const PatternSet& set = *gCurrentPatternSet;
    for (int k = 0; k < lead; ++k)
        EXPECT_EQ(set.subsetCodes[k], k < c.ignored ? kSubsetIgnored : kSubsetTraining) << "case " << k;
    EXPECT_EQ(set.training, 150 - c.ignored);
    EXPECT_EQ(gPatternNoTraining, 150 - c.ignored) << "the count shown";
    gNetworkModified = 0;
}

INSTANTIATE_TEST_SUITE_P(ShorterWindows, LeadChangeScreen,
                         testing::Values(LeadChange{"StepsThreeToTwo", 3, 0, 2, 0, 1},
                                         LeadChange{"StepsThreeToOne", 3, 0, 1, 0, 0},
                                         LeadChange{"LookaheadOneToNone", 1, 1, 1, 0, 0},
                                         LeadChange{"StepsAndLookaheadToOne", 2, 2, 1, 0, 0}),
                         [](const testing::TestParamInfo<LeadChange>& info) { return std::string(info.param.name); });

TEST_F(TimeSeriesScreen, TheSineGoesOnWhereTheCasesLeaveOff)
{
    // Five past steps predict the next one.
    OpenSineWithFiveStepPerceptron();
    if (HasFatalFailure()) return;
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
