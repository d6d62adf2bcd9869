/*
 * Pins down the edge cases of the engine's memory, string, list, number and fault helpers: null
 * pointers, zero sizes, indexes out of range and output that must fit a buffer. Each test calls
 * the helpers directly; the fault test also records the messages shown, since the count of reports
 * matters there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/core/string_helpers.h"
#include "tests/support/sink_recorder.h"

namespace {

TEST(Memory, ZeroSizesAndReallocToZero)
{
    EXPECT_EQ(MemAlloc(0), nullptr);
    // Either dimension being 0 gives null, so a caller can't tell an empty matrix from a failed
    // allocation by the pointer alone.
    EXPECT_EQ(MatrixAlloc(0, 4), nullptr);
    EXPECT_EQ(MatrixAlloc(3, 0), nullptr);
    MemFree(nullptr);
    MatrixFree(nullptr, 3);

    // Shrinking to 0 keeps a valid block: freeing it afterwards is the one free.
    void* block = MemAlloc(16);
    ASSERT_NE(block, nullptr);
    block = MemRealloc(block, 0);
    ASSERT_NE(block, nullptr);
    MemFree(block);

    void* fresh = MemRealloc(nullptr, 8);  // a null block acts as MemAlloc
    ASSERT_NE(fresh, nullptr);
    MemFree(fresh);

    double** m = MatrixAlloc(3, 2);
    ASSERT_NE(m, nullptr);
    m[2][1] = 4.5;
    EXPECT_EQ(m[2][1], 4.5);
    // The row count is passed again on freeing and must be the one used for the allocation.
    MatrixFree(m, 3);
}

TEST(Strings, EscapedStrings)
{
    struct Case {
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {"a\\tb", "a\tb"},
        {"\\x41", "A"},
        {"\\q", "\\"},  // unknown escape: one backslash, the letter dropped
        {"line\\nnext\\r\\\\", "line\nnext\r\\"},
        {"cut\\x4", "cut"},  // an escape cut off by the end ends the text
        {"end\\", "end"},
        {"zero\\x00after", "zero"},  // a decoded zero byte ends the text
    };
    for (const Case& c : cases) {
        std::string field = "old";
        EXPECT_EQ(SetEscapedString(field, c.text), 1);
        EXPECT_EQ(field, c.expected) << c.text;
    }
    std::string field = "old";
    // A null text empties the field rather than leaving the old value in place.
    SetEscapedString(field, nullptr);
    EXPECT_TRUE(field.empty());
    EXPECT_EQ(HexDigitValue('f'), 15);
    EXPECT_EQ(HexDigitValue('B'), 11);
    EXPECT_EQ(HexDigitValue('g'), 0);
}

TEST(Strings, SetAppendAndMatch)
{
    std::string field;
    SetString(field, "abc");
    AppendString(field, nullptr);
    AppendString(field, "");
    AppendString(field, "def");
    EXPECT_EQ(field, "abcdef");
    SetString(field, nullptr);
    EXPECT_TRUE(field.empty());

    EXPECT_EQ(StringsMatch(nullptr, nullptr), 1);
    EXPECT_EQ(StringsMatch(nullptr, "a"), 0);
    // The order of the arguments matters: a null second string matches "a", while a null first
    // string does not.
    EXPECT_EQ(StringsMatch("a", nullptr), 1);
    EXPECT_EQ(StringsMatch("a", "a"), 1);
    EXPECT_EQ(StringsMatch("a", "b"), 0);
    EXPECT_EQ(SafeStrLen(nullptr), 0u);
    EXPECT_EQ(SafeStrLen("abc"), 3u);
    EXPECT_EQ(IsEmptyString(nullptr), 1);
    EXPECT_EQ(IsEmptyString(""), 1);
    EXPECT_EQ(IsEmptyString(" "), 0);
}

TEST(Strings, ArrayInsertAndRemove)
{
    StringList list;
    StringArrayInsert(list, "b", 0);
    StringArrayInsert(list, "a", 0);
    // Index -1 appends: the list goes from a, b to a, b, d, and the insert at 2 then puts c before
    // d.
    StringArrayInsert(list, "d", -1);
    StringArrayInsert(list, "c", 2);
    StringArrayInsert(list, nullptr, 99);  // beyond the end appends
    EXPECT_EQ(list, (StringList{"a", "b", "c", "d", ""}));
    EXPECT_EQ(StrListCount(list), 5);

    StringArrayRemove(list, 1, 0);  // not compacted: the slot stays, emptied
    EXPECT_EQ(list, (StringList{"a", "", "c", "d", ""}));
    StringArrayRemove(list, 0, 1);
    EXPECT_EQ(list, (StringList{"", "c", "d", ""}));
    // The list now has four entries, so 4 is one past the end; it and -1 are ignored, and the size
    // stays 4.
    StringArrayRemove(list, 4, 1);
    StringArrayRemove(list, -1, 1);
    EXPECT_EQ(list.size(), 4u);
}

TEST(Strings, ShortNumbers)
{
    struct Case {
        double value;
        const char* text;
    };
    // A value whose seven-digit form is too long falls back to four digits: 123456789 would be
    // 1.234568e+08, also 12 characters, and so becomes 1.235e+08.
    const Case cases[] = {
        {0.5, "0.5"}, {1234567, "1234567"}, {0.000123456789, "0.0001235"},  // the seven-digit form is 12 characters
        {-2, "-2"},   {1e-7, "1e-07"},      {123456789, "1.235e+08"},      {-0.00012345678, "-0.0001235"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatShortNumber(c.value), c.text) << c.value;
    // Five bytes leave room for four characters and the terminating zero, so the result is cut to
    // 1234 and the returned length is 4, not 7.
    char small[5];
    EXPECT_EQ(FormatShortNumber(1234567, small, sizeof small), 4);  // bounded by the buffer
    EXPECT_STREQ(small, "1234");
}

TEST(Strings, FaultStubReportsOnce)
{
    SinkRecorder rec;
    // Cleared first, because a fault reported earlier in the same program would otherwise keep
    // message 128 from being shown here. The second call below still sets retval to 0 but adds no
    // message.
    gMathFaultReported = 0;
    MathFaultRecord record;
    record.retval = 7.0;
    EXPECT_EQ(StubReportFault(&record), 1);
    EXPECT_EQ(record.retval, 0.0);
    record.retval = 3.0;
    EXPECT_EQ(StubReportFault(&record), 1);
    EXPECT_EQ(record.retval, 0.0);
    EXPECT_EQ(rec.Numbers(), std::vector<int>{128});
}

}  // namespace
