#include "engine/numerics/column_kernels.h"

#include "engine/numerics/kernel_versions.h"

namespace {

inline bool RowHoldsLoop(const double* row, int n, double value)
{
    // A select rather than a logical or, which the optimiser keeps as a
    // branch per value.
    double hits = 0.0;
    for (int k = 0; k < n; ++k) hits = row[k] == value ? 1.0 : hits;
    return hits != 0.0;
}

// A weight of 0.0 or 1.0 instead of a branch. The absent value is finite, so
// it weighs exactly 0.0; a present value is added as it is (a sum that
// starts at +0.0 never becomes -0.0, so adding +0.0 leaves it unchanged).
inline void AddPresentLoop(const double* __restrict x, double* __restrict sums, double* __restrict present, int n,
                           double absent)
{
    for (int k = 0; k < n; ++k) {
        const double weight = x[k] == absent ? 0.0 : 1.0;
        sums[k] += weight * x[k];
        present[k] += weight;
    }
}

inline void AddRowLoop(double* __restrict sums, const double* __restrict x, int n)
{
    for (int k = 0; k < n; ++k) sums[k] += x[k];
}

inline void SubtractRowLoop(double* __restrict to, const double* __restrict x, const double* __restrict mean, int n)
{
    for (int k = 0; k < n; ++k) to[k] = x[k] - mean[k];
}

}  // namespace

namespace kernel_versions {

SORVEX_VERSIONS(bool, RowHolds, (const double* row, int n, double value), (row, n, value))
SORVEX_VERSIONS(void, AddPresent, (const double* x, double* sums, double* present, int n, double absent),
                (x, sums, present, n, absent))
SORVEX_VERSIONS(void, AddRow, (double* sums, const double* x, int n), (sums, x, n))
SORVEX_VERSIONS(void, SubtractRow, (double* to, const double* x, const double* mean, int n), (to, x, mean, n))

}  // namespace kernel_versions

bool KernelRowHolds(const double* row, int n, double value) { return kernel_versions::RowHolds(row, n, value); }

void KernelAddPresent(const double* x, double* sums, double* present, int n, double absent)
{
    kernel_versions::AddPresent(x, sums, present, n, absent);
}

void KernelAddRow(double* sums, const double* x, int n) { kernel_versions::AddRow(sums, x, n); }

void KernelSubtractRow(double* to, const double* x, const double* mean, int n)
{
    kernel_versions::SubtractRow(to, x, mean, n);
}
