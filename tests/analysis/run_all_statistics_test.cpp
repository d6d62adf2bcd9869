// The pass over all cases against figures numpy and scikit-learn computed
// from the same outputs (scripts/make-run-all-fixture), and the rules of the
// store on small hand-made sets.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/run_results.h"
#include "design/design_services.h"
#include "engine/cases/case_block.h"
#include "engine/training/training_driver.h"
#include "tests/support/pass_through.h"
#include "tests/support/run_all_fixture.h"
#include "tests/support/sink_recorder.h"

namespace {

// Runs the pass over all cases on small networks and checks the global store it fills: result
// rows, case errors, subset statistics, confusion counts and the sizes of the views. Use puts a
// network and a pattern set in place, RunAllStatistics or the handler OnRunAll fills the store,
// and TearDown empties it. What a result row holds depends on gOutputsShown, which must be set
// before the pass. Most checks rely on outputs that copy their inputs; the last test builds in
// logistic hidden units and compares two runs of the pass with each other.
const double M = kMissingValue;

// There is no SetUp: a test starts without a network or a pattern set until it makes them, and the
// test of the refusals depends on that.
class RunAll : public ::testing::Test {
protected:
    void TearDown() override
    {
        ResetRunResults();
        FreeRunAllResults();
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gOutputsShown.value = 0;
        gClassOutput = 0;
        gRegOutput = 0;
    }

    // Each row lists the inputs and, unless targets is false, the target of each output after
    // them. In outputs, 0 is a numeric output copying one input, and n is an output of n classes
    // decided from n scores: {0, 2} takes rows of 3 inputs and 2 targets.
    void Use(const std::vector<int>& outputs, const std::vector<std::vector<double>>& rows,
             const std::vector<int>& subsets, int steps = 1, bool targets = true)
    {
        gCurrentNetwork = passthrough::MakeNet(outputs, steps);
        gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, outputs, rows, subsets, targets);
    }
};

void ExpectClose(double actual, double expected, const std::string& what)
{
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

TEST_F(RunAll, RegressionAndConfusionFiguresAgreeWithNumpyAndScikitLearn)
{
    std::vector<std::vector<double>> rows;
    std::vector<int> subsets;
    run_all_fixture::LoadCases(rows, subsets);
    // Two steps: the first case is the window's warm-up.
    Use({0, 0, 3}, rows, subsets, 2);
    ASSERT_EQ(RunAllStatistics(), 1);
    ASSERT_EQ(gClassOutput, 3);
    ASSERT_EQ(gClassCount, 3);

    std::ifstream in(std::string(SORVEX_FIXTURES) + "/run_all/expected.txt");
    ASSERT_TRUE(in);
    double rates[3];
    ClassificationRates(&rates[0], &rates[1], &rates[2]);
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string tag;
        int subset = 0;
        f >> tag >> subset;
        if (tag == "reg") {
            int k = 0;
            f >> k;
            for (int row = 0; row < kRegressionRows; ++row) {
                double expected = 0.0;
                f >> expected;
                ExpectClose(RegressionStatistic(row, subset)[k], expected, line + " row " + std::to_string(row));
            }
        } else if (tag == "conf") {
            int i = 0;
            f >> i;
            // Columns 0 to 2 count the classes the network gave for target class i; column 3 is
            // the total, cases left without a class included.
            for (int j = 0; j <= 3; ++j) {
                double expected = 0.0;
                f >> expected;
                EXPECT_EQ(SubsetConfusion(subset)[i][j], expected) << line << " column " << j;
            }
        } else if (tag == "rate") {
            double expected = 0.0;
            f >> expected;
            ExpectClose(rates[subset], expected, line);
        }
        ++checked;
    }
    // Every line that is neither empty nor a comment is counted, whatever its tag: 21 in all, so
    // an empty or shortened file fails.
    EXPECT_EQ(checked, 3 * (3 + 3 + 1));
    // The warm-up case and ignored cases are not run: every result missing.
    for (int c = 0; c < gRunResultRows; ++c) {
        if (c > 0 && subsets[c] != kSubsetIgnored) continue;
        for (int k = 0; k < gRunResultColumns; ++k) EXPECT_EQ(RunResult(c, k), M) << "case " << c;
        EXPECT_EQ(gRunAllCaseErrors[c], M) << "case " << c;
    }
}

// RMS over a subset divides by all its cases, the warm-up included; the
// statistics by the cases that added.
TEST_F(RunAll, SubsetErrorsDivideByTheSubsetsCasesAndStatisticsByTheCasesThatAdded)
{
    // Case 0 is the warm-up of two steps; case 2 has no target.
    Use({0}, {{0, 5}, {1, 3}, {4, M}, {2, 2}}, {0, 0, 0, 0}, 2);
    ASSERT_EQ(RunAllStatistics(), 1);
    // Errors 1-3 = -2 and 2-2 = 0; the missing target codes as its
    // substitute 0, so case 2 errs by 4. Sum of squares 4 + 16 over 4 cases.
    EXPECT_DOUBLE_EQ(gTrainRmsError, std::sqrt(20.0 / 4));
    EXPECT_DOUBLE_EQ(gTrainingError, gTrainRmsError);  // scale factor 1
    // Only cases 1 and 3 have both an output and a target: the targets average (3 + 2) / 2 = 2.5,
    // the errors (-2 + 0) / 2 = -1 and their sizes (2 + 0) / 2 = 1.
    EXPECT_DOUBLE_EQ(gTrainDataMean[0], 2.5);
    EXPECT_DOUBLE_EQ(gTrainErrorMean[0], -1.0);
    EXPECT_DOUBLE_EQ(gTrainAbsErrorMean[0], 1.0);
    EXPECT_EQ(gVerifyDataMean[0], 0.0);  // no verification cases
    EXPECT_TRUE(gConfusionTrain.empty());
    // The warm-up case was not run and has no error, while case 2 keeps the 4 it got against the
    // substitute target.
    EXPECT_EQ(gRunAllCaseErrors, (std::vector<double>{M, 2.0, 4.0, 0.0}));
}

TEST_F(RunAll, DegenerateSubsetsGiveZeroSpreadRatioAndCorrelation)
{
    struct Case {
        const char* what;
        std::vector<std::vector<double>> rows;
    };
    const Case cases[] = {
        {"one case", {{3, 1}}},
        {"constant targets", {{3, 1}, {5, 1}, {4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use({0}, c.rows, std::vector<int>(c.rows.size(), kSubsetTraining));
        ASSERT_EQ(RunAllStatistics(), 1);
        // Exact zeros are required: with no spread in the targets, a ratio or a correlation would
        // divide by zero and give no finite value.
        EXPECT_EQ(gTrainDataSd[0], 0.0);
        EXPECT_EQ(gTrainSdRatio[0], 0.0);
        EXPECT_EQ(gTrainCorrelation[0], 0.0);
    }
}

TEST_F(RunAll, WithoutTargetsOnlyTheOutputsAreKept)
{
    Use({0, 2}, {{1, 0.9, 0.1}, {2, 0.2, 0.8}}, {0, 1}, 1, false);
    ASSERT_EQ(RunAllStatistics(), 1);
    EXPECT_EQ(gRunResultColumns, 2);
    EXPECT_EQ(gRunallResultsMatrix.columns, 2);
    EXPECT_EQ(RunResult(0, 0), 1.0);
    EXPECT_EQ(RunResult(0, 1), 1.0);
    EXPECT_EQ(RunResult(1, 1), 2.0);
    EXPECT_EQ(gRunAllCaseErrors, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(gTrainingError, 0.0);
    EXPECT_TRUE(gTrainDataMean.empty());
    EXPECT_TRUE(gConfusionTrain.empty());
    EXPECT_EQ(gClassFactorsMatrix.columns, 0);
    EXPECT_EQ(gRegFactorsMatrix.columns, 0);
    // Starting from 1 shows that ClassificationRates writes the zeros itself and does not just
    // leave its arguments alone.
    double rates[3] = {1, 1, 1};
    ClassificationRates(&rates[0], &rates[1], &rates[2]);
    EXPECT_EQ(rates[0] + rates[1] + rates[2], 0.0);
}

TEST_F(RunAll, EachResultKindHasItsRowWidth)
{
    struct Kind {
        int kind;
        int width;
        std::vector<double> firstRow;
    };
    // One numeric output and one of three values: four units in each layer.
    const Kind kinds[] = {
        {kResultOutputs, 2, {7, 2}},
        {kResultActivations, 4, {7, 0.1, 0.9, 0.2}},
        {kResultWinnerWeights, 4, {1, 0, 0, 0}},  // the largest unit (7) copies input 1
        {kResultWinnerNumber, 1, {2}},            // the smallest unit of layer 1 (0.1)
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        // The inputs are 7 and three scores, and the last two values are the targets. 0.9 is the
        // second score, so the output class is 2.
        Use({0, 3}, {{7, 0.1, 0.9, 0.2, 7, 2}}, {kSubsetTraining});
        gOutputsShown.value = k.kind;
        ASSERT_EQ(RunAllStatistics(), 1);
        ASSERT_EQ(gRunResultColumns, k.width);
        std::vector<double> row(gRunResults.begin(), gRunResults.begin() + k.width);
        EXPECT_EQ(row, k.firstRow);
        // Kind 0 with targets shows outputs, targets, errors and the case error.
        EXPECT_EQ(gRunallResultsMatrix.columns, k.kind == kResultOutputs ? 7 : k.width);
    }
}

// While the designers run nothing is repainted, but the views' sizes still
// follow the store: a later repaint must not address cells of another pass.
TEST_F(RunAll, ViewSizesFollowTheStoreWhileRedrawsAreOff)
{
    Use({0, 2}, {{1, 0.9, 0.1, 1, 1}, {2, 0.1, 0.9, 2, 2}}, {0, 1});
    ASSERT_EQ(RunAllStatistics(), 1);
    ASSERT_EQ(gRunallResultsMatrix.columns, 7);
    gSuppressRedraw = 1;
    // The second pass differs from the first in result kind, outputs and number of cases, so any
    // size left over from the first would show below.
    gOutputsShown.value = kResultWinnerNumber;
    Use({0}, {{1, 1}}, {0});
    const int ok = RunAllStatistics();
    // Set back before the assertion, as a failed ASSERT_EQ returns at once and would leave redraws
    // off for later tests.
    gSuppressRedraw = 0;
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(gRunallResultsMatrix.columns, 1);
    EXPECT_EQ(gRunallResultsMatrix.rows, 1);
    EXPECT_EQ(gClassFactorsMatrix.columns, 0);
    EXPECT_EQ(gRegFactorsMatrix.columns, 1);
}

TEST_F(RunAll, OutputErrorsOfACase)
{
    Use({0, 2}, {{1.5, 0.9, 0.1, 1, 1}, {2, 0.1, 0.9, M, 1}, {3, 0.9, 0.1, 2, M}}, {0, 0, 0});
    ASSERT_EQ(RunAllStatistics(), 1);
    const int y1 = 3, y2 = 4;  // after the inputs P1..P3
    // A numeric output gives output minus target, here 1.5 - 1. A nominal one gives 1 for the
    // right class and 0 for a wrong one, so there a larger number does not mean a larger error.
    EXPECT_EQ(CaseOutputError(0, 0, y1), 0.5);
    EXPECT_EQ(CaseOutputError(0, 1, y2), 1.0);  // agreement
    EXPECT_EQ(CaseOutputError(1, 1, y2), 0.0);  // disagreement
    EXPECT_EQ(CaseOutputError(1, 0, y1), M);    // numeric target missing
    EXPECT_EQ(CaseOutputError(2, 1, y2), M);    // a missing class is no disagreement
}

TEST_F(RunAll, OutputChoicesStayOnTheirKindOfOutput)
{
    struct Choice {
        std::vector<int> outputs;
        int start;
        int classOutput;
        int regOutput;
    };
    // Each entry has the outputs, a starting choice used for both kinds, and the expected choices,
    // 0 where no output of that kind exists. With {2, 0, 3} and start 2 the class choice moves on
    // to 3 while the regression choice stays; starts of 9 and -4 are brought back into range.
    const Choice choices[] = {
        {{0, 0}, 2, 0, 2}, {{2, 2}, 1, 1, 0}, {{2, 0, 3}, 2, 3, 2}, {{2, 0, 3}, 9, 3, 2}, {{0, 2}, -4, 2, 1},
    };
    for (const Choice& c : choices) {
        gCurrentNetwork = passthrough::MakeNet(c.outputs);
        gClassOutput = gRegOutput = c.start;
        ClampClassOutput();
        ClampRegressionOutput();
        EXPECT_EQ(gClassOutput, c.classOutput) << c.start;
        EXPECT_EQ(gRegOutput, c.regOutput) << c.start;
    }
}

TEST_F(RunAll, RefusalsAndFailuresLeaveTheStoreEmptyAndSayNothingIsDone)
{
    SinkRecorder rec;
    // This call and the three of OnRunAll after it give one message each: no network twice, no
    // pattern set, then a set made for two outputs against a network with one.
    EXPECT_EQ(RunAllStatistics(), 0);
    OnRunAll(nullptr);
    gCurrentNetwork = passthrough::MakeNet({0});
    OnRunAll(nullptr);
    gCurrentPatternSet = passthrough::MakeSet(*passthrough::MakeNet({0, 0}), {0, 0}, {{1, 1, 1, 1}}, {0});
    OnRunAll(nullptr);
    EXPECT_EQ(ShownMessageNumbers(rec), (std::vector<int>{1, 1, 2, 17}));
    // A weight that makes the output infinite: the case error cannot be had.
    Use({0}, {{1, 1}, {2, 2}}, {0, 0});
    // The weight is changed after Use, which builds a new network. The failed pass must leave no
    // results, no statistics and no view columns behind.
    gCurrentNetwork->layers[1].connections[0].Row(0)[0] = INFINITY;
    rec.shown.clear();
    OnRunAll(nullptr);
    EXPECT_EQ(ShownMessageNumbers(rec), std::vector<int>{128});
    EXPECT_TRUE(gRunResults.empty());
    EXPECT_TRUE(gTrainDataMean.empty());
    EXPECT_EQ(gRunallResultsMatrix.columns, 0);
    // A sound network: the pass ends with its information message.
    Use({0}, {{1, 1}, {2, 2}}, {0, 0});
    rec.shown.clear();
    OnRunAll(nullptr);
    EXPECT_EQ(ShownMessageNumbers(rec), std::vector<int>{43});
}

TEST_F(RunAll, TheClassAndRegressionChoicesRefuseWithoutTheirKindOfOutput)
{
    SinkRecorder rec;
    Use({0}, {{1, 1}}, {0});
    OnClassOutput(nullptr);
    Use({2}, {{0.9, 0.1, 1}}, {0});
    OnRegOutput(nullptr);
    gCurrentNetwork.reset();
    // Both choices start at 1, so the zeros at the end show that the handlers cleared them when
    // there was no network.
    gClassOutput = gRegOutput = 1;
    OnClassOutput(nullptr);
    OnRegOutput(nullptr);
    EXPECT_EQ(ShownMessageNumbers(rec), (std::vector<int>{174, 175, 1, 1}));
    EXPECT_EQ(gClassOutput, 0);
    EXPECT_EQ(gRegOutput, 0);
}

TEST_F(RunAll, ResetDiscardsTheWholeStore)
{
    Use({0, 2}, {{1, 0.9, 0.1, 1, 1}, {2, 0.1, 0.9, 2, 2}}, {0, 1});
    ASSERT_EQ(RunAllStatistics(), 1);
    ASSERT_FALSE(gConfusionVerify.empty());
    EXPECT_TRUE(gConfusionTest.empty());  // the set has no test cases
    ResetRunResults();
    EXPECT_TRUE(gRunResults.empty());
    EXPECT_EQ(gRunResultRows, 0);
    EXPECT_TRUE(gRunAllCaseErrors.empty());
    for (int row = 0; row < kRegressionRows; ++row)
        for (int s = 0; s < 3; ++s) EXPECT_TRUE(RegressionStatistic(row, s).empty());
    EXPECT_TRUE(gConfusionTrain.empty());
    EXPECT_TRUE(gConfusionVerify.empty());
    EXPECT_EQ(gRunallResultsMatrix.columns, 0);
    EXPECT_EQ(gClassFactorsMatrix.columns, 0);
}

}  // namespace

// The pass runs its cases in blocks: on a real network, every result kind,
// the case errors and every statistic as the case-by-case pass gives them,
// for case counts around the block, with missing values, every subset and
// ignored cases.
TEST_F(RunAll, TheBlockedPassGivesWhatTheCaseByCasePassGives)
{
    const int oldSize = gCaseBlockSize;
    // Equal values pass at once, missing ones included; others may differ by 1e-12, scaled by the
    // size of the reference when that is above 1.
    const auto agree = [](double blocked, double reference) {
        return blocked == reference || std::fabs(blocked - reference) <= 1e-12 * std::max(1.0, std::fabs(reference));
    };
    // With blocks of 4 these counts give a part block (1 and 3), a full one (4), one case over
    // (5), and two blocks with three cases left (11).
    for (int cases : {1, 3, 4, 5, 11}) {
        std::vector<std::vector<double>> rows;
        std::vector<int> subsets;
        for (int c = 0; c < cases; ++c) {
            // Two inputs come first, then two targets. The second input is missing in cases 2, 6
            // and 10, the second target in cases 3 and 8.
            rows.push_back({std::sin(0.7 * c), c % 4 == 2 ? M : std::cos(1.1 * c), 0.5 + 0.4 * std::sin(2.0 * c),
                            c % 5 == 3 ? M : 0.5 + 0.3 * std::cos(c + 0.5)});
            subsets.push_back(c == 0 ? kSubsetTraining : c % 4);
        }
        for (int kind = 0; kind < 4; ++kind) {
            std::vector<double> results[2], caseErrors[2], figures[2];
            for (int run = 0; run < 2; ++run) {
                // Run 0, with block size 0, is the case-by-case reference; run 1 works in blocks
                // of 4. The network and the set are rebuilt for each run.
                gCaseBlockSize = run == 0 ? 0 : 4;
                gCurrentNetwork = passthrough::MakeNet({0, 0}, 1);
                // Hidden logistic units between the inputs and the two outputs.
                Network& net = *gCurrentNetwork;
                ASSERT_EQ(net.LayerCount(), 2);
                // A copy and not a reference: resizing the layers may move them, and layer 1 then
                // becomes the hidden layer.
                const Layer out = net.layers[1];
                net.layers.resize(3);
                LayerSetUnits(net.layers[1], 3, 1, 3);
                LayerSetUnits(net.layers[2], out.units, 1, 3);
                net.layers[0].connections.resize(3);
                net.layers[1].activation = &gActivationTable[kActLogistic];
                net.layers[2].activation = &gActivationTable[kActLogistic];
                // A layer's connections are indexed by the layer they come from, so connections[0]
                // of layer 1 and connections[1] of layer 2 form the chain from the inputs to the
                // outputs.
                ConnSetBlock(net.layers[1].connections[0], net.layers[0].units, 3);
                ConnSetBlock(net.layers[2].connections[1], 3, out.units);
                for (int l = 1; l < 3; ++l) {
                    double x = 0.3 * l;
                    // x is advanced before each use, so the first weight into layer 1 is sin(1.2).
                    // No random numbers are drawn, which gives both runs the same network.
                    for (double& w : net.layers[l].connections[l - 1].weights) w = std::sin(x += 0.9);
                    for (double& t : net.layers[l].thresholds) t = std::cos(x += 0.4) * 0.5;
                }
                gCurrentPatternSet = passthrough::MakeSet(net, {0, 0}, rows, subsets, true);
                gOutputsShown.value = kind;
                ASSERT_EQ(RunAllStatistics(), 1);
                results[run] = gRunResults;
                caseErrors[run] = gRunAllCaseErrors;
                figures[run] = {gTrainRmsError, gVerifyRmsError, gTestRmsError};
                for (int row = 0; row < kRegressionRows; ++row)
                    for (int s = 0; s < 3; ++s)
                        for (double v : RegressionStatistic(row, s)) figures[run].push_back(v);
            }
            const std::string what = std::to_string(cases) + " cases, kind " + std::to_string(kind);
            ASSERT_EQ(results[1].size(), results[0].size()) << what;
            for (std::size_t k = 0; k < results[0].size(); ++k)
                EXPECT_TRUE(agree(results[1][k], results[0][k])) << what << ": result " << k;
            ASSERT_EQ(caseErrors[1].size(), caseErrors[0].size()) << what;
            for (std::size_t c = 0; c < caseErrors[0].size(); ++c)
                EXPECT_TRUE(agree(caseErrors[1][c], caseErrors[0][c])) << what << ": case " << c;
            ASSERT_EQ(figures[1].size(), figures[0].size()) << what;
            for (std::size_t k = 0; k < figures[0].size(); ++k)
                EXPECT_TRUE(agree(figures[1][k], figures[0][k])) << what << ": figure " << k;
        }
    }
    // gCaseBlockSize is a global that TearDown does not touch, so its old value is put back here.
    gCaseBlockSize = oldSize;
}
