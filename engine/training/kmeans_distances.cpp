#include "engine/training/kmeans_distances.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <new>

#include "engine/cases/block_threads.h"
#include "engine/numerics/dense_library.h"

double SquaredDistanceBelow(const double* a, const double* b, int n, double bound)
{
    double s = 0.0;
    int i = 0;
    // Four terms between tests: a test per term costs more than it saves.
    for (; i + 4 <= n; i += 4) {
        const double d0 = a[i] - b[i], d1 = a[i + 1] - b[i + 1];
        const double d2 = a[i + 2] - b[i + 2], d3 = a[i + 3] - b[i + 3];
        s += d0 * d0;
        s += d1 * d1;
        s += d2 * d2;
        s += d3 * d3;
        if (s > bound) return s;
    }
    for (; i < n; ++i) {
        const double d = a[i] - b[i];
        s += d * d;
    }
    return s;
}

int NearestCentre(const double* x, const double* centres, int count, int n, double* distance)
{
    int best = 0;
    double bestDistance = SquaredDistanceBelow(x, centres, n, INFINITY);
    for (int u = 1; u < count; ++u) {
        // A partial sum that reached the best can no longer be strictly smaller.
        const double d = SquaredDistanceBelow(x, centres + static_cast<std::size_t>(u) * n, n, bestDistance);
        if (d < bestDistance) {
            bestDistance = d;
            best = u;
        }
    }
    if (distance) *distance = bestDistance;
    return best;
}

namespace {

double SquaredLength(const double* x, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += x[i] * x[i];
    return s;
}

// The count of d[u] not above limit; a distance that is not a number
// counts, so that the exact sums then decide as they would.
int Within(const double* d, int count, double limit)
{
    int within = 0;
    for (int u = 0; u < count; ++u) within += !(d[u] > limit);
    return within;
}

// The smallest of the numbers among d, in four independent running minima.
double Smallest(const double* d, int count)
{
    double m[4] = {INFINITY, INFINITY, INFINITY, INFINITY};
    int u = 0;
    for (; u + 4 <= count; u += 4)
        for (int k = 0; k < 4; ++k) m[k] = d[u + k] < m[k] ? d[u + k] : m[k];
    for (; u < count; ++u) m[0] = d[u] < m[0] ? d[u] : m[0];
    return std::min(std::min(m[0], m[1]), std::min(m[2], m[3]));
}

}  // namespace

int NearestByExactSums(const double* x, const double* centres, int count, int n, int previous)
{
    if (previous < 0) return NearestCentre(x, centres, count, n);
    int best = previous;
    double bestDistance = SquaredDistanceBelow(x, centres + static_cast<std::size_t>(previous) * n, n, INFINITY);
    for (int u = 0; u < count; ++u) {
        if (u == previous) continue;
        const double d = SquaredDistanceBelow(x, centres + static_cast<std::size_t>(u) * n, n, bestDistance);
        if (d < bestDistance || (d == bestDistance && u < best)) {
            bestDistance = d;
            best = u;
        }
    }
    return best;
}

bool BlockedDistances::Prepare(const double* const* rows, int cases, int n, int count)
{
    if (n <= 0 || count <= 0) return false;
    blockCases_ = std::min(DistanceBlockCases(count), std::max(cases, 1));
    try {
        scratch_.resize(static_cast<std::size_t>(BlockThreadCount()));
        for (Scratch& scratch : scratch_) {
            scratch.block.resize(static_cast<std::size_t>(blockCases_) * n);
            scratch.products.resize(static_cast<std::size_t>(blockCases_) * count);
        }
        caseNorms_.resize(cases);
        centreNorms_.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int c = 0; c < cases; ++c) caseNorms_[c] = SquaredLength(rows[c], n);
    // Rounding in the three terms and in the exact sum together stays below
    // (2n + 7) eps (|x| + |c|)^2; the bound takes twice that.
    tolerance_ = (4.0 * n + 16.0) * std::numeric_limits<double>::epsilon();
    return true;
}

bool BlockedDistances::AssignAll(const double* const* rows, int cases, int n, const double* centres, int count,
                                 int* assignment)
{
    largestCentre_ = 0.0;
    for (int u = 0; u < count; ++u) {
        centreNorms_[u] = SquaredLength(centres + static_cast<std::size_t>(u) * n, n);
        largestCentre_ = std::max(largestCentre_, centreNorms_[u]);
    }
    std::atomic<bool> changed{false};
    const int blocks = (cases + blockCases_ - 1) / blockCases_;
    // Each case against each centre: the product's multiply-adds and the
    // distance beside them.
    const PassWork work{static_cast<double>(cases) * count * (n + 1)};
    RunBlockTasks(blocks, work, [&](int k, int worker) {
        const int c0 = k * blockCases_;
        Scratch& scratch = scratch_[static_cast<std::size_t>(worker)];
        if (AssignBlock(scratch, rows, c0, std::min(blockCases_, cases - c0), n, centres, count, assignment))
            changed.store(true);
    });
    return changed.load();
}

bool BlockedDistances::AssignBlock(Scratch& scratch, const double* const* rows, int c0, int cases, int n,
                                   const double* centres, int count, int* assignment)
{
    for (int i = 0; i < cases; ++i)
        std::copy(rows[c0 + i], rows[c0 + i] + n, scratch.block.data() + static_cast<std::size_t>(i) * n);
    DenseMultiply(false, true, cases, count, n, 1.0, scratch.block.data(), n, centres, n, 0.0, scratch.products.data(),
                  count);
    const double* norms = centreNorms_.data();
    bool changed = false;
    for (int i = 0; i < cases; ++i) {
        const int c = c0 + i;
        double* d = scratch.products.data() + static_cast<std::size_t>(i) * count;
        const double xx = caseNorms_[c];
        for (int u = 0; u < count; ++u) d[u] = xx - 2.0 * d[u] + norms[u];
        const double reach = std::sqrt(xx) + std::sqrt(largestCentre_);
        const double slack = 2.0 * tolerance_ * reach * reach;
        const int previous = assignment[c];
        // Any centre's distance plus the slack bounds the nearest: first the
        // last centre's, which is most often the nearest and then alone
        // within reach, then the smallest.
        int best = -1;
        if (previous >= 0 && Within(d, count, d[previous] + slack) == 1) best = previous;
        if (best < 0) {
            const double limit = Smallest(d, count) + slack;
            if (std::isfinite(limit) && Within(d, count, limit) == 1) {
                best = 0;
                while (d[best] > limit) ++best;
            }
        }
        // Centres too near to tell apart (or values beyond the range of
        // doubles): the exact sums decide.
        if (best < 0) best = NearestByExactSums(rows[c], centres, count, n, previous);
        if (best != previous) changed = true;
        assignment[c] = best;
    }
    return changed;
}
