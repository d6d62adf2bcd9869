// On a desktop screen (Xvfb here): the probe-like demonstration (an MDI frame
// with its menus, three children of controls, a file dialog and a message box);
// its picture is saved next to the build's programs (platform_demo.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/controls/controls.h"
#include "platform/mdi/mdi.h"
#include "platform/menus/menu.h"
#include "platform/metrics.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/platform/probe_scene.h"
#include "tests/support/xvfb_child.h"

#include <unistd.h>

namespace fs = std::filesystem;
using namespace plat;

namespace {

const fs::path picture = fs::path(SORVEX_PROGRAM_DIR) / ".." / "platform_demo.png";

void pump()
{
    for (int round = 0; round < 5; ++round) {
        plat::testing::run_until_idle();
        present_screen();
        sleep_ms(20);
    }
}

Colour caption_colour(Window w)
{
    Rect r = get_window_rect(w);
    int frame = (get_style(w) & style_sizing_frame) ? system_metric(Metric::sizing_frame_width)
                                                    : system_metric(Metric::border_width);
    return plat::testing::screen_pixel({r.left + 6, r.top + frame + 1});
}

// Runs inside Xvfb, in a process of its own.
void show_demonstration()
{
    ASSERT_EQ(open_screen(), 1);
    ASSERT_STREQ(screen_name(), "sdl");
    fs::path folder = fs::temp_directory_path() / ("sorvex_demo_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "iris.pat") << "No. of patterns : 1\n";
    probe::Scene s = probe::build();
    ASSERT_EQ(s.children.size(), 3u);
    pump();
    // the menu bar is at the top of the desktop window, the active child's caption is active
    Rect item = plat::testing::menu_bar_item_rect(s.frame, 0);
    EXPECT_LE(item.top, 2);  // no caption above it
    EXPECT_EQ(plat::testing::screen_pixel({item.right + 200, item.top + 2}), rgb(192, 192, 192));
    EXPECT_EQ(caption_colour(s.children[2]), rgb(0, 0, 128));
    EXPECT_EQ(caption_colour(s.children[0]), rgb(128, 128, 128));
    bool shown = probe::with_box_and_dialog(s, folder.string(), [&](Window, Window box) {
        pump();
        EXPECT_EQ(plat::testing::save_screen_png(picture.string()), 1);
        EXPECT_EQ(caption_colour(box), rgb(0, 0, 128));
        EXPECT_EQ(caption_colour(s.children[2]), rgb(128, 128, 128));
    });
    EXPECT_TRUE(shown);
    fs::remove_all(folder);
    close_screen();
}

TEST(SdlDemo, TheProbeDemonstrationOnTheDesktop)
{
    if (xvfb_child::inside("SORVEX_DEMO_CHILD")) {
        show_demonstration();
        return;
    }
    if (!xvfb_child::available()) GTEST_SKIP() << "xvfb-run is not installed, so no X server can be started";
    std::error_code ec;
    fs::remove(picture, ec);
    std::string log;
    ASSERT_EQ(xvfb_child::run("SORVEX_DEMO_CHILD", "SdlDemo.*", "platform_demo.log", log), 0) << "see " << log;
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_GT(fs::file_size(picture, ec), 5000u);
}

}  // namespace
