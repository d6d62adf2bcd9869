/*
 * Turns Enter into a press of a window's default button, whichever control inside has the focus.
 * The key is matched against the focus and the table, the focused value field is committed, and
 * the button then gets a mouse press and release. A true result means the key is used up; false
 * leaves it to the caller's further handling.
 */
#include "gui/default_buttons.h"

#include <string>

#include "gui/control_factory.h"
#include "gui/parameter_values.h"
#include "gui/window_list.h"
#include "platform/controls/controls.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

// What was typed in the field with the focus is taken before the button runs.
void CommitFocusedField(plat::Window focus)
{
    for (const auto& r : gKagParameters)
        if (r->control == focus && r->binding && KagIsValueType(r->binding->type)) {
            if (KagCommitFieldText(r.get(), KagOnScreenValue(r.get()))) KagRefreshAllControls();
            return;
        }
}

}  // namespace

bool KagEnterPressesDefaultButton(const plat::Message& m)
{
    if (m.message != plat::msg::key_down || m.wparam != plat::key::enter) return false;
    const plat::Window focus = plat::get_focus();
    if (!focus) return false;
    // an open drop-down list takes its Enter itself
    if (plat::get_class_name(focus) == plat::combo_class && plat::combo::list_shown(focus)) return false;
    for (const KagDefaultButton& d : kKagDefaultButtons) {
        const plat::Window w = KagWindowHandleByName(d.window);
        if (!w || (focus != w && !plat::is_child(w, focus))) continue;
        KagParameter* button = nullptr;
        for (const auto& r : gKagParameters)
            if (r->binding && r->binding->name && std::string(r->binding->name) == d.button && r->location == d.window)
                button = r.get();
        // Tested before the commit, so a missing or disabled button leaves the typed text
        // uncommitted.
        if (!button || !plat::is_window(button->control) || !plat::is_enabled(button->control)) return false;
        CommitFocusedField(focus);
        // The commit and its refresh have run since the last test, so the handle is tested again;
        // if the window is gone, Enter still counts as used.
        if (!plat::is_window(button->control)) return true;
        plat::send_message(button->control, plat::msg::left_down, plat::mouse_left, plat::point_param({1, 1}));
        plat::send_message(button->control, plat::msg::left_up, 0, plat::point_param({1, 1}));
        return true;
    }
    return false;
}
