// The case-error bar chart follows the per-case errors the engine resets.
#include <gtest/gtest.h>

#include <vector>

#include "engine/cases/run_results.h"
#include "engine/core/hooks.h"
#include "engine/network/net_pattern_match.h"
#include "tests/support/training_fixture.h"
#include "views/chart_models.h"

namespace {

TEST_F(TrainingTest, CaseErrorsAreZeroedAndShownUnlessRedrawsAreSuppressed)
{
    gCurrentPatternSet = MakeSet(2, std::vector<std::vector<double>>(5, {0.0, 10.0, 100.0}));
    // Starts away from zero, so that the zero expected below can only come from the reset.
    gTrainRmsError = gTrainingError = 3.0;
    gPatternBar.count = 0;
    gSuppressRedraw = 1;
    ASSERT_EQ(ResetCaseErrors(), 1);
    EXPECT_EQ(gRunAllCaseErrors, std::vector<double>(5, 0.0));
    EXPECT_EQ(gPatternBar.count, 0);
    EXPECT_EQ(gTrainRmsError, 0.0);
    gSuppressRedraw = 0;
    ASSERT_EQ(ResetCaseErrors(), 1);
    EXPECT_EQ(gPatternBar.count, 5);
    // Written straight into the engine's vector with no refresh after it: the chart reads the live
    // errors through its value function and keeps no copy, while its count changes only on an
    // unsuppressed reset.
    gRunAllCaseErrors[2] = 0.25;
    EXPECT_EQ(gPatternBar.value(&gPatternBar, 2), 0.25);
}

}  // namespace
