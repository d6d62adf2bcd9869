/*
 * Exercises binary file reading and writing down to the bytes on disk. The calls share two global
 * slots: gBinFile, the current file that reads and writes go through, and gBinSourceFile, from
 * which BinCopyRange takes its bytes. A test opens a slot, makes its calls and closes it, since an
 * occupied slot refuses another open. A file opened for writing replaces the old one at BinClose,
 * and BinDiscard gives it up. BinCopyFile works apart from both slots and reports its failures
 * through the message sink.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/bin_file.h"
#include "engine/core/message_sink.h"
#include "engine/core/messages.h"
#include "tests/support/file_limit.h"
#include "tests/support/io_test_support.h"

namespace {

using iotest::ReadFile;
using iotest::WriteFile;

// Takes ints so that values such as 0xFE can be listed without a narrowing error, and appends them
// one by one so that zero bytes count instead of ending the string.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes) out.push_back(static_cast<char>(b));
    return out;
}

class BinFile : public ::testing::Test {
protected:
    // Declared before path, which is built from it; members are initialised in the order of
    // declaration.
    iotest::ScratchFolder folder;
    std::string path = folder / "data.bin";
    void TearDown() override
    {
        // The slots are global and outlive the fixture. A test that stops at a failed assertion
        // would otherwise leave one occupied, and the next test's open would be refused.
        BinDiscard();
        BinCloseSource();
    }
};

TEST_F(BinFile, PrimitivesAreLittleEndianOnDisk)
{
    ASSERT_EQ(BinOpenWrite(path), 1);
    const std::int32_t ints[] = {1, -2};
    const double one = 1.0;
    const std::uint32_t word = 0xA1B2C3D4u;
    EXPECT_EQ(BinWriteInts(ints, 2), 1);
    EXPECT_EQ(BinWriteDoubles(&one, 1), 1);
    EXPECT_EQ(BinWriteWords(&word, 1), 1);
    EXPECT_EQ(BinWriteString("hi"), 1);
    ASSERT_EQ(BinClose(), 1);
    // -2 is FE FF FF FF in two's complement, and 1.0 is 0x3FF0000000000000, so its 3F comes last.
    // The string is a four-byte length and then its characters, with no terminator.
    EXPECT_EQ(ReadFile(path), Bytes({1,    0,    0,    0,    0xFE, 0xFF, 0xFF, 0xFF,  //
                                     0,    0,    0,    0,    0,    0,    0xF0, 0x3F,  //
                                     0xD4, 0xC3, 0xB2, 0xA1, 2,    0,    0,    0,    'h', 'i'}));
}

TEST_F(BinFile, EveryPrimitiveRoundTrips)
{
    const std::vector<std::int32_t> ints = {0, 1, -1, INT_MAX, INT_MIN, 123456789};
    const std::vector<double> doubles = {0.0,
                                         -0.0,
                                         1.5,
                                         -2.25e300,
                                         1.1754943508222875e-38,
                                         std::numeric_limits<double>::denorm_min(),
                                         std::numeric_limits<double>::infinity(),
                                         std::nan("")};
    std::vector<std::int32_t> manyInts(1000);
    // The values change sign on the way: i = 63 gives -1103 and i = 64 gives 6816.
    for (int i = 0; i < 1000; ++i) manyInts[i] = i * 7919 - 500000;
    const std::vector<std::uint32_t> words = {0u, 1u, 0xFFFFFFFFu, 0x80000000u};
    const std::vector<std::string> names = {"alpha", "", "a longer name with blanks", "z"};

    ASSERT_EQ(BinOpenWrite(path), 1);
    EXPECT_EQ(BinWriteInts(ints.data(), static_cast<int>(ints.size())), 1);
    EXPECT_EQ(BinWriteDoubles(doubles.data(), static_cast<int>(doubles.size())), 1);
    EXPECT_EQ(BinWriteInts(manyInts.data(), 1000), 1);
    EXPECT_EQ(BinWriteWords(words.data(), static_cast<int>(words.size())), 1);
    EXPECT_EQ(BinWriteString(std::string(5000, 'q')), 1);
    // An empty string is accepted inside an array, although BinWriteString refuses one on its own.
    EXPECT_EQ(BinWriteStringArray(names), 1);
    ASSERT_EQ(BinClose(), 1);

    ASSERT_EQ(BinOpenRead(path), 1);
    std::vector<std::int32_t> ints2(ints.size());
    std::vector<double> doubles2(doubles.size());
    std::vector<std::int32_t> manyInts2(1000);
    std::vector<std::uint32_t> words2(words.size());
    std::string text;
    std::vector<std::string> names2;
    // Nothing in the file marks the type of an item, so the reads must repeat the order and the
    // counts of the writes. The string array does not store its count either, hence the 4 passed
    // below.
    EXPECT_EQ(BinReadInts(ints2.data(), static_cast<int>(ints2.size())), 1);
    EXPECT_EQ(BinReadDoubles(doubles2.data(), static_cast<int>(doubles2.size())), 1);
    EXPECT_EQ(BinReadInts(manyInts2.data(), 1000), 1);
    EXPECT_EQ(BinReadWords(words2.data(), static_cast<int>(words2.size())), 1);
    EXPECT_EQ(BinReadString(text), 1);
    EXPECT_EQ(BinReadStringArray(names2, 4), 1);
    EXPECT_EQ(BinClose(), 1);

    EXPECT_EQ(ints2, ints);
    EXPECT_EQ(manyInts2, manyInts);
    EXPECT_EQ(words2, words);
    EXPECT_EQ(text, std::string(5000, 'q'));
    EXPECT_EQ(names2, names);
    // Bit for bit, so the signed zero and the NaN count too.
    EXPECT_EQ(std::memcmp(doubles2.data(), doubles.data(), doubles.size() * sizeof(double)), 0);
}

TEST_F(BinFile, StringArrayLayout)
{
    ASSERT_EQ(BinOpenWrite(path), 1);
    EXPECT_EQ(BinWriteStringArray(std::vector<std::string>{"ab", "", "c"}), 1);
    ASSERT_EQ(BinClose(), 1);
    // The lengths 2, 0 and 1 come first, then the characters run together; the empty string shows
    // up only as its zero length.
    EXPECT_EQ(ReadFile(path), Bytes({2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'a', 'b', 'c'}));
}

TEST_F(BinFile, WritesThatCannotBeMade)
{
    const std::int32_t value = 5;
    EXPECT_EQ(BinWriteInts(&value, 1), 0);  // no current file
    ASSERT_EQ(BinOpenWrite(path), 1);
    EXPECT_EQ(BinWriteInts(&value, -1), 0);
    EXPECT_EQ(BinWriteString(""), 0);
    EXPECT_EQ(BinWriteStringArray(std::vector<std::string>{}), 0);
    // Refused writes do not spoil the save: closing still succeeds and leaves an empty file.
    EXPECT_EQ(BinClose(), 1);
    EXPECT_EQ(ReadFile(path), "");
}

// Every read must take its whole item or array; a file that ends early fails.
TEST_F(BinFile, ShortReadsFail)
{
    struct Case {
        const char* what;
        std::string bytes;
        // A plain function pointer, so the lambdas below can capture nothing and declare their own
        // buffers.
        int (*read)();
    };
    // Builds the four-byte little-endian prefixes by hand, independent of the writer under test.
    // The cast to unsigned comes before the shift, so 5 gives 05 00 00 00 and -1 gives four FF
    // bytes.
    const auto lengths = [](std::initializer_list<std::int32_t> values) {
        std::string out;
        for (std::int32_t v : values)
            for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * k)));
        return out;
    };
    const Case cases[] = {
        {"ints from an empty file", "",
         [] {
             std::int32_t v[1];
             return BinReadInts(v, 1);
         }},
        {"three ints from 11 bytes", std::string(11, '\1'),
         [] {
             std::int32_t v[3];
             return BinReadInts(v, 3);
         }},
        {"an int from 3 bytes", "abc",
         [] {
             std::int32_t v;
             return BinReadInts(&v, 1);
         }},
        {"two doubles from 15 bytes", std::string(15, '\0'),
         [] {
             double v[2];
             return BinReadDoubles(v, 2);
         }},
        {"a word from 2 bytes", "ab",
         [] {
             std::uint32_t v;
             return BinReadWords(&v, 1);
         }},
        {"600 ints from 599", std::string(599 * 4, '\0'),
         [] {
             std::vector<std::int32_t> v(600);
             return BinReadInts(v.data(), 600);
         }},
        {"string without its length", "ab",
         [] {
             std::string s;
             return BinReadString(s);
         }},
        {"string of 5 with 3 characters", lengths({5}) + "abc",
         [] {
             std::string s;
             return BinReadString(s);
         }},
        {"string of negative length", lengths({-1}) + "abc",
         [] {
             std::string s;
             return BinReadString(s);
         }},
        {"string claiming 2 GB", lengths({INT32_MAX}) + "abc",
         [] {
             // The prefix promises 2147483647 characters and three follow. The read has to return
             // 0; an exception from a huge allocation would fail the test.
             std::string s;
             return BinReadString(s);
         }},
        {"array with 2 of 3 lengths", lengths({1, 1}) + "ab",
         [] {
             // Three lengths need 12 bytes, but the two lengths and the two letters make 10, so
             // the third length is cut short.
             std::vector<std::string> t;
             return BinReadStringArray(t, 3);
         }},
        {"array with a negative length", lengths({1, -4}) + "a",
         [] {
             std::vector<std::string> t;
             return BinReadStringArray(t, 2);
         }},
        {"array missing characters", lengths({2, 3}) + "abcd",
         [] {
             // The lengths ask for 2 + 3 = 5 characters and only four are there.
             std::vector<std::string> t;
             return BinReadStringArray(t, 2);
         }},
        {"array of zero strings", lengths({1}) + "a",
         [] {
             std::vector<std::string> t;
             return BinReadStringArray(t, 0);
         }},
    };
    for (const auto& c : cases) {
        WriteFile(path, c.bytes);
        ASSERT_EQ(BinOpenRead(path), 1) << c.what;
        EXPECT_EQ(c.read(), 0) << c.what;
        // Frees the slot, or the next case could not open its file.
        BinClose();
    }
}

TEST_F(BinFile, ShortReadKeepsWholeItemsAndLeavesTheRest)
{
    // Ten bytes hold two whole ints and half of a third. The whole ones are delivered, and the
    // third element keeps its -1 although the call fails.
    WriteFile(path, Bytes({7, 0, 0, 0, 8, 0, 0, 0, 9, 0}));
    ASSERT_EQ(BinOpenRead(path), 1);
    std::int32_t values[3] = {-1, -1, -1};
    EXPECT_EQ(BinReadInts(values, 3), 0);
    EXPECT_EQ(values[0], 7);
    EXPECT_EQ(values[1], 8);
    EXPECT_EQ(values[2], -1);
    BinClose();

    // Lengths 1 and 2 need three characters and two are present. The old contents of the vector go
    // as well.
    WriteFile(path, Bytes({1, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'}));
    ASSERT_EQ(BinOpenRead(path), 1);
    std::vector<std::string> texts = {"old"};
    EXPECT_EQ(BinReadStringArray(texts, 2), 0);
    EXPECT_TRUE(texts.empty());  // nothing half-made is handed back
}

TEST_F(BinFile, SlotsRefuseASecondOpen)
{
    ASSERT_EQ(BinOpenWrite(path), 1);
    // Kept to show that a refused open leaves the current file in place; the write below still
    // goes through it.
    std::FILE* open = gBinFile;
    EXPECT_EQ(BinOpenRead(path), 0);
    EXPECT_EQ(BinOpenUpdate(path), 0);
    EXPECT_EQ(gBinFile, open);
    const std::int32_t value = 3;
    EXPECT_EQ(BinWriteInts(&value, 1), 1);
    EXPECT_EQ(BinClose(), 1);

    ASSERT_EQ(BinOpenSource(path), 1);
    EXPECT_EQ(BinOpenSource(path), 0);
    BinCloseSource();
    EXPECT_EQ(gBinSourceFile, nullptr);
    // A failed open must leave the slot empty, or later opens would be refused.
    EXPECT_EQ(BinOpenRead(folder / "missing.bin"), 0);
    EXPECT_EQ(BinOpenWrite(folder / "no-folder/x.bin"), 0);
    EXPECT_EQ(gBinFile, nullptr);
}

TEST_F(BinFile, SavingKeepsTheOldFileUntilTheNewOneIsComplete)
{
    WriteFile(path, "old content");
    ASSERT_EQ(BinOpenWrite(path), 1);
    const std::int32_t value = 42;
    EXPECT_EQ(BinWriteInts(&value, 1), 1);
    EXPECT_EQ(ReadFile(path), "old content");  // nothing replaced while writing
    BinDiscard();                              // a format that gave up
    EXPECT_EQ(ReadFile(path), "old content");

    ASSERT_EQ(BinOpenWrite(path), 1);
    EXPECT_EQ(BinWriteInts(&value, 1), 1);
    EXPECT_EQ(BinClose(), 1);
    EXPECT_EQ(ReadFile(path), Bytes({42, 0, 0, 0}));
    // No temporary file is left beside it.
    EXPECT_EQ(std::system(("test $(ls -A '" + folder.Path() + "' | wc -l) -eq 1").c_str()), 0);
}

TEST_F(BinFile, AWriterMaySeekBackAndPatch)
{
    ASSERT_EQ(BinOpenWrite(path), 1);
    const std::int32_t placeholder[2] = {-1, -1};
    const std::int32_t body[3] = {7, 8, 9};
    EXPECT_EQ(BinWriteInts(placeholder, 2), 1);
    EXPECT_EQ(BinWriteInts(body, 3), 1);
    // Two placeholders and three ints make 8 + 12 = 20 bytes. That offset is patched over the
    // second placeholder at byte 4; the first keeps its -1, and closing from the middle of the
    // file does not cut off the body.
    const std::int32_t end = static_cast<std::int32_t>(BinTell());
    EXPECT_EQ(end, 20);
    ASSERT_EQ(BinSeek(4), 1);
    EXPECT_EQ(BinWriteInts(&end, 1), 1);
    ASSERT_EQ(BinClose(), 1);
    EXPECT_EQ(ReadFile(path), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0}));
}

TEST_F(BinFile, UpdateSeekAndTell)
{
    WriteFile(path, Bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    ASSERT_EQ(BinOpenUpdate(path), 1);
    EXPECT_EQ(BinTell(), 0);
    ASSERT_EQ(BinSeek(4), 1);
    const std::int32_t twenty = 20;
    EXPECT_EQ(BinWriteInts(&twenty, 1), 1);
    EXPECT_EQ(BinTell(), 8);
    EXPECT_EQ(BinSeek(-1), 0);
    // Goes back to the first int. A C stream open for update also needs a reposition between a
    // write and a read.
    ASSERT_EQ(BinSeek(0), 1);
    std::int32_t values[3];
    EXPECT_EQ(BinReadInts(values, 3), 1);
    EXPECT_EQ(values[1], 20);
    EXPECT_EQ(BinClose(), 1);
    // With no current file, BinTell answers -1 and BinSeek fails.
    EXPECT_EQ(BinTell(), -1);
    EXPECT_EQ(BinSeek(0), 0);
}

class BinCopy : public BinFile {
protected:
    std::string source = folder / "source.bin";
    std::string pattern;
    void SetUp() override
    {
        // The pattern repeats after 251 bytes, which does not divide the 1024-byte block, so a
        // block copied twice or from the wrong offset would show.
        for (int i = 0; i < 3000; ++i) pattern.push_back(static_cast<char>(i * 31 % 251));
        WriteFile(source, pattern);
    }
    // Copies source bytes from..to, end excluded, behind a four-byte marker, then returns what
    // follows the marker. The marker shows that the copy starts at the current write position and
    // not at the start of the file. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::string CopyRange(std::int64_t from, std::int64_t to, int expected)
    {
        EXPECT_EQ(BinOpenSource(source), 1);
        EXPECT_EQ(BinOpenWrite(path), 1);
        const std::int32_t marker = 0x55;
        BinWriteInts(&marker, 1);
        EXPECT_EQ(BinCopyRange(from, to), expected) << from << ".." << to;
        BinClose();
        BinCloseSource();
        return ReadFile(path).substr(4);
    }
};

TEST_F(BinCopy, RangesInBlocksAndARest)
{
    EXPECT_EQ(CopyRange(0, 2500, 1), pattern.substr(0, 2500));  // two blocks and 452 bytes
    EXPECT_EQ(CopyRange(1000, 3000, 1), pattern.substr(1000));
    // Exactly one block, with no rest to copy.
    EXPECT_EQ(CopyRange(100, 1124, 1), pattern.substr(100, 1024));
    EXPECT_EQ(CopyRange(100, 100, 1), "");
}

TEST_F(BinCopy, RangesThatCannotBeCopied)
{
    EXPECT_EQ(CopyRange(200, 100, 0), "");  // start past end copies nothing
    // The source has 3000 bytes. A range running past its end copies nothing, not even the 100
    // bytes that do exist.
    EXPECT_EQ(CopyRange(2900, 3100, 0).size(), 0u);
    EXPECT_EQ(CopyRange(-5, 10, 0), "");
    // CopyRange has closed both slots by now.
    EXPECT_EQ(BinCopyRange(0, 10), 0);  // no files open
}

TEST_F(BinCopy, WholeFileCopy)
{
    iotest::ShownNumbers shown;
    EXPECT_EQ(BinCopyFile(source, path), 1);
    EXPECT_EQ(ReadFile(path), pattern);
    EXPECT_EQ(BinCopyFile(path, path), 1);  // onto itself: nothing is lost
    EXPECT_EQ(ReadFile(path), pattern);
    // An empty source is a valid copy: it succeeds and empties the destination.
    WriteFile(source, "");
    EXPECT_EQ(BinCopyFile(source, path), 1);
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_TRUE(shown.numbers.empty());
}

TEST_F(BinCopy, FailedCopyReportsAndLeavesTheDestination)
{
    iotest::ShownNumbers shown;
    WriteFile(path, "keep me");
    EXPECT_EQ(BinCopyFile(folder / "missing.bin", path), 0);
    EXPECT_EQ(ReadFile(path), "keep me");
    EXPECT_EQ(BinCopyFile(folder / "missing.bin", folder / "new.bin"), 0);
    EXPECT_FALSE(iotest::FileExists(folder / "new.bin"));
    EXPECT_EQ(BinCopyFile(source, folder / "no-folder/x.bin"), 0);
    // One message for each failed copy, whether the source or the destination folder was missing.
    EXPECT_EQ(shown.numbers, (std::vector<int>{344, 344, 344}));
    EXPECT_EQ(shown.kinds[0], MessageKind::Error);
}

// A copy that a full folder stops names the file and the folder it went to.
TEST_F(BinCopy, ACopyIntoAFullFolderNamesTheFileAndTheFolder)
{
    ASSERT_EQ(MsgLoadFileFrom(std::string(SORVEX_PROGRAM_DIR) + "/qnn.msg"), 1);
    std::vector<std::string> texts;
    // The sink holds a reference to the local texts, so the old sink is put back before the
    // assertions, which could leave the test early.
    MessageSink old = SetMessageSink([&texts](const ShownMessage& m) {
        texts.push_back(m.text);
        return 1;
    });
    // The 3000-byte source was written in SetUp, before the limit applies, so it is the copy that
    // runs into it.
    const int copied = WithFileLimit(100, [&] { return BinCopyFile(source, path); });
    SetMessageSink(std::move(old));
    MsgFreeFile();
    EXPECT_EQ(copied, 0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(source), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find(std::filesystem::path(path).parent_path().string()), std::string::npos) << texts[0];
}

TEST_F(BinCopy, WholeFileCopyLeavesTheSlotsAlone)
{
    ASSERT_EQ(BinOpenRead(source), 1);
    // The source stays open in the reading slot during the copy; the same handle must still be
    // there afterwards.
    std::FILE* held = gBinFile;
    EXPECT_EQ(BinCopyFile(source, path), 1);
    EXPECT_EQ(gBinFile, held);
    EXPECT_EQ(ReadFile(path), pattern);
}

}  // namespace
