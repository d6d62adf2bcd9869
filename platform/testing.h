// What tests (and the headless screen's users) drive the layer with: input
// injected at windows, the queue run until idle, the clock, pictures and pixels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/handles.h"
#include "platform/screen.h"

namespace plat::testing {

// Destroys every window, class, object, timer and message, and opens a fresh
// headless screen of that size with a held clock.
void reset(Size screen = {800, 600});

// As reset, on a headless screen that stands for a desktop: the main frame is the
// desktop window (opening within usable), whose caption, frame and buttons the
// window manager draws, as on the sdl screen.
void reset_desktop(Size usable = {1024, 768});
// The desktop window as the desktop sees it (on either screen).
DesktopWindow desktop_window();
// What the user does to the desktop window through the window manager.
enum class DesktopAction { expose, minimise, maximise, restore, close };
void desktop_action(DesktopAction a);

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

// Texts drawn into windows' client areas, as painters draw them: while kept
// (from keep_drawn_texts(true) until it is called with false or the screen is
// reset), each line's box in its window's client coordinates, unclipped, so
// that a test sees a text that runs past its window or over another.
struct DrawnText {
    Window window;
    Rect box;
    std::string text;
};
void keep_drawn_texts(bool on);
std::vector<DrawnText> drawn_texts();

// Modal loops (message boxes, dialogs, menus) on the headless screen. Nobody can
// answer them there, so a loop takes the answers a test queued here, in order,
// each called with the modal window (the box, the dialog, or the outermost menu
// pop-up) once the loop has nothing left to do; it answers as a user would, with
// injected clicks and keys. When none is left the loop gives up at once: a
// message box answers 0, a dialog cancels, a menu closes without a choice, and
// the loop is counted as abandoned. A forgotten answer so fails a test instead
// of hanging it. On a desktop screen queued answers run first, then the user's.
void answer_modal(std::function<void(Window modal)> answer);
int modal_answers_left();
// How many modal loops gave up for want of an answer since the last reset.
int modal_loops_abandoned();

// The button of an answer in an open message box, and the box's text.
Window message_box_button(Window box, int answer);
std::string message_box_text(Window box);
// The help window while it shows a topic, else none.
Window help_window();

// Menus: where a bar item lies, in screen coordinates; while a menu is tracked,
// the pop-ups open now (outermost first) and where an item of one lies.
Rect menu_bar_item_rect(Window w, int position);
std::vector<Window> open_menu_windows();
Rect menu_window_item_rect(Window popup, int position);

}  // namespace plat::testing
