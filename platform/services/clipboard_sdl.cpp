#include "platform/services/clipboard_sdl.h"

#include "platform/services/clipboard.h"
#include "platform/services/clipboard_x11.h"

#include <SDL.h>

namespace plat {

namespace {

bool sdl_text(std::string& text)
{
    char* got = SDL_GetClipboardText();  // an empty text when there is none
    if (!got) return false;
    text = got;
    SDL_free(got);
    return !text.empty();
}

}  // namespace

void clipboard_connect_sdl()
{
    DesktopClipboard desktop;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "x11") == 0 && x11_clipboard::start()) {
        // Our own window holds the clipboard with every form; what another
        // program holds is read through SDL. While the clipboard is ours its
        // text is answered here: asking SDL would wait for our own answer.
        desktop.put_text = [](const std::string& text) { return x11_clipboard::offer_text(text); };
        desktop.put_data = [](const std::string& type, std::vector<unsigned char> bytes) {
            return x11_clipboard::offer_data(type, std::move(bytes));
        };
        desktop.get_text = [](std::string& text) {
            if (!x11_clipboard::owned()) return sdl_text(text);
            text = x11_clipboard::offered_text();
            return !text.empty();
        };
        desktop.has_text = [] {
            return x11_clipboard::owned() ? !x11_clipboard::offered_text().empty() : SDL_HasClipboardText() == SDL_TRUE;
        };
        desktop.serve = [] { x11_clipboard::serve(); };
        desktop.disconnect = [] { x11_clipboard::stop(); };
    } else {
        desktop.put_text = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; };
        desktop.get_text = sdl_text;
        desktop.has_text = [] { return SDL_HasClipboardText() == SDL_TRUE; };
    }
    clipboard_connect_desktop(std::move(desktop));
}

}  // namespace plat
