// Menu bars, pop-up menus and accelerators driven by clicks and keys.
#include "platform/menus/menu.h"
#include "platform/dialogs/modal.h"
#include "platform/metrics.h"
#include "platform/screen.h"
#include "platform/services/beep.h"
#include "tests/platform/layer_fixture.h"

using namespace plat;
using namespace layer_test;
namespace pt = plat::testing;
using plat::testing::menu_bar_item_rect;
using plat::testing::menu_window_item_rect;
using plat::testing::open_menu_windows;

namespace {

enum { open_id = 10, save_id = 11, exit_id = 12, grid_id = 20, colour_id = 21, deep_id = 30, about_id = 40 };

class Menus : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        reset_beep_count();
        frame = top(0, 0, 600, 400);
        bar = create_menu();
        file = create_popup_menu();
        append_menu_item(file, open_id, "&Open...\tCtrl+O");
        append_menu_item(file, save_id, "&Save", item_greyed);
        append_separator(file);
        append_menu_item(file, exit_id, "E&xit");
        view = create_popup_menu();
        append_menu_item(view, grid_id, "&Grid", item_checked);
        Menu more = create_popup_menu();
        append_menu_item(more, deep_id, "&Deep");
        append_popup(view, more, "&More");
        append_menu_item(view, colour_id, "&Colour");
        append_popup(bar, file, "&File");
        append_popup(bar, view, "&View");
        append_menu_item(bar, about_id, "&About");
        set_menu(frame, bar);
    }
    std::vector<int> commands()
    {
        std::vector<int> out;
        for (auto& h : heard_of(msg::command)) out.push_back(int(low_half(h.wparam)));
        return out;
    }
    Point centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // Clicks at a screen point, as the user would.
    void click_screen(Point p)
    {
        Rect f = get_window_rect(frame);
        pt::click(frame, screen_to_client(frame, p));
        (void)f;
    }
    // Queues: once the menu waits, click item `position` of pop-up `level`.
    void answer_click(int level, int position)
    {
        pt::answer_modal([this, level, position](Window) {
            auto open = open_menu_windows();
            ASSERT_GT(int(open.size()), level);
            click_screen(centre(menu_window_item_rect(open[std::size_t(level)], position)));
        });
    }

    Window frame;
    Menu bar, file, view;
};

TEST_F(Menus, TheBarTakesItsHeightFromTheClientArea)
{
    Window plain = top(0, 0, 600, 400);
    EXPECT_EQ(get_client_rect(plain).height() - get_client_rect(frame).height(),
              system_metric(Metric::menu_bar_height));
    EXPECT_EQ(get_menu(frame), bar);
    set_menu(frame, Menu{});
    EXPECT_EQ(get_client_rect(plain).height(), get_client_rect(frame).height());
}

TEST_F(Menus, ClickingTheBarAndAnItemSendsItsCommand)
{
    answer_click(0, 0);
    click_screen(centre(menu_bar_item_rect(frame, 0)));
    pt::run_until_idle();
    ASSERT_EQ(commands(), (std::vector<int>{open_id}));
    EXPECT_TRUE(open_menu_windows().empty());
    EXPECT_EQ(heard_of(msg::command).front().lparam, 0);
}

TEST_F(Menus, GreyedItemsAndSeparatorsCannotBeChosen)
{
    answer_click(0, 1);  // greyed Save: nothing, the menu stays
    answer_click(0, 2);  // the separator: nothing
    pt::answer_modal([this](Window) { pt::key(Window{}, key::escape); });
    pt::answer_modal([this](Window) { pt::key(Window{}, key::escape); });
    click_screen(centre(menu_bar_item_rect(frame, 0)));
    pt::run_until_idle();
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(enable_menu_item(bar, save_id, true), 0);
    answer_click(0, 1);
    click_screen(centre(menu_bar_item_rect(frame, 0)));
    pt::run_until_idle();
    EXPECT_EQ(commands(), (std::vector<int>{save_id}));
}

TEST_F(Menus, ChecksAndGreyingAreFoundByCommandIdInSubMenus)
{
    MenuItem it;
    ASSERT_TRUE(find_menu_item(bar, grid_id, it));
    EXPECT_TRUE(it.checked);
    EXPECT_EQ(check_menu_item(bar, grid_id, false), 1);
    EXPECT_EQ(check_menu_item(bar, deep_id, true), 0);
    ASSERT_TRUE(find_menu_item(bar, deep_id, it));
    EXPECT_TRUE(it.checked);
    EXPECT_EQ(enable_menu_item(bar, deep_id, false), 1);
    EXPECT_EQ(enable_menu_item(bar, 999, false), -1);
    EXPECT_EQ(menu_item_count(bar), 3);
    ASSERT_TRUE(get_menu_item(bar, 1, it));
    EXPECT_EQ(it.text, "&View");
    EXPECT_EQ(it.popup, view);
}

TEST_F(Menus, AltWithAMnemonicOpensAMenuAndTheKeysChooseInIt)
{
    // Alt+V opens View; Down goes to More, Right opens it, Enter chooses Deep
    pt::answer_modal([](Window) {
        pt::key_down(key::down);
        pt::key_up(key::down);
        pt::key_down(key::right);
        pt::key_up(key::right);
    });
    pt::answer_modal([](Window) {
        EXPECT_EQ(open_menu_windows().size(), 2u);
        pt::key_down(key::enter);
        pt::key_up(key::enter);
    });
    pt::key_down(key::alt);
    pt::key(frame, 'V');
    pt::key_up(key::alt);
    pt::run_until_idle();
    EXPECT_EQ(commands(), (std::vector<int>{deep_id}));
}

TEST_F(Menus, AltAloneEntersTheBarAndArrowsMoveAlongIt)
{
    // Alt, Right (to View), Down (opens it, Grid), letter c chooses Colour
    pt::answer_modal([](Window) {
        pt::key_down(key::right);
        pt::key_up(key::right);
        pt::key_down(key::down);
        pt::key_up(key::down);
        pt::key_down('C');
        pt::key_up('C');
    });
    pt::key(frame, key::alt);
    pt::run_until_idle();
    EXPECT_EQ(commands(), (std::vector<int>{colour_id}));
    // a plain item on the bar is chosen by its mnemonic
    pt::key_down(key::alt);
    pt::key(frame, 'A');
    pt::key_up(key::alt);
    pt::run_until_idle();
    EXPECT_EQ(commands(), (std::vector<int>{colour_id, about_id}));
}

// An Alt that took part in a chord leaves the bar alone when it is released,
// whether the chord's window answered the key itself or is gone (Alt+F4): the
// bar would otherwise wait in keyboard mode, which nobody answers here.
TEST_F(Menus, AnAltUsedInAChordDoesNotEnterTheBar)
{
    Window button = child(frame, 10, 10, 80, 24, 7);
    hook() = [button](Window w, unsigned m, WParam wp, LParam) -> Result {
        return w == button && m == msg::system_key_down && wp == 'T' ? 0 : -2;  // its own mnemonic
    };
    pt::key_down(key::alt);
    pt::key(button, 'T');
    pt::key_up(key::alt);
    pt::run_until_idle();
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "Alt+T entered the bar";
    hook() = nullptr;

    Window help = top(100, 100, 200, 150, style_overlapped_window | style_visible, frame);
    set_focus(help);
    pt::key_down(key::alt);
    pt::key_down(key::f4);
    pt::key_up(key::f4);
    pt::run_until_idle();
    EXPECT_FALSE(is_window(help));
    set_focus(frame);
    pt::key_up(key::alt);
    pt::run_until_idle();
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "Alt+F4 entered the bar";
    // a click with Alt held is a chord too; Alt alone still enters the bar
    pt::key_down(key::alt);
    pt::click(frame, {300, 300});
    pt::key_up(key::alt);
    pt::run_until_idle();
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "Alt+click entered the bar";
    pt::answer_modal([](Window) { pt::key_down(key::escape), pt::key_up(key::escape); });
    pt::key(frame, key::alt);
    pt::run_until_idle();
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
}

// With a menu open, the pointer passing over another title opens that menu, and
// a click there keeps it open; a second click on the title closes it.
TEST_F(Menus, AClickOnAnotherTitleOpensItsMenu)
{
    int still_open = -1;
    pt::answer_modal([&](Window) {
        Point v = screen_to_client(frame, centre(menu_bar_item_rect(frame, 1)));
        pt::move_pointer(frame, v);
        pt::click(frame, v);
    });
    pt::answer_modal([&](Window) {
        still_open = int(open_menu_windows().size());
        // the second click on the same title closes it
        click_screen(centre(menu_bar_item_rect(frame, 1)));
    });
    click_screen(centre(menu_bar_item_rect(frame, 0)));
    pt::run_until_idle();
    EXPECT_EQ(still_open, 1) << "the click on View closed the menus";
    EXPECT_TRUE(open_menu_windows().empty());
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
}

TEST_F(Menus, AnUnknownMnemonicInAnOpenMenuBeeps)
{
    pt::answer_modal([](Window) {
        pt::key_down('Q');
        pt::key_up('Q');
        pt::key_down(key::escape);
        pt::key_up(key::escape);
        pt::key_down(key::escape);
        pt::key_up(key::escape);
    });
    pt::key_down(key::alt);
    pt::key(frame, 'F');
    pt::key_up(key::alt);
    pt::run_until_idle();
    EXPECT_EQ(beep_count(), 1);
    EXPECT_TRUE(commands().empty());
}

TEST_F(Menus, APopUpTrackedAtAPointIsChosenWithEitherButton)
{
    Menu pop = create_popup_menu();
    append_menu_item(pop, 100, "Cut");
    append_menu_item(pop, 101, "Copy");
    Window canvas = child(frame, 10, 10, 300, 200, 5);
    pt::answer_modal([&](Window) {
        Point p = centre(menu_window_item_rect(open_menu_windows()[0], 1));
        pt::press(canvas, screen_to_client(canvas, p), 2);
        pt::release(canvas, screen_to_client(canvas, p), 2);
    });
    Point at = client_to_screen(canvas, {50, 50});
    EXPECT_EQ(track_popup_menu(pop, at, canvas), 101);
    EXPECT_TRUE(open_menu_windows().empty());
    pt::run_until_idle();
    ASSERT_EQ(commands(), (std::vector<int>{101}));
    EXPECT_EQ(heard_of(msg::command).front().window, canvas);
    // a click outside leaves the menu without a choice
    pt::answer_modal([&](Window) { pt::click(frame, {500, 300}); });
    EXPECT_EQ(track_popup_menu(pop, at, canvas), 0);
    // with nobody to answer on the headless screen the menu gives up
    int abandoned = pt::modal_loops_abandoned();
    EXPECT_EQ(track_popup_menu(pop, at, canvas), 0);
    EXPECT_EQ(pt::modal_loops_abandoned(), abandoned + 1);
}

TEST_F(Menus, AcceleratorsTurnAltKeysIntoCommands)
{
    AcceleratorTable table;
    for (int i = 0; i < 26; ++i) table.push_back({unsigned('A' + i), true, false, i + 1});
    for (int i = 0; i < 9; ++i) table.push_back({unsigned('1' + i), true, false, 27 + i});
    std::vector<unsigned> translated;
    pt::key_down(key::alt);
    pt::key(frame, 'C');
    pt::key(frame, '3');
    pt::key_up(key::alt);
    pt::key(frame, 'C');
    Message m;
    while (peek_message(m, Peek::remove)) {
        if (translate_accelerator(frame, table, m)) {
            translated.push_back(unsigned(m.wparam));
            continue;
        }
        translate_message(m);
        dispatch_message(m);
        if (m.message == msg::paint) validate(m.window);
    }
    auto cmds = heard_of(msg::command);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].wparam, make_param(3, 1));
    EXPECT_EQ(cmds[1].wparam, make_param(29, 1));
    EXPECT_EQ(translated, (std::vector<unsigned>{'C', '3'}));
}

TEST_F(Menus, DestroyingAMenuTakesItOffItsWindow)
{
    EXPECT_EQ(destroy_menu(bar), 1);
    EXPECT_FALSE(get_menu(frame));
    EXPECT_FALSE(is_menu(file));
    EXPECT_EQ(append_menu_item(file, 1, "x"), 0);
}

TEST_F(Menus, AcceleratorTextsLineUpInAColumn)
{
    Menu pop = create_popup_menu();
    append_menu_item(pop, 100, "&Open...\tCtrl+O");
    append_menu_item(pop, 101, "Save training state &as...\tF12");
    append_menu_item(pop, 102, "E&xit\tAlt+F4");
    Window canvas = child(frame, 10, 10, 300, 200, 5);
    std::vector<int> starts;
    pt::answer_modal([&](Window) {
        Window p = open_menu_windows()[0];
        Size size;
        auto px = screen_pixels(size);
        auto dark = [&](int x, int y) {
            Colour c = px[std::size_t(y) * std::size_t(size.width) + std::size_t(x)];
            return (red_of(c) + green_of(c) + blue_of(c)) / 3 < 100;
        };
        for (int i = 0; i < 3; ++i) {
            Rect r = menu_window_item_rect(p, i);
            Point o{r.left, r.top};  // screen coordinates already
            // the key text begins after the widest label's end: the first ink after a wide gap
            int gap = 0, start = -1;
            bool inked = false;
            for (int x = 0; x < r.width() - 2 && start < 0; ++x) {
                bool any = false;
                for (int y = 2; y < r.height() - 2; ++y) any = any || dark(o.x + x, o.y + y);
                if (any && inked && gap >= 12) start = x;
                gap = any ? 0 : gap + 1;
                inked = inked || any;
            }
            starts.push_back(start);
        }
        pt::key_down(key::escape);
        pt::key_up(key::escape);
    });
    track_popup_menu(pop, client_to_screen(canvas, {20, 20}), canvas);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_GT(starts[0], 0);
    // one column (a glyph's own side bearing may move its first ink a pixel)
    EXPECT_LE(std::abs(starts[1] - starts[0]), 1);
    EXPECT_LE(std::abs(starts[2] - starts[0]), 1);
}

}  // namespace

namespace {

// A menu taller than the room below its title is moved up over the title:
// the release of the press that opened it, landing on an item, chooses
// nothing, and the menu stays open for the user's choice.
TEST_F(Menus, APressAndReleaseOnATitleOpensItsMenuEvenWhereTheMenuCoversTheTitle)
{
    Menu tall = create_popup_menu();
    for (int i = 0; i < 40; ++i) append_menu_item(tall, 100 + i, "Item " + std::to_string(i));
    append_popup(bar, tall, "&Tall");
    draw_menu_bar(frame);
    pt::run_until_idle();
    const int position = menu_item_count(bar) - 1;
    bool open = false;
    int chosen = 0;
    pt::answer_modal([&](Window) {
        open = open_menu_windows().size() == 1;
        if (!open) return;
        // the user's own choice afterwards is taken
        click_screen(centre(menu_window_item_rect(open_menu_windows()[0], 3)));
        chosen = 1;
    });
    click_screen(centre(menu_bar_item_rect(frame, position)));
    pt::run_until_idle();
    EXPECT_TRUE(open);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(commands(), (std::vector<int>{103}));
}

}  // namespace
