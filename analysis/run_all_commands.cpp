// The commands that run the network over all cases: the run-all window's
// choice and buttons, and the class and regression output choices.
#include "analysis/run_results.h"
#include "analysis/view_refresh.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/unit_names.h"

namespace {

// One pass with the progress display, the units cleared afterwards.
int RunWithProgress()
{
    ProgressStart(0);
    const int ok = RunAllStatistics();
    NetZeroOutputs(*gCurrentNetwork);
    RedrawNetDisplay();
    ProgressEnd();
    return ok;
}

// An output choice: refused without a network (the choice becomes 0) or
// without an output of its kind; otherwise the statistics of the new choice.
void RunForOutputChoice(int& selection, void (*clamp)(), int noneMessage)
{
    if (!gCurrentNetwork) {
        selection = 0;
        ShowErrorMsg(1);
        return;
    }
    clamp();
    if (selection == 0) {
        ShowErrorMsg(noneMessage);
        return;
    }
    RunWithProgress();
}

}  // namespace

int OnRunAll(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    if (!NetInputsMatchPatterns()) return ShowErrorMsg(17), 0;
    if (gSuppressRedraw) {
        RunAllStatistics();
        NetZeroOutputs(*gCurrentNetwork);
        return 0;
    }
    const int ok = RunWithProgress();
    BarChartRedrawPlot(KagFindParameter("pattern_bar"));
    if (ok) ShowInfoMsg(43);
    return 0;
}

int OnClassOutput(KaParameter*)
{
    RunForOutputChoice(gClassOutput, ClampClassOutput, 174);
    return 0;
}

int OnRegOutput(KaParameter*)
{
    RunForOutputChoice(gRegOutput, ClampRegressionOutput, 175);
    return 0;
}
