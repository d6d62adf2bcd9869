// The pre/post-processing editor: cell texts and parsing of both matrices,
// the conversions offered, and the fields that change the network's
// variables and time window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/prepost_editor.h"
#include "analysis/run_one.h"
#include "analysis/run_results.h"
#include "documents/nominal_editor.h"
#include "engine/cases/pattern_ops.h"
#include "engine/core/display_names.h"
#include "engine/training/training_driver.h"
#include "tests/support/design_support.h"
#include "tests/support/pass_through.h"
#include "tests/support/sink_recorder.h"

namespace {

// Cell texts are matched against display-name lists, and a name's position in its list is the
// number stored. The fixture fills these lists by hand; the output list is the input list with
// "Kohonen" added, which makes 6 a valid conversion for outputs only. The handlers work on the
// current network and set, so both are dropped after each test.
class Prepost : public ::testing::Test {
protected:
    void SetUp() override
    {
        gInputConversionDisplayNames = {"Minimax", "One-of-N", "Two-state", "Mean/S.D.", "Explicit", "None"};
        gOutputConversionDisplayNames = gInputConversionDisplayNames;
        gOutputConversionDisplayNames.push_back("Kohonen");
        gMissingPolicyDisplayNames = {"Mean", "Median", "Zero", "Minimum", "Maximum"};
        gConversionChoiceLists[0] = {"Minimax", "Mean/S.D.", "Explicit", "None"};
        gConversionChoiceLists[3] = {"Kohonen"};
        gNetworkModified = 0;
    }
    void TearDown() override
    {
        ResetRunResults();
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        // Called once the network is gone, so the editor's fields do not carry this test's counts
        // into the next one.
        NormFieldsFromNetwork();
        gNetworkModified = 0;
    }
    // One numeric input copied to one numeric output, over `cases` cases.
    void Use(int cases)
    {
        // The network comes first because the pattern set is built to match it, and the controls
        // and run matrices are refreshed once both are in place.
        gCurrentNetwork = passthrough::MakeNet({0});
        std::vector<std::vector<double>> rows;
        for (int c = 0; c < cases; ++c) rows.push_back({double(c), double(c)});
        gCurrentPatternSet =
            passthrough::MakeSet(*gCurrentNetwork, {0}, rows, std::vector<int>(cases, kSubsetTraining));
        RefreshNetworkControls();
        RefreshRunMatrices();
    }
    // Cells are numbered row by row: with 6 columns, row 1 column 0 is cell 6.
    static double Parse(int row, int column, const char* text)
    {
        return PrepostMatrixParseCell(&gNormFactorsMatrix, row * gNormFactorsMatrix.columns + column, text);
    }
    static std::string Text(int row, int column)
    {
        std::string text;
        PrepostMatrixFormatCell(&gNormFactorsMatrix, row * gNormFactorsMatrix.columns + column, text);
        return text;
    }
    // Cases that cannot be run because of steps or lookahead are marked as ignored in the set
    // itself, so counting the marks shows how far the window reaches.
    static int Ignored()
    {
        int n = 0;
        for (int s : gCurrentPatternSet->subsetCodes) n += s == kSubsetIgnored;
        return n;
    }
};

// Row 0 is the input and row 1 the output. Columns 0 and 1 take a name or its number: "2.9" is cut
// to 2, while "7" and the policy "5" lie beyond their lists and give 0. The other columns take
// numbers, and here a refused text gives 1. The whole text has to be a number, so "3x" is refused,
// though a trailing blank is allowed.
TEST_F(Prepost, TypedTextsBecomeConversionsPoliciesAndParameters)
{
    Use(3);
    ASSERT_EQ(gNormFactorsMatrix.rows, 2);
    ASSERT_EQ(gNormFactorsMatrix.columns, 6);
    const struct {
        int row, column;
        const char* text;
        double stored;
    } cases[] = {
        {0, 0, "One-of-N", 1.0}, {0, 0, "one-of-n", 0.0},                          // names match with their case
        {0, 0, "7", 0.0},        {0, 0, "2.9", 2.0},      {0, 0, "Kohonen", 0.0},  // not an input conversion
        {1, 0, "Kohonen", 6.0},  {1, 0, "6", 6.0},        {0, 1, "Median", 1.0},  {0, 1, "5", 0.0},
        {0, 2, "abc", 1.0},      {0, 5, "2.5", 2.5},      {0, 4, "3x", 1.0},
        // Only plain, finite decimal numbers are numbers.
        {0, 2, "inf", 1.0},      {0, 3, "NaN", 1.0},      {0, 4, "1e999", 1.0},   {0, 5, "0x1A", 1.0},
        {0, 0, "0x1", 0.0},      {0, 2, "-1e2 ", -100.0},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.row, c.column, c.text), c.stored) << c.text;
}

TEST_F(Prepost, CellsShowTheRowsOwnNames)
{
    Use(3);
    IoRecord& io = gCurrentNetwork->io;
    io.conversion = {kConvMeanSd, kConvKohonen};
    // A missing policy is shown as a question mark, not looked up in the list of names.
    io.missingPolicy = {kMissingValue, 4};
    io.scale[0] = 0.25;
    EXPECT_EQ(Text(0, 0), "Mean/S.D.");
    EXPECT_EQ(Text(1, 0), "Kohonen");
    EXPECT_EQ(Text(0, 1), "?");
    EXPECT_EQ(Text(1, 1), "Maximum");
    EXPECT_EQ(Text(0, 5), "0.25");
    // The same number reads "Kohonen" in the output row but is outside the input list, so the cell
    // stays empty and nothing is read past the list's end.
    io.conversion[0] = kConvKohonen;  // no input conversion of that number
    EXPECT_EQ(Text(0, 0), "");
    EXPECT_EQ(NormFactorsMatrixMarkTest(&gNormFactorsMatrix, 1), 1);
    EXPECT_EQ(NormFactorsMatrixColour(1, 0, 0), 6);
    EXPECT_EQ(NormFactorsMatrixColour(0, 0, 0), 0);
    // A nameless variable is shown by its kind and its place within that kind, so row 1 becomes
    // the first output, "o1".
    io.names[1].clear();
    EXPECT_STREQ(NetVariableName(&gNormFactorsMatrix, 1), "o1");
}

TEST_F(Prepost, AKohonenOutputOffersOnlyTheKohonenConversion)
{
    Use(3);
    gCurrentNetwork->type = kNetKohonen;
    // Cells 6, 7 and 8 are the output row's conversion, missing policy and first numeric
    // parameter. The last has no list to choose from, hence the null, and the input's conversion
    // in cell 0 keeps its normal choices.
    EXPECT_EQ(NormFactorsMatrixCellLabels(&gNormFactorsMatrix, 6), &gConversionChoiceLists[3]);
    EXPECT_EQ(NormFactorsMatrixCellLabels(&gNormFactorsMatrix, 0), &gConversionChoiceLists[0]);
    EXPECT_EQ(NormFactorsMatrixCellLabels(&gNormFactorsMatrix, 7), &gMissingPolicyDisplayNames);
    EXPECT_EQ(NormFactorsMatrixCellLabels(&gNormFactorsMatrix, 8), nullptr);
}

TEST_F(Prepost, MoreStepsWidenTheInputLayerIgnoreTheLeadAndResizeTheOneOffInputs)
{
    Use(6);
    // Results left from an earlier pass no longer fit a network whose input layer has changed, so
    // the change has to throw them away.
    gRunResults.assign(4, 1.0);  // results of a pass before the change
    gRunResultRows = 4;
    gRunResultColumns = 1;
    gNormSteps = 0;
    OnNormSteps(nullptr);
    EXPECT_EQ(gNormSteps, 1) << "0 steps is stored as 1";
    EXPECT_EQ(gCurrentNetwork->io.steps, 1);

    // One input over 3 steps needs 3 input units, and the first 2 of the 6 cases have no full
    // window before them. A lookahead of 2 further down costs two more, which makes 4 ignored.
    gNormSteps = 3;
    OnNormSteps(nullptr);
    EXPECT_EQ(gCurrentNetwork->io.steps, 3);
    EXPECT_EQ(gCurrentNetwork->layers[0].units, 3);
    EXPECT_EQ(Ignored(), 2);
    EXPECT_EQ(gOneoffInputs.size(), 3u) << "the one-off vector follows the window before anything reads it";
    EXPECT_EQ(gOneoffInputsMatrix.columns, 3);
    EXPECT_TRUE(gRunResults.empty());
    EXPECT_EQ(gNetworkModified, 1);

    // Cleared so that the next check stands alone: -2 is corrected to 0, which the network already
    // has, and a correction that changes nothing must not mark it as modified.
    gNetworkModified = 0;
    gNormLookahead = -2;
    OnNormLookahead(nullptr);
    EXPECT_EQ(gNormLookahead, 0);
    EXPECT_EQ(gNetworkModified, 0) << "no change, nothing to save";
    gNormLookahead = 2;
    OnNormLookahead(nullptr);
    EXPECT_EQ(gCurrentNetwork->io.lookahead, 2);
    EXPECT_EQ(Ignored(), 4);
    EXPECT_EQ(gNetworkModified, 1);
}

// Typed steps or lookahead beyond what a pattern set can hold stop at the
// largest window that leaves a case to run.
TEST_F(Prepost, LookaheadStaysWithinWhatAPatternSetHolds)
{
    // The network has a single step, which leaves kMaxPatternCases - 1 for the lookahead.
    Use(3);
    gNormLookahead = 2147483647;
    OnNormLookahead(nullptr);
    EXPECT_EQ(gCurrentNetwork->io.lookahead, kMaxPatternCases - 1);
    EXPECT_EQ(gNormLookahead, kMaxPatternCases - 1);
}

// The matrix has one row per variable, so 3 inputs and 1 output make 4 rows. A count of 0 is
// refused with a message, 167 for inputs and 168 for outputs, and the field is set back to the
// network's count.
TEST_F(Prepost, VariableCountsGrowAndShrinkAndKeepOneOfEach)
{
    Use(3);
    SinkRecorder rec;
    gNormInputs = 3;
    OnNormInputs(nullptr);
    EXPECT_EQ(gCurrentNetwork->io.inputs, 3);
    EXPECT_EQ(gNormFactorsMatrix.rows, 4);
    EXPECT_EQ(gOneoffInputs.size(), 3u);
    EXPECT_EQ(gNetworkModified, 1);
    gNormInputs = 0;
    OnNormInputs(nullptr);
    EXPECT_EQ(gNormInputs, 3) << "the field returns to the network's count";
    gNormOutputs = 0;
    OnNormOutputs(nullptr);
    EXPECT_EQ(gNormOutputs, 1);
    gNormOutputs = 2;
    OnNormOutputs(nullptr);
    EXPECT_EQ(gCurrentNetwork->io.outputs, 2);
    EXPECT_EQ(gNormFactorsMatrix.rows, 5);
    gNormInputs = 1;
    OnNormInputs(nullptr);
    EXPECT_EQ(gCurrentNetwork->io.inputs, 1);
    EXPECT_EQ(gNormFactorsMatrix.rows, 3);
    // With no network each handler only shows message 1 and resets its field, steps to 1 and
    // inputs to 0.
    gCurrentNetwork.reset();
    OnNormSteps(nullptr);
    OnNormInputs(nullptr);
    EXPECT_EQ(rec.Numbers(), (std::vector<int>{167, 168, 1, 1}));
    EXPECT_EQ(gNormSteps, 1);
    EXPECT_EQ(gNormInputs, 0);
}

// The value-name editor changes a design variable's names; its conversion follows.
TEST_F(Prepost, TheDesignsConversionFollowsTheVariablesValueNames)
{
    using designtest::DesignVar;
    // Two values make an input two-state and three make it One-of-N. A Kohonen output always takes
    // the Kohonen conversion, and a PNN output is One-of-N even with two values. When the values
    // are gone, a nominal conversion falls back to minimax, or to mean/S.D. for a radial output. A
    // single value, or a conversion that was numeric already, changes nothing.
    const struct {
        const char* what;
        int type;
        bool output;
        std::vector<std::string> values;
        double before, after;
    } cases[] = {
        {"third value of a two-state input", kDesignMlp, false, {"a", "b", "c"}, kConvTwoState, kConvOneOfN},
        {"values gone from a radial output", kDesignRbf, true, {}, kConvOneOfN, kConvMeanSd},
        {"values gone from a perceptron output", kDesignMlp, true, {}, kConvOneOfN, kConvMinimax},
        {"values gone from a radial input", kDesignRbf, false, {}, kConvTwoState, kConvMinimax},
        {"numeric keeps its conversion", kDesignRbf, true, {}, kConvExplicit, kConvExplicit},
        {"two values of a Kohonen output", kDesignKohonen, true, {"a", "b"}, kConvMinimax, kConvKohonen},
        {"two values of a PNN output", kDesignProbabilistic, true, {"a", "b"}, kConvMinimax, kConvOneOfN},
        {"two values of a PNN input", kDesignProbabilistic, false, {"a", "b"}, kConvMinimax, kConvTwoState},
        {"one value changes nothing", kDesignMlp, false, {"a"}, kConvMeanSd, kConvMeanSd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the variable under test gets the value names and the old conversion; the other
        // stays plain numeric.
        designtest::SetDesign(
            c.type, {DesignVar{"X", c.output ? std::vector<std::string>() : c.values, c.before}},
            {DesignVar{"Y", c.output ? c.values : std::vector<std::string>(), c.output ? c.before : 0.0}}, {1, 1});
        // Variables are counted from 1 here, inputs first, so 2 is the output of this design while
        // its conversion is at index 1.
        gAttributeNo = c.output ? 2 : 1;
        NewnetApplyVariableType();
        EXPECT_EQ(gNewnetVarConversion[c.output ? 1 : 0], c.after);
    }
    // The input layer grows with the One-of-N units of the input.
    designtest::SetDesign(kDesignMlp, {DesignVar{"X", {"a", "b", "c"}, kConvTwoState}}, designtest::Numeric(1, "Y"),
                          {1, 1});
    // One-of-N takes one unit per value, so moving from two-state to three values widens the input
    // layer to 3.
    gAttributeNo = 1;
    NewnetApplyVariableType();
    EXPECT_EQ(gNewnetLayerUnits[0], 3.0);
}

TEST_F(Prepost, DesignRowsAreInsertedAndDeletedButOneInputAndOneOutputStay)
{
    using designtest::Numeric;
    designtest::SetDesign(kDesignMlp, Numeric(3), Numeric(2, "Y"), {1, 1});
    SinkRecorder rec;
    // Rows 2 to 4 go: one input and one output are left.
    NewnetPrepostMatrixInsertRows(nullptr, 1, -3);
    EXPECT_EQ(gNewnetInputs, 1);
    EXPECT_EQ(gNewnetOutputs, 1);
    EXPECT_EQ(gNewnetVarNames, (std::vector<std::string>{"X1", "Y2"}));
    EXPECT_EQ(gNewnetPrepostMatrix.rows, 2);
    // Each call would remove the last variable of its kind, so each is refused with its own
    // message and the design stays as it was.
    NewnetPrepostMatrixInsertRows(nullptr, 0, -1);
    NewnetPrepostMatrixInsertRows(nullptr, 1, -1);
    EXPECT_EQ(rec.Numbers(), (std::vector<int>{205, 206}));
    EXPECT_EQ(gNewnetVarCount, 2);
    // Two outputs after the first output; one input before it.
    NewnetPrepostMatrixInsertRows(nullptr, 2, 2);
    // Row 1 is the first output at this moment. A row inserted right at the border counts as an
    // input, so Y2 moves down to index 2 and the new nameless row is shown as "i2".
    NewnetPrepostMatrixInsertRows(nullptr, 1, 1);
    EXPECT_EQ(gNewnetInputs, 2);
    EXPECT_EQ(gNewnetOutputs, 3);
    EXPECT_EQ(gNewnetVarSetting3, (std::vector<double>{1, 1, 1, 1, 1}));
    EXPECT_EQ(gNewnetVarNames[1], "");
    EXPECT_EQ(gNewnetLayerUnits[0], 2.0);
    EXPECT_STREQ(NewnetPrepostMatrixRowName(&gNewnetPrepostMatrix, 1), "i2");
    EXPECT_STREQ(NewnetPrepostMatrixRowName(&gNewnetPrepostMatrix, 4), "o3");
}

}  // namespace
