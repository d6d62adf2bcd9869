#pragma once
// Loops over one case row at a time, each value in its own column: the
// scans and sums that the set-up passes (missing values, substitute means,
// the centred scatter) make over every case. Like the layer kernels they
// are compiled for several instruction sets in one binary; each column's
// value is computed by the same operations in the same order in every
// version, so the results are the same bit for bit.

// Whether any of row[0..n) equals value (no early exit: the comparisons run
// in vector lanes).
bool KernelRowHolds(const double* row, int n, double value);
// For each k < n whose x[k] is not the finite `absent` value: sums[k] += x[k]
// and present[k] += 1.
void KernelAddPresent(const double* x, double* sums, double* present, int n, double absent);
// sums[k] += x[k] for n values.
void KernelAddRow(double* sums, const double* x, int n);
// to[k] = x[k] - mean[k] for n values.
void KernelSubtractRow(double* to, const double* x, const double* mean, int n);
