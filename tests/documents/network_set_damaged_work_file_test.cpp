// A working file a crashed session left damaged still gives back every
// network whose record is whole: cut short by a byte or more, with its index
// offset or count spoilt, or with an entry pointing into another's record.
// The next start offers the whole ones, and the set saved then reads back
// exactly as offered.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/given_files.h"
#include "documents/netbank_manage.h"
#include "engine/core/bin_file.h"
#include "files/binary_network_record.h"
#include "files/netbank_file.h"
#include "files/netbank_index.h"
#include "tests/support/io_test_support.h"
#include "tests/support/network_set_sessions.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

using Bytes = std::string;

void PutWord(Bytes& bytes, std::int64_t at, std::int32_t value) { std::memcpy(&bytes[std::size_t(at)], &value, 4); }

// A working file of three networks with where its parts lie.
struct Kept {
    Bytes bytes;
    std::int64_t starts[3] = {};
    std::int64_t ends[3] = {};
    std::int64_t index = 0;
};

class DamagedWorkFile : public NetworkSetSessionTest {
protected:
    DamagedWorkFile() : NetworkSetSessionTest("sorvex-damaged-work-", "sorvex-damaged-work-program-") {}
    void Stop()
    {
        gPatternsModified = gNetbankModified = gNetworkModified = 0;
        StopTestWorkbench(folder);
        started = false;
    }
    // The working file of a session that added three networks, as it was when the session ended.
    void MakeThree(Kept& kept)
    {
        Start();
        ASSERT_NO_FATAL_FAILURE(AddThreeIrisNetworksToTheSet(folder));
        kept.bytes = iotest::ReadFile(gNetbankWorkFile);
        for (int i = 0; i < 3; ++i) {
            kept.starts[i] = gCurrentNetbank->startOffset[i];
            kept.ends[i] = gCurrentNetbank->endOffset[i];
        }
        kept.index = gCurrentNetbank->appendOffset;
        Stop();
        fs::remove_all(temp);
        fs::create_directories(temp);
    }
};

TEST_F(DamagedWorkFile, TheWholeRecordsAreOfferedAndSavedAsOffered)
{
    Kept kept;
    MakeThree(kept);
    if (HasFatalFailure()) return;
    const std::int64_t size = std::int64_t(kept.bytes.size());
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        int offered;
    };
    const Case cases[] = {
        {"cut by one byte", [&](Bytes& b) { b.resize(std::size_t(size - 1)); }, 3},
        {"cut inside the index block", [&](Bytes& b) { b.resize(std::size_t(kept.index + 64)); }, 3},
        {"cut at the end of the last record", [&](Bytes& b) { b.resize(std::size_t(kept.ends[2])); }, 3},
        {"cut inside the last record", [&](Bytes& b) { b.resize(std::size_t(kept.starts[2] + 50)); }, 2},
        {"index offset in the header", [&](Bytes& b) { PutWord(b, kNetbankFirstRecord - 4, 7); }, 3},
        {"index offset beyond the end", [&](Bytes& b) { PutWord(b, kNetbankFirstRecord - 4, std::int32_t(size + 999)); },
         3},
        {"index offset inside a record",
         [&](Bytes& b) { PutWord(b, kNetbankFirstRecord - 4, std::int32_t(kept.starts[1] + 8)); }, 3},
        {"count raised", [&](Bytes& b) { PutWord(b, kept.index + 4, 4); }, 3},
        // The second entry begins inside the first record: the first stays
        // whole as its record is, the second is not offered.
        {"overlapping entries", [&](Bytes& b) { PutWord(b, kept.index + 128 + 4, std::int32_t(kept.starts[0] + 10)); },
         2},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = kept.bytes;
        c.damage(damaged);
        const fs::path left = temp / ("BNTdmg" + std::to_string(100 + round++));
        iotest::WriteFile(left.string(), damaged);
        std::vector<std::string> offers;
        Start(&offers);
        ASSERT_EQ(offers.size(), 1u) << "nothing was offered";
        ASSERT_TRUE(gCurrentNetbank);
        ASSERT_EQ(gCurrentNetbank->count, c.offered) << offers[0];
        EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "a question nobody answered";
        // Nothing of the damage reaches the set: each entry reads back, and the saved set holds each whole.
        const fs::path saved = folder / "saved.bnt";
        AnswerFileDialog(saved);
        ASSERT_TRUE(ChooseMenuItem("&File/Save Network &As..."));
        std::unique_ptr<NetbankIndex> read = NetbankReadFile(saved.string());
        ASSERT_TRUE(read) << "the saved set cannot be read";
        EXPECT_EQ(read->count, c.offered);
        ASSERT_TRUE(BinOpenRead(saved.string()));
        for (int i = 0; i < read->count; ++i) {
            ASSERT_TRUE(BinSeek(read->startOffset[i]));
            EXPECT_TRUE(NetReadBinary(read->startOffset[i])) << "saved entry " << i + 1;
            EXPECT_EQ(BinTell(), read->endOffset[i]) << "saved entry " << i + 1 << " does not end where its record does";
        }
        BinClose();
        Stop();
    }
}

// A pattern file named on the command line (a double-click on it) opens
// before the recovery is offered: the recovered networks stay, no question
// offers to drop them, and the offer shows its line breaks as such.
TEST_F(DamagedWorkFile, ARecoveredSetStaysWhenAFileIsNamedOnTheCommandLine)
{
    Kept kept;
    MakeThree(kept);
    if (HasFatalFailure()) return;
    iotest::WriteFile((temp / "BNTleft01").string(), kept.bytes);
    const fs::path given = temp / "given";
    fs::create_directories(given);
    fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", given / "iris.pat");
    gGivenFiles = {(given / "iris.pat").string()};
    std::vector<std::string> boxes;
    Start(&boxes);
    gGivenFiles.clear();
    ASSERT_EQ(boxes.size(), 1u) << "more than the recovery was asked: " << (boxes.empty() ? "" : boxes.back());
    EXPECT_EQ(boxes[0].find("\\r\\n"), std::string::npos) << "the line breaks show as text: " << boxes[0];
    EXPECT_NE(boxes[0].find('\n'), std::string::npos) << "no line break: " << boxes[0];
    ASSERT_TRUE(gCurrentPatternSet) << "the named file was not opened";
    ASSERT_TRUE(gCurrentNetbank);
    ASSERT_EQ(gCurrentNetbank->count, 3) << "the recovered networks were dropped";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(NetbankReadEntry(*gCurrentNetbank, i)) << "network " << i + 1;
}

}  // namespace
