// The dot products of the Linear PSP, apart from the other kernels because
// they are compiled without contraction: every product is rounded before it
// is added, in every version, so the AVX2 sums are bit for bit those of the
// plain build, and the chain of additions that a sum must wait for is
// shorter than one of fused multiply-adds.
#include <cstddef>

#include "engine/numerics/kernel_versions.h"
#include "engine/numerics/vector_kernels.h"

namespace {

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
// s + column x x_i, one rounding each.
__attribute__((target("avx2,fma"))) inline __m256d Term(__m256d s, __m256d column, const double* x)
{
    return _mm256_add_pd(s, _mm256_mul_pd(column, _mm256_broadcast_sd(x)));
}

// The Linear PSPs four rows at a time with one vector lane per row: the
// columns of the four rows come from runs of four, two and one weights of
// each row (the runs the momentum step stores, so the next case's loads
// find whole stores to read from), and every lane sums its row over i in
// order, as DotLoop does.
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
            s = Term(s, _mm256_permute2f128_pd(ab0, cd0, 0x20), x + i);
            s = Term(s, _mm256_permute2f128_pd(ab1, cd1, 0x20), x + i + 1);
            s = Term(s, _mm256_permute2f128_pd(ab0, cd0, 0x31), x + i + 2);
            s = Term(s, _mm256_permute2f128_pd(ab1, cd1, 0x31), x + i + 3);
        }
        if (i + 2 <= n) {
            const __m256d ac =
                _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(a + i)), _mm_loadu_pd(c + i), 1);
            const __m256d bd =
                _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(b + i)), _mm_loadu_pd(d + i), 1);
            s = Term(s, _mm256_unpacklo_pd(ac, bd), x + i);
            s = Term(s, _mm256_unpackhi_pd(ac, bd), x + i + 1);
            i += 2;
        }
        if (i < n) s = Term(s, _mm256_setr_pd(a[i], b[i], c[i], d[i]), x + i);
        _mm256_storeu_pd(out + j, _mm256_sub_pd(s, _mm256_loadu_pd(threshold + j)));
    }
    for (; j < units; ++j) out[j] = DotLoop(w + static_cast<std::size_t>(j) * n, x, n) - threshold[j];
}
#endif

}  // namespace

namespace kernel_versions {

SORVEX_VERSIONS(double, Dot, (const double* w, const double* x, int n), (w, x, n))
SORVEX_VERSIONS_OF(void, LinearPsp,
                   (const double* w, int n, int units, const double* x, const double* threshold, double* out),
                   (w, n, units, x, threshold, out), LinearPspAvx2)

}  // namespace kernel_versions

double KernelDot(const double* w, const double* x, int n) { return kernel_versions::Dot(w, x, n); }

void KernelLinearPspLayer(const double* w, int n, int units, const double* x, const double* threshold, double* out)
{
    kernel_versions::LinearPsp(w, n, units, x, threshold, out);
}
