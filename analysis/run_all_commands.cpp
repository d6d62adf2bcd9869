// The commands that run the network over all cases: the run-all window's
// choice and buttons, and the class and regression output choices.
#include "analysis/run_results.h"
#include "analysis/view_refresh.h"
#include "design/design_services.h"
#include "engine/net_pattern_match.h"
#include "engine/pattern_set.h"
#include "engine/report.h"
#include "engine/unit_names.h"
#include "gui/progress.h"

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

// Refuses an output choice without a network; 0 when refused.
int NetworkForOutputChoice(int& selection)
{
    if (gCurrentNetwork) return 1;
    selection = 0;
    ShowErrorMsg(1);
    return 0;
}

} // namespace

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
    if (!NetworkForOutputChoice(gClassOutput)) return 0;
    ClampClassOutput();
    if (gClassOutput == 0) return ShowErrorMsg(174), 0;
    RunWithProgress();
    return 0;
}

int OnRegOutput(KaParameter*)
{
    if (!NetworkForOutputChoice(gRegOutput)) return 0;
    ClampRegressionOutput();
    if (gRegOutput == 0) return ShowErrorMsg(175), 0;
    RunWithProgress();
    return 0;
}
