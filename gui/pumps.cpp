#include "gui/pumps.h"

#include <deque>

#include "engine/report.h"
#include "gui/progress.h"

int gOperationBusy = 0;
int gStopRequest = 0;

namespace {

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
    case PumpInputKind::OtherKey:
        break;
    }
}

} // namespace

int PumpMessages()
{
    if (gStopFlag) return 1;
    gOperationBusy = 1;
    gStopRequest = 0;
    while (!gStopRequest && !Queue().empty()) {
        PumpInput input = std::move(Queue().front());
        Queue().pop_front();
        if (input.kind == PumpInputKind::EscKey) {
            ShowInfoMsg(73);
            gStopFlag = 1;
            gOperationBusy = 0;
            gStopRequest = 0;
            return 1;
        }
        Dispatch(input);
    }
    gOperationBusy = 0;
    if (gStopRequest) {
        gStopFlag = 1;
        gStopRequest = 0;
        return 1;
    }
    return 0;
}

void PumpQueueInput(PumpInput input) { Queue().push_back(std::move(input)); }

int PumpPendingInput() { return static_cast<int>(Queue().size()); }

void PumpClearInput() { Queue().clear(); }
