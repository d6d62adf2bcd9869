#include "engine/numerics/dense_library.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>

#if SORVEX_WIDE_PRODUCTS
#include "engine/numerics/wide/wide_products.h"
#endif

namespace {

// The kernels of one product path; null where the path has none of its own
// (the library's).
struct ProductKernels {
    DenseProducts path;
    const char* name;
    int (*multiply)(bool, bool, int, int, int, double, const double*, int, const double*, int, double, double*, int);
    int (*addUpperGram)(int, int, const double*, double*);
    int (*qrApply)(int, int, int, double*, double*);
};

const ProductKernels kLibraryKernels{DenseProducts::kLibrary, "library", nullptr, nullptr, nullptr};
#if SORVEX_WIDE_PRODUCTS
const ProductKernels kAvx512Kernels{DenseProducts::kAvx512Tiles, "AVX-512 tiles", WideMultiply, WideAddUpperGram,
                                    WideQrApply};
const ProductKernels kAvx2Kernels{DenseProducts::kAvx2Tiles, "AVX2 tiles", Avx2Multiply, Avx2AddUpperGram, Avx2QrApply};
#endif

// The kernels of `path` where this build and processor (and its system)
// have its instructions, else null.
const ProductKernels* KernelsOf(DenseProducts path)
{
    switch (path) {
#if SORVEX_WIDE_PRODUCTS
    case DenseProducts::kAvx512Tiles:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                       __builtin_cpu_supports("avx512vl")
                   ? &kAvx512Kernels
                   : nullptr;
    case DenseProducts::kAvx2Tiles:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? &kAvx2Kernels : nullptr;
#endif
    case DenseProducts::kLibrary: return &kLibraryKernels;
    default: return nullptr;
    }
}

const ProductKernels* WidestKernels()
{
    for (DenseProducts path : {DenseProducts::kAvx512Tiles, DenseProducts::kAvx2Tiles})
        if (const ProductKernels* kernels = KernelsOf(path)) return kernels;
    return &kLibraryKernels;
}

// The path the products take: the widest the processor has, unless a test
// chose another. Read by the workers of a pass, written only between passes.
std::atomic<const ProductKernels*>& Chosen()
{
    static std::atomic<const ProductKernels*> chosen{WidestKernels()};
    return chosen;
}

const ProductKernels& Kernels() { return *Chosen().load(std::memory_order_relaxed); }

// The work buffer the library maps at its first level-3 call (32 << 22
// bytes on this architecture), with room for its alignment. When the map
// fails the library retries it without end, so the buffer is asked for here
// first.
constexpr std::size_t kLibraryBuffer = (std::size_t(32) << 22) + (std::size_t(4) << 20);

bool LibraryBufferFits()
{
    void* probe =
        mmap(nullptr, kLibraryBuffer, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED) return false;
    munmap(probe, kLibraryBuffer);
    return true;
}

// The engine's own row-major C = alpha op(A) op(B) + beta C, each element
// the sum of its products in index order, for when the library cannot run.
void PlainMultiply(bool transA, bool transB, int m, int n, int k, double alpha, const double* a, int lda,
                   const double* b, int ldb, double beta, double* c, int ldc)
{
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            for (int p = 0; p < k; ++p) {
                const double x = transA ? a[std::size_t(p) * lda + i] : a[std::size_t(i) * lda + p];
                const double y = transB ? b[std::size_t(j) * ldb + p] : b[std::size_t(p) * ldb + j];
                sum += x * y;
            }
            double& out = c[std::size_t(i) * ldc + j];
            out = beta == 0.0 ? alpha * sum : alpha * sum + beta * out;
        }
}

// The library starts one thread per processor; more than one would let its
// reductions split differently from run to run.
void HoldLibraryToOneThread()
{
    static const bool once = [] {
        openblas_set_num_threads(1);
        return true;
    }();
    (void)once;
}

}  // namespace

bool DenseLibraryReady()
{
    HoldLibraryToOneThread();
    // Once the buffer was had, the library holds it from its first call on.
    static std::atomic<bool> fits{false};
    if (fits.load(std::memory_order_acquire)) return true;
    if (!LibraryBufferFits()) return false;
    fits.store(true, std::memory_order_release);
    return true;
}

DenseProducts DenseProductPath() { return Kernels().path; }

const char* DenseProductPathName() { return Kernels().name; }

bool DenseUseProducts(DenseProducts path)
{
    const ProductKernels* kernels = KernelsOf(path);
    if (kernels == nullptr) return false;
    Chosen().store(kernels, std::memory_order_relaxed);
    return true;
}

void DenseUseWidestProducts() { Chosen().store(WidestKernels(), std::memory_order_relaxed); }

void DenseMultiply(bool transA, bool transB, int m, int n, int k, double alpha, const double* a, int lda,
                   const double* b, int ldb, double beta, double* c, int ldc)
{
    if (m <= 0 || n <= 0) return;
    const ProductKernels& kernels = Kernels();
    if (kernels.multiply != nullptr && (beta == 0.0 || beta == 1.0) &&
        kernels.multiply(transA, transB, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc))
        return;
    if (!DenseLibraryReady()) {
        PlainMultiply(transA, transB, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
        return;
    }
    // Row-major C = op(A) op(B) is column-major C^T = op(B)^T op(A)^T: the
    // same buffers with the operands swapped.
    const char ta = transB ? 'T' : 'N', tb = transA ? 'T' : 'N';
    dgemm_(&ta, &tb, &n, &m, &k, &alpha, b, &ldb, a, &lda, &beta, c, &ldc);
}

void DenseAddUpperGram(int d, int k, const double* rows, double* a)
{
    if (d <= 0 || k <= 0) return;
    const ProductKernels& kernels = Kernels();
    if (kernels.addUpperGram != nullptr && kernels.addUpperGram(d, k, rows, a)) return;
    if (!DenseLibraryReady()) {
        // The engine's own loops: row after row of v.
        for (int r = 0; r < k; ++r) {
            const double* v = rows + std::size_t(r) * d;
            for (int i = 0; i < d; ++i)
                for (int j = i; j < d; ++j) a[std::size_t(i) * d + j] += v[i] * v[j];
        }
        return;
    }
    // The rows are the columns of a column-major d x k matrix V, and the
    // upper triangle of a row-major matrix is the lower one column-major:
    // V V^T into the lower triangle.
    const char uplo = 'L', trans = 'N';
    const double one = 1.0;
    dsyrk_(&uplo, &trans, &d, &k, &one, rows, &d, &one, a, &d);
}

int DenseQrWork(int h, int n, int count)
{
    HoldLibraryToOneThread();
    int lwork = -1, info = 0;
    double size = 0.0, size2 = 0.0, probe = 0.0;
    const char left = 'L', transposed = 'T';
    dgeqrf_(&h, &n, &probe, &h, &probe, &size, &lwork, &info);
    dormqr_(&left, &transposed, &h, &count, &n, &probe, &h, &probe, &probe, &h, &size2, &lwork, &info);
    return static_cast<int>(std::max(size, size2)) + 1;
}

void DenseQrApply(int h, int n, int count, double* a, double* c, double* tau, double* work)
{
    const ProductKernels& kernels = Kernels();
    if (kernels.qrApply != nullptr) {
        if (!kernels.qrApply(h, n, count, a, c)) throw std::bad_alloc();
        return;
    }
    if (!DenseLibraryReady()) throw std::bad_alloc();
    int info = 0;
    const int lwork = DenseQrWork(h, n, count);
    const char left = 'L', transposed = 'T';
    dgeqrf_(&h, &n, a, &h, tau, work, &lwork, &info);
    dormqr_(&left, &transposed, &h, &count, &n, a, &h, tau, c, &h, work, &lwork, &info);
}
