// The workbench's frame under a real window manager (Openbox or twm on Xvfb,
// with the SDL screen): iconified it stays an icon until the user brings it
// back, and then comes back whole; maximised and restored, resized, it lays
// itself out again; the window manager's ping is answered whether the window
// is seen or not. The window manager is driven as a user's desktop would drive
// it, through its own protocol (xdotool, wmctrl). Skipped, saying why, where
// Xvfb, the window manager or the tools are missing.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "gui/event_road.h"
#include "gui/mdi_calls.h"
#include "gui/shell_globals.h"
#include "gui/status_bar.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/support/command_output.h"
#include "tests/support/pump_until.h"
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



bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Whether a window manager has the screen: it alone takes the root's
// redirection of its children's requests.
bool ScreenIsManaged(Display* display)
{
    XWindowAttributes root;
    return display && XGetWindowAttributes(display, DefaultRootWindow(display), &root) &&
           (root.all_event_masks & SubstructureRedirectMask);
}

bool ScreenIsManaged()
{
    Display* display = XOpenDisplay(nullptr);
    const bool managed = ScreenIsManaged(display);
    if (display) XCloseDisplay(display);
    return managed;
}

// Starts the window manager by name (openbox or twm) and answers its process,
// or 0, once it manages the screen. Openbox then answers the desktop's
// protocol; twm knows none of it. twm places new windows at once, as a
// desktop does, instead of asking for a click.
pid_t StartWindowManager(const std::string& name)
{
    const std::string twmrc = (fs::temp_directory_path() / ("sorvex-twmrc-" + std::to_string(getpid()))).string();
    // and with fonts every X server has (without them twm gives up)
    if (name == "twm")
        std::ofstream(twmrc) << "RandomPlacement\nUsePPosition \"on\"\nNoGrabServer\n"
                             << "TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\n"
                             << "IconFont \"fixed\"\nIconManagerFont \"fixed\"\n";
    // Held while it starts: the X server starts afresh when its last client
    // leaves, and would turn the starting window manager away meanwhile.
    Display* held = XOpenDisplay(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        if (name == "twm") execlp("twm", "twm", "-f", twmrc.c_str(), static_cast<char*>(nullptr));
        else execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    // a loaded machine can take long to start it; one that ended is not waited for
    bool managed = false, ended = false;
    for (; !managed && !ended && pid > 0; usleep(50000)) {
        managed = name == "twm" ? ScreenIsManaged(held) : Run("wmctrl -m");
        ended = !managed && waitpid(pid, nullptr, WNOHANG) == pid;
    }
    if (held) XCloseDisplay(held);
    if (ended) return 0;
    if (!managed && pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    return managed ? pid : 0;
}

void StopWindowManager(pid_t wm)
{
    kill(wm, SIGTERM);
    waitpid(wm, nullptr, 0);
    std::error_code ec;
    fs::remove(fs::temp_directory_path() / ("sorvex-twmrc-" + std::to_string(getpid())), ec);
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
    return {client.bottom - bar.bottom, client.width() - bar.width(), bar.top - mdi.bottom,
            client.width() - mdi.width()};
}

// Whether the workbench has heard the size the window manager gave its window:
// the frame is as wide as the desktop window.
bool HeardTheSize() { return plat::get_client_rect(gMainWindow).width() == pt::desktop_window().size.width; }

// Whether the frame fills the desktop window and its parts lie as they did at start.
bool LaidOut(const Layout& atStart)
{
    const Layout now = FrameLayout();
    return !plat::is_minimised(gMainWindow) && HeardTheSize() && now.barBelow == atStart.barBelow &&
           now.barWidthShort == atStart.barWidthShort && now.mdiAboveBar == atStart.mdiAboveBar &&
           now.mdiWidthShort == atStart.mdiWidthShort && EmptyShare() < 0.1;
}

// The frame fills the desktop window and its parts lie as they did at start,
// once the workbench has heard all the window manager did, however long a
// loaded machine takes.
void ExpectLaidOut(const char* when, const Layout& atStart)
{
    SCOPED_TRACE(when);
    PumpUntil([&] { return LaidOut(atStart); });
    EXPECT_FALSE(plat::is_minimised(gMainWindow));
    EXPECT_EQ(plat::get_client_rect(gMainWindow).width(), pt::desktop_window().size.width);
    const Layout now = FrameLayout();
    EXPECT_EQ(now.barBelow, atStart.barBelow);
    EXPECT_EQ(now.barWidthShort, atStart.barWidthShort);
    EXPECT_EQ(now.mdiAboveBar, atStart.mdiAboveBar);
    EXPECT_EQ(now.mdiWidthShort, atStart.mdiWidthShort);
    EXPECT_LT(EmptyShare(), 0.1);
}

// The frame's desktop window, once the workbench is up on the SDL screen; empty
// when it was not found.
std::string StartedFrameWindow(fs::path& folder)
{
    if (StartTestWorkbench("sorvex-wm-", folder, false) != 0 || std::string(plat::screen_name()) != "sdl") return {};
    if (!PumpUntil([] { return pt::desktop_window().shown && pt::desktop_window().presents > 0; })) return {};
    std::string id = CommandOutput("xdotool search --sync --onlyvisible --pid " + std::to_string(getpid()) + " | head -n 1");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
}

// The state the window manager gives the window (Normal, Iconic), from its
// WM_STATE property, and whether the window is mapped, as xprop and xwininfo
// read them.
// The window manager started, then the workbench's frame found on the desktop;
// a fatal failure when either is missing.
void StartFrameUnder(const std::string& name, pid_t& wm, fs::path& folder, std::string& id)
{
    wm = StartWindowManager(name);
    ASSERT_GT(wm, 0) << name << " did not start";
    id = StartedFrameWindow(folder);
    ASSERT_FALSE(id.empty()) << "the frame's window was not found";
}

std::string WmState(const std::string& id)
{
    const std::string out = CommandOutput("xprop -id " + id + " WM_STATE");
    const std::size_t at = out.find("window state: ");
    if (at == std::string::npos) return "none";
    std::string state = out.substr(at + 14);
    return state.substr(0, state.find('\n'));
}
bool Mapped(const std::string& id) { return CommandOutput("xwininfo -id " + id).find("IsViewable") != std::string::npos; }

void UnderTheWindowManager()
{
    pid_t wm = 0;
    fs::path folder;
    std::string id;
    ASSERT_NO_FATAL_FAILURE(StartFrameUnder("openbox", wm, folder, id));
    PumpUntil([] { return HeardTheSize() && FrameLayout().barBelow == 0 && EmptyShare() < 0.1; });
    const Layout atStart = FrameLayout();
    EXPECT_EQ(atStart.barBelow, 0);
    EXPECT_LT(EmptyShare(), 0.1);
    const plat::Size start = pt::desktop_window().size;

    ASSERT_TRUE(Run("xdotool windowminimize " + id));
    EXPECT_TRUE(PumpUntil([] { return plat::is_minimised(gMainWindow); })) << "the iconify was not heard";
    int presents = pt::desktop_window().presents;
    ASSERT_TRUE(Run("wmctrl -i -a " + id));
    EXPECT_TRUE(PumpUntil([] { return !plat::is_minimised(gMainWindow); })) << "the frame stayed iconified";
    PumpUntil([&] { return pt::desktop_window().presents > presents; });
    EXPECT_GT(pt::desktop_window().presents, presents);
    ExpectLaidOut("restored from the icon", atStart);

    ASSERT_TRUE(Run("wmctrl -i -r " + id + " -b add,maximized_vert,maximized_horz"));
    EXPECT_TRUE(PumpUntil([&] { return pt::desktop_window().size.width > start.width; })) << "not maximised";
    ExpectLaidOut("maximised", atStart);
    ASSERT_TRUE(Run("xdotool windowminimize " + id));
    PumpUntil([] { return plat::is_minimised(gMainWindow); });
    ASSERT_TRUE(Run("wmctrl -i -a " + id));
    EXPECT_TRUE(PumpUntil([] { return !plat::is_minimised(gMainWindow); })) << "the maximised frame stayed iconified";
    ExpectLaidOut("maximised, restored from the icon", atStart);
    ASSERT_TRUE(Run("wmctrl -i -r " + id + " -b remove,maximized_vert,maximized_horz"));
    EXPECT_TRUE(PumpUntil([&] { return pt::desktop_window().size == start; })) << "not restored to its size";
    ExpectLaidOut("restored", atStart);

    ASSERT_TRUE(Run("xdotool windowsize " + id + " 700 520"));
    EXPECT_TRUE(PumpUntil([] { return pt::desktop_window().size == plat::Size{700, 520}; })) << "not resized";
    ExpectLaidOut("resized", atStart);

    StopTestWorkbench(folder);
    StopWindowManager(wm);
}

// How each window manager is told to bring the window back from its icon:
// Openbox through the desktop's activation, twm by a map request.
std::string RestoreCommand(const std::string& wm, const std::string& id)
{
    return wm == "twm" ? "xdotool windowmap " + id : "wmctrl -i -a " + id;
}

void StaysIconifiedUntilRestored(const std::string& name)
{
    SCOPED_TRACE(name);
    pid_t wm = 0;
    fs::path folder;
    std::string id;
    ASSERT_NO_FATAL_FAILURE(StartFrameUnder(name, wm, folder, id));
    ASSERT_TRUE(PumpUntil([&] { return WmState(id) == "Normal"; })) << "not managed: " << WmState(id);
    PumpUntil(HeardTheSize);
    const Layout atStart = FrameLayout();

    ASSERT_TRUE(Run("xdotool windowminimize " + id));
    EXPECT_TRUE(PumpUntil([] { return plat::is_minimised(gMainWindow); })) << "the iconify was not heard";
    // The workbench goes on drawing while iconified (a run's graph, the
    // status line); none of that maps the window again.
    for (int i = 0; i < 10; ++i) {
        plat::invalidate(gMainWindow, true);
        PumpFor(100);
    }
    EXPECT_EQ(WmState(id), "Iconic");
    EXPECT_FALSE(Mapped(id)) << "the window mapped itself back";
    EXPECT_TRUE(plat::is_minimised(gMainWindow));

    ASSERT_TRUE(Run(RestoreCommand(name, id)));
    EXPECT_TRUE(PumpUntil([] { return !plat::is_minimised(gMainWindow); })) << "the frame stayed iconified";
    PumpUntil([&] { return WmState(id) == "Normal" && Mapped(id); });
    EXPECT_EQ(WmState(id), "Normal");
    EXPECT_TRUE(Mapped(id));
    ExpectLaidOut("restored from the icon", atStart);

    StopTestWorkbench(folder);
    StopWindowManager(wm);
}

// A ping of the window manager to the window, and its answer: the same
// message sent back to the root window.
class Ping {
public:
    Ping() : display_(XOpenDisplay(nullptr))
    {
        if (display_) XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    }
    ~Ping()
    {
        if (display_) XCloseDisplay(display_);
    }
    bool Protocols(Window w) const
    {
        Atom* atoms = nullptr;
        int count = 0;
        bool ping = false;
        if (XGetWMProtocols(display_, w, &atoms, &count)) {
            for (int i = 0; i < count; ++i) ping = ping || atoms[i] == XInternAtom(display_, "_NET_WM_PING", False);
            XFree(atoms);
        }
        return ping;
    }
    void Send(Window w, long stamp)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(display_, "_NET_WM_PING", False));
        e.xclient.data.l[1] = stamp;
        e.xclient.data.l[2] = long(w);
        XSendEvent(display_, w, False, NoEventMask, &e);
        XFlush(display_);
    }
    bool Answered(long stamp)
    {
        XEvent e;
        while (XCheckTypedEvent(display_, ClientMessage, &e))
            if (e.xclient.window == DefaultRootWindow(display_) && e.xclient.data.l[1] == stamp) return true;
        return false;
    }
    bool open() const { return display_ != nullptr; }

private:
    Display* display_;
};

// While hidden as the user hid it, the workbench goes on drawing and is pinged:
// the answer comes while the window is still hidden. Should the loop wait on
// the window instead, no answer comes and the test is stopped by its limit;
// no time of its own decides, so a slow machine answers late, not wrongly.
void AnswersThePingWhileHidden(Ping& ping, const std::string& id, const std::string& hide, const std::string& show)
{
    SCOPED_TRACE(hide);
    const Window window = std::stoul(id);
    ASSERT_TRUE(Run(hide + " " + id));
    EXPECT_TRUE(PumpUntil([&] { return !Mapped(id); })) << "not hidden";
    for (long stamp = 1; stamp <= 3; ++stamp) {
        ping.Send(window, stamp);
        plat::invalidate(gMainWindow, true);
        EXPECT_TRUE(PumpUntil([&] { return ping.Answered(stamp); })) << "ping " << stamp << " not answered";
    }
    EXPECT_TRUE(!Mapped(id)) << "the window showed itself";
    Run(show + " " + id);
    EXPECT_TRUE(PumpUntil([&] { return Mapped(id); })) << "not shown again";
    PumpFor(300);
}

void AnswersThePingIconifiedOrOnAnotherDesktop()
{
    const pid_t wm = StartWindowManager("openbox");
    ASSERT_GT(wm, 0) << "openbox did not start";
    ASSERT_TRUE(Run("wmctrl -n 2"));
    fs::path folder;
    const std::string id = StartedFrameWindow(folder);
    ASSERT_FALSE(id.empty()) << "the frame's window was not found";
    Ping ping;
    ASSERT_TRUE(ping.open());
    ASSERT_TRUE(ping.Protocols(std::stoul(id))) << "the window does not take the ping";
    PumpFor(300);
    AnswersThePingWhileHidden(ping, id, "xdotool windowminimize", "wmctrl -i -a");
    AnswersThePingWhileHidden(ping, id, "wmctrl -i -t 1 -r", "wmctrl -i -t 0 -r");
    StopTestWorkbench(folder);
    StopWindowManager(wm);
}

// The title the window manager puts on the window's title bar, as xprop
// reads it from the window; empty when there is none.
std::string TitleBarText(const std::string& id)
{
    const std::string out = CommandOutput("xprop -id " + id + " _NET_WM_NAME");
    const std::size_t first = out.find('"'), last = out.rfind('"');
    return first == std::string::npos || last <= first ? std::string() : out.substr(first + 1, last - first - 1);
}

// The title bar names the data and the network once they are open.
void TheTitleBarSaysWhatIsOpen()
{
    pid_t wm = 0;
    fs::path folder;
    std::string id;
    ASSERT_NO_FATAL_FAILURE(StartFrameUnder("openbox", wm, folder, id));
    PumpFor(300);
    EXPECT_EQ(TitleBarText(id), GetAppTitle());
    OpenIrisWithPerceptron(folder, 3);
    const std::string title = plat::get_window_text(gMainWindow);
    EXPECT_NE(title.find(" - iris, "), std::string::npos) << title;
    EXPECT_TRUE(PumpUntil([&] { return TitleBarText(id) == title; })) << "the title bar reads " << TitleBarText(id);
    StopTestWorkbench(folder);
    StopWindowManager(wm);
}

// Runs the tests of filter under Xvfb, skipped where the tools are missing.
void RunUnderXvfb(const char* filter, const char* log_name, std::initializer_list<const char*> tools)
{
    if (!xvfb_child::available()) GTEST_SKIP() << "xvfb-run is not installed, so no X server can be started";
    for (const char* tool : tools)
        if (!xvfb_child::installed(tool)) GTEST_SKIP() << tool << " is not installed: no window manager to drive";
    std::string log;
    ASSERT_EQ(xvfb_child::run(kMarker, filter, log_name, log), 0) << "see " << log;
}

TEST(WorkbenchUnderAWindowManager, ComesBackWholeFromTheIconAndLaysItselfOutAfterEachChange)
{
    if (xvfb_child::inside(kMarker)) {
        UnderTheWindowManager();
        return;
    }
    RunUnderXvfb("WorkbenchUnderAWindowManager.ComesBackWhole*", "workbench_window_manager.log",
                 {"openbox", "xdotool", "wmctrl"});
}

// The SDL screen opens once a process: each window manager has a run of its own.
TEST(WorkbenchUnderAWindowManager, StaysIconifiedUnderOpenboxUntilTheUserRestoresIt)
{
    if (xvfb_child::inside(kMarker)) {
        StaysIconifiedUntilRestored("openbox");
        return;
    }
    RunUnderXvfb("WorkbenchUnderAWindowManager.StaysIconifiedUnderOpenbox*", "workbench_iconified_openbox.log",
                 {"openbox", "xdotool", "wmctrl", "xprop", "xwininfo"});
}

TEST(WorkbenchUnderAWindowManager, StaysIconifiedUnderTwmUntilTheUserRestoresIt)
{
    if (xvfb_child::inside(kMarker)) {
        StaysIconifiedUntilRestored("twm");
        return;
    }
    RunUnderXvfb("WorkbenchUnderAWindowManager.StaysIconifiedUnderTwm*", "workbench_iconified_twm.log",
                 {"twm", "xdotool", "xprop", "xwininfo"});
}

TEST(WorkbenchUnderAWindowManager, AnswersThePingIconifiedOrOnAnotherDesktop)
{
    if (xvfb_child::inside(kMarker)) {
        AnswersThePingIconifiedOrOnAnotherDesktop();
        return;
    }
    RunUnderXvfb("WorkbenchUnderAWindowManager.AnswersThePing*", "workbench_ping.log",
                 {"openbox", "xdotool", "wmctrl", "xwininfo"});
}

// The frame's line of a position file, or empty.
std::string MainLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("\"main\"", 0) == 0) return line;
    return {};
}

const char* const kPlacesFolder = "SORVEX_PLACES_FOLDER";

// The frame's outer place and size as the first start is given them: the
// whole window, the window manager's decorations included.
const plat::Rect kKeptFrame{100, 80, 100 + 860, 80 + 640};

// The whole window the window manager shows around the frame's window (its
// decorations included), on the screen: the root's child that holds it.
bool ManagedFrameRect(const std::string& id, plat::Rect& outer)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    ::Window w = std::stoul(id), root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool found = false;
    while (XQueryTree(display, w, &root, &parent, &children, &count)) {
        if (children) XFree(children);
        if (parent == root) {
            found = true;
            break;
        }
        w = parent;
    }
    // the place of the root's child is its border's outer corner, on the root
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    found = found && XGetGeometry(display, w, &root, &x, &y, &width, &height, &border, &depth);
    XCloseDisplay(display);
    if (found) outer = {x, y, x + int(width + 2 * border), y + int(height + 2 * border)};
    return found;
}

// One run of the workbench from the folder prepared by the test: it starts,
// is shown and placed by the window manager, is found where and as large as
// it was left, and ends as the user ends it.
void OneStartFromTheFolder()
{
    // The test program gives each run a registry of its own: this one is the folder's.
    setenv("SORVEX_REGISTRY", (fs::path(std::getenv(kPlacesFolder)) / "registry").c_str(), 1);
    ASSERT_EQ(KagStartUp(""), 0);
    ASSERT_EQ(std::string(plat::screen_name()), "sdl");
    ASSERT_TRUE(PumpUntil([] { return pt::desktop_window().shown && pt::desktop_window().presents > 0; }));
    // with no window manager nothing draws decorations: the window is the
    // frame less the layer's own decorations, at the kept place
    const auto expectedNow = [] {
        const plat::Rect client = plat::get_window_rect(gMainWindow);
        return ScreenIsManaged() ? kKeptFrame
                                 : plat::Rect{kKeptFrame.left, kKeptFrame.top, kKeptFrame.left + client.width(),
                                              kKeptFrame.top + client.height()};
    };
    // Until the window manager has framed and placed the window and the
    // workbench has put it right, however long a loaded machine takes.
    std::string id;
    plat::Rect shown;
    const auto found = [&] {
        id = CommandOutput("xdotool search --onlyvisible --pid " + std::to_string(getpid()) + " | head -n 1");
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
        return !id.empty() && ManagedFrameRect(id, shown);
    };
    PumpUntil([&] { return found() && shown == expectedNow(); });
    EXPECT_TRUE(found()) << "the frame's window was not found";
    const plat::Rect client = plat::get_window_rect(gMainWindow);
    const plat::Rect expected = expectedNow();
    EXPECT_LT(client.width(), kKeptFrame.width());
    EXPECT_EQ(shown, expected) << "the window manager shows the frame at " << shown.left << "," << shown.top << " "
                               << shown.width() << "x" << shown.height();
    ShutdownApplication();
    DriveWorkbench();
    if (plat::is_window(gMainWindow)) plat::destroy_window(gMainWindow);
    plat::close_screen();
}

// With "keep window places" on, ten starts under the window manager (or
// none), each a program of its own, find the frame where and as large as the
// first start was given it, and leave it stored so.
void KeepsTheFramesPlaceOverTenStarts(const std::string& name, const char* filter)
{
    SCOPED_TRACE(name);
    const pid_t wm = name == "none" ? 0 : StartWindowManager(name);
    ASSERT_TRUE(name == "none" || wm > 0) << name << " did not start";
    fs::path folder;
    PrepareTestProgramFolder("sorvex-wm-places-", folder);
    const plat::Rect& f = kKeptFrame;
    const std::string kept = "\"main\"\t0\t" + std::to_string(f.left) + "\t" + std::to_string(f.top) + "\t" +
                             std::to_string(f.width()) + "\t" + std::to_string(f.height());
    std::ofstream(folder / "QNN.POS") << "autostore on\n" << kept << "\n";
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string log = (fs::path(SORVEX_PROGRAM_DIR) / ".." / ("workbench_places_runs_" + name + ".log")).string();
    fs::remove(log);
    for (int run = 1; run <= 10; ++run) {
        const std::string command = std::string(kPlacesFolder) + "='" + folder.string() + "' '" + self +
                                    "' --gtest_filter='" + filter + "' >> '" + log + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << "start " << run << ", see " << log;
        EXPECT_EQ(MainLine(folder / "QNN.POS"), kept) << "after start " << run;
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (wm) StopWindowManager(wm);
}

// A test of the ten starts: outside the X server it runs itself under Xvfb;
// there it runs the starts, each of which runs it again from the folder.
void TenStartsUnder(const std::string& name, const char* log_name, std::initializer_list<const char*> tools)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string named = std::string(test->test_suite_name()) + "." + test->name();
    const char* filter = named.c_str();
    if (xvfb_child::inside(kMarker)) {
        if (std::getenv(kPlacesFolder)) OneStartFromTheFolder();
        else KeepsTheFramesPlaceOverTenStarts(name, filter);
        return;
    }
    RunUnderXvfb(filter, log_name, tools);
}

TEST(WorkbenchUnderAWindowManager, KeepsTheFramesPlaceAndSizeOverTenStarts)
{
    TenStartsUnder("openbox", "workbench_places.log", {"openbox", "wmctrl", "xdotool"});
}

// twm tells SDL no border sizes: its decorations are read from the windows
// it puts around the frame's window.
TEST(WorkbenchUnderAWindowManager, KeepsTheFramesPlaceAndSizeOverTenStartsUnderTwm)
{
    TenStartsUnder("twm", "workbench_places_twm.log", {"twm", "xdotool"});
}

// With no window manager the frame's window is its client area alone.
TEST(WorkbenchUnderAWindowManager, KeepsTheFramesPlaceAndSizeOverTenStartsWithNoWindowManager)
{
    TenStartsUnder("none", "workbench_places_no_wm.log", {"xdotool"});
}

TEST(WorkbenchUnderAWindowManager, TheTitleBarSaysWhatIsOpen)
{
    if (xvfb_child::inside(kMarker)) {
        TheTitleBarSaysWhatIsOpen();
        return;
    }
    RunUnderXvfb("WorkbenchUnderAWindowManager.TheTitleBarSaysWhatIsOpen", "workbench_title_bar.log",
                 {"openbox", "xdotool", "wmctrl", "xprop"});
}

}  // namespace
