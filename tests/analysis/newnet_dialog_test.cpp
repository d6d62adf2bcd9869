// The new-network dialog over the design: layer-count rules and the layer
// table, the variable counts, and the unit counts it advises.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/newnet_dialog.h"
#include "documents/document_views.h"
#include "engine/cases/pattern_ops.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/network/conversion_tables.h"
#include "engine/network/net_design.h"
#include "files/document_texts.h"
#include "tests/support/alloc_probe.h"
#include "tests/support/sink_recorder.h"

namespace {

// A set of two numeric inputs and one numeric output whose first `training`
// cases are training cases and the rest verification cases.
std::unique_ptr<PatternSet> MakeSet(int cases, int training, int outputs = 1)
{
    // The counts come first because PatAllocArrays sizes the arrays from the set, and subsetCodes
    // is indexed below. The variables are laid out inputs first, so with `outputs` 0 the set holds
    // just its two inputs.
    auto set = std::make_unique<PatternSet>();
    set->variables = 2 + outputs;
    set->inputs = 2;
    set->outputs = outputs;
    set->cases = cases;
    set->training = training;
    set->verification = cases - training;
    EXPECT_EQ(PatAllocArrays(*set), 1);
    set->inputFlags = {1, 1};
    set->outputFlags = {0, 0};
    for (int o = 0; o < outputs; ++o) {
        set->inputFlags.push_back(0);
        set->outputFlags.push_back(1);
    }
    for (int c = 0; c < cases; ++c) set->subsetCodes[c] = c < training ? kSubsetTraining : kSubsetVerification;
    return set;
}

// The design lives in globals, so it is freed and set up afresh before each test and again after
// it, and no pattern set is left behind for later tests. The tests play the dialog by writing a
// field's global and then calling its handler with a null record, in that order, since the handler
// reads the typed value from the global.
class NewnetDialog : public testing::Test {
protected:
    void SetUp() override
    {
        gInteractive = 1;
        MsgFreeFile();
        NewnetSpecFree();
        NewnetSpecInit();
        gCurrentPatternSet.reset();
    }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        NewnetSpecFree();
        NewnetSpecInit();
    }
    // The type goes in through the list's own value, not gNewnetType, so the handler carries out
    // the whole change: layer count, unit counts, and the variables of a loaded pattern set.
    static void ChooseType(int type)
    {
        gNewnetTypeChoice.value = type;
        OnNewnetType(nullptr);
    }
    static void Layers(int n)
    {
        gNewnetNoLayers = n;
        OnNewnetNoLayers(nullptr);
    }
    // Copies the first n entries of the list, which is longer than the layer table. Asking for
    // more rows than the design has layers therefore shows what lies just past the table.
    static std::vector<double> Units(int n) { return {gNewnetLayerUnits.begin(), gNewnetLayerUnits.begin() + n}; }
};

// The advised hidden count is half the sum of input and output units with the fraction dropped: (2
// + 1) / 2 gives 1.
TEST_F(NewnetDialog, APerceptronOfTwoInputsAndOneOutputGetsOneHiddenUnit)
{
    gNewnetInputs = 2;
    OnNewnetInputs(nullptr);
    ChooseType(kDesignMlp);
    EXPECT_EQ(gNewnetNoLayers, 3);
    EXPECT_EQ(Units(3), (std::vector<double>{2, 1, 1}));
}

// From {4, 6, 2}, five layers move the output's 2 to the last row and fill the two new rows with
// the last hidden count, 6. Two layers drop the hidden rows and clear the entry behind the output
// to 0. Going back to three therefore finds no old 6 to restore and works out a new count from the
// input and output.
TEST_F(NewnetDialog, MoreLayersMoveTheOutputLayerAndFillTheNewOnes)
{
    ChooseType(kDesignMlp);
    gNewnetLayerUnits[0] = 4;
    gNewnetLayerUnits[1] = 6;
    gNewnetLayerUnits[2] = 2;
    Layers(5);
    EXPECT_EQ(Units(5), (std::vector<double>{4, 6, 6, 6, 2}));
    EXPECT_EQ(gNoLayersMatrix.rows, 5);
    Layers(2);
    EXPECT_EQ(Units(3), (std::vector<double>{4, 2, 0}));
    Layers(3);
    EXPECT_EQ(Units(3), (std::vector<double>{4, 3, 2})) << "(4 + 2 + 1) / 2";
}

TEST_F(NewnetDialog, ALayerCountTheTypeDoesNotAllowIsCorrectedWithItsMessage)
{
    struct Case {
        int type, typed, forced, message;
    };
    for (const Case c : {Case{kDesignKohonen, 3, 2, 75}, Case{kDesignRbf, 2, 3, 81}, Case{kDesignLinear, 3, 2, 79},
                         Case{kDesignProbabilistic, 5, 3, 82}, Case{kDesignRegression, 3, 4, 84}}) {
        ChooseType(c.type);
        // Read after the type is chosen, so these are the rows of a table that already obeys the
        // type's rule. Four unit entries are compared even for two-layer types, which also catches
        // a write behind the table.
        const int rows = gNoLayersMatrix.rows;
        const std::vector<double> before = Units(4);
        // Made after ChooseType, so that only messages of the layer-count handler are counted, and
        // exactly one is expected.
        SinkRecorder shown;
        Layers(c.typed);
        EXPECT_EQ(gNewnetNoLayers, c.forced) << c.type;
        EXPECT_EQ(shown.Numbers(), std::vector<int>{c.message});
        EXPECT_EQ(gNoLayersMatrix.rows, rows) << "the table stays as it was";
        EXPECT_EQ(Units(4), before);
    }
    ChooseType(kDesignMlp);
    SinkRecorder shown;
    Layers(1);
    EXPECT_EQ(gNewnetNoLayers, 2) << "a perceptron is raised silently";
    EXPECT_TRUE(shown.shown.empty());
}

// With three inputs the output variable stands at index 3; with one input it must slide down to
// index 1 and bring its name, conversion and settings along. Simply cutting the lists at the new
// length would lose the output and keep an input in its place.
TEST_F(NewnetDialog, FewerInputsKeepTheOutputVariablesAndTheirSettings)
{
    gNewnetInputs = 3;
    OnNewnetInputs(nullptr);
    ASSERT_EQ(gNewnetVarCount, 4);
    gNewnetVarConversion[3] = kConvMeanSd;
    gNewnetVarSetting2[3] = 7.0;
    gNewnetVarNames[3] = "price";
    gNewnetInputs = 1;
    OnNewnetInputs(nullptr);
    ASSERT_EQ(gNewnetVarCount, 2);
    EXPECT_EQ(gNewnetVarNames[1], "price");
    EXPECT_EQ(gNewnetVarConversion[1], kConvMeanSd);
    EXPECT_EQ(gNewnetVarSetting2[1], 7.0);
    EXPECT_EQ(gNewnetPrepostMatrix.rows, 2);
    EXPECT_EQ(gNewnetLayerUnits[0], 1);

    // New outputs go behind the existing one, so "price" stays at index 1 while indexes 2 and 3
    // start with default settings.
    gNewnetOutputs = 3;
    OnNewnetOutputs(nullptr);
    ASSERT_EQ(gNewnetVarCount, 4);
    EXPECT_EQ(gNewnetVarNames[1], "price");
    EXPECT_EQ(gNewnetVarSetting3[3], 1.0);
}

TEST_F(NewnetDialog, AddedOutputsOfAKohonenOrProbabilisticDesignAreForcedToOne)
{
    ChooseType(kDesignKohonen);
    gNewnetOutputs = 3;
    OnNewnetOutputs(nullptr);
    // The handler writes the corrected count back to the field's global and keeps the variable
    // list in step with it.
    EXPECT_EQ(gNewnetOutputs, 1);
    EXPECT_EQ(gNewnetVarCount, gNewnetInputs + 1);
}

// 100 training cases give 25 units in rows of 5. 50 give 12, the whole part of 12.5, as four rows
// of 3. 10 would give only 2, so the lower bound of 4 units in rows of 2 applies, as it does with
// no training cases at all.
TEST_F(NewnetDialog, AKohonenMapIsAWholeNumberOfRowsOfAboutAQuarterOfTheTrainingCases)
{
    struct Case {
        int training;
        double units, width;
    };
    for (const Case c : {Case{100, 25, 5}, Case{50, 12, 3}, Case{10, 4, 2}, Case{0, 4, 2}}) {
        // The one extra verification case keeps the set from being empty when there are no
        // training cases.
        gCurrentPatternSet = MakeSet(c.training + 1, c.training);
        ChooseType(kDesignKohonen);
        EXPECT_EQ(gNewnetLayerUnits[1], c.units) << c.training;
        EXPECT_EQ(gNewnetLayerWidths[1], c.width) << c.training;
        EXPECT_EQ(gNewnetVarConversion[gNewnetInputs], kConvKohonen);
    }
    // Without a set there is nothing to take a quarter of, and the advice is a fixed 25 units in
    // rows of 5, unlike the 4 units for a set without training cases.
    gCurrentPatternSet.reset();
    OnNewnetAdvise(nullptr);
    EXPECT_EQ(gNewnetLayerUnits[1], 25);
    EXPECT_EQ(gNewnetLayerWidths[1], 5);
}

// The layer never gets more units than there are cases to place them on: 8 cases give 8. Above
// that it grows more slowly than the cases do, with 10 units for 30 and 16 for 80.
TEST_F(NewnetDialog, ARadialLayerTakesTheUsableTrainingCasesWithinItsBounds)
{
    struct Case {
        int training;
        double units;
    };
    for (const Case c : {Case{8, 8}, Case{30, 10}, Case{80, 16}}) {
        gCurrentPatternSet = MakeSet(c.training + 2, c.training);
        ChooseType(kDesignRbf);
        EXPECT_EQ(gNewnetLayerUnits[1], c.units) << c.training;
    }
    // The first cases of a time window only fill it.
    gCurrentPatternSet = MakeSet(10, 8);
    // A window of 3 steps uses up the first two cases, so 8 training cases leave 6 usable ones and
    // the layer shrinks to 6.
    gNewnetSteps = 3;
    OnNewnetAdvise(nullptr);
    EXPECT_EQ(gNewnetLayerUnits[1], 6);
}

// The regression case has training cases, but its 3 steps use up both of them, so it gets a
// message of its own; the other two have no training cases at all.
TEST_F(NewnetDialog, TooFewTrainingCasesAreReportedAndTheHiddenCountsKept)
{
    struct Case {
        int type, cases, training, steps, message;
    };
    for (const Case c : {Case{kDesignRbf, 5, 0, 1, 198}, Case{kDesignProbabilistic, 5, 0, 1, 198},
                         Case{kDesignRegression, 4, 2, 3, 178}}) {
        // The type is chosen with no set and a single step to obtain a valid default count. The
        // poor set is swapped in only afterwards, so the advice alone is tested against that
        // count.
        gCurrentPatternSet.reset();
        gNewnetSteps = 1;
        ChooseType(c.type);
        const double hidden = gNewnetLayerUnits[1];
        ASSERT_GE(hidden, 1) << "without a pattern set the default count stands";
        gCurrentPatternSet = MakeSet(c.cases, c.training);
        gNewnetSteps = c.steps;
        SinkRecorder shown;
        OnNewnetAdvise(nullptr);
        EXPECT_EQ(shown.Numbers(), std::vector<int>{c.message}) << c.type;
        EXPECT_EQ(gNewnetLayerUnits[1], hidden) << "never 0 hidden units";
    }
}

TEST_F(NewnetDialog, APerceptronNeverGetsAnEmptyHiddenLayer)
{
    // A One-of-N output without values has no unit: one input unit alone
    // would halve to none.
    ChooseType(kDesignMlp);
    // The start-up design has one input, so index 1 is its output variable.
    gNewnetVarConversion[1] = kConvOneOfN;
    gNewnetVarNominals[1].clear();
    OnNewnetAdvise(nullptr);
    EXPECT_EQ(gNewnetOutputUnits, 0);
    EXPECT_EQ(gNewnetLayerUnits[1], 1);
}

TEST_F(NewnetDialog, AdviceForASetWithoutOutputsSaysSo)
{
    gCurrentPatternSet = MakeSet(20, 20, 0);
    // Choosing a type also takes over the loaded set's variables, which is how a set without
    // outputs reaches the design.
    gNewnetTypeChoice.value = kDesignMlp;
    SinkRecorder shown;
    OnNewnetType(nullptr);
    EXPECT_GE(gNewnetLayerUnits[1], 1);
    EXPECT_EQ(shown.Numbers(), std::vector<int>{197});
}

TEST_F(NewnetDialog, AnOutOfMemoryWhileAddingVariablesIsReportedAndChangesNothing)
{
    SinkRecorder shown;
    gNewnetInputs = 4;
    {
        // Only the first allocation fails. The inner block ends the probe before the checks, which
        // allocate themselves.
        allocprobe::Probe fail(allocprobe::FailOnly{1});
        OnNewnetInputs(nullptr);
    }
    EXPECT_EQ(shown.Numbers(), std::vector<int>{20});
    // The typed 4 is taken back too, so the field agrees with the variable list again.
    EXPECT_EQ(gNewnetInputs, 1);
    EXPECT_EQ(gNewnetVarCount, 2);
    EXPECT_EQ(gNewnetVarConversion.size(), 2u);
}

TEST_F(NewnetDialog, AdviceThatRunsOutOfMemoryAnywhereSaysSo)
{
    // Each allocation of the command fails in turn: the design is either
    // complete or message 20 was shown.
    for (long n = 1;; ++n) {
        // Each round starts from a fresh design and set, built before the probe is armed, so that
        // n counts only allocations made by the command.
        NewnetSpecFree();
        NewnetSpecInit();
        gCurrentPatternSet = MakeSet(12, 12);
        // Names too long to live inside their strings: copying them allocates.
        for (std::string& name : gCurrentPatternSet->names) name = "a variable named at length";
        gNewnetTypeChoice.value = kDesignRbf;
        SinkRecorder shown;
        long made = 0;
        {
            allocprobe::Probe fail(allocprobe::FailOnly{n});
            OnNewnetType(nullptr);
            made = fail.Allocations();
        }
        // Complete means the set's two inputs and one output were taken over, the layer list has
        // its full length and the radial layer has the 10 units advised for 12 cases.
        const bool complete = gNewnetVarCount == 3 && gNewnetLayerUnits.size() == 128u && gNewnetLayerUnits[1] == 10;
        const std::vector<int> numbers = shown.Numbers();
        EXPECT_TRUE(complete || std::find(numbers.begin(), numbers.end(), 20) != numbers.end()) << "allocation " << n;
        if (made < n) break;  // nothing failed: every allocation has had its turn
        ASSERT_LT(n, 10000);
    }
}

// State 3 marks a grey cell. A perceptron's first and last rows follow from its variables, so only
// its hidden rows stay open, while a probabilistic design of four layers leaves just row 1 open.
// The width column is not greyed in these designs, and a row outside the table gives 0.
TEST_F(NewnetDialog, TheCountsTheRulesSetAreGreyInTheLayerTable)
{
    struct Case {
        int type, layers;
        std::vector<int> grey;  // per row of the units column
    };
    for (const Case& c : {Case{kDesignMlp, 4, {3, 0, 0, 3}}, Case{kDesignKohonen, 2, {3, 0}},
                          Case{kDesignProbabilistic, 4, {3, 0, 3, 3}}, Case{kDesignRecurrent, 3, {0, 0, 3}}}) {
        gNewnetType = c.type;
        gNewnetNoLayers = c.layers;
        for (int r = 0; r < c.layers; ++r) {
            EXPECT_EQ(NetDesignLayerCellState(r, 0, 0), c.grey[r]) << c.type << " row " << r;
            EXPECT_EQ(NetDesignLayerCellState(r, 1, 0), 0);
        }
        EXPECT_EQ(NetDesignLayerCellState(-1, 0, 0), 0);
    }
}

}  // namespace

namespace {

// A time window no pattern set can hold is brought back to the largest one
// that leaves a case to run, so the sums of steps and lookahead stay in range.
TEST_F(NewnetDialog, StepsAndLookaheadStayWithinWhatAPatternSetHolds)
{
    // Steps and lookahead together may reach kMaxPatternCases, which leaves exactly one case to
    // run. Each handler cuts back its own field and leaves the other alone: 3 steps allow a
    // lookahead of the maximum less 3, and a lookahead of 1 allows the maximum less 1 steps.
    gNewnetSteps = 3;
    gNewnetLookahead = 2147483647;
    OnNewnetLookahead(nullptr);
    EXPECT_EQ(gNewnetLookahead, kMaxPatternCases - 3);
    gNewnetLookahead = 1;
    gNewnetSteps = 2147483647;
    OnNewnetSteps(nullptr);
    EXPECT_EQ(gNewnetSteps, kMaxPatternCases - 1);
}

}  // namespace
