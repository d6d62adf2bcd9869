// Input sensitivity and the pruning of inputs.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/run_results.h"
#include "analysis/sensitivity.h"
#include "engine/core/messages.h"
#include "tests/support/pass_through.h"
#include "tests/support/sink_recorder.h"

namespace {

// Checks what the error costs when a network loses an input, how the inputs rank by that cost, and
// how pruning removes those that hardly matter. Everything passes through globals: Use installs a
// network and a pattern set it fits exactly, the call under test fills the gSens arrays and the
// matrix, and the assertions read them back. TearDown frees the results, drops the network and
// set, and restores the two settings, since the last test leaves them at their lower limits.
class Sensitivity : public ::testing::Test {
protected:
    void TearDown() override
    {
        FreeSensitivity();
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gSensitivityThreshold = 1.05;
        gWeigendFanout = 0.05;
    }
    // A network copying two (or more) inputs to as many numeric outputs, over
    // cases whose targets it meets exactly.
    void Use(int inputs, const std::vector<int>& subsets)
    {
        const std::vector<int> outputs(inputs, 0);
        gCurrentNetwork = passthrough::MakeNet(outputs);
        std::vector<std::vector<double>> rows;
        for (std::size_t c = 0; c < subsets.size(); ++c) {
            std::vector<double> row;
            // Variable v of case c holds (c + 1) * (v + 1), so with two inputs the third case is
            // 3, 6. The next loop repeats the same values as targets, which keeps the baseline
            // error at zero.
            for (int v = 0; v < inputs; ++v) row.push_back(double(c + 1) * (v + 1));
            for (int v = 0; v < inputs; ++v) row.push_back(double(c + 1) * (v + 1));
            rows.push_back(row);
        }
        gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, outputs, rows, subsets);
    }
};

TEST_F(Sensitivity, APerfectFitRanksTheInputsAndLeavesTheDataAsItWas)
{
    Use(2, {kSubsetTraining, kSubsetTraining, kSubsetTraining, kSubsetVerification, kSubsetVerification});
    // A copy, not a reference, so that a change made to the rows during the measurement would
    // show.
    const auto before = gCurrentPatternSet->rows;
    ASSERT_EQ(ComputeSensitivity(), 1);
    EXPECT_EQ(gCurrentPatternSet->rows, before);
    EXPECT_NEAR(gSensitivityTbase, 0.0, 1e-12);
    ASSERT_EQ(gSensTrainError.size(), 2u);
    // The second input's values are twice the first's: losing it costs more.
    EXPECT_GT(gSensTrainError[1], gSensTrainError[0]);
    // Rank 1 goes to the input whose loss costs most, here the second.
    EXPECT_EQ(gSensTrainRank, (std::vector<int>{2, 1}));
    EXPECT_EQ(gSensVerifyRank, (std::vector<int>{2, 1}));
    // Below the smallest baseline the ratio is taken with 1e-10 added to both.
    EXPECT_NEAR(gSensTrainRatio[0], (gSensTrainError[0] + 1e-10) / (gSensitivityTbase + 1e-10),
                1e-6 * gSensTrainRatio[0]);
    // With a baseline near zero the divisor is about 1e-10, so an error of only 0.1 already gives
    // a ratio near 1e9.
    EXPECT_GT(gSensTrainRatio[0], 1e6);
}

TEST_F(Sensitivity, VerificationCasesAloneGiveThreeRowsAndTrainingRatiosOfOne)
{
    Use(2, {kSubsetVerification, kSubsetVerification, kSubsetVerification});
    UpdateSensitivity(nullptr);
    ASSERT_EQ(gSensTrainRatio.size(), 2u);
    EXPECT_DOUBLE_EQ(gSensTrainRatio[0], 1.0);
    EXPECT_DOUBLE_EQ(gSensTrainRatio[1], 1.0);
    // One subset gives one group of rank, error and ratio rows; training and verification together
    // give six.
    EXPECT_EQ(gSensitivityMatrix.rows, 3);
    EXPECT_EQ(gSensitivityMatrix.columns, 2);
    ResetRunResults();  // any change of the network or data empties the view
    EXPECT_EQ(gSensitivityMatrix.columns, 0);
    EXPECT_TRUE(gSensTrainRatio.empty());
}

TEST_F(Sensitivity, PruningDeletesTheInputsThatHardlyMatterButNeverTheLast)
{
    Use(3, {kSubsetTraining, kSubsetTraining});
    ASSERT_EQ(AllocSensitivity(), 1);
    // Ratios set by hand make the outcome independent of any measurement. Against 1.05 the first
    // (1.01) and third (1.0) inputs go and the second (2.0) stays.
    gSensTrainRatio = {1.01, 2.0, 1.0};
    gSensitivityVbase = 0.0;
    EXPECT_EQ(PruneBySensitivity(1.05), 1);
    EXPECT_EQ(gCurrentNetwork->io.inputs, 1);
    EXPECT_EQ(gSensTrainRatio, (std::vector<double>{2.0}));  // the arrays follow the inputs

    Use(2, {kSubsetTraining, kSubsetTraining});
    ASSERT_EQ(AllocSensitivity(), 1);
    // Both ratios are below the threshold, yet one input has to survive.
    gSensTrainRatio = {1.0, 1.0};
    EXPECT_EQ(PruneBySensitivity(1.05), 1);
    EXPECT_EQ(gCurrentNetwork->io.inputs, 1);
}

TEST_F(Sensitivity, CommandsRefuseWhatCannotBeMeasuredAndRangesAreKept)
{
    SinkRecorder rec;
    UpdateSensitivity(nullptr);
    Use(1, {kSubsetTraining});
    UpdateSensitivity(nullptr);
    gCurrentPatternSet.reset();
    UpdateSensitivity(nullptr);
    // The first call finds neither network nor set and reports only 1, so the network is checked
    // first. The single-input network then gives 328, and the missing set 2.
    EXPECT_EQ(rec.Numbers(), (std::vector<int>{1, 328, 2}));
    gSensitivityThreshold = -2.0;
    OnSensitivityThreshold(nullptr);
    EXPECT_DOUBLE_EQ(gSensitivityThreshold, 1.0);
    gWeigendFanout = -1.0;
    OnWeigendFanout(nullptr);
    EXPECT_DOUBLE_EQ(gWeigendFanout, 0.0);
}

}  // namespace
