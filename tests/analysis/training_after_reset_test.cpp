// A continued training run after the run results were dropped.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/analysis_services.h"
#include "engine/training/backprop.h"
#include "tests/support/training_fixture.h"

namespace {

TEST_F(TrainingTest, AContinuedRunAfterTheResultsWereResetTrainsItsEpochs)
{
    gCurrentPatternSet = MakeSet(2, XorRows());
    gCurrentNetwork = MakeMlp({2, 3, 1}, 4);
    gEpochs = 5;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    const double error = gTrainRmsError;
    ResetRunResults();
    // Emptied so that the message check at the end sees the second run alone.
    sink.shown.clear();
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    // The epoch count survives the reset: 5 epochs from each call make 10, and the history shows
    // them as one entry.
    EXPECT_EQ(gEpochCount, 10);
    EXPECT_EQ(gTrainingHistory, "BP10");
    EXPECT_NE(gTrainRmsError, error);
    EXPECT_EQ(Messages(), std::vector<int>{14});
}

}  // namespace
