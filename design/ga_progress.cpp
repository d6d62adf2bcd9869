// The progress tick of a genetic-algorithm run: the only place where the run
// lets the window live and sees the user's stop.
#include "design/ga_progress.h"

#include <cstdint>

#include "design/ga_slots.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/progress.h"
#include "gui/pumps.h"

namespace {
int gTickStage = 0;
}  // namespace

int RunProgressTick(int stage)
{
    if (gGaStopRequest != 0) return 1;
    if (stage == -2) {
        gTickStage = 0;
        return 0;
    }
    if (stage != -1) gTickStage = stage;
    gGaStopRequest = PumpMessages();
    // 64-bit: generations x population can pass 2^31.
    const std::int64_t inputs = gCurrentPatternSet != nullptr ? gCurrentPatternSet->inputs : 0;
    const std::int64_t size = gGaPopulationSizeFn();
    const std::int64_t done = static_cast<std::int64_t>(gGaEngGeneration) * size + gTickStage;
    const std::int64_t all = (static_cast<std::int64_t>(gGaEngMaxGenerations) + 1) * size + inputs;
    if (all > 0) ProgressUpdate(static_cast<int>(done * 100 / all));
    return gGaStopRequest;
}
