#include "engine/training/radial_centres.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/cases/pattern_cache.h"
#include "engine/core/display_names.h"
#include "engine/core/hooks.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/training/kmeans_distances.h"
#include "engine/training/shuffled_order.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"

namespace {

constexpr int kKMeansIterations = 15000;

const char* AlgorithmName(int index)
{
    return index < static_cast<int>(gTrainAlgorithmNames.size()) ? gTrainAlgorithmNames[index].c_str() : "";
}

bool RadialLayerOne(const Network& net) { return net.layers[1].psp == &gPspTable[kPspRadial]; }

// The checks the centre commands share, in their order; 0 after the
// message. A layer 1 that is not radial is reported but not refused.
int CheckCentreRequest()
{
    int message = 0;
    if (!gCurrentPatternSet) message = 2;
    else if (!gCurrentNetwork) message = 1;
    else if (gCurrentPatternSet->training <= 0) message = 198;
    else if (gCurrentNetwork->LayerCount() < 2) message = 4;
    if (message) {
        ShowErrorMsg(message);
        return 0;
    }
    if (!RadialLayerOne(*gCurrentNetwork)) ShowErrorMsg(21);
    return 1;
}

// The rows of the training cases after the input cache was built, in index
// order. With rows made on demand (one buffer) they are copied into `copies`.
bool TrainingRows(Network& net, PatternSet& set, std::vector<const double*>& rows, std::vector<double>& copies)
{
    const int n = net.layers[0].units;
    const bool onDemand = gCaseRowAccessor == &PatInputRowOnDemand;
    try {
        rows.clear();
        rows.reserve(set.training);
        if (onDemand) copies.assign(static_cast<std::size_t>(set.training) * n, 0.0);
        for (int c = 0; c < set.cases; ++c) {
            if (set.subsetCodes[c] != kSubsetTraining) continue;
            const double* row = gCaseRowAccessor(&net.io, &set, c);
            if (!row) continue;  // inside the lead of a time series
            if (onDemand) {
                double* copy = copies.data() + rows.size() * n;
                std::copy(row, row + n, copy);
                row = copy;
            }
            rows.push_back(row);
        }
        return true;
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return false;
    }
}

// What every successful centre or deviation command does last. The next
// iterative run starts afresh from the new weights (its own graph series,
// stop test and history segment) instead of continuing the old run.
void CentresChanged()
{
    gNetworkModified = 1;
    gEpochCount = 0;
    TrnBestDiscard();
    NotifyChanged(EngineChange::Weights);
}

double gKMeansProgress = 1.01;

// Climbs from 1 to 77 per cent in about 200 iterations, then starts again.
void KMeansProgress(int)
{
    if (gKMeansProgress > 2.172818) gKMeansProgress = 1.01;
    gKMeansProgress += 0.00586409;
    if (!gSuppressRedraw) ProgressUpdate(static_cast<int>(100.0 * std::log(gKMeansProgress)));
}

// The checks the deviation commands share; 0 after the message.
int CheckDeviationRequest()
{
    if (!gCurrentNetwork) {
        ShowErrorMsg(1);
        return 0;
    }
    if (gCurrentNetwork->LayerCount() < 2 || !RadialLayerOne(*gCurrentNetwork)) {
        ShowErrorMsg(15);
        return 0;
    }
    return 1;
}

void DeviationsChanged(int historyIndex, bool messageFirst)
{
    CentresChanged();
    ProgressSweep();
    if (messageFirst) {
        ShowInfoMsg(14);
        TrnHistoryRestart(AlgorithmName(historyIndex));
    } else {
        TrnHistoryRestart(AlgorithmName(historyIndex));
        ShowInfoMsg(14);
    }
}

// The spread factor of a Gaussian of width sigma for the Radial PSP.
double FactorOfWidth(double sigma) { return 1.0 / (2.0 * sigma * sigma); }

}  // namespace

int KMeansCluster(const double* const* rows, int cases, int n, double* centres, int count, int* assignment,
                  int maxIterations, void (*progress)(int iteration))
{
    std::vector<int> members(static_cast<std::size_t>(count), 0);
    // Without room for the blocks the exact sums alone serve.
    BlockedDistances blocked;
    const bool inBlocks = blocked.Prepare(rows, cases, n, count);
    int iteration = 0;
    while (iteration < maxIterations) {
        bool changed = false;
        if (inBlocks) {
            changed = blocked.AssignAll(rows, cases, n, centres, count, assignment);
        } else {
            for (int c = 0; c < cases; ++c) {
                const int best = NearestByExactSums(rows[c], centres, count, n, assignment[c]);
                if (best != assignment[c]) changed = true;
                assignment[c] = best;
            }
        }
        if (!changed) break;
        std::fill(centres, centres + static_cast<std::size_t>(count) * n, 0.0);
        std::fill(members.begin(), members.end(), 0);
        for (int c = 0; c < cases; ++c) {
            double* centre = centres + static_cast<std::size_t>(assignment[c]) * n;
            for (int i = 0; i < n; ++i) centre[i] += rows[c][i];
            ++members[assignment[c]];
        }
        for (int u = 0; u < count; ++u) {
            if (members[u] == 0) continue;
            double* centre = centres + static_cast<std::size_t>(u) * n;
            for (int i = 0; i < n; ++i) centre[i] /= members[u];
        }
        ++iteration;
        if (progress) progress(iteration);
    }
    return iteration;
}

double TrnMaxCentreDistance()
{
    const Layer& layer = gCurrentNetwork->layers[1];
    const LayerConnection& conn = layer.connections[0];
    const int n = conn.sourceUnits;
    double largest = 0.0;
    for (int i = 0; i < layer.units; ++i)
        for (int j = i + 1; j < layer.units; ++j) {
            const double d = SquaredDistanceBelow(conn.Row(i), conn.Row(j), n, INFINITY);
            if (d > largest) largest = d;
        }
    return largest > 0.0 ? std::sqrt(largest) : 0.0;
}

int OnSampleCenter(KaParameter*)
{
    if (!CheckCentreRequest()) return 0;
    Network& net = *gCurrentNetwork;
    PatternSet& set = *gCurrentPatternSet;
    Layer& radial = net.layers[1];
    const int units = radial.units;
    if (set.training < units) {
        ShowErrorMsg(22);
        return 0;
    }
    if (!NetInputsMatchPatterns()) {
        ShowErrorMsg(17);
        return 0;
    }
    int classVariable = -1;
    if (set.outputs > 0) {
        for (int v = 0; v < set.variables && classVariable < 0; ++v)
            if (set.outputFlags[v]) classVariable = v;
        if (classVariable >= 0 && !set.IsNominal(classVariable)) classVariable = -1;
    }
    ShowScalingFactorsInputs(&net.io, &set);
    if (!PatInputCacheBuild(&net.io, &set)) return 0;
    if (!StartShuffledOrder(set.cases)) {
        PatCacheFree();
        return 0;
    }
    LayerConnection& conn = radial.connections[0];
    const int n = conn.sourceUnits;
    const bool sampled = set.training > units;
    int next = 0;
    for (int u = 0; u < units; ++u) {
        int c = -1;
        if (sampled) {
            // The order holds every case once, so it runs out only when
            // training cases lie in the lead of a time window (no row).
            do c = NextShuffledIndex();
            while ((set.subsetCodes[c] != kSubsetTraining || !gCaseRowAccessor(&net.io, &set, c)) &&
                   gShuffledOrder.position < gShuffledOrder.length);
        } else {
            while (set.subsetCodes[next] != kSubsetTraining) ++next;
            c = next++;
        }
        const double* row = gCaseRowAccessor(&net.io, &set, c);
        if (row) std::copy(row, row + n, conn.Row(u));
        if (classVariable >= 0) radial.classLabels[u] = set.rows[c][classVariable];
    }
    EndShuffledOrder();
    PatCacheFree();
    CentresChanged();
    TrnHistorySet(AlgorithmName(11));
    ShowInfoMsg(14);
    ProgressSweep();
    return 1;
}

int OnKmeansCenter(KaParameter*)
{
    if (!CheckCentreRequest()) return 0;
    Network& net = *gCurrentNetwork;
    PatternSet& set = *gCurrentPatternSet;
    if (!NetInputsMatchPatterns()) {
        ShowErrorMsg(17);
        return 0;
    }
    gNetworkModified = 1;
    LayerConnection& conn = net.layers[1].connections[0];
    const int units = net.layers[1].units;
    if (units > set.training) {
        ShowErrorMsg(22);
        return 0;
    }
    std::vector<int> assignment;
    try {
        assignment.assign(static_cast<std::size_t>(set.training), -1);
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return 0;
    }
    ShowScalingFactorsInputs(&net.io, &set);
    if (!PatInputCacheBuild(&net.io, &set)) return 0;
    std::vector<const double*> rows;
    std::vector<double> copies;
    if (!TrainingRows(net, set, rows, copies) || static_cast<int>(rows.size()) < units) {
        if (static_cast<int>(rows.size()) < units) ShowErrorMsg(22);
        PatCacheFree();
        return 0;
    }
    const int n = conn.sourceUnits;
    for (int u = 0; u < units; ++u) std::copy(rows[u], rows[u] + n, conn.Row(u));
    if (!gSuppressRedraw) {
        ProgressStart(0);
        ShowInfoMsg(16);
    }
    gKMeansProgress = 1.01;
    KMeansCluster(rows.data(), static_cast<int>(rows.size()), n, conn.weights.data(), units, assignment.data(),
                  kKMeansIterations, &KMeansProgress);
    PatCacheFree();
    CentresChanged();
    TrnHistorySet(AlgorithmName(12));
    if (!gSuppressRedraw) ProgressEnd();
    ShowInfoMsg(14);
    return 1;
}

int OnExplicitDeviation(KaParameter*)
{
    if (!CheckDeviationRequest()) return 0;
    Layer& radial = gCurrentNetwork->layers[1];
    std::fill(radial.thresholds.begin(), radial.thresholds.end(), gDeviation);
    DeviationsChanged(8, true);
    return 1;
}

int OnIsotropicDeviation(KaParameter*)
{
    if (!CheckDeviationRequest()) return 0;
    Layer& radial = gCurrentNetwork->layers[1];
    const int units = radial.units;
    const double dmax = TrnMaxCentreDistance();
    // sigma = deviation x dmax / sqrt(2H). When every centre is the same
    // point (or there is one) there is no distance to scale by: the width
    // is the deviation itself, as the k-nearest rule gives a lone centre.
    const double factor = dmax > 0.0 ? units / (gDeviation * gDeviation * dmax * dmax) : FactorOfWidth(gDeviation);
    std::fill(radial.thresholds.begin(), radial.thresholds.end(), factor);
    DeviationsChanged(10, false);
    return 1;
}

int OnKnearestDeviation(KaParameter*)
{
    if (!CheckDeviationRequest()) return 0;
    Layer& radial = gCurrentNetwork->layers[1];
    const LayerConnection& conn = radial.connections[0];
    const int units = radial.units, n = conn.sourceUnits;
    const int k = std::max(gKnearestNeighbours, 1);
    std::vector<double> d;
    try {
        d.assign(static_cast<std::size_t>(units), 0.0);
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return 0;
    }
    for (int u = 0; u < units; ++u) {
        for (int v = 0; v < units; ++v) d[v] = SquaredDistanceBelow(conn.Row(u), conn.Row(v), n, INFINITY);
        // Widen the limit distance by distance until it holds K centres away
        // from u, or every centre.
        double next = 0.0, limit = 0.0;
        int nonzero = 0, within = 0;
        while (nonzero < k && within < units) {
            limit = next;
            next = 0.0;
            nonzero = within = 0;
            for (int v = 0; v < units; ++v) {
                if (d[v] <= limit) {
                    ++within;
                    if (d[v] != 0.0) ++nonzero;
                } else if (next == 0.0 || d[v] < next) {
                    next = d[v];
                }
            }
        }
        double sum = 0.0;
        int m = 0;
        for (int v = 0; v < units; ++v)
            if (d[v] > 0.0 && d[v] <= limit) {
                sum += d[v];
                ++m;
            }
        if (m > k) {  // ties at the limit: count only K of them
            sum -= (m - k) * limit;
            m = k;
        }
        if (m == 0) {  // no other centre away from u
            sum = 1.0;
            m = 1;
        }
        radial.thresholds[u] = m / (2.0 * gDeviation * gDeviation * sum);
    }
    DeviationsChanged(9, false);
    return 1;
}
