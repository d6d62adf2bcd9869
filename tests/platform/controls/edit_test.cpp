// Edit fields driven by typed keys and the mouse.
#include "platform/caret.h"
#include "platform/controls/control_kit.h"
#include "platform/screen.h"
#include "platform/scrollbar.h"
#include "tests/platform/controls/controls_fixture.h"

using namespace plat;
using namespace controls_test;

namespace {

// Drives edit fields with typed keys, mouse moves and direct messages, then compares text,
// selection, caret, clipboard and the commands the parent heard. Keys and clicks are followed by
// run_until_idle before their effects are checked, while send_message takes effect at once. The
// second half covers multi-line fields: wrapping, tabs, and whether text laid out key by key looks
// the same, and costs no more to measure, than it should.
class Edit : public ControlTest {
protected:
    std::pair<int, int> selection(Window e)
    {
        // The message writes through the two addresses, so {-1, -1} would mean that it filled in
        // nothing.
        int a = -1, b = -1;
        send_message(e, edit::messages::get_selection, WParam(&a), LParam(&b));
        return {a, b};
    }
};

TEST_F(Edit, TypedTextScrollsSidewaysAndTheFocusIsToldToTheParent)
{
    // The field is only 80 pixels wide, so the 41 characters typed below do not fit and the text
    // has to scroll.
    Window e = make(edit_class, 7, {10, 10, 90, 34}, style_bits(edit::Style::auto_hscroll), "", frame);
    pt::type_text(e, "a long value that is wider than the field");
    pt::run_until_idle();
    EXPECT_EQ(get_window_text(e), "a long value that is wider than the field");
    auto [a, b] = selection(e);
    // With nothing selected both ends are the caret's index, here 41, after the last character.
    EXPECT_EQ(a, 41);
    EXPECT_EQ(b, 41);
    // the caret stays inside the field: the text scrolled to follow it
    Point caret = get_caret_position();
    EXPECT_GT(caret.x, 0);
    EXPECT_LT(caret.x, get_client_rect(e).width());
    Window other = make(edit_class, 8, {10, 50, 90, 74});
    // Moving the focus to a second edit makes the first send its kill-focus code. The second
    // reports its own set-focus too, which is why the checks below look at the front of the list.
    set_focus(other);
    auto cmds = commands();
    // An assert rather than an expect, since front() on an empty vector is undefined.
    ASSERT_GE(cmds.size(), 2u);
    EXPECT_EQ(cmds.front().id, 7);
    EXPECT_EQ(cmds.front().code, unsigned(notify_edit_set_focus));
    EXPECT_EQ(cmds.front().from, e);
    EXPECT_EQ(count_code(notify_edit_kill_focus), 1);
}

TEST_F(Edit, WithoutSidewaysScrollingTypingStopsAtTheRightEdge)
{
    // At 30 pixels wide and without auto_hscroll, the field has no room for sixteen "w"s. The ones
    // that do not fit are refused with a beep, so the text ends up shorter than what was typed.
    Window e = make(edit_class, 7, {10, 10, 40, 34});
    pt::type_text(e, "wwwwwwwwwwwwwwww");
    pt::run_until_idle();
    EXPECT_LT(get_window_text(e).size(), 16u);
    EXPECT_GT(beep_count(), 0);
}

TEST_F(Edit, SelectCutPasteClearAndUndo)
{
    Window e = make(edit_class, 7, {10, 10, 200, 34}, style_bits(edit::Style::auto_hscroll), "12.5");
    set_focus(e);
    // An end of -1 stands for the end of the text, so 0 to -1 selects all four characters of
    // "12.5".
    send_message(e, edit::messages::set_selection, 0, -1);
    EXPECT_EQ(selection(e), (std::pair<int, int>{0, 4}));
    send_message(e, msg::copy);
    EXPECT_EQ(clipboard_text(), "12.5");
    // Home, then Shift+Right twice selects "12"; Ctrl+X cuts it
    pt::key(e, key::home);
    // Shift stays down across both Right keys, so the selection grows from the caret that Home put
    // at 0 instead of the caret just moving.
    pt::key_down(key::shift);
    pt::key(e, key::right);
    pt::key(e, key::right);
    pt::key_up(key::shift);
    pt::run_until_idle();
    EXPECT_EQ(selection(e), (std::pair<int, int>{0, 2}));
    pt::key_down(key::control);
    pt::key(e, 'X');
    pt::key_up(key::control);
    pt::run_until_idle();
    // The cut takes "12" out of "12.5" and replaces the "12.5" copied earlier on the clipboard.
    EXPECT_EQ(get_window_text(e), ".5");
    EXPECT_EQ(clipboard_text(), "12");
    EXPECT_EQ(send_message(e, edit::messages::can_undo), 1);
    send_message(e, msg::undo);
    EXPECT_EQ(get_window_text(e), "12.5");
    // Puts the caret after the last character, so the paste appends to the text.
    send_message(e, edit::messages::set_selection, 4, 4);
    put_on_clipboard("7\r\n");
    send_message(e, msg::paste);
    EXPECT_EQ(get_window_text(e), "12.57");  // a single line takes no line ends
    // Back removes the pasted "7", giving "12.5" again; Home and Delete then take the "1" at the
    // front, leaving "2.5".
    pt::key(e, key::back);
    pt::key(e, key::home);
    pt::key(e, key::del);
    pt::run_until_idle();
    EXPECT_EQ(get_window_text(e), "2.5");
    send_message(e, edit::messages::set_selection, 0, -1);
    send_message(e, msg::clear);
    EXPECT_EQ(get_window_text(e), "");
}

TEST_F(Edit, TheMouseSetsTheCaretAndDragsASelection)
{
    Window e = make(edit_class, 7, {10, 10, 200, 34}, style_bits(edit::Style::auto_hscroll), "abcdef");
    // The press at x = 2 falls before the first letter and sets the start at 0. The pointer at x =
    // 180 is far past the six letters, so the other end stops at 6.
    pt::press(e, {2, 10});
    pt::move_pointer(e, {180, 10});
    pt::release(e, {180, 10});
    pt::run_until_idle();
    EXPECT_EQ(get_focus(), e);
    EXPECT_EQ(selection(e), (std::pair<int, int>{0, 6}));
    // A click without a drag drops the selection and leaves just the caret, again held to the end
    // of the text.
    pt::click(e, {180, 10});
    pt::run_until_idle();
    EXPECT_EQ(selection(e), (std::pair<int, int>{6, 6}));
}

TEST_F(Edit, ANewWindowTextResetsTheSelectionAndUndo)
{
    Window e = make(edit_class, 7, {10, 10, 200, 34}, style_bits(edit::Style::auto_hscroll), "old");
    // The typed "x" gives the field something to undo, so the 0 from can_undo below shows that the
    // new text discarded it.
    pt::type_text(e, "x");
    pt::run_until_idle();
    set_window_text(e, "new");
    EXPECT_EQ(send_message(e, edit::messages::can_undo), 0);
    EXPECT_EQ(selection(e), (std::pair<int, int>{0, 0}));
}

TEST_F(Edit, AReadOnlyTextWindowScrollsByItsBarAndByLines)
{
    Window e = make(edit_class, 9, {10, 10, 210, 110},
                    style_vscroll | style_bits(edit::Style::multiline) | style_bits(edit::Style::read_only));
    std::string text;
    // Thirty lines that each end in a line break make 31 lines, the last one empty.
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
    set_window_text(e, text);
    EXPECT_EQ(send_message(e, edit::messages::line_count), 31);
    ASSERT_TRUE(scroll_bar_shown(e, Bar::vertical));
    int lo = 0, hi = 0;
    get_scroll_range(e, Bar::vertical, lo, hi);
    // The range ends at the last line that may stand at the top, so the rest of the 31 lines is
    // what fits in view: an end of 25 would mean 6 visible lines.
    int visible = 31 - hi;
    EXPECT_GT(visible, 3);
    // the down arrow of the bar scrolls one line
    Rect c = get_client_rect(e);
    // The client area leaves out the scroll bar, so 8 pixels past its right edge is on the bar,
    // and 4 pixels above the bottom is on the down arrow.
    pt::click(e, {c.width() + 8, c.height() - 4});
    pt::run_until_idle();
    EXPECT_EQ(send_message(e, edit::messages::first_visible_line), 1);
    // Asking for far more lines than there are stops at the end of the range, and the bar's
    // position follows the text.
    send_message(e, edit::messages::line_scroll, 0, 32000);
    EXPECT_EQ(send_message(e, edit::messages::first_visible_line), hi);
    EXPECT_EQ(get_scroll_position(e, Bar::vertical), hi);
    // typing, cutting and clearing change nothing; copying works
    pt::type_text(e, "zz");
    send_message(e, edit::messages::set_selection, 0, 6);
    send_message(e, msg::cut);
    send_message(e, msg::clear);
    pt::run_until_idle();
    EXPECT_EQ(get_window_text(e), text);
    send_message(e, msg::copy);
    EXPECT_EQ(clipboard_text(), "line 0");
}

TEST_F(Edit, ACutThatCannotReachTheClipboardKeepsTheText)
{
    Window e = make(edit_class, 7, {10, 10, 200, 34}, style_bits(edit::Style::auto_hscroll), "abc");
    send_message(e, edit::messages::set_selection, 0, -1);
    // Each clipboard step of a cut fails in turn. The text may go only once its copy is on the
    // clipboard, or the user would lose it. Lifting the fault at the end of a round keeps the next
    // round to one fault.
    for (auto fault : {ClipboardFault::Open, ClipboardFault::Empty, ClipboardFault::SetText}) {
        clipboard_inject_fault(fault);
        send_message(e, msg::cut);
        EXPECT_EQ(get_window_text(e), "abc");
        clipboard_inject_fault(fault, false);
    }
    // When the clipboard cannot be read, the paste must not put an empty string in place of the
    // text.
    clipboard_inject_fault(ClipboardFault::GetText);
    send_message(e, msg::paste);
    EXPECT_EQ(get_window_text(e), "abc");
}

}  // namespace

namespace {

using namespace plat;
using namespace controls_test;

// Adds a way to compare what two fields look like on the screen, for tests where equal text is not
// proof enough.
class MultiLine : public ControlTest {
protected:
    // Copies the window's pixels out of the screen row by row. Pictures of two windows can be
    // equal only if both have the same area, and whatever covers a window is in its picture too.
    std::vector<std::uint32_t> picture(Window w)
    {
        Size size;
        auto px = screen_pixels(size);
        std::vector<std::uint32_t> out;
        Rect r = get_window_rect(w);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(px[std::size_t(y) * std::size_t(size.width) + std::size_t(x)]);
        return out;
    }
};

TEST_F(MultiLine, EnterTypesANewLineAndTabOnlyWhereTheStyleAsks)
{
    // All three fields get the same keys, a, Enter, Tab, b, and differ only in style, so
    // differences in their text come from the style.
    Window notes = edit::create({frame, 1, {10, 10, 200, 100}}, edit::Style::multiline | edit::Style::want_tab);
    Window plain = edit::create({frame, 2, {10, 110, 200, 200}}, edit::Style::multiline);
    Window single = edit::create({frame, 3, {10, 210, 200, 234}}, edit::Style::auto_hscroll);
    for (Window e : {notes, plain, single}) {
        pt::type_text(e, "a");
        pt::key(e, key::enter);
        pt::key(e, key::tab);
        pt::type_text(e, "b");
        pt::run_until_idle();
    }
    // With want_tab both keys leave a character. Plain multi-line keeps the line break but not the
    // tab, and the single line keeps neither.
    EXPECT_EQ(get_window_text(notes), "a\n\tb");
    EXPECT_EQ(edit::line_count(notes), 2);
    EXPECT_EQ(get_window_text(plain), "a\nb");
    EXPECT_EQ(get_window_text(single), "ab");
    // the tab goes to the next stop: "b" is drawn well right of the line start
    Point caret = get_caret_position();
    (void)caret;
    // The loop left the focus in the single-line field, and the caret belongs to the focused one.
    // End then puts it after the "b" on the second row.
    set_focus(notes);
    pt::key(notes, key::end);
    pt::run_until_idle();
    // Without the tab the caret would stand about one letter from the left; more than eight
    // average widths shows that the tab was laid out as a jump.
    EXPECT_GT(get_caret_position().x, 8 * font_metrics(stock_font(StockFont::system)).average_width);
}

TEST_F(MultiLine, LinesWrapAtTheEdgeOrScrollSidewaysAsTheStyleSays)
{
    std::string long_line = "the error of the output layer falls as the epochs go by and the rate is kept";
    // Without auto_hscroll a multi-line field breaks the text at its right edge, here 140 pixels
    // wide; with it, the whole string stays one line.
    Window wrapped = edit::create({frame, 1, {10, 10, 150, 120}}, edit::Style::multiline, long_line);
    Window sideways =
        edit::create({frame, 2, {160, 10, 300, 120}}, edit::Style::multiline | edit::Style::auto_hscroll, long_line);
    EXPECT_GT(edit::line_count(wrapped), 2);
    EXPECT_EQ(edit::line_count(sideways), 1);
    // the caret at the end: inside the field for both, the sideways one scrolled
    for (Window e : {wrapped, sideways}) {
        set_focus(e);
        pt::key(e, key::end);
        pt::key_down(key::control);
        pt::key_up(key::control);
        // Setting the caret by index puts it after the last character, whichever row that falls
        // on.
        edit::set_selection(e, int(long_line.size()), int(long_line.size()));
        pt::run_until_idle();
        Point c = get_caret_position();
        EXPECT_GT(c.x, 0);
        EXPECT_LT(c.x, get_client_rect(e).width());
    }
    EXPECT_GT(get_caret_position().y, 0 - 1);
}

TEST_F(MultiLine, TypedTextIsLaidOutAsTheSameTextSetAtOnce)
{
    // rows laid out again piece by piece, key by key, equal a fresh layout
    std::string text =
        "Momentum carries the weights past small dips\nwhile a large rate may overshoot the "
        "minimum entirely and a tiny one crawls.\n\nEnd";
    // This field and the fresh one below are both 150 by 190 with a vertical bar, so they wrap at
    // the same width and their pictures can be compared.
    Window typed = edit::create({frame, 1, {10, 10, 160, 200}, style_visible | style_vscroll}, edit::Style::multiline);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A line break is typed as the Enter key, the rest one character at a time, so the rows
        // are laid out anew after each key.
        if (text[i] == '\n') pt::key(typed, key::enter);
        else pt::type_text(typed, std::string(1, text[i]));
    }
    pt::run_until_idle();
    // and a deletion that lets words climb back a row
    edit::set_selection(typed, 9, 17);
    pt::key(typed, key::back);
    pt::run_until_idle();
    // Makes the same change in the expected text: the eight characters from index 9 are "carries
    // ", the span from 9 to 17 that was selected and deleted.
    text.erase(9, 8);
    ASSERT_EQ(get_window_text(typed), text);
    Window fresh =
        edit::create({frame, 2, {200, 10, 350, 200}, style_visible | style_vscroll}, edit::Style::multiline, text);
    // With the focus on the frame neither field shows a caret, which would otherwise make the
    // pictures differ.
    set_focus(frame);
    pt::run_until_idle();
    EXPECT_EQ(edit::line_count(typed), edit::line_count(fresh));
    EXPECT_EQ(picture(typed), picture(fresh));
}

TEST_F(MultiLine, TypingAtTheEndOfALongTextMeasuresNoMoreThanInAShortOne)
{
    struct Case {
        edit::Style style;
        std::uint32_t window_style;
    } cases[] = {
        {edit::Style::auto_hscroll, 0},
        {edit::Style::multiline, style_vscroll},
        {edit::Style::multiline | edit::Style::auto_hscroll, style_vscroll},
    };
    std::string words;
    // Each word takes six bytes with its space, so the long text is 12000 bytes.
    for (int i = 0; i < 2000; ++i) words += "word" + std::to_string(i % 10) + " ";
    for (const Case& c : cases) {
        // Gives the number of bytes measured while ten letters and one Back are typed at the end
        // of the given text.
        auto cost = [&](const std::string& start) {
            Window e = edit::create({frame, 1, {10, 10, 300, 100}, style_visible | c.window_style}, c.style, start);
            set_focus(e);
            edit::set_selection(e, int(start.size()), int(start.size()));
            pt::run_until_idle();
            // Read only after the field has settled, so the first layout of the start text is not
            // counted.
            std::size_t before = kit::measured_bytes();
            pt::type_text(e, "abcdefghij");
            pt::key(e, key::back);
            pt::run_until_idle();
            std::size_t spent = kit::measured_bytes() - before;
            destroy_window(e);
            return spent;
        };
        std::size_t short_cost = cost("word "), long_cost = cost(words);
        EXPECT_LT(long_cost, short_cost + 2000) << int(c.style) << " " << short_cost << " " << long_cost;
        // Measuring the whole 12000-byte text even once would already break this bound, whatever
        // the short field cost.
        EXPECT_LT(long_cost, words.size()) << int(c.style);
    }
}

}  // namespace
