// Input the controls take: the wheel, the blinking caret, the older clipboard keys,
// the drop-down's keyed choice, and dialog navigation with Tab and Enter.
#include "platform/caret.h"
#include "platform/dialogs/navigation.h"
#include "tests/platform/controls/controls_fixture.h"

using namespace plat;
using namespace controls_test;

namespace {

// Exercises input that cuts across the control classes: wheel, caret blinking, clipboard chords, a
// drop-down closed from outside, and Tab and Enter in a dialog. Controls are mostly made and read
// through the typed functions, while wheel, keys and clicks go in as input and are run until idle,
// or pumped by hand where the navigation helper must see them first. The last tests check the
// typed interface itself: which styles can be combined or accepted, and what its functions return.
class Input : public ControlTest {};

TEST_F(Input, TheWheelScrollsListsEditsDropDownsAndWindowsWithBars)
{
    Window l = list::create({frame, 1, {10, 10, 110, 80}, style_visible | style_vscroll});
    for (int i = 0; i < 40; ++i) list::add_string(l, "item " + std::to_string(i));
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\n";
    Window e =
        edit::create({frame, 2, {120, 10, 220, 80}, style_visible | style_vscroll}, edit::Style::multiline, text);
    // An ordinary child window with a bar and a range, to show what the wheel does for a window
    // that is neither a list nor an edit.
    Window plain = child(frame, 230, 10, 100, 100, 3, style_child | style_visible | style_vscroll);
    set_scroll_range(plain, Bar::vertical, 0, 50, true);
    pt::run_until_idle();
    pt::wheel(l, {20, 20}, -1);  // towards the user: down
    pt::wheel(e, {20, 20}, -2);
    pt::wheel(plain, {20, 20}, -1);
    pt::run_until_idle();
    EXPECT_EQ(list::top_index(l), 3);
    EXPECT_EQ(edit::first_visible_line(e), 6);
    auto scrolls = layer_test::heard_of(msg::vscroll);
    int downs = 0;
    // The plain window is sent the same three lines as three line_down messages. Scrolls heard by
    // other windows are left out of the count.
    for (auto& h : scrolls) downs += h.window == plain && low_half(h.wparam) == scroll::line_down;
    EXPECT_EQ(downs, 3);
    // A notch the other way takes back the three lines, from 3 to 0.
    pt::wheel(l, {20, 20}, 1);
    pt::run_until_idle();
    EXPECT_EQ(list::top_index(l), 0);

    Window c = combo::create({frame, 4, {10, 120, 150, 120 + 80}});
    for (int i = 0; i < 30; ++i) combo::add_string(c, "choice " + std::to_string(i));
    combo::set_current(c, 0);
    combo::show_list(c, true);
    pt::run_until_idle();
    // The dropped list is a window of its own, so the wheel is aimed at it and the scroll position
    // is read from it, not from the combo box.
    Window dl = combo::list_window(c);
    pt::wheel(dl, {20, 10}, -1);
    pt::run_until_idle();
    EXPECT_EQ(get_scroll_position(dl, Bar::vertical), 3);
    combo::show_list(c, false);
}

TEST_F(Input, TheCaretBlinksAndShowsAfreshWhenItMoves)
{
    Window e = edit::create({frame, 1, {10, 10, 200, 34}}, edit::Style::auto_hscroll, "abc");
    set_focus(e);
    pt::run_until_idle();
    Point at = get_caret_position();
    // Looks at a pixel three below the caret's top. It holds the point by reference, so giving it
    // a new value further down moves the place it looks at.
    auto black_at_caret = [&] { return pt::client_pixel(e, {at.x, at.y + 3}) == rgb(0, 0, 0); };
    EXPECT_TRUE(black_at_caret());
    // The extra 10 ms carries the clock just past the first switch. The later steps are one full
    // blink each, so each check falls 10 ms after a switch: hidden, shown, hidden.
    pt::advance(caret_blink_ms + 10);
    EXPECT_FALSE(black_at_caret());
    pt::advance(caret_blink_ms);
    EXPECT_TRUE(black_at_caret());
    pt::advance(caret_blink_ms);
    EXPECT_FALSE(black_at_caret());
    // The caret is in its hidden phase here, so seeing it right after the move proves that moving
    // starts the blink afresh.
    pt::key(e, key::end);  // moving shows it at once
    pt::run_until_idle();
    // End moved the caret behind the "c", so the place to look at has to be read again.
    at = get_caret_position();
    EXPECT_TRUE(black_at_caret());
}

TEST_F(Input, TheOlderClipboardKeysCopyPasteAndCut)
{
    Window e = edit::create({frame, 1, {10, 10, 200, 34}}, edit::Style::auto_hscroll, "epochs");
    set_focus(e);
    edit::set_selection(e, 0, 3);
    // Holds the first key down while the second is struck, and lets the messages run before the
    // caller looks at the result.
    auto chord = [&](unsigned held, unsigned k) {
        pt::key_down(held);
        pt::key(e, k);
        pt::key_up(held);
        pt::run_until_idle();
    };
    chord(key::control, key::insert);
    EXPECT_EQ(clipboard_text(), "epo");
    EXPECT_EQ(get_window_text(e), "epochs");
    // Characters 3 to 6 are "chs". Cutting them leaves the caret at the end of "epo", where the
    // two pastes then add "chs" twice.
    edit::set_selection(e, 3, 6);
    chord(key::shift, key::del);
    EXPECT_EQ(clipboard_text(), "chs");
    EXPECT_EQ(get_window_text(e), "epo");
    chord(key::shift, key::insert);
    chord(key::shift, key::insert);
    EXPECT_EQ(get_window_text(e), "epochschs");
}

TEST_F(Input, ADropDownClosedByAClickElsewhereKeepsTheItemTheArrowsChose)
{
    Window c = combo::create({frame, 1, {10, 10, 150, 10 + 100}});
    for (const char* t : {"linear", "sigmoid", "tanh"}) combo::add_string(c, t);
    combo::set_current(c, 0);
    set_focus(c);
    combo::show_list(c, true);
    // With the list open, the arrows move the choice inside it, from 0 to 1 to 2.
    pt::key(c, key::down);
    pt::key(c, key::down);
    pt::run_until_idle();
    // This point is in the frame but outside both the combo box and its list, so the click closes
    // the list.
    pt::click(frame, {400, 300});
    pt::run_until_idle();
    EXPECT_FALSE(combo::list_shown(c));
    EXPECT_EQ(combo::current(c), 2);
    EXPECT_EQ(get_window_text(c), "tanh");
    // Two arrow steps make one notification, since the parent is told of the choice when the list
    // closes and not for each step.
    EXPECT_EQ(count_code(notify_selection_change), 1);
    // opened and closed again without keys: the choice stays
    combo::show_list(c, true);
    pt::click(frame, {400, 300});
    pt::run_until_idle();
    EXPECT_EQ(combo::current(c), 2);
}

// A window whose message loop lets the navigation helper see each message first.
class Navigation : public ControlTest {
protected:
    // Empties the queue, offering each message to the navigation helper first. One that it takes
    // is neither translated nor dispatched, so a Tab used to move the focus does not also reach
    // the control.
    void pump()
    {
        Message m;
        while (peek_message(m, Peek::remove)) {
            if (nav::dialog_message(frame, m)) continue;
            translate_message(m);
            dispatch_message(m);
        }
    }
};

TEST_F(Navigation, TabGoesRoundTheTabStopsAndEnterPressesTheDefaultButton)
{
    Window name = edit::create({frame, 1, {10, 10, 200, 34}});
    static_text::create({frame, 9, {10, 40, 200, 56}}, "not a stop");
    Window notes = edit::create({frame, 2, {10, 60, 200, 120}}, edit::Style::multiline | edit::Style::want_tab);
    Window disabled = button::create({frame, 3, {210, 10, 290, 34}}, "Later");
    enable_window(disabled, false);
    Window ok = button::create({frame, 4, {210, 40, 290, 64}}, "OK");
    Window cancel = button::create({frame, 5, {210, 70, 290, 94}}, "Cancel");
    // The stops follow the order of creation; the static text and the disabled button are passed
    // over.
    EXPECT_EQ(nav::tab_stops(frame), (std::vector<Window>{name, notes, ok, cancel}));
    nav::set_default_button(frame, ok);
    set_focus(name);
    std::vector<Window> seen;
    // Sends Tab, with Shift held around it to go backwards, pumps the queue, and notes where the
    // focus ended up.
    auto tab = [&](bool back) {
        if (back) pt::key_down(key::shift);
        pt::key_down(key::tab);
        pt::key_up(key::tab);
        if (back) pt::key_up(key::shift);
        pump();
        seen.push_back(get_focus());
    };
    tab(false);
    EXPECT_EQ(get_focus(), notes);
    // the multi-line edit that wants tabs takes Tab itself
    pt::key_down(key::tab);
    pt::key_up(key::tab);
    pump();
    EXPECT_EQ(get_focus(), notes);
    // Tab cannot leave the notes field, so the focus is moved on by hand.
    set_focus(ok);
    tab(false);
    tab(false);
    tab(true);
    // From OK, Tab goes to Cancel and then round to the first stop, name; Shift+Tab from there
    // goes back round to Cancel.
    EXPECT_EQ(seen, (std::vector<Window>{notes, cancel, name, cancel}));
    // Enter: the focused button, else the default one; a multi-line edit keeps Enter
    pt::key_down(key::enter);
    pt::key_up(key::enter);
    pump();
    set_focus(name);
    pt::key_down(key::enter);
    pt::key_up(key::enter);
    pump();
    auto cmds = commands();
    std::vector<int> clicked;
    for (auto& c : cmds)
        if (c.code == notify_click) clicked.push_back(c.id);
    // Cancel still had the focus for the first Enter, so button 5 was clicked. The second came
    // from the single-line name field and went to the default button, 4.
    EXPECT_EQ(clicked, (std::vector<int>{5, 4}));
    set_focus(notes);
    pt::key_down(key::enter);
    pt::key_up(key::enter);
    pump();
    // The count is still 2: Enter in the multi-line field pressed no button.
    EXPECT_EQ(count_code(notify_click), 2);
}

// True when a | b compiles for the two types. It turns a forbidden mix into a false value that a
// static_assert can check, where writing the mix itself would stop the build.
template <typename A, typename B>
concept Combinable = requires(A a, B b)
{
    a | b;
};

// The typed interface: style sets that cannot be mixed, and functions over the messages.
TEST_F(Input, AControlRefusesAnotherClassesStyleBits)
{
    static_assert(!std::is_convertible_v<list::Style, edit::Style>);
    static_assert(Combinable<edit::Style, edit::Style>);
    static_assert(!Combinable<edit::Style, list::Style>);
    // Raw bits get past the type checks above, so creation has to refuse them at run time. A
    // refused control comes back as an empty window, which converts to false.
    struct Case {
        const char* cls;
        std::uint32_t bits;
        bool made;
    } cases[] = {
        {edit_class, style_bits(edit::Style::multiline | edit::Style::read_only), true},
        {edit_class, style_bits(list::Style::extended), false},
        {list_class, style_bits(edit::Style::read_only), false},
        {button_class, style_bits(static_text::Style::centre), false},
        {static_class, style_bits(static_text::Style::right), true},
        {combo_class, style_bits(scroll_bar::Style::vertical), false},
        {scroll_bar_class, style_bits(scroll_bar::Style::vertical), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bool(make(c.cls, 1, {0, 0, 50, 20}, c.bits)), c.made) << c.cls << " " << c.bits;
}

TEST_F(Input, TypedFunctionsGiveWhatTheMessagesAnswer)
{
    // The extended style lets several items be selected at once, which the counts below need.
    Window l = list::create({frame, 1, {10, 10, 110, 80}}, list::Style::extended);
    list::add_string(l, "a");
    list::add_string(l, "b");
    list::add_string(l, "c");
    EXPECT_EQ(list::count(l), 3);
    EXPECT_EQ(list::text(l, 1), "b");
    // An index past the end gives an empty string.
    EXPECT_EQ(list::text(l, 7), "");
    // The answer tells whether the call worked, 1 or 0, and not which item was selected.
    EXPECT_EQ(list::set_selected(l, 2), 1);
    EXPECT_TRUE(list::is_selected(l, 2));
    // Index -1 means the whole list, so all three items end up selected, while index 9 below is
    // refused with 0.
    EXPECT_EQ(list::set_selected(l, -1, true), 1);
    EXPECT_EQ(list::selected_count(l), 3);
    EXPECT_EQ(list::set_selected(l, 9), 0);
    Window single = list::create({frame, 2, {120, 10, 220, 80}});
    list::add_string(single, "x");
    list::add_string(single, "y");
    EXPECT_EQ(list::set_selected(single, 1), 1);
    EXPECT_EQ(list::current(single), 1);
    // Taking the selection off the only selected item leaves a single-choice list with no current
    // item, shown as -1.
    EXPECT_EQ(list::set_selected(single, 1, false), 1);
    EXPECT_EQ(list::current(single), -1);

    Window e = edit::create({frame, 3, {10, 90, 200, 114}}, edit::Style::auto_hscroll, "rate");
    // Characters 1 to 3 of "rate" are "at"; putting "ou" in their place gives "roue".
    edit::set_selection(e, 1, 3);
    EXPECT_EQ(edit::selection(e), (edit::Selection{1, 3}));
    EXPECT_TRUE(edit::replace_selection(e, "ou"));
    EXPECT_EQ(get_window_text(e), "roue");
    EXPECT_TRUE(edit::can_undo(e));

    Window c = combo::create({frame, 4, {10, 130, 150, 230}});
    combo::add_string(c, "Linear");
    combo::add_string(c, "Radial");
    // The search ignores case: "radial" finds "Radial" at index 1.
    EXPECT_EQ(combo::find_exact(c, "radial"), 1);
    EXPECT_EQ(combo::set_current(c, 1), 1);
    EXPECT_EQ(combo::text(c, 0), "Linear");
    EXPECT_EQ(get_window_text(c), "Radial");

    Window sb = scroll_bar::create({frame, 5, {300, 10, 316, 200}}, scroll_bar::Style::vertical);
    scroll_bar::set_range(sb, 0, 40);
    EXPECT_EQ(scroll_bar::range(sb), (scroll_bar::Range{0, 40}));
    // The answer is the old position, 0. The new one is held to the range, so 99 becomes 40.
    EXPECT_EQ(scroll_bar::set_position(sb, 99), 0);
    EXPECT_EQ(scroll_bar::position(sb), 40);

    Window b = button::create({frame, 6, {320, 10, 400, 34}}, "Go");
    EXPECT_FALSE(button::pressed(b));
    // The button has the tab-stop style though the call does not ask for it, while the static text
    // below is made without it.
    EXPECT_TRUE(get_style(b) & style_tab_stop);
    EXPECT_FALSE(get_style(static_text::create({frame, 7, {0, 0, 10, 10}}, "x")) & style_tab_stop);
}

}  // namespace
