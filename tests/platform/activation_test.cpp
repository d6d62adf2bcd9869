// Activation and the keyboard focus: an activated window takes the focus (back
// to the window inside it that had it), the help window's keys, and menus that
// give the focus back and leave the bar alone.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/dialogs/help_window.h"
#include "platform/dialogs/message_box.h"
#include "platform/menus/menu.h"
#include "platform/services/help.h"
#include "tests/platform/layer_fixture.h"

using namespace plat;
using namespace layer_test;
namespace pt = plat::testing;
namespace fs = std::filesystem;

namespace {

class Activation : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        frame = top(0, 0, 600, 400);
        field = child(frame, 10, 10, 200, 100, 7);
        set_focus(field);
    }
    Window frame, field;
};

TEST_F(Activation, AnActivatedWindowTakesTheFocusAndGivesItBackInside)
{
    Window other = top(500, 50, 250, 150);
    EXPECT_EQ(active_window(), other);
    EXPECT_EQ(get_focus(), other);
    // back to the frame: the focus returns to the field that had it there
    set_active_window(frame);
    EXPECT_EQ(get_focus(), field);
    // a click on the other window's caption (the part the frame does not cover) moves both
    pt::click(other, {180, -8});
    pt::run_until_idle();
    EXPECT_EQ(active_window(), other);
    EXPECT_EQ(get_focus(), other);
    // closing it gives the frame the activation, and its field the focus
    destroy_window(other);
    EXPECT_EQ(active_window(), frame);
    EXPECT_EQ(get_focus(), field);
}

TEST_F(Activation, AfterAMessageBoxTheFocusReturns)
{
    pt::answer_modal([](Window box) {
        EXPECT_TRUE(is_child(box, get_focus()));
        pt::key(Window{}, key::enter);
    });
    EXPECT_EQ(message_box(frame, "Done.", "Sorvex", box_ok), answer_ok);
    EXPECT_EQ(get_focus(), field);
}

TEST_F(Activation, TheHelpWindowTakesTheKeysAndAltF4ClosesItNotTheProgram)
{
    fs::path file = fs::temp_directory_path() / ("sorvex_focus_help_" + std::to_string(::getpid()) + ".hlp");
    std::ofstream(file) << "# Sorvex v1.0 help\n@topic 1 Contents\nWelcome.\n";
    help_window_connect(frame);
    ASSERT_TRUE(help_call(file.string(), HelpCommand::Contents));
    Window help = pt::help_window();
    ASSERT_TRUE(help);
    EXPECT_EQ(active_window(), help);
    EXPECT_TRUE(is_child(help, get_focus()));
    pt::key_down(key::alt);
    pt::key(Window{}, key::f4);
    pt::key_up(key::alt);
    pt::run_until_idle();
    EXPECT_FALSE(pt::help_window());
    EXPECT_TRUE(is_window(frame));
    EXPECT_FALSE(pt::quit_posted());
    EXPECT_EQ(active_window(), frame);
    EXPECT_EQ(get_focus(), field);
    fs::remove(file);
}

TEST_F(Activation, APopUpMenuLeavesTheBarOutOfKeyboardModeAndTheFocusWhereItWas)
{
    Menu bar = create_menu(), file = create_popup_menu();
    append_menu_item(file, 10, "&Open");
    append_popup(bar, file, "&File");
    set_menu(frame, bar);
    Menu pop = create_popup_menu();
    append_menu_item(pop, 100, "Cut");
    // Alt is held while a pop-up runs (closed by a click elsewhere), then released
    pt::key_down(key::alt);
    pt::run_until_idle();
    pt::answer_modal([&](Window) { pt::click(frame, {500, 300}); });
    EXPECT_EQ(track_popup_menu(pop, client_to_screen(field, {20, 20}), field), 0);
    pt::key_up(key::alt);
    int abandoned = pt::modal_loops_abandoned();
    pt::run_until_idle();
    // the release did not enter the bar (a bar in keyboard mode would wait for keys here)
    EXPECT_EQ(pt::modal_loops_abandoned(), abandoned);
    EXPECT_EQ(get_focus(), field);
    // and typing goes to the field
    heard().clear();
    pt::key(Window{}, 'A');
    pt::run_until_idle();
    ASSERT_FALSE(heard_of(msg::key_down).empty());
    EXPECT_EQ(heard_of(msg::key_down).front().window, field);
}

}  // namespace
