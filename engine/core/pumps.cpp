#include "engine/core/pumps.h"

#include <deque>

#include "engine/core/picture_pace.h"
#include "engine/core/report.h"
#include "engine/core/stop_flag.h"
#include "engine/training/training_params.h"
#include "platform/dialogs/modal.h"
#include "platform/menus/menu.h"
#include "platform/message.h"
#include "platform/screen.h"

int gOperationBusy = 0;
int gStopRequest = 0;
int gAndTrialCounter = 0;

namespace {

// A tenth of a second between pictures: the graphs look live, and composing
// the screen costs a long run little.

std::deque<PumpInput>& Queue()
{
    static std::deque<PumpInput> queue;
    return queue;
}

// What a window procedure does with one message while a long operation runs.
void Dispatch(PumpInput& input)
{
    switch (input.kind) {
    case PumpInputKind::StopControl:
        if (gOperationBusy) gStopRequest = 1;
        break;
    case PumpInputKind::Action:
        if (input.action) input.action();
        break;
    case PumpInputKind::EscKey:
    case PumpInputKind::OtherKey: break;
    }
}

bool IsEsc(const plat::Message& m) { return m.message == plat::msg::key_down && m.wparam == plat::key::escape; }

// One waiting message: taken, and unless it is an Esc key-down, translated
// and dispatched. 0 when none waits, 1 for another message, 2 for an Esc
// (taken, not dispatched), 3 when the program is quitting (the quit is put back).
// A menu opened while a long operation takes its input (a press on the menu
// bar opens it as the input is taken) holds the operation up: one Esc lets
// it go on.
struct MenusLeaveOnEscape {
    bool was = plat::set_menus_leave_bar_on_escape(true);
    ~MenusLeaveOnEscape() { plat::set_menus_leave_bar_on_escape(was); }
};

int TakeOne(plat::Message* esc)
{
    if (plat::screen_is_open()) {
        const MenusLeaveOnEscape menus;
        plat::Message m;
        if (!plat::peek_message(m, plat::Peek::remove)) return 0;
        if (m.message == plat::msg::quit) {
            plat::post_quit_message(static_cast<int>(m.wparam));
            return 3;
        }
        if (IsEsc(m)) {
            if (esc) *esc = m;
            return 2;
        }
        plat::translate_message(m);
        plat::dispatch_message(m);
        return 1;
    }
    if (Queue().empty()) return 0;
    PumpInput input = std::move(Queue().front());
    Queue().pop_front();
    if (input.kind == PumpInputKind::EscKey) return 2;
    Dispatch(input);
    return 1;
}

// Whether the first key-down waiting is Esc (nothing is taken).
bool EscWaitsFirst()
{
    if (plat::screen_is_open()) {
        plat::Message m;
        return plat::peek_message(m, plat::Peek::keep, true) && IsEsc(m);
    }
    for (const PumpInput& input : Queue()) {
        if (input.kind == PumpInputKind::EscKey) return true;
        if (input.kind == PumpInputKind::OtherKey) return false;
    }
    return false;
}

// Leaves an Esc waiting, so that every later pump of the run stops too.
void PutBackEsc(const plat::Message& m)
{
    if (plat::screen_is_open()) plat::post_message(m.window, m.message, m.wparam, m.lparam);
    else Queue().push_front(PumpInput{PumpInputKind::EscKey, {}});
}

}  // namespace

void PumpShowScreen()
{
    if (plat::screen_is_open()) plat::present_screen_at_most_every(kPictureIntervalMs);
}

int gStoppedByEsc = 0;
bool (*gOperationTurn)() = nullptr;

namespace {

// The operation's turn as a menu's loop gives it: a step, then the screen
// as a pump shows it.
bool TurnWithinAMenu()
{
    const bool took = gOperationTurn && gOperationTurn();
    PumpShowScreen();
    return took;
}

// The turn offered while the pump dispatches, and only then.
struct OfferTurns {
    plat::OperationTurn was = plat::set_operation_turn(gOperationTurn ? TurnWithinAMenu : nullptr);
    ~OfferTurns() { plat::set_operation_turn(was); }
};

}  // namespace

int PumpMessages()
{
    if (gStopFlag) return 1;
    gOperationBusy = 1;
    gStopRequest = 0;
    gStoppedByEsc = 0;
    const OfferTurns turns;
    while (!gStopRequest) {
        const int taken = TakeOne(nullptr);
        if (taken == 0) {
            PumpShowScreen();
            break;
        }
        if (taken == 2 || taken == 3) {
            if (taken == 2) ShowInfoMsg(73);
            gStoppedByEsc = taken == 2;
            gStopFlag = 1;
            gOperationBusy = 0;
            gStopRequest = 0;
            return 1;
        }
    }
    gOperationBusy = 0;
    if (gStopRequest) {
        gStopFlag = 1;
        gStopRequest = 0;
        return 1;
    }
    return 0;
}

int PumpTrainingMessages()
{
    if (EscWaitsFirst()) {
        ShowInfoMsg(73);
        gAndBudgetStop = 0;
        return 1;
    }
    gOperationBusy = 1;
    gStopRequest = 0;
    plat::Message esc;
    int taken = 0;
    while (!gStopRequest && (taken = TakeOne(&esc)) == 1) {
    }
    if (taken == 0) PumpShowScreen();
    gOperationBusy = 0;
    // An Esc queued behind other input stops the run as one queued first does.
    if (taken == 2 || taken == 3) {
        if (taken == 2) {
            PutBackEsc(esc);
            ShowInfoMsg(73);
        }
        gAndBudgetStop = 0;
        return 1;
    }
    if (gStopRequest) {
        gAndBudgetStop = 0;
        return 1;
    }
    if (gAndTrialCounter++ >= gAndIterations) {
        gAndBudgetStop = 1;
        return 1;
    }
    return 0;
}

void PumpQueueInput(PumpInput input) { Queue().push_back(std::move(input)); }

int PumpPendingInput() { return static_cast<int>(Queue().size()); }

void PumpClearInput() { Queue().clear(); }
