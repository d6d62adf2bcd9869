/*
 * Looks the location up in the installed table and runs the first match, ignoring the action's
 * result.
 */
#include "gui/window_open_actions.h"

const WindowOpenAction* gWindowOpenActions = nullptr;

bool KagRunWindowOpenAction(const std::string& location)
{
    for (const WindowOpenAction* a = gWindowOpenActions; a && a->location; ++a)
        if (location == a->location) {
            a->action();
            return true;
        }
    return false;
}
