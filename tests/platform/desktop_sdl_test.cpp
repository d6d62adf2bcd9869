// The main frame as the desktop window on a real X server (Xvfb, with no window
// manager): it opens at the frame's size, shows its first picture at once, takes
// its title from the caption, presents again when exposed, and closes with Alt+F4.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/metrics.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/xvfb_child.h"

using namespace plat;

namespace {

void pump()
{
    for (int round = 0; round < 5; ++round) {
        Message m;
        for (int i = 0; i < 1000 && peek_message(m, Peek::remove); ++i) {
            translate_message(m);
            dispatch_message(m);
            if (m.message == msg::paint) validate(m.window);
        }
        present_screen();
        sleep_ms(20);
    }
}

void push_key(SDL_Keycode k, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.keysym.mod = k == SDLK_F4 ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&e);
}

// Runs inside Xvfb, in a process of its own.
void on_the_desktop()
{
    ASSERT_EQ(open_screen(), 1);
    ASSERT_STREQ(screen_name(), "sdl");
    register_class({"DeskFrame", default_window_proc, 0, stock_brush(StockObject::light_grey), {}, {}});
    WindowSpec s;
    s.class_name = "DeskFrame";
    s.text = "Sorvex - one";
    s.style = style_overlapped_window | style_visible;
    s.x = 20, s.y = 20, s.width = 640, s.height = 480;
    Window frame = create_window(s);
    ASSERT_TRUE(frame);
    pump();
    Insets in = frame_insets(style_overlapped_window, 0);
    Size client{640 - in.left - in.right, 480 - in.top - in.bottom};
    DesktopWindow d = plat::testing::desktop_window();
    EXPECT_TRUE(d.shown);
    EXPECT_EQ(d.title, "Sorvex - one");
    EXPECT_EQ(d.size, client);
    EXPECT_GE(d.presents, 1);
    EXPECT_EQ(get_client_rect(frame), (Rect{0, 0, client.width, client.height}));
    // no caption of ours inside
    EXPECT_EQ(plat::testing::screen_pixel({100, 2}), rgb(192, 192, 192));
    set_window_text(frame, "Sorvex - two");
    EXPECT_EQ(plat::testing::desktop_window().title, "Sorvex - two");
    // nothing changed: nothing presented; exposed again: presented again
    int presents = plat::testing::desktop_window().presents;
    pump();
    EXPECT_EQ(plat::testing::desktop_window().presents, presents);
    SDL_Window* sdl_window = SDL_GetWindowFromID(1);
    ASSERT_NE(sdl_window, nullptr);
    SDL_HideWindow(sdl_window);
    SDL_ShowWindow(sdl_window);
    pump();
    EXPECT_GT(plat::testing::desktop_window().presents, presents);
    // with no window manager to close it, Alt+F4 does
    push_key(SDLK_LALT, true);
    push_key(SDLK_F4, true);
    push_key(SDLK_F4, false);
    push_key(SDLK_LALT, false);
    pump();
    EXPECT_FALSE(is_window(frame));
    close_screen();
}

TEST(DesktopWindow, TheFrameIsTheDesktopWindowOnAnXServer)
{
    if (xvfb_child::inside("SORVEX_DESKTOP_CHILD")) {
        on_the_desktop();
        return;
    }
    if (!xvfb_child::available()) GTEST_SKIP() << "xvfb-run is not installed, so no X server can be started";
    std::string log;
    ASSERT_EQ(xvfb_child::run("SORVEX_DESKTOP_CHILD", "DesktopWindow.*", "desktop_window.log", log), 0)
        << "see " << log;
}

}  // namespace
