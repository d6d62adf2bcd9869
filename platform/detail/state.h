// The layer's own records: window classes, windows, the queues and the input
// state. One thread; nothing here is locked.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/detail/region.h"
#include "platform/message.h"
#include "platform/metrics.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace plat::detail {

// An owned cairo image surface.
struct Surface {
    cairo_surface_t* s = nullptr;
    Surface() = default;
    explicit Surface(Size size, cairo_format_t format = CAIRO_FORMAT_RGB24)
        : s(cairo_image_surface_create(format, std::max(1, size.width), std::max(1, size.height)))
    {
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    Surface(Surface&& o) noexcept : s(o.s) { o.s = nullptr; }
    Surface& operator=(Surface&& o) noexcept
    {
        std::swap(s, o.s);
        return *this;
    }
    ~Surface()
    {
        if (s) cairo_surface_destroy(s);
    }
    Size size() const { return s ? Size{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)} : Size{}; }
};

struct ScrollState {
    int min = 0, max = 100, pos = 0;
    bool shown = false;
};

struct WindowRecord {
    std::uint32_t id = 0;
    std::string class_name;
    WindowProc proc = nullptr;
    std::uint32_t class_style = 0;
    Brush background;
    Cursor cursor;
    std::string text;
    std::uint32_t style = 0, ex_style = 0;
    Rect rect;  // parent client coordinates (child) or screen (top level)
    std::uint32_t parent = 0, owner = 0;
    int control_id = 0;
    std::vector<std::uint32_t> children;  // topmost first
    bool visible = false, enabled = true, minimised = false;
    std::map<std::string, std::intptr_t> properties;
    Region update;  // client coordinates
    bool erase = false;
    bool nc_dirty = true;
    ScrollState hbar, vbar;
    std::uint32_t font = 0;
    std::uint32_t menu = 0;  // top-level windows: the menu bar (menus/menu.h)
    Surface surface;         // top-level windows: their retained picture
    bool destroying = false;
    Size client_size_sent{-1, -1};
    bool maximised = false;
    Rect restore_rect;             // the rectangle to go back to from maximised
    bool desktop = false;          // the main frame on a desktop: the desktop window, decorated by the window manager
    std::uint32_t last_focus = 0;  // top-level windows: the window inside that had the focus last
    bool caption_active = true;    // children: whether their caption may show as active (the MDI client's active child)

    bool is_child() const { return (style & style_child) != 0; }
};

struct TimerRecord {
    std::uint32_t window = 0;
    unsigned id = 0;
    unsigned interval = 0;
    std::uint32_t due = 0;
};

struct CaretState {
    std::uint32_t owner = 0;
    Size size;
    Point pos;
    int shows = 0;
    std::uint32_t blink_from = 0;  // the clock when the caret last showed afresh (moved or shown)
    bool drawn_on = false;         // the blink phase the screen shows
};

// A press on a scroll bar or a caption being followed until release.
struct NonClientDrag {
    enum class Kind { none, scroll, caption, size } kind = Kind::none;
    std::uint32_t window = 0;
    bool vertical = false;
    unsigned code = 0;  // scroll code repeated by the press
    int grab = 0;       // pointer offset inside the thumb, or inside the caption
    Point grab_point;
    int track_pos = 0;
    unsigned edges = 0;  // sizing: 1 left, 2 top, 4 right, 8 bottom
    Rect start_rect;     // sizing: the window's rectangle when the drag began
    Point start_pointer;
    std::uint32_t next_repeat = 0;  // arrows and track: when the held press steps again
};

struct State {
    std::map<std::string, WindowClass> classes;
    std::unordered_map<std::uint32_t, std::shared_ptr<WindowRecord>> windows;
    std::vector<std::uint32_t> top_levels;  // topmost first
    std::uint32_t next_window_id = 1;

    std::deque<Message> queue;        // posted messages
    std::deque<Message> input_queue;  // messages made from input events, taken after the posted ones
    std::deque<InputEvent> input;     // from the screen or injected: routed one at a time, when taken
    bool quit_pending = false;
    int quit_code = 0;

    std::uint32_t focus = 0, capture = 0, active = 0;
    bool key_state[256] = {};     // as of the last key message taken
    bool key_physical[256] = {};  // as of the last key event turned into a message
    bool alt_chord = false;       // another key or a button went down while Alt was held
    Point pointer;
    std::uint32_t pointer_window = 0;

    std::vector<TimerRecord> timers;
    CaretState caret;
    Cursor cursor;

    std::unique_ptr<Screen> screen;
    std::uint32_t frame = 0;  // the top-level window that follows the screen's size
    std::uint32_t message_time = 0;
    Point message_pointer;

    std::uint32_t last_click_window = 0, last_click_time = 0;
    int last_click_button = 0;
    Point last_click_point;
    bool last_was_double = false;

    NonClientDrag drag;
    std::uint32_t last_caption_window = 0, last_caption_time = 0;  // a second press soon after is a double-click
    Point last_caption_point;
    int cascade = 0;               // default positions given so far
    bool help_mode = false;        // the caption's "?" was pressed: the next click asks for help
    bool swallow_release = false;  // the release of that click is not delivered
};

State& state();
// A headless screen standing for a desktop (testing::reset_desktop): the main frame
// is its desktop window, which opens within usable.
std::unique_ptr<Screen> make_headless_desktop(Size usable);
WindowRecord* find(std::uint32_t id);
inline WindowRecord* find(Window w) { return find(w.id); }
std::shared_ptr<WindowRecord> hold(std::uint32_t id);

// Geometry helpers (window_geometry.cpp).
// The styles of the parts the layer draws: a desktop frame's caption, frame and
// caption buttons are the window manager's.
std::uint32_t drawn_style(const WindowRecord& w);
std::uint32_t drawn_ex_style(const WindowRecord& w);
// What the window manager adds around a desktop frame's client area (our metrics, as an estimate).
Insets desktop_decorations(std::uint32_t style, std::uint32_t ex_style);
// The desktop window's client size for a frame of that window size, within the usable area.
Size desktop_size_for(std::uint32_t style, std::uint32_t ex_style, Size window);
// The desktop window changed size: the frame fills it.
void fit_frame_to_screen(Size size);
Insets insets_of(const WindowRecord& w);  // including shown scroll bars
Size client_size_of(const WindowRecord& w);
WindowRecord* top_record(WindowRecord* w);
Point window_origin_in_top(const WindowRecord& w);  // window's top-left in its top-level surface
Point client_origin_in_top(const WindowRecord& w);
Point client_origin_on_screen(const WindowRecord& w);
bool visible_chain(const WindowRecord& w);
// What of the window (client area or whole window) is visible, in top-level surface coordinates.
Region visible_region(const WindowRecord& w, bool client_only);
void send_size_if_changed(WindowRecord& w);
void ensure_surface(WindowRecord& top);
// Invalidate the part of a child's old rectangle (parent client coordinates) in the parent.
void expose_in_parent(const WindowRecord& child, const Rect& area_in_parent);

// Non-client parts (nonclient.cpp).
void draw_nonclient(WindowRecord& w);
void flush_nonclient();
// 1 when a press at that screen point fell on the window's non-client part (and was handled).
int nonclient_press(WindowRecord& w, Point screen, int button);
void nonclient_drag_move(Point screen);
// The cursor over a non-client point: the sizing shapes over a sizing frame, else the arrow.
Cursor nonclient_cursor(const WindowRecord& w, Point screen);
void nonclient_drag_release(Point screen);
// Maximises a window (to its parent's client area, or the screen) or gives it back its rectangle.
void set_maximised(WindowRecord& w, bool on);
// Marks the non-client parts of the window and its descendants for drawing again.
void mark_nonclient_dirty(WindowRecord& w);
// Default processing of msg::system_command.
Result default_system_command(WindowRecord& w, WParam what);
// Repeats the scroll code of a held arrow or track press when its time has come.
void nonclient_repeat();

// Queue internals (queue.cpp).
void queue_message(std::uint32_t window, unsigned message, WParam wparam, LParam lparam);
void drop_messages_of(std::uint32_t window);
void pump_input(std::uint32_t timeout_ms);
// Routes the next input event into input_queue; false when there was none.
bool route_next_input();
Result call_proc(std::uint32_t window, unsigned message, WParam wparam, LParam lparam);

// Focus internals (focus.cpp).
void forget_window_input(std::uint32_t window);

// Timers, caret, cursors (timer.cpp, caret.cpp, cursor.cpp).
bool take_due_timer(Message& out, bool remove);
std::uint32_t next_timer_due(bool& any);
void forget_window_timers(std::uint32_t window);
void draw_caret(std::uint32_t* pixels, Size size);
// True when the caret's blink phase changed since the screen was composed.
bool caret_blink_changed();
void forget_caret_of(std::uint32_t window);
void apply_cursor(Cursor c);

// Painting internals (paint.cpp).
WindowRecord* window_needing_paint();
void reset_paint_state();

// Composition (compose.cpp).
std::vector<std::uint32_t> compose(Size& size);
void mark_screen_dirty();

// What the controls, menus and dialogs add to the core (platform/controls, menus, mdi, dialogs).
// Registers a standard class (edit, button, ...) the first time a window of it is made.
bool register_builtin_class(const std::string& name);
// The menu bar in the non-client part: drawn into a window context at bar (window coordinates);
// a press at a window point on it is handled (1) or not (0).
void draw_menu_bar(WindowRecord& w, Dc dc, const Rect& bar);
int menu_bar_press(WindowRecord& w, Point window_point);
// Alt keys reaching default processing: the menu bar's mnemonics and keyboard mode.
// Set on the key message of Alt's release when Alt was part of a chord.
constexpr LParam alt_chord_bit = LParam(1) << 25;
Result menu_bar_key(Window w, unsigned message, WParam wparam, LParam lparam);
// Forgets the menus, tables, tips and scripts of the extensions (testing::reset).
void reset_extensions();

// Objects (gdi_objects.cpp, dc.cpp).
void reset_objects();
void reset_dcs_of(std::uint32_t window);

}  // namespace plat::detail
