// On a desktop screen (Xvfb here): a frame with a menu bar and an MDI child
// holding an edit field, a combo box, a list box and a button; its picture is
// saved next to the build's programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/controls/controls.h"
#include "platform/mdi/mdi.h"
#include "platform/menus/menu.h"
#include "platform/metrics.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

const fs::path picture = fs::path(SORVEX_PROGRAM_DIR) / ".." / "platform_demo.png";

Window g_client;

Result frame_proc(Window w, unsigned m, WParam wp, LParam lp) { return default_frame_proc(w, g_client, m, wp, lp); }
Result child_proc(Window w, unsigned m, WParam wp, LParam lp) { return default_mdi_child_proc(w, m, wp, lp); }

Window control(Window parent, const char* cls, const std::string& text, Rect r, int id, std::uint32_t style = 0,
               std::uint32_t ex = 0)
{
    WindowSpec s;
    s.class_name = cls;
    s.text = text;
    s.style = style_child | style_visible | style;
    s.ex_style = ex;
    s.x = r.left, s.y = r.top, s.width = r.width(), s.height = r.height();
    s.parent = parent;
    s.control_id = id;
    return create_window(s);
}

void pump()
{
    Message m;
    for (int i = 0; i < 1000 && peek_message(m, Peek::remove); ++i) {
        translate_message(m);
        dispatch_message(m);
        if (m.message == msg::paint)
            validate(m.window);
    }
    present_screen();
}

// Runs inside Xvfb, in a process of its own.
void show_demonstration()
{
    ASSERT_EQ(open_screen(), 1);
    ASSERT_STREQ(screen_name(), "sdl");
    register_class({"DemoFrame", frame_proc, 0, stock_brush(StockObject::light_grey), {}, {}});
    register_class({"DemoChild", child_proc, 0, stock_brush(StockObject::light_grey), {}, {}});
    WindowSpec fs_;
    fs_.class_name = "DemoFrame";
    fs_.text = "Sorvex";
    fs_.style = style_overlapped_window | style_visible;
    fs_.x = 0, fs_.y = 0, fs_.width = system_metric(Metric::screen_width), fs_.height = system_metric(Metric::screen_height);
    Window frame = create_window(fs_);
    ASSERT_TRUE(frame);
    Menu bar = create_menu(), file = create_popup_menu(), edit_menu = create_popup_menu(), windows = create_popup_menu();
    append_menu_item(file, 10, "&Open...");
    append_menu_item(file, 11, "&Save", item_greyed);
    append_separator(file);
    append_menu_item(file, 12, "E&xit");
    append_menu_item(edit_menu, 20, "Cu&t");
    append_menu_item(edit_menu, 21, "&Copy");
    append_menu_item(windows, 30, "&Cascade");
    append_menu_item(windows, 31, "Tile &horizontally");
    append_popup(bar, file, "&File");
    append_popup(bar, edit_menu, "&Edit");
    append_popup(bar, windows, "&Window");
    set_menu(frame, bar);
    MdiClientInfo info{windows, 1000};
    Rect fc = get_client_rect(frame);
    WindowSpec cs;
    cs.class_name = mdi_client_class;
    cs.style = style_child | style_visible | style_clip_children;
    cs.ex_style = ex_client_edge;
    cs.x = 2, cs.y = 25, cs.width = fc.width() - 2, cs.height = fc.height() - 27;
    cs.parent = frame;
    cs.control_id = 3244;
    cs.create_param = &info;
    g_client = create_window(cs);
    ASSERT_TRUE(g_client);
    MdiCreate mc;
    mc.class_name = "DemoChild";
    mc.title = "Training";
    mc.x = 20, mc.y = 20, mc.width = 420, mc.height = 300;
    Window child{std::uint32_t(send_message(g_client, mdi::create, 0, LParam(&mc)))};
    ASSERT_TRUE(child);
    control(child, static_class, "&Epochs", {10, 14, 70, 30}, 3);
    control(child, edit_class, "100", {80, 10, 200, 34}, 4, style_bits(edit::Style::auto_hscroll), ex_client_edge);
    control(child, static_class, "&Activation", {10, 50, 80, 66}, 5);
    Window combo = control(child, combo_class, "", {80, 46, 240, 160}, 6, style_vscroll | style_border);
    for (const char* t : {"Linear", "Logistic", "Hyperbolic"})
        send_message(combo, combo::messages::add_string, 0, LParam(t));
    send_message(combo, combo::messages::set_current, 1);
    Window list = control(child, list_class, "", {10, 84, 240, 220}, 7, style_vscroll | style_bits(list::Style::notify), ex_client_edge);
    for (int i = 1; i <= 12; ++i) {
        std::string t = "Input variable " + std::to_string(i);
        send_message(list, list::messages::add_string, 0, LParam(t.c_str()));
    }
    send_message(list, list::messages::set_current, 2);
    control(child, button_class, "&Train", {260, 10, 340, 36}, 8);
    for (int i = 0; i < 5; ++i) {
        pump();
        sleep_ms(20);
    }
    ASSERT_EQ(plat::testing::save_screen_png(picture.string()), 1);
    // the menu bar and the child's caption are on the screen
    Rect item = menu_bar_item_rect(frame, 0);
    EXPECT_EQ(plat::testing::screen_pixel({item.right + 40, item.top + 2}), rgb(192, 192, 192));
    Rect cr = get_window_rect(child);
    EXPECT_EQ(plat::testing::screen_pixel({cr.left + 30, cr.top + 6}), rgb(0, 0, 128));
    close_screen();
}

TEST(SdlDemo, AFrameWithAMenuBarAndAnMdiChildOfControls)
{
    if (std::getenv("SORVEX_DEMO_CHILD")) {
        show_demonstration();
        return;
    }
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    std::error_code ec;
    fs::remove(picture, ec);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string log = (fs::path(SORVEX_PROGRAM_DIR) / ".." / "platform_demo.log").string();
    // SDL's desktop libraries keep a little memory to the end, which is not ours to free
    std::string command = "env -u SDL_VIDEODRIVER SORVEX_DEMO_CHILD=1 SORVEX_SCREEN=sdl ASAN_OPTIONS=detect_leaks=0 "
                          "timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' '" +
                          self + "' --gtest_filter=SdlDemo.* > '" + log + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << log;
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_GT(fs::file_size(picture, ec), 5000u);
}

}  // namespace
