// The end of the session (SIGTERM) on the headless screen: the workbench
// ends at once, from its loop or from within a question already open, asks
// nothing about unsaved data, and keeps what a normal exit keeps (the window
// places, the registry's settings). Each end runs in a process of its own.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "gui/startup.h"
#include "gui/window_list.h"
#include "gui/window_positions.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

constexpr const char* kSettings = "&Options/&Settings...";

enum class End { ExitCommand, SignalInTheLoop, SignalInTheExitQuestion };

// Exit codes of the child when the end did not come as it should.
constexpr int kReturnedFromTheLoop = 3, kReturnedFromTheQuestion = 4;

// In the child: the workbench from the prepared folder with iris and a
// network, the settings window moved, then the end.
[[noreturn]] void RunToTheEnd(End end, const fs::path& folder)
{
    pt::reset({1024, 768});
    if (KagStartUp("") != 0) _exit(10);
    KagWatchSessionEnd();
    gWinposAutostore = 1;  // the places of the windows open at the end are kept
    DriveWorkbench();
    OpenIrisWithPerceptron(folder, 3);
    if (!ChooseMenuItem(kSettings)) _exit(11);
    const plat::Window settings = KagWindowHandleByName(kSettings);
    const plat::Rect r = plat::get_window_rect(settings);
    plat::move_window(settings, 140, 170, r.width(), r.height(), true);
    DriveWorkbench();
    switch (end) {
    case End::ExitCommand:
        gPatternsModified = gNetworkModified = gNetbankModified = 0;
        ExitCommand();
        DriveWorkbench();
        _exit(pt::quit_posted() ? 0 : 12);
    case End::SignalInTheLoop:
        gPatternsModified = 1;
        std::raise(SIGTERM);
        DriveWorkbench();
        _exit(kReturnedFromTheLoop);
    case End::SignalInTheExitQuestion:
        gPatternsModified = 1;
        // the question is up and nobody answers it
        pt::answer_modal([](plat::Window) { std::raise(SIGTERM); });
        ExitCommand();
        _exit(kReturnedFromTheQuestion);
    }
    _exit(13);
}

std::string Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the end left in the program folder: every file but the copied
// pattern file, by name.
std::map<std::string, std::string> Left(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() != ".pat")
            files[fs::relative(e.path(), folder).string()] = Contents(e.path());
    return files;
}

std::map<std::string, std::string> EndAndCollect(End end)
{
    fs::path folder;
    PrepareTestProgramFolder("sorvex-session-end-", folder);
    EXPECT_EXIT(RunToTheEnd(end, folder), ::testing::ExitedWithCode(0), "");
    std::map<std::string, std::string> left = Left(folder);
    fs::remove_all(folder);
    return left;
}

TEST(SessionEnd, EndsWithoutAskingAndKeepsWhatANormalExitKeeps)
{
    const std::map<std::string, std::string> normal = EndAndCollect(End::ExitCommand);
    ASSERT_TRUE(normal.count("QNN.POS")) << "a normal exit keeps the window places";
    EXPECT_NE(normal.at("QNN.POS").find("140"), std::string::npos) << "the moved window's place";
    for (const End end : {End::SignalInTheLoop, End::SignalInTheExitQuestion}) {
        SCOPED_TRACE(end == End::SignalInTheLoop ? "in the loop" : "in the exit question");
        EXPECT_EQ(EndAndCollect(end), normal);
    }
}

}  // namespace
