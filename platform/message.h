// Window messages: their ids, the meaning of their two parameters, and the
// queue (send, post, get, peek, translate, dispatch, default processing).
//
// Parameters keep the classic packing so that message handling maps one to
// one: a pair of 16-bit halves in a parameter is built with make_param and
// read with low_half / high_half; points travel as signed halves.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/handles.h"

namespace plat {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using Result = std::intptr_t;

using WindowProc = Result (*)(Window, unsigned message, WParam, LParam);

namespace msg {
// Meaning of the parameters, message by message.
enum : unsigned {
    none = 0,
    create = 1,   // lparam: const CreateInfo*; answer -1 to refuse the window
    destroy = 2,  // sent to the window, then to its children
    size = 3,     // wparam: size_restored, size_minimised or size_maximised; lparam: make_param(client width, height)
    paint = 4,    // call begin_paint / end_paint
    erase_background = 5,    // wparam: the Dc (its id) to erase; answer 1 when erased
    set_focus = 6,           // wparam: the window that lost the focus (id, 0 for none)
    kill_focus = 7,          // wparam: the window that gets the focus (id, 0 for none)
    close = 8,               // default: destroy the window
    quit = 9,                // wparam: the exit code; get_message answers 0 for it
    query_end_session = 10,  // answer 1 to let the session end
    mouse_move = 20,         // wparam: mouse_* flags; lparam: client point (point_param)
    left_down = 21,
    left_up = 22,
    left_double = 23,  // only for classes with class_double_clicks
    right_down = 24,
    right_up = 25,
    right_double = 26,
    parent_notify = 27,  // wparam: make_param(what, child id): a press (its message), or msg::size when the
                         // user has moved or sized the child
    mouse_wheel = 28,  // wparam: make_param(mouse_* flags, signed distance: 120 per notch, > 0 away from the
                       // user); lparam: screen point. Goes to the capture or the window under the pointer;
                       // default: scrolls a shown scroll bar three lines a notch, else goes to the parent     //
                       // wparam: make_param(button message, child id); lparam: point in this window
    key_down = 30,     // wparam: key code (key::*); lparam: bits 0-20 the character the key types
                       // plus 1 (0: none; translate_message uses it), bit 29 Alt held, bit 31 released;
                       // on the release of Alt, bit 25 says another key or a button went down while it
                       // was held (Alt was part of a chord, as in Alt+F4)
    key_up = 31,
    character = 32,        // wparam: character code (Unicode scalar value)
    system_key_down = 33,  // key with Alt held (or Alt itself)
    system_key_up = 34,
    system_character = 35,  // character typed with Alt held
    command = 40,           // wparam: make_param(id, notification code); lparam: control window id or 0
    notify = 41,            // wparam: control id; lparam: NotifyHeader* (or a larger record starting with one)
    timer = 42,             // wparam: timer id
    help = 43,              // lparam: const HelpInfo*; answer 1 when help was shown
    hscroll = 44,           // wparam: make_param(scroll code, position); lparam: scroll-bar control id or 0
    vscroll = 45,
    cut = 50,
    copy = 51,
    paste = 52,
    clear = 53,
    undo = 54,
    set_font = 55,        // wparam: Font id; lparam: 1 to repaint
    get_font = 56,        // answers the Font id last set (default processing remembers it)
    text_changed = 57,    // set_window_text has replaced the window's text
    system_command = 58,  // wparam: window_command::* from the caption's buttons or a double-click on it
    user = 0x400          // first message id free for the system's own messages
};
}  // namespace msg

// What msg::system_command asks; default processing does it to the window
// (default_mdi_child_proc asks its client).
namespace window_command {
enum : WParam { close = 1, minimise = 2, maximise = 3, restore = 4 };
}

// Size types of msg::size.
enum : WParam { size_restored = 0, size_minimised = 1, size_maximised = 2 };

// Button and key flags of mouse messages.
enum : WParam { mouse_left = 1, mouse_right = 2, mouse_shift = 4, mouse_control = 8 };

// Scroll codes (low half of wparam of hscroll and vscroll).
namespace scroll {
enum : unsigned {
    line_up = 0,    // also line left
    line_down = 1,  // also line right
    page_up = 2,
    page_down = 3,
    thumb_position = 4,  // the thumb was released at the position in the high half
    thumb_track = 5,     // the thumb is being dragged to the position in the high half
    top = 6,
    bottom = 7,
    end = 8  // the scrolling action is over
};
}

// Key codes of key messages.
namespace key {
enum : unsigned {
    back = 8,
    tab = 9,
    enter = 13,
    shift = 16,
    control = 17,
    alt = 18,
    escape = 27,
    space = 32,
    page_up = 33,
    page_down = 34,
    end = 35,
    home = 36,
    left = 37,
    up = 38,
    right = 39,
    down = 40,
    insert = 45,
    del = 46,
    // '0'..'9' and 'A'..'Z' are their ASCII codes
    f1 = 112,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12
};
}

// What msg::create carries.
struct CreateInfo {
    void* create_param = nullptr;  // as given to create_window
    const char* class_name = "";
    const char* text = "";
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    Rect rect;      // window rectangle (parent client or screen coordinates)
    Window parent;  // parent, or owner of a top-level window
    int control_id = 0;
};

// What msg::notify carries.
struct NotifyHeader {
    Window from;
    int id = 0;
    unsigned code = 0;
};

// What msg::help carries.
enum class HelpContext { window, menu };
struct HelpInfo {
    HelpContext context = HelpContext::window;
    int control_id = 0;  // control id of the window asked about (or the menu item id)
    Window item;         // the window asked about (none for menus)
    Point pointer;       // screen position of the pointer when help was asked
};

struct Message {
    Window window;
    unsigned message = msg::none;
    WParam wparam = 0;
    LParam lparam = 0;
    std::uint32_t time = 0;  // message clock when queued
    Point pointer;           // screen pointer position when queued
};

// Parameter packing.
constexpr std::uintptr_t make_param(unsigned low, unsigned high)
{
    return std::uintptr_t((low & 0xffffu) | ((high & 0xffffu) << 16));
}
constexpr unsigned low_half(std::uintptr_t v) { return unsigned(v & 0xffffu); }
constexpr unsigned high_half(std::uintptr_t v) { return unsigned((v >> 16) & 0xffffu); }
constexpr int wheel_notch = 120;
// The signed distance of a mouse_wheel message.
constexpr int wheel_distance(std::uintptr_t wparam) { return int(std::int16_t(high_half(wparam))); }
constexpr LParam point_param(Point p) { return LParam(make_param(unsigned(p.x), unsigned(p.y))); }
constexpr Point param_point(LParam v)
{
    return {int(std::int16_t(low_half(std::uintptr_t(v)))), int(std::int16_t(high_half(std::uintptr_t(v))))};
}
inline WParam window_param(Window w) { return WParam(w.id); }
inline Window param_window(std::uintptr_t v) { return Window{std::uint32_t(v)}; }

// Sending is a direct call of the window's procedure (0 for a destroyed window).
Result send_message(Window w, unsigned message, WParam wparam = 0, LParam lparam = 0);
// Posting queues the message; 0 when the window does not exist.
// A null window posts a message for the thread (delivered by get_message, not dispatched to a window).
int post_message(Window w, unsigned message, WParam wparam = 0, LParam lparam = 0);
// Makes get_message answer 0 with msg::quit once the posted messages before it are taken.
void post_quit_message(int code);

// Takes the next message, waiting for one; answers 0 for the quit message, else 1.
// Order: posted messages and input, then paint, then timers.
int get_message(Message& out);
enum class Peek { keep, remove };
// Takes a message without waiting; 0 when none. With key_downs_only, only key-down
// messages (plain or with Alt) are looked at.
int peek_message(Message& out, Peek mode, bool key_downs_only = false);
// Posts the character message that a key down produces (1 when it did).
int translate_message(const Message& m);
Result dispatch_message(const Message& m);
// Default processing of every message a procedure does not handle itself.
Result default_window_proc(Window w, unsigned message, WParam wparam, LParam lparam);

// Clock of the last message taken, and the screen position of the pointer then.
std::uint32_t message_time();
Point message_pointer();

}  // namespace plat
