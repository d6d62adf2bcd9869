#pragma once
// What a window does when it is newly opened (not when an open one is only
// brought forward, which would throw away what the user has typed there).
#include <string>

// Runs the opening action of the window at that menu location; false when
// it has none.
bool KagRunWindowOpenAction(const std::string& location);
