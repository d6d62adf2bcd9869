// The message pane of Input Selection, which the designers write their
// reports to, on the headless screen: each line shows as it is written, the
// pane follows its window's size with the end in view, its text is selected
// and copied as a log's is, and every report line stands on its own line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "design/kry_messages.h"
#include "design/kry_search.h"
#include "engine/cases/pattern_set.h"
#include "gui/registry_settings.h"
#include "gui/window_list.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/metrics.h"
#include "platform/screen.h"
#include "platform/scrollbar.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/text_viewer.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

class ReportPaneScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-report-pane-", folder), 0);
        ASSERT_TRUE(ChooseMenuItem("&Patterns/&Input Selection..."));
        pane = KagFindParameter("kry_messages");
        ASSERT_NE(pane, nullptr);
        viewer = KagTextViewerOf(pane);
        ASSERT_NE(viewer, nullptr);
        window = KagWindowHandleByName(pane->location);
        ASSERT_TRUE(plat::is_window(window));
        KryClearMessages();
    }
    void TearDown() override
    {
        KryClearMessages();
        gKryDetailShown = 0;
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gPatternsModified = gNetworkModified = 0;
        StopTestWorkbench(folder);
    }
    int LineHeight() const
    {
        return plat::font_metrics(plat::stock_font(viewer->prose ? plat::StockFont::system : plat::StockFont::fixed))
            .height;
    }
    // Whether the row of the pane's line (0 the top one shown) has dark pixels
    // on the screen as it is now, without any painting left to run.
    bool LineInkedOnScreen(int line) const
    {
        const plat::Point origin = plat::client_to_screen(viewer->window, {0, 0});
        const int h = LineHeight();
        for (int y = line * h + 1; y < (line + 1) * h - 1; ++y)
            for (int x = 2; x < 80; ++x)
                if (plat::red_of(plat::testing::screen_pixel({origin.x + x, origin.y + y})) < 128) return true;
        return false;
    }
    bool EndInView() const { return viewer->topLine + viewer->visibleLines >= viewer->lineCount; }
    fs::path folder;
    KagParameter* pane = nullptr;
    KagTextViewer* viewer = nullptr;
    plat::Window window;
};

// Each line is on the screen once written, though nothing else repaints
// during a long search; the pane keeps the newest in view.
TEST_F(ReportPaneScreen, EachLineShowsAsItIsWritten)
{
    EXPECT_TRUE(viewer->prose) << "the report's prose is drawn in the proportional font";
    for (int i = 0; i < 3 * viewer->visibleLines; ++i) {
        KryAddMessage("Generation " + std::to_string(i + 1) + ": error 0.25\r\n");
        const int last = viewer->lineCount - 1 - viewer->topLine;
        ASSERT_TRUE(LineInkedOnScreen(last)) << "line " << i + 1 << " is shown as it is written";
        ASSERT_TRUE(EndInView()) << "line " << i + 1;
    }
}

// A taller window shows more lines, a shorter one fewer, and the last line
// stays in view in both; scrolled up, the user's place stays.
TEST_F(ReportPaneScreen, ThePaneFollowsItsWindowsSize)
{
    for (int i = 0; i < 60; ++i) KryAddMessage("Line " + std::to_string(i + 1) + "\r\n");
    DriveWorkbench();
    const plat::Rect outer = plat::get_window_rect(window);
    const plat::Point at = plat::screen_to_client(plat::get_parent(window), {outer.left, outer.top});
    struct Size {
        int extra;  // pixels added to the window's height
        bool more;  // it shows more lines than at first
    };
    const int first = viewer->visibleLines;
    for (const Size s : {Size{200, true}, Size{-60, false}, Size{120, true}}) {
        plat::move_window(window, at.x, at.y, outer.width(), outer.height() + s.extra, true);
        DriveWorkbench();
        const plat::Rect pane = plat::get_window_rect(viewer->window);
        EXPECT_LE(pane.bottom, plat::get_window_rect(window).bottom) << s.extra << ": the pane lies in its window";
        EXPECT_EQ(s.more, viewer->visibleLines > first) << s.extra;
        EXPECT_TRUE(EndInView()) << s.extra;
        EXPECT_TRUE(LineInkedOnScreen(viewer->lineCount - 1 - viewer->topLine)) << s.extra << ": the last line shows";
        int lo = 0, hi = 0;
        plat::get_scroll_range(viewer->window, plat::Bar::vertical, lo, hi);
        EXPECT_EQ(hi, viewer->lineCount - viewer->visibleLines) << s.extra;
    }
    // Scrolled to the start, a new line leaves the user's place.
    plat::set_focus(viewer->window);
    pt::key_down(plat::key::control);
    pt::key(viewer->window, plat::key::home);
    pt::key_up(plat::key::control);
    DriveWorkbench();
    EXPECT_EQ(viewer->topLine, 0) << "Ctrl+Home";
    KryAddMessage("Line 61\r\n");
    EXPECT_EQ(viewer->topLine, 0) << "scrolled up: the view stays";
    pt::key_down(plat::key::control);
    pt::key(viewer->window, plat::key::end);
    pt::key_up(plat::key::control);
    DriveWorkbench();
    EXPECT_TRUE(EndInView()) << "Ctrl+End";
    KryAddMessage("Line 62\r\n");
    EXPECT_TRUE(EndInView()) << "at the end, a new line is followed";
}

// The user drags over the text and copies it with Ctrl+C.
TEST_F(ReportPaneScreen, ItsTextIsSelectedAndCopied)
{
    KryAddMessage("The search has finished.\r\nThe best network is Good.\r\n");
    DriveWorkbench();
    const int h = LineHeight();
    pt::advance(1000);
    pt::press(viewer->window, {1, h / 2});
    DriveWorkbench();
    pt::move_pointer(viewer->window, {300, h + h / 2});
    pt::release(viewer->window, {300, h + h / 2});
    DriveWorkbench();
    pt::key_down(plat::key::control);
    pt::key(viewer->window, 'C');
    pt::key_up(plat::key::control);
    DriveWorkbench();
    EXPECT_EQ(ClipboardText(), "The search has finished.\r\nThe best network is Good.");
}

// A trial's line starts a line of its own, also the first trial of a kind
// after another kind's lines.
TEST_F(ReportPaneScreen, EveryTrialLineStandsOnItsOwnLine)
{
    OpenIrisWithPerceptron(folder, 3);
    // Opening a set may rebuild the windows: the pane is looked up again.
    ASSERT_TRUE(ChooseMenuItem("&Patterns/&Input Selection..."));
    viewer = KagTextViewerOf(pane);
    ASSERT_NE(viewer, nullptr);
    gKryDetailShown = 1;
    KryAddMessage("Searching...\r\n");
    KryLogTrial(1, 0, 0.471368);
    KryLogTrial(0, 0, 0.4);
    KryLogTrial(1, 2, 0.3);
    const std::string& text = gKryMessagesText;
    for (std::size_t at = text.find(": first network"); at != std::string::npos;
         at = text.find(": first network", at + 1)) {
        const std::size_t start = text.rfind('\n', at);
        ASSERT_NE(start, std::string::npos) << text;
        EXPECT_EQ(text.substr(start + 1, at - start - 1).find("error"), std::string::npos)
            << "a first network's line runs on from another: " << text;
    }
    EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos) << "and no empty line between: " << text;
    EXPECT_EQ(viewer->lineCount, 4) << text;
}

}  // namespace
