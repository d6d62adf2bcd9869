/*
 * Runs the process clipboard against SDL's own clipboard, first connected by hand and then through
 * the sdl screen. Text set on one side is read back from the other, so both directions are
 * covered. SDL's video part is up before the desktop is used, and the desktop is let go before SDL
 * shuts down.
 */
#include "platform/services/clipboard_sdl.h"
#include "platform/screen.h"
#include "platform/services/clipboard.h"
#include "tests/platform/services/test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(ClipboardSdl, TextTravelsThroughSdlsClipboard)
{
    // Set before SDL starts its video part, which picks its driver then; the dummy driver needs no
    // display.
    plat_test::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    plat::clipboard_reset();
    plat::clipboard_connect_sdl();

    ASSERT_TRUE(plat::clipboard_open());
    ASSERT_TRUE(plat::clipboard_set_text("caf\xe9\t1\r\n"));
    char* on_desktop = SDL_GetClipboardText();
    // The single Latin-1 byte E9 arrives as the UTF-8 pair C3 A9, while tab and CRLF pass
    // unchanged.
    EXPECT_STREQ(on_desktop, "caf\xc3\xa9\t1\r\n");
    SDL_free(on_desktop);

    ASSERT_EQ(SDL_SetClipboardText("from another program"), 0);
    std::string text;
    EXPECT_TRUE(plat::clipboard_get_text(text));
    EXPECT_EQ(text, "from another program");
    ASSERT_TRUE(plat::clipboard_empty());
    // The text emptied here came from outside through SDL, so emptying has to reach the desktop's
    // copy too.
    EXPECT_FALSE(plat::clipboard_has(plat::ClipboardFormat::Text));
    EXPECT_FALSE(plat::clipboard_get_text(text));
    ASSERT_TRUE(plat::clipboard_close());

    plat::clipboard_disconnect_desktop();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

// The sdl screen puts the clipboard's text on the desktop while it is open,
// and lets go of the desktop before it shuts SDL down.
TEST(ClipboardSdl, TheSdlScreenConnectsTheDesktopWhileOpen)
{
    plat_test::ScopedEnv screen("SORVEX_SCREEN", "sdl");
    plat_test::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    plat::clipboard_reset();
    ASSERT_EQ(plat::open_screen(), 1);
    ASSERT_STREQ(plat::screen_name(), "sdl");
    ASSERT_TRUE(plat::clipboard_open());
    ASSERT_TRUE(plat::clipboard_set_text("1\t2\r\n3\t?\r\n"));
    ASSERT_TRUE(plat::clipboard_close());
    char* on_desktop = SDL_GetClipboardText();
    EXPECT_STREQ(on_desktop, "1\t2\r\n3\t?\r\n");
    SDL_free(on_desktop);
    ASSERT_EQ(SDL_SetClipboardText("4\t5\r\n"), 0);
    std::string text;
    ASSERT_TRUE(plat::clipboard_open());
    EXPECT_TRUE(plat::clipboard_get_text(text));
    EXPECT_EQ(text, "4\t5\r\n");
    ASSERT_TRUE(plat::clipboard_close());
    plat::close_screen();
    // Afterwards the text stays within the process.
    ASSERT_TRUE(plat::clipboard_open());
    ASSERT_TRUE(plat::clipboard_set_text("inside"));
    // Had the closed screen left its connection behind, this read would go to an SDL that is shut
    // down.
    EXPECT_TRUE(plat::clipboard_get_text(text));
    EXPECT_EQ(text, "inside");
    ASSERT_TRUE(plat::clipboard_close());
    plat::clipboard_reset();
    SDL_Quit();
}

}  // namespace
