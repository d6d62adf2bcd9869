#include "analysis/change_subscriptions.h"

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/topo_map.h"
#include "engine/hooks.h"
#include "engine/principal_components.h"
#include "views/control_records.h"
#include "views/matrix_model.h"

namespace {

// The best network restored in place of the current one.
void NetworkReplaced()
{
    RefreshRunMatrices();
    ResetRunResults();
    RefreshNetworkControls();
}

void RecomputeResults() { RunAllStatistics(); }
void DropResults() { ResetRunResults(); }
void KeepRunCaseInRange() { ClampRunOnePattern(); }
void RedrawWeightHistogram() { UpdateWeightHistogram(); }

void ShowComponents()
{
    gPcaMatrix.columns = static_cast<int>(gPcaValues.size());
    MatrixRefresh(KagFindParameter("pca_matrix"));
}

// Variable numbers and names shown by the cluster scatter follow the set.
void FollowClusterVariables()
{
    SelectClusterGroupVariable(nullptr);
    SelectClusterAxes(nullptr);
}

// The response surface's selectors that name variables follow the set.
void FollowSurfaceVariables()
{
    RespUpdateOutputChoice(nullptr);
    RespUpdateAxisInputs();
}

constexpr ChangeSubscription kSubscriptions[] = {
    {EngineChange::Network, NetworkReplaced},
    {EngineChange::NetworkControls, RefreshNetworkControls},
    {EngineChange::RunCaseRange, KeepRunCaseInRange},
    {EngineChange::WeightHistogram, RedrawWeightHistogram},
    {EngineChange::Results, RecomputeResults},
    {EngineChange::Components, ShowComponents},
    {EngineChange::RunMatrices, RefreshRunMatrices},
    {EngineChange::ResultsDropped, DropResults},
    {EngineChange::ClusterGroup, SelectClusterDefaultGroup},
    {EngineChange::ClusterVariables, FollowClusterVariables},
    {EngineChange::SurfaceVariables, FollowSurfaceVariables},
    {EngineChange::WinFrequencies, WinFreqClearMatrix},
};

} // namespace

void AnalysisSubscribeChanges() { SubscribeChanges(kSubscriptions); }
