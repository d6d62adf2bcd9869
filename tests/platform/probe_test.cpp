// The probe-like demonstration on the headless screen: its picture is kept next
// to the build's programs (platform_probe.png), and it looks like the classic
// 3-D desktop it stands for, with one active caption.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/metrics.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/platform/probe_scene.h"

namespace fs = std::filesystem;
using namespace plat;
namespace pt = plat::testing;

namespace {

constexpr Colour active_caption = rgb(0, 0, 128);
constexpr Colour inactive_caption = rgb(128, 128, 128);

// A caption pixel above the title's text.
Colour caption_colour(Window w)
{
    Rect r = get_window_rect(w);
    int frame = (get_style(w) & style_sizing_frame) ? system_metric(Metric::sizing_frame_width)
                                                    : system_metric(Metric::border_width);
    return pt::screen_pixel({r.left + 6, r.top + frame + 1});
}

TEST(ProbePicture, AnMdiFrameWithThreeChildrenABoxAndADialogLooksClassic)
{
    pt::reset({1024, 768});
    fs::path folder = fs::temp_directory_path() / ("sorvex_probe_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const char* name : {"iris.pat", "xor.pat", "sonar.pat"})
        std::ofstream(folder / name) << "No. of patterns : 1\n";
    probe::Scene s = probe::build();
    ASSERT_EQ(s.children.size(), 3u);
    pt::run_until_idle();
    // alone, the active child has the one active caption of the client
    EXPECT_EQ(caption_colour(s.children[2]), active_caption);
    EXPECT_EQ(caption_colour(s.children[0]), inactive_caption);
    EXPECT_EQ(caption_colour(s.children[1]), inactive_caption);
    const fs::path picture = fs::path(SORVEX_PROGRAM_DIR) / ".." / "platform_probe.png";
    bool looked = false;
    bool shown = probe::with_box_and_dialog(s, folder.string(), [&](Window dialog, Window box) {
        looked = true;
        EXPECT_EQ(pt::save_screen_png(picture.string()), 1);
        // one active caption: the box's
        std::vector<Window> captioned = {s.frame, s.children[0], s.children[1], s.children[2], dialog, box};
        int active = 0;
        for (Window w : captioned) {
            Colour c = caption_colour(w);
            EXPECT_TRUE(c == active_caption || c == inactive_caption) << get_window_text(w);
            active += c == active_caption;
        }
        EXPECT_EQ(active, 1);
        EXPECT_EQ(caption_colour(box), active_caption);
        // the box and the dialog are on top, where they were put
        std::vector<Window> z = top_level_windows();
        ASSERT_GE(z.size(), 3u);
        EXPECT_EQ(z[0], box);
        EXPECT_EQ(z[1], dialog);
        Rect b = get_window_rect(box);
        EXPECT_EQ(top_level_of(window_from_point({(b.left + b.right) / 2, b.top + 30})), box);
        // the MDI client's sunken edge: dark above, light below
        Rect c = get_window_rect(s.client);
        EXPECT_EQ(pt::screen_pixel({c.left + 300, c.top}), rgb(128, 128, 128));
        EXPECT_EQ(pt::screen_pixel({c.left + 300, c.bottom - 1}), rgb(255, 255, 255));
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(fs::exists(picture));
    // afterwards the active child has its active caption back
    pt::run_until_idle();
    EXPECT_EQ(caption_colour(s.children[2]), active_caption);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
    fs::remove_all(folder);
    pt::reset({800, 600});
}

}  // namespace
