#include "engine/vector_kernels.h"

#include <cmath>
#include <cstddef>

#include "engine/unit_functions.h"

// One version for any x86-64 processor and one for those with AVX2 and
// fused multiply-add, chosen when the program starts. (The sanitizer build
// and other processors keep the plain loops.)
#if defined(__x86_64__) && defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
#define SORVEX_KERNEL_VERSIONS 1
#include <immintrin.h>
#else
#define SORVEX_KERNEL_VERSIONS 0
#endif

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

#if SORVEX_KERNEL_VERSIONS
// DotLoop with one fused multiply-add per term, spelled out: left to the
// optimiser, some products of a row would be rounded first and others fused,
// and a table's PSP and a whole layer would no longer agree bit for bit.
__attribute__((target("avx2,fma"))) inline double DotAvx2(const double* w, const double* x, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) s = std::fma(w[i], x[i], s);
    return s;
}

// The Linear PSPs four rows at a time with one vector lane per row: the
// columns of the four rows come from pieces of four, two and one weights of
// each row (the pieces the momentum step stores, so the next case's loads
// find whole stores to read from), and every lane sums its row over i in
// order, as DotAvx2 does.
__attribute__((target("avx2,fma"))) inline void LinearPspAvx2(const double* w, int n, int units, const double* x,
                                                             const double* threshold, double* out)
{
    int j = 0;
    for (; j + 4 <= units; j += 4) {
        const double* a = w + static_cast<std::size_t>(j) * n;
        const double* b = a + n;
        const double* c = b + n;
        const double* d = c + n;
        __m256d s = _mm256_setzero_pd();
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            const __m256d ra = _mm256_loadu_pd(a + i), rb = _mm256_loadu_pd(b + i);
            const __m256d rc = _mm256_loadu_pd(c + i), rd = _mm256_loadu_pd(d + i);
            const __m256d ab0 = _mm256_unpacklo_pd(ra, rb), ab1 = _mm256_unpackhi_pd(ra, rb);
            const __m256d cd0 = _mm256_unpacklo_pd(rc, rd), cd1 = _mm256_unpackhi_pd(rc, rd);
            s = _mm256_fmadd_pd(_mm256_permute2f128_pd(ab0, cd0, 0x20), _mm256_broadcast_sd(x + i), s);
            s = _mm256_fmadd_pd(_mm256_permute2f128_pd(ab1, cd1, 0x20), _mm256_broadcast_sd(x + i + 1), s);
            s = _mm256_fmadd_pd(_mm256_permute2f128_pd(ab0, cd0, 0x31), _mm256_broadcast_sd(x + i + 2), s);
            s = _mm256_fmadd_pd(_mm256_permute2f128_pd(ab1, cd1, 0x31), _mm256_broadcast_sd(x + i + 3), s);
        }
        if (i + 2 <= n) {
            const __m256d ac = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(a + i)), _mm_loadu_pd(c + i), 1);
            const __m256d bd = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(b + i)), _mm_loadu_pd(d + i), 1);
            s = _mm256_fmadd_pd(_mm256_unpacklo_pd(ac, bd), _mm256_broadcast_sd(x + i), s);
            s = _mm256_fmadd_pd(_mm256_unpackhi_pd(ac, bd), _mm256_broadcast_sd(x + i + 1), s);
            i += 2;
        }
        if (i < n) s = _mm256_fmadd_pd(_mm256_setr_pd(a[i], b[i], c[i], d[i]), _mm256_broadcast_sd(x + i), s);
        _mm256_storeu_pd(out + j, _mm256_sub_pd(s, _mm256_loadu_pd(threshold + j)));
    }
    for (; j < units; ++j) out[j] = DotAvx2(w + static_cast<std::size_t>(j) * n, x, n) - threshold[j];
}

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
            const __m256d c = _mm256_fmadd_pd(mu4, _mm256_loadu_pd(pj + i), _mm256_mul_pd(step4, _mm256_loadu_pd(x + i)));
            _mm256_storeu_pd(pj + i, c);
            _mm256_storeu_pd(wj + i, _mm256_add_pd(_mm256_loadu_pd(wj + i), c));
        }
        if (i + 2 <= n) {
            const __m128d c = _mm_fmadd_pd(mu2, _mm_loadu_pd(pj + i), _mm_mul_pd(_mm256_castpd256_pd128(step4), _mm_loadu_pd(x + i)));
            _mm_storeu_pd(pj + i, c);
            _mm_storeu_pd(wj + i, _mm_add_pd(_mm_loadu_pd(wj + i), c));
            i += 2;
        }
        if (i < n) {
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

} // namespace

// The versions live outside the unnamed namespace: one compiler sees only
// the dispatcher's uses and would call the versions unused.
namespace kernel_versions {

#if SORVEX_KERNEL_VERSIONS
#define SORVEX_VERSIONS(type, name, params, args) SORVEX_VERSIONS_OF(type, name, params, args, name##Loop)
// The AVX2 version through its own body.
#define SORVEX_VERSIONS_OF(type, name, params, args, avx2)                                 \
    __attribute__((target("default"))) type name params { return name##Loop args; }      \
    __attribute__((target("avx2,fma"))) type name params { return avx2 args; }
#else
#define SORVEX_VERSIONS_OF(type, name, params, args, avx2) SORVEX_VERSIONS(type, name, params, args)
#define SORVEX_VERSIONS(type, name, params, args) \
    type name params { return name##Loop args; }
#endif

SORVEX_VERSIONS(void, Logistic, (double* y, int n), (y, n))
SORVEX_VERSIONS_OF(void, Momentum,
                   (double* w, double* p, double* threshold, const double* x, const double* delta, int n, int units,
                    double mu, double eta),
                   (w, p, threshold, x, delta, n, units, mu, eta), MomentumAvx2)

SORVEX_VERSIONS(void, Gradient, (double* g, const double* x, const double* delta, int n, int units),
                (g, x, delta, n, units))

SORVEX_VERSIONS(void, UpperOuter, (double* a, const double* v, int d), (a, v, d))

SORVEX_VERSIONS_OF(double, Dot, (const double* w, const double* x, int n), (w, x, n), DotAvx2)
SORVEX_VERSIONS_OF(void, LinearPsp,
                   (const double* w, int n, int units, const double* x, const double* threshold, double* out),
                   (w, n, units, x, threshold, out), LinearPspAvx2)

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
