// Reading the X window tree around the program's window while a window
// manager destroys its frame: a request about a window that is gone fails
// without ending the program.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

#include "platform/detail/x11_error_trap.h"
#include "tests/support/xvfb_child.h"

namespace {

constexpr const char* kMarker = "SORVEX_X11_TRAP_CHILD";

// Runs inside Xvfb, in a process of its own: without the trap the first
// request below ends it.
void RequestsAboutAWindowThatIsGone()
{
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    const ::Window root = DefaultRootWindow(d);
    const ::Window gone = XCreateSimpleWindow(d, root, 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(d, gone);
    XSync(d, False);
    XWindowAttributes attributes;
    {
        const plat::detail::XErrorTrap trap(d);
        XGetWindowAttributes(d, gone, &attributes);
        EXPECT_TRUE(trap.failed()) << "the window was destroyed";
    }
    {
        const plat::detail::XErrorTrap trap(d);
        EXPECT_NE(XGetWindowAttributes(d, root, &attributes), 0);
        EXPECT_FALSE(trap.failed()) << "the root is there";
    }
    XCloseDisplay(d);
}

TEST(X11ErrorTrap, ARequestAboutAWindowThatIsGoneFailsWithoutEndingTheProgram)
{
    if (xvfb_child::inside(kMarker)) {
        RequestsAboutAWindowThatIsGone();
        return;
    }
    if (!xvfb_child::available()) GTEST_SKIP() << "xvfb-run is not installed, so no X server can be started";
    std::string log;
    ASSERT_EQ(xvfb_child::run(kMarker, "X11ErrorTrap.*", "x11_error_trap.log", log), 0) << "see " << log;
}

}  // namespace
