#include "engine/training/pseudo_inverse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "engine/cases/pattern_cache.h"
#include "engine/core/display_names.h"
#include "engine/core/hooks.h"
#include "engine/core/memory.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/forward_pass.h"
#include "engine/network/net_pattern_match.h"
#include "engine/numerics/linear_algebra.h"
#include "engine/training/backprop.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_stop.h"

namespace {

int CheckRequest()
{
    int message = 0;
    if (!gCurrentNetwork) message = 1;
    else if (!gCurrentPatternSet) message = 2;
    else if (gCurrentPatternSet->training <= 0) message = 198;
    else if (!NetMatchesPatterns()) message = 6;
    else if (gCurrentNetwork->LayerCount() < 2) message = 4;
    else if (gCurrentNetwork->OutputLayer().activation != &gActivationTable[kActLinear] ||
             gCurrentNetwork->OutputLayer().psp != &gPspTable[kPspLinear])
        message = 7;
    if (message) ShowErrorMsg(message);
    return message == 0;
}

// The training cases that have a row, in index order.
int RowCases(const Network& net, const PatternSet& set)
{
    const int start = std::max(net.io.Lead(), 0);
    int count = 0;
    for (int c = start; c < set.cases; ++c)
        if (set.subsetCodes[c] == kSubsetTraining) ++count;
    return count;
}

struct Matrices {
    double** a = nullptr;
    int rows = 0;
    ~Matrices() { MatrixFree(a, rows); }
};

// Singular values too small to tell from rounding noise of the largest:
// their directions carry no information, and dividing by them would give
// enormous weights along duplicate or constant columns.
double SmallSingularValueCut(int m, int n) { return std::numeric_limits<double>::epsilon() * std::max(m, n); }

}  // namespace

int TrnPseudoInverse(KaParameter*)
{
    if (!CheckRequest()) return 0;
    Network& net = *gCurrentNetwork;
    PatternSet& set = *gCurrentPatternSet;
    const int last = net.LayerCount() - 1;
    Layer& out = net.layers[last];
    const Layer& previous = net.layers[last - 1];
    const int h = previous.units, cols = h + 1;
    const int inputs = RowInputCount(net);

    Matrices m;
    m.rows = RowCases(net, set);
    if (m.rows == 0) {  // every training case lies in the lead of the time window
        ShowErrorMsg(198);
        return 0;
    }
    std::vector<double> b, solution;
    try {
        b.assign(static_cast<std::size_t>(std::max(m.rows, 1)) * std::max(out.units, 1), 0.0);
        solution.assign(static_cast<std::size_t>(out.units) * cols, 0.0);
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return 0;
    }
    m.a = MatrixAlloc(m.rows, cols);
    if (!m.a) {
        ShowFatalMsg(20);
        return 0;
    }

    gNetworkModified = 1;
    ShowScalingFactors(&net.io, &set);
    if (!PatCacheBuild(&net.io, &set)) return 0;

    // The design matrix: the outputs of the layer before the output layer,
    // and -1, the coefficient of the threshold the Linear PSP subtracts.
    std::vector<int> rowCase;
    try {
        rowCase.reserve(m.rows);
    } catch (const std::bad_alloc&) {
        PatCacheFree();
        ShowFatalMsg(20);
        return 0;
    }
    for (int c = std::max(net.io.Lead(), 0), r = 0; c < set.cases && r < m.rows; ++c) {
        if (set.subsetCodes[c] != kSubsetTraining) continue;
        const double* row = gCaseRowAccessor(&net.io, &set, c);
        if (!row) continue;
        std::copy(row, row + std::min(inputs, net.layers[0].units), net.layers[0].outputs.begin());
        NetForward(net);
        std::copy(previous.outputs.begin(), previous.outputs.end(), m.a[r]);
        m.a[r][h] = -1.0;
        rowCase.push_back(c);
        ++r;
    }
    const int rows = static_cast<int>(rowCase.size());

    if (!gSuppressRedraw) ProgressStart(0);
    const auto fail = [&](int message) {
        if (message) ShowErrorMsg(message);
        if (!gSuppressRedraw) ProgressEnd();
        PatCacheFree();
        return 0;
    };
    // Every output unit is solved before any weight is written, so a
    // failure leaves the layer as it was.
    for (int j = 0; j < out.units; ++j)
        for (int r = 0; r < rows; ++r)
            b[static_cast<std::size_t>(j) * rows + r] = gCaseRowAccessor(&net.io, &set, rowCase[r])[inputs + j];
    if (!SvdLeastSquares(m.a, rows, cols, b.data(), out.units, SmallSingularValueCut(rows, cols), solution.data()))
        return fail(0);
    ShowInfoMsg(12);
    if (!gSuppressRedraw) ProgressUpdate(90);
    LayerConnection& conn = out.connections[last - 1];
    for (int j = 0; j < out.units; ++j) {
        const double* s = solution.data() + j * cols;
        std::copy(s, s + h, conn.Row(j));
        out.thresholds[j] = s[h];
    }
    ShowInfoMsg(13);
    PatCacheFree();
    // The shown errors and statistics follow the new weights, and the next
    // iterative run starts afresh from them.
    NotifyChanged(EngineChange::ResultsDue);
    gEpochCount = 0;
    TrnBestDiscard();
    NotifyChanged(EngineChange::Weights);
    ShowInfoMsg(14);
    TrnHistoryAppend(gTrainAlgorithmNames.size() > 7 ? gTrainAlgorithmNames[7].c_str() : "", 1);
    if (!gSuppressRedraw) ProgressEnd();
    return 1;
}
