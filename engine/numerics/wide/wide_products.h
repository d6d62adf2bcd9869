#pragma once
// The matrix product and the QR factorisation on kernels of a wider
// instruction set, each set in a shared object of its own (see
// engine/CMakeLists.txt): the Wide ones on AVX-512, to be called only where
// the processor has AVX-512F, AVX-512DQ and AVX-512VL; the Avx2 ones on
// AVX2, only where it has AVX2 and fused multiply-add. Each set's
// functions do the same as the Wide ones described here.

// Row-major C (m x n) = alpha op(A) op(B) + beta C, as DenseMultiply takes
// it, for beta 0 or 1. Returns 1 when done; 0 when the kernels' work space
// cannot be had, having changed C at most to beta C, so that the product
// can still be made another way with the same beta.
extern "C" __attribute__((visibility("default"))) int WideMultiply(bool transA, bool transB, int m, int n, int k,
                                                                   double alpha, const double* a, int lda,
                                                                   const double* b, int ldb, double beta, double* c,
                                                                   int ldc);

// a (d x d, row after row) += the sum over the k rows v (d values each, one
// after another) of v v^T, on and above the diagonal only, as
// DenseAddUpperGram takes it. Returns 1 when done; 0 when the kernels' work
// space cannot be had, with a unchanged.
extern "C" __attribute__((visibility("default"))) int WideAddUpperGram(int d, int k, const double* rows, double* a);

// The QR factorisation of the column-major h x n matrix a (h >= n) in place,
// R on and above the diagonal of its top n rows, and Q^T applied to the
// column-major h x count matrix c, as DenseQrApply takes them. Returns 1
// when done; 0 when the work space cannot be had (a and c then hold no
// result).
extern "C" __attribute__((visibility("default"))) int WideQrApply(int h, int n, int count, double* a, double* c);

extern "C" __attribute__((visibility("default"))) int Avx2Multiply(bool transA, bool transB, int m, int n, int k,
                                                                   double alpha, const double* a, int lda,
                                                                   const double* b, int ldb, double beta, double* c,
                                                                   int ldc);
extern "C" __attribute__((visibility("default"))) int Avx2AddUpperGram(int d, int k, const double* rows, double* a);
extern "C" __attribute__((visibility("default"))) int Avx2QrApply(int h, int n, int count, double* a, double* c);

// The name of the set's own function in the source compiled for each set.
#if SORVEX_AVX2_TILES
#define SORVEX_TILE_SET(name) Avx2##name
#else
#define SORVEX_TILE_SET(name) Wide##name
#endif
