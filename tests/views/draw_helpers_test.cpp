#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/scale_setting.h"
#include "views/draw_helpers.h"
#include "views/shell_window.h"

namespace {

namespace pt = plat::testing;
using plat::rgb;

constexpr plat::Colour kBack = rgb(128, 128, 128);
constexpr plat::Colour kWhite = rgb(255, 255, 255);
constexpr plat::Colour kBlack = rgb(0, 0, 0);

// What the test window's paint does (set by a test); the context seen inside.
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

// A grey 300 x 200 window on a fresh headless screen; grey, so that white and
// black edges both show.
class DrawHelpers : public testing::Test {
protected:
    void SetUp() override
    {
        pt::reset({400, 300});
        gPaintBody = nullptr;
        DrawCreateFonts();
        plat::register_class({"DrawTest", PaintProc, 0, plat::stock_brush(plat::StockObject::grey), {}, {}});
        plat::WindowSpec spec;
        spec.class_name = "DrawTest";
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
        pt::reset({400, 300});
        plat::close_screen();
        gDialogFont = {};
        gBoldFont = {};
        gCurrentFont = {};
        gSignedPalette = {};
    }
    plat::Colour At(int x, int y) { return pt::client_pixel(win, {x, y}); }
    plat::Window win;
};

TEST(DrawColours, TablesComplementsAndSignedValues)
{
    EXPECT_EQ(LineColour(13), LineColour(3));
    EXPECT_EQ(LineColour(3), rgb(255, 0, 255));
    EXPECT_EQ(CellColour(9), rgb(0, 255, 255));
    EXPECT_EQ(RampColour(9), rgb(138, 0, 0));
    EXPECT_EQ(ComplementColour(4), 9);
    EXPECT_EQ(ComplementColour(15), 10);
    EXPECT_EQ(ComplementColour(16), 16);
    EXPECT_EQ(ComplementColour(-1), -1);
    struct Case {
        double value;
        plat::Colour colour;
    };
    for (const Case& c : {Case{-0.5, rgb(127, 255, 127)}, Case{2.0, rgb(255, 0, 0)}, Case{0.0, kWhite},
                          Case{-1.0, rgb(0, 255, 0)}, Case{-7.0, rgb(0, 255, 0)}, Case{0.25, rgb(255, 191, 191)}})
        EXPECT_EQ(SignedValueColour(c.value, 0), c.colour) << c.value;
}

TEST_F(DrawHelpers, SignedPaletteHasGreenThenRedRuns)
{
    CreateSignedPalette();
    const std::vector<plat::Colour> entries = plat::palette_entries(gSignedPalette);
    ASSERT_EQ(entries.size(), 32u);
    EXPECT_EQ(entries[0], rgb(0, 255, 0));
    EXPECT_EQ(entries[15], rgb(240, 255, 240));
    EXPECT_EQ(entries[16], rgb(255, 0, 0));
    EXPECT_EQ(entries[31], rgb(255, 240, 240));
}

// One table: a drawing, then pixels that must show a colour.
TEST_F(DrawHelpers, LinesBoxesAndBlocksByPixel)
{
    struct Probe {
        int x, y;
        plat::Colour colour;
    };
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"series 13 takes line colour 3, end point left",
         [&] { DrawSeriesLine(win, 10, 10, 20, 10, 13); },
         {{10, 10, rgb(255, 0, 255)}, {19, 10, rgb(255, 0, 255)}, {20, 10, kBack}}},
        {"styled line in cell colour 12",
         [&] { DrawStyledLine(win, 10, 12, 10, 16, 12); },
         {{10, 12, rgb(0, 0, 128)}, {10, 15, rgb(0, 0, 128)}, {10, 16, kBack}}},
        {"grey and light-grey lines",
         [&] {
             DrawLightGreyLine(win, 30, 10, 40, 10);
             DrawWhiteLine(win, 30, 12, 40, 12);
         },
         {{35, 10, rgb(192, 192, 192)}, {35, 12, kWhite}}},
        {"light-grey block grows by one pixel",
         [&] {
             DrawLightGreyBlock(win, {10, 27, 120, 40});
         },
         {{9, 26, rgb(192, 192, 192)},
          {120, 40, rgb(192, 192, 192)},
          {8, 26, kBack},
          {121, 40, kBack},
          {9, 25, kBack},
          {120, 41, kBack}}},
        {"navy block outlined and filled",
         [&] {
             DrawNavyBlock(win, {150, 10, 160, 20});
         },
         {{150, 10, rgb(0, 0, 128)}, {155, 15, rgb(0, 0, 128)}, {160, 15, kBack}}},
        {"white box: black outline, white inside",
         [&] {
             DrawWhiteBox(win, {170, 10, 180, 20});
         },
         {{170, 10, kBlack}, {179, 19, kBlack}, {175, 15, kWhite}, {180, 20, kBack}}},
        {"hollow box leaves the inside",
         [&] {
             DrawHollowBox(win, {190, 10, 200, 20});
         },
         {{190, 15, kBlack}, {195, 15, kBack}}},
        {"sunken box: black top and left, white bottom and right",
         [&] { DrawSunkenBox(win, 10, 50, 30, 60); },
         {{10, 55, kBlack}, {20, 50, kBlack}, {30, 55, kWhite}, {20, 60, kWhite}}},
        {"raised box: white top and left, black bottom and right",
         [&] { DrawRaisedBox(win, 40, 50, 60, 60); },
         {{40, 55, kWhite}, {50, 50, kWhite}, {60, 55, kBlack}, {50, 60, kBlack}}},
        {"dotted frame: every second pixel",
         [&] {
             DrawDottedFrame(win, {70, 50, 80, 60});
         },
         {{70, 50, kBlack},
          {71, 50, kBack},
          {72, 50, kBlack},
          {72, 59, kBlack},
          {79, 52, kBlack},
          {79, 51, kBack},
          {75, 55, kBack}}},
        {"ramp polygon filled with ramp 9, black outline",
         [&] { DrawRampPolygon(win, 90, 50, 110, 50, 110, 70, 90, 70, 9); },
         {{100, 60, rgb(138, 0, 0)}, {90, 60, kBlack}}},
        {"value square: signed colour inside a black outline",
         [&] { DrawValueSquare(win, 130, 60, 4, -1.0); },
         {{130, 60, rgb(0, 255, 0)}, {126, 60, kBlack}}},
        {"value triangle points right",
         [&] { DrawValueTriangle(win, 150, 60, 5, 0.5); },
         {{148, 60, rgb(255, 127, 127)}, {156, 60, kBack}}},
        {"value circle", [&] { DrawValueCircle(win, 170, 60, 5, 0.0); }, {{170, 60, kWhite}}},
        {"black pixel", [&] { DrawBlackPixel(win, 190, 60); }, {{190, 60, kBlack}, {191, 60, kBack}}},
    };
    for (const Case& c : cases) c.draw();
    for (const Case& c : cases)
        for (const Probe& p : c.probes) EXPECT_EQ(At(p.x, p.y), p.colour) << c.what << " at " << p.x << "," << p.y;
    EXPECT_FALSE(gDrawDc) << "a helper outside painting releases the context it fetched";
}

TEST_F(DrawHelpers, MarkersByShape)
{
    // Shapes 0 to 9 side by side in line colour 1 (red); 'o' a pixel of the
    // marker, '.' the background, for the centre, the top middle and the top left.
    struct Case {
        int shape;
        char centre, top, corner;
    };
    const Case cases[] = {
        {1, '.', 'o', 'o'}, {5, 'o', 'o', 'o'}, {2, '.', 'o', '.'}, {6, 'o', 'o', '.'},  {3, '.', 'o', '.'},
        {7, 'o', 'o', '.'}, {8, 'o', 'o', '.'}, {9, 'o', '.', 'o'}, {19, 'o', '.', 'o'},
    };
    const plat::Colour red = rgb(255, 0, 0);
    int x = 20;
    for (const Case& c : cases) {
        DrawMarker(win, x, 20, c.shape, 1);
        auto seen = [&](int px, int py) { return At(px, py) == red ? 'o' : '.'; };
        EXPECT_EQ(seen(x, 20), c.centre) << "shape " << c.shape;
        EXPECT_EQ(seen(x, 18), c.top) << "shape " << c.shape;
        EXPECT_EQ(seen(x - 2, 18), c.corner) << "shape " << c.shape;
        EXPECT_EQ(seen(x + 4, 20), '.') << "shape " << c.shape << " spans 5 pixels";
        x += 15;
    }
    // A filled circle touches its centre; a colour outside the ten draws nothing.
    DrawMarker(win, 200, 20, 4, 1);
    EXPECT_EQ(At(200, 20), red);
    DrawMarker(win, 220, 20, 5, 10);
    EXPECT_EQ(At(220, 20), kBack);
}

TEST_F(DrawHelpers, CellTextRightShowsTheRightEndAndFillsTheCell)
{
    // The same last characters right-aligned, once after a long head: the
    // cell shows the same right end both times and nothing outside the cell.
    DrawCellTextRight(win, 10, 100, "0123456789ABCDEF8", 4, 1, 30, 16, 0);
    DrawCellTextRight(win, 10, 130, "EF8", 4, 1, 30, 16, 0);
    int red = 0;
    for (int x = 10; x < 40; ++x)
        for (int y = 0; y < 16; ++y) {
            const plat::Colour a = At(x, 100 + y);
            if (x >= 25) {
                EXPECT_EQ(a, At(x, 130 + y)) << x << "," << y;
            }
            // Text is smoothed, so only the window's own grey must be gone.
            EXPECT_NE(a, kBack) << "the whole cell is covered at " << x << "," << y;
            red += a == rgb(255, 0, 0);
        }
    EXPECT_GT(red, 0);
    EXPECT_EQ(At(9, 108), kBack);
    EXPECT_EQ(At(41, 108), kBack);
    // Left-aligned: the rest of the cell takes the background colour.
    DrawCellTextLeft(win, 60, 100, "a", 0, 7, 60, 16, 1);
    EXPECT_EQ(At(110, 105), rgb(255, 255, 0));
    EXPECT_EQ(At(60, 100), rgb(255, 255, 0));
    DrawCellTextLeft(win, 60, 130, nullptr, 0, 7, 60, 16, 1);
    EXPECT_EQ(At(100, 135), kBack) << "a null text draws nothing";
}

TEST_F(DrawHelpers, InsidePaintTheHelpersUseThePaintContext)
{
    std::vector<plat::Dc> seen;
    int inPaint = -1;
    gPaintBody = [&](plat::Window w) {
        seen.push_back(gDrawDc);
        DrawBlackLine(w, 5, 5, 50, 5);
        DrawPlainText(w, 5, 20, "Text", 1);
        seen.push_back(gDrawDc);
        inPaint = gDrawInPaint;
    };
    plat::invalidate(win, true);
    pt::run_until_idle();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0]);
    EXPECT_EQ(seen[0], seen[1]) << "no context fetched or released inside a paint";
    EXPECT_EQ(inPaint, 1);
    EXPECT_EQ(gDrawInPaint, 0);
    EXPECT_EQ(At(20, 5), kBlack);
    int black = 0;
    for (int x = 5; x < 40; ++x)
        for (int y = 20; y < 34; ++y) black += At(x, y) == kBlack;
    EXPECT_GT(black, 10) << "the bold text is drawn";
    int width = 0, height = 0;
    MeasureText(win, "Text", &width, &height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}

// The views' edges at the desktop's scale: a sunken or raised box's edges
// are bands of a design pixel (two pixels at 2x) inside the box, meeting
// without overlap; the dotted focus frame keeps its rhythm of a design pixel
// on, a design pixel off, and the frame that wipes it covers it whole.
// The same window on a screen at twice the design's size; the scale is put
// back however the test ends.
class ScaledEdges : public DrawHelpers {
protected:
    void SetUp() override
    {
        setting_.emplace("2");
        DrawHelpers::SetUp();
        ASSERT_EQ(plat::scaled(1), 2);
    }
    void TearDown() override
    {
        setting_.reset();
        DrawHelpers::TearDown();
    }
    void Paint(std::function<void(plat::Window)> body)
    {
        gPaintBody = std::move(body);
        plat::invalidate(win, true);
        pt::run_until_idle();
    }

private:
    std::optional<ScaleSetting> setting_;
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
