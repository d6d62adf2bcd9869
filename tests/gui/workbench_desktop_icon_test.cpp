// The program's icons as the desktop meets them: the build draws both of
// them at every size of the icon theme and as a scalable picture; the frame
// gives the desktop its icon and its class, which a window manager (Openbox
// on Xvfb) reads from the frame's X window as task bars and Alt+Tab do.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/frame_icon.h"
#include "platform/clock.h"
#include "platform/frame_icon.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "tests/support/command_output.h"
#include "tests/support/pump_until.h"
#include "tests/support/test_workbench.h"
#include "tests/support/xvfb_child.h"

namespace {

namespace fs = std::filesystem;

const char* const kMarker = "SORVEX_ICON_CHILD";
const int kThemeSizes[] = {16, 24, 32, 48, 64, 128, 256};

std::vector<plat::Size> ThemeSizes()
{
    std::vector<plat::Size> sizes;
    for (int n : kThemeSizes) sizes.push_back({n, n});
    return sizes;
}

// The share of a picture's pixels that are drawn (not wholly transparent).
double DrawnShare(const plat::IconPicture& p)
{
    std::size_t drawn = 0;
    for (std::uint32_t c : p.argb) drawn += (c >> 24) != 0;
    return p.argb.empty() ? 0.0 : double(drawn) / double(p.argb.size());
}


TEST(ProgramIcons, BothAreDrawnAtEverySizeOfTheThemeAndAsAScalablePicture)
{
    const fs::path icons = fs::path(SORVEX_PROGRAM_DIR) / "icons";
    struct Icon {
        const char* windowName;  // the picture the program's own windows draw
        const char* themeName;   // its name in the desktop's icon theme
    };
    for (const Icon icon : {Icon{"AAsorvex", "sorvex"}, Icon{"dravicor", "dravicor"}}) {
        SCOPED_TRACE(icon.windowName);
        plat::IconPicture window;
        ASSERT_TRUE(plat::read_icon_picture((icons / (std::string(icon.windowName) + ".png")).string(), window));
        EXPECT_EQ(window.size, (plat::Size{32, 32}));
        EXPECT_GT(DrawnShare(window), 0.5);
        for (int n : kThemeSizes) {
            SCOPED_TRACE(n);
            const std::string size = std::to_string(n) + "x" + std::to_string(n);
            plat::IconPicture p;
            ASSERT_TRUE(plat::read_icon_picture(
                (icons / "hicolor" / size / "apps" / (std::string(icon.themeName) + ".png")).string(), p));
            EXPECT_EQ(p.size, (plat::Size{n, n}));
            // a picture filling most of its square, with its corners left clear
            EXPECT_GT(DrawnShare(p), 0.5);
            EXPECT_EQ(p.argb.front() >> 24, 0u);
        }
        std::ifstream svg(icons / "hicolor" / "scalable" / "apps" / (std::string(icon.themeName) + ".svg"));
        ASSERT_TRUE(svg) << "no scalable picture";
        std::stringstream text;
        text << svg.rdbuf();
        EXPECT_EQ(text.str().rfind("<?xml", 0), 0u);
        EXPECT_NE(text.str().find("viewBox=\"0 0 256 256\""), std::string::npos);
        EXPECT_NE(text.str().find("</svg>"), std::string::npos);
    }
}

// The theme's file read as the desktop takes it: colours not premultiplied.
TEST(ProgramIcons, ReadForTheDesktopWithPlainColours)
{
    plat::IconPicture p;
    ASSERT_TRUE(plat::read_icon_picture(KagThemeIconPath(SORVEX_PROGRAM_DIR, 256), p));
    // the tile's blue, opaque, in the picture's middle row at its left edge
    // (anti-aliased pixels at the tile's rim keep the same colour, less alpha)
    std::size_t rim = 0;
    for (std::uint32_t c : p.argb)
        if ((c >> 24) > 0 && (c >> 24) < 255 && (c & 0xffffff) == 0x1d4f91) ++rim;
    EXPECT_GT(rim, 0u) << "half-covered pixels of the tile's rim lost their colour";
    EXPECT_FALSE(plat::read_icon_picture((fs::path(SORVEX_PROGRAM_DIR) / "no-such-icon.png").string(), p));
}

TEST(WorkbenchFrame, GivesTheDesktopTheProgramsIconAtEverySize)
{
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-icon-", folder), 0);
    EXPECT_EQ(plat::testing::desktop_window().icon_sizes, ThemeSizes());
    StopTestWorkbench(folder);
}


// Openbox, started and answering the desktop's protocol, or 0.
pid_t StartOpenbox()
{
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    // However long a loaded machine takes to start it; one that ended is not waited for.
    for (; pid > 0; usleep(50000)) {
        if (std::system("wmctrl -m >/dev/null 2>&1") == 0) return pid;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return 0;
    }
    return 0;
}

// Ends the window manager however the test ends.
struct WindowManager {
    pid_t pid = StartOpenbox();
    ~WindowManager()
    {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// The sizes "xprop" lists for the window's _NET_WM_ICON ("Icon (16 x 16):"), the
// whole property read (xprop shows only its first part unless told).
std::vector<plat::Size> IconSizesOnTheDesktop(const std::string& id)
{
    std::vector<plat::Size> sizes;
    const std::string out = CommandOutput("xprop -len 4000000 -id " + id + " _NET_WM_ICON");
    for (std::size_t at = 0; (at = out.find("Icon (", at)) != std::string::npos; ++at) {
        plat::Size s;
        if (std::sscanf(out.c_str() + at, "Icon (%d x %d)", &s.width, &s.height) == 2) sizes.push_back(s);
    }
    return sizes;
}

void OnTheDesktop()
{
    WindowManager wm;
    ASSERT_GT(wm.pid, 0) << "openbox did not start";
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-icon-wm-", folder, false), 0);
    ASSERT_STREQ(plat::screen_name(), "sdl");
    ASSERT_TRUE(PumpUntil([] { return plat::testing::desktop_window().shown; }));
    std::string id = CommandOutput("xdotool search --sync --onlyvisible --pid " + std::to_string(getpid()) + " | head -n 1");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    ASSERT_FALSE(id.empty()) << "the frame's window was not found";
    EXPECT_EQ(CommandOutput("xprop -id " + id + " WM_CLASS"), "WM_CLASS(STRING) = \"sorvex\", \"sorvex\"\n");
    EXPECT_EQ(IconSizesOnTheDesktop(id), ThemeSizes());
    // the window manager found the frame by its class
    EXPECT_NE(CommandOutput("xdotool search --class '^sorvex$'").find(id), std::string::npos);
    StopTestWorkbench(folder);
}

TEST(WorkbenchOnTheDesktop, TheFramesWindowCarriesTheProgramsIconAndClass)
{
    if (xvfb_child::inside(kMarker)) {
        OnTheDesktop();
        return;
    }
    if (!xvfb_child::available()) GTEST_SKIP() << "xvfb-run is not installed, so no X server can be started";
    for (const char* tool : {"openbox", "wmctrl", "xdotool", "xprop"})
        if (!xvfb_child::installed(tool)) GTEST_SKIP() << tool << " is not installed";
    std::string log;
    ASSERT_EQ(xvfb_child::run(kMarker, "WorkbenchOnTheDesktop.TheFramesWindowCarries*", "workbench_icon.log", log), 0)
        << "see " << log;
}

}  // namespace
