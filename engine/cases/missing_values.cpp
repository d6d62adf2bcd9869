#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/cases/pattern_set.h"
#include "engine/network/conversion_tables.h"
#include "engine/numerics/column_kernels.h"

const MissingPolicyEntry gMissingPolicyTable[kMissingPolicyCount] = {
    {"Mean", MissNumericMean, MissNominalMean, MissTwoStateMean},
    {"Median", MissNumericMedian, MissNominalMedian, MissTwoStateMedian},
    {"Zero", MissNumericZero, MissNominalZero, MissTwoStateZero},
    {"Min", MissNumericMin, MissNominalMin, MissTwoStateMin},
    {"Max", MissNumericMax, MissNominalMax, MissTwoStateMax},
};

namespace {

bool Neighbouring(const int* columns, int count)
{
    for (int k = 1; k < count; ++k)
        if (columns[k] != columns[0] + k) return false;
    return true;
}

}  // namespace

void MissNumericMeans(const PatternSet& set, const int* columns, double* const* targets, int count)
{
    double sums[kMeansAtOnce] = {};
    double present[kMeansAtOnce] = {};
    double gathered[kMeansAtOnce];
    count = std::min(count, kMeansAtOnce);
    if (count <= 0) return;
    // The columns of a set's inputs usually stand side by side: then each
    // row is read in place.
    const bool neighbouring = Neighbouring(columns, count);
    for (int c = 0; c < set.cases; ++c) {
        if (set.subsetCodes[c] != kSubsetTraining) continue;
        const double* row = set.rows[c].data();
        if (neighbouring) {
            KernelAddPresent(row + columns[0], sums, present, count, kMissingValue);
        } else {
            for (int k = 0; k < count; ++k) gathered[k] = row[columns[k]];
            KernelAddPresent(gathered, sums, present, count, kMissingValue);
        }
    }
    for (int k = 0; k < count; ++k) *targets[k] = present[k] > 0.0 ? sums[k] / present[k] : 0.0;
}

void MissNumericMean(double* d, const PatternSet& set, int column) { MissNumericMeans(set, &column, &d, 1); }

namespace {

// Doubles mapped onto unsigned integers of the same order, so the k-th
// smallest value can be found by bisection over the integers.
std::uint64_t OrderKey(double x)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    return (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
}

double FromOrderKey(std::uint64_t key)
{
    return std::bit_cast<double>((key >> 63) ? key & ~(std::uint64_t{1} << 63) : ~key);
}

}  // namespace

// The smallest value m with at least half of the values (rounded up) <= m.
// Found by bisection over the ordered keys, a pass over the column per
// step, so it needs no copy of the values and cannot run out of memory.
void MissNumericMedian(double* d, const PatternSet& set, int column)
{
    std::uint64_t lo = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t hi = 0;
    std::size_t n = 0;
    PatForEachTrainingValue(set, column, [&](double x) {
        const std::uint64_t key = OrderKey(x);
        lo = std::min(lo, key);
        hi = std::max(hi, key);
        ++n;
    });
    if (n == 0) {
        *d = 0.0;
        return;
    }
    const std::size_t k = (n + 1) / 2;
    // Invariant: fewer than k values lie below lo, at least k at or below hi.
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        std::size_t atOrBelow = 0;
        PatForEachTrainingValue(set, column, [&](double x) { atOrBelow += OrderKey(x) <= mid; });
        if (atOrBelow >= k) hi = mid;
        else lo = mid + 1;
    }
    *d = FromOrderKey(lo);
}

void MissNumericZero(double* d, const PatternSet&, int) { *d = 0.0; }

void MissNumericMin(double* d, const PatternSet& set, int column)
{
    double m = std::numeric_limits<double>::infinity();
    bool any = false;
    PatForEachTrainingValue(set, column, [&](double x) {
        m = std::min(m, x);
        any = true;
    });
    *d = any ? m : 0.0;
}

void MissNumericMax(double* d, const PatternSet& set, int column)
{
    double m = -std::numeric_limits<double>::infinity();
    bool any = false;
    PatForEachTrainingValue(set, column, [&](double x) {
        m = std::max(m, x);
        any = true;
    });
    *d = any ? m : 0.0;
}

namespace {

// Counts each state 1..n of the column into d[0..n-1]; returns the number of
// present values.
int CountStates(double* d, const PatternSet& set, int column)
{
    const int n = set.NominalCount(column);
    std::fill(d, d + n, 0.0);
    int present = 0;
    PatForEachTrainingValue(set, column, [&](double x) {
        ++present;
        if (x >= 1.0 && x < n + 1.0) d[static_cast<int>(x) - 1] += 1.0;
    });
    return present;
}

// One-hot at the state chosen by `better` over the counts (lowest state on ties).
template <class Better>
void MarkState(double* d, const PatternSet& set, int column, Better better)
{
    const int n = set.NominalCount(column);
    if (CountStates(d, set, column) == 0) return;  // all 0.0 already
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (better(d[i], d[best])) best = i;
    for (int i = 0; i < n; ++i) d[i] = i == best ? 1.0 : 0.0;
}

}  // namespace

void MissNominalMean(double* d, const PatternSet& set, int column)
{
    const int present = CountStates(d, set, column);
    if (present == 0) return;
    for (int i = 0; i < set.NominalCount(column); ++i) d[i] /= present;
}

void MissNominalMedian(double* d, const PatternSet& set, int column) { MissNominalMean(d, set, column); }

void MissNominalZero(double* d, const PatternSet& set, int column) { std::fill(d, d + set.NominalCount(column), 0.0); }

void MissNominalMin(double* d, const PatternSet& set, int column)
{
    MarkState(d, set, column, [](double a, double b) { return a < b; });
}

void MissNominalMax(double* d, const PatternSet& set, int column)
{
    MarkState(d, set, column, [](double a, double b) { return a > b; });
}

void MissTwoStateMean(double* d, const PatternSet& set, int column)
{
    int n = 0;
    int on = 0;
    PatForEachTrainingValue(set, column, [&](double x) {
        ++n;
        if (x == 2.0) ++on;
    });
    *d = n ? static_cast<double>(on) / n : 0.0;
}

void MissTwoStateMedian(double* d, const PatternSet& set, int column) { MissTwoStateMean(d, set, column); }

void MissTwoStateZero(double* d, const PatternSet&, int) { *d = 0.0; }

namespace {

// c1: present values whose whole part is 1; c2: every other present value.
void CountTwoStates(const PatternSet& set, int column, int& c1, int& c2)
{
    c1 = c2 = 0;
    PatForEachTrainingValue(set, column, [&](double x) {
        if (std::trunc(x) == 1.0) ++c1;
        else ++c2;
    });
}

}  // namespace

// The substitute codes the less frequent state.
void MissTwoStateMin(double* d, const PatternSet& set, int column)
{
    int c1, c2;
    CountTwoStates(set, column, c1, c2);
    *d = c1 == c2 ? 0.5 : (c1 > c2 ? 1.0 : 0.0);
}

// The substitute codes the more frequent state.
void MissTwoStateMax(double* d, const PatternSet& set, int column)
{
    int c1, c2;
    CountTwoStates(set, column, c1, c2);
    *d = c1 == c2 ? 0.5 : (c1 > c2 ? 0.0 : 1.0);
}
