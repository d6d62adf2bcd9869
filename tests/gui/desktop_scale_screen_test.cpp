// The desktop's scale: read as other X programs read it (SORVEX_SCALE over
// GDK_SCALE over the X server's Xft.dpi), and drawn at: at 144 and 192 dots
// per inch every window passes the layout check as at 96, and the main
// window's texts are twice as tall at 192 as at 96.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/control_factory.h"
#include "gui/kag_parameter.h"
#include "gui/mdi_calls.h"
#include "gui/window_positions.h"
#include "platform/display_scale.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/scale_setting.h"
#include "tests/support/test_workbench.h"
#include "tests/support/xvfb_child.h"

namespace {

namespace fs = std::filesystem;

TEST(DesktopScale, IsReadAsOtherXProgramsReadIt)
{
    struct Case {
        const char *sorvex, *gdk, *resources;
        double scale;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 1.0},
        {nullptr, nullptr, "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5},
        {nullptr, nullptr, "Xft.dpi: 192", 2.0},
        {nullptr, nullptr, "Xcursor.size: 24\n", 1.0},
        {nullptr, "2", "Xft.dpi:\t96\n", 2.0},
        {nullptr, "1.5", "Xft.dpi:\t144\n", 1.5},  // GDK takes whole factors only
        {"1.25", "2", "Xft.dpi:\t192\n", 1.25},
        {"2", nullptr, nullptr, 2.0},
        // what is not a factor in range is passed over
        {"big", nullptr, "Xft.dpi:\t192\n", 2.0},
        {"0", nullptr, nullptr, 1.0},
        {"9", "3", nullptr, 3.0},
        {nullptr, nullptr, "Xft.dpi:\tlots\n", 1.0},
        {nullptr, nullptr, "Xft.dpi:\t9600\n", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sorvex ? c.sorvex : "-") + " / " + (c.gdk ? c.gdk : "-") + " / " +
                     (c.resources ? c.resources : "-"));
        EXPECT_DOUBLE_EQ(plat::scale_from_settings(c.sorvex, c.gdk, c.resources), c.scale);
    }
}

// The height of the ink of the main window's menu bar texts: from the top
// of the tallest letter to the bottom of the lowest, in the bar's band.
int MenuTextHeight()
{
    plat::Size size;
    const std::vector<std::uint32_t> pixels = plat::screen_pixels(size);
    const plat::Rect frame = plat::get_window_rect(gMainWindow);
    const plat::Point client = plat::client_to_screen(gMainWindow, {0, 0});
    int top = -1, bottom = -1;
    // the menu bar lies between the frame's top edge and its client area
    for (int y = std::max(0, frame.top); y < std::min(size.height, client.y); ++y)
        for (int x = std::max(0, frame.left); x < std::min(size.width, frame.left + frame.width() / 2); ++x) {
            const std::uint32_t p = pixels[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] & 0xffffff;
            const bool ink = ((p >> 16) & 255) < 80 && ((p >> 8) & 255) < 80 && (p & 255) < 80;
            if (!ink) continue;
            if (top < 0) top = y;
            bottom = y;
        }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST(DesktopScale, TheMainWindowsTextsAreTwiceAsTallAt192DotsPerInch)
{
    int heights[2] = {};
    const char* scales[2] = {"1", "2"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(scales[k]);
        const ScaleSetting scale(scales[k]);
        fs::path folder;
        ASSERT_EQ(StartTestWorkbench("sorvex-scale-", folder, true, {1024 * (k + 1), 768 * (k + 1)}, true), 0);
        EXPECT_EQ(plat::dots_per_inch(), 96 * (k + 1));
        plat::present_screen();
        heights[k] = MenuTextHeight();
        StopTestWorkbench(folder);
    }
    // kept in the test's report (--gtest_output) as the measured figures
    RecordProperty("menu_text_height_at_96", heights[0]);
    RecordProperty("menu_text_height_at_192", heights[1]);
    ASSERT_GT(heights[0], 5) << "no text found in the menu bar";
    // twice as tall, within the pixel that hinting gives or takes at each size
    EXPECT_NEAR(heights[1], 2 * heights[0], 2) << heights[0] << " pixels at 96, " << heights[1] << " at 192";
}

// The frame's tool buttons take twice their room at 192 dots per inch, and
// their faces fill it, each pixel doubled: the button's dark lower right
// edge lies at the enlarged button's corner.
TEST(DesktopScale, TheToolButtonsAreDrawnAtTheirLargerSize)
{
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(scale);
        const ScaleSetting setting(scale);
        const int n = std::atoi(scale);
        fs::path folder;
        ASSERT_EQ(StartTestWorkbench("sorvex-scale-tools-", folder, true, {1024 * n, 768 * n}, true), 0);
        KagParameter* tool = KagFindParameter("tool_bp");
        ASSERT_TRUE(tool && plat::is_window(tool->control));
        const plat::Rect r = plat::get_client_rect(tool->control);
        EXPECT_EQ(r.width(), 24 * n);
        EXPECT_EQ(r.height(), 24 * n);
        plat::present_screen();
        for (int d = 1; d <= n; ++d)
            EXPECT_EQ(plat::testing::client_pixel(tool->control, {r.width() - d, r.height() - d}), plat::rgb(0, 0, 0));
        // the band above the MDI client holds the larger buttons
        const plat::Point mdi = plat::screen_to_client(gMainWindow, plat::client_to_screen(gMdiClient, {0, 0}));
        EXPECT_GE(mdi.y, plat::client_to_screen(tool->control, {0, r.height()}).y -
                             plat::client_to_screen(gMainWindow, {0, 0}).y);
        StopTestWorkbench(folder);
    }
}

// A value field placed directly on the frame: its pixels are the design's,
// as the tool buttons' beside it are, so at 192 dots per inch it stands
// twice as far in and is twice as large.
int gFrameFieldValue = 3;
KaParameter gFrameFieldRow{"test_frame_field", &gFrameFieldValue, nullptr, kKaInteger, nullptr};

TEST(DesktopScale, AValueFieldOnTheFrameIsPlacedInTheDesignsPixels)
{
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(scale);
        const ScaleSetting setting(scale);
        const int n = std::atoi(scale);
        fs::path folder;
        ASSERT_EQ(StartTestWorkbench("sorvex-scale-field-", folder, true, {1024 * n, 768 * n}, true), 0);
        KagParameter* field = KagiAllocKagParameter();
        field->binding = &gFrameFieldRow;
        field->prompt = "Field";
        field->left = 400;
        field->bottom = 22;
        field->width = 40;
        field->height = 18;
        ASSERT_EQ(KagCreateControl(field, gMainWindow), 1);
        ASSERT_TRUE(plat::is_window(field->control));
        const plat::Rect r = plat::get_window_rect(field->control);
        const plat::Point at = plat::screen_to_client(gMainWindow, {r.left, r.top});
        EXPECT_EQ(r.width(), 40 * n);
        EXPECT_EQ(r.height(), 18 * n);
        EXPECT_EQ(at.y + r.height(), 22 * n) << "its bottom";
        EXPECT_GT(at.x, 400 * n) << "right of its prompt, which starts at the field's left";
        StopTestWorkbench(folder);
    }
}

// The position file keeps places in the pixels of 96 dots per inch: at 192
// the defaults open twice as large, and a frame left where the user put it
// is read back there, whatever the scale.
TEST(DesktopScale, WindowPlacesAreKeptInTheDesignsPixelsAndComeBackWhereLeft)
{
    const ScaleSetting scale("2");
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-scale-places-", folder, true, {2560, 2048}), 0);
    {
        std::ofstream(folder / "QNN.POS") << "autostore on\n\"main\"\t0\t40\t30\t1000\t700\n"
                                          << "\"&Run/&Single Case...\"\t0\t15\t25\t300\t200\n";
    }
    ASSERT_EQ(ReadWindowPositions((folder / "QNN.POS").string()), 1);
    EXPECT_EQ(gMainWindowRect.x, 80);
    EXPECT_EQ(gMainWindowRect.y, 60);
    EXPECT_EQ(gMainWindowRect.width, 2000);
    EXPECT_EQ(gMainWindowRect.height, 1400);
    const KagWindowPlace* single = KagFindWindowPlace("&Run/&Single Case...");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ((std::vector<int>{single->x, single->y, single->width, single->height}),
              (std::vector<int>{30, 50, 600, 400}));
    // stored and read again: the same places, the file in the design's pixels
    gMainWindowRect = {81, 61, 2001, 1401};
    ASSERT_EQ(SaveWindowPositions(0), 1);
    std::ifstream in(gPositionFile);
    std::string first, main;
    std::getline(in, first);
    std::getline(in, main);
    EXPECT_EQ(main, "\"main\"\t0\t41\t31\t1001\t701");
    ASSERT_EQ(ReadWindowPositions(gPositionFile), 1);
    EXPECT_EQ(gMainWindowRect.x, 82);
    EXPECT_EQ(gMainWindowRect.width, 2002);
    StopTestWorkbench(folder);
}

// The layout check as it runs at 96 dots per inch, run again whole by this
// program at a larger scale. One test a scale, so that each keeps within a
// test's time limit under the sanitizers.
void PassesTheLayoutCheckAt(const std::string& scale)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers watch the layout check once, at 96 dots per inch; twice more at the larger "
                    "scales is the optimised build's work, where it runs many times faster";
#endif
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // beside the build's programs, as the runs under Xvfb keep theirs
    const fs::path log = fs::path(SORVEX_PROGRAM_DIR) / ".." / ("layout_check_scale_" + scale + ".log");
    const std::string command = "SORVEX_SCALE=" + scale + " '" + self +
                                "' --gtest_filter='LayoutCheck.*' > '" +
                                log.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "see " << log;
}

TEST(DesktopScale, EveryWindowPassesTheLayoutCheckAt144DotsPerInch) { PassesTheLayoutCheckAt("1.5"); }
TEST(DesktopScale, EveryWindowPassesTheLayoutCheckAt192DotsPerInch) { PassesTheLayoutCheckAt("2"); }

const char* const kMarker = "SORVEX_SCALE_CHILD";

// The X server's resource database, set as a desktop's settings daemon or
// xrdb sets it before the program connects. The connection is held while the
// test lives: the X server starts afresh, forgetting the resources, when its
// last client leaves.
class XResources {
public:
    explicit XResources(const std::string& text) : display_(XOpenDisplay(nullptr))
    {
        if (!display_) return;
        XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.c_str()), int(text.size()));
        XSync(display_, False);
    }
    ~XResources()
    {
        if (display_) XCloseDisplay(display_);
    }
    XResources(const XResources&) = delete;
    XResources& operator=(const XResources&) = delete;
    bool set() const { return display_ != nullptr; }

private:
    Display* display_;
};

TEST(DesktopScale, TheDesktopScreenTakesXftDpiFromTheXServer)
{
    if (xvfb_child::inside(kMarker)) {
        unsetenv("SORVEX_SCALE");
        unsetenv("GDK_SCALE");
        const XResources resources("Xft.antialias:\t1\nXft.dpi:\t144\n");
        ASSERT_TRUE(resources.set());
        fs::path folder;
        ASSERT_EQ(StartTestWorkbench("sorvex-scale-x-", folder, false), 0);
        ASSERT_STREQ(plat::screen_name(), "sdl");
        EXPECT_EQ(plat::dots_per_inch(), 144);
        StopTestWorkbench(folder);
        return;
    }
    if (!xvfb_child::available()) GTEST_SKIP() << "xvfb-run is not installed, so no X server can be started";
    std::string log;
    ASSERT_EQ(xvfb_child::run(kMarker, "DesktopScale.TheDesktopScreenTakesXftDpi*", "desktop_scale.log", log), 0)
        << "see " << log;
}

}  // namespace
