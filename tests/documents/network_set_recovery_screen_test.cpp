// A session killed with networks in its set loses none of them: the next
// start offers the set its working file kept, and recovers every network as
// an unsaved set. A second instance started beside a live session never
// offers that session's set. The sessions are this test program started
// again (marked by an environment variable) and killed for real.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "files/netbank_file.h"
#include "files/netbank_index.h"
#include "files/netbank_work_file.h"
#include "platform/window.h"
#include "tests/support/child_process.h"
#include "tests/support/network_set_sessions.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

constexpr const char* kChildMarker = "SORVEX_RECOVERY_CHILD";
constexpr const char* kChildTemp = "SORVEX_RECOVERY_TMP";
constexpr const char* kChildReady = "SORVEX_RECOVERY_READY";

bool InChild() { return std::getenv(kChildMarker) != nullptr; }

// The sessions the tests below start and kill.
TEST(NetworkSetRecoveryChild, AddsThreeNetworksAndWaits)
{
    if (!InChild()) GTEST_SKIP() << "a session the recovery test starts and kills";
    setenv("TMPDIR", std::getenv(kChildTemp), 1);
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-recovery-child-", folder), 0);
    ASSERT_NO_FATAL_FAILURE(AddThreeIrisNetworksToTheSet(folder));
    std::ofstream(std::getenv(kChildReady)) << "ready\n";
    for (;;) pause();  // until killed
}

TEST(NetworkSetRecoveryChild, StartsBesideALiveSession)
{
    if (!InChild()) GTEST_SKIP() << "a session the recovery test starts beside its own";
    setenv("TMPDIR", std::getenv(kChildTemp), 1);
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-recovery-second-", folder), 0);
    // An offer would be a box nobody answers.
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "the live session's set was offered";
    ASSERT_TRUE(gCurrentNetbank);
    EXPECT_EQ(gCurrentNetbank->count, 0);
    StopTestWorkbench(folder);
}

class NetworkSetRecovery : public NetworkSetSessionTest {
protected:
    NetworkSetRecovery() : NetworkSetSessionTest("sorvex-recovery-temp-", "sorvex-recovery-program-", kChildMarker) {}
    // A session of this test program in the shared temporary folder.
    ChildProcess StartSession(const char* test, const fs::path& ready = {})
    {
        return StartThisTestProgram(std::string("NetworkSetRecoveryChild.") + test,
                                    {std::string(kChildMarker) + "=1", std::string(kChildTemp) + "=" + temp.string(),
                                     std::string(kChildReady) + "=" + ready.string()},
                                    (temp / (std::string(test) + ".log")).string());
    }
    std::string Log(const char* test) const
    {
        std::ifstream in(temp / (std::string(test) + ".log"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(NetworkSetRecovery, ASessionKilledWithThreeNetworksIsRecoveredAtTheNextStart)
{
    const fs::path ready = temp / "ready";
    ChildProcess killed = StartSession("AddsThreeNetworksAndWaits", ready);
    ASSERT_TRUE(killed.started());
    // It says when its three networks are in the set, however long a loaded
    // machine takes; it ends only by a fault.
    for (const HangCap cap; !fs::exists(ready) && !killed.Ended() && !cap.Reached();)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(ready)) << Log("AddsThreeNetworksAndWaits");
    const int status = killed.KillAndWait(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WorkFilesIn(temp).size(), 1u) << "the killed session left no working file";
    const fs::path left = WorkFilesIn(temp)[0];
    std::unique_ptr<NetbankIndex> kept = NetbankReadWorkFile(left.string());
    ASSERT_TRUE(kept) << "the working file holds no index";
    EXPECT_EQ(kept->count, 3);

    // The next start offers it and recovers every network.
    std::vector<std::string> offers;
    ASSERT_NO_FATAL_FAILURE(Start(&offers));
    ASSERT_EQ(offers.size(), 1u) << "no recovery was offered";
    EXPECT_NE(offers[0].find(left.string()), std::string::npos) << offers[0];
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
    ASSERT_TRUE(gCurrentNetbank);
    ASSERT_EQ(gCurrentNetbank->count, 3) << "not every network was recovered";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(NetbankReadEntry(*gCurrentNetbank, i)) << "network " << i + 1;
    EXPECT_TRUE(gNetbankFileName.empty()) << "the recovered set is to be saved under a name the user gives";
    EXPECT_EQ(gNetbankModified, 1);
    EXPECT_FALSE(fs::exists(left)) << "the recovered file stays to be offered again";

    // A second instance beside this live session offers nothing of it.
    ChildProcess second = StartSession("StartsBesideALiveSession");
    const int secondStatus = second.Wait();
    EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0) << Log("StartsBesideALiveSession");
    ASSERT_TRUE(fs::exists(gNetbankWorkFile));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(NetbankReadEntry(*gCurrentNetbank, i)) << "network " << i + 1;

    // Saved, the set holds the three.
    const fs::path saved = folder / "recovered.bnt";
    AnswerFileDialog(saved);
    ASSERT_TRUE(ChooseMenuItem("&File/Save Network &As..."));
    std::unique_ptr<NetbankIndex> read = NetbankReadFile(saved.string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->count, 3);

    // Closed, the set is no longer in the working file for a crash to bring back.
    ASSERT_TRUE(ChooseMenuItem("&File/&Close Network"));
    ASSERT_FALSE(gCurrentNetbank);
    EXPECT_EQ(NetbankWorkFileHoldsNetworks(gNetbankWorkFile), 0);
}

}  // namespace
