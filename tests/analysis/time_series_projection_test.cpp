// The projection of a tiny series by a network that adds the two values of
// its window: from [1, 1] it must give 2, 3, 5, 8 ..., whatever the data do.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/run_one.h"
#include "analysis/time_series_projection.h"
#include "app/application.h"
#include "engine/training/training_driver.h"
#include "tests/support/pass_through.h"
#include "tests/support/sink_recorder.h"
#include "views/graph_model.h"

namespace {

// Checks a projection that feeds each output back into the window of past values, with weights of
// one so that every step can be added up by hand. SetUp puts the settings, the network and a set
// of eight cases into globals; a test changes some of them, calls TimeSeriesRun and reads the
// graph. Points turns one series of that graph into (x, y) pairs and gives an empty list when the
// graph has no such series. TearDown clears the graph, the globals and the settings for the tests
// that follow.
std::vector<std::pair<double, double>> Points(int series)
{
    std::vector<std::pair<double, double>> points;
    if (series >= static_cast<int>(gTimeSeriesGraph.series.size())) return points;
    const GraphSeries& s = *gTimeSeriesGraph.series[series];
    for (int i = 0; i < s.count; ++i) points.emplace_back(s.x[i], s.y[i]);
    return points;
}

class TimeSeriesTest : public ::testing::Test {
public:
    void SetUp() override
    {
        gTimeSeriesNames = {"Projected", "Actual"};
        // 0 starts from the window of the run-one case, 1 from the one-off inputs.
        gTimeSeriesStart.value = 0;
        gTimeSeriesVariable = 1;
        // The starting step is drawn as well, so a length of 3 gives four points.
        gTimeSeriesLength = 3;
        // One variable, two steps, one case ahead: the output is the sum of the window.
        gCurrentNetwork = passthrough::MakeNet({0}, 2, 1);
        double* w = gCurrentNetwork->layers[1].connections[0].Row(0);
        w[0] = w[1] = 1.0;
        auto set = std::make_unique<PatternSet>();
        set->variables = 1;
        set->inputs = set->outputs = 1;
        set->names = {"x"};
        set->nominalLists.emplace_back();
        // The variable is input and output at once, since a projected value can only re-enter the
        // window if the network also predicts it; otherwise the run is refused with 180.
        set->inputFlags = {1};
        set->outputFlags = {1};
        set->variableInfo.emplace_back();
        // The series follows the sum rule up to 3 and then leaves it: 2 + 3 is 5, but the data go
        // on with 4. Projected and actual values therefore differ.
        for (double v : {1, 1, 2, 3, 4, 5, 6, 7}) set->rows.push_back({v});
        // The counts are set by hand and must match the eight rows just added.
        set->cases = set->capacity = 8;
        set->caseNames.assign(8, std::string());
        set->subsetCodes.assign(8, kSubsetTraining);
        set->training = 8;
        gCurrentPatternSet = std::move(set);
    }
    void TearDown() override
    {
        GraphClearModelSeries(&gTimeSeriesGraph);
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gOneoffInputs.clear();
        // Later tests of the program meet the settings of a first run.
        SorvexResetSettings();
    }
};

using P = std::vector<std::pair<double, double>>;

TEST_F(TimeSeriesTest, FromTheRunOneCaseProjectsAndShowsWhatFollowed)
{
    gRunonePattern = 3;  // its window is cases 1 and 2 (1-based): 1, 1
    SinkRecorder rec;
    TimeSeriesRun(nullptr);
    EXPECT_TRUE(rec.shown.empty());
    ASSERT_EQ(gTimeSeriesGraph.series.size(), 2u);
    EXPECT_EQ(gTimeSeriesGraph.series[0]->name, "Projected");
    // 1 + 1 = 2, 1 + 2 = 3, 2 + 3 = 5, 3 + 5 = 8. The last point proves the feedback: a window
    // read from the data would give 3 + 4 = 7.
    EXPECT_EQ(Points(0), (P{{0, 2}, {1, 3}, {2, 5}, {3, 8}}));
    EXPECT_EQ(Points(1), (P{{0, 2}, {1, 3}, {2, 4}, {3, 5}}));
}

TEST_F(TimeSeriesTest, NearTheEndOnlyTheCasesThereAreAreShown)
{
    gRunonePattern = 8;  // window 5, 6
    TimeSeriesRun(nullptr);
    // 5 + 6 = 11, 6 + 11 = 17, 11 + 17 = 28, 17 + 28 = 45. The projection runs its full length
    // past the end of the set, while the actual series has only case 8 left.
    EXPECT_EQ(Points(0), (P{{0, 11}, {1, 17}, {2, 28}, {3, 45}}));
    EXPECT_EQ(Points(1), (P{{0, 7}}));
}

TEST_F(TimeSeriesTest, FromTheOneOffInputsNeedsNoMatchAndDrawsNoActualSeries)
{
    gTimeSeriesStart.value = 1;
    gOneoffInputs = {2, 3};
    gCurrentPatternSet->inputFlags = {0};  // no longer fits the network
    gTimeSeriesVariable = 4;               // lowered to the last variable
    TimeSeriesRun(nullptr);
    EXPECT_EQ(gTimeSeriesVariable, 1);
    ASSERT_EQ(gTimeSeriesGraph.series.size(), 1u);
    // 2 + 3 = 5, 3 + 5 = 8, 5 + 8 = 13, 8 + 13 = 21.
    EXPECT_EQ(Points(0), (P{{0, 5}, {1, 8}, {2, 13}, {3, 21}}));
}

TEST_F(TimeSeriesTest, AProjectionLeavingTheRangeStopsWithItsPointsKept)
{
    gRunonePattern = 3;
    double* w = gCurrentNetwork->layers[1].connections[0].Row(0);
    w[0] = w[1] = 1e20;  // 2e20, then about 2e40
    SinkRecorder rec;
    TimeSeriesRun(nullptr);
    // A double could still hold 2e40, so the run stops at a lower limit than that. The first
    // point, 2e20, is within it and stays.
    EXPECT_EQ(rec.Numbers(), std::vector<int>{316});
    EXPECT_EQ(Points(0), (P{{0, 2e20}}));
    EXPECT_EQ(Points(1).size(), 4u);
}

TEST_F(TimeSeriesTest, RefusalsClearTheGraph)
{
    struct Refusal {
        const char* what;
        // A plain function pointer takes only lambdas without captures, which is enough because
        // the state they change is global.
        void (*prepare)();
        int message;
    };
    const std::vector<Refusal> refusals = {
        {"no network", [] { gCurrentNetwork.reset(); }, 1},
        {"no pattern set", [] { gCurrentPatternSet.reset(); }, 2},
        {"lookahead 0", [] { gCurrentNetwork->io.lookahead = 0; }, 179},
        {"an input that is no output", [] { gCurrentPatternSet->outputFlags = {0}; }, 180},
        {"length 0", [] { gTimeSeriesLength = 0; }, 181},
        {"negative length", [] { gTimeSeriesLength = -4; }, 181},
    };
    for (const Refusal& r : refusals) {
        // Each entry spoils the shared state, so it is built afresh before the next one.
        SetUp();
        gRunonePattern = 3;
        // A good run first fills the graph; otherwise an empty graph after the refusal would prove
        // nothing.
        TimeSeriesRun(nullptr);
        ASSERT_FALSE(gTimeSeriesGraph.series.empty());
        r.prepare();
        // Created after the good run, so that it records only the refusal.
        SinkRecorder rec;
        TimeSeriesRun(nullptr);
        EXPECT_EQ(rec.Numbers(), std::vector<int>{r.message}) << r.what;
        EXPECT_TRUE(gTimeSeriesGraph.series.empty()) << r.what;
    }
}

TEST_F(TimeSeriesTest, LengthIsAtLeastOne)
{
    gTimeSeriesLength = -2;
    // The handler raises the length to 1, whereas a run that meets a length of 0 or less refuses
    // it with 181.
    OnTimeSeriesLength(nullptr);
    EXPECT_EQ(gTimeSeriesLength, 1);
}

}  // namespace
