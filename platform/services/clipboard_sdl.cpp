#include "platform/services/clipboard_sdl.h"

#include "platform/services/clipboard.h"

#include <SDL.h>

namespace plat {

void clipboard_connect_sdl() {
    DesktopClipboard desktop;
    desktop.put_text = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; };
    desktop.get_text = [](std::string& text) {
        char* got = SDL_GetClipboardText();  // an empty text when there is none
        if (!got) return false;
        text = got;
        SDL_free(got);
        return !text.empty();
    };
    desktop.has_text = [] { return SDL_HasClipboardText() == SDL_TRUE; };
    clipboard_connect_desktop(std::move(desktop));
}

}  // namespace plat
