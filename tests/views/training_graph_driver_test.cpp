// The training graph drawn from the training driver's epoch reports.
#include <gtest/gtest.h>

#include "engine/training/backprop.h"
#include "tests/support/training_fixture.h"
#include "views/graph_model.h"
#include "views/training_graph.h"

namespace {

// Ten epochs at an interval of 5 give three points, at x = 0, 5 and 10: the errors before
// training, then one point at each multiple of the interval. The third argument of MakeSet is what
// sets this pattern set apart from the next test's, which gets no verification series.
TEST_F(TrainingTest, GraphGetsStartingPointsAndPointsOnTheInterval)
{
    GraphClearModelSeries(&gTrainingGraph);
    gCurrentNetwork = MakeMlp({2, 2, 1}, 6);
    gCurrentPatternSet = MakeSet(2, XorRows(), {0, 0, 0, 1});
    gEpochs = 10;
    gTrainingGraphInterval = 5;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    ASSERT_EQ(gTrainingGraph.series.size(), 2u);
    ASSERT_NE(gTrainSeries, nullptr);
    EXPECT_EQ(gTrainSeries->count, 3);
    EXPECT_EQ(gTrainSeries->x[0], 0.0);
    EXPECT_EQ(gTrainSeries->x[1], 5.0);
    EXPECT_EQ(gTrainSeries->x[2], 10.0);
    EXPECT_EQ(gVerifySeries->count, 3);
    // A continued run adds no series and goes on from the network's count.
    gTrainingGraphInterval = 5;
    gEpochs = 5;
    // Counting goes on from 10, and no second starting point is added there: index 3 is already x
    // = 15.
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    EXPECT_EQ(gTrainingGraph.series.size(), 2u);
    EXPECT_EQ(gTrainSeries->x[3], 15.0);
    OnClearTrainingGraph(nullptr);
    EXPECT_TRUE(gTrainingGraph.series.empty());
    EXPECT_EQ(gEpochCount, 0);
}

TEST_F(TrainingTest, NoVerificationSeriesWithoutVerificationCases)
{
    GraphClearModelSeries(&gTrainingGraph);
    gTrainingGraphLabel = "run";
    gCurrentNetwork = MakeMlp({2, 2, 1}, 6);
    gCurrentPatternSet = MakeSet(2, XorRows());
    gEpochs = 2;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    ASSERT_EQ(gTrainingGraph.series.size(), 1u);
    EXPECT_EQ(gTrainingGraph.series[0]->name, "run");
    EXPECT_EQ(gVerifySeries, nullptr);
    EXPECT_EQ(gVerifyRmsError, 0.0);
    // The label is global and would otherwise name the series of later tests.
    gTrainingGraphLabel.clear();
    GraphClearModelSeries(&gTrainingGraph);
}

}  // namespace
