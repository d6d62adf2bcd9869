// The real workbench on a real X server (Xvfb) with the SDL screen: it opens
// its frame, and a click on its menu bar opens the menu. Input is injected
// through the X server's test extension, loaded at run time; the test is
// skipped, saying why, where Xvfb or the X libraries are missing.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_workbench.h"

namespace {

// The few X calls used, by their documented C signatures.
struct XImagePart {  // the leading fields of XImage
    int width, height, xoffset, format;
    char* data;
    int byte_order, bitmap_unit, bitmap_bit_order, bitmap_pad, depth, bytes_per_line, bits_per_pixel;
};
struct X {
    void* x11 = nullptr;
    void* xtst = nullptr;
    void* (*open)(const char*) = nullptr;
    int (*close)(void*) = nullptr;
    int (*flush)(void*) = nullptr;
    unsigned long (*root)(void*) = nullptr;
    XImagePart* (*getImage)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    int (*destroyImage)(XImagePart*) = nullptr;  // XDestroyImage is a macro; XFree frees the struct
    int (*motion)(void*, int, int, int, unsigned long) = nullptr;
    int (*button)(void*, unsigned, int, unsigned long) = nullptr;
    bool load()
    {
        x11 = dlopen("libX11.so.6", RTLD_NOW);
        xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11 || !xtst) return false;
        open = reinterpret_cast<decltype(open)>(dlsym(x11, "XOpenDisplay"));
        close = reinterpret_cast<decltype(close)>(dlsym(x11, "XCloseDisplay"));
        flush = reinterpret_cast<decltype(flush)>(dlsym(x11, "XFlush"));
        root = reinterpret_cast<decltype(root)>(dlsym(x11, "XDefaultRootWindow"));
        getImage = reinterpret_cast<decltype(getImage)>(dlsym(x11, "XGetImage"));
        destroyImage = reinterpret_cast<decltype(destroyImage)>(dlsym(x11, "XFree"));
        motion = reinterpret_cast<decltype(motion)>(dlsym(xtst, "XTestFakeMotionEvent"));
        button = reinterpret_cast<decltype(button)>(dlsym(xtst, "XTestFakeButtonEvent"));
        return open && close && flush && root && getImage && destroyImage && motion && button;
    }
};

// The pixels of a screen area, 32 bits each.
std::vector<std::uint32_t> Grab(X& x, void* display, int left, int top, int width, int height)
{
    std::vector<std::uint32_t> out;
    XImagePart* image = x.getImage(display, x.root(display), left, top, unsigned(width), unsigned(height), ~0UL, 2);
    if (!image) return out;
    if (image->bits_per_pixel == 32)
        for (int y = 0; y < height; ++y)
            for (int xx = 0; xx < width; ++xx)
                out.push_back(*reinterpret_cast<std::uint32_t*>(image->data + y * image->bytes_per_line + xx * 4) &
                              0xffffff);
    std::free(image->data);
    x.destroyImage(image);
    return out;
}

// Starts a program with SORVEX_SCREEN=sdl, on the display when one is named;
// what it says (and what a sanitizer finds in the X and bus libraries) is not
// this test's business. The owner ends it with SIGTERM however the test ends.
ChildProcess Start(const std::vector<std::string>& args, const std::string& display)
{
    std::vector<std::string> variables{"SORVEX_SCREEN=sdl"};
    if (!display.empty()) variables.push_back("DISPLAY=" + display);
    ChildProcess child(args, variables);
    child.EndWith(SIGTERM);
    return child;
}

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(WorkbenchOnX, OpensItsFrameAndAnswersAClickOnItsMenuBar)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb here: the workbench is not started on an X server";
    X x;
    if (!x.load()) GTEST_SKIP() << "libX11 or libXtst missing: no input can be given to an X server";
    const std::string display = ":" + std::to_string(90 + getpid() % 100);
    ChildProcess server = Start({"/usr/bin/Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, "");
    void* d = nullptr;
    // However long a loaded machine takes to start the server.
    for (; !d && !server.Ended(); Wait(100)) d = x.open(display.c_str());
    if (!d) d = x.open(display.c_str());
    if (!d) GTEST_SKIP() << "Xvfb did not start: the workbench is not started on an X server";
    // Closed before the server ends, however the test ends.
    struct Connection {
        X& x;
        void* display;
        ~Connection() { x.close(display); }
    } connection{x, d};
    // The workbench starts from a program folder and with settings of its
    // own, not asking for a pattern file: what it stores at exit (its window
    // places) must not reach the build's program folder, which `make run` starts from.
    std::filesystem::path folder;
    PrepareTestProgramFolder("sorvex-x11-test-", folder);
    struct Folder {
        std::filesystem::path path;
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } removed{folder};
    // The screen as it is before the workbench opens: whatever differs later is its window.
    const int screenWidth = 1024, screenHeight = 768;
    const std::vector<std::uint32_t> empty = Grab(x, d, 0, 0, screenWidth, screenHeight);
    ASSERT_FALSE(empty.empty());
    ChildProcess workbench = Start({SORVEX_PROGRAM_DIR "/sorvex"}, display);
    // Wait until the frame is painted and holds still, wherever the desktop
    // put it, however long that takes (the test's own limit stops a frame
    // never painted).
    std::vector<std::uint32_t> shown, last;
    for (;; Wait(200)) {
        ASSERT_FALSE(workbench.Ended()) << "the workbench ended";
        const std::vector<std::uint32_t> now = Grab(x, d, 0, 0, screenWidth, screenHeight);
        if (now != empty && now == last) {
            shown = now;
            break;
        }
        last = now;
    }
    ASSERT_FALSE(shown.empty()) << "the frame was not painted";
    int left = screenWidth, top = screenHeight;
    for (int y = 0; y < screenHeight; ++y)
        for (int xx = 0; xx < screenWidth; ++xx)
            if (shown[y * screenWidth + xx] != empty[y * screenWidth + xx]) {
                left = std::min(left, xx);
                top = std::min(top, y);
            }
    // With no window manager the frame has no caption of its own: its menu
    // bar is its top line, "&Train" first.
    const int areaWidth = std::min(300, screenWidth - left), areaHeight = std::min(200, screenHeight - top - 30);
    ASSERT_GT(areaHeight, 0);
    const std::vector<std::uint32_t> before = Grab(x, d, left, top + 30, areaWidth, areaHeight);
    x.motion(d, -1, left + 20, top + 10, 0);
    x.button(d, 1, 1, 0);
    x.button(d, 1, 0, 0);
    x.flush(d);
    int changed = 0;
    while (changed <= 200) {
        Wait(100);
        ASSERT_FALSE(workbench.Ended()) << "the workbench ended";
        const std::vector<std::uint32_t> after = Grab(x, d, left, top + 30, areaWidth, areaHeight);
        ASSERT_EQ(before.size(), after.size());
        changed = 0;
        for (std::size_t k = 0; k < before.size(); ++k) changed += before[k] != after[k];
    }
    EXPECT_GT(changed, 200) << "the menu did not open under the click";
}

}  // namespace
