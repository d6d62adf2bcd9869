#include "engine/numerics/dense_library.h"

#include <algorithm>
#include <new>

#if SORVEX_WIDE_PRODUCTS
#include "engine/numerics/wide/wide_products.h"

namespace {

// Whether the products run on the AVX-512 kernels: the processor (and its
// system) has the instructions.
bool WideProducts()
{
    static const bool wide =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    return wide;
}

}  // namespace
#endif

void DenseLibraryReady()
{
    // The library starts one thread per processor; more than one would let
    // its reductions split differently from run to run.
    static const bool once = [] {
        openblas_set_num_threads(1);
        return true;
    }();
    (void)once;
}

void DenseMultiply(bool transA, bool transB, int m, int n, int k, double alpha, const double* a, int lda,
                   const double* b, int ldb, double beta, double* c, int ldc)
{
    if (m <= 0 || n <= 0) return;
#if SORVEX_WIDE_PRODUCTS
    if (WideProducts() && (beta == 0.0 || beta == 1.0) &&
        WideMultiply(transA, transB, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc))
        return;
#endif
    DenseLibraryReady();
    // Row-major C = op(A) op(B) is column-major C^T = op(B)^T op(A)^T: the
    // same buffers with the operands swapped.
    const char ta = transB ? 'T' : 'N', tb = transA ? 'T' : 'N';
    dgemm_(&ta, &tb, &n, &m, &k, &alpha, b, &ldb, a, &lda, &beta, c, &ldc);
}

void DenseAddUpperGram(int d, int k, const double* rows, double* a)
{
    if (d <= 0 || k <= 0) return;
#if SORVEX_WIDE_PRODUCTS
    if (WideProducts() && WideAddUpperGram(d, k, rows, a)) return;
#endif
    DenseLibraryReady();
    // The rows are the columns of a column-major d x k matrix V, and the
    // upper triangle of a row-major matrix is the lower one column-major:
    // V V^T into the lower triangle.
    const char uplo = 'L', trans = 'N';
    const double one = 1.0;
    dsyrk_(&uplo, &trans, &d, &k, &one, rows, &d, &one, a, &d);
}

int DenseQrWork(int h, int n, int count)
{
    DenseLibraryReady();
    int lwork = -1, info = 0;
    double size = 0.0, size2 = 0.0, probe = 0.0;
    const char left = 'L', transposed = 'T';
    dgeqrf_(&h, &n, &probe, &h, &probe, &size, &lwork, &info);
    dormqr_(&left, &transposed, &h, &count, &n, &probe, &h, &probe, &probe, &h, &size2, &lwork, &info);
    return static_cast<int>(std::max(size, size2)) + 1;
}

void DenseQrApply(int h, int n, int count, double* a, double* c, double* tau, double* work)
{
#if SORVEX_WIDE_PRODUCTS
    if (WideProducts()) {
        if (!WideQrApply(h, n, count, a, c)) throw std::bad_alloc();
        return;
    }
#endif
    DenseLibraryReady();
    int info = 0;
    const int lwork = DenseQrWork(h, n, count);
    const char left = 'L', transposed = 'T';
    dgeqrf_(&h, &n, a, &h, tau, work, &lwork, &info);
    dormqr_(&left, &transposed, &h, &count, &n, a, &h, tau, c, &h, work, &lwork, &info);
}
