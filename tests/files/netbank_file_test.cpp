/*
 * Writes network sets and single network records to scratch files, reads them back, and damages
 * chosen bytes or limits the file size to see what is refused. A set file starts with a 128-byte
 * header and a 4-byte index offset; the index at that offset is a 128-byte block followed by
 * per-entry data. Networks enter a set through the global current network and are stored in the
 * working file, from which a save makes its own file. The binary file in use is global too, so
 * each open needs its close before the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

#include "engine/core/bin_file.h"
#include "files/binary_network_record.h"
#include "files/netbank_file.h"
#include "tests/support/file_limit.h"
#include "tests/support/netbank_fixture.h"

namespace {

using binsample::NetworkDifference;
using iotest::ReadFile;
using iotest::ShownNumbers;
using iotest::WriteFile;

// memcpy reads the word in the machine's own byte order at an offset that need not be aligned. The
// caller must keep offset + 4 within the string, since nothing checks it.
std::int32_t WordAt(const std::string& bytes, std::size_t offset)
{
    std::int32_t w;
    std::memcpy(&w, bytes.data() + offset, 4);
    return w;
}
void PutWord(std::string& bytes, std::size_t offset, std::int32_t w) { std::memcpy(bytes.data() + offset, &w, 4); }

// The file is closed whether or not a network came back, so damaged records can be read one after
// another. The open uses EXPECT because ASSERT cannot return from a function with a result.
std::unique_ptr<Network> ReadRecordOf(const std::string& file, std::int64_t offset)
{
    EXPECT_EQ(BinOpenRead(file), 1);
    std::unique_ptr<Network> net = NetReadBinary(offset);
    BinClose();
    return net;
}

using NetbankFiles = NetbankFixture;

TEST_F(NetbankFiles, EveryNetworkTypeRoundTripsThroughASetFileBitForBit)
{
    std::vector<binsample::NetworkSample> samples = binsample::EveryNetworkType();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        ASSERT_TRUE(samples[i].net) << samples[i].what;
        // NetbankAddNetwork takes its network from gCurrentNetwork, so a small one is built there
        // and then overwritten with a copy. The sample itself stays untouched for the comparison
        // at the end.
        gCurrentNetwork =
            binsample::BuildSample(kDesignMlp, designtest::Numeric(1), designtest::Numeric(1, "Y"), {1, 1});
        *gCurrentNetwork = *samples[i].net;
        // Training errors run 0.25, 1.25, 2.25 and so on, so swapped entries would show. -0.0
        // equals 0.0 under ==, which is why the errors are compared by their bits below.
        gTrainingError = 0.25 + static_cast<double>(i);
        gVerificationError = i % 2 ? 0.0 : 1.0 / 3.0;
        gTestError = -0.0;
        gTrainingHistory = i % 3 ? "BP" + std::to_string(i) : "";
        ASSERT_EQ(NetbankAddNetwork(Set(), work, nullptr, 0), 1);
    }
    Set().note[1] = "a note";
    Set().locked[2] = 1;
    const std::string saved = folder / "saved.bnt";
    const std::int64_t indexOffset = NetbankWriteFile(Set(), saved, work);
    ASSERT_GT(indexOffset, 0);

    const std::string work2 = folder / "work2.bnt";
    ShownNumbers shown;
    std::unique_ptr<NetbankIndex> read = NetbankLoadIntoWorkFile(saved, work2);
    ASSERT_TRUE(read);
    EXPECT_TRUE(shown.numbers.empty());
    EXPECT_EQ(ReadFile(work2), ReadFile(saved));
    const NetbankIndex& a = *read;
    const NetbankIndex& b = Set();
    EXPECT_EQ(a.capacity, b.capacity);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.current, b.current);
    EXPECT_EQ(a.nextSerial, b.nextSerial);
    EXPECT_EQ(a.appendOffset, indexOffset);
    for (int i = 0; i < b.count; ++i) {
        SCOPED_TRACE(samples[i].what);
        EXPECT_EQ(a.type[i], samples[i].net->type);
        EXPECT_EQ(a.type[i], b.type[i]);
        EXPECT_EQ(a.inputs[i], b.inputs[i]);
        EXPECT_EQ(a.hidden1[i], b.hidden1[i]);
        EXPECT_EQ(a.hidden2[i], b.hidden2[i]);
        EXPECT_EQ(a.serial[i], i + 1);
        EXPECT_EQ(a.locked[i], b.locked[i]);
        for (auto field : {&NetbankIndex::trainingError, &NetbankIndex::verificationError, &NetbankIndex::testError,
                           &NetbankIndex::performance1, &NetbankIndex::performance2, &NetbankIndex::performance3})
            EXPECT_TRUE(binsample::SameBits((a.*field)[i], (b.*field)[i]));
        EXPECT_EQ(a.description[i], b.description[i]);
        EXPECT_EQ(a.note[i], b.note[i]);
        // A record ends where the next one starts, and the last one ends at the index.
        EXPECT_EQ(a.endOffset[i], i + 1 < b.count ? a.startOffset[i + 1] : indexOffset);
        const std::unique_ptr<Network> net = ReadRecordOf(work2, a.startOffset[i]);
        ASSERT_TRUE(net);
        EXPECT_EQ(NetworkDifference(*net, *samples[i].net), "");
    }
}

TEST_F(NetbankFiles, EmptySetFileIs260BytesAndReadsBackEmpty)
{
    // 128 header bytes, 4 for the index offset and a 128-byte index block make 260; with no
    // records the index starts at 128 + 4 = 132.
    EXPECT_EQ(ReadFile(work).size(), 260u);
    std::unique_ptr<NetbankIndex> read = NetbankReadFile(work);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->count, 0);
    EXPECT_EQ(read->capacity, 30);
    EXPECT_EQ(read->appendOffset, 132);
}

// The copied index is the one the working file's header points at: the next
// record goes behind it, never over it.
TEST_F(NetbankFiles, NextRecordAfterLoadGoesBehindTheCopiedIndex)
{
    for (int i = 0; i < 3; ++i) Add(2, 3, 0.1 * (i + 1), 0.0);
    const std::string saved = folder / "three.bnt";
    const std::int64_t indexOffset = NetbankWriteFile(Set(), saved, work);
    gCurrentNetbank = NetbankLoadIntoWorkFile(saved, work);
    ASSERT_TRUE(gCurrentNetbank);
    EXPECT_EQ(Set().appendOffset, indexOffset);
    const int i = Add(2, 4, 0.5, 0.0);
    // The index is the last thing in the saved file, so a record behind it starts at that file's
    // size.
    EXPECT_EQ(Set().startOffset[i], std::int64_t(ReadFile(saved).size()));
    EXPECT_TRUE(ReadRecordOf(work, Set().startOffset[i]));
}

// Header versions and magic words: which files the reader takes.
TEST_F(NetbankFiles, VersionAndMagicWords)
{
    struct Case {
        const char* what;
        std::int32_t version;
        int magicWord;  // -1 keeps all four
        int message;    // 0 = read
    };
    // The fifth case is wrong in both respects and gives 110, not 111, so the magic words are
    // checked before the version. Versions 0 and 29 are read as well as 30.
    const Case cases[] = {
        {"version 30", 30, -1, 0},
        {"version 29", 29, -1, 0},
        {"version 0", 0, -1, 0},
        {"version 31", 31, -1, 111},
        {"wrong fourth magic word before the version", 31, 3, 110},
        {"wrong first magic word", 30, 0, 110},
    };
    const std::string good = ReadFile(work);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        // The four magic words fill bytes 0 to 15 and the version follows at 16; magic word 3 is
        // at 4 * 3 = 12.
        PutWord(bytes, 16, c.version);
        if (c.magicWord >= 0) PutWord(bytes, 4 * c.magicWord, 12345);
        const std::string path = folder / "versions.bnt";
        WriteFile(path, bytes);
        ShownNumbers shown;
        const bool read = NetbankReadFile(path) != nullptr;
        EXPECT_EQ(read, c.message == 0);
        EXPECT_EQ(shown.numbers, c.message ? std::vector<int>{c.message} : std::vector<int>{});
    }
}

// Set files damaged in their header, index or records: each is refused
// whole with its message, nothing allocated from the bad counts.
TEST_F(NetbankFiles, DamagedSetFilesAreRefused)
{
    for (int i = 0; i < 2; ++i) Add(2, 3, 0.1, 0.0);
    const std::string saved = folder / "two.bnt";
    const std::int64_t index = NetbankWriteFile(Set(), saved, work);
    const std::string good = ReadFile(saved);
    const std::size_t ix = static_cast<std::size_t>(index);
    // Per-entry data after the index block: starts, types, serials, ...
    const std::size_t starts = ix + 128, types = starts + 8, notes = ix + 128 + 7 * 8 + 6 * 16;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        int message;
    };
    // The index block begins with capacity, count, current entry, next serial and when-full
    // policy, 4 bytes each. A count of 31 is just over the capacity of 30, and a current entry of
    // 3 is just over the count of 2.
    const Case cases[] = {
        {"short header", [](std::string& b) { b.resize(50); }, 323},
        {"index offset past the end", [](std::string& b) { PutWord(b, 128, static_cast<std::int32_t>(b.size())); },
         323},
        {"index offset inside the header", [](std::string& b) { PutWord(b, 128, 4); }, 323},
        {"count above capacity", [ix](std::string& b) { PutWord(b, ix + 4, 31); }, 323},
        {"capacity 0",
         [ix](std::string& b) {
             // The count goes to 0 as well, so that it still fits the capacity and only the
             // capacity is at fault.
             PutWord(b, ix, 0);
             PutWord(b, ix + 4, 0);
         },
         323},
        {"huge capacity", [ix](std::string& b) { PutWord(b, ix, 2000000000); }, 323},
        {"current past the count", [ix](std::string& b) { PutWord(b, ix + 8, 3); }, 323},
        {"unknown when-full policy", [ix](std::string& b) { PutWord(b, ix + 16, 4); }, 323},
        {"next serial that cannot grow", [ix](std::string& b) { PutWord(b, ix + 12, INT32_MAX); }, 323},
        {"negative next serial", [ix](std::string& b) { PutWord(b, ix + 12, -5); }, 323},
        {"more entries than the file holds",
         [ix](std::string& b) {
             // Count and capacity agree here, so the file length has to give them away: 100000
             // entries at 7 * 4 + 6 * 8 = 76 bytes or more would need at least 7600000 bytes.
             PutWord(b, ix, 100000);
             PutWord(b, ix + 4, 100000);
         },
         323},
        {"records out of order", [starts](std::string& b) { std::swap(b[starts], b[starts + 4]); }, 323},
        {"record inside the header", [starts](std::string& b) { PutWord(b, starts, 100); }, 323},
        {"unknown network type", [types](std::string& b) { PutWord(b, types, 7); }, 323},
        {"negative note length", [notes](std::string& b) { PutWord(b, notes, -1); }, 323},
        {"cut inside the entries", [types](std::string& b) { b.resize(types + 2); }, 323},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        const std::string path = folder / "damaged.bnt";
        WriteFile(path, bytes);
        ShownNumbers shown;
        EXPECT_FALSE(NetbankReadFile(path));
        EXPECT_EQ(shown.numbers, std::vector<int>{c.message});
        // A refusal has to close the file too, as the handle is global.
        EXPECT_EQ(gBinFile, nullptr);
    }
    ShownNumbers shown;
    EXPECT_FALSE(NetbankReadFile(folder / "missing.bnt"));
    EXPECT_EQ(shown.numbers, std::vector<int>{90});
}

// Records damaged in their counts, indices and structure.
TEST_F(NetbankFiles, DamagedRecordsAreRefused)
{
    MakeCurrent(2, 3, 0.1, 0.0);
    const std::string path = folder / "record.bin";
    ASSERT_EQ(BinOpenWrite(path), 1);
    ASSERT_EQ(NetWriteBinary(gCurrentNetwork.get()), 1);
    ASSERT_EQ(BinClose(), 1);
    const std::string good = ReadFile(path);
    // Three numeric variables named X1, X2, Y1: block C follows the six
    // arrays, the substitutes, the names and the nominal counts.
    const std::size_t blockB = 128, factors = 272, blockC = 272 + 6 * 3 * 8 + 3 * 8 + 3 * 4 + 6 + 3 * 4;
    // The first layer follows the 128 bytes of block C, at 598, with units, width, activation and
    // PSP in that order.
    const std::size_t layer0 = blockC + 128;
    // Counted from the end: 9 weights take 72 bytes and the 3 by 3 connection words 36, so the
    // matrix starts 108 bytes before the end. Word 3 * to + from describes one connection: offset
    // 12 is layer 1 from layer 0, offset 24 is layer 2 from layer 0.
    const std::size_t matrix = good.size() - (2 * 3 + 3 * 1) * 8 - 9 * 4;
    // Conversions and missing-value policies are stored as doubles, so a code can hold a fraction
    // such as 2.5. The policies are the second array, 3 * 8 = 24 bytes after the first.
    auto putDouble = [](std::string& b, std::size_t at, double v) { std::memcpy(b.data() + at, &v, 8); };
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"network type 7", [](std::string& b) { PutWord(b, 0, 7); }},
        {"error function 5", [](std::string& b) { PutWord(b, 4, 5); }},
        {"negative inputs", [](std::string& b) { PutWord(b, blockB, -1); }},
        {"a billion inputs", [](std::string& b) { PutWord(b, blockB, 1000000000); }},
        {"classify-by 2", [](std::string& b) { PutWord(b, blockB + 16, 2); }},
        {"0 steps", [](std::string& b) { PutWord(b, blockB + 20, 0); }},
        {"negative lookahead", [](std::string& b) { PutWord(b, blockB + 24, -1); }},
        {"input normalisation 3", [](std::string& b) { PutWord(b, blockB + 28, 3); }},
        {"output normalisation 6", [](std::string& b) { PutWord(b, blockB + 32, 6); }},
        {"conversion 2.5", [putDouble](std::string& b) { putDouble(b, factors, 2.5); }},
        {"input conversion Kohonen", [putDouble](std::string& b) { putDouble(b, factors, 6.0); }},
        {"missing-value policy 5", [putDouble](std::string& b) { putDouble(b, factors + 3 * 8, 5.0); }},
        {"0 layers", [](std::string& b) { PutWord(b, blockC, 0); }},
        {"a billion layers", [](std::string& b) { PutWord(b, blockC, 1000000000); }},
        {"input layer of 3 units", [](std::string& b) { PutWord(b, layer0, 3); }},
        {"width 0", [](std::string& b) { PutWord(b, layer0 + 4, 0); }},
        {"activation 10", [](std::string& b) { PutWord(b, layer0 + 8, 10); }},
        {"PSP 3", [](std::string& b) { PutWord(b, layer0 + 12, 3); }},
        {"connection code 3", [matrix](std::string& b) { PutWord(b, matrix + 12, 3); }},
        {"connection skipping a layer", [matrix](std::string& b) { PutWord(b, matrix + 24, 2); }},
        {"every layer connected from every layer",
         [matrix](std::string& b) {
             for (int k = 0; k < 9; ++k) PutWord(b, matrix + 4 * k, 2);
         }},
        {"missing connection", [matrix](std::string& b) { PutWord(b, matrix + 12, 0); }},
        {"cut in the weights", [](std::string& b) { b.resize(b.size() - 4); }},
        {"cut in the header", [](std::string& b) { b.resize(100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        WriteFile(path, bytes);
        ShownNumbers shown;
        EXPECT_FALSE(ReadRecordOf(path, 0));
        EXPECT_EQ(shown.numbers, std::vector<int>{323});
    }
    // The untouched record is read from the same path, so the refusals above come from the damage
    // alone.
    WriteFile(path, good);
    EXPECT_TRUE(ReadRecordOf(path, 0));
}

// The older single-network file: the set header with the type and error
// function in words 5 and 6, then the record from its counts on.
TEST_F(NetbankFiles, OlderSingleNetworkFileReads)
{
    MakeCurrent(2, 3, 0.1, 0.0);
    const std::string record = folder / "record.bin";
    ASSERT_EQ(BinOpenWrite(record), 1);
    ASSERT_EQ(NetWriteBinary(gCurrentNetwork.get()), 1);
    ASSERT_EQ(BinClose(), 1);
    std::string bytes = ReadFile(record);
    // The set file lends its first 128 bytes, magic words and version included; the index offset
    // behind them is left out.
    std::string header = ReadFile(work).substr(0, 128);
    PutWord(header, 20, WordAt(bytes, 0));
    PutWord(header, 24, WordAt(bytes, 4));
    const std::string old = folder / "old.bin";
    // The record's own first 128 bytes give way to the header, so the counts of block B stay at
    // byte 128.
    WriteFile(old, header + bytes.substr(128));
    std::unique_ptr<Network> net = NetReadBinaryFileOld(old);
    ASSERT_TRUE(net);
    EXPECT_EQ(NetworkDifference(*net, *gCurrentNetwork), "");
    PutWord(header, 16, 31);
    WriteFile(old, header + bytes.substr(128));
    ShownNumbers shown;
    EXPECT_FALSE(NetReadBinaryFileOld(old));
    EXPECT_EQ(shown.numbers, std::vector<int>{111});
}

// Every write of a save failing in turn (the file system refusing the bytes
// from each point on) leaves the old set file as it was.
TEST_F(NetbankFiles, FailedSaveAtAnyPointKeepsTheOldFile)
{
    for (int i = 0; i < 6; ++i) Add(10, 20, 0.1 * (i + 1), 0.0);
    const std::string saved = folder / "kept.bnt";
    ASSERT_GT(NetbankWriteFile(Set(), saved, work), 0);
    const std::string old = ReadFile(saved);
    // The seventh network makes the set differ from the saved file, so a save that got through
    // would show.
    Add(3, 2, 0.7, 0.0);
    // The working file also keeps the indexes it stored between its records: the save is smaller.
    const std::string whole = folder / "whole.bnt";
    ASSERT_GT(NetbankWriteFile(Set(), whole, work), 0);
    const std::size_t full = ReadFile(whole).size();
    ASSERT_GT(full, 4 * 4096u);  // several buffered writes
    // full is the size of a complete save, so every limit below it has to fail. 61 does not divide
    // 4096, so the limits fall at varying places within a 4096-byte block.
    for (rlim_t limit = 0; limit < full; limit += 61) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(WithFileLimit(limit, [&] { return NetbankWriteFile(Set(), saved, work) > 0 ? 1 : 0; }), 0);
        ASSERT_EQ(ReadFile(saved), old);
        EXPECT_EQ(gBinFile, nullptr);
        EXPECT_EQ(gBinSourceFile, nullptr);
    }
    // Without the limit the same save succeeds and changes the file, so the failures came from the
    // limit.
    EXPECT_GT(NetbankWriteFile(Set(), saved, work), 0);
    EXPECT_NE(ReadFile(saved), old);
}

// A record that cannot be written to the working file leaves the set, the
// append offset and the network's changed mark as they were.
TEST_F(NetbankFiles, FailedAddLeavesTheSetAsItWas)
{
    Add(2, 3, 0.1, 0.0);
    MakeCurrent(2, 3, 0.2, 0.0);
    const std::int64_t append = Set().appendOffset;
    // The limits lie 0, 100 and 700 bytes past the append offset, so the write breaks off at
    // different depths while everything before that offset stays within the limit.
    for (rlim_t extra : {0, 100, 700}) {
        ShownNumbers shown;
        EXPECT_EQ(WithFileLimit(append + extra, [&] { return NetbankAddNetwork(Set(), work, nullptr, 0); }), 0);
        EXPECT_EQ(shown.numbers, std::vector<int>{364});
        EXPECT_EQ(Set().count, 1);
        // The first network took serial 1; a failed add must not use up 2.
        EXPECT_EQ(Set().nextSerial, 2);
        EXPECT_EQ(Set().appendOffset, append);
        EXPECT_EQ(gNetworkModified, 1);
    }
}

}  // namespace
