/*
 * Passes every epoch report to the training graph, then refreshes axes, error fields and status
 * line for Epoch events in interactive use, at most once per kPictureIntervalMs within a run. A
 * Start event clears gShownThisRun, which lets the next epoch through without waiting.
 */
#include "gui/live_training.h"

#include <cstdint>

#include "engine/cases/run_results.h"
#include "engine/core/parameter_records.h"
#include "engine/core/picture_pace.h"
#include "engine/core/report.h"
#include "engine/core/tick_clock.h"
#include "gui/control_factory.h"
#include "views/graph_model.h"
#include "views/graph_view.h"
#include "views/training_graph.h"

namespace {

// When the run's figures were last shown; a run shows its first epoch at once.
std::uint32_t gLastShownTicks = 0;
bool gShownThisRun = false;

bool FiguresDue()
{
    const std::uint32_t now = KagTickCount();
    // Unsigned subtraction survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 gives 32.
    if (gShownThisRun && now - gLastShownTicks < kPictureIntervalMs) return false;
    gShownThisRun = true;
    gLastShownTicks = now;
    return true;
}

void ShowField(const char* name)
{
    KagParameter* record = KagFindParameter(name);
    if (record && record->control) KagShowValue(record);
}

}  // namespace

void KagEpochReport(const EpochReport& report)
{
    TrainingGraphReport(report);
    if (report.event == EpochEvent::Start) gShownThisRun = false;
    // FiguresDue is tested last because a true answer also restarts the interval.
    if (report.event != EpochEvent::Epoch || !gInteractive || !FiguresDue()) return;
    GraphAutoRescale(KagFindParameter("training_graph"));
    for (const char* name : {"training_error", "verification_error", "test_error"}) ShowField(name);
    if (report.hasVerify) ShowInfoMsg(4161, {report.epoch, gTrainingError, gVerificationError});
    else ShowInfoMsg(4160, {report.epoch, gTrainingError});
}
