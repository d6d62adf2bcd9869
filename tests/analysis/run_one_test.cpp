// Run one case and the one-off inputs.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/run_one.h"
#include "analysis/run_results.h"
#include "app/application.h"
#include "app/option_lists.h"
#include "engine/core/messages.h"
#include "tests/support/pass_through.h"
#include "tests/support/sink_recorder.h"

namespace {

const double M = kMissingValue;

class RunOne : public ::testing::Test {
protected:
    // Each test starts at the first case, as a first run does, whatever
    // case an earlier test of the program ran.
    void SetUp() override { SorvexResetSettings(); }
    void TearDown() override
    {
        ResetRunResults();
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        RefreshRunMatrices();
        SorvexResetSettings();
    }

    void Use(const std::vector<int>& outputs, const std::vector<std::vector<double>>& rows, int steps = 1,
             int lookahead = 0, bool targets = true)
    {
        gCurrentNetwork = passthrough::MakeNet(outputs, steps, lookahead);
        gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, outputs, rows,
                                                  std::vector<int>(rows.size(), kSubsetTraining), targets);
    }
};

// Ten cases of one input (the case number) and one target (ten times it).
std::vector<std::vector<double>> Numbered(int cases)
{
    std::vector<std::vector<double>> rows;
    for (int c = 1; c <= cases; ++c) rows.push_back({double(c), 10.0 * c});
    return rows;
}

TEST_F(RunOne, TheCaseIsKeptInsideTheTimeWindow)
{
    Use({0}, Numbered(10), 3, 1);
    gRunonePattern = 1;
    RunOneCase(nullptr);
    EXPECT_EQ(gRunonePattern, 4);
    // The window of case 4: cases 1-3, then the target of case 4.
    EXPECT_EQ(gRunoneInputs, (std::vector<double>{1, 2, 3, 40}));
    EXPECT_EQ(gRunoneInputsMatrix.columns, 3);
    EXPECT_EQ(gRunoneOutputs, std::vector<double>{3});  // the newest step passes through
    EXPECT_DOUBLE_EQ(gRunoneError, 37.0);
    gRunonePattern = 12;
    RunOneCase(nullptr);
    EXPECT_EQ(gRunonePattern, 10);
}

TEST_F(RunOne, RefusalsNameWhatIsMissing)
{
    SinkRecorder rec;
    RunOneCase(nullptr);
    gCurrentNetwork = passthrough::MakeNet({0}, 3, 1);
    RunOneCase(nullptr);
    gCurrentPatternSet = passthrough::MakeSet(*passthrough::MakeNet({0, 0}), {0, 0}, {{1, 1, 1, 1}}, {0});
    RunOneCase(nullptr);
    Use({0}, Numbered(3), 3, 1);  // three cases, a window of four
    RunOneCase(nullptr);
    EXPECT_EQ(ShownMessageNumbers(rec), (std::vector<int>{1, 2, 17, 178}));
    EXPECT_EQ(gRunonePattern, 1);
}

TEST_F(RunOne, WithoutTargetsOneResultRowAndNoError)
{
    Use({0}, Numbered(4), 1, 0, false);
    gRunonePattern = 2;
    gRunoneError = 5.0;
    RunOneCase(nullptr);
    EXPECT_EQ(gRunoneOutputsMatrix.rows, 1);
    EXPECT_EQ(gRunoneError, 0.0);
    EXPECT_EQ(gRunoneOutputs, std::vector<double>{2});
    Use({0}, Numbered(4));
    RunOneCase(nullptr);
    EXPECT_EQ(gRunoneOutputsMatrix.rows, 3);  // output, target, error
}

TEST_F(RunOne, EveryResultKindOfBothRuns)
{
    struct Kind {
        int kind;
        std::vector<double> result;
    };
    const Kind kinds[] = {
        {kResultOutputs, {0.2, 2}},
        {kResultActivations, {0.2, 0.1, 0.9}},
        {kResultWinnerWeights, {0, 0, 1}},  // the largest unit copies input 3
        {kResultWinnerNumber, {2}},         // the smallest unit (0.1)
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        Use({0, 2}, {{0.2, 0.1, 0.9, 0, 2}});
        gRunoneOutputsShown.value = k.kind;
        gOneoffOutputsShown.value = k.kind;
        RunOneCase(nullptr);
        EXPECT_EQ(gRunoneOutputs, k.result);
        EXPECT_EQ(gRunoneOutputsMatrix.columns, static_cast<int>(k.result.size()));
        // The one-off inputs start from the run-one case.
        EXPECT_EQ(gOneoffInputs, (std::vector<double>{0.2, 0.1, 0.9}));
        OneOffTest(nullptr);
        EXPECT_EQ(gOneoffOutputs, k.result);
    }
}

TEST_F(RunOne, ClearedInputsRunOnTheirSubstitutes)
{
    Use({0}, Numbered(4));
    gCurrentNetwork->io.substitutes[0] = 2.5;
    RefreshRunMatrices();
    OnOneoffClear(nullptr);
    EXPECT_EQ(gOneoffInputs, std::vector<double>{M});
    OneOffTest(nullptr);
    EXPECT_EQ(gOneoffOutputs, std::vector<double>{2.5});
}

TEST_F(RunOne, ChangingTheResultKindRunsTheOneOffInputsAgain)
{
    Use({2}, {{0.9, 0.1, 1}});
    RefreshRunMatrices();
    gOneoffOutputsShown.value = kResultActivations;
    OnOneoffOutputsShown(nullptr);
    EXPECT_EQ(gOneoffOutputsMatrix.columns, 2);
    EXPECT_EQ(gOneoffOutputs, (std::vector<double>{0.9, 0.1}));
    gCurrentNetwork.reset();
    OnOneoffOutputsShown(nullptr);
    EXPECT_EQ(gOneoffOutputsMatrix.columns, 0);
    EXPECT_EQ(gOneoffInputsMatrix.columns, 0);
}

// A network whose window grew after the vector was made: the vector follows
// before the run reads it.
TEST_F(RunOne, TheOneOffVectorFollowsTheNetworksSteps)
{
    Use({0}, Numbered(5));
    RefreshRunMatrices();
    ASSERT_EQ(gOneoffInputs.size(), 1u);
    gCurrentNetwork = passthrough::MakeNet({0}, 3);
    OneOffTest(nullptr);
    EXPECT_EQ(gOneoffInputs.size(), 3u);
    EXPECT_EQ(gOneoffInputsMatrix.columns, 3);
    EXPECT_EQ(gOneoffOutputs, std::vector<double>{3});  // case 3, the first with a full window
}

TEST_F(RunOne, MeansTakeEachInputsOwnVariableOverItsKnownValues)
{
    gCurrentNetwork = passthrough::MakeNet({0, 0}, 2);
    // The set's first column is no input: the means must not read it.
    auto set = passthrough::MakeSet(*gCurrentNetwork, {0, 0}, {{1, 7, 0, 0}, {M, 9, 0, 0}, {4, M, 0, 0}}, {0, 0, 0});
    for (auto& row : set->rows) row.insert(row.begin(), 100.0);
    set->names.insert(set->names.begin(), "ID");
    set->nominalLists.insert(set->nominalLists.begin(), {});
    set->inputFlags.insert(set->inputFlags.begin(), 0);
    set->outputFlags.insert(set->outputFlags.begin(), 0);
    set->variableInfo.emplace_back();
    ++set->variables;
    gCurrentPatternSet = std::move(set);
    ASSERT_EQ(OneoffInputMeans(), 1);
    EXPECT_EQ(gOneoffInputs, (std::vector<double>{2.5, 2.5, 8, 8}));
    SinkRecorder rec;
    gCurrentPatternSet = passthrough::MakeSet(*passthrough::MakeNet({0}), {0}, {{1, 1}}, {0});
    EXPECT_EQ(OneoffInputMeans(), 0);
    EXPECT_EQ(ShownMessageNumbers(rec), std::vector<int>{17});
}

}  // namespace

namespace {

class RunOneMatrices : public RunOne {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        LoadOptionLists();
    }
    static void TearDownTestSuite() { MsgFreeFile(); }

    static std::string Text(MatrixModel& model, int index)
    {
        std::string text;
        model.formatCell(&model, index, text);
        return text;
    }
};

TEST_F(RunOneMatrices, InputsShowTheCasesOfTheWindowWithTheirLags)
{
    Use({0}, Numbered(10), 3, 1);
    RunOneCase(nullptr);
    MatrixModel& m = gRunoneInputsMatrix;
    std::vector<std::string> titles, texts;
    for (int c = 0; c < m.columns; ++c) {
        titles.push_back(m.columnName(&m, c));
        texts.push_back(Text(m, c));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"P1-3", "P1-2", "P1-1"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(m.colour(0, 0, 0), 0);  // a training case
    gCurrentPatternSet->subsetCodes[3] = kSubsetVerification;
    EXPECT_EQ(m.colour(0, 0, 0), 4);
}

TEST_F(RunOneMatrices, OutputRowsShowOutputTargetAndAgreement)
{
    struct Case {
        std::vector<double> row;  // scores of the two classes, then the target
        const char* error;
    };
    const Case cases[] = {
        {{0.9, 0.1, 1}, "Right"},
        {{0.9, 0.1, 2}, "Wrong"},
        {{0.6, 0.6, 2}, "?"},  // no class named
        {{0.9, 0.1, M}, "?"},  // no target
    };
    for (const Case& c : cases) {
        Use({2}, {c.row});
        RunOneCase(nullptr);
        MatrixModel& m = gRunoneOutputsMatrix;
        ASSERT_EQ(m.rows, 3);
        EXPECT_EQ(Text(m, 2), c.error);
        EXPECT_STREQ(m.rowName(&m, 2), "Error");
        EXPECT_EQ(Text(m, 1), c.row[2] == M ? "?" : c.row[2] == 1 ? "A" : "B");
        double value = 0;
        EXPECT_STREQ(m.valueLabel(0, 2, &value), "Wrong");
        EXPECT_EQ(value, 1000.0);
    }
}

TEST_F(RunOneMatrices, TheWinnerNumberHasOneColumnUnderItsTitle)
{
    Use({0, 2}, {{0.2, 0.1, 0.9, 0, 2}});
    gRunoneOutputsShown.value = kResultWinnerNumber;
    RunOneCase(nullptr);
    MatrixModel& m = gRunoneOutputsMatrix;
    EXPECT_EQ(m.columns, 1);
    EXPECT_EQ(m.rows, 1);
    EXPECT_STREQ(m.columnName(&m, 0), "Winner");
    EXPECT_EQ(Text(m, 0), "2");
}

// Typed one-off inputs: value names of a nominal input (case aside) or their
// numbers, plain numbers for a numeric one; anything else is refused in the
// status line and left missing.
TEST_F(RunOneMatrices, TypedOneOffInputsAreReadAgainstTheirVariablesValues)
{
    Use({0}, Numbered(4), 2);
    // Input 1 becomes nominal over three colours; its two steps share them.
    gCurrentNetwork->io.nominalValues[0] = {"red", "green", "blue"};
    MatrixModel& m = gOneoffInputsMatrix;
    struct Case {
        int column;
        const char* text;
        double value;
        bool refused;
    };
    const Case cases[] = {
        {0, "GREEN", 2, false}, {1, "blue", 3, false}, {0, "3", 3, false}, {1, "1", 1, false}, {0, "4", M, true},
        {0, "0", M, true},      {1, "pink", M, true},  {0, "", M, false},  {1, "?", M, false}, {0, "2.0", M, true},
    };
    for (const Case& c : cases) {
        SinkRecorder rec;
        EXPECT_EQ(m.parseCell(&m, c.column, c.text), c.value) << '"' << c.text << '"';
        const bool told = rec.shown.size() == 1 && rec.shown[0].text == MsgText(348);
        EXPECT_EQ(told, c.refused) << '"' << c.text << '"';
        if (!c.refused) {
            EXPECT_TRUE(rec.shown.empty()) << '"' << c.text << '"';
        }
    }
    ASSERT_NE(m.cellChoices(&m, 1), nullptr);
    EXPECT_EQ(*m.cellChoices(&m, 1), (std::vector<std::string>{"red", "green", "blue"}));

    // A numeric input takes numbers only, and without a network nothing is read.
    gCurrentNetwork->io.nominalValues[0].clear();
    EXPECT_EQ(m.parseCell(&m, 0, "2.5"), 2.5);
    EXPECT_EQ(m.parseCell(&m, 0, "red"), M);
    EXPECT_EQ(m.cellChoices(&m, 0), nullptr);
    gCurrentNetwork.reset();
    EXPECT_EQ(m.parseCell(&m, 0, "2.5"), M);
    EXPECT_EQ(m.cellChoices(&m, 0), nullptr);
}

}  // namespace
