// What tests (and the headless screen's users) drive the layer with: input
// injected at windows, the queue run until idle, the clock, pictures and pixels.
#pragma once

#include <string>

#include "platform/geometry.h"
#include "platform/handles.h"

namespace plat::testing {

// Destroys every window, class, object, timer and message, and opens a fresh
// headless screen of that size with a held clock.
void reset(Size screen = {800, 600});

// Input as the user would give it, queued like a back end's events.
void click(Window w, Point client, int button = 1);  // down and up
void double_click(Window w, Point client);
void press(Window w, Point client, int button = 1);
void release(Window w, Point client, int button = 1);
void move_pointer(Window w, Point client);
// Turns the mouse wheel over a point of the window (notches > 0: away from the user).
void wheel(Window w, Point client, int notches);
// Gives w the focus, then presses and releases the key.
void key(Window w, unsigned key_code);
void key_down(unsigned key_code);
void key_up(unsigned key_code);
// Changes the screen's size; the main frame then fills it (as on a desktop).
void resize_screen(Size size);
// Gives w the focus, then types every character (UTF-8).
void type_text(Window w, const std::string& text);

// Takes, translates and dispatches messages (and paints) until none is left; answers
// how many. A posted quit ends it early and is remembered (quit_posted).
int run_until_idle();
bool quit_posted(int* code = nullptr);
// Advances the held clock, running the queue after each due timer.
void advance(unsigned ms);

// Pictures: the whole screen or one window (its window rectangle, as composed).
int save_screen_png(const std::string& path);
int save_window_png(Window w, const std::string& path);
// A pixel of the composed screen (0x00RRGGBB), or of a window's client area.
Colour screen_pixel(Point screen);
Colour client_pixel(Window w, Point client);

}  // namespace plat::testing
