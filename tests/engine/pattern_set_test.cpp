/*
 * Checks the pattern set and the IoRecord as storage: the sizes, names, roles and defaults they
 * start with, what a copy takes along and how empty counts are refused. The counts are filled in
 * first and the allocation sizes the arrays from them, so setting a count later would not resize
 * anything by itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/cases/pattern_set.h"
#include "engine/core/io_record.h"
#include "tests/support/sink_recorder.h"

namespace {

TEST(PatternSetRecord, NewSetNamesRolesAndOneMissingCase)
{
    auto set = PatNewSet(2, 3);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->variables, 5);
    EXPECT_EQ(set->inputs, 2);
    EXPECT_EQ(set->outputs, 3);
    EXPECT_EQ(set->cases, 1);
    EXPECT_EQ(set->training, 1);
    EXPECT_EQ(set->capacity, kNewSetCapacity);
    // There are 256 slots for one case. As the last check shows, a slot not in use has an empty
    // row, which needs its size before values are written.
    EXPECT_EQ(set->rows.size(), 256u);
    EXPECT_EQ(set->subsetCodes[0], kSubsetTraining);
    for (int v = 0; v < 5; ++v) {
        EXPECT_EQ(set->names[v], "VAR" + std::to_string(v + 1));
        EXPECT_EQ(set->inputFlags[v], v < 2 ? 1 : 0);
        EXPECT_EQ(set->outputFlags[v], v < 2 ? 0 : 1);
        EXPECT_FALSE(set->IsNominal(v));
        EXPECT_EQ(set->rows[0][v], kMissingValue);
        EXPECT_EQ(set->variableInfo[v].format[0], 8);
        EXPECT_EQ(set->variableInfo[v].format[1], 3);
        EXPECT_EQ(set->variableInfo[v].missingCode, kMissingValue);
    }
    EXPECT_TRUE(set->rows[1].empty());
}

TEST(PatternSetRecord, MissingMarkerIsTheSmallestNormalFloat)
{
    // The exponent field 0x381 is 897, and 897 - 1023 = -126 with a zero fraction gives exactly 2
    // to the power -126. Copying the bits avoids any rounding of a decimal literal.
    const std::uint64_t bits = 0x3810000000000000ull;
    double marker;
    std::memcpy(&marker, &bits, sizeof marker);
    EXPECT_EQ(kMissingValue, marker);
}

TEST(PatternSetRecord, EmptyCountsFailWithMessage20)
{
    // Must exist before the calls to record their messages; the two refusals give 20 twice.
    SinkRecorder rec;
    EXPECT_EQ(PatNewSet(0, 0), nullptr);
    PatternSet set;
    set.variables = 2;
    // Variables without cases are refused just like no variables at all.
    set.cases = 0;
    EXPECT_EQ(PatAllocArrays(set), 0);
    EXPECT_EQ(rec.Numbers(), (std::vector<int>{20, 20}));
}

TEST(PatternSetRecord, AllocArraysSizesForTheCountsAndDuplicateIsDeep)
{
    PatternSet set;
    set.variables = 2;
    set.cases = 3;
    set.inputs = 1;
    set.outputs = 1;
    set.training = 3;
    ASSERT_EQ(PatAllocArrays(set), 1);
    EXPECT_EQ(set.capacity, 3);
    EXPECT_EQ(set.rows[2].size(), 2u);
    set.nominalLists[1] = {"low", "mid", "high"};
    // Nominal values count from 1, hence the - 1 when the copy's list is indexed below.
    set.rows[1][1] = 2.0;  // "mid"
    // Longer than a header may be, so the copy must cut it to kHeaderMaxLength.
    set.header = std::string(100, 'h');
    set.variableInfo[0].longName = "long";
    auto copy = PatDuplicate(set);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->capacity, 3);
    EXPECT_EQ(copy->header.size(), kHeaderMaxLength);
    EXPECT_EQ(copy->nominalLists[1][copy->rows[1][1] - 1], "mid");
    EXPECT_EQ(copy->variableInfo[0].longName, "long");
    // A change to the original must not reach the copy.
    set.rows[1][1] = 3.0;
    EXPECT_EQ(copy->rows[1][1], 2.0);

    auto fresh = PatNewSet(1, 0);
    auto freshCopy = PatDuplicate(*fresh);
    // A copy gets slots for its cases alone: 1, where the new set has 256.
    EXPECT_EQ(freshCopy->capacity, 1);
    PatFree(freshCopy);
    // PatFree also clears the caller's pointer.
    EXPECT_EQ(freshCopy, nullptr);
}

TEST(IoRecordArrays, AllocSizesByCountsAndRefusesEmptyRecords)
{
    IoRecord io;
    io.inputs = 2;
    io.outputs = 1;
    io.inputUnits = 4;
    io.outputUnits = 1;
    ASSERT_EQ(NetIoAllocArrays(io), 1);
    // Scales go by variable, 2 + 1 = 3, but substitutes by unit, 4 + 1 = 5.
    EXPECT_EQ(io.scale.size(), 3u);
    EXPECT_EQ(io.substitutes.size(), 5u);
    // Outputs follow the inputs in the same array, so the first output is at index 2, the number
    // of inputs and not of input units.
    EXPECT_EQ(io.OutputScale(), io.scale.data() + 2);
    EXPECT_EQ(io.OutputParameter2(), io.parameter2.data() + 2);
    NetIoFree(io);
    EXPECT_TRUE(io.scale.empty());

    SinkRecorder rec;
    IoRecord empty;
    EXPECT_EQ(NetIoAllocArrays(empty), 0);
    EXPECT_EQ(rec.Numbers(), std::vector<int>{20});
}

}  // namespace
