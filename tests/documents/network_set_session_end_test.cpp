// A session that ends without asking (SIGTERM at a log-out, or its X server
// going away) keeps a network set that holds networks not saved: the next
// start offers it as after a crash and recovers every network. A saved set so
// ended leaves nothing behind. The sessions are this test program started
// again (marked by an environment variable) and ended for real; the X server
// cases skip, saying why, where Xvfb is missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "documents/netbank_manage.h"
#include "files/netbank_file.h"
#include "files/netbank_index.h"
#include "files/netbank_work_file.h"
#include "gui/event_road.h"
#include "tests/support/child_process.h"
#include "tests/support/hang_cap.h"
#include "tests/support/network_set_sessions.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildMarker = "SORVEX_SESSION_END_CHILD";
constexpr const char* kChildTemp = "SORVEX_SESSION_END_TMP";
constexpr const char* kChildReady = "SORVEX_SESSION_END_READY";
constexpr const char* kChildSaves = "SORVEX_SESSION_END_SAVES";

bool InChild() { return std::getenv(kChildMarker) != nullptr; }

// The session the test ends: three networks added to the set, the set saved
// when asked, then the workbench's own loop until the end comes.
TEST(NetworkSetSessionEndChild, AddsThreeNetworksAndRuns)
{
    if (!InChild()) GTEST_SKIP() << "a session the session-end test starts and ends";
    setenv("TMPDIR", std::getenv(kChildTemp), 1);
    const bool headless = std::getenv("DISPLAY") == nullptr;
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-session-end-child-", folder, headless), 0);
    KagWatchSessionEnd();
    ASSERT_NO_FATAL_FAILURE(AddThreeIrisNetworksToTheSet(folder));
    if (std::string(std::getenv(kChildSaves)) == "1") {
        AnswerFileDialog(folder / "kept.bnt");
        ASSERT_TRUE(ChooseMenuItem("&File/Save Network &As..."));
        ASSERT_EQ(gNetbankModified, 0);
    }
    std::ofstream(std::getenv(kChildReady)) << "ready\n";
    KagMessageLoop();
    ADD_FAILURE() << "the loop ended without the session's end";
}

enum class End { kSignal, kXServerGone };

class NetworkSetSessionEnd : public NetworkSetSessionTest {
protected:
    NetworkSetSessionEnd()
        : NetworkSetSessionTest("sorvex-session-end-temp-", "sorvex-session-end-program-", kChildMarker)
    {
    }
    std::string Log() const
    {
        std::ifstream in(temp / "session.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs a session to its end; false (with the reason added) when it could not be run here.
    bool EndASession(End end, bool saves, bool& skipped)
    {
        skipped = false;
        const fs::path ready = temp / "ready";
        fs::remove(ready);
        std::vector<std::string> variables = {std::string(kChildMarker) + "=1",
                                              std::string(kChildTemp) + "=" + temp.string(),
                                              std::string(kChildReady) + "=" + ready.string(),
                                              std::string(kChildSaves) + "=" + (saves ? "1" : "0")};
        ChildProcess server;
        if (end == End::kXServerGone) {
            if (access("/usr/bin/Xvfb", X_OK) != 0) {
                skipped = true;
                return false;
            }
            int number = 300 + getpid() % 300;
            while (fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) ++number;
            const std::string display = ":" + std::to_string(number);
            server = ChildProcess({"/usr/bin/Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
            const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
            // However long a loaded machine takes to start it; one that ended is not waited for.
            WaitUntil([&] { return fs::exists(socket) || server.Ended(); });
            if (!fs::exists(socket)) {
                skipped = true;
                return false;
            }
            for (const char* v : {"SORVEX_SCREEN=sdl", "SDL_VIDEODRIVER", "ASAN_OPTIONS=detect_leaks=0"})
                variables.push_back(v);
            variables.push_back("DISPLAY=" + display);
        }
        ChildProcess session =
            StartThisTestProgram("NetworkSetSessionEndChild.AddsThreeNetworksAndRuns", variables, (temp / "session.log").string());
        // It says when its networks are in the set, however long a loaded machine takes.
        WaitUntil([&] { return fs::exists(ready) || session.Ended(); });
        EXPECT_TRUE(fs::exists(ready)) << Log();
        if (!fs::exists(ready)) return false;
        int status = 0;
        if (end == End::kSignal) {
            status = session.KillAndWait(SIGTERM);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();
        } else {
            server.KillAndWait(SIGKILL);
            status = session.Wait();
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitDisplayLost) << Log();
        }
        return true;
    }
};

TEST_F(NetworkSetSessionEnd, AnUnsavedSetIsOfferedAtTheNextStartAndASavedOneLeavesNothing)
{
    for (const End end : {End::kSignal, End::kXServerGone}) {
        SCOPED_TRACE(end == End::kSignal ? "SIGTERM" : "the X server gone");
        bool skipped = false;
        // Saved: nothing of it is left for a next start.
        if (!EndASession(end, true, skipped)) {
            if (skipped) std::printf("skipped: no Xvfb to start the session on\n");
            continue;
        }
        EXPECT_TRUE(WorkFilesIn(temp).empty()) << "a saved set left its working file";

        // Not saved: its working file stays, and the next start offers and recovers it.
        if (!EndASession(end, false, skipped)) continue;
        const std::vector<fs::path> left = WorkFilesIn(temp);
        ASSERT_EQ(left.size(), 1u) << "the unsaved set's working file is gone";
        EXPECT_EQ(NetbankWorkFileHoldsNetworks(left[0].string()), 1);

        std::vector<std::string> offers;
        ASSERT_NO_FATAL_FAILURE(Start(&offers));
        ASSERT_EQ(offers.size(), 1u) << "no recovery was offered";
        EXPECT_NE(offers[0].find(" 3 networks"), std::string::npos) << offers[0];
        ASSERT_TRUE(gCurrentNetbank);
        ASSERT_EQ(gCurrentNetbank->count, 3);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(NetbankReadEntry(*gCurrentNetbank, i)) << "network " << i + 1;
        gNetbankModified = 0;
        StopTestWorkbench(folder);
        started = false;
        setenv("TMPDIR", oldTmp.c_str(), 1);
        for (const fs::path& f : WorkFilesIn(temp)) fs::remove(f);
    }
}

}  // namespace
