/*
 * Writes pattern sets to a scratch file and reads them back, both intact and with chosen bytes
 * damaged, and cuts saves short with a file size limit. Reading takes its path from the global
 * gPatternFilePath, while writing takes it as an argument. A failed read has to show its message
 * number and leave the set empty, a failed save has to leave the earlier file as it was, and both
 * have to end with gBinFile closed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/core/bin_file.h"
#include "files/binary_pattern_file.h"
#include "files/pattern_file_path.h"
#include "tests/support/binary_samples.h"
#include "tests/support/file_limit.h"
#include "tests/support/io_test_support.h"

namespace {

using iotest::ReadFile;
using iotest::ShownNumbers;
using iotest::WriteFile;

// Overwrites 4 bytes in the machine's own byte order without changing the length; the caller keeps
// offset + 4 within the string.
void PutWord(std::string& bytes, std::size_t offset, std::int32_t w) { std::memcpy(bytes.data() + offset, &w, 4); }

// The folder is declared before the path because members are initialised in order and the path is
// built from the folder.
struct BinaryPatternFiles : ::testing::Test {
    iotest::ScratchFolder folder;
    std::string path = folder / "set.bdf";
    PatternSet written = binsample::SamplePatternSet();

    int Read(PatternSet& set)
    {
        gPatternFilePath = path;
        return PatReadBinary(set);
    }
};

TEST_F(BinaryPatternFiles, RoundTripKeepsEveryBit)
{
    ASSERT_EQ(PatWriteBinary(&written, path), 1);
    PatternSet read;
    ShownNumbers shown;
    ASSERT_EQ(Read(read), 1);
    EXPECT_TRUE(shown.numbers.empty());
    EXPECT_EQ(binsample::PatternSetDifference(read, written), "");
    EXPECT_EQ(read.rows[4][2], kMissingValue);
    // A set that has been read has no spare room: its capacity is exactly its number of cases.
    EXPECT_EQ(read.capacity, read.cases);
    EXPECT_EQ(read.nominalLists[1][1], "");
}

TEST_F(BinaryPatternFiles, OneVariableOneCaseAndNullSet)
{
    PatternSet one = binsample::SamplePatternSet();
    // The counts are reduced before PatAllocArrays is called, so that the arrays are laid out for
    // one variable and one case.
    one.variables = 1;
    one.cases = 1;
    PatAllocArrays(one);
    one.inputs = one.outputs = 1;
    one.inputFlags = one.outputFlags = {1};
    one.training = one.verification = 0;
    one.test = 1;
    one.subsetCodes = {kSubsetTest};
    // Negative zero compares equal to 0.0, so only a comparison of bits can tell whether its sign
    // survived.
    one.rows[0][0] = -0.0;
    ASSERT_EQ(PatWriteBinary(&one, path), 1);
    PatternSet read;
    ASSERT_EQ(Read(read), 1);
    EXPECT_EQ(binsample::PatternSetDifference(read, one), "");
    EXPECT_EQ(PatWriteBinary(nullptr, path), 0);
}

// Files damaged in their header or items: each refused with its message,
// the set left empty.
TEST_F(BinaryPatternFiles, DamagedFilesAreRefused)
{
    ASSERT_EQ(PatWriteBinary(&written, path), 1);
    const std::string good = ReadFile(path);
    // Offsets into the sample of 7 cases and 3 variables: the rows start after a header of 128
    // bytes and take 168, so the flags are at 296, the codes at 320 and the names at 348. The cut
    // at 200 bytes falls inside the rows.
    const std::size_t flags = 128 + 7 * 3 * 8, codes = flags + 2 * 3 * 4, names = codes + 7 * 4;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        // 0 means that the file must read without any message.
        int message;
    };
    const Case cases[] = {
        {"version 29 reads", [](std::string& b) { PutWord(b, 16, 29); }, 0},
        {"version 99 reads", [](std::string& b) { PutWord(b, 16, 99); }, 0},
        {"first magic word", [](std::string& b) { PutWord(b, 0, 1); }, 44},
        {"short header", [](std::string& b) { b.resize(64); }, 333},
        {"0 cases", [](std::string& b) { PutWord(b, 24, 0); }, 333},
        {"0 variables", [](std::string& b) { PutWord(b, 20, 0); }, 333},
        {"negative cases", [](std::string& b) { PutWord(b, 24, -5); }, 333},
        {"more cases than the file holds", [](std::string& b) { PutWord(b, 24, 100000000); }, 333},
        {"inputs count disagrees", [](std::string& b) { PutWord(b, 28, 3); }, 333},
        {"training count disagrees", [](std::string& b) { PutWord(b, 36, 7); }, 333},
        {"input flag 2", [flags](std::string& b) { PutWord(b, flags, 2); }, 333},
        {"subset code 4", [codes](std::string& b) { PutWord(b, codes, 4); }, 333},
        {"negative name length", [names](std::string& b) { PutWord(b, names, -1); }, 333},
        {"cut in the rows", [](std::string& b) { b.resize(200); }, 333},
        {"cut in the nominal values", [](std::string& b) { b.resize(b.size() - 2); }, 333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy, so the damage does not add up.
        std::string bytes = good;
        c.damage(bytes);
        WriteFile(path, bytes);
        PatternSet read;
        ShownNumbers shown;
        EXPECT_EQ(Read(read), c.message == 0 ? 1 : 0);
        EXPECT_EQ(shown.numbers, c.message ? std::vector<int>{c.message} : std::vector<int>{});
        if (c.message) {
            EXPECT_EQ(read.cases, 0);
        }
        EXPECT_EQ(gBinFile, nullptr);
    }
    PatternSet read;
    ShownNumbers shown;
    gPatternFilePath = folder / "missing.bdf";
    EXPECT_EQ(PatReadBinary(read), 0);
    EXPECT_EQ(shown.numbers, std::vector<int>{143});
}

// The file system refusing the bytes from each point on: the save fails
// and the old file stays.
TEST_F(BinaryPatternFiles, FailedSaveAtAnyPointKeepsTheOldFile)
{
    ASSERT_EQ(PatWriteBinary(&written, path), 1);
    const std::string old = ReadFile(path);
    PatternSet big;
    big.variables = 40;
    big.cases = 60;
    PatAllocArrays(big);
    big.training = 60;
    for (int c = 0; c < big.cases; ++c)
        for (int v = 0; v < big.variables; ++v) big.rows[c][v] = binsample::Awkward(c * 40 + v);
    // Header, rows, flags and codes of the big set alone come to 128 + 19200 + 320 + 240 = 19888
    // bytes, before any names. The step of 97 is not a multiple of 4 or 8, so the cuts fall at
    // changing places within the numbers.
    for (rlim_t limit = 0; limit < 20000; limit += 97) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(WithFileLimit(limit, [&] { return PatWriteBinary(&big, path); }), 0);
        ASSERT_EQ(ReadFile(path), old);
        EXPECT_EQ(gBinFile, nullptr);
    }
    // The same save succeeds without a limit, which shows that the failures above came from the
    // limit and not from the set.
    EXPECT_EQ(PatWriteBinary(&big, path), 1);
}

}  // namespace
