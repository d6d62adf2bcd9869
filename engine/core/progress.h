#pragma once
// Progress of long operations, its time readout and the time limit. The
// state is kept here whether or not a bar is on the screen (the GUI draws it
// through the engine's hooks), so the time limit works the same with and
// without a window.
#include <cstdint>
#include <string>

#include "engine/core/stop_flag.h"

// (gStopFlag, the stop state that the pumps and the time limit both set, and
// gAndBudgetStop are in stop_flag.h.)

extern int gProgressShown;  // percentage drawn, 0 to 100
extern std::uint32_t gProgressStartTicks;
extern std::uint32_t gProgressElapsedMs;
extern std::uint32_t gProgressLimitMs;  // 0 = no limit
extern int gTimeReadoutMode;            // 0 idle, 1 finished, 2 running
extern int gTimeReadoutSeconds;
// Nested stages set by the network designer wizard's search: outer stage and
// count (count 0 = no staging), inner stage and count (<= 0 = none).
extern int gProgressStage;
extern int gProgressStageCount;
extern int gProgressSubStage;
extern int gProgressSubStageCount;

// Starts the display and the clock with a limit in seconds (0 none). With
// gInteractive clear only the shown percentage is reset, so the limit of an
// enclosing run goes on counting.
void ProgressStart(int seconds);
// Shows a percentage, mapped into the current stage; with a limit it shows
// the share of the time used and, once the limit has passed, sets gStopFlag
// to 2 and shows 100.
void ProgressUpdate(int percent);
// Ends the display; the readout keeps the elapsed whole seconds.
void ProgressEnd();
// Ends it where nothing may throw: in a destructor, on the way out of an
// operation that ran out of memory (whose paint may fail too). The display's
// state is ended whatever its paint did; the next paint makes good a failed one.
void ProgressEndQuietly() noexcept;

// Shows the progress of what runs in its scope, and ends it on every way
// out of the scope, without throwing.
class ProgressScope {
public:
    ProgressScope() { ProgressStart(0); }
    ~ProgressScope() { ProgressEndQuietly(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
};
// Clears the display and the readout.
void ProgressReset();
// The time from `since` (a tick count) to now went on waiting for the user's
// answer to a box: a running operation's clock does not count it.
void ProgressSkipWait(std::uint32_t since);
// After a command: a bar its operation left standing (drawn without being
// ended, as analyses run inside a larger one do) is emptied; the readout
// stays. Nothing while a long operation pumps or the display is silent.
void ProgressClearAfterCommand();
// A short run of the bar: start, 0, 2, ... 98, end.
void ProgressSweep();
// Recomputes the readout's seconds while running and draws it; without force
// nothing is drawn when the seconds shown have not changed.
void UpdateTimeReadout(int force);
// The readout text: empty when idle, else "h:mm:ss".
std::string FormatElapsedTime();
