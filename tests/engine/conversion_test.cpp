/*
 * Checks how a data column becomes scale and shift factors, substitutes for missing values and
 * normalised vectors. Most tests are lists of small columns with hand-worked answers, run through
 * the function tables by index. ColumnSet builds the column and adds rows that must not count, so
 * each expected value also shows that the subset and missing-value filters work. Results are
 * filled with marker values before the call, which tells a value that was written from one left
 * alone. The last test passes a network and a pattern set that disagree on the number of classes.
 */
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "engine/cases/pattern_set.h"
#include "engine/core/io_record.h"
#include "engine/network/conversion_tables.h"
#include "engine/network/net_pattern_match.h"
#include "tests/support/alloc_probe.h"

namespace {

constexpr double M = kMissingValue;

// A set of one column: the training values, then cases of the other subsets
// and missing values that must never count.
PatternSet ColumnSet(const std::vector<double>& training, int nominalCount = 0)
{
    PatternSet set;
    set.variables = 1;
    set.cases = static_cast<int>(training.size()) + 4;
    EXPECT_EQ(PatAllocArrays(set), 1);
    int c = 0;
    // These rows keep the subset code that PatAllocArrays gives them; the expected results rely on
    // that code being the training one.
    for (double x : training) set.rows[c++][0] = x;
    // The large values would upset a minimum, maximum or mean if another subset leaked in, and 3.0
    // is a valid state number that would change the state counts. The last row is a training case,
    // so it can be left out only because its value is missing.
    const double noise[] = {1000.0, -1000.0, 3.0, M};
    const int codes[] = {kSubsetVerification, kSubsetTest, kSubsetIgnored, kSubsetTraining};
    for (int i = 0; i < 4; ++i) {
        set.rows[c][0] = noise[i];
        set.subsetCodes[c++] = codes[i];
    }
    // State numbers count from 1, so the value 1 in the column means the first name, s1.
    for (int k = 0; k < nominalCount; ++k) set.nominalLists[0].push_back("s" + std::to_string(k + 1));
    return set;
}

IoRecord OneVariable(int conversion, double p1, double p2)
{
    IoRecord io;
    io.inputs = 1;
    io.inputUnits = 1;
    EXPECT_EQ(NetIoAllocArrays(io), 1);
    io.conversion[0] = conversion;
    io.parameter1[0] = p1;
    io.parameter2[0] = p2;
    // Markers: a conversion that keeps stored factors must leave 7 and 9 standing, and one that
    // computes them must overwrite both.
    io.scale[0] = 7.0;
    io.shift[0] = 9.0;
    return io;
}

TEST(ConversionSetup, ScaleAndShiftFromTrainingValuesOnly)
{
    struct Case {
        int conversion;
        std::vector<double> values;
        double p1, p2, scale, shift;
    };
    // Minimax maps the column's range onto p1 to p2: for 2, 4, 6 the scale is (1 - 0) / (6 - 2) =
    // 0.25 and the shift 0 - 2 x 0.25 = -0.5. Mean-SD shifts by minus the mean times the scale, so
    // 2, 4 gives -3 x 0.5 = -1.5. One-of-N and two-state take p2 as the scale and p1 as the shift,
    // whatever the data hold.
    const Case cases[] = {
        {kConvMinimax, {2, 4, 6}, 0, 1, 0.25, -0.5}, {kConvMinimax, {-1, 1}, -1, 1, 1.0, 0.0},
        {kConvMinimax, {5, 5}, 0, 1, 1.0, 0.0},  // constant column
        {kConvMinimax, {}, 0, 1, 1.0, 0.0},          {kConvMeanSd, {1, 2, 3}, 0, 1, 1.0, -2.0},
        {kConvMeanSd, {2, 4}, 0, 1, 0.5, -1.5},  // divides by the variance, 2
        {kConvMeanSd, {4}, 0, 1, 1.0, -4.0},     // one value: no variance
        {kConvMeanSd, {}, 0, 1, 1.0, 0.0},           {kConvOneOfN, {1, 2}, -1, 1, 1.0, -1.0},
        {kConvTwoState, {1, 2}, 0.1, 0.9, 0.9, 0.1}, {kConvExplicit, {1, 2}, 0, 1, 7.0, 9.0},  // stored factors stay
        {kConvKohonen, {1, 2}, 0, 1, 7.0, 9.0},      {kConvNone, {1, 2}, 0, 1, 1.0, 0.0},
    };
    for (const auto& c : cases) {
        const PatternSet set = ColumnSet(c.values);
        IoRecord io = OneVariable(c.conversion, c.p1, c.p2);
        gConversionTable[c.conversion].setup(io, 0, set, 0);
        EXPECT_DOUBLE_EQ(io.scale[0], c.scale) << gConversionTable[c.conversion].name;
        EXPECT_DOUBLE_EQ(io.shift[0], c.shift) << gConversionTable[c.conversion].name;
    }
}

TEST(ConversionTables, NamesAndTheExtraOutputEntries)
{
    // Some entries serve outputs only, and the input lookups must answer null for them, by name
    // and by index. Comparing addresses shows that a lookup returns the table's own entry.
    EXPECT_EQ(InputConversionByName("Kohonen"), nullptr);
    EXPECT_EQ(OutputConversionByName("Kohonen"), &gConversionTable[kConvKohonen]);
    EXPECT_EQ(InputConversionByName("Mean-SD"), &gConversionTable[kConvMeanSd]);
    EXPECT_EQ(InputVecNormByName("Maximum"), nullptr);
    EXPECT_EQ(OutputVecNormByName("Step"), &gVecNormTable[kVecNormStep]);
    EXPECT_EQ(InputVecNormAt(2), &gVecNormTable[kVecNormUnitSum]);
    EXPECT_EQ(InputVecNormAt(3), nullptr);
    EXPECT_EQ(MissingPolicyByName("Median"), &gMissingPolicyTable[kMissMedian]);
    // The conversion selects the family of functions (many-state, two-state or numeric) and the
    // policy selects one within it. The policy count is the first index past the end and must give
    // null.
    EXPECT_EQ(MissingFunctionFor(kConvOneOfN, kMissMax), &MissNominalMax);
    EXPECT_EQ(MissingFunctionFor(kConvTwoState, kMissMin), &MissTwoStateMin);
    EXPECT_EQ(MissingFunctionFor(kConvMeanSd, kMissMedian), &MissNumericMedian);
    EXPECT_EQ(MissingFunctionFor(kConvMinimax, kMissingPolicyCount), nullptr);
}

TEST(MissingPolicies, NumericSubstitutes)
{
    struct Case {
        int policy;
        std::vector<double> values;
        double expected;
    };
    // With an even number of values the median is the lower of the middle two, so 2, 1 gives 1 and
    // not 1.5. A column with no present training value gives 0 under the policies tried here.
    const Case cases[] = {
        {kMissMean, {1, 2, 6}, 3.0}, {kMissMean, {}, 0.0},          {kMissMedian, {1, 1, 1, 2}, 1.0},
        {kMissMedian, {2, 1}, 1.0},  {kMissMedian, {3, 1, 2}, 2.0}, {kMissMedian, {5}, 5.0},
        {kMissMedian, {}, 0.0},      {kMissZero, {4, 5}, 0.0},      {kMissMin, {4, -2, 5}, -2.0},
        {kMissMin, {}, 0.0},         {kMissMax, {4, -2, 5}, 5.0},   {kMissMax, {}, 0.0},
    };
    for (const auto& c : cases) {
        const PatternSet set = ColumnSet(c.values);
        double d = -99.0;
        gMissingPolicyTable[c.policy].numeric(&d, set, 0);
        EXPECT_DOUBLE_EQ(d, c.expected) << gMissingPolicyTable[c.policy].name;
    }
}

TEST(MissingPolicies, MedianOfSignedAndRepeatedValues)
{
    const struct {
        std::vector<double> values;
        double expected;
    } cases[] = {
        {{-3, -1, -2}, -2.0},   {{-0.5, 0.25, -0.75, 4}, -0.5}, {{1e300, -1e300}, -1e300},
        {{7, 7, 7, 7, 7}, 7.0}, {{2, 9, 9, 1, 9, 3}, 3.0},      {{0.1, 0.3, 0.2}, 0.2},
    };
    // The comparison is exact because the median is one of the column's own values and no average
    // is formed. For 2, 9, 9, 1, 9, 3 the sorted order is 1, 2, 3, 9, 9, 9 and the third value, 3,
    // is taken.
    for (const auto& c : cases) {
        const PatternSet set = ColumnSet(c.values);
        double d = -99.0;
        MissNumericMedian(&d, set, 0);
        EXPECT_EQ(d, c.expected);
    }
}

// The substitutes are filled when training starts, inside an operation that
// has no use for an exception: the median must not need the heap.
TEST(MissingPolicies, MedianNeedsNoHeap)
{
    const PatternSet set = ColumnSet({5, 1, 4, 2, 3});
    double d = -99.0;
    bool threw = false;
    long allocations = 0;
    {
        // The column is built before the probe starts and the checks run after it ends, so their
        // own use of the heap is not counted. The count has to be read inside the block, while the
        // probe still exists.
        allocprobe::Probe probe(true);
        try {
            MissNumericMedian(&d, set, 0);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        allocations = probe.Allocations();
    }
    EXPECT_FALSE(threw);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(d, 3.0);
}

TEST(MissingPolicies, ManyStateSubstitutes)
{
    struct Case {
        int policy;
        std::vector<double> values;
        std::vector<double> expected;
    };
    // Mean and median both give each state's share of the training values: 1, 3, 3 gives 1/3, 0
    // and 2/3. Minimum and maximum put a single 1 at the least or most frequent state. An empty
    // column gives zeros even there, so no state is chosen.
    const Case cases[] = {
        {kMissMean, {1, 3, 3}, {1.0 / 3, 0.0, 2.0 / 3}},
        {kMissMedian, {1, 3, 3}, {1.0 / 3, 0.0, 2.0 / 3}},
        {kMissZero, {1, 3, 3}, {0, 0, 0}},
        {kMissMin, {1, 3, 3}, {0, 1, 0}},  // state 2, never seen, is the least frequent
        {kMissMax, {1, 3, 3}, {0, 0, 1}},
        {kMissMin, {1, 2, 3}, {1, 0, 0}},  // ties: lowest state
        {kMissMax, {2, 2, 3, 3}, {0, 1, 0}},
        {kMissMean, {}, {0, 0, 0}},
        {kMissMax, {}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const PatternSet set = ColumnSet(c.values, 3);
        std::vector<double> d(3, -99.0);
        gMissingPolicyTable[c.policy].nominal(d.data(), set, 0);
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(d[i], c.expected[i]) << gMissingPolicyTable[c.policy].name << i;
    }
}

TEST(MissingPolicies, TwoStateSubstitutes)
{
    struct Case {
        int policy;
        std::vector<double> values;
        double expected;
    };
    // State 1 is coded as 0 and state 2 as 1, so the mean is the share of state 2: three of four
    // gives 0.75. Minimum and maximum return the code of the rarer or commoner state, and an even
    // split gives 0.5.
    const Case cases[] = {
        {kMissMean, {1, 2, 2, 2}, 0.75}, {kMissMedian, {1, 2, 2, 2}, 0.75}, {kMissMean, {}, 0.0},
        {kMissMin, {1, 1, 2, 2}, 0.5},   {kMissMax, {1, 1, 2, 2}, 0.5},     {kMissMin, {1, 1, 1, 2}, 1.0},
        {kMissMax, {1, 1, 1, 2}, 0.0},   {kMissMin, {1, 2, 2}, 0.0},        {kMissMax, {1, 2, 2}, 1.0},
        {kMissZero, {2, 2}, 0.0},
    };
    for (const auto& c : cases) {
        const PatternSet set = ColumnSet(c.values, 2);
        double d = -99.0;
        gMissingPolicyTable[c.policy].twoState(&d, set, 0);
        EXPECT_DOUBLE_EQ(d, c.expected) << gMissingPolicyTable[c.policy].name;
    }
}

TEST(VectorNormalisation, EachKind)
{
    struct Case {
        int kind;
        std::vector<double> in, expected;
    };
    // Dividing by a negative sum turns the signs: 1, -3 sums to -2 and becomes -0.5, 1.5. A sum or
    // length too near zero leaves the vector as it was. In a tie for maximum or minimum the first
    // place wins, and the step counts 0 as reached.
    const Case cases[] = {
        {kVecNormNone, {3, -4}, {3, -4}},
        {kVecNormUnitLength, {3, -4}, {0.6, -0.8}},
        {kVecNormUnitLength, {1e-6, 0}, {1e-6, 0}},  // length below the guard
        {kVecNormUnitSum, {1e-11, -1e-11}, {1e-11, -1e-11}},
        {kVecNormUnitSum, {1, -3}, {-0.5, 1.5}},
        {kVecNormUnitSum, {1, 3}, {0.25, 0.75}},
        {kVecNormMaximum, {0.2, 0.7, 0.7}, {0, 1, 0}},
        {kVecNormMinimum, {0.3, 0.1, 0.1}, {0, 1, 0}},
        {kVecNormStep, {-0.1, 0, 2}, {0, 1, 1}},
    };
    for (const auto& c : cases) {
        std::vector<double> v = c.in;
        gVecNormTable[c.kind].function(v.data(), static_cast<int>(v.size()));
        for (std::size_t i = 0; i < v.size(); ++i)
            EXPECT_DOUBLE_EQ(v[i], c.expected[i]) << gVecNormTable[c.kind].name << " " << i;
    }
}

}  // namespace

namespace {

// A network's 2-value One-of-N output against a 5-value pattern column: the
// substitute fill writes the column's count, so it must not run past the
// network's substitutes (the sanitizer build catches the overrun).
TEST(MissingSubstitutes, FillNeverWritesPastTheNetworksSubstitutes)
{
    IoRecord io;
    io.inputs = 1;
    io.outputs = 1;
    io.inputUnits = 1;
    io.outputUnits = 2;
    ASSERT_EQ(NetIoAllocArrays(io), 1);
    io.conversion[1] = kConvOneOfN;
    io.nominalValues[1] = {"A", "B"};
    // Three substitutes are needed, one for the input and two for the output. Spare capacity
    // behind them could hide an overrun, so it is given back first. Writing all five of the
    // column's states would need six places.
    io.substitutes.shrink_to_fit();
    PatternSet set;
    set.variables = 2;
    set.cases = 3;
    ASSERT_EQ(PatAllocArrays(set), 1);
    set.inputs = set.outputs = 1;
    set.inputFlags = {1, 0};
    set.outputFlags = {0, 1};
    set.nominalLists[1] = {"A", "B", "C", "D", "E"};
    for (int c = 0; c < 3; ++c) {
        // Both columns hold 1, 2, 3, so the input's mean is 2 and the output uses just three of
        // its five listed states.
        set.rows[c] = {1.0 + c, 1.0 + c};
        set.subsetCodes[c] = kSubsetTraining;
    }
    set.training = 3;
    FillMissingSubstitutes(&io, &set);
    ASSERT_EQ(io.substitutes.size(), 3u);
    EXPECT_EQ(io.substitutes[0], 2.0);  // the mean of the numeric input
}

}  // namespace
