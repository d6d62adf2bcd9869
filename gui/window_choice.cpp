/*
 * Backs the window list with a snapshot of the MDI children. Count takes the snapshot, and Text,
 * Selected and WindowChoiceOk then work on it by row index, so Count has to run before the others
 * mean anything.
 */
#include "gui/window_choice.h"

#include <vector>

#include "gui/kag_parameter.h"
#include "gui/mdi_calls.h"
#include "platform/mdi/mdi.h"
#include "platform/window.h"

namespace {

struct WindowChoice {
    std::vector<plat::Window> windows;  // as the list shows them
    std::vector<std::string> texts;
    int selected = -1;
};

WindowChoice gChoice;

// Takes the windows as they are now; the list is read afresh whenever it is filled.
void ReadWindows()
{
    gChoice.windows = plat::mdi::children(gMdiClient);
    gChoice.texts.clear();
    const plat::Window active = plat::mdi::active(gMdiClient);
    for (std::size_t i = 0; i < gChoice.windows.size(); ++i)
        gChoice.texts.push_back(std::to_string(i + 1) + " " + plat::get_window_text(gChoice.windows[i]));
    // A row still in range is kept when the list is refilled. The -1 set by OpenWindowChoice, or a
    // row past the end, gives way to the active window's row.
    if (gChoice.selected < 0 || gChoice.selected >= int(gChoice.windows.size()))
        for (std::size_t i = 0; i < gChoice.windows.size(); ++i)
            if (gChoice.windows[i] == active) gChoice.selected = int(i);
}

int Count()
{
    ReadWindows();
    return int(gChoice.windows.size());
}
const char* Text(int i) { return i >= 0 && i < int(gChoice.texts.size()) ? gChoice.texts[std::size_t(i)].c_str() : ""; }
int Selected(int) { return gChoice.selected; }
void Select(int i, int) { gChoice.selected = i; }

}  // namespace

KagListModel gWindowChoiceList = {Count, Text, Selected, Select};

void OpenWindowChoice()
{
    gChoice.selected = -1;
    KagOpenWindowByName(kWindowChoiceWindow);
}

int WindowChoiceOk(KaParameter*)
{
    const int k = gChoice.selected;
    const plat::Window chosen =
        k >= 0 && k < int(gChoice.windows.size()) ? gChoice.windows[std::size_t(k)] : plat::Window{};
    // The handle was taken from the snapshot before the list closes; it is tested afterwards
    // because the window may be gone since, or no row was selected.
    KagCloseCommand();
    if (plat::is_window(chosen)) MdiActivateAndRestore(chosen);
    return 0;
}

int WindowChoiceCancel(KaParameter*) { return KagCloseCommand(); }
