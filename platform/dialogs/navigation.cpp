// Tab order and the default button (dialogs/navigation.h).
#include "platform/dialogs/navigation.h"

#include <algorithm>

#include "platform/controls/control_kit.h"
#include "platform/controls/controls.h"
#include "platform/input.h"
#include "platform/window.h"

namespace plat::nav {
namespace {

constexpr const char* default_property = "#default_button";

// The child of the dialog that holds w (w itself when it is one), or none.
Window child_holding(Window dialog, Window w)
{
    // Climbs from w until the parent is the dialog. A window without style_child ends the climb
    // with none, so a separate window owned by the dialog does not count as part of it.
    while (w && get_parent(w) != dialog) {
        if (!(get_style(w) & style_child)) return {};
        w = get_parent(w);
    }
    return w;
}

bool edit_wants(Window w, unsigned k)
{
    // A single-line edit wants neither key. A multi-line one keeps Enter, and Tab only with
    // want_tab; otherwise Tab moves the focus on.
    if (get_class_name(w) != edit_class) return false;
    std::uint32_t s = get_style(w);
    if (!(s & style_bits(edit::Style::multiline))) return false;
    return k == key::enter || (k == key::tab && (s & style_bits(edit::Style::want_tab)));
}

}  // namespace

std::vector<Window> tab_stops(Window dialog)
{
    std::vector<Window> out;
    for (Window c : child_windows(dialog))
        if ((get_style(c) & style_tab_stop) && is_visible(c) && is_enabled(c)) out.push_back(c);
    return out;
}

bool move_focus(Window dialog, bool backwards)
{
    auto stops = tab_stops(dialog);
    if (stops.empty()) return false;
    // The focus may sit in a window nested inside a tab stop; the stop that holds it is the place
    // to move on from.
    Window at = child_holding(dialog, get_focus());
    auto it = std::find(stops.begin(), stops.end(), at);
    std::size_t n = stops.size(), next;
    // With the focus on no tab stop, Tab starts at the first and Shift+Tab at the last.
    if (it == stops.end()) next = backwards ? n - 1 : 0;
    else next = (std::size_t(it - stops.begin()) + (backwards ? n - 1 : 1)) % n;
    set_focus(stops[next]);
    if (get_class_name(stops[next]) == edit_class) edit::select_all(stops[next]);
    return true;
}

void set_default_button(Window dialog, Window button)
{
    // Read before the property is overwritten, since both the old and the new button must be
    // redrawn.
    Window old = default_button(dialog);
    set_property(dialog, default_property, std::intptr_t(button.id));
    if (old) invalidate(old, false);
    if (button) invalidate(button, false);
}

Window default_button(Window dialog)
{
    // The property holds just an id, so a default button destroyed since then is answered as none.
    Window b{std::uint32_t(get_property(dialog, default_property))};
    return is_window(b) ? b : Window{};
}

void press_button(Window button)
{
    if (is_window(button) && is_enabled(button)) kit::notify_parent(button, notify_click);
}

bool dialog_message(Window dialog, const Message& m)
{
    if (m.window != dialog && !is_child(dialog, m.window)) return false;
    bool key = m.message == msg::key_down;
    bool character = m.message == msg::character;
    if (!key && !character) return false;
    unsigned k = unsigned(m.wparam);
    if (k != key::tab && k != key::enter) return false;
    // Asked for the key and for its character alike, so a control that keeps one gets the other as
    // well.
    if (edit_wants(m.window, k)) return false;
    if (k == key::enter && get_class_name(m.window) == combo_class && combo::list_shown(m.window)) return false;
    if (character) return true;  // the character of a key taken here goes too
    if (k == key::tab) return move_focus(dialog, key_is_down(key::shift));
    Window f = get_focus();
    // A focused button counts only inside this dialog; any other focus leaves Enter to the default
    // button.
    Window target = get_class_name(f) == button_class && child_holding(dialog, f) ? f : default_button(dialog);
    if (!target) return false;
    press_button(target);
    // Enter is taken even when the target is disabled and press_button did nothing.
    return true;
}

}  // namespace plat::nav
