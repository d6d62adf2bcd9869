// The results store: its globals, its release, and what is read from it.
#include "analysis/run_results.h"
#include "analysis/analysis_settings.h"

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/win_frequency.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "gui/kag_parameter.h"
#include "views/chart_models.h"
#include "views/matrix_model.h"

std::vector<double> gRunResults;
int gRunResultRows = 0;
int gRunResultColumns = 0;
int gRunResultKind = kResultOutputs;

std::vector<double> gTrainDataMean, gVerifyDataMean, gTestDataMean;
std::vector<double> gTrainDataSd, gVerifyDataSd, gTestDataSd;
std::vector<double> gTrainErrorMean, gVerifyErrorMean, gTestErrorMean;
std::vector<double> gTrainErrorSd, gVerifyErrorSd, gTestErrorSd;
std::vector<double> gTrainAbsErrorMean, gVerifyAbsErrorMean, gTestAbsErrorMean;
std::vector<double> gTrainCorrelation, gVerifyCorrelation, gTestCorrelation;

int gClassOutput = 0;
// Derived from gClassOutput by ClampClassOutput, so it is not among the start values below and
// must be worked out again after the selection or the network changes.
int gClassCount = 0;
int gRegOutput = 0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gClassOutput, gRegOutput);

namespace {

// Columns are the training, verification and test subsets. RegressionStatistic indexes this table
// without a range check and FreeStatistics walks it, so a statistic added as a row is both
// reachable and released.
std::vector<double>* const kStatistics[kRegressionRows][3] = {
    {&gTrainDataMean, &gVerifyDataMean, &gTestDataMean},
    {&gTrainDataSd, &gVerifyDataSd, &gTestDataSd},
    {&gTrainErrorMean, &gVerifyErrorMean, &gTestErrorMean},
    {&gTrainErrorSd, &gVerifyErrorSd, &gTestErrorSd},
    {&gTrainAbsErrorMean, &gVerifyAbsErrorMean, &gTestAbsErrorMean},
    {&gTrainSdRatio, &gVerifySdRatio, &gTestSdRatio},
    {&gTrainCorrelation, &gVerifyCorrelation, &gTestCorrelation},
};

void FreeStatistics()
{
    for (auto& row : kStatistics)
        for (std::vector<double>* s : row) ReleaseStorage(*s);
}

void FreeConfusions()
{
    for (int s = 0; s < 3; ++s) ReleaseStorage(SubsetConfusion(s));
}

bool OutputIsNominal(const Network& net, int k) { return net.io.NominalCount(net.io.inputs + k) > 0; }

// Moves a 1-based output selection onto an output of the wanted kind, 0 when none is.
void ClampOutputSelection(int& selected, bool nominal)
{
    if (!gCurrentNetwork) {
        selected = 0;
        return;
    }
    const Network& net = *gCurrentNetwork;
    const int outputs = net.io.outputs;
    const auto wrongKind = [&](int k) { return OutputIsNominal(net, k - 1) != nominal; };
    // The forward search stops at the last output even when that one is of the wrong kind; the
    // backward search then goes down to 0 if it must. With outputs nominal, numeric, numeric, a
    // nominal one wanted and 2 selected, the search goes up to 3, then back through 2 to 1.
    // Without outputs the selection becomes 0 here and neither loop runs.
    if (selected < 1) selected = 1;
    if (selected > outputs) selected = outputs;
    while (selected >= 1 && selected < outputs && wrongKind(selected)) ++selected;
    while (selected >= 1 && wrongKind(selected)) --selected;
    if (selected < 0) selected = 0;
}

}  // namespace

std::vector<double>& RegressionStatistic(int row, int subset) { return *kStatistics[row][subset]; }

void FreeRunAllResults()
{
    ReleaseStorage(gRunResults);
    gRunResultRows = 0;
    gRunResultColumns = 0;
    FreeStatistics();
    FreeConfusions();
}

void DropRunResults()
{
    const bool redraw = !gSuppressRedraw;
    // The view's size goes to zero before the table is released, so the model claims no cells that
    // are gone.
    gRunallResultsMatrix.columns = 0;
    gRunallResultsMatrix.rows = 0;
    ReleaseStorage(gRunResults);
    gRunResultRows = 0;
    gRunResultColumns = 0;
    // This block does more than repaint: while redraws are suppressed, the run-one matrices, the
    // win frequencies, the case errors and the pattern bar also keep their contents.
    if (redraw) {
        MatrixRefresh(KagFindParameter("runall_results_matrix"));
        SetMatrixSize(gRunoneInputsMatrix, "runone_inputs_matrix", 0, 0, true);
        SetMatrixSize(gRunoneOutputsMatrix, "runone_outputs_matrix", 0, 0, true);
        WinFreqClearMatrix();
        gPatternBar.count = 0;
        ReleaseStorage(gRunAllCaseErrors);
        gPatternBar.value = nullptr;
        ReleaseStorage(gPatternBar.values);
        BarChartRefresh(KagFindParameter("pattern_bar"));
    }
    FreeStatistics();
    gRegFactorsMatrix.columns = 0;
    if (redraw) MatrixRefresh(KagFindParameter("reg_factors_matrix"));
    FreeConfusions();
    SetMatrixSize(gClassFactorsMatrix, "class_factors_matrix", 0, 0, redraw);
}

double CaseOutputError(int i, int k, int v)
{
    const PatternSet* set = gCurrentPatternSet.get();
    // In the other result kinds a column is not an output's value, so there is no target to
    // compare it with.
    if (!set || gRunResultKind != kResultOutputs || i < 0 || i >= gRunResultRows || k < 0 || k >= gRunResultColumns ||
        v < 0 || v >= set->variables)
        return kMissingValue;
    const double result = RunResult(i, k);
    const double target = set->Value(i, v);
    if (result == kMissingValue || target == kMissingValue) return kMissingValue;
    // Nominal values are compared as whole class codes: 2.0 against 2.0 gives 1.0, 2.0 against 3.0
    // gives 0.0. A numeric 7.5 against 7.0 gives 0.5.
    if (set->IsNominal(v)) return static_cast<int>(result) == static_cast<int>(target) ? 1.0 : 0.0;
    return result - target;
}

void ClampClassOutput()
{
    // The clamp comes first because it leaves 0 when there is no network, which is what keeps the
    // next statement from dereferencing one.
    ClampOutputSelection(gClassOutput, true);
    gClassCount =
        gClassOutput > 0 ? gCurrentNetwork->io.NominalCount(gCurrentNetwork->io.inputs + gClassOutput - 1) : 0;
}

void ClampRegressionOutput() { ClampOutputSelection(gRegOutput, false); }
