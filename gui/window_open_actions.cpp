#include "gui/window_open_actions.h"

#include "analysis/newnet_dialog.h"

namespace {

struct WindowOpenAction {
    const char* location;
    int (*action)();
};

constexpr WindowOpenAction kWindowOpenActions[] = {
    {"&File/New Ne&twork...", NewnetDialogOpened},
};

}  // namespace

bool KagRunWindowOpenAction(const std::string& location)
{
    for (const WindowOpenAction& a : kWindowOpenActions)
        if (location == a.location) {
            a.action();
            return true;
        }
    return false;
}
