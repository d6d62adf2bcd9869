// The queue, keys, focus, capture, timers, clicks and the scroll bars.
#include "platform/caret.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/metrics.h"
#include "platform/scrollbar.h"
#include "platform/timer.h"
#include "tests/platform/layer_fixture.h"

using namespace plat;
using namespace layer_test;

namespace {

// Checks how the platform layer queues, routes and answers messages, using windows whose procedure
// logs what it receives into heard(). A test usually builds windows, clears the log, injects input
// or posts messages, pumps with run_until_idle, then reads the log through heard_of. Sent messages
// show up without the pump, so focus and size notices are checked straight after the call. A test
// that must act inside a message installs hook(), which returns -2 for messages it leaves to
// ordinary handling. ScrollBars builds on the same fixture, adding a window with both bars and
// helpers that aim at the vertical one.
class Messages : public LayerTest {};

TEST_F(Messages, SendIsADirectCallAndPostWaitsInTheQueue)
{
    Window w = top(0, 0, 100, 100);
    heard().clear();
    post_message(w, msg::user + 1, 5, 6);
    // Posting alone must not reach the window procedure; the message is heard only after the pump
    // below, whereas the sent one is in the log as soon as send_message returns.
    EXPECT_TRUE(heard_of(msg::user + 1).empty());
    send_message(w, msg::user + 2, 7, 8);
    ASSERT_EQ(heard_of(msg::user + 2).size(), 1u);
    plat::testing::run_until_idle();
    auto posted = heard_of(msg::user + 1);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wparam, 5u);
    EXPECT_EQ(posted[0].lparam, 6);
}

TEST_F(Messages, QuitEndsGetMessageWithItsCodeAfterThePostedMessages)
{
    Window w = top(0, 0, 100, 100);
    // Creating and showing the window may queue messages of its own, so they are drained first;
    // otherwise the first get_message below might not return the posted one.
    plat::testing::run_until_idle();
    post_message(w, msg::user);
    post_quit_message(3);
    Message m;
    EXPECT_EQ(get_message(m), 1);
    EXPECT_EQ(m.message, msg::user);
    // The quit message makes get_message return 0, which ends an ordinary message loop, yet m is
    // still filled in, so the exit code can be read from wparam.
    EXPECT_EQ(get_message(m), 0);
    EXPECT_EQ(m.message, msg::quit);
    EXPECT_EQ(m.wparam, 3u);
}

TEST_F(Messages, PeekKeepsOrRemovesAndCanLookForKeyDownsOnly)
{
    Window w = top(0, 0, 100, 100);
    plat::testing::run_until_idle();
    post_message(w, msg::user);
    // The injected key names no window, so the focus must be set before it for the key to have a
    // receiver.
    set_focus(w);
    plat::testing::key_down('X');
    Message m;
    // With the last argument true, peek_message passes over the earlier msg::user and finds the
    // key press behind it. Keeping it must not disturb the order: the unfiltered peeks below still
    // meet msg::user first, and the key only once that has been removed.
    ASSERT_EQ(peek_message(m, Peek::keep, true), 1);
    EXPECT_EQ(m.message, msg::key_down);
    EXPECT_EQ(m.wparam, unsigned('X'));
    ASSERT_EQ(peek_message(m, Peek::keep), 1);
    EXPECT_EQ(m.message, msg::user);
    ASSERT_EQ(peek_message(m, Peek::remove), 1);
    EXPECT_EQ(m.message, msg::user);
    ASSERT_EQ(peek_message(m, Peek::remove), 1);
    EXPECT_EQ(m.message, msg::key_down);
    // The key press was taken by the line before, so the filtered search now finds nothing and
    // answers 0.
    EXPECT_EQ(peek_message(m, Peek::remove, true), 0);
}

// Letter keys are named by their capitals, and the character depends on the modifiers held: A
// alone gives 'a', Shift+B gives 'B', Enter gives 13, and Ctrl+N gives 14 because N is the 14th
// letter. Alt+C goes by the system messages instead, so it is missing from the ordinary characters
// and arrives as a lower-case 'c', Shift having been released by then.
TEST_F(Messages, KeysTranslateIntoCharactersAndAltGivesSystemKeys)
{
    Window w = top(0, 0, 100, 100);
    plat::testing::key(w, 'A');
    plat::testing::key_down(key::shift);
    plat::testing::key(w, 'B');
    plat::testing::key_up(key::shift);
    plat::testing::key(w, key::enter);
    plat::testing::key_down(key::alt);
    plat::testing::key(w, 'C');
    plat::testing::key_up(key::alt);
    plat::testing::key_down(key::control);
    plat::testing::key(w, 'N');
    plat::testing::key_up(key::control);
    plat::testing::run_until_idle();
    std::vector<unsigned> chars;
    for (auto& h : heard_of(msg::character)) chars.push_back(unsigned(h.wparam));
    EXPECT_EQ(chars, (std::vector<unsigned>{'a', 'B', 13, 14}));
    auto sys = heard_of(msg::system_character);
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(sys[0].wparam, unsigned('c'));
    auto sys_down = heard_of(msg::system_key_down);
    ASSERT_EQ(sys_down.size(), 2u);  // Alt itself and C
    EXPECT_EQ(sys_down[0].wparam, unsigned(key::alt));
    EXPECT_EQ(sys_down[1].wparam, unsigned('C'));
}

TEST_F(Messages, KeyStateFollowsTheMessagesTaken)
{
    Window w = top(0, 0, 100, 100);
    bool shift_seen = false, ctrl_seen = false;
    // The key state is read while Z is being handled, since it goes with the message being
    // processed and not with what has been injected since.
    hook() = [&](Window, unsigned m, WParam wp, LParam) -> Result {
        if (m == msg::key_down && wp == 'Z') {
            shift_seen = key_is_down(key::shift);
            ctrl_seen = key_is_down(key::control);
        }
        return -2;
    };
    set_focus(w);
    plat::testing::key_down(key::shift);
    plat::testing::key(w, 'Z');
    plat::testing::run_until_idle();
    EXPECT_TRUE(shift_seen);
    EXPECT_FALSE(ctrl_seen);
    plat::testing::key_up(key::shift);
    EXPECT_TRUE(key_is_down(key::shift));  // not yet taken from the queue
    plat::testing::run_until_idle();
    EXPECT_FALSE(key_is_down(key::shift));
}

TEST_F(Messages, TypedTextArrivesAsCharacters)
{
    // The two bytes c3 a9 are one UTF-8 character: the low bits 3 and 29 (hex) join as 3 * 40 + 29
    // = e9 in hex. It must arrive as one character message, not as two bytes.
    Window w = top(0, 0, 100, 100);
    plat::testing::type_text(w, "Hi 2.\xc3\xa9");
    plat::testing::run_until_idle();
    std::vector<unsigned> chars;
    for (auto& h : heard_of(msg::character)) chars.push_back(unsigned(h.wparam));
    EXPECT_EQ(chars, (std::vector<unsigned>{'H', 'i', ' ', '2', '.', 0xe9}));
}

// Both notices are sent inside set_focus, so the log is read without pumping. Each one names the
// other window in wparam: the loser is told who gains the focus, the gainer who lost it. The call
// itself answers the previous holder.
TEST_F(Messages, FocusChangesNotifyInOrderBeforeTheCallReturns)
{
    Window frame = top(0, 0, 300, 200);
    Window a = child(frame, 0, 0, 50, 50);
    Window b = child(frame, 60, 0, 50, 50);
    set_focus(a);
    heard().clear();
    Window old = set_focus(b);
    EXPECT_EQ(old, a);
    std::vector<Heard> focus;
    for (auto& h : heard())
        if (h.message == msg::kill_focus || h.message == msg::set_focus) focus.push_back(h);
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0].message, msg::kill_focus);
    EXPECT_EQ(focus[0].window, a);
    EXPECT_EQ(param_window(focus[0].wparam), b);
    EXPECT_EQ(focus[1].message, msg::set_focus);
    EXPECT_EQ(focus[1].window, b);
    EXPECT_EQ(param_window(focus[1].wparam), a);
    EXPECT_EQ(get_focus(), b);
    EXPECT_EQ(set_focus(b), b);  // no change, no notices
}

TEST_F(Messages, AFocusMoveMadeWhileLosingTheFocusWins)
{
    Window frame = top(0, 0, 300, 200);
    Window a = child(frame, 0, 0, 50, 50);
    Window b = child(frame, 60, 0, 50, 50);
    Window c = child(frame, 120, 0, 50, 50);
    set_focus(a);
    hook() = [&](Window w, unsigned m, WParam, LParam) -> Result {
        // This call is nested inside set_focus(b), before b has been told anything. The outer call
        // has to see that the focus has moved on and stop; if it went on, b would take the focus
        // back from c and a second set_focus notice would be logged.
        if (m == msg::kill_focus && w == a) set_focus(c);
        return -2;
    };
    heard().clear();
    set_focus(b);
    EXPECT_EQ(get_focus(), c);
    EXPECT_TRUE(heard_of(msg::set_focus).size() == 1 && heard_of(msg::set_focus)[0].window == c);
}

TEST_F(Messages, DestroyingTheFocusWindowTellsItFirst)
{
    Window frame = top(0, 0, 300, 200);
    Window a = child(frame, 0, 0, 50, 50);
    set_focus(a);
    heard().clear();
    // The window must hear kill_focus while it still exists, so that notice comes before destroy.
    // Afterwards the focus is empty; it does not pass to the parent.
    destroy_window(a);
    ASSERT_GE(heard().size(), 2u);
    EXPECT_EQ(heard()[0].message, msg::kill_focus);
    EXPECT_EQ(heard()[1].message, msg::destroy);
    EXPECT_FALSE(get_focus());
}

TEST_F(Messages, CaptureTakesEveryMouseMessage)
{
    Window frame = top(0, 0, 300, 200);
    Window a = child(frame, 0, 0, 50, 50);
    Window b = child(frame, 100, 0, 50, 50);
    hook() = [&](Window w, unsigned m, WParam, LParam) -> Result {
        // Capture is taken and given up from within the window's own mouse handling, as a control
        // that tracks a drag would do it.
        if (m == msg::left_down && w == a) set_capture(a);
        if (m == msg::left_up && w == a) release_capture();
        return -2;
    };
    plat::testing::press(a, {10, 10});
    plat::testing::move_pointer(b, {5, 5});
    plat::testing::release(b, {5, 5});
    plat::testing::run_until_idle();
    EXPECT_FALSE(get_capture());
    auto moves = heard_of(msg::mouse_move);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().window, a);
    // The pointer is over b, but the captor gets the message in its own client coordinates: b
    // starts 100 to the right of a in the same frame, so b's (5, 5) is (105, 5) for a.
    EXPECT_EQ(param_point(moves.back().lparam), (Point{105, 5}));
    auto ups = heard_of(msg::left_up);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].window, a);
    heard().clear();
    // With the capture released, the window under the pointer receives the press again.
    plat::testing::click(b, {5, 5});
    plat::testing::run_until_idle();
    EXPECT_EQ(heard_of(msg::left_down).at(0).window, b);
}

// The notice climbs from the clicked child through its ancestors, with the point converted for
// each receiver: (4, 5) in the leaf at (20, 20) is (24, 25) in mid, and mid at (10, 10) makes that
// (34, 35) in the frame. The high half of wparam carries the clicked child's id, here 7.
TEST_F(Messages, AClickNotifiesEveryParentWithItsPoint)
{
    Window frame = top(0, 0, 300, 200, style_popup | style_visible);
    Window mid = child(frame, 10, 10, 200, 150, 3244);
    Window leaf = child(mid, 20, 20, 50, 50, 7);
    plat::testing::click(leaf, {4, 5});
    plat::testing::run_until_idle();
    auto notices = heard_of(msg::parent_notify);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].window, mid);
    EXPECT_EQ(low_half(notices[0].wparam), unsigned(msg::left_down));
    EXPECT_EQ(high_half(notices[0].wparam), 7u);
    EXPECT_EQ(param_point(notices[0].lparam), (Point{24, 25}));
    EXPECT_EQ(notices[1].window, frame);
    EXPECT_EQ(param_point(notices[1].lparam), (Point{34, 35}));
    // notices come before the press itself
    std::size_t first_notice = 0, press = 0;
    // Positions are stored plus one, so that 0 can mean "not found". A press that was never heard
    // leaves 0 and fails the comparison; a missing notice is already caught by the size check
    // above.
    for (std::size_t i = 0; i < heard().size(); ++i) {
        if (heard()[i].message == msg::parent_notify && !first_notice) first_notice = i + 1;
        if (heard()[i].message == msg::left_down) press = i + 1;
    }
    EXPECT_LT(first_notice, press);
}

// For the class that asks, the second press arrives as left_double in place of left_down, giving
// one of each; the plain class gets two ordinary presses.
TEST_F(Messages, DoubleClicksOnlyForClassesThatAskAndWithinTime)
{
    Window frame = top(0, 0, 300, 200);
    Window plain = child(frame, 0, 0, 50, 50, 1);
    Window dbl = child(frame, 100, 0, 50, 50, 2, style_child | style_visible, "LogDbl");
    plat::testing::double_click(plain, {5, 5});
    plat::testing::double_click(dbl, {5, 5});
    plat::testing::run_until_idle();
    int plain_downs = 0, dbl_downs = 0, dbls = 0;
    for (auto& h : heard()) {
        plain_downs += h.window == plain && h.message == msg::left_down;
        dbl_downs += h.window == dbl && h.message == msg::left_down;
        dbls += h.window == dbl && h.message == msg::left_double;
    }
    EXPECT_EQ(plain_downs, 2);
    EXPECT_EQ(dbl_downs, 1);
    EXPECT_EQ(dbls, 1);
    heard().clear();
    // This click follows the completed double click at the same spot with no time passing, and
    // still counts as a plain press: a finished pair does not join with a third click. The next
    // click comes one millisecond past the limit, so it is plain as well, which makes two presses
    // in all.
    plat::testing::click(dbl, {5, 5});
    plat::testing::run_until_idle();
    plat::testing::advance(double_click_ms + 1);
    plat::testing::click(dbl, {5, 5});
    plat::testing::run_until_idle();
    EXPECT_EQ(heard_of(msg::left_double).size(), 0u);
    EXPECT_EQ(heard_of(msg::left_down).size(), 2u);
}

TEST_F(Messages, TimersFireByIdOnTheHeldClock)
{
    Window w = top(0, 0, 100, 100);
    set_timer(w, 0, 350);
    set_timer(w, 9, 100);
    // Timer 9 is due at 100, 200 and 300, and timer 0 first at 350, one millisecond later than
    // this. The ticks are in the log when advance returns, with no separate pump.
    plat::testing::advance(349);
    auto ticks = heard_of(msg::timer);
    ASSERT_EQ(ticks.size(), 3u);
    for (auto& t : ticks) EXPECT_EQ(t.wparam, 9u);
    plat::testing::advance(1);
    EXPECT_EQ(heard_of(msg::timer).size(), 4u);
    EXPECT_EQ(heard_of(msg::timer).back().wparam, 0u);
    // The answer tells whether there was a timer to stop, so a second kill of the same id gives 0.
    EXPECT_EQ(kill_timer(w, 9), 1);
    EXPECT_EQ(kill_timer(w, 9), 0);
    heard().clear();
    // The clock goes from 350 to 1350, and timer 0 is due at 700 and 1050; its next tick would be
    // at 1400.
    plat::testing::advance(1000);
    EXPECT_EQ(heard_of(msg::timer).size(), 2u);  // timer 0 only
    // restarting a timer starts its interval again
    heard().clear();
    set_timer(w, 0, 350);
    plat::testing::advance(300);
    // Setting the same id again replaces the running timer. The two advances make 600 ms, more
    // than the 350 ms interval, so without the restart a tick would have come.
    set_timer(w, 0, 350);
    plat::testing::advance(300);
    EXPECT_TRUE(heard_of(msg::timer).empty());
    // Timer 0 has 50 ms left here; destroying its window must take the timer with it, or the next
    // advance would log ticks.
    destroy_window(w);
    plat::testing::advance(1000);
    EXPECT_TRUE(heard_of(msg::timer).empty());
}

TEST_F(Messages, MessageTimeIsTheClockWhenQueued)
{
    Window w = top(0, 0, 100, 100);
    std::uint32_t at = tick_count();
    std::uint32_t seen = 0;
    hook() = [&](Window, unsigned m, WParam, LParam) -> Result {
        if (m == msg::user) seen = message_time();
        return -2;
    };
    post_message(w, msg::user);
    // The clock moves on between posting and handling, so a message_time that read the clock at
    // delivery would be 40 too late.
    advance_clock(40);
    plat::testing::run_until_idle();
    EXPECT_EQ(seen, at);
}

TEST_F(Messages, MovingThePointerUpdatesItsPositionAtOnce)
{
    Window w = top(50, 50, 200, 200, style_popup | style_visible);
    set_pointer_position({70, 80});
    // The position is known before any pumping, while the mouse_move message still waits. That
    // message holds client coordinates: (70, 80) less the window's corner at (50, 50) is (20, 30).
    EXPECT_EQ(pointer_position(), (Point{70, 80}));
    plat::testing::run_until_idle();
    auto moves = heard_of(msg::mouse_move);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].window, w);
    EXPECT_EQ(param_point(moves[0].lparam), (Point{20, 30}));
}

TEST_F(Messages, TheClassCursorShowsOverTheWindow)
{
    Cursor own = create_cursor(2, 2, {0xff000000u, 0, 0, 0xff000000u}, {0, 0});
    ASSERT_TRUE(own);
    register_class({"Spread", logging_proc, 0, {}, own, {}});
    Window frame = top(0, 0, 300, 200, style_popup | style_visible);
    Window grid = child(frame, 0, 0, 100, 100, 1, style_child | style_visible, "Spread");
    // Starting from the arrow proves that the move over the window brings in the class's cursor.
    // Below, set_cursor answers the cursor it replaces.
    set_cursor(stock_cursor(StockCursor::arrow));
    plat::testing::move_pointer(grid, {5, 5});
    plat::testing::run_until_idle();
    EXPECT_EQ(get_cursor(), own);
    EXPECT_EQ(set_cursor(stock_cursor(StockCursor::wait)), own);
    EXPECT_TRUE(is_stock_cursor(get_cursor(), StockCursor::wait));
}

TEST_F(Messages, F1AsksForHelpAndHelpGoesUpToTheParent)
{
    Window frame = top(0, 0, 300, 200);
    Window c = child(frame, 0, 0, 50, 50, 12);
    int asked_id = -1;
    Window asked_item;
    hook() = [&](Window w, unsigned m, WParam, LParam lp) -> Result {
        // Only the frame answers. The child that has the key gets -2 from the hook, and default
        // handling then hands the request to its parent, still naming the child and its id 12 as
        // the subject.
        if (m == msg::help && w == frame) {
            auto* info = reinterpret_cast<const HelpInfo*>(lp);
            asked_id = info->control_id;
            asked_item = info->item;
            return 1;
        }
        return -2;
    };
    plat::testing::key(c, key::f1);
    plat::testing::run_until_idle();
    EXPECT_EQ(asked_id, 12);
    EXPECT_EQ(asked_item, c);
}

TEST_F(Messages, QueryEndSessionIsAllowedByDefault)
{
    Window w = top(0, 0, 100, 100);
    // No hook is installed, so the 1 that lets the session end comes from default handling.
    EXPECT_EQ(send_message(w, msg::query_end_session), 1);
}

TEST_F(Messages, SetFontIsRemembered)
{
    Window w = top(0, 0, 100, 100);
    Font f = stock_font(StockFont::fixed);
    // Fonts travel through messages as their numeric id: in wparam when set, and as the result
    // when asked for.
    send_message(w, msg::set_font, WParam(f.id), 0);
    EXPECT_EQ(send_message(w, msg::get_font), Result(f.id));
}

// A new caret is hidden until show_caret. At (20, 30), 1 wide and 10 high, it covers column 20 in
// rows 30 to 39, so (20, 39) is black and (21, 30) stays white. Hiding it, and destroying it while
// shown, must both bring back the pixels beneath.
TEST_F(Messages, TheCaretShowsOverItsWindow)
{
    Window frame = top(0, 0, 300, 200, style_popup | style_visible);
    plat::testing::run_until_idle();
    create_caret(frame, 1, 10);
    set_caret_position({20, 30});
    EXPECT_EQ(plat::testing::client_pixel(frame, {20, 30}), rgb(255, 255, 255));
    show_caret(frame);
    EXPECT_EQ(plat::testing::client_pixel(frame, {20, 30}), rgb(0, 0, 0));
    EXPECT_EQ(plat::testing::client_pixel(frame, {20, 39}), rgb(0, 0, 0));
    EXPECT_EQ(plat::testing::client_pixel(frame, {21, 30}), rgb(255, 255, 255));
    EXPECT_EQ(get_caret_position(), (Point{20, 30}));
    hide_caret(frame);
    EXPECT_EQ(plat::testing::client_pixel(frame, {20, 30}), rgb(255, 255, 255));
    show_caret(frame);
    destroy_caret();
    EXPECT_EQ(plat::testing::client_pixel(frame, {20, 30}), rgb(255, 255, 255));
}

// Fixture for the scroll bars: a popup window with both bars, whose vertical range is 0 to 10 with
// the thumb at the top. The log is cleared at the end of SetUp, so codes() reports only what a
// test itself causes.
class ScrollBars : public LayerTest {
protected:
    Window w;
    const int bar = system_metric(Metric::scroll_bar_thickness);
    void SetUp() override
    {
        LayerTest::SetUp();
        w = top(0, 0, 200, 200, style_popup | style_visible | style_vscroll | style_hscroll);
        set_scroll_range(w, Bar::vertical, 0, 10, true);
        set_scroll_position(w, Bar::vertical, 0, true);
        plat::testing::run_until_idle();
        heard().clear();
    }
    // Scroll codes (and positions) heard, in order.
    std::vector<std::pair<unsigned, unsigned>> codes()
    {
        std::vector<std::pair<unsigned, unsigned>> out;
        for (auto& h : heard_of(msg::vscroll)) out.push_back({low_half(h.wparam), high_half(h.wparam)});
        return out;
    }
    // A point of the vertical bar, in screen coordinates.
    Point on_bar(int y) { return client_to_screen(w, {get_client_rect(w).right + bar / 2, y}); }
    void press_at(Point screen)
    {
        set_pointer_position(screen);
        plat::testing::press(Window{}, screen);
    }
};

// Each click gives its own code and then end, hence six entries for three clicks. The bar does not
// move its thumb for line or page codes, so the thumb is still at the top for the third click, and
// the test must set position 10 itself to get free track above it.
TEST_F(ScrollBars, ArrowsAndTrackGiveLineAndPageCodes)
{
    using namespace plat::scroll;
    Rect c = get_client_rect(w);
    Window none{};
    plat::testing::click(none, on_bar(c.bottom - 3));         // the lower arrow
    plat::testing::click(none, on_bar(2));                    // the upper arrow
    plat::testing::click(none, on_bar(c.bottom - bar - 20));  // the track below the thumb
    plat::testing::run_until_idle();
    auto got = codes();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].first, line_down);
    EXPECT_EQ(got[1].first, end);
    EXPECT_EQ(got[2].first, line_up);
    EXPECT_EQ(got[3].first, end);
    EXPECT_EQ(got[4].first, page_down);
    EXPECT_EQ(got[5].first, end);
    set_scroll_position(w, Bar::vertical, 10, true);
    heard().clear();
    plat::testing::click(none, on_bar(bar + 5));  // the track above the thumb, now at the bottom
    plat::testing::run_until_idle();
    ASSERT_FALSE(codes().empty());
    EXPECT_EQ(codes()[0].first, page_up);
}

TEST_F(ScrollBars, DraggingTheThumbTracksThenSetsThePosition)
{
    using namespace plat::scroll;
    Rect c = get_client_rect(w);
    Window none{};
    plat::testing::press(none, on_bar(bar + bar / 2));  // the thumb at position 0
    // The thumb is one bar thickness long, so between the two arrows it can travel the client
    // height less three thicknesses. With a height of 184 and a thickness of 16, say, that is 136;
    // a move of 68 is half of it and tracks position 5 of 0 to 10.
    plat::testing::move_pointer(none, on_bar(bar + bar / 2 + (c.bottom - 3 * bar) / 2));
    // Beyond the end of the bar the position is held at the top of the range, 10, and the release
    // there reports the same value.
    plat::testing::move_pointer(none, on_bar(c.bottom + 50));
    plat::testing::release(none, on_bar(c.bottom + 50));
    plat::testing::run_until_idle();
    auto got = codes();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], (std::pair<unsigned, unsigned>{thumb_track, 5}));
    EXPECT_EQ(got[1], (std::pair<unsigned, unsigned>{thumb_track, 10}));
    EXPECT_EQ(got[2], (std::pair<unsigned, unsigned>{thumb_position, 10}));
    EXPECT_EQ(got[3].first, end);
    EXPECT_EQ(get_scroll_position(w, Bar::vertical), 0);  // the window sets it itself
}

TEST_F(ScrollBars, AnEmptyRangeHidesTheBarAndGrowsTheClient)
{
    Rect before = get_client_rect(w);
    // A range whose ends are equal leaves nothing to scroll, so the bar goes away and the client
    // area gains its width. The window hears this as a single size message with the new width in
    // the low half of lparam.
    set_scroll_range(w, Bar::vertical, 0, 0, true);
    EXPECT_FALSE(scroll_bar_shown(w, Bar::vertical));
    EXPECT_EQ(get_client_rect(w).width(), before.width() + bar);
    ASSERT_EQ(heard_of(msg::size).size(), 1u);
    EXPECT_EQ(low_half(std::uintptr_t(heard_of(msg::size)[0].lparam)), unsigned(before.width() + bar));
    set_scroll_range(w, Bar::vertical, 0, 65535, true);
    EXPECT_TRUE(scroll_bar_shown(w, Bar::vertical));
    EXPECT_EQ(get_client_rect(w), before);
    // The call answers the previous position, 0, and holds the new one to the range: 70000 becomes
    // 65535, the largest value that 16 bits can carry.
    EXPECT_EQ(set_scroll_position(w, Bar::vertical, 70000, true), 0);
    EXPECT_EQ(get_scroll_position(w, Bar::vertical), 65535);
    // Starting at -1, outside the range, shows that both ends were really written.
    int lo = -1, hi = -1;
    get_scroll_range(w, Bar::vertical, lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 65535);
}

}  // namespace
