// Copying variable names between the network and the pattern set, the
// classification settings and the recomputing of the conversion factors.
#include <string>

#include "analysis/analysis_services.h"
#include "analysis/analysis_settings.h"
#include "analysis/analysis_views.h"
#include "analysis/net_edit_commands.h"
#include "analysis/view_refresh.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"

// These starting values last until RefreshNetworkControls copies the network's thresholds in, or 0
// when there is no network.
double gClassAccept = 0.95;
double gClassReject = 0.05;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gClassAccept, gClassReject);

namespace {

constexpr int kMsgNamesToNetwork = 148;
constexpr int kMsgNamesToPatterns = 149;

}  // namespace

int OnAttToUnit(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    if (!NetNamesCanBeCopied()) return ShowErrorMsg(kMsgNamesToNetwork), 0;
    IoRecord& io = gCurrentNetwork->io;
    const PatternSet& set = *gCurrentPatternSet;
    // Only names change: variable v takes the name of its paired column.
    NetForEachPairedVariable(io, set, [&](int v, int column) { io.names[v] = set.names[column]; });
    gAttUnitMatch = 1;
    MarkNetworkChanged();
    // No size changes here, so these views only need redrawing.
    for (const char* view :
         {"net_weights_matrix", "runall_results_matrix", "runone_inputs_matrix", "runone_outputs_matrix",
          "norm_factors_matrix", "net_activations_matrix", "class_factors_matrix", "reg_factors_matrix"})
        RefreshMatrixNamed(view);
    ShowInfoMsg(43);
    return 0;
}

int OnUnitToAtt(KaParameter*)
{
    // Tests the pattern set first, so with neither present message 2 appears, where OnAttToUnit
    // shows message 1.
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (!NetNamesCanBeCopied()) return ShowErrorMsg(kMsgNamesToPatterns), 0;
    // This direction changes the pattern set, so that is what gets marked as modified below, not
    // the network, and the run results are reset.
    NetNamesToPatterns(gCurrentNetwork->io, *gCurrentPatternSet);
    gAttUnitMatch = 1;
    ResetRunResults();
    NotifyChanged(EngineChange::Cases);
    gPatternsModified = 1;
    ShowInfoMsg(43);
    return 0;
}

int OnClassifyBy(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    // Reverse of the mapping in RefreshNetworkControls: field 0 stores 1, anything else stores 0.
    gCurrentNetwork->io.classifyBy = gClassifyBy.value == 0 ? 1 : 0;
    MarkNetworkChanged();  // the decoded classes of the last pass no longer hold
    return 0;
}

int OnClassThreshold(KaParameter*)
{
    if (!gCurrentNetwork) {
        // Matches what RefreshNetworkControls shows without a network, so a typed value does not
        // linger.
        gClassAccept = 0.0;
        gClassReject = 0.0;
        return ShowErrorMsg(1), 0;
    }
    // Both thresholds are written on every call, so the two variables must be current.
    gCurrentNetwork->io.accept = gClassAccept;
    gCurrentNetwork->io.reject = gClassReject;
    MarkNetworkChanged();
    return 0;
}

int OnNormScale(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    IoRecord* io = &gCurrentNetwork->io;
    PatternSet* set = gCurrentPatternSet.get();
    // The full match is tried first; when only the inputs match, the inputs variant runs instead.
    // When neither matches, message 17 appears and the network is not marked as changed.
    if (NetMatchesPatterns()) {
        ShowScalingFactors(io, set);
        MarkNetworkChanged();
    } else if (NetInputsMatchPatterns()) {
        ShowScalingFactorsInputs(io, set);
        MarkNetworkChanged();
    } else {
        ShowErrorMsg(17);
    }
    // Runs after message 17 as well.
    RefreshMatrixNamed("norm_factors_matrix");
    return 0;
}
