#include "platform/dialogs/help_window.h"

#include "platform/controls/control_kit.h"
#include "platform/controls/controls.h"
#include "platform/detail/extensions.h"
#include "platform/display_scale.h"
#include "platform/input.h"
#include "platform/mdi/mdi.h"
#include "platform/services/help.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace plat {
namespace dialogs_detail {
namespace {

inline constexpr const char* help_class = "#Help";
constexpr int text_id = 1;

struct HelpWindow {
    Window owner;
    Window window;
};

HelpWindow& viewer()
{
    static HelpWindow h;
    return h;
}

Window text_of(Window w)
{
    for (Window c : child_windows(w))
        if (get_control_id(c) == text_id) return c;
    return {};
}

// The frame's window menu lists the help window while it is open; after it
// went (posted: while it is destroyed it is still there).
void relist(Window owner, bool later = false)
{
    if (!is_window(owner)) return;
    for (Window c : child_windows(owner))
        if (get_class_name(c) == mdi_client_class) {
            if (later) post_message(c, mdi_message::list_windows);
            else send_message(c, mdi_message::list_windows);
        }
}

void show_topic(const HelpTopic& topic)
{
    HelpWindow& h = viewer();
    std::string caption = topic.title.empty() ? "Help" : "Help - " + topic.title;
    if (!is_window(h.window)) {
        WindowSpec spec;
        spec.class_name = help_class;
        spec.text = caption;
        spec.style = style_overlapped_window | style_popup;
        // beneath whatever window of the program is activated after it
        spec.ex_style = ex_own_turn;
        // at the desktop's scale, as every other window
        spec.x = scaled(60), spec.y = scaled(60), spec.width = scaled(480), spec.height = scaled(360);
        spec.parent = h.owner;
        h.window = create_window(spec);
        if (!h.window) return;
        Rect c = get_client_rect(h.window);
        // the scroll bar shows only while the topic is longer than the window
        edit::create({h.window, text_id, c, style_visible | style_vscroll, ex_client_edge},
                     edit::Style::multiline | edit::Style::read_only);
    }
    set_window_text(h.window, caption);
    set_window_text(text_of(h.window), topic.text);
    show_window(h.window, Show::normal);
    // asked for again while behind the program's windows, it comes to the front
    set_active_window(h.window);
    invalidate(h.window, true);
    relist(h.owner);
}

void close_viewer()
{
    HelpWindow& h = viewer();
    if (is_window(h.window)) destroy_window(h.window);
    h.window = {};
}

Result help_proc(Window w, unsigned m, WParam wp, LParam lp)
{
    switch (m) {
    case msg::size: {
        Rect c = get_client_rect(w);
        move_window(text_of(w), 0, 0, c.width(), c.height(), true);
        return 0;
    }
    case msg::set_focus:
        // activated, the window's keys go to its text (arrows and pages scroll it)
        set_focus(text_of(w));
        return 0;
    case msg::destroy:
        if (viewer().window == w) {
            viewer().window = {};
            relist(viewer().owner, true);
        }
        return 0;
    default: return default_window_proc(w, m, wp, lp);
    }
}

}  // namespace

WindowProc help_window_procedure() { return help_proc; }
const char* help_window_class_name() { return help_class; }
void reset_help_window() { viewer() = HelpWindow{}; }

}  // namespace dialogs_detail

void help_window_connect(Window owner)
{
    dialogs_detail::viewer().owner = owner;
    help_connect_viewer({dialogs_detail::show_topic, dialogs_detail::close_viewer});
}

Window testing::help_window()
{
    Window w = dialogs_detail::viewer().window;
    return is_window(w) ? w : Window{};
}

}  // namespace plat
