#pragma once
#include <cstddef>

// The innermost loops of training and of the forward pass, each over a whole
// layer. They are compiled for several instruction sets in one binary (the
// best for the machine is chosen at start-up); every variant does the same
// operations in the same order per value, so the results agree with the
// plain build's to rounding (fused multiply-adds where the processor has
// them; no sum is reordered). The dot products round every product in every
// version, so they agree with the plain build bit for bit.

// y[j] = logistic(y[j]) for n units.
void KernelLogisticLayer(double* y, int n);
// y[j] = e^(-scale y[j]), or 0 where scale y[j] reaches 100 (the kernel
// weights of squared distances).
void KernelScaledNegExp(double* y, int n, double scale);
// acc[k] += (x - column[k])^2 for n values.
void KernelAddSquaredDifferences(double* acc, const double* column, double x, int n);
// On-line step of one layer without weight elimination: for unit j with
// delta d_j, change = mu p + eta d_j x_i for each of its n weights (rows of
// n in w, rows of n + 1 in p, the threshold's previous change last), the
// threshold's change = mu p - eta d_j.
void KernelMomentumLayer(double* w, double* p, double* threshold, const double* x, const double* delta, int n,
                         int units, double mu, double eta);
// Adds one case to the gradient of a layer: -d_j x_i for each weight (rows
// of n + 1 in g), +d_j for the threshold last.
void KernelGradientLayer(double* g, const double* x, const double* delta, int n, int units);
// a (d x d, row after row) += v v^T on and above the diagonal only.
void KernelUpperOuterProduct(double* a, const double* v, int d);
// True when some of the n values is beyond limit in magnitude or not a
// number (limit positive and finite).
bool KernelAnyBeyond(const double* v, std::size_t n, double limit);
// The sum of w[i] x[i] over n, in index order.
double KernelDot(const double* w, const double* x, int n);
// The Linear PSPs of a layer: out[j] = (row j of w) . x - threshold[j], each
// row summed as KernelDot sums it (rows of n weights one after another).
void KernelLinearPspLayer(const double* w, int n, int units, const double* x, const double* threshold, double* out);
