#pragma once
// Commands that arrive while a long operation pumps (engine/core/pumps.h) are
// refused after asking whether to stop it.
#include "engine/core/pumps.h"

// Set while the busy question is on the screen.
extern int gBusyQuestionOpen;
// 0 when a command may run; 1 when it is refused because a long operation
// is pumping: the user is asked (messages 338 and 339) and Cancel asks the
// operation to stop; a command arriving while that question is open is
// refused silently.
int KagCheckBusy();
