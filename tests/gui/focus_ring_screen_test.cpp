// One focus ring at a time: in the windows with two buttons side by side, a
// button the focus leaves is drawn again without its dotted ring, so that
// the user sees which button Enter presses. Read from the screen's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/kag_parameter.h"
#include "gui/window_list.h"
#include "platform/controls/controls.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class FocusRing : public IrisWorkbenchTest {
protected:
    FocusRing() : IrisWorkbenchTest("sorvex-focus-ring-") {}
};

// The ring is a grey dotted frame four pixels inside the button: its top line.
bool ShowsRing(plat::Window button)
{
    const plat::Rect c = plat::get_client_rect(button);
    for (int x = 5; x < c.width() - 5; ++x)
        if (pt::client_pixel(button, {x, 4}) == plat::rgb(128, 128, 128)) return true;
    return false;
}

TEST_F(FocusRing, AButtonTheFocusLeavesLosesItsRing)
{
    const struct {
        const char* window;
        const char* first;
        const char* second;
    } pairs[] = {
        {"&File/New Ne&twork...", "newnet_advise", "newnet_commit"},
        {"&Train/Network &Set...", "netbank_addnet", "netbank_replacenet"},
        {"&Run/&One-off Case...", "oneoff_test", "oneoff_clear"},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.window);
        ASSERT_TRUE(ChooseMenuItem(p.window));
        KagParameter* first = FindRecordIn(p.first, p.window);
        KagParameter* second = FindRecordIn(p.second, p.window);
        ASSERT_TRUE(first && plat::is_window(first->control) && second && plat::is_window(second->control));
        // the focus on the first, as Tab brings it there, then on the second
        plat::set_focus(first->control);
        DriveWorkbench();
        EXPECT_TRUE(ShowsRing(first->control));
        EXPECT_FALSE(ShowsRing(second->control));
        plat::set_focus(second->control);
        DriveWorkbench();
        EXPECT_TRUE(ShowsRing(second->control));
        EXPECT_FALSE(ShowsRing(first->control));
        // and Tab takes it on: the second keeps no ring when it is not a button's turn
        pt::key(second->control, plat::key::tab);
        DriveWorkbench();
        if (plat::get_focus() != second->control) {
            EXPECT_FALSE(ShowsRing(second->control));
        }
        KagCloseWindow(KagWindowHandleByName(p.window));
        DriveWorkbench();
    }
}

// What the screen shows of a window, with its children.
std::vector<std::uint32_t> Picture(plat::Window w)
{
    plat::present_screen();
    plat::Size size;
    const std::vector<std::uint32_t> screen = plat::screen_pixels(size);
    const plat::Rect r = plat::get_window_rect(w);
    std::vector<std::uint32_t> out;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, size.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, size.width); ++x)
            out.push_back(screen[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] & 0xffffffu);
    return out;
}

// The line graphs and bar charts have no title to mark: Tab into each one
// shows the keyboard's focus on the graph, and the mark goes when Tab takes
// the focus on.
TEST_F(FocusRing, TabIntoAnUntitledGraphShowsTheFocusUntilItLeaves)
{
    const struct {
        const char* window;
        const char* graph;
    } graphs[] = {
        {"&Statistics/&Training Graph...", "training_graph"},
        {"&Statistics/&ROC Curve...", "roc_graph"},
        {"&Run/&Time Series Projection...", "time_series_graph"},
        {"&Run/Response &Graph...", "response_graph"},
        {"&Statistics/Pattern &Errors...", "pattern_bar"},
        {"&Statistics/Wei&ght Histogram...", "weight_bar"},
        {"&Statistics/Unit &Activations...", "net_activations_bar"},
    };
    for (const auto& g : graphs) {
        SCOPED_TRACE(g.window);
        ASSERT_TRUE(ChooseMenuItem(g.window));
        KagParameter* record = FindRecordIn(g.graph, g.window);
        ASSERT_TRUE(record && plat::is_window(record->control));
        ASSERT_TRUE(record->prompt.empty()) << "a graph without a title";
        const plat::Window graph = record->control, window = KagWindowHandleByName(g.window);
        // Tab round the window's controls until the next one is the graph.
        plat::set_focus(window);
        DriveWorkbench();
        std::vector<std::uint32_t> before;
        int tabs = 0;
        for (; tabs < 60 && plat::get_focus() != graph; ++tabs) {
            before = Picture(graph);
            pt::key(plat::get_focus() ? plat::get_focus() : window, plat::key::tab);
            DriveWorkbench();
        }
        ASSERT_EQ(plat::get_focus(), graph) << "Tab reaches the graph";
        ASSERT_GT(tabs, 0);
        EXPECT_NE(Picture(graph), before) << "the focus shows";
        pt::key(graph, plat::key::tab);
        DriveWorkbench();
        EXPECT_NE(plat::get_focus(), graph);
        EXPECT_EQ(Picture(graph), before) << "and goes with it";
        KagCloseWindow(window);
        DriveWorkbench();
    }
}

}  // namespace
