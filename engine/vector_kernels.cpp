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

// Each row's sum runs over i in order, whether the rows go one or four at a time.
inline double DotLoop(const double* __restrict w, const double* __restrict x, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += w[i] * x[i];
    return s;
}

inline void LinearPspLoop(const double* __restrict w, int n, int units, const double* __restrict x,
                          const double* __restrict threshold, double* __restrict out)
{
    int j = 0;
    for (; j + 4 <= units; j += 4, w += 4 * n) {
        const double* w1 = w + n;
        const double* w2 = w + 2 * n;
        const double* w3 = w + 3 * n;
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (int i = 0; i < n; ++i) {
            const double xi = x[i];
            s0 += w[i] * xi;
            s1 += w1[i] * xi;
            s2 += w2[i] * xi;
            s3 += w3[i] * xi;
        }
        out[j] = s0 - threshold[j];
        out[j + 1] = s1 - threshold[j + 1];
        out[j + 2] = s2 - threshold[j + 2];
        out[j + 3] = s3 - threshold[j + 3];
    }
    for (; j < units; ++j, w += n) out[j] = DotLoop(w, x, n) - threshold[j];
}

} // namespace

// The versions live outside the unnamed namespace: one compiler sees only
// the dispatcher's uses and would call the versions unused.
namespace kernel_versions {

// One version for any x86-64 processor and one for those with AVX2 and
// fused multiply-add, chosen when the program starts. (The sanitizer build
// and other processors keep the plain loops.)
#if defined(__x86_64__) && defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
#define SORVEX_VERSIONS(type, name, params, args)                                          \
    __attribute__((target("default"))) type name params { return name##Loop args; }      \
    __attribute__((target("avx2,fma"))) type name params { return name##Loop args; }
#else
#define SORVEX_VERSIONS(type, name, params, args) \
    type name params { return name##Loop args; }
#endif

SORVEX_VERSIONS(void, Logistic, (double* y, int n), (y, n))
SORVEX_VERSIONS(void, Momentum,
                (double* w, double* p, double* threshold, const double* x, const double* delta, int n, int units,
                 double mu, double eta),
                (w, p, threshold, x, delta, n, units, mu, eta))

SORVEX_VERSIONS(void, Gradient, (double* g, const double* x, const double* delta, int n, int units),
                (g, x, delta, n, units))

SORVEX_VERSIONS(void, UpperOuter, (double* a, const double* v, int d), (a, v, d))

SORVEX_VERSIONS(double, Dot, (const double* w, const double* x, int n), (w, x, n))
SORVEX_VERSIONS(void, LinearPsp,
                (const double* w, int n, int units, const double* x, const double* threshold, double* out),
                (w, n, units, x, threshold, out))

} // namespace kernel_versions

using namespace kernel_versions;

double KernelDot(const double* w, const double* x, int n) { return Dot(w, x, n); }

void KernelLinearPspLayer(const double* w, int n, int units, const double* x, const double* threshold, double* out)
{
    LinearPsp(w, n, units, x, threshold, out);
}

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
