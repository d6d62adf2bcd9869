// The matrix product on AVX2 tiles, for processors with AVX2 and fused
// multiply-add but no AVX-512 (see blocked_multiply.h): the kernel keeps a
// 4 x 12 tile of C in 12 of the 16 vector registers (three vectors of four
// columns for each of four rows), with three for B's values and one for the
// broadcast value of A.
#include <immintrin.h>

#include <algorithm>
#include <cstddef>

#include "engine/numerics/wide/blocked_multiply.h"
#include "engine/numerics/wide/wide_products.h"

namespace {

constexpr int kMr = 4;   // rows of a tile: the broadcast values of A
constexpr int kNr = 12;  // columns of a tile: three vectors of B

// The lanes of a vector of four that hold one of the first `count` values.
__m256i FirstLanes(int count) { return _mm256_cmpgt_epi64(_mm256_set1_epi64x(count), _mm256_set_epi64x(3, 2, 1, 0)); }

// Stores at out + q * stride (q = 0..3) the columns p..p+3 of the 4 rows
// that start at r[0..3]: a 4 x 4 transposition in registers.
void Transpose4(const double* const* r, int p, double* out, std::size_t stride)
{
    const __m256d r0 = _mm256_loadu_pd(r[0] + p), r1 = _mm256_loadu_pd(r[1] + p);
    const __m256d r2 = _mm256_loadu_pd(r[2] + p), r3 = _mm256_loadu_pd(r[3] + p);
    const __m256d even01 = _mm256_unpacklo_pd(r0, r1), odd01 = _mm256_unpackhi_pd(r0, r1);
    const __m256d even23 = _mm256_unpacklo_pd(r2, r3), odd23 = _mm256_unpackhi_pd(r2, r3);
    _mm256_storeu_pd(out, _mm256_permute2f128_pd(even01, even23, 0x20));
    _mm256_storeu_pd(out + stride, _mm256_permute2f128_pd(odd01, odd23, 0x20));
    _mm256_storeu_pd(out + 2 * stride, _mm256_permute2f128_pd(even01, even23, 0x31));
    _mm256_storeu_pd(out + 3 * stride, _mm256_permute2f128_pd(odd01, odd23, 0x31));
}

// Copies `width` lines of `depth` values into panels of `lanes` lines: for
// each of the depth values in turn, one value of every line of the panel,
// zeros past the last line. Line l holds op(X)(first + l, from + d) for A
// (lines are rows) and op(X)(from + d, first + l) for B (lines are
// columns); `alongLines` says whether the lines run along X's stored rows.
template <int Lanes>
void PackPanels(const double* x, int ld, bool alongLines, int first, int width, int from, int depth, double* out)
{
    for (int l0 = 0; l0 < width; l0 += Lanes) {
        const int lines = std::min(Lanes, width - l0);
        if (alongLines) {
            // Each line is a stored row: four values of four lines at a
            // time through the registers.
            const double* row[Lanes];
            for (int l = 0; l < Lanes; ++l) row[l] = x + std::size_t(first + l0 + std::min(l, lines - 1)) * ld + from;
            int d = 0;
            if (lines == Lanes)
                for (; d + 4 <= depth; d += 4, out += 4 * Lanes)
                    for (int g = 0; g < Lanes; g += 4) Transpose4(row + g, d, out + g, Lanes);
            for (; d < depth; ++d, out += Lanes)
                for (int l = 0; l < Lanes; ++l) out[l] = l < lines ? row[l][d] : 0.0;
        } else {
            // The lines are side by side in each stored row: four at a
            // time, the lanes past the last line loaded as zeros.
            __m256i lanes[Lanes / 4];
            for (int g = 0; g < Lanes / 4; ++g) lanes[g] = FirstLanes(std::clamp(lines - 4 * g, 0, 4));
            for (int d = 0; d < depth; ++d, out += Lanes) {
                const double* src = x + std::size_t(from + d) * ld + first + l0;
                for (int g = 0; g < Lanes / 4; ++g)
                    _mm256_store_pd(out + 4 * g, _mm256_maskload_pd(src + 4 * g, lanes[g]));
            }
        }
    }
}

// One tile: C (rows x cols of it, rows apart by ldc) = alpha times the sum
// over depth of a's 4 values times b's Vectors x 4, added to C when `add`.
template <int Vectors>
void Tile(int depth, const double* a, const double* b, double alpha, bool add, double* c, int ldc, int rows, int cols)
{
    // The tile of C is fetched while the sums run, not waited for after.
    if (add)
        for (int i = 0; i < rows; ++i) {
            const char* ci = reinterpret_cast<const char*>(c + std::size_t(i) * ldc);
            _mm_prefetch(ci, _MM_HINT_T0);
            _mm_prefetch(ci + 8 * cols - 1, _MM_HINT_T0);
        }
    __m256d acc[kMr][Vectors];
    for (auto& row : acc)
        for (auto& v : row) v = _mm256_setzero_pd();
    for (int d = 0; d < depth; ++d, a += kMr, b += kNr) {
        __m256d bv[Vectors];
        for (int v = 0; v < Vectors; ++v) bv[v] = _mm256_load_pd(b + 4 * v);
        for (int i = 0; i < kMr; ++i) {
            const __m256d ai = _mm256_broadcast_sd(a + i);
            for (int v = 0; v < Vectors; ++v) acc[i][v] = _mm256_fmadd_pd(ai, bv[v], acc[i][v]);
        }
    }
    // The sums leave the registers once, into a tile of their own: indexed
    // by the tile's rows and columns at run time, acc itself would be kept
    // in memory and stored at every step.
    alignas(32) double sums[kMr][4 * Vectors];
#pragma GCC unroll 4
    for (int i = 0; i < kMr; ++i)
#pragma GCC unroll 3
        for (int v = 0; v < Vectors; ++v) _mm256_store_pd(sums[i] + 4 * v, acc[i][v]);
    const __m256d scale = _mm256_set1_pd(alpha);
    for (int i = 0; i < rows; ++i) {
        double* ci = c + std::size_t(i) * ldc;
        for (int v = 0; v < Vectors; ++v) {
            const int left = cols - 4 * v;
            const __m256d sum = _mm256_load_pd(sums[i] + 4 * v);
            // A first block that is not added stores alpha times the sum
            // itself, so that a product of -0 stays -0 as the plain formula
            // gives it.
            if (left >= 4) {
                const __m256d value =
                    add ? _mm256_fmadd_pd(scale, sum, _mm256_loadu_pd(ci + 4 * v)) : _mm256_mul_pd(scale, sum);
                _mm256_storeu_pd(ci + 4 * v, value);
            } else {
                const __m256i lanes = FirstLanes(left);
                const __m256d value = add ? _mm256_fmadd_pd(scale, sum, _mm256_maskload_pd(ci + 4 * v, lanes))
                                          : _mm256_mul_pd(scale, sum);
                _mm256_maskstore_pd(ci + 4 * v, lanes, value);
            }
        }
    }
}

struct Avx2Tiles {
    static constexpr int kMr = ::kMr, kNr = ::kNr;
    template <int Lanes>
    static void Pack(const double* x, int ld, bool alongLines, int first, int width, int from, int depth, double* out)
    {
        PackPanels<Lanes>(x, ld, alongLines, first, width, from, depth, out);
    }
    static void Tile(int depth, const double* a, const double* b, double alpha, bool add, double* c, int ldc, int rows,
                     int cols)
    {
        if (cols > 8) ::Tile<3>(depth, a, b, alpha, add, c, ldc, rows, cols);
        else if (cols > 4) ::Tile<2>(depth, a, b, alpha, add, c, ldc, rows, cols);
        else ::Tile<1>(depth, a, b, alpha, add, c, ldc, rows, cols);
    }
};

}  // namespace

int Avx2Multiply(bool transA, bool transB, int m, int n, int k, double alpha, const double* a, int lda, const double* b,
                 int ldb, double beta, double* c, int ldc)
{
    return BlockedMultiply<Avx2Tiles>(transA, transB, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
}
