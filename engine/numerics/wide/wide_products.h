#pragma once
// The matrix product and the QR factorisation on AVX-512 kernels, in a shared object of its own (see
// engine/CMakeLists.txt). Call it only where the processor has AVX-512F and
// AVX-512DQ.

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
