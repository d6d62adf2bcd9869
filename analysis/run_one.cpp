// Run one case and the one-off inputs: the vectors, their matrices' sizes
// and the commands that fill them.
#include "analysis/run_one.h"
#include "analysis/analysis_settings.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/run_results.h"
#include "analysis/view_refresh.h"
#include "engine/cases/case_pipeline.h"
#include "engine/core/figure_marks.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/unit_names.h"

// Missing after a run that failed, and 0 when the case has no targets and no Kohonen error stands
// in for them.
double gRunoneError = 0.0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gRunoneError);

std::vector<double> gRunoneInputs;
std::vector<double> gRunoneOutputs;
// The matrix models borrow pointers into the vectors' storage, so a release or reassignment must
// be followed by SetVectorMatrix, EmptyMatrix or a new `data`.
std::vector<double> gOneoffInputs;
std::vector<double> gOneoffOutputs;

namespace {

int RunoneKind() { return std::clamp(gRunoneOutputsShown.value, 0, 3); }
int OneoffKind() { return std::clamp(gOneoffOutputsShown.value, 0, 3); }

// One factor is widened before the multiplication, so the product is formed in size_t. 3 inputs
// with 4 steps give 12 values; targets are not counted.
std::size_t InputValues(const Network& net) { return static_cast<std::size_t>(net.io.inputs) * net.io.steps; }

// The model ends up as one row over the vector, or no rows when there are no columns. It does not
// own the data.
void SetVectorMatrix(MatrixModel& model, std::vector<double>& data, int columns)
{
    model.columns = columns;
    model.rows = columns > 0 ? 1 : 0;
    model.data = data.empty() ? nullptr : data.data();
}

// The pointer goes together with the size, so a view cannot reach storage that has been released.
void EmptyMatrix(MatrixModel& model)
{
    model.columns = 0;
    model.rows = 0;
    model.data = nullptr;
}

// Detaches and repaints the models only; the vectors themselves are left as they are.
void EmptyOneoffMatrices()
{
    EmptyMatrix(gOneoffInputsMatrix);
    EmptyMatrix(gOneoffOutputsMatrix);
    RefreshMatrixNamed("oneoff_inputs_matrix");
    RefreshMatrixNamed("oneoff_outputs_matrix");
}

void RefreshActivationViews()
{
    RefreshMatrixNamed("net_activations_matrix");
    RefreshBarChartNamed("net_activations_bar");
    RedrawNetDisplay();
}

// The one-off vectors follow the network's shape (steps, inputs, result
// kind) before anything reads them. 1 when they fit.
int OneoffVectorsFit()
{
    // There is no null check here: every caller tests gCurrentNetwork first.
    const Network& net = *gCurrentNetwork;
    const std::size_t outputs = static_cast<std::size_t>(ResultKindColumns(net, OneoffKind()));
    // Typed inputs survive while both sizes match. A mismatch rebuilds both vectors, which
    // replaces typed values with those of the run-one case, or with missing.
    if (gOneoffInputs.size() != InputValues(net) || gOneoffOutputs.size() != outputs) RefreshRunMatrices();
    // RefreshRunMatrices returns nothing, so the sizes are compared again; after a failed
    // allocation the vectors are empty.
    return gOneoffInputs.size() == InputValues(net) && gOneoffOutputs.size() == outputs;
}

// Runs the network on a gathered vector into `result` in the given kind;
// with `error` set the vector holds the targets and the case error is kept.
// A run whose values are not finite leaves the result missing.
int RunInto(Network& net, const double* caseVector, int kind, std::vector<double>& result, double* error)
{
    std::vector<double> decoded;
    try {
        // One slot per output variable whatever the kind, because FillResultRow derives the chosen
        // kind's columns from these values and the network.
        decoded.assign(static_cast<std::size_t>(std::max(net.io.outputs, 1)), kMissingValue);
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return 0;
    }
    NetZeroOutputs(net);
    const int ok =
        error ? NetRunCaseError(net, caseVector, decoded.data(), error) : NetRunCase(net, caseVector, decoded.data());
    // `result` is written in place and not resized, so the caller must already have given it
    // ResultKindColumns entries for this kind.
    if (ok) FillResultRow(net, kind, decoded.data(), result.data());
    else std::fill(result.begin(), result.end(), kMissingValue);
    return ok;
}

bool KohonenErrorWithoutTargets(const Network& net)
{
    // Variables are numbered inputs first, so index `inputs` is the first output variable. The
    // count is tested before it is looked up.
    return net.io.outputs >= 1 && net.io.ConversionOf(net.io.inputs) == kConvKohonen &&
           net.errorFunction == &gErrorTable[kErrKohonen];
}

}  // namespace

int ClampRunOnePattern()
{
    const Network* net = gCurrentNetwork.get();
    const PatternSet* set = gCurrentPatternSet.get();
    // A number below 1 is refused here, not raised, even if the set has usable cases.
    if (!net || !set || !NetInputsMatchPatterns() || gRunonePattern < 1 || set->cases < net->io.Lead() + 1) {
        gRunonePattern = 1;
        return 0;
    }
    // The first `Lead()` cases lack a full history. With a lead of 4 and 100 cases the range is 5
    // to 100, so 2 becomes 5.
    gRunonePattern = std::clamp(gRunonePattern, net->io.Lead() + 1, set->cases);
    return 1;
}

int RunOutputsShownCount()
{
    const Network& net = *gCurrentNetwork;
    const int kind = RunoneKind();
    const int columns = ResultKindColumns(net, kind);
    try {
        ReleaseStorage(gRunoneInputs);
        ReleaseStorage(gRunoneOutputs);
        // The targets need room behind the inputs: 2 inputs, 3 steps and 1 output take 7 values,
        // of which the matrix shows the first 6.
        gRunoneInputs.assign(InputValues(net) + net.io.outputs, kMissingValue);
        gRunoneOutputs.assign(static_cast<std::size_t>(columns), kMissingValue);
    } catch (const std::bad_alloc&) {
        // Either assignment may have failed, so both vectors go and neither matrix keeps a stale
        // size or pointer.
        ReleaseStorage(gRunoneInputs);
        ReleaseStorage(gRunoneOutputs);
        EmptyMatrix(gRunoneInputsMatrix);
        EmptyMatrix(gRunoneOutputsMatrix);
        ShowFatalMsg(20);
        return 0;
    }
    gRunoneInputsMatrix.columns = static_cast<int>(InputValues(net));
    gRunoneInputsMatrix.rows = 1;
    gRunoneOutputsMatrix.columns = columns;
    // The rows are output, target and error. The vector holds only the first;
    // RunoneOutputsMatrixCell works out the other two when they are read.
    gRunoneOutputsMatrix.rows = kind == kResultOutputs && NetMatchesPatterns() ? 3 : 1;
    gRunoneOutputsMatrix.data = gRunoneOutputs.empty() ? nullptr : gRunoneOutputs.data();
    return 1;
}

void RefreshRunMatrices()
{
    // Both vectors are rebuilt from nothing, so typed one-off inputs are lost on every call.
    ReleaseStorage(gOneoffInputs);
    ReleaseStorage(gOneoffOutputs);
    if (!gCurrentNetwork) {
        EmptyOneoffMatrices();
        return;
    }
    const Network& net = *gCurrentNetwork;
    const int columns = ResultKindColumns(net, OneoffKind());
    try {
        gOneoffOutputs.assign(static_cast<std::size_t>(columns), kMissingValue);
        gOneoffInputs.assign(InputValues(net), kMissingValue);
    } catch (const std::bad_alloc&) {
        ReleaseStorage(gOneoffInputs);
        ReleaseStorage(gOneoffOutputs);
        EmptyOneoffMatrices();
        ShowFatalMsg(20);
        return;
    }
    // This may also move gRunonePattern into range. When no case can be used, the inputs stay
    // missing. The pattern number counts from 1, the gathering from 0.
    if (ClampRunOnePattern())
        CaseGatherLaggedInputs(*gCurrentPatternSet, gRunonePattern - 1, gOneoffInputs.data(), net.io);
    SetVectorMatrix(gOneoffInputsMatrix, gOneoffInputs, static_cast<int>(gOneoffInputs.size()));
    SetVectorMatrix(gOneoffOutputsMatrix, gOneoffOutputs, columns);
    RefreshMatrixNamed("oneoff_inputs_matrix");
    RefreshMatrixNamed("oneoff_outputs_matrix");
}

int RunOneCase(KaParameter*)
{
    if (!gCurrentNetwork || !gCurrentPatternSet) {
        gRunonePattern = 1;
        return ShowErrorMsg(gCurrentNetwork ? 2 : 1), 0;
    }
    Network& net = *gCurrentNetwork;
    const PatternSet& set = *gCurrentPatternSet;
    // Raising low numbers to 1 first means ClampRunOnePattern will not refuse them. The inner max
    // keeps the upper bound from falling below the lower, which std::clamp requires.
    gRunonePattern = std::clamp(gRunonePattern, 1, std::max(set.cases, 1));
    if (!NetInputsMatchPatterns()) return ShowErrorMsg(17), 0;
    // After the checks above, this fails only when the set has too few cases for the lead.
    if (!ClampRunOnePattern()) return ShowErrorMsg(178), 0;
    // Must come before the gathering, which writes into gRunoneInputs through a bare pointer.
    if (!RunOutputsShownCount()) return 0;
    // The one-off inputs take over this case's values too, whatever was typed there before.
    RefreshRunMatrices();

    const int c = gRunonePattern - 1;
    const bool targets = NetMatchesPatterns() != 0;
    if (targets) CaseGatherLagged(set, c, gRunoneInputs.data(), net.io);
    else CaseGatherLaggedInputs(set, c, gRunoneInputs.data(), net.io);
    // In the Kohonen case without targets, the target slots still hold the missing values from
    // RunOutputsShownCount.
    if (targets || KohonenErrorWithoutTargets(net)) {
        double e = 0.0;
        const int ok = RunInto(net, gRunoneInputs.data(), RunoneKind(), gRunoneOutputs, &e);
        gRunoneError = ok ? std::sqrt(e) : kMissingValue;
    } else {
        gRunoneError = 0.0;
        RunInto(net, gRunoneInputs.data(), RunoneKind(), gRunoneOutputs, nullptr);
    }
    FigureMeasured(gRunoneError);
    RefreshMatrixNamed("runone_inputs_matrix");
    RefreshMatrixNamed("runone_outputs_matrix");
    RefreshActivationViews();
    return 0;
}

int OnRunoneRun(KaParameter* row) { return RunOneCase(row); }

int OneOffTest(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (!OneoffVectorsFit()) return 0;
    // A typed vector has no targets, so no error is asked for and gRunoneError keeps its value.
    RunInto(*gCurrentNetwork, gOneoffInputs.data(), OneoffKind(), gOneoffOutputs, nullptr);
    RefreshMatrixNamed("oneoff_inputs_matrix");
    RefreshMatrixNamed("oneoff_outputs_matrix");
    RefreshActivationViews();
    return 0;
}

int OnOneoffClear(KaParameter*)
{
    if (!gCurrentNetwork || !OneoffVectorsFit()) return 0;
    // The fill keeps the storage, so the matrix pointers stay valid.
    std::fill(gOneoffInputs.begin(), gOneoffInputs.end(), kMissingValue);
    std::fill(gOneoffOutputs.begin(), gOneoffOutputs.end(), kMissingValue);
    RefreshMatrixNamed("oneoff_inputs_matrix");
    RefreshMatrixNamed("oneoff_outputs_matrix");
    return 0;
}

int OnOneoffOutputsShown(KaParameter* row)
{
    if (!gCurrentNetwork) {
        EmptyOneoffMatrices();
        return 0;
    }
    const int columns = ResultKindColumns(*gCurrentNetwork, OneoffKind());
    // Only the outputs depend on the kind, so the inputs are left alone here.
    ReleaseStorage(gOneoffOutputs);
    try {
        gOneoffOutputs.assign(static_cast<std::size_t>(columns), kMissingValue);
    } catch (const std::bad_alloc&) {
        EmptyMatrix(gOneoffOutputsMatrix);
        RefreshMatrixNamed("oneoff_outputs_matrix");
        ShowFatalMsg(20);
        return 0;
    }
    SetVectorMatrix(gOneoffOutputsMatrix, gOneoffOutputs, columns);
    RefreshMatrixNamed("oneoff_outputs_matrix");
    // Results are not converted between kinds; the network runs again to fill the new columns.
    return OneOffTest(row);
}

int OneoffInputMeans()
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    if (!NetInputsMatchPatterns()) return ShowErrorMsg(17), 0;
    if (!OneoffVectorsFit()) return 0;
    const PatternSet& set = *gCurrentPatternSet;
    const int steps = gCurrentNetwork->io.steps;
    for (int k = 0; k < gCurrentNetwork->io.inputs; ++k) {
        const int column = PatFlaggedColumn(set.inputFlags, k);
        double sum = 0.0;
        int known = 0;
        for (int c = 0; c < set.cases; ++c) {
            const double x = set.Value(c, column);
            if (x == kMissingValue) continue;
            sum += x;
            ++known;
        }
        // Missing cases count in neither sum nor divisor: 2, missing and 4 give 3. A variable with
        // no known case becomes missing.
        const double mean = known > 0 ? sum / known : kMissingValue;
        // Each variable owns `steps` neighbouring slots: with 3 steps, variable 1 fills slots 3 to
        // 5. The network is not run.
        std::fill_n(gOneoffInputs.begin() + static_cast<std::ptrdiff_t>(k) * steps, steps, mean);
    }
    RefreshMatrixNamed("oneoff_inputs_matrix");
    return 1;
}
