#pragma once
// The windows whose Enter presses one button, whichever of their controls
// has the focus: a value field typed in is committed first.
#include "platform/message.h"

struct KagDefaultButton {
    const char* window;  // the window's name
    const char* button;  // the parameter of its default button
};
inline constexpr KagDefaultButton kKagDefaultButtons[] = {
    {":Import Wizard", "import_wiz_run"},
    {":Window List", "window_choice_ok"},
};

// For Enter pressed in such a window: presses its button; true when it did.
bool KagEnterPressesDefaultButton(const plat::Message& m);
