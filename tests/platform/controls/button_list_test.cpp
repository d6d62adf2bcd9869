// Push buttons, owner-drawn buttons, static texts and list boxes.
#include "platform/screen.h"
#include "tests/platform/controls/controls_fixture.h"

using namespace plat;
using namespace controls_test;

namespace {

class Buttons : public ControlTest {};

TEST_F(Buttons, AClickIsToldWhenTheButtonIsReleasedOnIt)
{
    // Id 12 is the value that comes back in the command's id, and b is its sender, so the checks
    // below tie the notification to this very button.
    Window b = make(button_class, 12, {10, 10, 90, 35}, 0, "&Run");
    pt::click(b, {5, 5});
    pt::run_until_idle();
    ASSERT_EQ(count_code(notify_click), 1);
    EXPECT_EQ(commands().back().id, 12);
    EXPECT_EQ(commands().back().from, b);
    EXPECT_EQ(get_focus(), b);
    // pressed, moved off and released: nothing
    pt::press(b, {5, 5});
    pt::run_until_idle();
    // The press alone sets the pressed state; the count is still 1 from the first click, because
    // the notification waits for the release.
    EXPECT_EQ(send_message(b, button::messages::get_pressed), 1);
    pt::move_pointer(b, {200, 200});
    // Releasing at {200, 200}, outside the button, clears the pressed state but sends no click, so
    // the count stays at 1.
    pt::release(b, {200, 200});
    pt::run_until_idle();
    EXPECT_EQ(count_code(notify_click), 1);
    EXPECT_EQ(send_message(b, button::messages::get_pressed), 0);
    // Space presses it too
    pt::key(b, key::space);
    pt::run_until_idle();
    EXPECT_EQ(count_code(notify_click), 2);
}

TEST_F(Buttons, ADisabledButtonHearsNoClick)
{
    Window b = make(button_class, 12, {10, 10, 90, 35}, 0, "Run");
    enable_window(b, false);
    pt::click(b, {5, 5});
    pt::run_until_idle();
    EXPECT_EQ(count_code(notify_click), 0);
}

TEST_F(Buttons, AnOwnerDrawnButtonIsDrawnByItsParentWithItsPressedState)
{
    std::vector<bool> pressed;
    // The hook is set before the button is made, so that its very first paint already comes
    // through here. The message carries the address of a DrawItem in lp, and the fill colour
    // records the state: red for pressed, green for not pressed.
    layer_test::hook() = [&](Window, unsigned m, WParam, LParam lp) -> Result {
        if (m == button::messages::draw_item) {
            auto* item = reinterpret_cast<const DrawItem*>(lp);
            pressed.push_back(item->pressed);
            Brush br = create_solid_brush(item->pressed ? rgb(255, 0, 0) : rgb(0, 255, 0));
            fill_rect(item->dc, item->rect, br);
            // A brush is created on every draw, so it is deleted here once the fill is done.
            delete_object(br);
            return 1;
        }
        return -2;
    };
    Window b = make(button_class, 13, {10, 10, 30, 30}, style_bits(button::Style::owner_draw));
    pt::run_until_idle();
    EXPECT_EQ(pt::client_pixel(b, {10, 10}), rgb(0, 255, 0));
    pt::press(b, {5, 5});
    pt::run_until_idle();
    EXPECT_EQ(pt::client_pixel(b, {10, 10}), rgb(255, 0, 0));
    pt::release(b, {5, 5});
    pt::run_until_idle();
    EXPECT_EQ(pt::client_pixel(b, {10, 10}), rgb(0, 255, 0));
    // At least one draw each for the first paint, the press and the release; extra repaints are
    // allowed, so the count is a lower bound.
    ASSERT_GE(pressed.size(), 3u);
    EXPECT_EQ(count_code(notify_click), 1);
}

TEST_F(Buttons, AStaticTextDrawsItsTextWithoutTheMnemonicMark)
{
    Window s = make(static_class, 3, {10, 10, 200, 30}, 0, "&File name");
    pt::run_until_idle();
    Size size;
    auto pixels = screen_pixels(size);
    Point o = client_to_screen(s, {0, 0});
    int dark = 0;
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 16; ++y) {
            // The pixels cover the whole screen row by row, so client positions are shifted by the
            // origin o. With o = {10, 10} and a screen 640 wide, x = 3, y = 2 gives 12 * 640 + 13
            // = 7693.
            Colour c = pixels[std::size_t(o.y + y) * std::size_t(size.width) + std::size_t(o.x + x)];
            // The comparison adds 1 for a dark pixel. The grey background sums to 3 * 192 = 576
            // and is not counted, while black text sums to 0.
            dark += red_of(c) + green_of(c) + blue_of(c) < 300;
        }
    EXPECT_GT(dark, 20);
    // a new text is drawn at once
    set_window_text(s, "");
    pt::run_until_idle();
    EXPECT_EQ(pt::client_pixel(s, {2, 6}), rgb(192, 192, 192));
}

class Lists : public ControlTest {
protected:
    // Fills a list with "item 0", "item 1" and so on, so that an item's text tells its index. The
    // notify style is on every list because the tests count selection changes; style adds the
    // selection or column mode.
    Window list(std::uint32_t style, int items = 6)
    {
        Window l = make(list_class, 20, {10, 10, 210, 130},
                        style_vscroll | style_hscroll | style_bits(list::Style::notify) | style);
        for (int i = 0; i < items; ++i) {
            std::string t = "item " + std::to_string(i);
            send_message(l, list::messages::add_string, 0, LParam(t.c_str()));
        }
        return l;
    }
    // Turns item indexes into click positions: item i is clicked at y = i * height + 2, so this
    // must agree with the row height the list itself uses. With a height of 16, item 2 is clicked
    // at y = 34.
    int item_height(Window)
    {
        TextMetrics m = font_metrics(stock_font(StockFont::system));
        return m.height + m.external_leading;
    }
};

TEST_F(Lists, SingleSelectionFollowsClicksAndArrowsAndIsTold)
{
    Window l = list(0);
    int ih = item_height(l);
    pt::click(l, {5, 2 * ih + 2});
    pt::run_until_idle();
    EXPECT_EQ(send_message(l, list::messages::get_current), 2);
    EXPECT_EQ(count_code(notify_selection_change), 1);
    pt::key(l, key::down);
    pt::run_until_idle();
    EXPECT_EQ(send_message(l, list::messages::get_current), 3);
    EXPECT_EQ(count_code(notify_selection_change), 2);
    // choosing the selected item again tells nothing
    pt::click(l, {5, 3 * ih + 2});
    pt::run_until_idle();
    EXPECT_EQ(count_code(notify_selection_change), 2);
    send_message(l, list::messages::set_current, 0);
    EXPECT_EQ(send_message(l, list::messages::get_current), 0);
    EXPECT_EQ(count_code(notify_selection_change), 2);  // set by the program: not told
    std::string t;
    EXPECT_EQ(send_message(l, list::messages::get_text, 4, LParam(&t)), 1);
    EXPECT_EQ(t, "item 4");
    // Index 9 is past the last of the six items, so the result is 0 rather than 1.
    EXPECT_EQ(send_message(l, list::messages::get_text, 9, LParam(&t)), 0);
}

TEST_F(Lists, ExtendedSelectionTakesShiftRangesAndCtrlToggles)
{
    Window l = list(style_bits(list::Style::extended));
    int ih = item_height(l);
    pt::click(l, {5, 1 * ih + 2});
    pt::key_down(key::shift);
    // The plain click set the start at item 1, so Shift extends the selection over items 1 to 4,
    // four in all.
    pt::click(l, {5, 4 * ih + 2});
    pt::key_up(key::shift);
    pt::run_until_idle();
    EXPECT_EQ(send_message(l, list::messages::selected_count), 4);
    pt::key_down(key::control);
    // Ctrl takes item 2 out of the range and leaves 1, 3 and 4 selected; the caret still moves to
    // the clicked item.
    pt::click(l, {5, 2 * ih + 2});
    pt::key_up(key::control);
    pt::run_until_idle();
    std::vector<int> flags;
    for (int i = 0; i < 6; ++i) flags.push_back(int(send_message(l, list::messages::is_selected, WParam(i))));
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 0, 1, 1, 0}));
    EXPECT_EQ(send_message(l, list::messages::caret_index), 2);
    EXPECT_EQ(count_code(notify_selection_change), 3);
    // An index of -1 applies the selection to every item, hence 6 afterwards.
    send_message(l, list::messages::set_selected, 1, -1);
    EXPECT_EQ(send_message(l, list::messages::selected_count), 6);
}

TEST_F(Lists, MultipleColumnsFillDownThenAcrossAndScrollSideways)
{
    Window l = list(style_bits(list::Style::extended) | style_bits(list::Style::multi_column), 40);
    send_message(l, list::messages::set_column_width, 96);
    int ih = item_height(l);
    // Items run down a column first, so the rows that fit give the index step between columns.
    // With 7 rows, the second item of the second column is 7 + 1 = 8. The click's x of 100 lies
    // just past the first column's 96 pixels.
    int rows = get_client_rect(l).height() / ih;
    pt::click(l, {100, ih + 2});  // second column, second row
    pt::run_until_idle();
    EXPECT_EQ(send_message(l, list::messages::is_selected, WParam(rows + 1)), 1);
    EXPECT_TRUE(scroll_bar_shown(l, Bar::horizontal));
    EXPECT_FALSE(scroll_bar_shown(l, Bar::vertical));
    pt::key(l, key::end);
    pt::run_until_idle();
    EXPECT_GT(send_message(l, list::messages::top_index), 0);
    // Scrolling goes by whole columns, so the top index is a multiple of the rows per column.
    EXPECT_EQ(send_message(l, list::messages::top_index) % rows, 0);
}

}  // namespace
