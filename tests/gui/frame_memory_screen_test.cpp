// Taking a message draws the windows' frames and the menu bar: memory that
// cannot be had at any point of that drawing ends the step with message 20,
// and the session goes on with its frame drawn again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/hooks.h"
#include "engine/core/report.h"
#include "gui/event_road.h"
#include "gui/startup.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/alloc_probe.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

std::vector<int> gErrorNumbers;
void (*gShownBox)(const char*) = nullptr;

// Keeps the number of every error box shown, and shows it (on the headless
// screen a box nobody answers is given up at once).
void KeepErrorNumber(const char* text)
{
    gErrorNumbers.push_back(gShownMessageNumber);
    if (gShownBox) gShownBox(text);
}

// The frame's caption and menu bar as they are on the screen.
std::vector<std::uint32_t> FrameTop()
{
    const plat::Rect frame = plat::get_window_rect(gMainWindow);
    plat::Size size;
    const std::vector<std::uint32_t> screen = plat::screen_pixels(size);
    std::vector<std::uint32_t> pixels;
    for (int y = std::max(frame.top, 0); y < std::min(frame.top + 48, size.height); ++y)
        for (int x = std::max(frame.left, 0); x < std::min(frame.right, size.width); ++x)
            pixels.push_back(screen[std::size_t(y) * std::size_t(size.width) + std::size_t(x)]);
    return pixels;
}

// The whole frame drawn afresh through the workbench's own loop.
void RedrawFrame()
{
    plat::invalidate(gMainWindow, true);
    KagRunUntilIdle();
}

TEST(FrameMemory, AFailedAllocationAnywhereInAFrameRedrawEndsWithMessage20AndTheSessionGoesOn)
{
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-frame-memory-", folder), 0);
    gShownBox = gEngineHooks.errorBox;
    gEngineHooks.errorBox = KeepErrorNumber;
    RedrawFrame();
    pt::run_until_idle();
    const std::vector<std::uint32_t> drawn = FrameTop();
    long allocations = 0;
    {
        const allocprobe::Probe count;
        RedrawFrame();
        allocations = count.Allocations();
    }
    ASSERT_GT(allocations, 0) << "drawing the frame allocates";
    int failedSteps = 0;
    for (long failing = 1; failing <= allocations; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing) + " of " + std::to_string(allocations));
        gErrorNumbers.clear();
        {
            const allocprobe::Probe fail(allocprobe::FailOnly{failing});
            RedrawFrame();
        }
        ASSERT_TRUE(plat::is_window(gMainWindow)) << "the session went on";
        for (const int number : gErrorNumbers) EXPECT_EQ(number, 20);
        failedSteps += !gErrorNumbers.empty();
        // What was not drawn is drawn with the next redraw.
        RedrawFrame();
        pt::run_until_idle();
        ASSERT_EQ(FrameTop(), drawn);
    }
    EXPECT_GT(failedSteps, 0) << "some failures reached a boundary";
    gEngineHooks.errorBox = gShownBox;
    StopTestWorkbench(folder);
}

}  // namespace
