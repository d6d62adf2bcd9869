/*
 * Does the per-layer arithmetic of training and the forward pass in place, on buffers the caller
 * owns; nothing is allocated or kept between calls. The Loop bodies hold the arithmetic, the
 * SORVEX_VERSIONS lines make a callable from each, and the Kernel functions at the end forward to
 * those. The momentum step alone also has a hand-written AVX2 body, so a change to its formula
 * must be made in both places.
 */
#include "engine/numerics/vector_kernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/network/unit_functions.h"
#include "engine/numerics/kernel_versions.h"

namespace {

inline void LogisticLoop(double* y, int n)
{
    for (int j = 0; j < n; ++j) y[j] = ActLogistic(y[j]);
}

// The __restrict pointers promise that the buffers do not overlap; a caller that passed
// overlapping ones would break the vectorised loop.
inline void MomentumLoop(double* __restrict w, double* __restrict p, double* __restrict threshold,
                         const double* __restrict x, const double* __restrict delta, int n, int units, double mu,
                         double eta)
{
    for (int j = 0; j < units; ++j) {
        double* __restrict wj = w + static_cast<std::size_t>(j) * n;
        double* __restrict pj = p + static_cast<std::size_t>(j) * (n + 1);
        const double step = eta * delta[j];
        for (int i = 0; i < n; ++i) {
            // With mu 0.9, a previous change of 0.1, eta 0.5, delta 0.2 and input 2, step is 0.1
            // and the change 0.09 + 0.2 = 0.29, which is both stored for the next step and added
            // to the weight.
            const double c = mu * pj[i] + step * x[i];
            pj[i] = c;
            wj[i] += c;
        }
        // The PSP subtracts the threshold, so it moves against the delta.
        const double c = mu * pj[n] - step;
        pj[n] = c;
        threshold[j] += c;
    }
}

inline void GradientLoop(double* __restrict g, const double* __restrict x, const double* __restrict delta, int n,
                         int units)
{
    for (int j = 0; j < units; ++j) {
        double* __restrict gj = g + static_cast<std::size_t>(j) * (n + 1);
        const double d = delta[j];
        // Adds to what g already holds, so the caller clears it before the first case. A delta of
        // 0.5 on an input of 2 lowers the weight's entry by 1 and raises the threshold's by 0.5.
        for (int i = 0; i < n; ++i) gj[i] -= d * x[i];
        gj[n] += d;
    }
}

inline void ScaledNegExpLoop(double* y, int n, double scale)
{
    for (int j = 0; j < n; ++j) {
        const double x = scale * y[j];
        // The exponent is held at -100 or above, and the next line replaces the held values by 0,
        // so every value takes the same path without a branch. With scale 0.5, y = 4 gives e^-2,
        // and y = 200 gives 0.
        const double e = ExpKernel(-std::min(x, 100.0));
        y[j] = x >= 100.0 ? 0.0 : e;
    }
}

inline void SquaredDifferencesLoop(double* __restrict acc, const double* __restrict column, double x, int n)
{
    for (int k = 0; k < n; ++k) {
        const double d = x - column[k];
        // One call adds one coordinate's share for n points, so acc becomes squared distances
        // after a call per coordinate, if it started at zero.
        acc[k] += d * d;
    }
}

// A positive double's bits order as integers do, and the bits of infinity
// and of every NaN lie above those of any finite value: one integer compare
// of the magnitude's bits per value, which vectorises.
inline bool AnyBeyondLoop(const double* v, std::size_t n, double limit)
{
    const std::int64_t bound = std::bit_cast<std::int64_t>(limit);
    std::int64_t beyond = 0;
    for (std::size_t k = 0; k < n; ++k) {
        std::int64_t bits;
        std::memcpy(&bits, v + k, sizeof bits);
        // The mask clears the sign bit, so -5 is tested as 5. A value equal to the limit is not
        // beyond it, and n = 0 gives false. The results are gathered without an early exit, which
        // keeps the loop free of branches.
        beyond |= (bits & INT64_MAX) > bound;
    }
    return beyond != 0;
}

inline void UpperOuterLoop(double* __restrict a, const double* __restrict v, int d)
{
    for (int r = 0; r < d; ++r) {
        double* __restrict row = a + static_cast<std::size_t>(r) * d;
        const double vr = v[r];
        // For v = (2, 3) this adds 4 and 6 to row 0 and 9 to the last element of row 1; the
        // element below the diagonal is not touched.
        for (int c = r; c < d; ++c) row[c] += vr * v[c];
    }
}

#if SORVEX_KERNEL_VERSIONS
// The on-line step of MomentumLoop, row by row: four weights at a time, then
// two, then one; the threshold's change last.
__attribute__((target("avx2,fma"))) inline void MomentumAvx2(double* w, double* p, double* threshold, const double* x,
                                                             const double* delta, int n, int units, double mu,
                                                             double eta)
{
    const __m256d mu4 = _mm256_set1_pd(mu);
    const __m128d mu2 = _mm_set1_pd(mu);
    for (int j = 0; j < units; ++j) {
        double* wj = w + static_cast<std::size_t>(j) * n;
        double* pj = p + static_cast<std::size_t>(j) * (n + 1);
        const double step = eta * delta[j];
        const __m256d step4 = _mm256_set1_pd(step);
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            // Only step * x is rounded before the sum; mu * p enters it exactly. The loads and
            // stores are unaligned because a row may start at any multiple of n or n + 1.
            const __m256d c =
                _mm256_fmadd_pd(mu4, _mm256_loadu_pd(pj + i), _mm256_mul_pd(step4, _mm256_loadu_pd(x + i)));
            _mm256_storeu_pd(pj + i, c);
            _mm256_storeu_pd(wj + i, _mm256_add_pd(_mm256_loadu_pd(wj + i), c));
        }
        // At most three weights remain here, so one pair and one single finish the row: n = 7 goes
        // as 4 + 2 + 1.
        if (i + 2 <= n) {
            const __m128d c =
                _mm_fmadd_pd(mu2, _mm_loadu_pd(pj + i), _mm_mul_pd(_mm256_castpd256_pd128(step4), _mm_loadu_pd(x + i)));
            _mm_storeu_pd(pj + i, c);
            _mm_storeu_pd(wj + i, _mm_add_pd(_mm_loadu_pd(wj + i), c));
            i += 2;
        }
        if (i < n) {
            // std::fma rounds as the vector lanes do, so a weight's result does not depend on its
            // place in the row.
            const double c = std::fma(mu, pj[i], step * x[i]);
            pj[i] = c;
            wj[i] += c;
        }
        const double c = std::fma(mu, pj[n], -step);
        pj[n] = c;
        threshold[j] += c;
    }
}
#endif

}  // namespace

namespace kernel_versions {

SORVEX_VERSIONS(void, Logistic, (double* y, int n), (y, n))
SORVEX_VERSIONS_OF(void, Momentum,
                   (double* w, double* p, double* threshold, const double* x, const double* delta, int n, int units,
                    double mu, double eta),
                   (w, p, threshold, x, delta, n, units, mu, eta), MomentumAvx2)

SORVEX_VERSIONS(void, Gradient, (double* g, const double* x, const double* delta, int n, int units),
                (g, x, delta, n, units))

SORVEX_VERSIONS(void, UpperOuter, (double* a, const double* v, int d), (a, v, d))

SORVEX_VERSIONS(void, SquaredDifferences, (double* acc, const double* column, double x, int n), (acc, column, x, n))

SORVEX_VERSIONS(void, ScaledNegExp, (double* y, int n, double scale), (y, n, scale))

SORVEX_VERSIONS(bool, AnyBeyond, (const double* v, std::size_t n, double limit), (v, n, limit))

}  // namespace kernel_versions

using namespace kernel_versions;

void KernelUpperOuterProduct(double* a, const double* v, int d) { UpperOuter(a, v, d); }

void KernelGradientLayer(double* g, const double* x, const double* delta, int n, int units)
{
    Gradient(g, x, delta, n, units);
}

void KernelLogisticLayer(double* y, int n) { Logistic(y, n); }

void KernelScaledNegExp(double* y, int n, double scale) { ScaledNegExp(y, n, scale); }

bool KernelAnyBeyond(const double* v, std::size_t n, double limit) { return AnyBeyond(v, n, limit); }

void KernelAddSquaredDifferences(double* acc, const double* column, double x, int n)
{
    SquaredDifferences(acc, column, x, n);
}

// Slot n of each row of p carries the threshold's last change, so p needs units * (n + 1) doubles
// and must survive from one step to the next.
void KernelMomentumLayer(double* w, double* p, double* threshold, const double* x, const double* delta, int n,
                         int units, double mu, double eta)
{
    Momentum(w, p, threshold, x, delta, n, units, mu, eta);
}
