#include "views/change_subscriptions.h"

#include <vector>

#include "engine/cases/run_results.h"
#include "engine/core/hooks.h"
#include "views/chart_models.h"
#include "views/control_records.h"
#include "views/matrix_clipboard.h"
#include "views/matrix_model.h"

namespace {

// Every window that shows the matrix follows it.
void RefreshMatrix(const char* name)
{
    for (KagParameter* r : KagRecordsNamed(name)) MatrixRefresh(r);
}

void RedrawNetwork() { CanvasRedraw(KagFindParameter("net_display")); }
void RefreshWeights() { RefreshMatrix("net_weights_matrix"); }
void RefreshScalingFactors() { RefreshMatrix("norm_factors_matrix"); }
void RedrawCaseErrors() { BarChartRedrawPlot(KagFindParameter("pattern_bar")); }

void RedrawClassLabels()
{
    RefreshMatrix("class_matrix");
    CanvasRedraw(KagFindParameter("topo_map"));
}

// The case-error chart reads the live array, so the driver's per-epoch
// errors show without copying.
double CaseErrorBar(BarChartModel*, int bar)
{
    return bar >= 0 && bar < static_cast<int>(gRunAllCaseErrors.size()) ? gRunAllCaseErrors[bar] : 0.0;
}

void PointPatternBarAtCaseErrors()
{
    gPatternBar.count = static_cast<int>(gRunAllCaseErrors.size());
    std::vector<double>().swap(gPatternBar.values);
    gPatternBar.value = &CaseErrorBar;
    BarChartRefresh(KagFindParameter("pattern_bar"));
}

void EmptyPatternBar()
{
    gPatternBar.count = 0;
    std::vector<double>().swap(gPatternBar.values);
    gPatternBar.value = nullptr;
    BarChartRefresh(KagFindParameter("pattern_bar"));
}

// The per-case error chart follows the errors: emptied when there are none,
// pointed at them when they were reset to another count, else redrawn.
void ShowCaseErrors()
{
    if (gRunAllCaseErrors.empty()) {
        EmptyPatternBar();
        return;
    }
    if (gPatternBar.value != &CaseErrorBar || gPatternBar.count != static_cast<int>(gRunAllCaseErrors.size()))
        PointPatternBarAtCaseErrors();
    else RedrawCaseErrors();
}

constexpr ChangeAnswer kRedraw = ChangeAnswer::Redraw;

constexpr ChangeSubscription kSubscriptions[] = {
    {EngineChange::NetworkReplaced, RedrawNetwork, kRedraw}, {EngineChange::Weights, RedrawNetwork, kRedraw},
    {EngineChange::Weights, RefreshWeights, kRedraw},        {EngineChange::Weights, RefreshScalingFactors, kRedraw},
    {EngineChange::Weights, RedrawClassLabels, kRedraw},     {EngineChange::CaseErrors, ShowCaseErrors, kRedraw},
};

}  // namespace

void ViewsSubscribeChanges() { SubscribeChanges(kSubscriptions); }
