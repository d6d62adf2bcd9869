// The workbench on a real X server (Xvfb) that goes away while a training
// run goes on, as when a desktop session ends or its X server crashes: the
// program ends by itself with its own exit code, and removes its working
// files. The session is this test program started again (marked by an
// environment variable) on the Xvfb the test starts; the test skips, saying
// why, where Xvfb is missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/hooks.h"
#include "engine/training/backprop.h"
#include "engine/training/training_params.h"
#include "files/netbank_index.h"
#include "tests/support/child_process.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildMarker = "SORVEX_DISPLAY_LOST_CHILD";
constexpr const char* kChildTemp = "SORVEX_DISPLAY_LOST_TMP";
constexpr const char* kChildReady = "SORVEX_DISPLAY_LOST_READY";

bool InChild() { return std::getenv(kChildMarker) != nullptr; }

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void (*gDesktopReport)(const EpochReport&) = nullptr;

// Says, once the run has its first epoch, which working files the session has.
void ReportReady(const EpochReport& report)
{
    static bool told = false;
    if (!told) {
        told = true;
        std::ofstream(std::getenv(kChildReady)) << gNetbankWorkFile << "\n" << gKryTempNetbankFile << "\n";
    }
    gDesktopReport(report);
}

// The session the test below starts and takes the display from: a data set
// open, a network trained for far longer than the test waits.
TEST(DisplayLostChild, TrainsOnTheDisplay)
{
    if (!InChild()) GTEST_SKIP() << "a session the display test starts on its X server";
    setenv("TMPDIR", std::getenv(kChildTemp), 1);
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-display-lost-child-", folder, false), 0);
    OpenIrisWithPerceptron(folder, 4);
    gDesktopReport = gEngineHooks.epochReport;
    gEngineHooks.epochReport = ReportReady;
    gEpochs = 100000000;
    OnBackpropTrain(nullptr);
    ADD_FAILURE() << "the run ended while its display was gone";
}

TEST(DisplayLost, TheWorkbenchEndsAndRemovesItsWorkingFilesWhenItsXServerGoes)
{
    if (InChild()) GTEST_SKIP() << "runs in the test program, not in its session";
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb here: the workbench is not started on an X server";
    const fs::path temp = fs::temp_directory_path() / ("sorvex-display-lost-" + std::to_string(getpid()));
    fs::remove_all(temp);
    fs::create_directories(temp);
    struct Cleanup {
        fs::path folder;
        ~Cleanup()
        {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } cleanup{temp};

    // A display number no other server has taken.
    int number = 300 + getpid() % 300;
    while (fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) ++number;
    const std::string display = ":" + std::to_string(number);
    ChildProcess server({"/usr/bin/Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
    // However long a loaded machine takes to start it; one that ended is not waited for.
    for (const HangCap cap; !fs::exists(socket) && !server.Ended() && !cap.Reached();) Wait(50);
    if (!fs::exists(socket)) GTEST_SKIP() << "Xvfb did not start: the workbench is not started on an X server";

    const fs::path ready = temp / "ready";
    const fs::path log = temp / "session.log";
    ChildProcess session = StartThisTestProgram(
        "DisplayLostChild.TrainsOnTheDisplay",
        {std::string(kChildMarker) + "=1", "DISPLAY=" + display, "SORVEX_SCREEN=sdl", "SDL_VIDEODRIVER",
         "ASAN_OPTIONS=detect_leaks=0", std::string(kChildTemp) + "=" + temp.string(),
         std::string(kChildReady) + "=" + ready.string()},
        log.string());
    // The file is made before its two lines are in it: the session is ready
    // once both are, however long a loaded machine takes to get there.
    const auto told = [&ready] {
        std::ifstream in(ready);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        return std::count(text.begin(), text.end(), '\n') == 2;
    };
    for (const HangCap cap; !told() && !session.Ended() && !cap.Reached();) Wait(50);
    auto said = [&log] {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_TRUE(told()) << "the run did not start:\n" << said();
    std::string workFile, designerFile;
    {
        std::ifstream in(ready);
        std::getline(in, workFile);
        std::getline(in, designerFile);
    }
    ASSERT_FALSE(workFile.empty());
    ASSERT_TRUE(fs::exists(workFile));

    // The X server crashes.
    server.KillAndWait(SIGKILL);
    int status = 0;
    bool ended = false;
    // However long a loaded machine takes to end it; a program stuck on its
    // dead connection is still there when the cap is reached.
    for (const HangCap cap; !ended && !cap.Reached();) {
        ended = session.Ended(&status);
        if (!ended) Wait(50);
    }
    ASSERT_TRUE(ended) << "the workbench is still running without its display:\n" << said();
    ASSERT_TRUE(WIFEXITED(status)) << "it ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), kExitDisplayLost) << said();
    EXPECT_FALSE(fs::exists(workFile)) << "the network set's working file was left";
    EXPECT_FALSE(fs::exists(designerFile)) << "the designer's working file was left";
    EXPECT_NE(said().find("display"), std::string::npos) << "standard error says nothing of the display:\n" << said();
}

}  // namespace
