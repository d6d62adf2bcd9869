// The standard controls: edit fields, buttons, static texts, combo boxes, list
// boxes, scroll bars and tooltips. Each is a window class the layer registers
// itself the first time a window of it is created; a control reports to its
// parent with msg::command: wparam make_param(control id, notification code),
// lparam the control's window id (window_param).
#pragma once

#include <cstdint>
#include <string>

#include "platform/dc.h"
#include "platform/geometry.h"
#include "platform/handles.h"
#include "platform/message.h"

namespace plat {

inline constexpr const char* edit_class = "EDIT";
inline constexpr const char* button_class = "BUTTON";
inline constexpr const char* static_class = "STATIC";
inline constexpr const char* combo_class = "COMBOBOX";
inline constexpr const char* list_class = "LISTBOX";
inline constexpr const char* scroll_bar_class = "SCROLLBAR";
inline constexpr const char* tooltip_class = "TOOLTIP";

// Control styles (bits above the window styles; each class reads its own).
inline constexpr std::uint32_t edit_multiline = 1u << 16;  // lines split at line feeds; with style_vscroll a vertical bar
inline constexpr std::uint32_t edit_read_only = 1u << 17;  // the text can be selected and copied, not changed
inline constexpr std::uint32_t edit_auto_hscroll = 1u << 18;  // a single line scrolls sideways to follow the caret; without it
                                  // typing stops at the right edge
inline constexpr std::uint32_t button_owner_draw = 1u << 16;  // the parent draws the button (button::draw_item)
inline constexpr std::uint32_t list_extended = 1u << 16;  // extended multiple selection (Shift ranges, Ctrl toggles)
inline constexpr std::uint32_t list_multi_column = 1u << 17;  // items fill columns of list::set_column_width, scrolled sideways
inline constexpr std::uint32_t list_notify = 1u << 18;  // selection changes are told to the parent
inline constexpr std::uint32_t scroll_bar_vertical = 1u << 16;  // else horizontal
inline constexpr std::uint32_t static_centre = 1u << 16;

// Notification codes (high half of the command's wparam).
enum : unsigned {
    notify_click = 0,
    notify_selection_change = 1,
    notify_double_click = 2,  // list box with list_notify: an item was double-clicked
    notify_combo_set_focus = 3,
    notify_combo_kill_focus = 4,
    notify_edit_set_focus = 0x100,
    notify_edit_kill_focus = 0x200
};

// Edit messages. Positions are byte offsets into the UTF-8 text.
namespace edit {
enum : unsigned {
    get_selection = 0x100,  // wparam int* start, lparam int* end (either may be null); answers make_param(start, end)
    set_selection,          // wparam start, lparam end (-1: the end of the text); (0, -1) selects all
    replace_selection,      // lparam const char*: replaces the selection (can be undone)
    line_scroll,            // wparam columns, lparam lines (multi-line: clamped to the text)
    line_count,             // answers the number of lines
    first_visible_line,     // answers the top line (multi-line) or 0
    can_undo,               // answers 1 when undo would change something
    set_read_only           // wparam 1 or 0
};
}

// List box messages. Indices from 0; -1 means none.
namespace list {
enum : unsigned {
    add_string = 0x120,  // lparam const char*; answers its index
    reset_content,
    count,
    get_text,            // wparam index, lparam std::string*; answers 1, or 0 for no such item
    set_current,         // single selection: wparam index (WParam(-1) for none)
    get_current,         // single selection: the selected item; extended: the caret item
    set_selected,        // extended: wparam 1 or 0, lparam index (-1: every item)
    is_selected,         // wparam index: 1 or 0
    selected_count,
    caret_index,         // the item with the focus rectangle
    set_caret_index,     // wparam index
    set_column_width,    // wparam width in pixels (multi-column)
    top_index            // the first visible item
};
}

// Combo box (drop-down list) messages; its window text is the selected item.
namespace combo {
enum : unsigned {
    add_string = 0x140,  // lparam const char*; answers its index
    reset_content,
    count,
    get_text,            // wparam index, lparam std::string*
    find_exact,          // wparam the index to search after (WParam(-1): from the start), lparam const char*;
                         // answers the first item equal to the text (letter case ignored) or -1
    set_current,         // wparam index (WParam(-1): none); answers the index, -1 when out of range
    get_current,
    show_list,           // wparam 1 opens the drop-down list, 0 closes it
    list_shown,
    list_window          // answers the window of the drop-down list while shown (tests)
};
}

// Buttons.
namespace button {
enum : unsigned {
    get_pressed = 0x160,  // answers 1 while pushed in
    draw_item             // sent to the parent of an owner-drawn button: lparam const DrawItem*
};
}
struct DrawItem {
    int control_id = 0;
    Window item;
    Dc dc;
    Rect rect;  // the button's client rectangle
    bool pressed = false;
    bool focused = false;
    bool disabled = false;
};

// Scroll-bar controls report to their parent with msg::hscroll or msg::vscroll,
// lparam the control's window id.
namespace scroll_bar {
enum : unsigned {
    set_range = 0x170,  // wparam min, lparam max
    get_range,          // wparam int* min, lparam int* max
    set_position,       // wparam position (clamped); answers the old one
    get_position
};
}

// Tooltips: one tooltip window holds the tools. It shows the tip of the tool under
// the pointer a moment after the pointer rests there, whether or not the tool's
// window is active. It watches each tool's own mouse messages; a parent relays
// its own ones. The text is asked of the tool's parent through msg::notify.
namespace tooltip {
enum : unsigned {
    add_tool = 0x180,  // lparam const ToolInfo*
    remove_tool,       // wparam the tool's window id
    relay_event,       // lparam const Message*: a mouse message of a tool's window or its parent
    tool_count,
    shown_tool         // answers the window id of the tool whose tip shows, or 0
};
// Notification codes (NotifyHeader::code) sent to the tool's parent.
enum : unsigned { need_text = 0x520, show = 0x521 };
constexpr unsigned initial_delay_ms = 500;
constexpr unsigned shown_ms = 5000;
}
struct ToolInfo {
    Window tool;    // the window the tip belongs to
    Window parent;  // where msg::notify goes (the tool's parent when none)
};
// What tooltip::need_text carries; the parent fills text (at most 79 characters are shown).
struct TooltipText {
    NotifyHeader header;  // from: the tooltip window; id: the tool's control id
    Window tool;
    std::string text;
};
// What tooltip::show carries.
struct TooltipShow {
    NotifyHeader header;
    Window tool;
};

}  // namespace plat
