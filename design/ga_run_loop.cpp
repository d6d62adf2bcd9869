// A genetic-algorithm run for input selection: the engine's first evaluation,
// then its generations, each followed by the client's progress line, and the
// client's final report. The run sits above both the engine's steps and the
// input selection it reports to, so neither calls back up into it.
#include <cstdint>

#include "design/ga_generation.h"
#include "design/ga_slots.h"
#include "design/input_selection.h"
#include "design/input_selection_search.h"
#include "engine/core/progress.h"

int GaRun()
{
    gGaStopGeneration = gGaEngGeneration + gGaEngMaxGenerations;
    GaUpdateMutationSchedule();
    if (gGaEngPopulation == nullptr && gGaCreatePopulationFn() == 0) return 0;
    gGaUserHookD();
    gGaEvaluatePopulationFn(1);
    gGaNormaliseFn(0);
    gGaReportFn();
    RunStepLoop();
    return 1;
}

void RunStepLoop()
{
    gStopFlag = 0;
    while (gGaShouldStopFn() == 0) {
        GaStepGeneration();
        if (gGaStopRequest == 0) InputSelTakeBestOfGeneration();
    }
    gGaUserHookB();
    if (gGaStopRequest == 0) InputSelFinalReport();
    ProgressEnd();
}
