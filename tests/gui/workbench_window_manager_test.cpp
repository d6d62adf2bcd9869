// The workbench's frame under a real window manager (Openbox on Xvfb, with the
// SDL screen): iconified and brought back, maximised and restored, resized, it
// comes back whole and lays itself out again. The window manager is driven as
// a user's desktop would drive it, through its own protocol (xdotool, wmctrl).
// Skipped, saying why, where Xvfb, the window manager or the tools are missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "gui/event_road.h"
#include "gui/mdi_calls.h"
#include "gui/status_bar.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"
#include "tests/support/xvfb_child.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

const char* const kMarker = "SORVEX_WM_CHILD";

// Runs the workbench's loop and shows the screen, as its message loop does.
void PumpFor(int ms)
{
    for (int t = 0; t < ms; t += 20) {
        DriveWorkbench();
        plat::present_screen();
        plat::sleep_ms(20);
    }
}

bool PumpUntil(const std::function<bool()>& done, int ms = 5000)
{
    for (int t = 0; t < ms; t += 20) {
        DriveWorkbench();
        plat::present_screen();
        if (done()) return true;
        plat::sleep_ms(20);
    }
    return done();
}

std::string Output(const std::string& command)
{
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

pid_t StartWindowManager()
{
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The share of the screen's picture in the colour of the empty desktop: all
// of it while the frame is taken for iconified.
double EmptyShare()
{
    plat::Size size;
    const auto pixels = plat::screen_pixels(size);
    if (pixels.empty()) return 1.0;
    std::size_t empty = 0;
    for (auto p : pixels) empty += p == 0x404040;
    return double(empty) / double(pixels.size());
}

// How the frame's parts lie in its client area: the status bar along the
// bottom, the MDI client above it, each by its margins.
struct Layout {
    int barBelow = 0, barWidthShort = 0, mdiAboveBar = 0, mdiWidthShort = 0;
};

Layout FrameLayout()
{
    const plat::Rect client = plat::get_client_rect(gMainWindow);
    const plat::Point origin = plat::client_to_screen(gMainWindow, {0, 0});
    const plat::Rect bar = plat::get_window_rect(gStatusBar).offset(-origin.x, -origin.y);
    const plat::Rect mdi = plat::get_window_rect(gMdiClient).offset(-origin.x, -origin.y);
    return {client.bottom - bar.bottom, client.width() - bar.width(), bar.top - mdi.bottom, client.width() - mdi.width()};
}

// The frame fills the desktop window and its parts lie as they did at start.
void ExpectLaidOut(const char* when, const Layout& atStart)
{
    SCOPED_TRACE(when);
    EXPECT_FALSE(plat::is_minimised(gMainWindow));
    EXPECT_EQ(plat::get_client_rect(gMainWindow).width(), pt::desktop_window().size.width);
    const Layout now = FrameLayout();
    EXPECT_EQ(now.barBelow, atStart.barBelow);
    EXPECT_EQ(now.barWidthShort, atStart.barWidthShort);
    EXPECT_EQ(now.mdiAboveBar, atStart.mdiAboveBar);
    EXPECT_EQ(now.mdiWidthShort, atStart.mdiWidthShort);
    EXPECT_LT(EmptyShare(), 0.1);
}

void UnderTheWindowManager()
{
    const pid_t wm = StartWindowManager();
    ASSERT_GT(wm, 0);
    bool managed = false;
    for (int i = 0; i < 100 && !managed; ++i, usleep(50000)) managed = Run("wmctrl -m");
    ASSERT_TRUE(managed) << "openbox did not start";

    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-wm-", folder, false), 0);
    ASSERT_STREQ(plat::screen_name(), "sdl");
    ASSERT_TRUE(PumpUntil([] { return pt::desktop_window().shown && pt::desktop_window().presents > 0; }));
    std::string id = Output("xdotool search --sync --onlyvisible --pid " + std::to_string(getpid()) + " | head -n 1");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    ASSERT_FALSE(id.empty()) << "the frame's window was not found";
    PumpFor(300);
    const Layout atStart = FrameLayout();
    EXPECT_EQ(atStart.barBelow, 0);
    EXPECT_LT(EmptyShare(), 0.1);
    const plat::Size start = pt::desktop_window().size;

    ASSERT_TRUE(Run("xdotool windowminimize " + id));
    EXPECT_TRUE(PumpUntil([] { return plat::is_minimised(gMainWindow); })) << "the iconify was not heard";
    int presents = pt::desktop_window().presents;
    ASSERT_TRUE(Run("wmctrl -i -a " + id));
    EXPECT_TRUE(PumpUntil([] { return !plat::is_minimised(gMainWindow); })) << "the frame stayed iconified";
    PumpFor(300);
    EXPECT_GT(pt::desktop_window().presents, presents);
    ExpectLaidOut("restored from the icon", atStart);

    ASSERT_TRUE(Run("wmctrl -i -r " + id + " -b add,maximized_vert,maximized_horz"));
    EXPECT_TRUE(PumpUntil([&] { return pt::desktop_window().size.width > start.width; })) << "not maximised";
    PumpFor(300);
    ExpectLaidOut("maximised", atStart);
    ASSERT_TRUE(Run("xdotool windowminimize " + id));
    PumpUntil([] { return plat::is_minimised(gMainWindow); });
    ASSERT_TRUE(Run("wmctrl -i -a " + id));
    EXPECT_TRUE(PumpUntil([] { return !plat::is_minimised(gMainWindow); })) << "the maximised frame stayed iconified";
    PumpFor(300);
    ExpectLaidOut("maximised, restored from the icon", atStart);
    ASSERT_TRUE(Run("wmctrl -i -r " + id + " -b remove,maximized_vert,maximized_horz"));
    EXPECT_TRUE(PumpUntil([&] { return pt::desktop_window().size == start; })) << "not restored to its size";
    PumpFor(300);
    ExpectLaidOut("restored", atStart);

    ASSERT_TRUE(Run("xdotool windowsize " + id + " 700 520"));
    EXPECT_TRUE(PumpUntil([] { return pt::desktop_window().size == plat::Size{700, 520}; })) << "not resized";
    PumpFor(300);
    ExpectLaidOut("resized", atStart);

    StopTestWorkbench(folder);
    kill(wm, SIGTERM);
    waitpid(wm, nullptr, 0);
}

TEST(WorkbenchUnderAWindowManager, ComesBackWholeFromTheIconAndLaysItselfOutAfterEachChange)
{
    if (xvfb_child::inside(kMarker)) {
        UnderTheWindowManager();
        return;
    }
    if (!xvfb_child::available()) GTEST_SKIP() << "xvfb-run is not installed, so no X server can be started";
    for (const char* tool : {"openbox", "xdotool", "wmctrl"})
        if (!xvfb_child::installed(tool)) GTEST_SKIP() << tool << " is not installed: no window manager to drive";
    std::string log;
    ASSERT_EQ(xvfb_child::run(kMarker, "WorkbenchUnderAWindowManager.*", "workbench_window_manager.log", log), 0)
        << "see " << log;
}

}  // namespace
