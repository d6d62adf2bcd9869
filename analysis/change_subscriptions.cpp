#include "analysis/change_subscriptions.h"

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "engine/hooks.h"
#include "engine/principal_components.h"
#include "gui/kag_parameter.h"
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
void KeepRunCaseInRange() { ClampRunOnePattern(); }
void RedrawWeightHistogram() { UpdateWeightHistogram(); }

void ShowComponents()
{
    gPcaMatrix.columns = static_cast<int>(gPcaValues.size());
    MatrixRefresh(KagFindParameter("pca_matrix"));
}

} // namespace

void AnalysisSubscribeChanges()
{
    SubscribeChange(EngineChange::Network, NetworkReplaced);
    SubscribeChange(EngineChange::NetworkControls, RefreshNetworkControls);
    SubscribeChange(EngineChange::RunCaseRange, KeepRunCaseInRange);
    SubscribeChange(EngineChange::WeightHistogram, RedrawWeightHistogram);
    SubscribeChange(EngineChange::Results, RecomputeResults);
    SubscribeChange(EngineChange::Components, ShowComponents);
}
