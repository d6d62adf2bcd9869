// Window timers by id: msg::timer reaches the window when the queue holds nothing
// else and the interval has passed on the message clock (clock.h).
#pragma once

#include "platform/handles.h"

namespace plat {

// Starts or restarts the timer; 1 on success, 0 for a stale window.
int set_timer(Window w, unsigned id, unsigned interval_ms);
// 1 when the timer existed.
int kill_timer(Window w, unsigned id);

}  // namespace plat
