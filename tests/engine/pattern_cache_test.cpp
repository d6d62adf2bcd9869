/*
 * Tests how the cases of a pattern set become the rows that training reads. A build picks the
 * function behind gCaseRowAccessor: the set's own rows where no conversion changes a value,
 * prepared rows otherwise, and the tests then read through that pointer. Further tests compare the
 * network's variables with the set's columns, fill the values that stand in for missing ones and
 * check the error ratio. The accessor is global, so the fixture frees the cache after a test.
 */
#include "engine/cases/pattern_cache.h"
#include "engine/network/net_pattern_match.h"
#include "tests/support/training_fixture.h"

namespace {

// Network variables: two inputs then one output, numeric, scale 1, shift 0.
IoRecord PlainRecord(int steps = 1, int lookahead = 0)
{
    IoRecord io;
    io.inputs = io.inputUnits = 2;
    io.outputs = io.outputUnits = 1;
    // Sizes the arrays from the counts set above, so scale[v] can be written only after this call.
    EXPECT_EQ(NetIoAllocArrays(io), 1);
    for (int v = 0; v < 3; ++v) io.scale[v] = 1.0;
    io.steps = steps;
    io.lookahead = lookahead;
    return io;
}

std::unique_ptr<PatternSet> Series(int cases)
{
    std::vector<std::vector<double>> rows;
    // A value tells its column and case: 103 can only be the target of case 3.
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

TEST_F(PatternCache, IdentityConversionServesTheSetsOwnRows)
{
    IoRecord io = PlainRecord();
    auto set = Series(4);
    ASSERT_EQ(PatCacheBuild(&io, set.get()), 1);
    EXPECT_EQ(gCaseRowAccessor, &PatRawRow);
    // Equal pointers, not just equal values, show that nothing was copied.
    EXPECT_EQ(gCaseRowAccessor(&io, set.get(), 2), set->rows[2].data());
    PatCacheFree();
    EXPECT_EQ(gCaseRowAccessor, nullptr);
}

TEST_F(PatternCache, AMissingValueOrAScaleSwitchesToPreparedRowsInOneBlock)
{
    IoRecord io = PlainRecord();
    auto set = Series(4);
    // Input 1 of case 3 is missing, so its row must show substitutes[1] while the target stays
    // 103.
    set->rows[3][1] = kMissingValue;
    io.substitutes[1] = -7.0;
    ASSERT_EQ(PatCacheBuild(&io, set.get()), 1);
    EXPECT_EQ(gCaseRowAccessor, &PatCacheRow);
    const double* row3 = gCaseRowAccessor(&io, set.get(), 3);
    EXPECT_EQ(row3[1], -7.0);
    EXPECT_EQ(row3[2], 103.0);
    // Rows lie one after another.
    EXPECT_EQ(gCaseRowAccessor(&io, set.get(), 1) + 3, gCaseRowAccessor(&io, set.get(), 2));

    io.scale[2] = 0.5;
    // With the missing value replaced, the output scale alone calls for prepared rows: the target
    // of case 2 becomes 102 * 0.5 = 51.
    set->rows[3][1] = 13.0;
    ASSERT_EQ(PatCacheBuild(&io, set.get()), 1);
    EXPECT_EQ(gCaseRowAccessor(&io, set.get(), 2)[2], 51.0);
}

TEST_F(PatternCache, TimeSeriesRowsStartAfterTheLead)
{
    // The lead is 3 steps + 1 lookahead - 1 = 3 cases, so case 2 has no row and case 3 is the
    // first with one. A row holds 2 * 3 inputs and a target, 7 values.
    IoRecord io = PlainRecord(3, 1);
    auto set = Series(6);
    ASSERT_EQ(PatCacheBuild(&io, set.get()), 1);
    EXPECT_EQ(gCaseRowAccessor, &PatCacheRow);
    EXPECT_EQ(gCaseRowAccessor(&io, set.get(), 2), nullptr);
    const double* row = gCaseRowAccessor(&io, set.get(), 3);
    ASSERT_NE(row, nullptr);
    // Both inputs at the three steps from cases 0, 1, 2 (in the case
    // pipeline's order), then the target of case 3.
    EXPECT_EQ(std::vector<double>(row, row + 7), (std::vector<double>{0, 1, 2, 10, 11, 12, 103}));
}

TEST_F(PatternCache, InputRowsLeaveTheTargetsOut)
{
    IoRecord io = PlainRecord();
    auto set = Series(3);
    ASSERT_EQ(PatInputCacheBuild(&io, set.get()), 1);
    EXPECT_EQ(gCaseRowAccessor, &PatRawRow);
    // A shift on an input ends the use of raw rows: input 0 of case 2 becomes 2 * 1 + 1 = 3.
    io.shift[0] = 1.0;
    ASSERT_EQ(PatInputCacheBuild(&io, set.get()), 1);
    EXPECT_EQ(gCaseRowAccessor, &PatInputCacheRow);
    EXPECT_EQ(gCaseRowAccessor(&io, set.get(), 2)[0], 3.0);
}

TEST_F(PatternCache, CompatibilityPairsFlaggedColumnsAndCountsNominalValues)
{
    gCurrentNetwork = MakeMlp({2, 2, 1}, 1);
    auto set = std::make_unique<PatternSet>();
    set->variables = 5;
    set->cases = 1;
    ASSERT_EQ(PatAllocArrays(*set), 1);
    // Columns 1 and 3 are inputs and column 4 the output. Network input 1 therefore pairs with
    // column 3, not column 1.
    set->inputFlags = {0, 1, 0, 1, 0};
    set->outputFlags = {0, 0, 0, 0, 1};
    set->inputs = 2;
    set->outputs = 1;
    set->nominalLists[3] = {"a", "b", "c"};
    gCurrentPatternSet = std::move(set);
    EXPECT_EQ(PatFlaggedColumn(gCurrentPatternSet->inputFlags, 1), 3);
    EXPECT_EQ(NetMatchesPatterns(), 0);  // numeric network input against three values
    // The names differ from a, b, c, yet three values against three is a match; the fourth value
    // added below breaks it.
    gCurrentNetwork->io.nominalValues[1] = {"x", "y", "z"};
    EXPECT_EQ(NetMatchesPatterns(), 1);
    EXPECT_EQ(NetInputsMatchPatterns(), 1);
    gCurrentNetwork->io.nominalValues[1].push_back("w");
    EXPECT_EQ(NetMatchesPatterns(), 0);
    // Without a current set both checks answer 0 instead of reading it.
    gCurrentPatternSet.reset();
    EXPECT_EQ(NetMatchesPatterns(), 0);
    EXPECT_EQ(NetInputsMatchPatterns(), 0);
}

TEST_F(PatternCache, SubstitutesRunOnFromTheInputUnitsIntoTheOutputUnits)
{
    IoRecord io;
    io.inputs = 2;
    io.outputs = 1;
    // One unit for the numeric input and three for the one-of-N input, so the output's substitute
    // is at index 4.
    io.inputUnits = 4;
    io.outputUnits = 1;
    ASSERT_EQ(NetIoAllocArrays(io), 1);
    io.conversion[1] = kConvOneOfN;
    io.nominalValues[1] = {"a", "b", "c"};
    io.missingPolicy = {kMissMin, kMissZero, kMissMax};
    auto set = MakeSet(2, {{4, 1, 7}, {2, 3, 9}});
    set->nominalLists[1] = {"a", "b", "c"};
    // -1 marks the entries that the call has not written.
    std::fill(io.substitutes.begin(), io.substitutes.end(), -1.0);
    FillMissingSubstitutes(&io, set.get());
    // The minimum of 4 and 2 for input 0; the maximum of 7 and 9 lands in the output's unit.
    EXPECT_EQ(io.substitutes[0], 2.0);
    EXPECT_EQ(io.substitutes[4], 9.0);
    for (int u = 1; u <= 3; ++u) EXPECT_NE(io.substitutes[u], -1.0);
}

TEST_F(PatternCache, ErrorRatioUsesTheAbsoluteOutputScalesWithoutKohonenOutputs)
{
    auto net = MakeMlp({1, 2, 2}, 1);
    net->io.scale = {1.0, -0.5, 0.0};
    net->io.conversion[2] = kConvKohonen;
    // The Kohonen output is left out, so the first output decides: 1.0 / |-0.5| = 2. With its
    // scale at zero, the value comes back unchanged.
    EXPECT_DOUBLE_EQ(TrnErrorRatio(1.0, net.get()), 2.0);
    net->io.scale[1] = 0.0;
    EXPECT_DOUBLE_EQ(TrnErrorRatio(1.5, net.get()), 1.5);
}

}  // namespace
