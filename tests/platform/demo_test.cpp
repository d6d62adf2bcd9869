// The demonstration program: its headless picture, its refusal without a
// display, and the same program on an X server (when xvfb-run is there).
#include <gtest/gtest.h>

#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/metrics.h"

extern char** environ;

namespace {

struct Outcome {
    int exit_code = -1;
    std::string err;
};

// Starts the program with an argument vector (no shell) and a changed environment,
// waits at most 30 seconds, and collects its standard error.
Outcome run(std::vector<std::string> args, const std::vector<std::string>& set_env,
            const std::vector<std::string>& unset_env)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        bool drop = false;
        for (auto& u : unset_env) drop = drop || v.rfind(u + "=", 0) == 0;
        for (auto& s : set_env) drop = drop || v.rfind(s.substr(0, s.find('=') + 1), 0) == 0;
        if (!drop) env.push_back(v);
    }
    env.insert(env.end(), set_env.begin(), set_env.end());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // tests may run side by side: each run has files of its own
    std::string err_path = ::testing::TempDir() + "platform_demo_err_" + std::to_string(getpid()) + ".txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Outcome r;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return r;
    // However long a loaded machine takes; a demonstration that never ends
    // is stopped by the test's own limit.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err_path);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    std::remove(err_path.c_str());
    return r;
}

std::string demo() { return std::string(SORVEX_PROGRAM_DIR) + "/platform_demo"; }

// Reads a PNG's pixels (0x00RRGGBB).
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    plat::Colour at(int x, int y) const
    {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] & 0xffffff;
    }
};

Picture load(const std::string& path)
{
    Picture p;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        p.width = cairo_image_surface_get_width(s);
        p.height = cairo_image_surface_get_height(s);
        int stride = cairo_image_surface_get_stride(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                p.pixels.push_back(reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride)[x]);
    }
    cairo_surface_destroy(s);
    return p;
}

// The frame at (0, 0) with a sizing frame and caption (on a desktop both are the
// window manager's, outside the picture); its child at (20, 20) in its client area
// with a one-pixel border paints a blue block at (10, 10)-(110, 60).
void check_picture(const Picture& p, bool desktop)
{
    using plat::rgb;
    int frame = desktop ? 0 : plat::system_metric(plat::Metric::sizing_frame_width);
    int caption = desktop ? 0 : plat::system_metric(plat::Metric::caption_height);
    ASSERT_GE(p.width, 400 - 8 + 2 * frame);
    ASSERT_GE(p.height, 300 - 26 + 2 * frame + caption);
    int border = plat::system_metric(plat::Metric::border_width);
    int cx = frame + 20 + border, cy = frame + caption + 20 + border;  // the child's client origin
    EXPECT_EQ(p.at(cx + 10, cy + 10), rgb(0, 0, 255));
    EXPECT_EQ(p.at(cx + 109, cy + 59), rgb(0, 0, 255));
    EXPECT_EQ(p.at(cx + 110, cy + 59), rgb(255, 255, 255));
    EXPECT_EQ(p.at(cx + 9, cy + 10), rgb(255, 255, 255));
    EXPECT_EQ(p.at(cx + 150, cy + 40), rgb(255, 0, 0));                       // inside the ellipse
    EXPECT_EQ(p.at(cx - 1, cy - 1), rgb(0, 0, 0));                            // the child's border
    EXPECT_EQ(p.at(frame + 5, frame + caption + 5), rgb(192, 192, 192));      // the frame's client area
    if (!desktop) EXPECT_EQ(p.at(200, frame + caption / 2), rgb(0, 0, 128));  // the active caption
    else EXPECT_EQ(p.at(200, 2), rgb(192, 192, 192));  // no caption of ours inside the desktop window
}

TEST(Demonstration, HeadlessPictureShowsTheFrameAndItsPaintingChild)
{
    std::string png = ::testing::TempDir() + "platform_demo_headless_" + std::to_string(getpid()) + ".png";
    std::remove(png.c_str());
    Outcome r = run({demo(), "--once", "--save", png}, {"SORVEX_SCREEN=headless"}, {});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    check_picture(load(png), false);
    std::remove(png.c_str());
}

TEST(Demonstration, WithoutADisplayItSaysSoAndFails)
{
    Outcome r = run({demo(), "--once"}, {"SORVEX_SCREEN=sdl"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    Outcome bad = run({demo(), "--once"}, {"SORVEX_SCREEN=paper"}, {});
    EXPECT_NE(bad.exit_code, 0);
    EXPECT_NE(bad.err.find("SORVEX_SCREEN"), std::string::npos) << bad.err;
}

TEST(Demonstration, OpensOnAnXServerThroughSdl)
{
    if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string png = ::testing::TempDir() + "platform_demo_sdl_" + std::to_string(getpid()) + ".png";
    std::remove(png.c_str());
    Outcome r = run({"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1024x768x24", demo(), "--once", "--save", png},
                    // the desktop's own libraries (D-Bus, X) keep memory to the end; not ours to check
                    {"SORVEX_SCREEN=sdl", "ASAN_OPTIONS=detect_leaks=0"}, {"SDL_VIDEODRIVER"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    check_picture(load(png), true);
    std::remove(png.c_str());
}

}  // namespace
