// The matrix product on AVX-512 tiles (see blocked_multiply.h): the kernel
// keeps an 8 x 24 tile of C in 24 registers while it runs down the shared
// dimension. The blocks are sized for this processor family's caches.
#include <immintrin.h>

#include <algorithm>
#include <cstddef>

#include "engine/numerics/wide/blocked_multiply.h"
#include "engine/numerics/wide/wide_products.h"

namespace {

constexpr int kMr = 8;   // rows of a tile: the broadcast values of A
constexpr int kNr = 24;  // columns of a tile: three vectors of B

// Stores at out + q * stride (q = 0..7) the columns p..p+7 of the 8 rows
// that start at r[0..7]: an 8 x 8 transposition in registers.
void Transpose8(const double* const* r, int p, double* out, std::size_t stride)
{
    __m512d a[8], b[8];
    for (int i = 0; i < 8; i += 2) {
        const __m512d x = _mm512_loadu_pd(r[i] + p), y = _mm512_loadu_pd(r[i + 1] + p);
        a[i] = _mm512_unpacklo_pd(x, y);
        a[i + 1] = _mm512_unpackhi_pd(x, y);
    }
    const __m512i low = _mm512_set_epi64(13, 12, 5, 4, 9, 8, 1, 0), high = _mm512_set_epi64(15, 14, 7, 6, 11, 10, 3, 2);
    for (int h = 0; h < 8; h += 4) {
        b[h] = _mm512_permutex2var_pd(a[h], low, a[h + 2]);
        b[h + 2] = _mm512_permutex2var_pd(a[h], high, a[h + 2]);
        b[h + 1] = _mm512_permutex2var_pd(a[h + 1], low, a[h + 3]);
        b[h + 3] = _mm512_permutex2var_pd(a[h + 1], high, a[h + 3]);
    }
    for (int q = 0; q < 4; ++q) {
        _mm512_storeu_pd(out + q * stride, _mm512_shuffle_f64x2(b[q], b[q + 4], 0x44));
        _mm512_storeu_pd(out + (q + 4) * stride, _mm512_shuffle_f64x2(b[q], b[q + 4], 0xEE));
    }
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
            // Each line is a stored row: eight values of eight lines at a
            // time through the registers.
            const double* row[Lanes];
            for (int l = 0; l < Lanes; ++l) row[l] = x + std::size_t(first + l0 + std::min(l, lines - 1)) * ld + from;
            int d = 0;
            if (lines == Lanes)
                for (; d + 8 <= depth; d += 8, out += 8 * Lanes)
                    for (int g = 0; g < Lanes; g += 8) Transpose8(row + g, d, out + g, Lanes);
            for (; d < depth; ++d, out += Lanes)
                for (int l = 0; l < Lanes; ++l) out[l] = l < lines ? row[l][d] : 0.0;
        } else {
            // The lines are side by side in each stored row: eight at a
            // time, the lanes past the last line loaded as zeros.
            __mmask8 lanes[Lanes / 8];
            for (int g = 0; g < Lanes / 8; ++g) {
                const int left = std::clamp(lines - 8 * g, 0, 8);
                lanes[g] = __mmask8((1u << left) - 1);
            }
            for (int d = 0; d < depth; ++d, out += Lanes) {
                const double* src = x + std::size_t(from + d) * ld + first + l0;
                for (int g = 0; g < Lanes / 8; ++g)
                    _mm512_store_pd(out + 8 * g, _mm512_maskz_loadu_pd(lanes[g], src + 8 * g));
            }
        }
    }
}

// One tile: C (rows x cols of it, rows apart by ldc) = alpha times the sum
// over depth of a's 8 values times b's Vectors x 8, added to C when `add`.
template <int Vectors>
void Tile(int depth, const double* a, const double* b, double alpha, bool add, double* c, int ldc, int rows, int cols)
{
    // The tile of C is fetched while the sums run, not waited for after.
    if (add)
        for (int i = 0; i < rows; ++i) {
            const char* ci = reinterpret_cast<const char*>(c + std::size_t(i) * ldc);
            for (int v = 0; v < Vectors; ++v) _mm_prefetch(ci + 64 * v, _MM_HINT_T0);
            _mm_prefetch(ci + 8 * cols - 1, _MM_HINT_T0);
        }
    __m512d acc[kMr][Vectors];
    for (auto& row : acc)
        for (auto& v : row) v = _mm512_setzero_pd();
    for (int d = 0; d < depth; ++d, a += kMr, b += kNr) {
        __m512d bv[Vectors];
        for (int v = 0; v < Vectors; ++v) bv[v] = _mm512_load_pd(b + 8 * v);
        for (int i = 0; i < kMr; ++i) {
            const __m512d ai = _mm512_set1_pd(a[i]);
            for (int v = 0; v < Vectors; ++v) acc[i][v] = _mm512_fmadd_pd(ai, bv[v], acc[i][v]);
        }
    }
    const __m512d scale = _mm512_set1_pd(alpha);
    for (int i = 0; i < rows; ++i) {
        double* ci = c + std::size_t(i) * ldc;
        for (int v = 0; v < Vectors; ++v) {
            const int left = cols - 8 * v;
            const __mmask8 lanes = left >= 8 ? __mmask8(0xFF) : __mmask8((1u << left) - 1);
            // A first block that is not added stores alpha times the sum
            // itself, so that a product of -0 stays -0 as the plain formula
            // gives it.
            const __m512d value = add ? _mm512_fmadd_pd(scale, acc[i][v], _mm512_maskz_loadu_pd(lanes, ci + 8 * v))
                                      : _mm512_mul_pd(scale, acc[i][v]);
            _mm512_mask_storeu_pd(ci + 8 * v, lanes, value);
        }
    }
}

struct Avx512Tiles {
    static constexpr int kMr = ::kMr, kNr = ::kNr;
    template <int Lanes>
    static void Pack(const double* x, int ld, bool alongLines, int first, int width, int from, int depth, double* out)
    {
        PackPanels<Lanes>(x, ld, alongLines, first, width, from, depth, out);
    }
    static void Tile(int depth, const double* a, const double* b, double alpha, bool add, double* c, int ldc,
                     int rows, int cols)
    {
        if (cols > 16) ::Tile<3>(depth, a, b, alpha, add, c, ldc, rows, cols);
        else if (cols > 8) ::Tile<2>(depth, a, b, alpha, add, c, ldc, rows, cols);
        else ::Tile<1>(depth, a, b, alpha, add, c, ldc, rows, cols);
    }
};

}  // namespace

int WideMultiply(bool transA, bool transB, int m, int n, int k, double alpha, const double* a, int lda, const double* b,
                 int ldb, double beta, double* c, int ldc)
{
    return BlockedMultiply<Avx512Tiles>(transA, transB, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
}
