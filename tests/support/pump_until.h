#pragma once
// Runs the workbench's loop and shows the screen, as its message loop does,
// until `done`, however long a loaded machine and its window manager take:
// no time of the test's own decides it. False only when what it waits for
// never comes (the HangCap is reached).
#include <functional>

#include "platform/clock.h"
#include "platform/screen.h"
#include "tests/support/hang_cap.h"
#include "tests/support/test_workbench.h"

inline bool PumpUntil(const std::function<bool()>& done)
{
    for (const HangCap cap; !cap.Reached();) {
        DriveWorkbench();
        plat::present_screen();
        if (done()) return true;
        plat::sleep_ms(20);
    }
    return false;
}
