// Modal loops: message boxes, dialogs and menus take the messages themselves
// until they are answered. On the headless screen a loop runs the answers
// tests queued and gives up when none is left (testing.h states the rule).
#pragma once

#include <functional>
#include <vector>

#include "platform/handles.h"
#include "platform/message.h"

namespace plat {

// Takes, translates and dispatches messages until done() or the window is gone.
// A filter answering true has handled the message itself. Answers false when the
// loop gave up (a quit message came, or the headless screen has no answer queued).
// With gives_turns (the menus' loop) the running operation's turn (below) is
// called whenever no input waits, instead of waiting for input.
bool run_modal_loop(Window modal, const std::function<bool()>& done,
                    const std::function<bool(const Message&)>& filter = {}, bool gives_turns = false);

// One step of a long operation that takes its input through a pump: while a
// menu opened from that pump's input is open, the menu's loop takes the turns
// so that the operation goes on. Answers false when it has nothing more to do.
// Set by the pump while it dispatches (none outside); answers the one before.
using OperationTurn = bool (*)();
OperationTurn set_operation_turn(OperationTurn turn);

// Disables the windows a modal window keeps from input: the owner's top-level
// window, or every top-level window when the whole program is to wait (or when
// there is no owner); answers those it disabled, for enable_after_modal.
std::vector<Window> disable_for_modal(Window owner, bool whole_program);
void enable_after_modal(const std::vector<Window>& disabled, Window activate);

}  // namespace plat
