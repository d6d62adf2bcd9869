// The network set's working file on the real workbench when its temporary
// folder is full or gone: every command that starts an empty set leaves a
// set that takes networks again once there is room, the boxes name the
// folder, and a set that could not keep its networks is never saved empty
// as if it held them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/bin_file.h"
#include "files/binary_network_record.h"
#include "files/netbank_file.h"
#include "files/netbank_index.h"
#include "platform/window.h"
#include "tests/support/file_limit.h"
#include "tests/support/network_set_sessions.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

std::string Joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& t : texts) all += t + "\n";
    return all;
}

// The tests fill the temporary folder the workbench is given, or take it
// away; its program folder lies outside it.
class NetworkSetWorkFile : public NetworkSetSessionTest {
protected:
    NetworkSetWorkFile() : NetworkSetSessionTest("sorvex-work-folder-", "sorvex-work-file-") {}
    void TearDown() override
    {
        NetworkSetSessionTest::TearDown();
        std::error_code ec;
        if (!away.empty()) fs::remove_all(away, ec);
        fs::remove_all(folder, ec);
    }
    // Starts the workbench while the temporary folder takes no byte; the box
    // that says so is answered and its text kept.
    void StartInAFullFolder(std::vector<std::string>& boxes)
    {
        // The program's own files are in place before the folder fills.
        Prepare();
        AnswerBox(boxes);
        const int code = WithFileLimit(0, [] {
            const int result = KagStartUp("");
            DriveWorkbench();
            return result;
        });
        ASSERT_EQ(code, 0);
        started = true;
    }
    // Adds the current network from the set's window.
    static void AddToTheSet()
    {
        ASSERT_TRUE(ChooseMenuItem("&Train/Network &Set..."));
        ClickParameter("netbank_addnet");
    }
    // A new network of three inputs from the New Network window.
    static void BuildANetwork()
    {
        ASSERT_TRUE(ChooseMenuItem("&File/New Ne&twork..."));
        TypeIntoField("newnet_inputs", "3");
        ClickParameter("newnet_commit");
        ASSERT_TRUE(gCurrentNetwork);
    }
    // Saves the set through the Save As dialog under the name.
    static void SaveSetAs(const fs::path& file)
    {
        AnswerFileDialog(file);
        ASSERT_TRUE(ChooseMenuItem("&File/Save Network &As..."));
    }
    fs::path away;
};

// Each command that starts an empty set, run while the temporary folder
// takes no byte: after space returns the next add keeps its network, and the
// saved set holds it.
TEST_F(NetworkSetWorkFile, EveryEmptySetTakesNetworksAgainOnceTheFolderHasRoom)
{
    struct Way {
        const char* what;
        // Runs the command, answering its box into the texts.
        std::function<void(const fs::path& folder, std::vector<std::string>& boxes)> reset;
    };
    const std::vector<Way> ways = {
        {"New Network Set",
         [](const fs::path&, std::vector<std::string>& boxes) {
             AnswerBox(boxes);
             ASSERT_TRUE(ChooseMenuItem("&File/&New Network Set"));
         }},
        {"Open Pattern Set without a set beside it",
         [](const fs::path& folder, std::vector<std::string>& boxes) {
             AnswerFileDialog(folder / "other.pat");
             AnswerBox(boxes);
             ASSERT_TRUE(ChooseMenuItem("&File/O&pen Pattern Set..."));
         }},
        {"New Pattern Set",
         [](const fs::path&, std::vector<std::string>& boxes) {
             ASSERT_TRUE(ChooseMenuItem("&File/Ne&w Pattern Set..."));
             AnswerBox(boxes);
             ClickParameter("pattern_create");
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        Start();
        OpenIrisWithPerceptron(folder, 3);
        AddToTheSet();
        ASSERT_EQ(gCurrentNetbank->count, 1);
        gNetbankModified = gNetworkModified = gPatternsModified = 0;
        fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", folder / "other.pat");
        std::vector<std::string> boxes;
        WithFileLimit(0, [&] {
            way.reset(folder, boxes);
            return 0;
        });
        EXPECT_EQ(pt::modal_answers_left(), 0) << "no box said the working file could not be written";
        EXPECT_NE(Joined(boxes).find(temp.string()), std::string::npos) << "the box names no folder:\n"
                                                                        << Joined(boxes);
        ASSERT_TRUE(gCurrentNetbank);
        EXPECT_EQ(gCurrentNetbank->count, 0);

        // Space is back: the next network goes into the set, and is saved with it.
        BuildANetwork();
        AddToTheSet();
        EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "a box was shown";
        ASSERT_EQ(gCurrentNetbank->count, 1) << "the add failed after space returned";
        const fs::path saved = folder / "kept.bnt";
        SaveSetAs(saved);
        std::unique_ptr<NetbankIndex> read = NetbankReadFile(saved.string());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->count, 1);
        gPatternsModified = gNetbankModified = gNetworkModified = 0;
        StopTestWorkbench(folder);
        started = false;
    }
}

// A start in a full temporary folder leaves a set that takes networks once
// the folder has room again.
TEST_F(NetworkSetWorkFile, AStartInAFullFolderLeavesASetThatTakesNetworksLater)
{
    std::vector<std::string> boxes;
    ASSERT_NO_FATAL_FAILURE(StartInAFullFolder(boxes));
    EXPECT_NE(Joined(boxes).find(temp.string()), std::string::npos) << "the box names no folder:\n" << Joined(boxes);
    BuildANetwork();
    AddToTheSet();
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "a box was shown";
    ASSERT_TRUE(gCurrentNetbank);
    EXPECT_EQ(gCurrentNetbank->count, 1);
}

// Every entry of a set reads back from the working file and from the file
// the set was saved to.
void ExpectEveryEntryReadsBack(const fs::path& saved, int count)
{
    ASSERT_TRUE(gCurrentNetbank);
    ASSERT_EQ(gCurrentNetbank->count, count);
    for (int i = 0; i < count; ++i) {
        EXPECT_GE(gCurrentNetbank->startOffset[i], kNetbankFirstRecord) << "entry " << i + 1 << " lies in the header";
        EXPECT_TRUE(NetbankReadEntry(*gCurrentNetbank, i)) << "entry " << i + 1 << " in the working file";
    }
    std::unique_ptr<NetbankIndex> read = NetbankReadFile(saved.string());
    ASSERT_TRUE(read) << "the saved set cannot be read";
    ASSERT_EQ(read->count, count);
    ASSERT_TRUE(BinOpenRead(saved.string()));
    for (int i = 0; i < count; ++i) EXPECT_TRUE(NetReadBinary(read->startOffset[i])) << "entry " << i + 1 << " saved";
    BinClose();
}

// After a start in a full temporary folder the working file is made anew by
// the first add: each network added then lies behind the file's header.
TEST_F(NetworkSetWorkFile, NetworksAddedAfterAStartInAFullFolderAllReadBack)
{
    std::vector<std::string> boxes;
    ASSERT_NO_FATAL_FAILURE(StartInAFullFolder(boxes));
    ASSERT_EQ(boxes.size(), 1u) << "the full folder was not told";
    BuildANetwork();
    AddToTheSet();
    BuildANetwork();
    AddToTheSet();
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "a box was shown";
    const fs::path saved = folder / "both.bnt";
    SaveSetAs(saved);
    ExpectEveryEntryReadsBack(saved, 2);
}

// A session killed while an add writes its record leaves the index the
// working file's header points at whole: the record goes behind it. The kill
// is stood in for by a file-size limit that cuts the record short.
TEST_F(NetworkSetWorkFile, ARecordCutShortLeavesTheIndexTheHeaderPointsAtWhole)
{
    Start();
    OpenIrisWithPerceptron(folder, 3);
    for (int i = 0; i < 3; ++i) AddToTheSet();
    ASSERT_EQ(gCurrentNetbank->count, 3);
    const std::uintmax_t size = fs::file_size(gNetbankWorkFile);
    std::vector<std::string> boxes;
    AnswerBox(boxes);
    WithFileLimit(static_cast<rlim_t>(size + 40), [] {
        AddToTheSet();
        return 0;
    });
    EXPECT_EQ(boxes.size(), 1u) << "the failed add said nothing";
    // What a killed session leaves: the file as it is on disk.
    std::int32_t indexOffset = 0;
    ASSERT_TRUE(BinOpenRead(gNetbankWorkFile));
    ASSERT_TRUE(BinSeek(kNetbankFirstRecord - 4) && BinReadInts(&indexOffset, 1));
    std::unique_ptr<NetbankIndex> index = NetbankReadWorkIndexAt(indexOffset);
    BinClose();
    ASSERT_TRUE(index) << "the record was written over the index the header points at";
    EXPECT_EQ(index->count, 3);
    // Room again: the set goes on, and all of it is saved.
    AddToTheSet();
    const fs::path saved = folder / "four.bnt";
    SaveSetAs(saved);
    ExpectEveryEntryReadsBack(saved, 4);
}

// Without its folder the working file cannot be made: adds fail naming the
// folder, and a save of the set so left says why and writes nothing.
TEST_F(NetworkSetWorkFile, ASetThatCouldNotKeepItsNetworksIsNotSavedEmpty)
{
    Start();
    OpenIrisWithPerceptron(folder, 3);
    away = temp;
    away += ".away";
    fs::rename(temp, away);
    std::vector<std::string> boxes;
    AnswerBox(boxes);
    ASSERT_TRUE(ChooseMenuItem("&File/&New Network Set"));
    BuildANetwork();
    AnswerBox(boxes);
    AddToTheSet();
    EXPECT_EQ(pt::modal_answers_left(), 0);
    ASSERT_EQ(boxes.size(), 2u);
    for (const std::string& box : boxes) EXPECT_NE(box.find(temp.string()), std::string::npos) << box;
    EXPECT_EQ(gCurrentNetbank->count, 0);

    const fs::path saved = folder / "empty.bnt";
    boxes.clear();
    AnswerFileDialog(saved);
    AnswerBox(boxes, plat::answer_no);  // the network that was not kept is not to be added now
    AnswerBox(boxes);
    ASSERT_TRUE(ChooseMenuItem("&File/Save Network &As..."));
    EXPECT_FALSE(fs::exists(saved)) << "an empty set was saved for the one that failed to keep its networks";
    ASSERT_EQ(boxes.size(), 2u) << "the save said nothing";
    EXPECT_NE(boxes[1].find(temp.string()), std::string::npos) << boxes[1];

    // The folder is back: the same set takes the network and saves it.
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "a box was shown";
    fs::rename(away, temp);
    AddToTheSet();
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "a box was shown";
    ASSERT_EQ(gCurrentNetbank->count, 1);
    SaveSetAs(saved);
    std::unique_ptr<NetbankIndex> read = NetbankReadFile(saved.string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->count, 1);
}

}  // namespace
