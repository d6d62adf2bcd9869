// The typed functions over the controls' messages: each one packs and unpacks
// the parameters of one message, so callers never do it by hand.
#include "platform/controls/controls.h"

namespace plat {
namespace {

// Child controls are all made here. The window bits from the place and the control's own bits are
// joined in one style word, which a control can check with foreign_style at creation. If the
// window is refused, the caller gets what create_window returns for that.
Window create_control(const char* cls, const ControlPlace& at, std::uint32_t style, const std::string& text)
{
    WindowSpec s;
    s.class_name = cls;
    s.text = text;
    s.style = style_child | at.window_style | style;
    s.ex_style = at.ex_style;
    s.x = at.rect.left, s.y = at.rect.top, s.width = at.rect.width(), s.height = at.rect.height();
    s.parent = at.parent;
    s.control_id = at.id;
    return create_window(s);
}

// Lends the string's own buffer, so the result is good only while t lives and is unchanged. That
// suits send_message, which returns after the handler is done; a handler that needs the text
// longer must copy it, as the combo's add_string does.
LParam text_param(const std::string& t) { return LParam(t.c_str()); }

// The text of a list's or combo's item (get_text message m); empty for no such item.
std::string item_text(Window w, unsigned m, int index)
{
    // The handler assigns straight into this string through the address. For an index out of range
    // the combo writes nothing, so the string comes back as it began, empty.
    std::string t;
    send_message(w, m, WParam(index), LParam(&t));
    return t;
}

}  // namespace

namespace edit {
Window create(const ControlPlace& at, Style style, const std::string& text)
{
    return create_control(edit_class, at, style_bits(style), text);
}
Selection selection(Window w)
{
    // Both parameters carry addresses for the answer, so the message's own result is not looked
    // at.
    Selection s;
    send_message(w, messages::get_selection, WParam(&s.start), LParam(&s.end));
    return s;
}
void set_selection(Window w, int start, int end)
{
    send_message(w, messages::set_selection, WParam(start), LParam(end));
}
// By the usual convention of edit controls, a start of 0 with an end of -1 means the whole text,
// whatever its length.
void select_all(Window w) { set_selection(w, 0, -1); }
bool replace_selection(Window w, const std::string& text)
{
    return send_message(w, messages::replace_selection, 0, text_param(text)) != 0;
}
void scroll_lines(Window w, int lines) { send_message(w, messages::line_scroll, 0, LParam(lines)); }
int line_count(Window w) { return int(send_message(w, messages::line_count)); }
int first_visible_line(Window w) { return int(send_message(w, messages::first_visible_line)); }
bool can_undo(Window w) { return send_message(w, messages::can_undo) != 0; }
void set_read_only(Window w, bool read_only) { send_message(w, messages::set_read_only, read_only ? 1 : 0); }
}  // namespace edit

namespace list {
Window create(const ControlPlace& at, Style style) { return create_control(list_class, at, style_bits(style), {}); }
int add_string(Window w, const std::string& text)
{
    return int(send_message(w, messages::add_string, 0, text_param(text)));
}
void reset_content(Window w) { send_message(w, messages::reset_content); }
int count(Window w) { return int(send_message(w, messages::count)); }
std::string text(Window w, int index) { return item_text(w, messages::get_text, index); }
int set_selected(Window w, int index, bool selected)
{
    // An extended list can hold several selected items, so one item is switched by itself, and a
    // message result of 0 is turned into 1 for success.
    if (has(Style(get_style(w)), Style::extended))
        return send_message(w, messages::set_selected, selected ? 1 : 0, LParam(index)) == 0 ? 1 : 0;
    // Other lists have a single current item. Selecting 3 sends 3 and gives 1 only if the list
    // answers 3. Deselecting sends -1 whatever the index, which leaves no item current, and gives
    // 1 whatever the answer.
    int want = selected ? index : -1;
    return int(send_message(w, messages::set_current, WParam(want))) == want || want < 0 ? 1 : 0;
}
int current(Window w) { return int(send_message(w, messages::get_current)); }
bool is_selected(Window w, int index) { return send_message(w, messages::is_selected, WParam(index)) != 0; }
int selected_count(Window w) { return int(send_message(w, messages::selected_count)); }
int caret_index(Window w) { return int(send_message(w, messages::caret_index)); }
int set_caret_index(Window w, int index)
{
    // Turns the message's 0 for success into 1, to match set_selected.
    return send_message(w, messages::set_caret_index, WParam(index)) == 0 ? 1 : 0;
}
void set_column_width(Window w, int width) { send_message(w, messages::set_column_width, WParam(width)); }
int top_index(Window w) { return int(send_message(w, messages::top_index)); }
}  // namespace list

namespace combo {
// Passes no control bits, because the combo refuses to be created with any.
Window create(const ControlPlace& at) { return create_control(combo_class, at, 0, {}); }
int add_string(Window w, const std::string& text)
{
    return int(send_message(w, messages::add_string, 0, text_param(text)));
}
void reset_content(Window w) { send_message(w, messages::reset_content); }
int count(Window w) { return int(send_message(w, messages::count)); }
std::string text(Window w, int index) { return item_text(w, messages::get_text, index); }
// The search starts at the item following after, wraps round and ignores case. With three items
// and after at 1, the order is 2, 0, 1, so the starting item is tried last. Pass -1 to begin at
// the first item; -1 comes back when none matches.
int find_exact(Window w, const std::string& text, int after)
{
    return int(send_message(w, messages::find_exact, WParam(after), text_param(text)));
}
// Gives the index now current. One out of range clears the selection and gives -1. The combo does
// not send its parent a selection change for this, unlike a choice made by the user.
int set_current(Window w, int index) { return int(send_message(w, messages::set_current, WParam(index))); }
int current(Window w) { return int(send_message(w, messages::get_current)); }
// Opening does nothing for a combo without items, so list_shown can still be false afterwards.
void show_list(Window w, bool show) { send_message(w, messages::show_list, show ? 1 : 0); }
bool list_shown(Window w) { return send_message(w, messages::list_shown) != 0; }
// The window travels as its id in the message result. While the list is closed the combo holds an
// empty Window, and its id is what comes back.
Window list_window(Window w) { return param_window(WParam(send_message(w, messages::list_window))); }
}  // namespace combo

namespace button {
Window create(const ControlPlace& at, const std::string& text, Style style)
{
    return create_control(button_class, at, style_bits(style), text);
}
bool pressed(Window w) { return send_message(w, messages::get_pressed) != 0; }
}  // namespace button

namespace static_text {
Window create(const ControlPlace& at, const std::string& text, Style style)
{
    // Works on a copy, as the caller's place is const. Only the exact pair of visible and tab stop
    // is changed, so that plain text does not take a stop in the tab order; any other set of
    // window bits goes through as given.
    ControlPlace place = at;
    if (place.window_style == (style_visible | style_tab_stop)) place.window_style = style_visible;
    return create_control(static_class, place, style_bits(style), text);
}
}  // namespace static_text

namespace scroll_bar {
Window create(const ControlPlace& at, Style style)
{
    return create_control(scroll_bar_class, at, style_bits(style), {});
}
void set_range(Window w, int min, int max) { send_message(w, messages::set_range, WParam(min), LParam(max)); }
Range range(Window w)
{
    Range r;
    send_message(w, messages::get_range, WParam(&r.min), LParam(&r.max));
    return r;
}
int set_position(Window w, int position) { return int(send_message(w, messages::set_position, WParam(position))); }
int position(Window w) { return int(send_message(w, messages::get_position)); }
}  // namespace scroll_bar

namespace tooltip {
Window create(Window owner)
{
    // Fills its own spec instead of using create_control, since a tooltip is a popup with an
    // owner, not a child with an id. It is made without the visible bit, and ex_no_activate keeps
    // it from taking activation when shown.
    WindowSpec s;
    s.class_name = tooltip_class;
    s.style = style_popup;
    s.ex_style = ex_no_activate;
    s.x = 0, s.y = 0, s.width = 10, s.height = 10;
    s.parent = owner;
    return create_window(s);
}
// Passes the address of the caller's ToolInfo, which is sure to live only for the length of the
// call.
int add_tool(Window tip, const ToolInfo& tool) { return int(send_message(tip, messages::add_tool, 0, LParam(&tool))); }
int remove_tool(Window tip, Window tool) { return int(send_message(tip, messages::remove_tool, window_param(tool))); }
void relay_event(Window tip, const Message& m) { send_message(tip, messages::relay_event, 0, LParam(&m)); }
int tool_count(Window tip) { return int(send_message(tip, messages::tool_count)); }
Window shown_tool(Window tip) { return param_window(WParam(send_message(tip, messages::shown_tool))); }
}  // namespace tooltip

}  // namespace plat
