#pragma once
// What a window does when it is newly opened (not when an open one is only
// brought forward, which would throw away what the user has typed there).
#include <string>

struct WindowOpenAction {
    const char* location;  // the window's menu location; null ends a table
    int (*action)();
};
// The table in use; the actions belong to the layers above the GUI, so the
// program installs it (app/); none until then.
extern const WindowOpenAction* gWindowOpenActions;

// Runs the opening action of the window at that menu location; false when
// it has none.
bool KagRunWindowOpenAction(const std::string& location);
