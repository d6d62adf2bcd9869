#include "engine/numerics/principal_components.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "engine/cases/pattern_cache.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/forward_pass.h"
#include "engine/network/net_pattern_match.h"
#include "engine/numerics/column_kernels.h"
#include "engine/numerics/dense_library.h"
#include "engine/numerics/linear_algebra.h"
#include "engine/training/training_driver.h"

std::vector<double> gPcaValues;

namespace {

// Centred cases per rank-k update of the scatter.
constexpr int kScatterBlock = 256;

int Refuse(int message)
{
    ShowErrorMsg(message);
    return 0;
}

int CheckRequest()
{
    if (!gCurrentNetwork) return Refuse(1);
    if (!gCurrentPatternSet) return Refuse(2);
    if (gCurrentPatternSet->training <= 0) return Refuse(198);
    if (!NetInputsMatchPatterns()) return Refuse(17);
    if (gCurrentNetwork->LayerCount() < 2) return Refuse(4);
    if (gCurrentNetwork->layers[1].psp != &gPspTable[kPspLinear]) return Refuse(29);
    return 1;
}

// Swaps eigenvalues and their axes so that the largest comes first; equal
// values keep the order the decomposition gave them.
void SortAxes(std::vector<double>& values, std::vector<double>& axes, int d)
{
    for (int i = 0; i + 1 < d; ++i) {
        int largest = i;
        for (int j = i + 1; j < d; ++j)
            if (values[j] > values[largest]) largest = j;
        if (largest != i) {
            std::swap(values[i], values[largest]);
            std::swap_ranges(axes.begin() + static_cast<std::ptrdiff_t>(i) * d,
                             axes.begin() + static_cast<std::ptrdiff_t>(i + 1) * d,
                             axes.begin() + static_cast<std::ptrdiff_t>(largest) * d);
        }
        ProgressUpdate(15 * i / d + 85);
    }
}

// Layer 1 keeps its k units: the first min(d, k) hold the leading axes, any
// further ones zero weights; every threshold 0.
void InstallAxes(Layer& layer, const std::vector<double>& axes, int d)
{
    LayerConnection& conn = layer.connections[0];
    std::fill(conn.weights.begin(), conn.weights.end(), 0.0);
    const int kept = std::min(d, layer.units);
    for (int j = 0; j < kept; ++j)
        std::copy(axes.begin() + static_cast<std::ptrdiff_t>(j) * d,
                  axes.begin() + static_cast<std::ptrdiff_t>(j + 1) * d, conn.Row(j));
    std::fill(layer.thresholds.begin(), layer.thresholds.end(), 0.0);
}

bool AllFinite(const std::vector<double>& v)
{
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

int EndFailed()
{
    PatCacheFree();
    ProgressEnd();
    return 0;
}

}  // namespace

void PcaScatterMatrix(const IoRecord& io, PatternSet& set, int d, std::vector<double>& scatter,
                      std::vector<double>& mean, std::vector<double>& work)
{
    std::fill(scatter.begin(), scatter.end(), 0.0);
    std::fill(mean.begin(), mean.end(), 0.0);
    int t = 0;
    for (int c = 0; c < set.cases; ++c) {
        if (set.subsetCodes[c] != kSubsetTraining) continue;
        const double* x = gCaseRowAccessor(&io, &set, c);
        if (!x) continue;
        KernelAddRow(mean.data(), x, d);
        ++t;
    }
    if (t == 0) return;
    for (double& m : mean) m /= t;

    // Centred rows a block at a time, added to the scatter by one rank-k
    // update per block (on the widest kernels the processor has).
    std::vector<double>& centred = work;
    const int block = std::max(1, static_cast<int>(work.size() / std::max(d, 1)));
    int filled = 0, r = 0;
    const auto flush = [&] {
        if (filled == 0) return;
        DenseAddUpperGram(d, filled, centred.data(), scatter.data());
        filled = 0;
    };
    for (int c = 0; c < set.cases; ++c) {
        if (set.subsetCodes[c] != kSubsetTraining) continue;
        const double* x = gCaseRowAccessor(&io, &set, c);
        if (!x) continue;
        double* to = centred.data() + static_cast<std::size_t>(filled) * d;
        KernelSubtractRow(to, x, mean.data(), d);
        if (++filled == block) {
            flush();
            ProgressUpdate(static_cast<int>(25LL * r / t));
        }
        ++r;
    }
    flush();
    // The updates filled the upper triangle of the row-major scatter.
    for (int i = 0; i < d; ++i)
        for (int j = 0; j < i; ++j)
            scatter[static_cast<std::size_t>(i) * d + j] = scatter[static_cast<std::size_t>(j) * d + i];
}

int OnPcaTrain(KaParameter*)
{
    if (!CheckRequest()) return 0;
    Network& net = *gCurrentNetwork;
    PatternSet& set = *gCurrentPatternSet;
    const int d = net.layers[0].units;
    // The decomposition works on a matrix of its own, so that layer 1 is
    // only changed once it has succeeded.
    std::vector<double> values, matrix, mean, work;
    std::vector<double*> rows;
    try {
        values.assign(d, 0.0);
        matrix.assign(static_cast<std::size_t>(d) * d, 0.0);
        mean.assign(d, 0.0);
        work.assign(static_cast<std::size_t>(kScatterBlock) * d, 0.0);
        rows.resize(d);
    } catch (const std::bad_alloc&) {
        return Refuse(20);
    }
    for (int i = 0; i < d; ++i) rows[i] = matrix.data() + static_cast<std::size_t>(i) * d;

    ShowScalingFactorsInputs(&net.io, &set);
    if (!PatInputCacheBuild(&net.io, &set)) return 0;
    ProgressStart(0);
    ShowInfoMsg(31);
    PcaScatterMatrix(net.io, set, d, matrix, mean, work);
    // Inputs beyond the range of doubles leave a scatter that no axes describe.
    if (!AllFinite(matrix)) {
        ReportNonFiniteValue();
        return EndFailed();
    }
    ShowInfoMsg(32);
    if (!SymmetricEigenDecompose(rows.data(), d, values.data())) return EndFailed();
    ShowInfoMsg(34);
    ProgressUpdate(85);
    TransposeSquareMatrix(rows.data(), d);
    SortAxes(values, matrix, d);
    PatCacheFree();

    InstallAxes(net.layers[1], matrix, d);
    gPcaValues = std::move(values);
    gEpochCount = 0;
    NotifyChanged(EngineChange::Weights);
    gNetworkModified = 1;
    NotifyChanged(EngineChange::Components);
    ProgressEnd();
    ShowInfoMsg(14);
    return 1;
}
