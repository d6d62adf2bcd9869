#pragma once
// The list of every open document window, reached from the Window menu's
// "more windows" item when the menu names only the first nine.
#include <string>

#include "gui/binding_table.h"
#include "gui/list_model.h"

// The window that holds the list.
inline constexpr const char* kWindowChoiceWindow = ":Window List";

// The list ("window_choice"): one line per window, numbered as in the menu;
// the active window is selected when the list opens.
extern KagListModel gWindowChoiceList;
// Opens the list's window (the "more windows" command).
void OpenWindowChoice();
// "window_choice_ok": activates the selected window and closes the list.
int WindowChoiceOk(KaParameter* row);
// "window_choice_cancel": closes the list.
int WindowChoiceCancel(KaParameter* row);
