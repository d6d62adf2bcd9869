// The Window menu with many windows open, on the headless screen as a user
// meets it: the menu opens at a press and release on its title and lies whole
// on the screen, names nine windows each with its digit, and its "more
// windows" item opens a list of every window from which one is brought up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/kag_parameter.h"
#include "gui/mdi_calls.h"
#include "gui/startup.h"
#include "gui/window_choice.h"
#include "gui/window_list.h"
#include "platform/controls/controls.h"
#include "platform/input.h"
#include "platform/mdi/mdi.h"
#include "platform/menus/menu.h"
#include "platform/metrics.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class WindowMenu : public IrisWorkbenchTest {
protected:
    WindowMenu() : IrisWorkbenchTest("sorvex-window-menu-") {}

    // Opens document windows of the GUI definition until that many are open.
    void OpenDocumentWindows(std::size_t wanted)
    {
        std::vector<std::string> names;
        for (const auto& r : gKagParameters)
            if (!r->location.empty() && !(r->binding && r->binding->type == kKaMenuCommand) &&
                std::find(names.begin(), names.end(), r->location) == names.end())
                names.push_back(r->location);
        for (const std::string& name : names) {
            if (plat::mdi::children(gMdiClient).size() >= wanted) break;
            KagParameter* first = KagFirstRecordOfWindow(name.c_str());
            if (!first || first->windowType != kWindowMdiChild || name.starts_with(":NetWizar")) continue;
            KagShowRecordWindow(first);
            DriveWorkbench();
        }
        ASSERT_EQ(plat::mdi::children(gMdiClient).size(), wanted);
    }

    // The position of the Window menu on the bar.
    static int WindowMenuPosition()
    {
        const plat::Menu bar = plat::get_menu(gMainWindow);
        plat::MenuItem item;
        for (int i = 0; i < plat::menu_item_count(bar); ++i)
            if (plat::get_menu_item(bar, i, item) && item.text == "&Window") return i;
        return -1;
    }

    // A press and a release on the Window menu's title, the menu answered by what.
    static void PressWindowTitle(std::function<void(plat::Window)> what)
    {
        const int position = WindowMenuPosition();
        ASSERT_GE(position, 0);
        pt::answer_modal(std::move(what));
        const plat::Rect title = pt::menu_bar_item_rect(gMainWindow, position);
        pt::click(gMainWindow, plat::screen_to_client(gMainWindow, {(title.left + title.right) / 2,
                                                                   (title.top + title.bottom) / 2}));
        DriveWorkbench();
        EXPECT_EQ(pt::modal_answers_left(), 0);
    }
};

TEST_F(WindowMenu, WithFortyWindowsTheMenuOpensWholeOnTheScreenWithNineNumberedWindows)
{
    OpenDocumentWindows(40);
    if (HasFatalFailure()) return;
    const plat::Rect screen{0, 0, plat::system_metric(plat::Metric::screen_width),
                            plat::system_metric(plat::Metric::screen_height)};
    bool opened = false;
    std::vector<std::string> windowItems;
    std::string last;
    PressWindowTitle([&](plat::Window) {
        const std::vector<plat::Window> menus = pt::open_menu_windows();
        opened = menus.size() == 1;
        if (!opened) return;
        plat::MenuItem top;
        ASSERT_TRUE(plat::get_menu_item(plat::get_menu(gMainWindow), WindowMenuPosition(), top));
        for (int i = 0; i < plat::menu_item_count(top.popup); ++i) {
            const plat::Rect r = pt::menu_window_item_rect(menus[0], i);
            EXPECT_TRUE(r.left >= screen.left && r.top >= screen.top && r.right <= screen.right &&
                        r.bottom <= screen.bottom)
                << "item " << i << " at " << r.top << ".." << r.bottom;
            plat::MenuItem item;
            ASSERT_TRUE(plat::get_menu_item(top.popup, i, item));
            if (!item.separator && item.id >= 1000 && item.id != kMoreWindowsCommand) windowItems.push_back(item.text);
            if (!item.separator) last = item.text;
        }
        pt::key(plat::Window{}, plat::key::escape);
        pt::key(plat::Window{}, plat::key::escape);
    });
    ASSERT_TRUE(opened);
    ASSERT_EQ(windowItems.size(), 9u);
    for (std::size_t k = 0; k < windowItems.size(); ++k)
        EXPECT_TRUE(windowItems[k].starts_with("&" + std::to_string(k + 1) + " ")) << windowItems[k];
    EXPECT_EQ(last, "More &Windows...");
}

// The active window is always among the nine, and "More Windows..." opens
// the list of all forty, from which the chosen one comes to the front.
TEST_F(WindowMenu, MoreWindowsListsEveryWindowAndBringsTheChosenOneUp)
{
    OpenDocumentWindows(40);
    if (HasFatalFailure()) return;
    const std::vector<plat::Window> all = plat::mdi::children(gMdiClient);
    // the last one made is active: the ninth entry names it, checked
    plat::MenuItem top;
    ASSERT_TRUE(plat::get_menu_item(plat::get_menu(gMainWindow), WindowMenuPosition(), top));
    bool activeListed = false;
    for (int i = 0; i < plat::menu_item_count(top.popup); ++i) {
        plat::MenuItem item;
        ASSERT_TRUE(plat::get_menu_item(top.popup, i, item));
        if (item.text.starts_with("&9 ")) activeListed = item.checked && item.text == "&9 " + plat::get_window_text(all.back());
    }
    EXPECT_TRUE(activeListed);

    // More Windows by its letter, from the menu the press opened
    PressWindowTitle([](plat::Window) { pt::key(plat::Window{}, 'W'); });
    const plat::Window list = KagWindowHandleByName(kWindowChoiceWindow);
    ASSERT_TRUE(plat::is_window(list));
    const KagParameter* choice = KagFindParameter("window_choice");
    ASSERT_TRUE(choice && plat::is_window(choice->control));
    ASSERT_EQ(plat::list::count(choice->control), 40);
    EXPECT_EQ(plat::list::current(choice->control), 39);
    for (int i : {0, 24, 39}) {
        std::string text;
        plat::send_message(choice->control, plat::list::messages::get_text, plat::WParam(i), plat::LParam(&text));
        EXPECT_EQ(text, std::to_string(i + 1) + " " + plat::get_window_text(all[std::size_t(i)]));
    }
    // the 25th chosen with the keys, then OK clicked
    pt::key(choice->control, plat::key::home);
    for (int i = 0; i < 24; ++i) pt::key(choice->control, plat::key::down);
    DriveWorkbench();
    const KagParameter* ok = KagFindParameter("window_choice_ok");
    ASSERT_TRUE(ok && plat::is_window(ok->control));
    pt::click(ok->control, {5, 5});
    DriveWorkbench();
    EXPECT_FALSE(plat::is_window(KagWindowHandleByName(kWindowChoiceWindow)));
    EXPECT_EQ(plat::mdi::active(gMdiClient), all[24]);
    EXPECT_EQ(plat::child_windows(gMdiClient).front(), all[24]);
    EXPECT_TRUE(plat::is_child(all[24], plat::get_focus()) || plat::get_focus() == all[24]);

    // again, the third chosen and Enter pressed in the list
    PressWindowTitle([](plat::Window) { pt::key(plat::Window{}, 'W'); });
    const KagParameter* again = KagFindParameter("window_choice");
    ASSERT_TRUE(again && plat::is_window(again->control));
    EXPECT_EQ(plat::list::current(again->control), 24);
    pt::key(again->control, plat::key::home);
    pt::key(again->control, plat::key::down);
    pt::key(again->control, plat::key::down);
    pt::key(again->control, plat::key::enter);
    DriveWorkbench();
    EXPECT_FALSE(plat::is_window(KagWindowHandleByName(kWindowChoiceWindow)));
    EXPECT_EQ(plat::mdi::active(gMdiClient), all[2]);
}

}  // namespace
