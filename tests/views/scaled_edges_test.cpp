// The views' edges at the desktop's scale: a sunken or raised box's edges
// are bands of a design pixel (two pixels at 2x) inside the box, meeting
// without overlap; the dotted focus frame keeps its rhythm of a design pixel
// on, a design pixel off, and the frame that wipes it covers it whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/shell_window.h"

namespace {

namespace pt = plat::testing;
using plat::rgb;

constexpr plat::Colour kBack = rgb(128, 128, 128);
constexpr plat::Colour kWhite = rgb(255, 255, 255);
constexpr plat::Colour kBlack = rgb(0, 0, 0);

std::function<void(plat::Window)> gPaintBody;

plat::Result PaintProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    if (message == plat::msg::paint && gPaintBody) {
        DrawBeginPaint(w);
        gPaintBody(w);
        DrawEndPaint(w);
        return 0;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}

// A grey window on a fresh headless screen at twice the design's size; the
// scale and the screen are put back however the test ends.
class ScaledEdges : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* was = std::getenv("SORVEX_SCALE")) had_ = true, was_ = was;
        setenv("SORVEX_SCALE", "2", 1);
        pt::reset({400, 300});
        ASSERT_EQ(plat::scaled(1), 2);
        gPaintBody = nullptr;
        plat::register_class({"ScaledEdgeTest", PaintProc, 0, plat::stock_brush(plat::StockObject::grey), {}, {}});
        plat::WindowSpec spec;
        spec.class_name = "ScaledEdgeTest";
        spec.style = plat::style_popup | plat::style_visible;
        spec.width = 300;
        spec.height = 200;
        win = plat::create_window(spec);
        ASSERT_TRUE(win);
        pt::run_until_idle();
    }
    void TearDown() override
    {
        gPaintBody = nullptr;
        if (had_) setenv("SORVEX_SCALE", was_.c_str(), 1);
        else unsetenv("SORVEX_SCALE");
        pt::reset({400, 300});
        plat::close_screen();
    }
    void Paint(std::function<void(plat::Window)> body)
    {
        gPaintBody = std::move(body);
        plat::invalidate(win, true);
        pt::run_until_idle();
    }
    plat::Colour At(int x, int y) { return pt::client_pixel(win, {x, y}) & 0xffffff; }
    plat::Window win;

private:
    bool had_ = false;
    std::string was_;
};

TEST_F(ScaledEdges, ABoxsEdgesAreBandsInsideIt)
{
    // the box from (10, 10) to (50, 40), both corners its own
    struct Case {
        const char* what;
        void (*draw)(plat::Window, int, int, int, int);
        plat::Colour upperLeft, lowerRight;
    };
    for (const Case& c :
         {Case{"sunken", DrawSunkenBox, kBlack, kWhite}, Case{"raised", DrawRaisedBox, kWhite, kBlack}}) {
        SCOPED_TRACE(c.what);
        Paint([&](plat::Window w) { c.draw(w, 10, 10, 50, 40); });
        for (int y = 10; y <= 40; ++y) {
            // the left and right bands are two pixels wide, top to bottom
            EXPECT_EQ(At(10, y), c.upperLeft) << y;
            EXPECT_EQ(At(11, y), c.upperLeft) << y;
            EXPECT_EQ(At(49, y), c.lowerRight) << y;
            EXPECT_EQ(At(50, y), c.lowerRight) << y;
            EXPECT_EQ(At(9, y), kBack) << "nothing left of the box at " << y;
            EXPECT_EQ(At(51, y), kBack) << "nothing right of the box at " << y;
            if (y >= 12 && y <= 38) {
                EXPECT_EQ(At(12, y), kBack) << "the band is two pixels at " << y;
            }
        }
        for (int x = 12; x <= 48; ++x) {
            EXPECT_EQ(At(x, 10), c.upperLeft) << x;
            EXPECT_EQ(At(x, 11), c.upperLeft) << x;
            EXPECT_EQ(At(x, 12), kBack) << x;
            EXPECT_EQ(At(x, 38), kBack) << x;
            EXPECT_EQ(At(x, 39), c.lowerRight) << x;
            EXPECT_EQ(At(x, 40), c.lowerRight) << x;
            EXPECT_EQ(At(x, 9), kBack) << x;
            EXPECT_EQ(At(x, 41), kBack) << x;
        }
        // the corners go as the one-pixel lines give them: the upper right
        // to the right edge, the lower left to the left edge
        EXPECT_EQ(At(49, 10), c.lowerRight);
        EXPECT_EQ(At(10, 40), c.upperLeft);
        EXPECT_EQ(At(11, 39), c.upperLeft);
    }
}

TEST_F(ScaledEdges, TheFocusFrameKeepsItsRhythmAndItsEraserCoversIt)
{
    const plat::Rect frame{10, 10, 50, 30};
    Paint([&](plat::Window w) { DrawDottedFrame(w, frame); });
    // along the top: two black, two grey, ..., two pixels thick (the right
    // edge's first dot takes its corner, as at 96 dots per inch)
    for (int x = 10; x < 48; ++x) {
        const plat::Colour dot = (x - 10) % 4 < 2 ? kBlack : kBack;
        EXPECT_EQ(At(x, 10), dot) << x;
        EXPECT_EQ(At(x, 11), dot) << x;
        EXPECT_EQ(At(x, 28), dot) << x;
        EXPECT_EQ(At(x, 29), dot) << x;
        EXPECT_EQ(At(x, 30), kBack) << "inside the rectangle only, at " << x;
    }
    EXPECT_EQ(At(48, 10), kBlack);
    EXPECT_EQ(At(49, 11), kBlack);
    for (int y = 12; y < 28; ++y) {
        const plat::Colour dot = (y - 10) % 4 < 2 ? kBlack : kBack;
        EXPECT_EQ(At(10, y), dot) << y;
        EXPECT_EQ(At(11, y), dot) << y;
        EXPECT_EQ(At(12, y), kBack) << y;
        EXPECT_EQ(At(49, y), dot) << y;
        EXPECT_EQ(At(48, y), dot) << y;
        EXPECT_EQ(At(50, y), kBack) << y;
    }
    // the frame in the view's colour that wipes the focus leaves no dot
    Paint([&](plat::Window w) {
        DrawDottedFrame(w, frame);
        DrawWhiteFrame(w, frame);
    });
    int black = 0;
    for (int y = 8; y < 32; ++y)
        for (int x = 8; x < 52; ++x) black += At(x, y) == kBlack;
    EXPECT_EQ(black, 0);
}

}  // namespace
