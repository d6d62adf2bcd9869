// Keyboard navigation among a window's controls, as dialogs have it: Tab and
// Shift+Tab go round the children with style_tab_stop (in the order they were
// made), and Enter presses the button with the focus, else the window's
// default button. Message boxes and file dialogs use it; so does any window's
// message loop that calls nav::dialog_message before dispatching.
#pragma once

#include <vector>

#include "platform/handles.h"
#include "platform/message.h"

namespace plat::nav {

// The visible, enabled tab-stop children of the window, in tab order.
std::vector<Window> tab_stops(Window dialog);
// Moves the focus to the next (or previous) tab stop; false when there is none.
bool move_focus(Window dialog, bool backwards);
// The button Enter presses when the focus is not on a button (none: Enter does nothing).
void set_default_button(Window dialog, Window button);
Window default_button(Window dialog);
// Presses a push button as a click would: its parent hears notify_click.
void press_button(Window button);
// Handles the keys of navigation for a message of the window or of one of its
// children; true when it was taken. A control that wants the key itself keeps it:
// Enter in a multi-line edit or an open combo list, Tab in an edit with want_tab.
bool dialog_message(Window dialog, const Message& m);

}  // namespace plat::nav
