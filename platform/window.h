// Window classes and windows: registration, creation and destruction, the
// window tree (parent, owner, z-order), geometry, state and properties.
//
// Children are clipped out of their parent's drawing and every window is
// clipped by the siblings above it. A new child goes below its existing
// siblings; a top-level window goes above the others, and owned pop-ups
// always stay above their owner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/handles.h"
#include "platform/message.h"

namespace plat {

// Class styles.
enum : std::uint32_t {
    class_redraw_on_size = 1,  // the whole window is repainted when its width or height changes
    class_double_clicks = 2    // the window receives double-click messages
};

struct WindowClass {
    std::string name;
    WindowProc procedure = nullptr;
    std::uint32_t style = 0;
    Brush background;  // none: the erase leaves the background alone
    Cursor cursor;     // none: the cursor is not changed over the window
    Icon icon;
};

// 1 when registered; 0 when the name is taken or the class has no procedure.
int register_class(const WindowClass& wc);
int unregister_class(const std::string& name);

// Window styles.
enum : std::uint32_t {
    style_child = 1u << 0,
    style_popup = 1u << 1,
    style_caption = 1u << 2,
    style_system_menu = 1u << 3,
    style_sizing_frame = 1u << 4,
    style_minimise_box = 1u << 5,
    style_maximise_box = 1u << 6,
    style_border = 1u << 7,
    style_modal_frame = 1u << 8,
    style_visible = 1u << 9,
    style_disabled = 1u << 10,
    style_clip_children = 1u << 11,
    style_clip_siblings = 1u << 12,
    style_hscroll = 1u << 13,
    style_vscroll = 1u << 14,
    style_tab_stop = 1u << 15,  // Tab and Shift+Tab stop at this child (dialogs/navigation.h)
    style_overlapped_window =
        style_caption | style_system_menu | style_sizing_frame | style_minimise_box | style_maximise_box
};

// Extended styles.
enum : std::uint32_t {
    ex_client_edge = 1u << 0,   // sunken edge inside the frame
    ex_static_edge = 1u << 1,   // one-pixel edge inside the frame
    ex_context_help = 1u << 2,  // a "?" button on the caption
    ex_dialog_frame = 1u << 3,  // a dialog's frame
    ex_no_activate = 1u << 4,   // a pop-up that never takes activation or focus from a click (menus, lists, tips)
    // An owned window that takes its turn in the stacking order like an unowned
    // one: its owner, activated, comes up above it (the help viewer).
    ex_own_turn = 1u << 5
};

// Position or size chosen by the layer.
constexpr int use_default = INT32_MIN;

struct WindowSpec {
    std::string class_name;
    std::string text;
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    int x = use_default, y = use_default, width = use_default, height = use_default;
    Window parent;  // parent of a child; owner of a pop-up or overlapped window
    int control_id = 0;
    void* create_param = nullptr;
};

// Creates the window: msg::create (answer -1 to refuse), then msg::size; a visible
// top-level window is activated. Returns none on failure.
Window create_window(const WindowSpec& spec);
// Sends msg::destroy to the window and then to its descendants, and removes them
// with their owned pop-ups. Safe inside the window's own procedure. 0 when stale.
int destroy_window(Window w);
bool is_window(Window w);

// Tree.
Window get_parent(Window w);                  // parent of a child, owner of a pop-up
Window get_owner(Window w);                   // owner of a top-level window (none for a child)
bool is_child(Window parent, Window w);       // w is a descendant of parent
std::vector<Window> child_windows(Window w);  // direct children, topmost first
std::vector<Window> top_level_windows();      // topmost first
// Raises a child above its siblings, or a top-level window (with its owned pop-ups) above the others.
void raise_window(Window w);

// Identity and text.
int get_control_id(Window w);
void set_control_id(Window w, int id);
std::string get_class_name(Window w);
std::string get_window_text(Window w);
void set_window_text(Window w, const std::string& text);
std::uint32_t get_style(Window w);
std::uint32_t get_ex_style(Window w);
WindowProc get_window_proc(Window w);
// Replaces the procedure (for windows that wrap another); answers the old one.
WindowProc set_window_proc(Window w, WindowProc proc);

// Named properties (a missing one reads 0).
int set_property(Window w, const std::string& name, std::intptr_t value);
std::intptr_t get_property(Window w, const std::string& name);
std::intptr_t remove_property(Window w, const std::string& name);

// State.
// Answers whether the window was disabled before; disabling the focus window takes the focus away.
bool enable_window(Window w, bool enable);
bool is_enabled(Window w);
// no_activate shows a top-level window without activating it. A child is minimised
// by its parent (the MDI client), which places it; the flag and msg::size follow.
enum class Show { hide, normal, minimise, restore, no_activate };
// Answers whether the window was visible before.
bool show_window(Window w, Show how);
bool is_visible(Window w);  // its own and every ancestor's visible flag
bool is_minimised(Window w);

// Geometry. A child's position is in its parent's client coordinates, a top-level
// window's on the screen. move_window sends msg::size when the client size changes;
// with repaint the window is repainted and the uncovered part of its parent too.
int move_window(Window w, int x, int y, int width, int height, bool repaint);
Rect get_window_rect(Window w);  // screen coordinates
// The main frame's outer rectangle as the desktop's window manager shows it
// (its decorations included), relative to the usable area; false where the
// frame is no desktop window or the desktop does not tell.
bool desktop_frame_rect(Rect& outer);
Rect get_client_rect(Window w);  // (0, 0, client width, client height)
Point client_to_screen(Window w, Point p);
Point screen_to_client(Window w, Point p);
// The deepest visible, enabled window at a screen point.
Window window_from_point(Point screen);
// The direct child of the parent at a client point of the parent (hidden and disabled
// children included), the parent itself when none, none when outside its client area.
Window child_window_from_point(Window parent, Point client);

// Activation of top-level windows (the active one has the highlighted caption).
Window active_window();
void set_active_window(Window w);
// The top-level window that holds w (w itself when it is one).
Window top_level_of(Window w);

// Repainting. The update region is in client coordinates; invalidating a window
// also invalidates the overlapped parts of its descendants.
void invalidate(Window w, const Rect* area, bool erase);
void invalidate(Window w, bool erase = true);
void validate(Window w);
// Paints the window and its descendants now when they need it.
void update_window(Window w);

}  // namespace plat
