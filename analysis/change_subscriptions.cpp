#include "analysis/change_subscriptions.h"

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/sensitivity.h"
#include "analysis/topo_map.h"
#include "engine/core/hooks.h"
#include "engine/numerics/principal_components.h"
#include "views/control_records.h"
#include "views/matrix_model.h"

namespace {

void RecomputeResults() { RunAllStatistics(); }
void KeepRunCaseInRange() { ClampRunOnePattern(); }
void RedrawWeightHistogram() { UpdateWeightHistogram(); }

void ShowComponents()
{
    gPcaMatrix.columns = static_cast<int>(gPcaValues.size());
    MatrixRefresh(KagFindParameter("pca_matrix"));
}

// Variable numbers and names shown by the cluster scatter and the response
// surface's selectors follow the set.
void FollowVariables()
{
    SelectClusterGroupVariable(nullptr);
    SelectClusterAxes(nullptr);
    RespUpdateOutputChoice(nullptr);
    RespUpdateAxisInputs();
}

constexpr ChangeAnswer kRedraw = ChangeAnswer::Redraw;

constexpr ChangeSubscription kSubscriptions[] = {
    {EngineChange::NetworkReplaced, RefreshNetworkControls},
    {EngineChange::NetworkReplaced, RefreshRunMatrices},
    {EngineChange::Weights, RedrawWeightHistogram, kRedraw},
    {EngineChange::ResultsDue, RecomputeResults},
    {EngineChange::ResultsStale, DropRunResults},
    {EngineChange::ResultsStale, RefreshSensitivityMatrix},
    {EngineChange::PatternSetReplaced, SelectClusterDefaultGroup},
    {EngineChange::PatternSetReplaced, RefreshRunMatrices},
    {EngineChange::PatternVariables, FollowVariables},
    {EngineChange::Cases, KeepRunCaseInRange},
    {EngineChange::Components, ShowComponents},
};

}  // namespace

void AnalysisSubscribeChanges() { SubscribeChanges(kSubscriptions); }
