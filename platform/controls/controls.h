// The standard controls: edit fields, buttons, static texts, combo boxes, list
// boxes, scroll bars and tooltips. Each is a window class the layer registers
// itself the first time a window of it is created; a control reports to its
// parent with msg::command: wparam make_param(control id, notification code),
// lparam the control's window id (window_param).
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/dc.h"
#include "platform/geometry.h"
#include "platform/handles.h"
#include "platform/message.h"
#include "platform/window.h"

namespace plat {

inline constexpr const char* edit_class = "EDIT";
inline constexpr const char* button_class = "BUTTON";
inline constexpr const char* static_class = "STATIC";
inline constexpr const char* combo_class = "COMBOBOX";
inline constexpr const char* list_class = "LISTBOX";
inline constexpr const char* scroll_bar_class = "SCROLLBAR";
inline constexpr const char* tooltip_class = "TOOLTIP";

// Control styles. Each class owns its own bits (16 and up, above the window
// styles) and has its own typed set of them; a class refuses to be created with
// bits that belong to another class, so no bit can mean two things.
inline constexpr std::uint32_t control_style_bits = 0xffff0000u;

namespace edit {
enum class Style : std::uint32_t {
    none = 0,
    multiline = 1u << 16,     // lines split at line feeds, Enter types a new line; with style_vscroll a vertical bar
    read_only = 1u << 17,     // the text can be selected and copied, not changed
    auto_hscroll = 1u << 18,  // scrolls sideways to follow the caret; without it a single line stops taking text
                              // at the right edge and a multi-line one wraps its lines at the edge
    want_tab = 1u << 19       // multi-line: Tab types a tab instead of moving to the next control
};
}
namespace button {
enum class Style : std::uint32_t {
    none = 0,
    owner_draw = 1u << 20  // the parent draws the button (button::messages::draw_item)
};
}
namespace static_text {
enum class Style : std::uint32_t {
    none = 0,
    centre = 1u << 21,
    right = 1u << 22,
    no_wrap = 1u << 23  // one line, cut at the end away from the alignment (else words wrap onto lines)
};
}
namespace list {
enum class Style : std::uint32_t {
    none = 0,
    extended = 1u << 24,      // extended multiple selection (Shift ranges, Ctrl toggles)
    multi_column = 1u << 25,  // items fill columns of list::set_column_width, scrolled sideways
    notify = 1u << 26         // selection changes are told to the parent
};
}
namespace scroll_bar {
enum class Style : std::uint32_t {
    none = 0,
    vertical = 1u << 27  // else horizontal
};
}

template <typename S>
concept ControlStyle = std::is_same_v<S, edit::Style> || std::is_same_v<S, button::Style> ||
    std::is_same_v<S, static_text::Style> || std::is_same_v<S, list::Style> || std::is_same_v<S, scroll_bar::Style>;
template <ControlStyle S>
constexpr S operator|(S a, S b)
{
    return S(std::uint32_t(a) | std::uint32_t(b));
}
template <ControlStyle S>
constexpr bool has(S set, S bit)
{
    return (std::uint32_t(set) & std::uint32_t(bit)) != 0;
}
// The bits of a typed set, for a WindowSpec.
template <ControlStyle S>
constexpr std::uint32_t style_bits(S s)
{
    return std::uint32_t(s);
}

// Notification codes (high half of the command's wparam).
enum : unsigned {
    notify_click = 0,
    notify_selection_change = 1,
    notify_double_click = 2,  // list box with list::Style::notify: an item was double-clicked
    notify_combo_set_focus = 3,
    notify_combo_kill_focus = 4,
    notify_edit_set_focus = 0x100,
    notify_edit_kill_focus = 0x200
};

// Where a control goes: its parent, control id and rectangle (parent client
// coordinates); style_child is always added to the window styles.
struct ControlPlace {
    Window parent;
    int id = 0;
    Rect rect;
    std::uint32_t window_style = style_visible | style_tab_stop;
    std::uint32_t ex_style = 0;
};

// Each control below has typed functions over its messages; the messages stay
// for window procedures that relay them.

// Edit messages. Positions are byte offsets into the UTF-8 text.
namespace edit {
namespace messages {
enum : unsigned {
    get_selection = 0x100,  // wparam int* start, lparam int* end (either may be null); answers make_param(start, end)
    set_selection,          // wparam start, lparam end (-1: the end of the text); (0, -1) selects all
    replace_selection,      // lparam const char*: replaces the selection (can be undone)
    line_scroll,            // wparam columns, lparam lines (multi-line: clamped to the text)
    line_count,             // answers the number of lines as shown (wrapped lines count each)
    first_visible_line,     // answers the top line (multi-line) or 0
    can_undo,               // answers 1 when undo would change something
    set_read_only           // wparam 1 or 0
};
}
Window create(const ControlPlace& at, Style style = Style::none, const std::string& text = {});
struct Selection {
    int start = 0, end = 0;
    bool operator==(const Selection&) const = default;
};
Selection selection(Window w);
void set_selection(Window w, int start, int end);  // end -1: the end of the text
void select_all(Window w);
bool replace_selection(Window w, const std::string& text);
void scroll_lines(Window w, int lines);
int line_count(Window w);
int first_visible_line(Window w);
bool can_undo(Window w);
void set_read_only(Window w, bool read_only);
}  // namespace edit

// List box messages. Indices from 0; -1 means none.
namespace list {
namespace messages {
enum : unsigned {
    add_string = 0x120,  // lparam const char*; answers its index
    reset_content,
    count,
    get_text,      // wparam index, lparam std::string*; answers 1, or 0 for no such item
    set_current,   // single selection: wparam index (WParam(-1) for none)
    get_current,   // single selection: the selected item; extended: the caret item
    set_selected,  // extended: wparam 1 or 0, lparam index (-1: every item)
    is_selected,   // wparam index: 1 or 0
    selected_count,
    caret_index,       // the item with the focus rectangle
    set_caret_index,   // wparam index
    set_column_width,  // wparam width in pixels (multi-column)
    top_index          // the first visible item
};
}
Window create(const ControlPlace& at, Style style = Style::none);
int add_string(Window w, const std::string& text);
void reset_content(Window w);
int count(Window w);
std::string text(Window w, int index);  // empty for no such item
// Single selection: index becomes the selected item (-1 or selected false: none).
// Extended: the item's selection is set (index -1: every item's). 0 when refused.
int set_selected(Window w, int index, bool selected = true);
int current(Window w);  // single: the selected item; extended: the caret item; -1 for none
bool is_selected(Window w, int index);
int selected_count(Window w);
int caret_index(Window w);
int set_caret_index(Window w, int index);
void set_column_width(Window w, int width);
int top_index(Window w);
}  // namespace list

// Combo box (drop-down list) messages; its window text is the selected item.
namespace combo {
namespace messages {
enum : unsigned {
    add_string = 0x140,  // lparam const char*; answers its index
    reset_content,
    count,
    get_text,     // wparam index, lparam std::string*
    find_exact,   // wparam the index to search after (WParam(-1): from the start), lparam const char*;
                  // answers the first item equal to the text (letter case ignored) or -1
    set_current,  // wparam index (WParam(-1): none); answers the index, -1 when out of range
    get_current,
    show_list,  // wparam 1 opens the drop-down list, 0 closes it
    list_shown,
    list_window  // answers the window of the drop-down list while shown (tests)
};
}
// The rectangle's height is the height with the list open; closed it is one line high.
Window create(const ControlPlace& at);
int add_string(Window w, const std::string& text);
void reset_content(Window w);
int count(Window w);
std::string text(Window w, int index);
int find_exact(Window w, const std::string& text, int after = -1);
int set_current(Window w, int index);  // answers the index, -1 when out of range
int current(Window w);
void show_list(Window w, bool show);
bool list_shown(Window w);
Window list_window(Window w);  // the drop-down list while shown
}  // namespace combo

// Buttons.
namespace button {
namespace messages {
enum : unsigned {
    get_pressed = 0x160,  // answers 1 while pushed in
    draw_item             // sent to the parent of an owner-drawn button: lparam const DrawItem*
};
}
Window create(const ControlPlace& at, const std::string& text, Style style = Style::none);
bool pressed(Window w);
}  // namespace button
struct DrawItem {
    int control_id = 0;
    Window item;
    Dc dc;
    Rect rect;  // the button's client rectangle
    bool pressed = false;
    bool focused = false;
    bool disabled = false;
};

// Static texts (no messages of their own).
namespace static_text {
// Not a tab stop unless the place says so.
Window create(const ControlPlace& at, const std::string& text, Style style = Style::none);
}  // namespace static_text

// Scroll-bar controls report to their parent with msg::hscroll or msg::vscroll,
// lparam the control's window id.
namespace scroll_bar {
namespace messages {
enum : unsigned {
    set_range = 0x170,  // wparam min, lparam max
    get_range,          // wparam int* min, lparam int* max
    set_position,       // wparam position (clamped); answers the old one
    get_position
};
}
Window create(const ControlPlace& at, Style style = Style::none);
void set_range(Window w, int min, int max);
struct Range {
    int min = 0, max = 0;
    bool operator==(const Range&) const = default;
};
Range range(Window w);
int set_position(Window w, int position);  // clamped; answers the old one
int position(Window w);
}  // namespace scroll_bar

// Tooltips: one tooltip window holds the tools. It shows the tip of the tool under
// the pointer a moment after the pointer rests there, whether or not the tool's
// window is active. It watches each tool's own mouse messages; a parent relays
// its own ones. The text is asked of the tool's parent through msg::notify.
namespace tooltip {
namespace messages {
enum : unsigned {
    add_tool = 0x180,  // lparam const ToolInfo*
    remove_tool,       // wparam the tool's window id
    relay_event,       // lparam const Message*: a mouse message of a tool's window or its parent
    tool_count,
    shown_tool  // answers the window id of the tool whose tip shows, or 0
};
}
// Notification codes (NotifyHeader::code) sent to the tool's parent. leave
// (carrying a TooltipShow) follows a show once the pointer has left that tool,
// however it left: the tooltip looks where the pointer is every leave_check_ms.
enum : unsigned { need_text = 0x520, show = 0x521, leave = 0x522 };
constexpr unsigned initial_delay_ms = 500;
constexpr unsigned shown_ms = 5000;
constexpr unsigned leave_check_ms = 100;
}  // namespace tooltip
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
// What tooltip::show and tooltip::leave carry.
struct TooltipShow {
    NotifyHeader header;
    Window tool;
};
namespace tooltip {
// A tooltip window owned by the window (a top-level pop-up, never activated).
Window create(Window owner);
int add_tool(Window tip, const ToolInfo& tool);
int remove_tool(Window tip, Window tool);
void relay_event(Window tip, const Message& m);
int tool_count(Window tip);
Window shown_tool(Window tip);
}  // namespace tooltip

}  // namespace plat
