// Where the frame's windows lie on the headless screen as a user meets them:
// the help window takes its turn in the stacking order, so that a window
// opened or clicked after it lies above it and takes the keys; a new window
// opens wholly inside the MDI client, offset from the one before; a window
// dragged beyond the client's edges is reached with its scroll bars; and
// tiling shares the client among every window that is not minimised.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/kag_parameter.h"
#include "gui/mdi_calls.h"
#include "gui/menu_tree.h"
#include "gui/startup.h"
#include "gui/window_list.h"
#include "platform/input.h"
#include "platform/mdi/mdi.h"
#include "platform/menus/menu.h"
#include "platform/metrics.h"
#include "platform/scrollbar.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class WindowStacking : public IrisWorkbenchTest {
protected:
    WindowStacking() : IrisWorkbenchTest("sorvex-stacking-") {}
};

plat::Point Centre(const plat::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// What the user sees at the middle of the window: it, or a window of it.
bool SeenAt(plat::Window w, plat::Point screen)
{
    const plat::Window hit = plat::window_from_point(screen);
    return hit == w || plat::is_child(w, hit);
}

bool HasKeys(plat::Window w) { return plat::get_focus() == w || plat::is_child(w, plat::get_focus()); }

// Help open (in front, with the keys), then a window of the program opened
// from the menu: the new one lies above help and has the keys; help asked
// for again comes back to the front; a click on the window brings it above.
TEST_F(WindowStacking, AWindowOpenedOrClickedAfterHelpLiesAboveItAndTakesTheKeys)
{
    const char* windows[] = {"&Train/&Quick Propagation...", "&Patterns/Case &Editor...", "&Options/&Settings..."};
    for (const char* path : windows) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(ChooseMenuItem("&Help/&Contents"));
        const plat::Window help = pt::help_window();
        ASSERT_TRUE(plat::is_window(help));
        EXPECT_EQ(plat::active_window(), help);
        ASSERT_TRUE(ChooseMenuItem(path));
        const plat::Window w = KagWindowHandleByName(path);
        ASSERT_TRUE(plat::is_window(w));
        const plat::Point middle = Centre(plat::get_window_rect(w));
        EXPECT_TRUE(SeenAt(w, middle));
        EXPECT_FALSE(SeenAt(help, Centre(plat::get_window_rect(help))));
        EXPECT_TRUE(HasKeys(w));

        // help again: in front; then a click on the window's middle
        ASSERT_TRUE(ChooseMenuItem("&Help/&Contents"));
        EXPECT_EQ(pt::help_window(), help);
        EXPECT_TRUE(SeenAt(help, Centre(plat::get_window_rect(help))));
        EXPECT_EQ(plat::active_window(), help);
        // help moved by the user over the window's middle, then a press on
        // the window's lower left corner, which help leaves free
        const plat::Rect wr = plat::get_window_rect(w);
        plat::move_window(help, middle.x - 20, middle.y - 20, 480, 360, true);
        DriveWorkbench();
        const plat::Rect hr = plat::get_window_rect(help);
        ASSERT_TRUE(SeenAt(help, middle));
        const plat::Point free{wr.left + 6, wr.bottom - 6};
        ASSERT_FALSE(hr.contains(free));
        ASSERT_TRUE(SeenAt(w, free));
        const plat::Window at = plat::window_from_point(free);
        pt::click(at, plat::screen_to_client(at, free));
        DriveWorkbench();
        EXPECT_TRUE(SeenAt(w, middle));
        EXPECT_TRUE(HasKeys(w));
        KagCloseWindow(w);
        DriveWorkbench();
    }
}

// The Window menu's item naming the window's title; its id, or -1.
int WindowMenuItemOf(plat::Window w)
{
    const std::string title = plat::get_window_text(w);
    for (int i = 0; i < plat::menu_item_count(gWindowMenu); ++i) {
        plat::MenuItem item;
        if (plat::get_menu_item(gWindowMenu, i, item) && !item.separator && !item.popup &&
            item.text.find(title) != std::string::npos)
            return item.id;
    }
    return -1;
}

// A point of the MDI client's empty workspace, on the screen.
bool EmptyWorkspace(plat::Point& at)
{
    const plat::Rect r = plat::get_window_rect(gMdiClient);
    for (int y = r.bottom - 8; y > r.top; y -= 16)
        for (int x = r.right - 8; x > r.left; x -= 16)
            if (plat::window_from_point({x, y}) == gMdiClient) return at = {x, y}, true;
    return false;
}

// Help open, then what the user does in the workspace: help is still there,
// seen or named in the Window menu, whose item brings it to the front.
TEST_F(WindowStacking, HelpStaysReachableFromTheWindowMenuWhateverTheWorkspaceDoes)
{
    struct Action {
        const char* name;
        void (*run)();
    };
    const Action actions[] = {
        {"click the client",
         [] {
             plat::Point at;
             ASSERT_TRUE(EmptyWorkspace(at));
             pt::click(gMdiClient, plat::screen_to_client(gMdiClient, at));
         }},
        {"activate a child",
         [] {
             ASSERT_TRUE(ChooseMenuItem("&Patterns/Case &Editor..."));
             ASSERT_TRUE(ChooseMenuItem("&Help/&Contents"));
             plat::mdi::activate(gMdiClient, KagWindowHandleByName("&Patterns/Case &Editor..."));
         }},
        {"open a child", [] { ASSERT_TRUE(ChooseMenuItem("&Train/&Quick Propagation...")); }},
        {"Minimise All", [] { ASSERT_TRUE(ChooseMenuItem("&Window/&Minimise All")); }},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        ASSERT_TRUE(ChooseMenuItem("&Help/&Contents"));
        const plat::Window help = pt::help_window();
        ASSERT_TRUE(plat::is_window(help));
        a.run();
        DriveWorkbench();
        ASSERT_EQ(pt::help_window(), help) << "help is gone";
        const int item = WindowMenuItemOf(help);
        const bool seen = SeenAt(help, Centre(plat::get_window_rect(help)));
        EXPECT_GE(item, 0) << "help is not named in the Window menu";
        if (item < 0) continue;
        plat::post_message(gMainWindow, plat::msg::command, plat::make_param(unsigned(item), 0), 0);
        DriveWorkbench();
        EXPECT_TRUE(SeenAt(help, Centre(plat::get_window_rect(help)))) << (seen ? "seen before" : "hidden before");
        EXPECT_EQ(plat::active_window(), help);
    }
    // Closed, it leaves the menu.
    const plat::Window help = pt::help_window();
    const std::string title = plat::get_window_text(help);
    plat::send_message(help, plat::msg::close);
    DriveWorkbench();
    EXPECT_FALSE(pt::help_window());
    for (int i = 0; i < plat::menu_item_count(gWindowMenu); ++i) {
        plat::MenuItem it;
        if (plat::get_menu_item(gWindowMenu, i, it)) {
            EXPECT_EQ(it.text.find(title), std::string::npos) << it.text;
        }
    }
}

// The document windows of the GUI definition, in its order.
std::vector<std::string> DocumentWindowNames()
{
    std::vector<std::string> names;
    for (const auto& r : gKagParameters) {
        if (r->location.empty() || (r->binding && r->binding->type == kKaMenuCommand)) continue;
        if (std::find(names.begin(), names.end(), r->location) != names.end()) continue;
        KagParameter* first = KagFirstRecordOfWindow(r->location.c_str());
        if (first && first->windowType == kWindowMdiChild && !r->location.starts_with(":NetWizar"))
            names.push_back(r->location);
    }
    return names;
}

// A window's rectangle in the MDI client's coordinates.
plat::Rect InClient(plat::Window w)
{
    const plat::Rect r = plat::get_window_rect(w);
    const plat::Point o = plat::screen_to_client(gMdiClient, {r.left, r.top});
    return {o.x, o.y, o.x + r.width(), o.y + r.height()};
}

bool Inside(const plat::Rect& inner, const plat::Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Windows opened one after another with no place of their own each lie
// wholly in the client, each offset from the one before (back at the corner
// when the offset would take it out, unless the one before lies there or
// the new one cannot fit at all); one whose stored place lies partly beyond
// the client's edges opens wholly inside it.
TEST_F(WindowStacking, NewWindowsOpenWhollyVisibleEachOffsetFromTheLast)
{
    const plat::Rect client = plat::get_client_rect(gMdiClient);
    const int step = plat::system_metric(plat::Metric::caption_height) +
                     plat::system_metric(plat::Metric::sizing_frame_width);
    plat::Rect last{};
    int offsets = 0;
    int opened = 0;
    for (const std::string& name : DocumentWindowNames()) {
        if (opened == 8) break;
        if (KagWindowHandleByName(name)) continue;
        KagShowRecordWindow(KagFirstRecordOfWindow(name.c_str()));
        DriveWorkbench();
        const plat::Window w = KagWindowHandleByName(name);
        if (!plat::is_window(w)) continue;
        SCOPED_TRACE(name);
        const plat::Rect r = InClient(w);
        if (r.width() <= client.width() && r.height() <= client.height()) {
            EXPECT_TRUE(Inside(r, client));
        }
        if (opened > 0) {
            const plat::Point next{last.left + step, last.top + step};
            const bool fits = next.x + r.width() <= client.width() && next.y + r.height() <= client.height();
            const bool fitsAtCorner = r.width() <= client.width() && r.height() <= client.height();
            if (fits || !fitsAtCorner || (last.left == 0 && last.top == 0)) {
                EXPECT_EQ(r.left, next.x);
                EXPECT_EQ(r.top, next.y);
                offsets += fits;
            } else {
                EXPECT_EQ(r.left, 0);
                EXPECT_EQ(r.top, 0);
            }
        }
        last = r;
        ++opened;
    }
    EXPECT_GE(opened, 8);
    EXPECT_GE(offsets, 3);

    const char* path = "&Statistics/Pattern &Errors...";
    for (const plat::Point stored : {plat::Point{client.right - 40, client.bottom - 30}, plat::Point{-200, -100}}) {
        if (plat::Window open = KagWindowHandleByName(path)) KagCloseWindow(open);
        KagAddWindowToList(path, {}, kWindowMdiChild, stored.x, stored.y, 0, 0, true);
        ASSERT_TRUE(ChooseMenuItem(path));
        const plat::Window w = KagWindowHandleByName(path);
        ASSERT_TRUE(plat::is_window(w));
        EXPECT_TRUE(Inside(InClient(w), client)) << stored.x << "," << stored.y;
    }
}

// A window too large for the client (an 800 by 600 frame) still opens offset
// from the one before, reaching past the client's edges with the scroll
// bars shown, so that it never lies exactly over the last one and hides
// its caption.
TEST(WindowStackingSmallFrame, AWindowThatCannotFitOpensOffsetFromTheLastOne)
{
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-stacking-small-", folder, true, {800, 600}), 0);
    OpenIrisWithPerceptron(folder, 4);
    const int step = plat::system_metric(plat::Metric::caption_height) +
                     plat::system_metric(plat::Metric::sizing_frame_width);
    for (plat::Window open : plat::mdi::children(gMdiClient)) KagCloseWindow(open);
    DriveWorkbench();
    ASSERT_TRUE(ChooseMenuItem("&Statistics/&ROC Curve..."));
    const plat::Window roc = KagWindowHandleByName("&Statistics/&ROC Curve...");
    ASSERT_TRUE(ChooseMenuItem("&Run/&Data Set..."));
    const plat::Window run = KagWindowHandleByName("&Run/&Data Set...");
    ASSERT_TRUE(plat::is_window(roc) && plat::is_window(run));
    const plat::Rect client = plat::get_client_rect(gMdiClient);
    const plat::Rect r = InClient(roc), d = InClient(run);
    ASSERT_TRUE(d.width() > client.width() || d.height() > client.height() ||
                d.left + d.width() > client.width() || d.top + d.height() > client.height())
        << "Run Data Set does not fit beside ROC Curve in this frame";
    EXPECT_EQ(d.left, r.left + step);
    EXPECT_EQ(d.top, r.top + step);
    // ROC Curve's caption shows above Run Data Set's.
    const plat::Rect rocOnScreen = plat::get_window_rect(roc);
    EXPECT_TRUE(SeenAt(roc, {rocOnScreen.left + 40, rocOnScreen.top + step / 2}));
    EXPECT_TRUE(plat::scroll_bar_shown(gMdiClient, plat::Bar::vertical) ||
                plat::scroll_bar_shown(gMdiClient, plat::Bar::horizontal));
    StopTestWorkbench(folder);
}

// A window dragged by its caption partly beyond the client's right and
// bottom edges: both scroll bars show, clicks in their troughs bring the
// window wholly into view, and once all lies inside again the bars go.
TEST_F(WindowStacking, TheMdiClientScrollsToAWindowBeyondItsEdges)
{
    const char* path = "&Statistics/Pattern &Errors...";
    ASSERT_TRUE(ChooseMenuItem(path));
    const plat::Window w = KagWindowHandleByName(path);
    ASSERT_TRUE(plat::is_window(w));
    EXPECT_FALSE(plat::scroll_bar_shown(gMdiClient, plat::Bar::vertical));
    EXPECT_FALSE(plat::scroll_bar_shown(gMdiClient, plat::Bar::horizontal));
    const int caption = plat::system_metric(plat::Metric::caption_height);
    const auto dragCaptionTo = [&](plat::Point corner) {
        const plat::Rect r = InClient(w);
        const plat::Point grab{r.left + 40, r.top + caption / 2 + 2};
        const plat::Point grabOnScreen = plat::client_to_screen(gMdiClient, grab);
        pt::press(w, plat::screen_to_client(w, grabOnScreen));
        DriveWorkbench();
        const plat::Point to{corner.x + 40, corner.y + caption / 2 + 2};
        pt::move_pointer(gMdiClient, to);
        DriveWorkbench();
        pt::release(gMdiClient, to);
        DriveWorkbench();
    };
    const plat::Rect before = plat::get_client_rect(gMdiClient);
    const plat::Rect r0 = InClient(w);
    dragCaptionTo({before.right - r0.width() + 120, before.bottom - r0.height() + 90});
    EXPECT_GT(InClient(w).right, plat::get_client_rect(gMdiClient).right);
    ASSERT_TRUE(plat::scroll_bar_shown(gMdiClient, plat::Bar::vertical));
    ASSERT_TRUE(plat::scroll_bar_shown(gMdiClient, plat::Bar::horizontal));

    const int bar = plat::system_metric(plat::Metric::scroll_bar_thickness);
    for (int i = 0; i < 5 && !Inside(InClient(w), plat::get_client_rect(gMdiClient)); ++i) {
        const plat::Rect c = plat::get_client_rect(gMdiClient);
        // below the vertical thumb, right of the horizontal one
        pt::click(gMdiClient, {c.width() + bar / 2, c.height() - bar - 4});
        DriveWorkbench();
        pt::click(gMdiClient, {c.width() - bar - 4, c.height() + bar / 2});
        DriveWorkbench();
    }
    EXPECT_TRUE(Inside(InClient(w), plat::get_client_rect(gMdiClient)));

    // dragged back to the corner, nothing lies beyond: the bars go
    dragCaptionTo({0, 0});
    for (int i = 0; i < 5 && plat::scroll_bar_shown(gMdiClient, plat::Bar::vertical); ++i) {
        const plat::Rect c = plat::get_client_rect(gMdiClient);
        pt::click(gMdiClient, {c.width() + bar / 2, bar + 2});
        DriveWorkbench();
    }
    for (int i = 0; i < 5 && plat::scroll_bar_shown(gMdiClient, plat::Bar::horizontal); ++i) {
        const plat::Rect c = plat::get_client_rect(gMdiClient);
        pt::click(gMdiClient, {bar + 2, c.height() + bar / 2});
        DriveWorkbench();
    }
    EXPECT_FALSE(plat::scroll_bar_shown(gMdiClient, plat::Bar::vertical));
    EXPECT_FALSE(plat::scroll_bar_shown(gMdiClient, plat::Bar::horizontal));
}

// With 36 windows open, a few of them minimised, each tiling shares the
// client among the others: each lies inside it, none overlaps another, and
// each is tall and wide enough to show its whole caption bar.
TEST_F(WindowStacking, TilingSharesTheClientAmongEveryWindowThatIsNotMinimised)
{
    for (const std::string& name : DocumentWindowNames()) {
        if (plat::mdi::children(gMdiClient).size() >= 36) break;
        KagShowRecordWindow(KagFirstRecordOfWindow(name.c_str()));
        DriveWorkbench();
    }
    const std::vector<plat::Window> all = plat::mdi::children(gMdiClient);
    ASSERT_EQ(all.size(), 36u);
    for (std::size_t i : {3u, 17u}) plat::mdi::minimise(gMdiClient, all[i]);
    DriveWorkbench();
    const struct {
        const char* path;
    } tilings[] = {{"&Window/Tile &Horizontally"}, {"&Window/Tile &Vertically"}};
    for (const auto& tiling : tilings) {
        SCOPED_TRACE(tiling.path);
        ASSERT_TRUE(ChooseMenuItem(tiling.path));
        const plat::Rect client = plat::get_client_rect(gMdiClient);
        std::vector<plat::Rect> tiles;
        for (plat::Window w : all)
            if (!plat::is_minimised(w)) tiles.push_back(InClient(w));
        ASSERT_EQ(tiles.size(), 34u);
        const int frame = plat::system_metric(plat::Metric::sizing_frame_width);
        const int lowest = plat::system_metric(plat::Metric::caption_height) + 2 * frame;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_TRUE(Inside(tiles[i], client)) << i << ": " << tiles[i].left << "," << tiles[i].top << " "
                                                  << tiles[i].width() << "x" << tiles[i].height();
            EXPECT_GE(tiles[i].height(), lowest) << i;
            EXPECT_GE(tiles[i].width(), 4 * lowest) << i;
            for (std::size_t j = 0; j < i; ++j) {
                const bool apart = tiles[i].left >= tiles[j].right || tiles[j].left >= tiles[i].right ||
                                   tiles[i].top >= tiles[j].bottom || tiles[j].top >= tiles[i].bottom;
                EXPECT_TRUE(apart) << i << " overlaps " << j;
            }
        }
        EXPECT_FALSE(plat::scroll_bar_shown(gMdiClient, plat::Bar::vertical));
    }
}

}  // namespace
