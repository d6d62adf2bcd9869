#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/application.h"
#include "design/design_services.h"
#include "design/ga_population.h"
#include "design/ga_slots.h"
#include "design/input_selection.h"
#include "design/input_selection_run.h"
#include "design/input_selection_search.h"
#include "engine/cases/block_threads.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/training/training_params.h"
#include "gui/pumps.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/thread_count.h"
#include "views/matrix_model.h"

namespace {

// Eight inputs and one numeric output that depends on inputs 2 and 5 only;
// the other six are noise. Three in four cases train, the rest verify.
std::unique_ptr<PatternSet> SignalSet(int cases)
{
    auto set = std::make_unique<PatternSet>();
    set->variables = 9;
    set->inputs = 8;
    set->outputs = 1;
    set->cases = cases;
    set->training = cases - cases / 4;
    set->verification = cases / 4;
    if (PatAllocArrays(*set) == 0) return nullptr;
    SeedRandomFrom(2024);
    for (int c = 0; c < cases; ++c) {
        for (int v = 0; v < 8; ++v) set->rows[c][v] = RandomUniform();
        set->rows[c][8] = set->rows[c][2] + set->rows[c][5];
        set->subsetCodes[c] = c < set->training ? kSubsetTraining : kSubsetVerification;
    }
    for (int v = 0; v < 9; ++v) {
        set->inputFlags[v] = v < 8 ? 1 : 0;
        set->outputFlags[v] = v == 8 ? 1 : 0;
    }
    return set;
}

class InputSelection : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        GaResetSlots();
        gInteractive = 0;
        PumpClearInput();
        gCurrentPatternSet = SignalSet(160);
        ASSERT_NE(gCurrentPatternSet, nullptr);
        gInputSelMask.clear();
        gGaExistingTv = 1;  // fixed samples: the same subset scores alike every time
        gGaPopulation = 30;
        gGaGenerations = 30;
        gBestUnitPenalty = 0.01;  // a noise input must pay for itself
        gGaStopRequest = 0;
        SeedRandomFrom(5);
    }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        gInputSelMask.clear();
        GaResetSlots();
        PumpClearInput();
        SorvexResetSettings();
        KryClearMessages();
        gInteractive = 1;
    }
    std::string Mask() const
    {
        std::string s;
        for (int i = 0; i < 8; ++i) s += GaBitGet(gInputSelMask, i) != 0 ? '1' : '0';
        return s;
    }
};

// Exhaustive (8 inputs: 256 < 30 x 30), genetic (forced by a budget below
// 256), stepwise removal and stepwise addition all find inputs 2 and 5.
TEST_F(InputSelection, EverySearchFindsTheTwoSignalInputs)
{
    struct Case {
        const char* name;
        int algorithm;
        int population, generations;
    };
    const Case cases[] = {
        {"exhaustive", 0, 30, 30}, {"genetic", 0, 16, 15}, {"removal", 1, 30, 30}, {"addition", 2, 30, 30}};
    for (const Case& c : cases) {
        gFeatureAlgorithm.value = c.algorithm;
        gGaPopulation = c.population;
        gGaGenerations = c.generations;
        SeedRandomFrom(5);
        KryClearMessages();
        ASSERT_EQ(InputSelRunSearch(), 1) << c.name;
        EXPECT_EQ(Mask(), "00100100") << c.name << "\n" << gKryMessagesText;
        EXPECT_FALSE(gKryMessagesText.empty()) << c.name;
    }
}

// A hand-made problem: four cases of two one-unit inputs and a target.
InputSelProblem SmallProblem(double far)
{
    InputSelProblem p;
    p.inputs = 2;
    p.unitStart = {0, 1, 2};
    p.targetStart = 2;
    p.targetUnits = 1;
    p.rowLength = 3;
    p.rows = {0.0, 0.5, 1.0, /**/ 0.2, 0.1, 0.0, /**/ far, 0.9, 1.0, /**/ 0.7, 0.3, 0.5};
    p.caseClass.assign(4, -1);
    p.poolCases = {0, 1, 2, 3};
    p.poolTraining = {1, 1, 0, 0};
    return p;
}

// The sum over the evaluation cases of the squared difference between the
// target and the kernel-weighted mean target of the reference cases,
// e^(-0.3 d^2) over the inputs the mask selects, written out pair by pair.
double PairByPairSquaredError(const InputSelProblem& p, std::uint8_t mask)
{
    double error = 0.0;
    for (int e : p.evaluation) {
        double sum = 0.0, weights = 0.0;
        for (int r : p.reference) {
            double d2 = 0.0;
            for (int i = 0; i < 2; ++i)
                if ((mask >> (7 - i)) & 1) d2 += std::pow(p.rows[e * 3 + i] - p.rows[r * 3 + i], 2);
            sum += std::exp(-0.3 * d2) * p.rows[r * 3 + 2];
            weights += std::exp(-0.3 * d2);
        }
        error += std::pow(p.rows[e * 3 + 2] - sum / weights, 2);
    }
    return error;
}

// The scorer's vector loops against the formula written out pair by pair:
// for each evaluation case the kernel-weighted mean target of the reference
// cases, e^(-0.3 d^2) over the selected inputs.
TEST_F(InputSelection, ScoresEqualThePairByPairFormula)
{
    for (std::uint8_t mask : {0x00, 0x80, 0x40, 0xC0}) {
        gInputSelProblem = SmallProblem(0.4);
        ASSERT_EQ(InputSelPrepareProblem(gInputSelProblem), 1);
        InputSelUseExistingSubsets();
        const InputSelProblem& p = gInputSelProblem;
        int selected = 0;
        for (int i = 0; i < 2; ++i) selected += (mask >> (7 - i)) & 1;
        const double error = PairByPairSquaredError(p, mask);
        const double expected = std::sqrt(error / 2.0) + selected * 1e-5;
        const double score = InputSelMaskError(&mask);
        EXPECT_NEAR(score, expected, 1e-14) << int(mask);
        EXPECT_LT(score, kInputSelWorstError);
    }
    // The empty mask weighs every reference case 1: the estimate is the mean
    // target (0.5) of the reference sample.
    std::uint8_t none = 0;
    const double spread = std::sqrt((0.5 * 0.5 + 0.0 * 0.0) / 2.0);
    EXPECT_NEAR(InputSelMaskError(&none), spread, 1e-12);
    gInputSelProblem = InputSelProblem{};
}

// Many evaluation cases (more runs of them than the threads take at once),
// one of them unreachable in the second problem: the score on one thread,
// bit for bit, on several, and the pair-by-pair formula's within rounding.
TEST_F(InputSelection, TheScoreIsTheSameOnAnyNumberOfThreads)
{
    for (const double far : {0.4, 400.0}) {
        InputSelProblem p;
        p.inputs = 2;
        p.unitStart = {0, 1, 2};
        p.targetStart = 2;
        p.targetUnits = 1;
        p.rowLength = 3;
        const int cases = 3000;
        for (int c = 0; c < cases; ++c) {
            const double x = c == 1207 ? far : 0.5 + 0.4 * std::sin(0.37 * c);
            p.rows.insert(p.rows.end(), {x, 0.5 + 0.4 * std::cos(1.3 * c), 0.5 + 0.3 * std::sin(2.1 * c)});
            p.poolCases.push_back(c);
            p.poolTraining.push_back(c % 3 == 0 ? 1 : 0);
        }
        p.caseClass.assign(cases, -1);
        gInputSelProblem = p;
        ASSERT_EQ(InputSelPrepareProblem(gInputSelProblem), 1);
        InputSelUseExistingSubsets();
        ASSERT_GT(gInputSelProblem.evaluation.size(), 900u);
        for (std::uint8_t mask : {0x80, 0xC0}) {
            double scores[3];
            const int threads[] = {1, 3, 8};
            for (int k = 0; k < 3; ++k) {
                const ThreadCount on(threads[k]);
                scores[k] = InputSelMaskError(&mask);
            }
            EXPECT_EQ(scores[1], scores[0]) << int(mask) << ", far " << far;
            EXPECT_EQ(scores[2], scores[0]) << int(mask) << ", far " << far;
            if (far > 1.0 && (mask & 0x80)) {
                EXPECT_EQ(scores[0], kInputSelWorstError);
                continue;
            }
            const InputSelProblem& q = gInputSelProblem;
            const double error = PairByPairSquaredError(q, mask);
            const int selected = ((mask >> 7) & 1) + ((mask >> 6) & 1);
            EXPECT_NEAR(scores[0], std::sqrt(error / q.evaluation.size()) + selected * 1e-5, 1e-12) << int(mask);
        }
    }
    gInputSelProblem = InputSelProblem{};
}

// No reference case reaches an evaluation case, or there is no evaluation
// case: the estimate is undefined and the subset gets the worst score,
// never a NaN.
TEST_F(InputSelection, UndefinedEstimatesGetTheWorstScore)
{
    gInputSelProblem = SmallProblem(400.0);  // case 2 lies far from both references
    ASSERT_EQ(InputSelPrepareProblem(gInputSelProblem), 1);
    InputSelUseExistingSubsets();
    std::uint8_t first = 0x80;
    EXPECT_EQ(InputSelMaskError(&first), kInputSelWorstError);
    std::uint8_t second = 0x40;
    EXPECT_LT(InputSelMaskError(&second), kInputSelWorstError);
    gInputSelProblem.evaluation.clear();
    EXPECT_EQ(InputSelMaskError(&second), kInputSelWorstError);
    gInputSelProblem = InputSelProblem{};
}

// A stop during the evaluation of the initial population: no generation
// completed, so the mask stays clear and applying it is refused.
TEST_F(InputSelection, StopBeforeTheFirstGenerationLeavesTheInputsAlone)
{
    gFeatureAlgorithm.value = 0;
    gGaPopulation = 10;
    gGaGenerations = 10;  // 256 >= 100: the genetic algorithm
    PumpQueueInput(PumpInput{PumpInputKind::StopControl, {}});
    ASSERT_EQ(InputSelRunSearch(), 1);
    EXPECT_EQ(Mask(), "00000000");
    EXPECT_EQ(gKryMessagesText.find("0001 "), std::string::npos);
    gInteractive = 1;
    SinkRecorder sink;
    InputSelApplyMask(nullptr);
    EXPECT_EQ(sink.Numbers(), std::vector<int>{53});
    EXPECT_EQ(gCurrentPatternSet->inputs, 8);
}

TEST_F(InputSelection, ProgressLineFormat)
{
    gInputSelMask = {0xA0};
    EXPECT_EQ(InputSelProgressLine(12345, 0.12345), "12345  0.123  10100000-");
    EXPECT_EQ(InputSelProgressLine(3, 1.5), "0003  1.5000  10100000-");
}

TEST_F(InputSelection, ApplyingTheMask)
{
    gInteractive = 1;
    SinkRecorder sink;
    gInputSelMask.clear();
    InputSelApplyMask(nullptr);
    gInputSelMask = {0x00, 0x00};  // a search stopped before its first result
    InputSelApplyMask(nullptr);
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{54, 53}));
    EXPECT_EQ(gCurrentPatternSet->inputs, 8);  // refused, the inputs as they were
    gInputSelMask = {0x24};                    // inputs 2 and 5
    InputSelApplyMask(nullptr);
    EXPECT_EQ(gCurrentPatternSet->inputs, 2);
    EXPECT_EQ(gCurrentPatternSet->inputFlags[2], 1);
    EXPECT_EQ(gCurrentPatternSet->inputFlags[5], 1);
    EXPECT_EQ(gCurrentPatternSet->inputFlags[0], 0);
    EXPECT_TRUE(gInputSelMask.empty());
}

}  // namespace

namespace {

TEST_F(InputSelection, TheRunShowsItsMaskOneColumnPerVariable)
{
    gFeatureAlgorithm.value = 1;  // stepwise removal: quick and sure here
    SeedRandomFrom(5);
    ASSERT_EQ(InputSelRun(nullptr), 1);
    const PatternSet& set = *gCurrentPatternSet;
    ASSERT_EQ(gInputgaMaskMatrix.columns, set.variables);
    ASSERT_EQ(gInputgaMaskMatrix.rows, 1);
    ASSERT_NE(gInputgaMaskMatrix.cell, nullptr);
    for (int v = 0; v < set.variables; ++v) {
        const double shown = *gInputgaMaskMatrix.cell(&gInputgaMaskMatrix, v);
        const double want = !set.inputFlags[v] ? kMissingValue : (v == 2 || v == 5) ? 1.0 : 0.0;
        EXPECT_EQ(shown, want) << v;
    }
    // Titled as in the pattern matrix: an unnamed variable by its number.
    EXPECT_STREQ(gInputgaMaskMatrix.columnName(&gInputgaMaskMatrix, 2), "03");

    // Inputs show the words off and on on white, other variables the third
    // word on grey; the labels offered are off and on.
    const std::vector<std::string> saved = gInputgaMaskWords;
    gInputgaMaskWords = {"Off", "On", "-"};
    for (int v = 0; v < set.variables; ++v) {
        std::string text;
        gInputgaMaskMatrix.formatCell(&gInputgaMaskMatrix, v, text);
        const char* want = !set.inputFlags[v] ? "-" : (v == 2 || v == 5) ? "On" : "Off";
        EXPECT_EQ(text, want) << v;
        EXPECT_EQ(gInputgaMaskMatrix.colour(0, v, 0), set.inputFlags[v] ? 0 : 2) << v;
        EXPECT_EQ(gInputgaMaskMatrix.colour(-1, v, 0), 0) << v;
    }
    double code = -1.0;
    EXPECT_STREQ(gInputgaMaskMatrix.valueLabel(0, 0, &code), "Off");
    EXPECT_EQ(code, 0.0);
    EXPECT_STREQ(gInputgaMaskMatrix.valueLabel(0, 1, &code), "On");
    EXPECT_EQ(code, 1.0);
    EXPECT_EQ(gInputgaMaskMatrix.valueLabel(0, 2, &code), nullptr);
    gInputgaMaskWords = saved;
}

}  // namespace
