// What the layer does with presses on the parts it draws around client areas:
// caption buttons, moving by the caption, sizing by the frame; and the frame
// that follows the screen's size.
#include "platform/cursor.h"
#include "platform/metrics.h"
#include "platform/scrollbar.h"
#include "tests/platform/layer_fixture.h"

using namespace plat;
using namespace layer_test;

namespace {

// Presses, drags and points at frames, caption buttons and a scroll arrow, then checks window
// rectangles, the cursor and the logged messages. Points passed with a null window are screen
// points; the helper at works them out from the window's present corner, so a point has to be
// taken anew once a window has moved. As a rule the tests let the layer run until idle between the
// input and the checks.
class NonClient : public LayerTest {
protected:
    // A screen point at a window offset from the window's top-left corner.
    Point at(Window w, int dx, int dy)
    {
        Rect r = get_window_rect(w);
        return {r.left + dx, r.top + dy};
    }
    // Both points are worked out before the call, so they refer to the window's place at the start
    // even though it moves during the drag. One move goes straight to the end point.
    void drag(Point from, Point to)
    {
        Window none{};
        plat::testing::press(none, from);
        plat::testing::move_pointer(none, to);
        plat::testing::release(none, to);
        plat::testing::run_until_idle();
    }
};

TEST_F(NonClient, TheCaptionMovesTheWindowAndKeepsItsSize)
{
    Window frame = top(10, 10, 300, 200);
    // The pointer goes 50 right and 30 down, so the corner goes from (10, 10) to (60, 40), and 300
    // by 200 from there ends at (360, 240).
    drag(at(frame, 100, 10), at(frame, 150, 40));
    EXPECT_EQ(get_window_rect(frame), (Rect{60, 40, 360, 240}));
}

TEST_F(NonClient, TheSizingFrameResizesFromTheEdgeOrCornerPressed)
{
    Window frame = top(10, 10, 300, 200);
    Rect client = get_client_rect(frame);
    // Drops what was logged before the drag, so that an earlier size message cannot satisfy the
    // check below.
    heard().clear();
    // Offset 299 is the last column of a window 300 wide; 30 more takes the right edge from 310 to
    // 340.
    drag(at(frame, 299, 100), at(frame, 329, 100));  // the right edge
    EXPECT_EQ(get_window_rect(frame), (Rect{10, 10, 340, 210}));
    // The frame stays as thick as it was, so the client area gains the whole 30.
    EXPECT_EQ(get_client_rect(frame).width(), client.width() + 30);
    EXPECT_FALSE(heard_of(msg::size).empty());
    // Left and top follow the pointer by 10 and 20, while right and bottom stay at 340 and 210.
    drag(at(frame, 1, 1), at(frame, 11, 21));  // the top-left corner
    EXPECT_EQ(get_window_rect(frame), (Rect{20, 30, 340, 210}));
    // a bordered window without sizing frame cannot be sized
    Window popup = top(400, 300, 100, 100, style_popup | style_caption | style_visible);
    // Column 99 is the popup's last, where a sizing frame would take hold.
    drag(at(popup, 99, 50), at(popup, 150, 50));
    EXPECT_EQ(get_window_rect(popup).width(), 100);
}

TEST_F(NonClient, SizingCursorsShowOverTheFrame)
{
    Window frame = top(10, 10, 300, 200);
    Window none{};
    // No button is down here: the cursor follows from the pointer's place alone.
    plat::testing::move_pointer(none, at(frame, 299, 100));
    plat::testing::run_until_idle();
    EXPECT_TRUE(is_stock_cursor(get_cursor(), StockCursor::size_we));
    plat::testing::move_pointer(none, at(frame, 299, 199));
    plat::testing::run_until_idle();
    EXPECT_TRUE(is_stock_cursor(get_cursor(), StockCursor::size_nwse));
    // Ending on the caption shows that a sizing cursor does not linger once the pointer is off the
    // frame.
    plat::testing::move_pointer(none, at(frame, 100, 10));
    plat::testing::run_until_idle();
    EXPECT_TRUE(is_stock_cursor(get_cursor(), StockCursor::arrow));
}

TEST_F(NonClient, TheCloseButtonSendsCloseAndTheHelpButtonAsksAboutTheNextClick)
{
    WindowSpec s;
    s.class_name = "Log";
    s.style = style_popup | style_caption | style_system_menu | style_modal_frame | style_visible;
    s.ex_style = ex_context_help | ex_dialog_frame;
    s.x = 50, s.y = 50, s.width = 200, s.height = 150;
    Window popup = create_window(s);
    Window field = child(popup, 10, 10, 50, 20, 17);
    int border = system_metric(Metric::border_width), caption = system_metric(Metric::caption_height);
    int asked = 0;
    hook() = [&](Window w, unsigned m, WParam, LParam lp) -> Result {
        // Help must reach the clicked field itself, with its control id, 17, in the HelpInfo that
        // lp points to.
        if (m == msg::help && w == field) {
            asked = reinterpret_cast<const HelpInfo*>(lp)->control_id;
            return 1;
        }
        // The help button and the field are clicked after this, so the popup has to outlast its
        // close message.
        if (m == msg::close) return 0;  // kept open
        return -2;
    };
    Window none{};
    // buttons from the right: close, then help
    int y = border + caption / 2;
    // The second point lies 14 + 2 = 16 pixels left of the first, one button and one gap further
    // in.
    plat::testing::click(none, at(popup, 200 - border - 2 - 7, y));
    plat::testing::click(none, at(popup, 200 - border - 2 - 14 - 2 - 7, y));
    // Must come right after the help button, which claims the next click.
    plat::testing::click(field, {5, 5});
    plat::testing::run_until_idle();
    EXPECT_EQ(heard_of(msg::close).size(), 1u);
    EXPECT_EQ(asked, 17);
    // the click that asked for help is not also a click
    for (auto& h : heard())
        EXPECT_FALSE(h.window == field && (h.message == msg::left_down || h.message == msg::left_up));
}

TEST_F(NonClient, TheMaximiseButtonFillsTheScreenAndGoesBack)
{
    Window frame = top(10, 10, 300, 200);
    int f = system_metric(Metric::sizing_frame_width), caption = system_metric(Metric::caption_height);
    Window none{};
    // buttons from the right: close, maximise
    Point button = at(frame, 300 - f - 2 - 14 - 2 - 7, f + caption / 2);
    // The window has a sizing frame, so offsets start from f and not from the plain border width.
    plat::testing::click(none, button);
    plat::testing::run_until_idle();
    EXPECT_EQ(get_window_rect(frame), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(heard_of(msg::size).back().wparam, size_maximised);
    // The button has moved with the right edge, so its offset is now counted from 800 and not from
    // 300.
    plat::testing::click(none, at(frame, 800 - f - 2 - 14 - 2 - 7, f + caption / 2));
    plat::testing::run_until_idle();
    EXPECT_EQ(get_window_rect(frame), (Rect{10, 10, 310, 210}));
    EXPECT_EQ(heard_of(msg::size).back().wparam, size_restored);
}

TEST_F(NonClient, AHeldScrollArrowRepeats)
{
    Window w = top(0, 0, 200, 200, style_popup | style_visible | style_vscroll);
    set_scroll_range(w, Bar::vertical, 0, 100, true);
    plat::testing::run_until_idle();
    heard().clear();
    Window none{};
    Rect c = get_client_rect(w);
    // Eight pixels right of the client area is inside the bar, and three above its bottom is on
    // the lower arrow.
    Point arrow = client_to_screen(w, {c.right + 8, c.bottom - 3});
    plat::testing::press(none, arrow);
    plat::testing::run_until_idle();
    EXPECT_EQ(heard_of(msg::vscroll).size(), 1u);
    // One millisecond short of the 400 ms delay, so the count must still be the one from the
    // press.
    plat::testing::advance(399);
    EXPECT_EQ(heard_of(msg::vscroll).size(), 1u);
    // The 1 completes the delay and brings the second message; 450, 500 and 550 ms bring three
    // more, 5 in all.
    plat::testing::advance(1 + 50 * 3);  // after the delay, every 50 ms
    plat::testing::run_until_idle();
    EXPECT_EQ(heard_of(msg::vscroll).size(), 5u);
    plat::testing::release(none, arrow);
    plat::testing::run_until_idle();
    auto codes = heard_of(msg::vscroll);
    EXPECT_EQ(low_half(codes.back().wparam), unsigned(scroll::end));
    // Stops before the last entry, which is the end code sent on release.
    for (std::size_t i = 0; i + 1 < codes.size(); ++i)
        EXPECT_EQ(low_half(codes[i].wparam), unsigned(scroll::line_down));
}

TEST_F(NonClient, TheFrameFillsTheScreenWhenItIsResized)
{
    Window frame = top(10, 10, 300, 200);
    Window popup = top(50, 50, 100, 100, style_popup | style_caption | style_visible, frame);
    plat::testing::resize_screen({640, 480});
    plat::testing::run_until_idle();
    // The frame was not maximised, yet it takes the whole new screen, while the popup stays where
    // it was.
    EXPECT_EQ(get_window_rect(frame), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(get_window_rect(popup), (Rect{50, 50, 150, 150}));
    EXPECT_EQ(system_metric(Metric::screen_width), 640);
}

}  // namespace
