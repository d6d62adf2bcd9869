// Where the workbench's windows open and how its frame holds the tool strip,
// on the headless screen: pop-ups inside the MDI client, the wizard's pages
// at one place, the default frame and its places the same on every start,
// the tool strip wrapped rather than cut, a tool's description gone with the
// pointer, and a page moved by a click in a scroll bar's trough.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "design/kry_settings.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "files/netbank_index.h"
#include "files/pattern_file_path.h"
#include "gui/kag_parameter.h"
#include "gui/mdi_calls.h"
#include "gui/startup.h"
#include "gui/status_bar.h"
#include "gui/tool_strip.h"
#include "gui/window_list.h"
#include "gui/window_positions.h"
#include "platform/controls/controls.h"
#include "platform/input.h"
#include "platform/menus/menu.h"
#include "platform/metrics.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/io_test_support.h"
#include "tests/support/test_workbench.h"
#include "views/matrix_view.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

constexpr const char* kNewPatternSet = "&File/Ne&w Pattern Set...";
constexpr const char* kSettings = "&Options/&Settings...";

bool Inside(const plat::Rect& inner, const plat::Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The tool buttons shown on the frame (the statistics package's is hidden
// where the package is not installed, and takes no place).
std::vector<KagParameter*> FrameToolButtons()
{
    std::vector<KagParameter*> tools;
    for (const auto& r : gKagParameters)
        if (r->binding && r->binding->type == kKaToolButton && r->location.empty() && plat::is_visible(r->control))
            tools.push_back(r.get());
    return tools;
}

void LoadIris()
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    ASSERT_TRUE(gCurrentPatternSet);
}

class WindowPlaces : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-places-", folder), 0); }
    void TearDown() override
    {
        gKryMaximumNetworks = 10;
        gKrySearchType.value = 1;
        gCurrentNetbank.reset();
        gCurrentPatternSet.reset();
        StopTestWorkbench(folder);
    }
    fs::path folder;
};

TEST_F(WindowPlaces, PopUpsOpenInsideTheMdiClientBelowTheMenuBarAndToolStrip)
{
    const plat::Rect area = plat::get_window_rect(gMdiClient);
    for (const char* path : {kNewPatternSet, kSettings}) {
        ASSERT_TRUE(ChooseMenuItem(path)) << path;
        const plat::Window w = KagWindowHandleByName(path);
        ASSERT_TRUE(plat::is_window(w)) << path;
        EXPECT_TRUE(Inside(plat::get_window_rect(w), area)) << path;
        KagCloseWindow(w);
        DriveWorkbench();
    }
    // A place stored over the menu bar (or off the frame) is brought into the area.
    for (const plat::Point stored : {plat::Point{0, 0}, plat::Point{area.right + 50, area.bottom + 50}}) {
        KagAddWindowToList(kSettings, {}, kWindowPopup, stored.x, stored.y, 0, 0, true);
        ASSERT_TRUE(ChooseMenuItem(kSettings));
        const plat::Window w = KagWindowHandleByName(kSettings);
        ASSERT_TRUE(plat::is_window(w));
        EXPECT_TRUE(Inside(plat::get_window_rect(w), area)) << stored.x;
        KagCloseWindow(w);
        DriveWorkbench();
    }
}

// The menus stay in reach while a pop-up has the focus: Alt with a menu's
// letter opens that menu of the frame; a modal pop-up takes the keys alone.
TEST_F(WindowPlaces, AltWithAMenusLetterOpensTheFramesMenuFromAPopUp)
{
    for (const char* path : {kSettings, kNewPatternSet}) {
        ASSERT_TRUE(ChooseMenuItem(path));
        const plat::Window w = KagWindowHandleByName(path);
        ASSERT_TRUE(plat::is_window(w));
        plat::set_focus(w);
        DriveWorkbench();
        std::vector<std::string> opened;
        const bool modal = KagFindWindowEntry(path)->kind == kWindowModalPopup;
        if (!modal)
            pt::answer_modal([&](plat::Window) {
                ASSERT_EQ(pt::open_menu_windows().size(), 1u);
                opened.push_back("menu");
                pt::key(plat::Window{}, plat::key::escape);
                pt::key(plat::Window{}, plat::key::escape);
            });
        pt::key_down(plat::key::alt);
        pt::key_down('F');
        pt::key_up('F');
        pt::key_up(plat::key::alt);
        DriveWorkbench();
        EXPECT_EQ(opened.size(), modal ? 0u : 1u) << path;
        EXPECT_EQ(pt::modal_answers_left(), 0) << path;
        EXPECT_EQ(pt::modal_loops_abandoned(), 0) << path;
        KagCloseWindow(w);
        DriveWorkbench();
    }
}

// A pop-up goes with Esc, pressed in any of its plain controls, and
// with Window > Close All chosen from the frame's menu bar, as a user does.
TEST_F(WindowPlaces, EscAndCloseAllClosePopUps)
{
    // where the window put the focus (its first control), and in its last button
    const auto escWhereTheFocusIs = [](plat::Window w) {
        ASSERT_TRUE(plat::is_child(w, plat::get_focus()));
        pt::key(plat::Window{}, plat::key::escape);
    };
    const auto escOnAButton = [](plat::Window w) {
        plat::Window button;
        for (plat::Window c : plat::child_windows(w))
            if (plat::get_class_name(c) == plat::button_class) button = c;
        ASSERT_TRUE(button) << "no button";
        pt::key(button, plat::key::escape);
    };
    const auto closeAll = [](plat::Window) {
        // the menu bar's Window menu, its Close All item by its letter
        const plat::Menu bar = plat::get_menu(gMainWindow);
        int window = -1;
        plat::MenuItem item;
        for (int i = 0; i < plat::menu_item_count(bar); ++i)
            if (plat::get_menu_item(bar, i, item) && item.text == "&Window") window = i;
        ASSERT_GE(window, 0);
        pt::answer_modal([](plat::Window) { pt::key(plat::Window{}, 'L'); });
        const plat::Rect title = pt::menu_bar_item_rect(gMainWindow, window);
        pt::click(gMainWindow, plat::screen_to_client(gMainWindow, {title.left + 3, title.top + 3}));
    };
    const struct {
        const char* how;
        std::function<void(plat::Window)> close;
    } ways[] = {
        {"Esc where the focus is", escWhereTheFocusIs}, {"Esc on a button", escOnAButton}, {"Close All", closeAll}};
    for (const char* path : {kNewPatternSet, kSettings})
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(path) + ", " + way.how);
            ASSERT_TRUE(ChooseMenuItem(path));
            const plat::Window w = KagWindowHandleByName(path);
            ASSERT_TRUE(plat::is_window(w));
            plat::set_focus(w);
            DriveWorkbench();
            way.close(w);
            DriveWorkbench();
            EXPECT_FALSE(plat::is_window(w));
            EXPECT_FALSE(plat::is_window(KagWindowHandleByName(path)));
            EXPECT_TRUE(plat::is_enabled(gMainWindow));
            EXPECT_EQ(pt::modal_answers_left(), 0);
            if (plat::is_window(w)) KagCloseWindow(w);
            DriveWorkbench();
        }
}

// Next and Back never move the wizard, whether a page opens for the first
// time or again; and after its search the progress bar is empty.
TEST_F(WindowPlaces, TheWizardsPagesKeepOnePlaceAndItsSearchLeavesTheProgressBarEmpty)
{
    LoadIris();
    ASSERT_TRUE(ChooseMenuItem("&Train/Network &Designer Wizard..."));
    const auto corner = [](int page) {
        const plat::Window w = KagWindowHandleByName(":NetWizard" + std::to_string(page));
        EXPECT_TRUE(plat::is_window(w)) << page;
        const plat::Rect r = plat::get_window_rect(w);
        return plat::Point{r.left, r.top};
    };
    const auto press = [](const char* name, int page) {
        KagParameter* r = FindRecordIn(name, ":NetWizard" + std::to_string(page));
        ASSERT_TRUE(r && plat::is_window(r->control)) << name << " on page " << page;
        pt::click(r->control, {5, 5});
        DriveWorkbench();
    };
    const plat::Point first = corner(1);
    EXPECT_TRUE(Inside(plat::get_window_rect(KagWindowHandleByName(":NetWizard1")), plat::get_window_rect(gMdiClient)));
    const std::pair<const char*, int> steps[] = {
        {"kry_next", 1}, {"kry_next", 2}, {"kry_back", 4}, {"kry_next", 2}, {"kry_next", 4}};
    const int after[] = {2, 4, 2, 4, 6};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        press(steps[i].first, steps[i].second);
        const plat::Point now = corner(after[i]);
        EXPECT_EQ(now.x, first.x) << "page " << after[i];
        EXPECT_EQ(now.y, first.y) << "page " << after[i];
    }

    // A quick search to its end.
    gKryMaximumNetworks = 2;
    press("kry_next", 6);
    KagParameter* length = FindRecordIn("kry_search_type", ":NetWizard12");
    ASSERT_TRUE(length && length->radioButtons.size() == 4u);
    pt::click(length->radioButtons[0], {5, 5});
    DriveWorkbench();
    EXPECT_EQ(corner(12).y, first.y);
    press("kry_next", 12);
    press("kry_next", 13);
    press("kry_finish", 14);
    ASSERT_TRUE(gCurrentNetwork);
    EXPECT_EQ(gProgressShown, 0);
    // The bar's middle is light grey, not navy.
    const plat::Rect bar = plat::get_client_rect(gStatusBar);
    EXPECT_EQ(pt::client_pixel(gStatusBar, {bar.width() - 116 + 50, bar.height() / 2}), plat::rgb(192, 192, 192));
}

TEST_F(WindowPlaces, AToolsDescriptionLeavesTheStatusLineWithThePointer)
{
    KagParameter* tool = KagFindParameter("tool_newpat");
    ASSERT_TRUE(tool && plat::is_window(tool->control));
    pt::move_pointer(tool->control, {5, 5});
    DriveWorkbench();
    pt::advance(plat::tooltip::initial_delay_ms + 10);
    ASSERT_NE(plat::get_window_text(gStatusText).find(tool->description), std::string::npos);
    // Still over the tool: the description stays, the tip's own time out or not.
    pt::advance(plat::tooltip::shown_ms + 200);
    EXPECT_NE(plat::get_window_text(gStatusText).find(tool->description), std::string::npos);
    // Straight onto the MDI client, which tells the tooltip nothing.
    pt::move_pointer(gMdiClient, {200, 200});
    DriveWorkbench();
    pt::advance(plat::tooltip::leave_check_ms + 10);
    EXPECT_EQ(plat::get_window_text(gStatusText).find(tool->description), std::string::npos);

    // A text shown after the description stays when the pointer leaves.
    pt::move_pointer(tool->control, {5, 5});
    DriveWorkbench();
    pt::advance(plat::tooltip::initial_delay_ms + 10);
    ShowInfoMessage("Something else");
    pt::move_pointer(gMdiClient, {200, 200});
    DriveWorkbench();
    pt::advance(plat::tooltip::leave_check_ms + 10);
    EXPECT_NE(plat::get_window_text(gStatusText).find("Something else"), std::string::npos);
}

TEST_F(WindowPlaces, AClickInAScrollBarsTroughMovesAPage)
{
    LoadIris();
    KagParameter* matrix = KagFindParameter("pattern_matrix");
    MatrixView* v = MatrixViewOf(matrix);
    ASSERT_TRUE(v && plat::is_window(v->grid));
    ASSERT_GT(v->visibleRows, 2);
    ASSERT_EQ(v->firstRow, 0);
    const plat::Rect client = plat::get_client_rect(v->grid);
    const int bar = plat::system_metric(plat::Metric::scroll_bar_thickness);
    // Below the thumb, above the down arrow.
    pt::click(v->grid, {client.width() + bar / 2, client.height() - bar - 4});
    DriveWorkbench();
    EXPECT_EQ(v->firstRow, v->visibleRows);
    pt::click(v->grid, {client.width() + bar / 2, bar + 2});
    DriveWorkbench();
    EXPECT_EQ(v->firstRow, 0);
    if (v->visibleColumns < gCurrentPatternSet->variables) {
        const int before = v->firstColumn;
        pt::click(v->grid, {client.width() - bar - 4, client.height() + bar / 2});
        DriveWorkbench();
        EXPECT_GT(v->firstColumn, before + 1);
    }
}

// Starts the workbench again from its folder, as the user would after an
// exit, on a 1280 by 1024 desktop.
void RestartOnDesktop()
{
    gKagParameters.clear();
    gWindowPlaces.clear();
    gMainWindowRect = {};
    pt::reset_desktop({1280, 1024});
    ASSERT_EQ(KagStartUp(""), 0);
    DriveWorkbench();
}

// On a 1280 by 1024 desktop, started for the first time (no position file).
class DesktopPlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-desktop-places-", folder), 0);
        ShutdownApplication();
        DriveWorkbench();
        fs::remove(gPositionFile);
        RestartOnDesktop();
    }
    void TearDown() override { StopTestWorkbench(folder); }
    fs::path folder;
};

TEST_F(DesktopPlaces, TheDefaultFrameHoldsTheWholeToolStripInOneRow)
{
    const plat::Rect frame = plat::get_client_rect(gMainWindow);
    EXPECT_LE(gMainWindowRect.x + gMainWindowRect.width, 1280);
    EXPECT_LE(gMainWindowRect.y + gMainWindowRect.height, 1024);
    for (KagParameter* r : FrameToolButtons()) {
        const plat::Rect b = plat::get_window_rect(r->control);
        const plat::Point at = plat::screen_to_client(gMainWindow, {b.left, b.top});
        EXPECT_LE(at.x + b.width(), frame.width()) << r->binding->name;
        EXPECT_EQ(at.y, r->bottom - r->height) << r->binding->name;
    }
    const plat::Rect mdi = plat::get_window_rect(gMdiClient);
    EXPECT_EQ(plat::screen_to_client(gMainWindow, {mdi.left, mdi.top}).y, kToolBandHeight);
}

// A narrower frame wraps the strip: every button is inside the frame, none
// covers another, and the MDI client starts below the last row.
TEST_F(DesktopPlaces, ANarrowerFrameWrapsTheToolStripIntoMoreRows)
{
    for (const int width : {800, 520, 300}) {
        pt::resize_screen({width, 700});
        DriveWorkbench();
        const plat::Rect frame = plat::get_client_rect(gMainWindow);
        ASSERT_EQ(frame.width(), width);
        const std::vector<KagParameter*> tools = FrameToolButtons();
        int lowest = 0;
        std::vector<plat::Rect> placed;
        for (KagParameter* r : tools) {
            const plat::Rect s = plat::get_window_rect(r->control);
            const plat::Point at = plat::screen_to_client(gMainWindow, {s.left, s.top});
            const plat::Rect b{at.x, at.y, at.x + s.width(), at.y + s.height()};
            EXPECT_GE(b.left, 0) << r->binding->name << " at " << width;
            EXPECT_LE(b.right, width) << r->binding->name << " at " << width;
            for (const plat::Rect& other : placed)
                EXPECT_FALSE(b.left < other.right && other.left < b.right && b.top < other.bottom &&
                             other.top < b.bottom)
                    << r->binding->name << " at " << width;
            placed.push_back(b);
            lowest = std::max(lowest, b.bottom);
        }
        const KagToolLayout layout = KagToolStripLayout(width);
        EXPECT_GT(layout.rows, 1) << width;
        const plat::Rect mdi = plat::get_window_rect(gMdiClient);
        const int top = plat::screen_to_client(gMainWindow, {mdi.left, mdi.top}).y;
        EXPECT_GE(top, lowest - 1) << width;
        EXPECT_EQ(top, kToolBandHeight + (layout.rows - 1) * kToolRowPitch) << width;
        const plat::Rect bar = plat::get_window_rect(gStatusBar);
        EXPECT_EQ(mdi.bottom + 2, bar.top) << width;
    }
    // A group that fits goes whole to its row: the first button of a later row
    // starts a group.
    const KagToolLayout layout = KagToolStripLayout(800);
    for (std::size_t i = 1; i < layout.items.size(); ++i)
        if (layout.items[i].place.row != layout.items[i - 1].place.row) {
            const KagParameter& r = *gKagParameters[std::size_t(layout.items[i].record)];
            const KagParameter& before = *gKagParameters[std::size_t(layout.items[i - 1].record)];
            EXPECT_GT(r.left - (before.left + before.width), 4) << r.binding->name;
        }
}

// The first start (no position file) and every later one give the frame and
// the windows the same places; the first exit writes the defaults unchanged.
TEST_F(DesktopPlaces, TheFirstStartAndLaterStartsGiveTheSamePlaces)
{
    ASSERT_FALSE(fs::exists(gPositionFile));
    const plat::Size first = pt::desktop_window().size;
    ShutdownApplication();
    DriveWorkbench();
    EXPECT_EQ(iotest::ReadFile(gPositionFile), iotest::ReadFile(gDefaultPositionFile));
    RestartOnDesktop();
    const plat::Size later = pt::desktop_window().size;
    EXPECT_EQ(later.width, first.width);
    EXPECT_EQ(later.height, first.height);
    EXPECT_EQ(first.width, KagFrameRect{}.width - 2 * plat::system_metric(plat::Metric::sizing_frame_width));
}

}  // namespace
