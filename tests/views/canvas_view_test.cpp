/*
 * Drives canvas views on a headless screen and checks their scrolling, keys, buttons, clicks,
 * placement and title. Three parameter rows stand for a canvas with extents and both actions, one
 * with an empty table, and one with no table at all. The fixture opens a row in a window, and the
 * tests then send it messages and read back the view table, the canvas state or the counters that
 * the callbacks raise. Those tables and counters are shared by all tests here, so SetUp resets
 * them before each one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "gui/anchored_layout.h"
#include "gui/view_factory.h"
#include "platform/display_scale.h"
#include "platform/scrollbar.h"
#include "tests/support/scale_setting.h"
#include "tests/support/view_fixture.h"
#include "views/canvas_view.h"
#include "views/chart_models.h"

namespace {

using namespace view_test;

int gPaints = 0;
int gSaves = 0;
int gSends = 0;
std::vector<std::pair<int, int>> gClicks;

int CountPaint(KaParameter*)
{
    ++gPaints;
    return 1;
}

CanvasView gSurface;  // scrolls like the response surface and has both actions
CanvasView gDiagram;  // an empty table, as the network display has
KaParameter gSurfaceRow{"test_surface", &gSurface, CountPaint, kKaCanvas, nullptr};
KaParameter gDiagramRow{"test_diagram", &gDiagram, CountPaint, kKaCanvas, nullptr};
KaParameter gPlainRow{"test_plain", nullptr, CountPaint, kKaCanvas, nullptr};

class Canvas : public ViewScreen {
protected:
    void SetUp() override
    {
        ViewScreen::SetUp();
        // Runs before any canvas is opened, because the tests overwrite the scroll positions and
        // opening a canvas reads them: the first test finds its bar at 210 straight away.
        gPaints = gSaves = gSends = 0;
        gClicks.clear();
        gSurface = CanvasView{};
        gSurface.xExtent = 360;
        gSurface.yExtent = 90;
        gSurface.xScroll = 210;
        gSurface.yScroll = 30;
        gSurface.statAction = [] { ++gSends; };
        gSurface.fileAction = [] { ++gSaves; };
        gSurface.click = [](KagParameter*, int x, int y) { gClicks.push_back({x, y}); };
        gDiagram = CanvasView{};
    }
    KagParameter* Open(KaParameter* row, int style = kStyleNone)
    {
        KagParameter* r = Record(row, "&Surface");
        // The style has to be on the record before the window is created, since it decides the
        // window class and whether there are buttons. The check below is an EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        r->style = style;
        EXPECT_EQ(KagCreateCanvasAt(r, parent, 10, 10, 300, 200), 1);
        pt::run_until_idle();
        return r;
    }
    // A modifier counts as held from its key-down until a key-up is sent, so a test that presses
    // Ctrl or Shift must also release it.
    static void Key(KagParameter* r, unsigned key, bool up = false)
    {
        plat::send_message(CanvasWindow(r), up ? plat::msg::key_up : plat::msg::key_down, key, 0);
    }
};

TEST_F(Canvas, ScrollsWithinItsExtentsByKeysAndBars)
{
    KagParameter* r = Open(&gSurfaceRow);
    const plat::Window w = CanvasWindow(r);
    EXPECT_EQ(plat::get_scroll_position(w, plat::Bar::horizontal), 210);
    // An arrow key moves by 5, so 358 would become 363 and is held at the extent of 360. Page up
    // from 10 likewise stops at 0, and the bottom command goes to the full extent of 90.
    gSurface.xScroll = 358;
    Key(r, plat::key::right);
    EXPECT_EQ(gSurface.xScroll, 360) << "not 363";
    EXPECT_EQ(plat::get_scroll_position(w, plat::Bar::horizontal), 360);
    gSurface.yScroll = 10;
    plat::send_message(w, plat::msg::vscroll, plat::make_param(plat::scroll::page_up, 0), 0);
    EXPECT_EQ(gSurface.yScroll, 0);
    plat::send_message(w, plat::msg::vscroll, plat::make_param(plat::scroll::bottom, 0), 0);
    EXPECT_EQ(gSurface.yScroll, 90);
    plat::send_message(w, plat::msg::hscroll, plat::make_param(plat::scroll::thumb_position, 100), 0);
    EXPECT_EQ(gSurface.xScroll, 100);
    // The earlier scrolling has painted already, so only the growth from here counts. No idle run
    // follows the key, which means the paint must happen while the key message is handled.
    const int paints = gPaints;
    Key(r, plat::key::up);
    EXPECT_EQ(gSurface.yScroll, 85);
    EXPECT_GT(gPaints, paints) << "repainted at once";
    EXPECT_EQ(CanvasViewWidth(r), 300 - gScrollBarSize);
    EXPECT_EQ(CanvasViewHeight(r), 200 - gScrollBarSize);
}

TEST_F(Canvas, CtrlKeysRunTheActionsOnlyWhereTheButtonsExist)
{
    KagParameter* r = Open(&gSurfaceRow);
    Key(r, plat::key::control);
    Key(r, 'S');
    EXPECT_EQ(gSaves, 0) << "Ctrl+S alone";
    Key(r, plat::key::shift);
    Key(r, 'S');
    EXPECT_EQ(gSaves, 1);
    // Shift has not been released, so Q arrives with both modifiers down.
    Key(r, plat::key::control);
    Key(r, 'Q');
    EXPECT_EQ(gSends, 1);
    Key(r, plat::key::control, true);
    Key(r, plat::key::shift, true);

    KagParameter* d = Open(&gDiagramRow);
    CanvasState* s = CanvasStateOf(d);
    EXPECT_FALSE(s->statButton);
    EXPECT_FALSE(s->fileButton);
    EXPECT_TRUE(s->clipButton);
    // The same keys on a canvas whose table has neither action. The total stays at 2, the one save
    // and the one send made on the surface above.
    Key(d, plat::key::control);
    Key(d, 'Q');
    Key(d, plat::key::shift);
    Key(d, 'S');
    EXPECT_EQ(gSends + gSaves, 2) << "nothing more";
    Key(d, plat::key::control, true);
    Key(d, plat::key::shift, true);
}

TEST_F(Canvas, ButtonsLieStatClipFileFromTheRight)
{
    KagParameter* r = Open(&gSurfaceRow);
    CanvasState* s = CanvasStateOf(r);
    const plat::Rect canvas = plat::get_window_rect(s->window);
    auto left = [&](plat::Window b) { return plat::get_window_rect(b).left - canvas.left - 1; };
    // From left to right the buttons stand at 220, 239 and 258, one every 19 pixels, measured from
    // one pixel inside the window's left edge. The diagram's single button stands at 278, 20
    // pixels further right than the surface's last one.
    EXPECT_EQ(left(s->statButton), 300 - 80);
    EXPECT_EQ(left(s->clipButton), 300 - 61);
    EXPECT_EQ(left(s->fileButton), 300 - 42);
    KagParameter* d = Open(&gDiagramRow);
    CanvasState* ds = CanvasStateOf(d);
    EXPECT_EQ(plat::get_window_rect(ds->clipButton).left - plat::get_window_rect(ds->window).left - 1, 300 - 22);
}

TEST_F(Canvas, ClickCallsTheOwnerAndPlainCanvasOnlyPaints)
{
    KagParameter* r = Open(&gSurfaceRow);
    pt::click(CanvasWindow(r), {40, 50});
    pt::run_until_idle();
    ASSERT_EQ(gClicks.size(), 1u);
    // The owner gets the point within the window as clicked; the scroll position of 210, 30 is not
    // added.
    EXPECT_EQ(gClicks[0], (std::pair<int, int>{40, 50}));
    EXPECT_EQ(gFocusedView, r);

    KagParameter* plain = Open(&gPlainRow, kStylePlainCanvas);
    CanvasState* s = CanvasStateOf(plain);
    EXPECT_FALSE(s->clipButton) << "no buttons";
    EXPECT_EQ(plat::get_class_name(s->window), kPlainCanvasClass);
    pt::click(s->window, {5, 5});
    Key(plain, plat::key::right);
    pt::run_until_idle();
    EXPECT_EQ(gFocusedView, r) << "a plain canvas takes no focus";
    const int paints = gPaints;
    CanvasRedraw(plain);
    EXPECT_GT(gPaints, paints);
    // Once the window is gone the record has no canvas state, and the last redraw must simply
    // return. It has no expectation of its own: a crash would be the failure.
    plat::destroy_window(s->window);
    EXPECT_EQ(CanvasStateOf(plain), nullptr);
    CanvasRedraw(plain);
}

// A resized window places its canvas through the placer the workbench
// installs: the frame goes to its new place, the state keeps its top and
// size, and the buttons follow the right edge.
TEST_F(Canvas, TheWindowsPlacerMovesTheFrameAndItsButtonsAndKeepsTheNewSize)
{
    // The placers are kept per kind outside the fixture, so the old ones are saved here and put
    // back at the end. All checks in between are EXPECTs, which do not leave the test early, so
    // the restoring loop is always reached.
    const int kinds[] = {kKaGraph, kKaBarChart, kKaScatter, kKaCanvas, kKaMatrix};
    std::vector<KagViewPlacer> saved;
    for (int kind : kinds) saved.push_back(KagViewPlacerOf(kind));
    KagInstallViewPlacers();
    KagParameter* r = Open(&gSurfaceRow);
    CanvasState* s = CanvasStateOf(r);
    KagViewPlace place;
    place.x = 30, place.y = 40, place.width = 360, place.height = 180;
    KagViewPlacerOf(kKaCanvas)(r, place);
    pt::run_until_idle();
    const plat::Rect frame = plat::get_window_rect(s->window);
    // Window rectangles are in screen coordinates, while the place is given in the parent's, hence
    // the conversion.
    EXPECT_EQ(plat::screen_to_client(parent, {frame.left, frame.top}), (plat::Point{30, 40}));
    EXPECT_EQ(frame.width(), 360);
    EXPECT_EQ(frame.height(), 180);
    EXPECT_EQ(s->top, 40);
    EXPECT_EQ(s->width, 360);
    EXPECT_EQ(s->height, 180);
    const KagCanvasButtonsX at = KagCanvasButtonPositions(360, 1);
    auto left = [&](plat::Window b) { return plat::get_window_rect(b).left - frame.left - 1; };
    EXPECT_EQ(left(s->statButton), at.stat);
    EXPECT_EQ(left(s->clipButton), at.clip);
    EXPECT_EQ(left(s->fileButton), at.file);
    for (std::size_t i = 0; i < saved.size(); ++i) KagSetViewPlacer(kinds[i], saved[i]);
}

// The same canvases on a screen at twice the design's size.
class ScaledCanvas : public Canvas {
protected:
    void SetUp() override
    {
        // The scale must be set before the base fixture creates its windows. TearDown goes the
        // other way round, so the windows are taken down before the setting is dropped.
        setting_.emplace("2");
        Canvas::SetUp();
        ASSERT_EQ(plat::scaled(1), 2);
    }
    void TearDown() override
    {
        Canvas::TearDown();
        setting_.reset();
    }

private:
    std::optional<ScaleSetting> setting_;
};

// A canvas's title stands centred over its width and the design's 20 pixels
// beyond it, at the scale as at 96 dots per inch.
TEST_F(ScaledCanvas, TheTitleIsCentredByTheDesignsLengths)
{
    pt::keep_drawn_texts(true);
    KagParameter* r = Open(&gDiagramRow);
    const plat::Window w = CanvasWindow(r);
    plat::invalidate(w, true);
    pt::run_until_idle();
    // Stays at -1 if the title is never drawn, which fails the check below. The expected centre is
    // 170: the window is 300 pixels wide and the design's 20 become 40 at this scale. An unscaled
    // 20 would give 160, far outside the tolerance of 1.
    int centre = -1;
    for (const pt::DrawnText& t : pt::drawn_texts())
        if (t.window == w && t.text == "Surface") centre = (t.box.left + t.box.right) / 2;
    pt::keep_drawn_texts(false);
    EXPECT_NEAR(centre, (300 + 40) / 2, 1);
}

}  // namespace
