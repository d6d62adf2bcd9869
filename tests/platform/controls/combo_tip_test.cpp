// Combo boxes, scroll-bar controls and tooltips.
#include "platform/input.h"
#include "tests/platform/controls/controls_fixture.h"

using namespace plat;
using namespace controls_test;

namespace {

class Combo : public ControlTest {
protected:
    Window combo_with(std::initializer_list<const char*> items)
    {
        Window c = make(combo_class, 30, {10, 10, 160, 110}, style_vscroll | style_border);
        for (auto* t : items) send_message(c, combo::messages::add_string, 0, LParam(t));
        return c;
    }
};

TEST_F(Combo, ItIsOneLineHighAndItsTextIsTheSelectedItem)
{
    Window c = combo_with({"Linear", "Logistic", "Tanh"});
    EXPECT_LT(get_window_rect(c).height(), 40);
    EXPECT_EQ(send_message(c, combo::messages::find_exact, WParam(-1), LParam("logistic")), 1);
    EXPECT_EQ(send_message(c, combo::messages::find_exact, WParam(-1), LParam("Log")), -1);
    EXPECT_EQ(send_message(c, combo::messages::set_current, 2), 2);
    EXPECT_EQ(get_window_text(c), "Tanh");
    EXPECT_EQ(send_message(c, combo::messages::set_current, 7), -1);
    EXPECT_EQ(get_window_text(c), "");
    EXPECT_EQ(count_code(notify_selection_change), 0);
    // moved with a drop-down height, it stays one line high
    move_window(c, 10, 40, 160, 200, true);
    EXPECT_LT(get_window_rect(c).height(), 40);
}

TEST_F(Combo, ChoosingFromTheDroppedListIsTold)
{
    Window c = combo_with({"Linear", "Logistic", "Tanh"});
    send_message(c, combo::messages::set_current, 0);
    pt::click(c, {5, 5});
    pt::run_until_idle();
    ASSERT_EQ(send_message(c, combo::messages::list_shown), 1);
    Window list{std::uint32_t(send_message(c, combo::messages::list_window))};
    ASSERT_TRUE(is_visible(list));
    EXPECT_EQ(get_focus(), c);
    EXPECT_EQ(count_code(notify_combo_set_focus), 1);
    TextMetrics m = font_metrics(stock_font(StockFont::system));
    int ih = m.height + m.external_leading;
    pt::click(list, {5, 2 * ih + 3});
    pt::run_until_idle();
    EXPECT_EQ(send_message(c, combo::messages::list_shown), 0);
    EXPECT_EQ(send_message(c, combo::messages::get_current), 2);
    EXPECT_EQ(get_window_text(c), "Tanh");
    ASSERT_EQ(count_code(notify_selection_change), 1);
    EXPECT_EQ(commands().back().id, 30);
    // a click elsewhere closes the list without a choice
    pt::click(c, {5, 5});
    pt::run_until_idle();
    pt::click(frame, {400, 300});
    pt::run_until_idle();
    EXPECT_EQ(send_message(c, combo::messages::list_shown), 0);
    EXPECT_EQ(count_code(notify_selection_change), 1);
}

TEST_F(Combo, ArrowKeysChangeTheSelectionAndLeavingTellsTheParent)
{
    Window c = combo_with({"a", "b", "c"});
    pt::key(c, key::down);
    pt::key(c, key::down);
    pt::key(c, key::down);
    pt::key(c, key::down);
    pt::run_until_idle();
    EXPECT_EQ(send_message(c, combo::messages::get_current), 2);
    EXPECT_EQ(count_code(notify_selection_change), 3);
    // Alt+Down opens the list; Up and Enter choose there
    pt::key_down(key::alt);
    pt::key(c, key::down);
    pt::key_up(key::alt);
    pt::run_until_idle();
    EXPECT_EQ(send_message(c, combo::messages::list_shown), 1);
    pt::key(c, key::up);
    pt::key(c, key::enter);
    pt::run_until_idle();
    EXPECT_EQ(get_window_text(c), "b");
    set_focus(frame);
    EXPECT_EQ(count_code(notify_combo_kill_focus), 1);
}

TEST_F(Combo, ALetterChoosesTheNextItemBeginningWithIt)
{
    Window c = combo_with({"Linear", "Logistic", "Tanh", "Lorentz"});
    pt::type_text(c, "l");
    pt::run_until_idle();
    EXPECT_EQ(get_window_text(c), "Linear");
    pt::type_text(c, "ll");
    pt::run_until_idle();
    EXPECT_EQ(get_window_text(c), "Lorentz");
    pt::type_text(c, "x");
    pt::run_until_idle();
    EXPECT_EQ(get_window_text(c), "Lorentz");
    EXPECT_EQ(count_code(notify_selection_change), 3);
}

class ScrollBarControls : public ControlTest {};

TEST_F(ScrollBarControls, ArrowsTrackAndThumbAreToldToTheParent)
{
    Window bar = make(scroll_bar_class, 40, {10, 10, 26, 210}, style_bits(scroll_bar::Style::vertical));
    send_message(bar, scroll_bar::messages::set_range, 0, 100);
    EXPECT_EQ(send_message(bar, scroll_bar::messages::set_position, 150), 0);
    EXPECT_EQ(send_message(bar, scroll_bar::messages::get_position), 100);
    send_message(bar, scroll_bar::messages::set_position, 0);
    pt::click(bar, {8, 195});
    pt::click(bar, {8, 120});
    pt::run_until_idle();
    auto scrolls = layer_test::heard_of(msg::vscroll);
    ASSERT_GE(scrolls.size(), 4u);
    EXPECT_EQ(low_half(scrolls[0].wparam), unsigned(scroll::line_down));
    EXPECT_EQ(scrolls[0].lparam, LParam(bar.id));
    EXPECT_EQ(low_half(scrolls[1].wparam), unsigned(scroll::end));
    EXPECT_EQ(low_half(scrolls[2].wparam), unsigned(scroll::page_down));
    layer_test::heard().clear();
    // dragging the thumb to the far end
    pt::press(bar, {8, 20});
    pt::run_until_idle();
    pt::move_pointer(bar, {8, 300});
    pt::release(bar, {8, 300});
    pt::run_until_idle();
    scrolls = layer_test::heard_of(msg::vscroll);
    ASSERT_GE(scrolls.size(), 3u);
    EXPECT_EQ(low_half(scrolls[0].wparam), unsigned(scroll::thumb_track));
    EXPECT_EQ(high_half(scrolls[0].wparam), 100u);
    EXPECT_EQ(low_half(scrolls[1].wparam), unsigned(scroll::thumb_position));
    EXPECT_EQ(high_half(scrolls[1].wparam), 100u);
}

class Tooltips : public ControlTest {
protected:
    Window tips() { return tooltip::create(frame); }
    // The frame relays its mouse messages to the tooltip, as the system's windows do.
    void relay_from_frame(Window tip)
    {
        layer_test::hook() = [this, tip](Window w, unsigned m, WParam wp, LParam lp) -> Result {
            if (w == frame && m == msg::mouse_move) {
                Message relayed{w, m, wp, lp, 0, {}};
                send_message(tip, tooltip::messages::relay_event, 0, LParam(&relayed));
            }
            if (m == msg::notify) {
                auto* h = reinterpret_cast<const NotifyHeader*>(lp);
                if (h->code == tooltip::need_text) reinterpret_cast<TooltipText*>(lp)->text = std::string(100, 'x');
                codes.push_back(h->code);
                return 0;
            }
            return -2;
        };
    }
    // A tool at (100, 100), 24 pixels square, in a tooltip that hears the frame.
    Window watched_tool(Window tip)
    {
        Window tool = make(button_class, 50, {100, 100, 124, 124});
        ToolInfo info{tool, frame};
        send_message(tip, tooltip::messages::add_tool, 0, LParam(&info));
        relay_from_frame(tip);
        return tool;
    }
    std::vector<unsigned> codes;
};

TEST_F(Tooltips, ATipAsksItsTextShowsAndGoes)
{
    Window tip = tips();
    Window tool = make(button_class, 50, {100, 100, 124, 124});
    ToolInfo info{tool, frame};
    ASSERT_EQ(send_message(tip, tooltip::messages::add_tool, 0, LParam(&info)), 1);
    relay_from_frame(tip);
    // the pointer rests on the tool: the tip appears after the delay, the window not active
    set_active_window(top(600, 0, 100, 100));
    Message over{frame, msg::mouse_move, 0, point_param({110, 110}), 0, {}};
    send_message(tip, tooltip::messages::relay_event, 0, LParam(&over));
    pt::advance(tooltip::initial_delay_ms - 100);
    EXPECT_FALSE(is_visible(tip));
    pt::advance(200);
    ASSERT_TRUE(is_visible(tip));
    EXPECT_EQ(codes, (std::vector<unsigned>{tooltip::need_text, tooltip::show}));
    EXPECT_EQ(get_window_text(tip).size(), 79u);
    EXPECT_EQ(send_message(tip, tooltip::messages::shown_tool), Result(tool.id));
    // moving off hides it
    Message off{frame, msg::mouse_move, 0, point_param({300, 300}), 0, {}};
    send_message(tip, tooltip::messages::relay_event, 0, LParam(&off));
    EXPECT_FALSE(is_visible(tip));
    // a removed tool shows nothing
    send_message(tip, tooltip::messages::remove_tool, WParam(tool.id));
    send_message(tip, tooltip::messages::relay_event, 0, LParam(&over));
    pt::advance(1000);
    EXPECT_FALSE(is_visible(tip));
    EXPECT_EQ(send_message(tip, tooltip::messages::tool_count), 0);
}

// The parent hears when the pointer has left a tool whose tip it was told of,
// also when the pointer went where nothing is relayed, and only once.
TEST_F(Tooltips, TheParentIsToldWhenThePointerLeavesTheTool)
{
    Window tip = tips();
    Window tool = watched_tool(tip);
    Window other = make(button_class, 51, {300, 300, 324, 324});
    pt::move_pointer(tool, {5, 5});
    pt::advance(tooltip::initial_delay_ms + 50);
    ASSERT_EQ(codes, (std::vector<unsigned>{tooltip::need_text, tooltip::show}));
    // the tip times out while the pointer stays: nothing is left yet
    pt::advance(tooltip::shown_ms + 200);
    EXPECT_FALSE(is_visible(tip));
    EXPECT_EQ(codes.size(), 2u);
    // onto a window that is no tool and relays nothing
    pt::move_pointer(other, {5, 5});
    pt::advance(tooltip::leave_check_ms + 10);
    EXPECT_EQ(codes, (std::vector<unsigned>{tooltip::need_text, tooltip::show, tooltip::leave}));
    pt::advance(1000);
    EXPECT_EQ(codes.size(), 3u);
    // back on the tool, the tip comes again
    pt::move_pointer(tool, {6, 6});
    pt::advance(tooltip::initial_delay_ms + 50);
    EXPECT_TRUE(is_visible(tip));
    EXPECT_EQ(codes.back(), unsigned(tooltip::show));
}

TEST_F(Tooltips, ItWatchesTheToolsOwnMouseMessages)
{
    Window tip = tips();
    Window tool = watched_tool(tip);
    pt::move_pointer(tool, {5, 5});
    pt::advance(tooltip::initial_delay_ms + 50);
    EXPECT_TRUE(is_visible(tip));
    // a click on the tool hides the tip and still clicks the button
    pt::click(tool, {5, 5});
    pt::run_until_idle();
    EXPECT_FALSE(is_visible(tip));
    EXPECT_EQ(count_code(notify_click), 1);
    pt::advance(tooltip::shown_ms);
    // once removed, its messages are its own again
    send_message(tip, tooltip::messages::remove_tool, WParam(tool.id));
    pt::move_pointer(tool, {6, 6});
    pt::advance(tooltip::initial_delay_ms + 50);
    EXPECT_FALSE(is_visible(tip));
}

// Windows come and go for as long as the program runs (each closed document
// takes its buttons and fields with it): the tooltip keeps only the tools that
// are still there, even one whose tip was showing when it went.
TEST_F(Tooltips, ADestroyedToolLeavesTheTooltip)
{
    Window tip = tips();
    Window kept = make(button_class, 51, {300, 300, 324, 324});
    ToolInfo info{kept, frame};
    send_message(tip, tooltip::messages::add_tool, 0, LParam(&info));
    for (int round = 0; round < 3; ++round) {
        Window tool = watched_tool(tip);
        pt::move_pointer(tool, {5, 5});
        pt::advance(tooltip::initial_delay_ms + 50);
        ASSERT_EQ(send_message(tip, tooltip::messages::shown_tool), Result(tool.id));
        destroy_window(tool);
        pt::run_until_idle();
        EXPECT_EQ(send_message(tip, tooltip::messages::tool_count), 1) << "round " << round;
        EXPECT_EQ(send_message(tip, tooltip::messages::shown_tool), 0);
        EXPECT_FALSE(is_visible(tip));
    }
    pt::move_pointer(kept, {5, 5});
    pt::advance(tooltip::initial_delay_ms + 50);
    EXPECT_EQ(send_message(tip, tooltip::messages::shown_tool), Result(kept.id)) << "the tool still there shows";
}

}  // namespace
