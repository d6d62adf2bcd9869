#include "analysis/change_subscriptions.h"

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/roc_curve.h"
#include "analysis/run_one.h"
#include "analysis/sensitivity.h"
#include "analysis/topo_map.h"
#include "engine/cases/run_results.h"
#include "engine/core/figure_marks.h"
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

// What a pass over the cases measured (the test error, the ROC curve) and
// the error of a single case belong to the network and the data they ran on.
void ForgetRunFigures()
{
    ForgetFigure(gTestError);
    ForgetFigure(gRunoneError);
    RocForgetCurve();
}

// Another network: nothing the windows show may be of the one that went.
void ForgetNetworkFigures()
{
    ForgetFigure(gTrainingError);
    ForgetFigure(gVerificationError);
    ForgetRunFigures();
    ForgetFigure(gSensitivityTbase);
    ForgetFigure(gSensitivityVbase);
}

constexpr ChangeAnswer kRedraw = ChangeAnswer::Redraw;

constexpr ChangeSubscription kSubscriptions[] = {
    {EngineChange::NetworkReplaced, RefreshNetworkControls},
    {EngineChange::NetworkReplaced, RefreshRunMatrices},
    {EngineChange::NetworkReplaced, ForgetNetworkFigures},
    {EngineChange::Weights, RedrawWeightHistogram, kRedraw},
    {EngineChange::ResultsDue, RecomputeResults},
    {EngineChange::ResultsStale, DropRunResults},
    {EngineChange::ResultsStale, RefreshSensitivityMatrix},
    {EngineChange::ResultsStale, ForgetRunFigures},
    {EngineChange::PatternSetReplaced, SelectClusterDefaultGroup},
    {EngineChange::PatternSetReplaced, RefreshRunMatrices},
    {EngineChange::PatternVariables, FollowVariables},
    {EngineChange::Cases, KeepRunCaseInRange},
    {EngineChange::Components, ShowComponents},
};

}  // namespace

void AnalysisSubscribeChanges() { SubscribeChanges(kSubscriptions); }
