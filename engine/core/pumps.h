#pragma once
// The message pump of long operations: between steps a long operation lets
// waiting input through, and stops on Esc or the "stop" control. The input
// comes from the platform's queue (below the engine) when a screen is open,
// otherwise from the queue that tests and tools fill here.
#include <functional>

// Set while a long operation dispatches messages; commands that arrive then
// are refused.
extern int gOperationBusy;
// Set by the "stop" control (or Cancel in the busy question) while
// gOperationBusy is set.
extern int gStopRequest;

// 1 = stop, 0 = go on. Returns 1 at once while gStopFlag is set. Otherwise
// dispatches the waiting input with gOperationBusy set: Esc shows message 73,
// sets gStopFlag to 1 and returns 1; a stop request seen during the dispatch
// sets gStopFlag to 1 and returns 1.
int PumpMessages();
// One step of the long operation now running (an epoch), for the loops that
// hold its pump up (a menu opened from its input): false when the operation
// has nothing more to do. Null while none offers steps.
extern bool (*gOperationTurn)();

// Whether the last stop PumpMessages answered came from the Esc key (message
// 73 said so), not from the "stop" control or the program's end.
extern int gStoppedByEsc;

// The automatic designer's pump: 1 = stop. Stops without dispatching when
// the first key waiting is Esc (which stays waiting, so later calls stop as
// well), when Esc or a stop request comes while it dispatches, or, after the
// dispatch, when this is the call after gAndIterations calls for the current
// candidate type (gAndBudgetStop 1 then, 0 for a user's stop).
int PumpTrainingMessages();
// Pump calls of the automatic designer for the current candidate type.
extern int gAndTrialCounter;

// Shows the screen as the long operation has left it, at most ten times a
// second: the pumps and the progress bar call it between steps, so that the
// graphs, the bar and the status line move on the desktop while it runs.
void PumpShowScreen();

// On a screen the pumps take the platform's queue. Input waiting for the
// pump while no screen is open: Tests (and tools that
// run long operations without a screen) queue it here; the window layer,
// once it exists, feeds the same pump from its own queue.
enum class PumpInputKind {
    EscKey,       // a key-down of Esc
    OtherKey,     // any other key-down: dispatched, no effect on the run
    StopControl,  // a click on the control bound to "stop"
    Action,       // runs `action` as the dispatch of a message
};
struct PumpInput {
    PumpInputKind kind = PumpInputKind::OtherKey;
    std::function<void()> action;
};
void PumpQueueInput(PumpInput input);
// Number of inputs still waiting.
int PumpPendingInput();
// Drops every waiting input.
void PumpClearInput();
