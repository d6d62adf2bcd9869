/*
 * Checks how a design held in the gNewnet globals becomes a list of variables and a table of layer
 * sizes. A test first fills the design, then NetDesignSetupVars derives names, conversions and
 * nominal values from a pattern set, and NetDesignUnitCounts turns these into unit counts. The
 * order matters, because the counts depend on the conversions chosen in the first step. The
 * globals outlive a test, so a test sets up the state it relies on before calling either function.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/network/conversion_tables.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "tests/support/design_support.h"
#include "tests/support/sink_recorder.h"

namespace {

using namespace designtest;
using Values = std::vector<std::string>;

const Values kColours{"Red", "Green", "Blue"};
const Values kTwoClasses{"Yes", "No"};

// One numeric input, one nominal input with three values and one nominal output with two. The
// first flag of an entry marks an input, the second an output.
PatternSet AgeColourClass()
{
    return MakeSet({{"Age", {}, true, false}, {"Colour", kColours, true, false}, {"Class", kTwoClasses, false, true}});
}

// Leaves a design with one numeric input and one numeric output, so a test can tell variables
// taken from its set from those that were there before. The layers start with one unit each and no
// widths are given.
void Prepare(int type, int layers = 3, int steps = 1)
{
    SetDesign(type, Numeric(1), Numeric(1), std::vector<double>(layers, 1.0), {}, steps);
}

std::vector<double> Conversions() { return gNewnetVarConversion; }

TEST(NetDesignSetupVars, ConversionsAndUnitsFollowTheVariables)
{
    Prepare(kDesignMlp, 3, 2);
    const PatternSet set = AgeColourClass();
    NetDesignSetupVars(&set);
    NetDesignUnitCounts();
    ASSERT_EQ(gNewnetVarCount, 3);
    EXPECT_EQ(Conversions(), (std::vector<double>{kConvMinimax, kConvOneOfN, kConvTwoState}));
    EXPECT_EQ(gNewnetVarNames, (std::vector<std::string>{"Age", "Colour", "Class"}));
    EXPECT_EQ(gNewnetVarNominals[1], kColours);
    EXPECT_EQ(gNewnetVarSetting3, (std::vector<double>{1.0, 1.0, 1.0}));
    // Over two steps Age takes 1 * 2 units and Colour, coded One-of-N with three values, 3 * 2.
    // The two-state Class needs a single output unit.
    EXPECT_EQ(gNewnetInputUnits, 2 + 6);
    EXPECT_EQ(gNewnetOutputUnits, 1);
    EXPECT_EQ(gNewnetLayerUnits[0], 8.0);
    EXPECT_EQ(gNewnetLayerUnits[2], 1.0);

    // A probabilistic design codes the two classes One-of-N: two units.
    Prepare(kDesignProbabilistic);
    NetDesignSetupVars(&set);
    NetDesignUnitCounts();
    EXPECT_EQ(gNewnetVarConversion[2], kConvOneOfN);
    EXPECT_EQ(gNewnetOutputUnits, 2);
}

TEST(NetDesignSetupVars, NumericOutputConversionByType)
{
    const PatternSet set = MakeSet({{"X", {}, true, false}, {"Y", {}, false, true}});
    // The design type alone decides the conversion of a numeric output here, since the set is the
    // same in each round.
    const struct {
        int type;
        double conversion;
    } cases[] = {
        {kDesignMlp, kConvMinimax},       {kDesignLinear, kConvMinimax},   {kDesignRbf, kConvMeanSd},
        {kDesignRegression, kConvMeanSd}, {kDesignRecurrent, kConvMeanSd},
    };
    for (const auto& c : cases) {
        Prepare(c.type);
        NetDesignSetupVars(&set);
        ASSERT_EQ(gNewnetVarCount, 2) << c.type;
        EXPECT_EQ(gNewnetVarConversion[1], c.conversion) << c.type;
        EXPECT_TRUE(gNewnetVarNominals[1].empty()) << c.type;
    }
}

TEST(NetDesignSetupVars, KohonenTakesOnlyTheFirstNominalOutput)
{
    Prepare(kDesignKohonen);
    // Level comes first but is numeric, so it is passed over; Kind is the first nominal output,
    // and Sex is dropped although it is nominal too.
    const PatternSet set = MakeSet({{"X", {}, true, false},
                                    {"Level", {}, false, true},
                                    {"Kind", kColours, false, true},
                                    {"Sex", kTwoClasses, false, true}});
    NetDesignSetupVars(&set);
    ASSERT_EQ(gNewnetOutputs, 1);
    EXPECT_EQ(gNewnetVarNames[1], "Kind");
    EXPECT_EQ(gNewnetVarNominals[1], kColours);

    // Without a nominal output the placeholder has the Kohonen conversion.
    const PatternSet numeric = MakeSet({{"X", {}, true, false}, {"Level", {}, false, true}});
    NetDesignSetupVars(&numeric);
    // One input plus the placeholder, which has values but no name; the numeric Level is not used
    // in its place.
    ASSERT_EQ(gNewnetVarCount, 2);
    EXPECT_EQ(gNewnetVarConversion[1], kConvKohonen);
    EXPECT_EQ(gNewnetVarNominals[1], (Values{"Known", "Unused"}));
    EXPECT_TRUE(gNewnetVarNames[1].empty());
}

TEST(NetDesignSetupVars, PlaceholderOutputWhenTheSetHasNone)
{
    // Both variables are inputs, so the placeholder output lands at index 2.
    const PatternSet set = MakeSet({{"X", {}, true, false}, {"Z", kColours, true, false}});
    // A recurrent design gets minimax for its placeholder, although a real numeric output gives it
    // mean/SD in the test of conversions by type.
    const struct {
        int type;
        double conversion;
        Values values;
    } cases[] = {
        {kDesignProbabilistic, kConvOneOfN, {"A", "B"}},
        {kDesignMlp, kConvMinimax, {}},
        {kDesignRecurrent, kConvMinimax, {}},
        {kDesignRbf, kConvMeanSd, {}},
    };
    for (const auto& c : cases) {
        Prepare(c.type);
        NetDesignSetupVars(&set);
        ASSERT_EQ(gNewnetVarCount, 3) << c.type;
        EXPECT_EQ(gNewnetOutputs, 1);
        EXPECT_EQ(gNewnetVarConversion[2], c.conversion) << c.type;
        EXPECT_EQ(gNewnetVarNominals[2], c.values) << c.type;
    }
}

TEST(NetDesignSetupVars, WithoutInputsOnlyPlaceholderValuesChange)
{
    Prepare(kDesignProbabilistic);
    // With no set to read, the variables from Prepare stay, hence the name X1; only the value list
    // of the output is filled in.
    NetDesignSetupVars(nullptr);
    EXPECT_EQ(gNewnetVarNominals[1], (Values{"A", "B"}));
    EXPECT_EQ(gNewnetVarNames[0], "X1");

    // Values already there are kept; other types change nothing.
    gNewnetType = kDesignKohonen;
    // The type was changed directly instead of through Prepare, so A and B are still in place and
    // must not give way to Known and Unused.
    NetDesignSetupVars(nullptr);
    EXPECT_EQ(gNewnetVarNominals[1], (Values{"A", "B"}));
    Prepare(kDesignMlp);
    // A set that has an output but no input is treated like no set at all: Y and its colours are
    // not taken over.
    const PatternSet noInputs = MakeSet({{"Y", kColours, false, true}});
    NetDesignSetupVars(&noInputs);
    EXPECT_TRUE(gNewnetVarNominals[1].empty());
    EXPECT_EQ(gNewnetVarCount, 2);
}

TEST(NetDesignUnitCounts, RepairsRowsAndDerivesTheTypesLayers)
{
    // Zero units or widths in rows in use become 1; rows beyond stay.
    SetDesign(kDesignMlp, Numeric(2), Numeric(1), {0, 0, 0, 0}, {0, 1, 0.5});
    // Only four rows are in use, so row 5 shows whether the repair runs too far.
    gNewnetLayerUnits[5] = 0.0;
    NetDesignUnitCounts();
    EXPECT_EQ(gNewnetLayerUnits[0], 2.0);
    EXPECT_EQ(gNewnetLayerUnits[1], 1.0);
    EXPECT_EQ(gNewnetLayerUnits[3], 1.0);
    EXPECT_EQ(gNewnetLayerWidths[0], 1.0);
    // The width given here was 0.5, so a fraction below one is raised as well, not just an exact
    // zero.
    EXPECT_EQ(gNewnetLayerWidths[2], 1.0);
    EXPECT_EQ(gNewnetLayerUnits[5], 0.0);

    // Simple recurrent: the context units, one per hidden unit, join row 0.
    SetDesign(kDesignRecurrent, Numeric(4), Numeric(1), {1, 5, 1});
    NetDesignUnitCounts();
    // Four input units plus five context units.
    EXPECT_EQ(gNewnetLayerUnits[0], 9.0);
    // A hidden row of 0 becomes one unit, and is counted as one context unit.
    SetDesign(kDesignRecurrent, Numeric(4), Numeric(1), {1, 0, 1});
    NetDesignUnitCounts();
    EXPECT_EQ(gNewnetLayerUnits[1], 1.0);
    // Four inputs plus one context unit. The hidden row has to be repaired before the sum is
    // taken, or row 0 would come out as 4.
    EXPECT_EQ(gNewnetLayerUnits[0], 5.0);

    // Generalized regression: one summation unit more than outputs.
    SetDesign(kDesignRegression, Numeric(2), {{"C", kColours, kConvOneOfN}}, {2, 10, 1, 1});
    NetDesignUnitCounts();
    EXPECT_EQ(gNewnetLayerUnits[3], 3.0);
    // The three colours make three output units, so the summation layer has 3 + 1.
    EXPECT_EQ(gNewnetLayerUnits[2], 4.0);
    SetDesign(kDesignRegression, Numeric(2), Numeric(2, "Y"), {2, 10, 1, 1});
    NetDesignUnitCounts();
    // Two numeric outputs give 2 + 1.
    EXPECT_EQ(gNewnetLayerUnits[2], 3.0);

    // Probabilistic with four layers: layer 3 sized as the outputs.
    SetDesign(kDesignProbabilistic, Numeric(2), {{"C", kColours, kConvOneOfN}}, {2, 10, 1, 1});
    NetDesignUnitCounts();
    EXPECT_EQ(gNewnetLayerUnits[2], 3.0);

    // Kohonen: the map keeps the size the user gave it.
    SetDesign(kDesignKohonen, Numeric(3), {{"K", {"Known", "Unused"}, kConvKohonen}}, {1, 16});
    NetDesignUnitCounts();
    EXPECT_EQ(gNewnetLayerUnits[0], 3.0);
    EXPECT_EQ(gNewnetLayerUnits[1], 16.0);
}

TEST(NetDesignUnitCounts, OneValueOneOfNIsOneUnit)
{
    SetDesign(kDesignMlp, {{"A", {"Only"}, kConvOneOfN}, {"B", kColours, kConvTwoState}}, Numeric(1), {1, 1, 1}, {}, 3);
    NetDesignUnitCounts();
    // A has a single value and takes one unit; B is two-state and also takes one, in spite of its
    // three values. Each is repeated over three steps.
    EXPECT_EQ(gNewnetInputUnits, 3 + 3);
}

TEST(NetDesignLayerTables, AllocatedOnceAndKeptAfterwards)
{
    // The tables are emptied first so that the next call really has to allocate them.
    gNewnetLayerUnits.clear();
    gNewnetLayerWidths.clear();
    NetDesignAllocLayerTables();
    ASSERT_EQ(gNewnetLayerUnits.size(), 128u);
    EXPECT_EQ(gNewnetLayerUnits[127], 0.0);
    EXPECT_EQ(gNewnetLayerWidths[0], 1.0);
    // A mark that a second allocation would wipe out.
    gNewnetLayerUnits[1] = 7.0;
    NetDesignAllocLayerTables();
    EXPECT_EQ(gNewnetLayerUnits[1], 7.0);

    NetDesignFreeNames();
    NetDesignFreeNominals();
    EXPECT_TRUE(gNewnetVarNames.empty());
    EXPECT_TRUE(gNewnetVarNominals.empty());
}

}  // namespace
