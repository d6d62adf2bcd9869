// Start-up and shut-down do each of their steps: the conversation service
// is there while the program runs, the end frees every document and the
// series of the graphs, a start sweeps what killed saves left in the
// folders the program writes, and a report of memory that fails while its
// own box is up ends the program instead of coming back for ever.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "engine/core/message_table.h"
#include "engine/training/training_stop.h"
#include "gui/event_road.h"
#include "gui/kag_parameter.h"
#include "gui/startup.h"
#include "platform/message.h"
#include "platform/services/dde.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/procedure_window.h"
#include "tests/support/test_workbench.h"
#include "views/graph_model.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

std::vector<std::string> gCleared;

void NoteCleared(KagParameter* control)
{
    gCleared.push_back(control && control->binding && control->binding->name ? control->binding->name : "?");
}

TEST(StartupSteps, TheConversationServiceIsThereWhileTheProgramRuns)
{
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-steps-dde-", folder), 0);
    EXPECT_TRUE(plat::dde_initialized());
    StopTestWorkbench(folder);
    EXPECT_FALSE(plat::dde_initialized()) << "the end leaves it initialised";
}

TEST(StartupSteps, TheEndFreesTheDocumentsAndTheSeriesOfTheGraphs)
{
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-steps-free-", folder), 0);
    OpenIrisWithPerceptron(folder, 3);
    ASSERT_EQ(NetbankAddCurrent("Add"), 1);
    gBestNetwork = std::make_unique<Network>(*gCurrentNetwork);
    ASSERT_TRUE(gCurrentPatternSet && gCurrentNetbank && gBestNetwork);
    gPatternsModified = gNetworkModified = gNetbankModified = 0;
    const GraphSeriesNotices saved = gGraphSeriesNotices;
    gGraphSeriesNotices.cleared = NoteCleared;
    gCleared.clear();
    ShutdownApplication();
    gGraphSeriesNotices = saved;
    EXPECT_FALSE(gCurrentNetwork);
    EXPECT_FALSE(gBestNetwork);
    EXPECT_FALSE(gCurrentPatternSet);
    EXPECT_FALSE(gCurrentNetbank);
    EXPECT_EQ(gCleared, (std::vector<std::string>{"time_series_graph", "training_graph"}));
    StopTestWorkbench(folder);
}

// The partial files of killed saves go at the next start from the program's
// folder and the start-up folder when older than a minute and held by no
// save; a young one or one a save holds stays.
TEST(StartupSteps, AStartSweepsWhatKilledSavesLeft)
{
    fs::path folder;
    PrepareTestProgramFolder("sorvex-steps-sweep-", folder);
    const fs::path here = folder / "work";
    fs::create_directories(here);
    const fs::path was = fs::current_path();
    fs::current_path(here);
    const auto now = fs::file_time_type::clock::now();
    struct Leftover {
        fs::path file;
        std::chrono::seconds age;
        bool held;
        bool stays;
    };
    const Leftover leftovers[] = {
        {folder / ".sorvex-save-old001", std::chrono::seconds(120), false, false},
        {here / ".sorvex-save-old002", std::chrono::seconds(3600), false, false},
        {folder / ".sorvex-save-new001", std::chrono::seconds(5), false, true},
        {here / ".sorvex-save-held01", std::chrono::seconds(120), true, true},
        {folder / "sorvex-save-shown1", std::chrono::seconds(3600), false, true},  // not hidden: the user's
    };
    std::vector<int> holds;
    for (const Leftover& l : leftovers) {
        std::ofstream(l.file) << "part of a save";
        fs::last_write_time(l.file, now - l.age);
        if (!l.held) continue;
        const int fd = ::open(l.file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        holds.push_back(fd);
    }
    pt::reset({1024, 768});
    ASSERT_EQ(KagStartUp(""), 0);
    DriveWorkbench();
    for (const Leftover& l : leftovers) EXPECT_EQ(fs::exists(l.file), l.stays) << l.file;
    for (const int fd : holds) ::close(fd);
    fs::current_path(was);
    StopTestWorkbench(folder);
}

// A window each of whose messages needs more memory than there is, and asks
// for the next: the loop of whatever box is up comes back to it at once. A
// loop that keeps coming back is stuck: after enough passes the test ends it.
int gGreedyPasses = 0;

plat::Result GreedyAgain(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    if (message != plat::msg::user) return plat::default_window_proc(w, message, wparam, lparam);
    if (++gGreedyPasses > 200) _exit(99);
    plat::post_message(w, plat::msg::user, 0, 0);
    throw std::bad_alloc();
}

// Memory fails again and again while the box that says so is up: the
// program says it on standard error and ends, rather than trying again at
// full speed for ever.
TEST(StartupSteps, AReportOfMemoryThatFailsWhileItIsUpEndsTheProgram)
{
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-steps-report-", folder), 0);
    const char* text = MsgText(20);
    ASSERT_TRUE(text);
    const std::string said = text;
    const char* const greedy = "GreedyAgainTestWindow";
    plat::Window w;
    ASSERT_NO_FATAL_FAILURE(MakeProcedureWindow(greedy, GreedyAgain, w));
    EXPECT_EXIT(
        {
            plat::post_message(w, plat::msg::user, 0, 0);
            DriveWorkbench();
            _exit(98);
        },
        ::testing::ExitedWithCode(1), "sorvex: " + said.substr(0, 20));
    plat::destroy_window(w);
    plat::unregister_class(greedy);
    StopTestWorkbench(folder);
}

}  // namespace
