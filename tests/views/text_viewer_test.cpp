/*
 * Tests the text viewer: a record is bound to a row of the text window type, KagTextViewerCreate
 * makes the window and its viewer from it, and KagTextViewerOf finds the viewer again. Text goes
 * in through the record by replace, append and clear, while scrolling, sizing, mouse and keys go
 * to the window as messages. The tests then compare the viewer's counts and top line with the
 * scroll bar, the screen and the clipboard. Heights are built from the fixed font's line height
 * plus the scroll bar's thickness, so the expected line numbers hold for whatever font the screen
 * has.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/report.h"
#include "gui/kag_parameter.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/message.h"
#include "platform/metrics.h"
#include "platform/screen.h"
#include "platform/scrollbar.h"
#include "platform/services/clipboard.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/scale_setting.h"
#include "tests/support/sink_recorder.h"
#include "views/text_viewer.h"

namespace {

namespace pt = plat::testing;

KaParameter gTextRow{"test_text", nullptr, nullptr, kKaTextWindow, nullptr};
// A row of another type, for the test that the viewer's functions refuse such a record.
KaParameter gStringRow{"test_string", nullptr, nullptr, kKaString, nullptr};

// A viewer 10 lines high in a 400 x 300 window on the headless screen.
class TextViewer : public testing::Test {
protected:
    void SetUp() override
    {
        // The screen has to be in place before the font and the metrics below are asked for, as
        // the record's height is computed from them.
        pt::reset({640, 480});
        gInteractive = 1;
        plat::register_class(
            {"ViewerParent", plat::default_window_proc, 0, plat::stock_brush(plat::StockObject::white), {}, {}});
        plat::WindowSpec spec;
        spec.class_name = "ViewerParent";
        spec.style = plat::style_popup | plat::style_visible;
        spec.width = 400;
        spec.height = 300;
        parent = plat::create_window(spec);
        lineHeight = plat::font_metrics(plat::stock_font(plat::StockFont::fixed)).height;
        record = KagiAllocKagParameter();
        record->binding = &gTextRow;
        record->top = 5;
        record->width = 100;
        // The horizontal scroll bar takes its thickness out of the window, so it is added here to
        // leave exactly 10 lines for text.
        record->height = 10 * lineHeight + plat::system_metric(plat::Metric::scroll_bar_thickness);
        ASSERT_EQ(KagTextViewerCreate(record, parent, &width, &height), 1);
        viewer = KagTextViewerOf(record);
        ASSERT_NE(viewer, nullptr);
    }
    void TearDown() override
    {
        KagFreeAllParameters();
        pt::reset({640, 480});
        plat::close_screen();
    }
    void Scroll(unsigned code, unsigned pos = 0)
    {
        // Sends the message a scroll bar would send, with the code and the thumb position packed
        // into one parameter; the position matters for the thumb codes.
        plat::send_message(viewer->window, plat::msg::vscroll, plat::WParam(plat::make_param(code, pos)), 0);
    }
    static std::string Lines(int from, int count)
    {
        std::string text;
        // Each line ends in a line feed, so the results of consecutive calls can be appended to
        // each other without running two lines together.
        for (int i = from; i < from + count; ++i) text += "line " + std::to_string(i) + "\n";
        return text;
    }
    plat::Window parent;
    KagParameter* record = nullptr;
    // The viewer goes with its window: a test that destroys the window must create another and
    // fetch this pointer again before using it.
    KagTextViewer* viewer = nullptr;
    int lineHeight = 0, width = 0, height = 0;
};

TEST_F(TextViewer, CreatedAcrossTheWindowWithItsSizes)
{
    // The record's own width of 100 is replaced: the viewer spans the window's 400 less 10. The
    // width handed back adds 20 to that, and the height handed back is the record's top plus its
    // height.
    EXPECT_EQ(record->width, 390);
    EXPECT_EQ(width, 410);
    EXPECT_EQ(height, 5 + record->height);
    EXPECT_EQ(viewer->visibleLines, 10);
    EXPECT_EQ(record->control, viewer->window);
    EXPECT_EQ(viewer->capacity, 0u);
    // Window rectangles are in screen coordinates, so the parent's side border, half of what its
    // window is wider than its client area, comes on top of the 10 pixels of indent.
    EXPECT_EQ(plat::get_window_rect(viewer->window).left - plat::get_window_rect(parent).left,
              plat::get_client_rect(parent).left + 10 +
                  (plat::get_window_rect(parent).width() - plat::get_client_rect(parent).width()) / 2);
}

// At the desktop's scale the record's top, width and height are all the
// design's pixels: the viewer fills the window less 10 of them, and its
// lines are those its window holds.
TEST(TextViewerAtAScale, TheRecordsLengthsAreTheDesignsPixels)
{
    // The scale must be set before the reset that opens the screen, and the named object keeps it
    // until the test ends. That is why this test does without the fixture, whose SetUp opens a
    // screen first.
    const ScaleSetting setting("2");
    pt::reset({1280, 960});
    ASSERT_EQ(plat::scaled(1), 2);
    plat::register_class(
        {"ViewerParent", plat::default_window_proc, 0, plat::stock_brush(plat::StockObject::white), {}, {}});
    plat::WindowSpec spec;
    spec.class_name = "ViewerParent";
    spec.style = plat::style_popup | plat::style_visible;
    spec.width = 800;
    spec.height = 600;
    const plat::Window parent = plat::create_window(spec);
    const int client = plat::get_client_rect(parent).width();
    const int line = plat::font_metrics(plat::stock_font(plat::StockFont::fixed)).height;
    const int bar = plat::system_metric(plat::Metric::scroll_bar_thickness);
    KagParameter* record = KagiAllocKagParameter();
    record->binding = &gTextRow;
    record->top = 5;
    record->width = 100;
    record->height = 100;
    int width = 0, height = 0;
    ASSERT_EQ(KagTextViewerCreate(record, parent, &width, &height), 1);
    const KagTextViewer* viewer = KagTextViewerOf(record);
    ASSERT_NE(viewer, nullptr);
    // The record keeps design pixels while the window and the sizes handed back are screen pixels.
    // A client area 800 wide is 400 in the design, so the record gets 390 and the window 780; the
    // indent of 10 becomes 20, the top of 5 becomes 10, and the height handed back is 2 * (5 +
    // 100) = 210.
    EXPECT_EQ(record->width, plat::unscaled(client) - 10);
    const plat::Rect r = plat::get_window_rect(viewer->window);
    const plat::Point at = plat::screen_to_client(parent, {r.left, r.top});
    EXPECT_EQ(at.x, 20);
    EXPECT_EQ(at.y, 10);
    EXPECT_EQ(r.width(), plat::scaled(record->width));
    EXPECT_EQ(r.height(), 200);
    EXPECT_EQ(width, plat::scaled(record->width + 20));
    EXPECT_EQ(height, 210);
    // The scroll bar and the line height are already screen pixels, so they go with the scaled
    // 200, not with the record's 100.
    EXPECT_EQ(viewer->visibleLines, (200 - bar) / line);
    KagFreeAllParameters();
    pt::reset({640, 480});
    plat::close_screen();
}

TEST_F(TextViewer, BufferGrowsInHundredsOnlyWhenTheTextNoLongerFits)
{
    struct Case {
        std::size_t first, second, capacityAfter;
    };
    // The buffer must hold the text and its closing null. 250 + 50 characters need 301 bytes and
    // go to 400, while 250 + 48 need 299 and stay at 300; 99 just fit into 100, and one more makes
    // it 200.
    for (const Case& c : {Case{250, 50, 400}, Case{250, 48, 300}, Case{0, 99, 100}, Case{99, 1, 200}}) {
        // Clearing also gives up the capacity: the second round expects 300 after its first append
        // although the round before ended at 400.
        KagTextViewerClearText(record);
        ASSERT_EQ(KagTextViewerAppendText(record, std::string(c.first, 'a').c_str()), 1);
        if (c.first) {
            EXPECT_EQ(viewer->capacity, (c.first / 100 + 1) * 100);
        }
        // Remembered so that the case which stays at 300 can show that the buffer was neither
        // moved nor copied.
        const char* before = viewer->text.empty() ? nullptr : viewer->text.data();
        ASSERT_EQ(KagTextViewerAppendText(record, std::string(c.second, 'b').c_str()), 1);
        EXPECT_EQ(viewer->capacity, c.capacityAfter) << c.first << "+" << c.second;
        if (c.capacityAfter == 300) {
            EXPECT_EQ(viewer->text.data(), before) << "appended in place";
        }
        EXPECT_EQ(std::string(viewer->text.data()), std::string(c.first, 'a') + std::string(c.second, 'b'));
    }
}

TEST_F(TextViewer, LinesCountedWithOrWithoutTheFinalLineFeed)
{
    struct Case {
        const char* text;
        int lines, longest;
    };
    // A final line feed closes the last line and does not open another, so "g" and "g\n" both make
    // three lines. Two bare line feeds are two empty lines, and the longest is then 0.
    for (const Case& c : {Case{"ab\ncdef\ng", 3, 4}, Case{"ab\ncdef\ng\n", 3, 4}, Case{"", 0, 0}, Case{"\n\n", 2, 0}}) {
        ASSERT_EQ(KagTextViewerReplaceText(record, c.text), 1);
        EXPECT_EQ(viewer->lineCount, c.lines) << c.text;
        EXPECT_EQ(viewer->longestLine, c.longest) << c.text;
        // The line feeds count as characters here, though not in the longest line.
        EXPECT_EQ(viewer->charCount, std::strlen(c.text));
    }
    int lo = 0, hi = 0;
    KagTextViewerReplaceText(record, Lines(0, 25).c_str());
    plat::get_scroll_range(viewer->window, plat::Bar::vertical, lo, hi);
    // The range ends at the last top line that still fills the window: 25 lines less the 10
    // visible.
    EXPECT_EQ(hi, 15);
}

TEST_F(TextViewer, AppendKeepsTheEndInViewOnlyWhenTheUserWasThere)
{
    KagTextViewerAppendText(record, Lines(0, 10).c_str());
    EXPECT_EQ(viewer->topLine, 0);
    // The ten lines before just filled the window, so its top was also its end; with 15 lines the
    // view follows to 15 - 10 = 5.
    KagTextViewerAppendText(record, Lines(10, 5).c_str());
    EXPECT_EQ(viewer->topLine, 5);
    EXPECT_EQ(plat::get_scroll_position(viewer->window, plat::Bar::vertical), 5);
    // One line up from 5 is enough to count as having left the end, so the next append may
    // lengthen the text but must not move the view.
    Scroll(plat::scroll::line_up);
    EXPECT_EQ(viewer->topLine, 4);
    KagTextViewerAppendText(record, Lines(15, 5).c_str());
    EXPECT_EQ(viewer->topLine, 4) << "scrolled up: the view stays";
}

TEST_F(TextViewer, ScrollRequestsMoveWithinTheText)
{
    KagTextViewerReplaceText(record, Lines(0, 25).c_str());
    struct Step {
        unsigned code, pos;
        int top;
    };
    // The steps build on each other, so their order matters. With 25 lines and 10 visible the top
    // line stays within 0 to 15: a page down from 1 gives 11, the next would give 21 and stops at
    // 15, and a page up from 5 stops at 0. Dragging the thumb to 9 leaves the view at 7, since
    // only the final thumb position moves it.
    const Step steps[] = {
        {plat::scroll::line_up, 0, 0},        {plat::scroll::line_down, 0, 1},   {plat::scroll::page_down, 0, 11},
        {plat::scroll::page_down, 0, 15},     {plat::scroll::line_down, 0, 15},  {plat::scroll::page_up, 0, 5},
        {plat::scroll::page_up, 0, 0},        {plat::scroll::bottom, 0, 15},     {plat::scroll::top, 0, 0},
        {plat::scroll::thumb_position, 7, 7}, {plat::scroll::thumb_track, 9, 7}, {plat::scroll::end, 0, 7},
    };
    for (const Step& s : steps) {
        Scroll(s.code, s.pos);
        EXPECT_EQ(viewer->topLine, s.top) << "code " << s.code;
    }
}

TEST_F(TextViewer, PaintsTheTextFromTheTopLine)
{
    // Counts the pixel rows with a dark pixel in the top three lines of the window, looking at the
    // first 60 columns. Pending paints are run first, or the picture would show the text from
    // before the last change.
    auto darkRows = [&] {
        pt::run_until_idle();
        plat::Size size;
        const std::vector<std::uint32_t> pixels = plat::screen_pixels(size);  // one picture, not one per probe
        const plat::Point origin = plat::client_to_screen(viewer->window, {0, 0});
        int rows = 0;
        for (int y = 0; y < 3 * lineHeight; ++y) {
            bool dark = false;
            for (int x = 0; x < 60 && !dark; ++x) {
                const std::size_t at = std::size_t(origin.y + y) * std::size_t(size.width) + std::size_t(origin.x + x);
                dark = plat::red_of(pixels[at]) < 128;
            }
            rows += dark;
        }
        return rows;
    };
    EXPECT_EQ(darkRows(), 0);
    KagTextViewerReplaceText(record, ("MMMM\n\n\n\n" + std::string(12 * 5, 'M')).c_str());
    for (int i = 0; i < 11; ++i) KagTextViewerAppendText(record, "\nMMMM");
    EXPECT_EQ(viewer->topLine, 6) << "the appends kept the end in view";
    Scroll(plat::scroll::top);
    EXPECT_GT(darkRows(), 0);
    Scroll(plat::scroll::line_down);
    EXPECT_EQ(darkRows(), 0) << "lines 1 to 3 are empty";
}

TEST_F(TextViewer, WrongTypeRefusedAndFailedAllocationChangesNothing)
{
    KagTextViewerReplaceText(record, "kept");
    plat::destroy_window(viewer->window);
    EXPECT_EQ(KagTextViewerOf(record), nullptr) << "the viewer goes with its window";
    EXPECT_EQ(KagTextViewerAppendText(record, "x"), 0);
    // The record outlives its viewer and can be given a new one, which starts without the old
    // text.
    ASSERT_EQ(KagTextViewerCreate(record, parent, &width, &height), 1);
    viewer = KagTextViewerOf(record);
    KagTextViewerReplaceText(record, "kept");
    // Without a screen the reports reach the sink.
    plat::close_screen();
    SinkRecorder rec;
    KagParameter* other = KagiAllocKagParameter();
    other->binding = &gStringRow;
    // The type of the bound row decides, before the view pointer is used; otherwise these calls
    // would change the text of the real viewer, which is compared at the end.
    other->view = viewer;  // even pointing at a viewer, the wrong type is refused
    EXPECT_EQ(KagTextViewerReplaceText(other, "lost"), 0);
    EXPECT_EQ(KagTextViewerAppendText(other, "lost"), 0);
    KagTextViewerClearText(other);
    ASSERT_EQ(rec.shown.size(), 3u);
    EXPECT_EQ(rec.shown[0].text, "KagTextViewerReplaceText: called for a KagParameter which isn't a KAG_TEXTVIEWER");
    EXPECT_EQ(rec.shown[1].text, "KagTextViewerAppendText: called for a KagParameter which isn't a KAG_TEXTVIEWER");
    EXPECT_EQ(rec.shown[2].text, "KagTextViewerClearText: called for a KagParameter which isn't a KAG_TEXTVIEWER");
    EXPECT_EQ(rec.shown[0].kind, MessageKind::Error);
    EXPECT_STREQ(viewer->text.data(), "kept");

    rec.shown.clear();
    const std::size_t capacity = viewer->capacity;
    // Rounded up to the next hundred, SIZE_MAX would wrap in 64 bits to 84, a small buffer posing
    // as a huge one. The request has to fail with text and capacity as they were.
    EXPECT_EQ(KagTextViewerAllocSpace(viewer, SIZE_MAX), 0);
    EXPECT_EQ(viewer->capacity, capacity) << "no capacity without its buffer";
    EXPECT_STREQ(viewer->text.data(), "kept");
    ASSERT_EQ(rec.shown.size(), 1u);
    EXPECT_EQ(rec.shown[0].text, "KagTextViewerAllocSpace failed to allocate space");
    EXPECT_EQ(rec.shown[0].kind, MessageKind::Status);
    // After the failure the viewer still works: 450 is rounded up to 500 and the text is carried
    // over into the larger buffer.
    EXPECT_EQ(KagTextViewerAllocSpace(viewer, 450), 1);
    EXPECT_EQ(viewer->capacity, 500u);
    EXPECT_STREQ(viewer->text.data(), "kept");
}

// The viewer follows its window: a taller one shows more lines, a shorter
// one fewer, and the end stays in view when the user was looking at it;
// the scroll ranges follow too.
TEST_F(TextViewer, VisibleLinesAndRangesFollowEverySizeChange)
{
    const int bar = plat::system_metric(plat::Metric::scroll_bar_thickness);
    KagTextViewerAppendText(record, Lines(0, 30).c_str());
    ASSERT_EQ(viewer->topLine, 20);
    struct Case {
        int lines;          // the window's height in lines
        bool scrolledUp;    // the user scrolled to the top first
        int top, rangeEnd;  // then
    };
    // Each case starts from the state the one before left. Of 30 lines, a window of 20 leaves 10
    // above the end and one of 5 leaves 25; after scrolling up the top stays 0 while the range
    // still changes to 30 - 12 = 18. At 40 lines everything fits, so both the range and the top
    // line are 0.
    const Case cases[] = {
        {20, false, 10, 10}, {5, false, 25, 25}, {12, true, 0, 18}, {5, true, 0, 25}, {40, false, 0, 0}};
    for (const Case& c : cases) {
        if (c.scrolledUp) Scroll(plat::scroll::top);
        // The bar's thickness is added again, as in SetUp, so that the window holds the given
        // number of whole lines.
        plat::move_window(viewer->window, 10, 5, 390, c.lines * lineHeight + bar, true);
        pt::run_until_idle();
        EXPECT_EQ(viewer->visibleLines, c.lines) << c.lines << " lines high";
        EXPECT_EQ(viewer->topLine, c.top) << c.lines << (c.scrolledUp ? " scrolled up" : " at the end");
        int lo = 0, hi = 0;
        plat::get_scroll_range(viewer->window, plat::Bar::vertical, lo, hi);
        EXPECT_EQ(hi, c.rangeEnd) << c.lines;
        EXPECT_EQ(plat::get_scroll_position(viewer->window, plat::Bar::vertical), c.top) << c.lines;
    }
    const int columns = viewer->visibleColumns;
    plat::move_window(viewer->window, 10, 5, 200, 5 * lineHeight + bar, true);
    pt::run_until_idle();
    EXPECT_LT(viewer->visibleColumns, columns) << "a narrower window shows fewer columns";
}

// A user selects the text with the mouse, as in any log, and copies it with
// Ctrl+C, Ctrl+Insert or Edit > Copy; Ctrl+Home and Ctrl+End go to the start
// and to the end.
TEST_F(TextViewer, TextIsSelectedByMouseAndCopiedAndCtrlHomeEndMove)
{
    KagTextViewerReplaceText(record, "first line\r\nsecond line\r\nthird\r\n");
    const int cw = plat::font_metrics(plat::stock_font(plat::StockFont::fixed)).average_width;
    // A lambda with a result cannot use ASSERT_TRUE, which returns nothing, so a clipboard that
    // does not open reads as empty text and fails the comparison at the call.
    const auto clipboard = [] {
        std::string text;
        if (plat::clipboard_open()) {
            plat::clipboard_get_text(text);
            plat::clipboard_close();
        }
        return text;
    };
    const auto put = [](const char* text) {
        ASSERT_TRUE(plat::clipboard_open());
        plat::clipboard_empty();
        plat::clipboard_set_text(text);
        plat::clipboard_close();
    };
    // From "line" of the first line to "sec" of the second.
    pt::press(viewer->window, {6 * cw + 1, lineHeight / 2});
    pt::run_until_idle();
    pt::move_pointer(viewer->window, {3 * cw + 1, lineHeight + lineHeight / 2});
    pt::release(viewer->window, {3 * cw + 1, lineHeight + lineHeight / 2});
    pt::run_until_idle();
    EXPECT_EQ(plat::get_focus(), viewer->window) << "a click gives the viewer the keyboard";
    // The line end lies inside the selection and comes out as the CR LF it was put in as.
    EXPECT_EQ(KagTextViewerSelectedText(viewer), "line\r\nsec");
    struct Route {
        const char* what;
        void (*copy)(plat::Window w);
    };
    // The lambdas capture nothing, so they fit a plain function pointer and get the window as an
    // argument. Control is pressed and released around each key so that it does not stay down for
    // the next route.
    const Route routes[] = {
        {"Ctrl+C",
         [](plat::Window w) {
             pt::key_down(plat::key::control);
             pt::key(w, 'C');
             pt::key_up(plat::key::control);
         }},
        {"Ctrl+Insert",
         [](plat::Window w) {
             pt::key_down(plat::key::control);
             pt::key(w, plat::key::insert);
             pt::key_up(plat::key::control);
         }},
        {"the copy command", [](plat::Window w) { plat::send_message(w, plat::msg::copy); }},
    };
    for (const Route& r : routes) {
        // The old text is put back each time; otherwise a route that copies nothing would pass on
        // the result of the one before.
        put("old");
        r.copy(viewer->window);
        pt::run_until_idle();
        EXPECT_EQ(clipboard(), "line\r\nsec") << r.what;
    }
    // The selection is drawn on its own colours, the rest on white.
    EXPECT_LT(plat::red_of(pt::client_pixel(viewer->window, {cw, lineHeight + 1})), 128);
    EXPECT_EQ(plat::red_of(pt::client_pixel(viewer->window, {cw, 1})), 255);

    // Shift+click extends it; a plain click empties it, and a copy of nothing leaves the clipboard.
    pt::key_down(plat::key::shift);
    // The start of the selection stays at "line" and its end moves to column 2 of the third row,
    // so "th" is the last part taken.
    pt::click(viewer->window, {2 * cw + 1, 2 * lineHeight + lineHeight / 2});
    pt::key_up(plat::key::shift);
    pt::run_until_idle();
    EXPECT_EQ(KagTextViewerSelectedText(viewer), "line\r\nsecond line\r\nth");
    pt::advance(1000);
    pt::click(viewer->window, {cw + 1, lineHeight / 2});
    pt::run_until_idle();
    EXPECT_EQ(KagTextViewerSelectedText(viewer), "");
    put("kept");
    plat::send_message(viewer->window, plat::msg::copy);
    EXPECT_EQ(clipboard(), "kept");

    KagTextViewerReplaceText(record, Lines(0, 40).c_str());
    Scroll(plat::scroll::line_down);
    struct Move {
        unsigned key;
        int top;
    };
    for (const Move& m : {Move{plat::key::end, 30}, Move{plat::key::home, 0}, Move{plat::key::end, 30}}) {
        pt::key_down(plat::key::control);
        pt::key(viewer->window, m.key);
        pt::key_up(plat::key::control);
        pt::run_until_idle();
        EXPECT_EQ(viewer->topLine, m.top) << m.key;
        EXPECT_EQ(plat::get_scroll_position(viewer->window, plat::Bar::vertical), m.top) << m.key;
    }
}

// In the proportional font of prose the sideways range is the widest line
// in average character widths: a line of narrow letters needs fewer columns
// than it has letters, one of wide letters more.
TEST_F(TextViewer, ProseIsMeasuredInItsOwnFont)
{
    KagTextViewerUseProseFont(record);
    const plat::TextMetrics prose = plat::font_metrics(plat::stock_font(plat::StockFont::system));
    // Changing the font changes the line height, so the number of visible lines is worked out anew
    // from the same window height.
    EXPECT_EQ(viewer->visibleLines,
              (record->height - plat::system_metric(plat::Metric::scroll_bar_thickness)) / prose.height);
    KagTextViewerReplaceText(record, (std::string(60, 'i') + "\r\n").c_str());
    EXPECT_LT(viewer->longestLine, 60);
    KagTextViewerReplaceText(record, (std::string(60, 'W') + "\r\n").c_str());
    EXPECT_GT(viewer->longestLine, 60);
    EXPECT_EQ(viewer->lineCount, 1) << "CR LF ends one line";
    // Kept as the measure for the appends below, which must arrive at the same width for the same
    // 60 letters.
    const int wide = viewer->longestLine;
    // Appended line by line, the widest line counts, and a line that grows
    // is measured again.
    KagTextViewerClearText(record);
    KagTextViewerAppendText(record, "iii\r\n");
    KagTextViewerAppendText(record, std::string(60, 'W').c_str());
    // This closes the wide line and starts a short one; the widest line so far must survive that.
    KagTextViewerAppendText(record, "\r\niii");
    EXPECT_EQ(viewer->longestLine, wide);
    // The letters join the unfinished "iii", so the width has to be taken from the whole line,
    // which now has 123 characters, and it becomes the new widest.
    KagTextViewerAppendText(record, std::string(120, 'W').c_str());
    EXPECT_GT(viewer->longestLine, wide);
}

}  // namespace
