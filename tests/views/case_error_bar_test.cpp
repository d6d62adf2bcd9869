// The case-error bar chart follows the per-case errors the engine resets.
#include <gtest/gtest.h>

#include <vector>

#include "engine/hooks.h"
#include "engine/net_pattern_match.h"
#include "engine/pattern_cache.h"
#include "engine/run_results.h"
#include "tests/engine/training_fixture.h"
#include "views/chart_models.h"

namespace {

std::unique_ptr<PatternSet> Series(int cases)
{
    std::vector<std::vector<double>> rows;
    for (int c = 0; c < cases; ++c) rows.push_back({c + 0.0, 10.0 + c, 100.0 + c});
    return MakeSet(2, rows);
}

class PatternCache : public TrainingTest {
protected:
    void TearDown() override
    {
        PatCacheFree();
        TrainingTest::TearDown();
    }
};

TEST_F(PatternCache, CaseErrorsAreZeroedAndShownUnlessRedrawsAreSuppressed)
{
    gCurrentPatternSet = Series(5);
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
    gRunAllCaseErrors[2] = 0.25;
    EXPECT_EQ(gPatternBar.value(&gPatternBar, 2), 0.25);
}

} // namespace
