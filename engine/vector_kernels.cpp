#include "engine/vector_kernels.h"

#include <cstddef>

#include "engine/unit_functions.h"

namespace {

inline void LogisticLoop(double* y, int n)
{
    for (int j = 0; j < n; ++j) y[j] = ActLogistic(y[j]);
}

inline void MomentumLoop(double* __restrict w, double* __restrict p, double* __restrict threshold,
                         const double* __restrict x, const double* __restrict delta, int n, int units, double mu,
                         double eta)
{
    for (int j = 0; j < units; ++j) {
        double* __restrict wj = w + static_cast<std::size_t>(j) * n;
        double* __restrict pj = p + static_cast<std::size_t>(j) * (n + 1);
        const double step = eta * delta[j];
        for (int i = 0; i < n; ++i) {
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
        for (int i = 0; i < n; ++i) gj[i] -= d * x[i];
        gj[n] += d;
    }
}

inline void UpperOuterLoop(double* __restrict a, const double* __restrict v, int d)
{
    for (int r = 0; r < d; ++r) {
        double* __restrict row = a + static_cast<std::size_t>(r) * d;
        const double vr = v[r];
        for (int c = r; c < d; ++c) row[c] += vr * v[c];
    }
}

// One version for any x86-64 processor and one for those with AVX2 and
// fused multiply-add, chosen when the program starts. (The sanitizer build
// and other processors keep the plain loops.)
#if defined(__x86_64__) && defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
#define SORVEX_VERSIONS(name, params, args)                                              \
    __attribute__((target("default"))) void name params { name##Loop args; }           \
    __attribute__((target("avx2,fma"))) void name params { name##Loop args; }
#else
#define SORVEX_VERSIONS(name, params, args) \
    void name params { name##Loop args; }
#endif

SORVEX_VERSIONS(Logistic, (double* y, int n), (y, n))
SORVEX_VERSIONS(Momentum,
                (double* w, double* p, double* threshold, const double* x, const double* delta, int n, int units,
                 double mu, double eta),
                (w, p, threshold, x, delta, n, units, mu, eta))

SORVEX_VERSIONS(Gradient, (double* g, const double* x, const double* delta, int n, int units),
                (g, x, delta, n, units))

SORVEX_VERSIONS(UpperOuter, (double* a, const double* v, int d), (a, v, d))

} // namespace

void KernelUpperOuterProduct(double* a, const double* v, int d) { UpperOuter(a, v, d); }

void KernelGradientLayer(double* g, const double* x, const double* delta, int n, int units)
{
    Gradient(g, x, delta, n, units);
}

void KernelLogisticLayer(double* y, int n) { Logistic(y, n); }

void KernelMomentumLayer(double* w, double* p, double* threshold, const double* x, const double* delta, int n,
                         int units, double mu, double eta)
{
    Momentum(w, p, threshold, x, delta, n, units, mu, eta);
}
