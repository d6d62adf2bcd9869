#pragma once
// The optimised BLAS and LAPACK the dense kernels run on (OpenBLAS). Only the
// routines the engine calls are declared, with the Fortran calling
// convention: column-major matrices, every argument by address, 32-bit
// integers.
//
// Call DenseLibraryReady() before the first routine: it holds the library to
// one thread, so that every sum is taken in the same order on every run and
// the engine's results are the same from run to run. It returns false when
// the work buffer the library maps at its first call cannot be had (a tight
// limit on the address space), where the library would retry for ever:
// then call no routine of it (the products run on the engine's own loops,
// the decompositions refuse with message 20).
bool DenseLibraryReady();

// The kernels the products (DenseMultiply, DenseAddUpperGram, DenseQrApply)
// run on: the widest this build and processor have, "AVX-512 tiles" or
// "AVX2 tiles" (see wide/), else the "library". Every path gives each
// element the sum of its products in index order within each block, so the
// results depend on the values and the shapes only.
enum class DenseProducts { kAvx512Tiles, kAvx2Tiles, kLibrary };
DenseProducts DenseProductPath();
const char* DenseProductPathName();
// For tests and benchmarks comparing the paths, between passes: the
// products run on `path` from now on; false (nothing changed) where this
// build or processor lacks it. DenseUseWidestProducts() goes back.
bool DenseUseProducts(DenseProducts path);
void DenseUseWidestProducts();

extern "C" {
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc);
void dsyrk_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha, const double* a,
            const int* lda, const double* beta, double* c, const int* ldc);
void dgebrd_(const int* m, const int* n, double* a, const int* lda, double* d, double* e, double* tauq, double* taup,
             double* work, const int* lwork, int* info);
void dorgbr_(const char* vect, const int* m, const int* n, const int* k, double* a, const int* lda, const double* tau,
             double* work, const int* lwork, int* info);
void dormbr_(const char* vect, const char* side, const char* trans, const int* m, const int* n, const int* k,
             const double* a, const int* lda, const double* tau, double* c, const int* ldc, double* work,
             const int* lwork, int* info);
void dbdsqr_(const char* uplo, const int* n, const int* ncvt, const int* nru, const int* ncc, double* d, double* e,
             double* vt, const int* ldvt, double* u, const int* ldu, double* c, const int* ldc, double* work,
             int* info);
void dlalsd_(const char* uplo, const int* smlsiz, const int* n, const int* nrhs, double* d, double* e, double* b,
             const int* ldb, const double* rcond, int* rank, double* work, int* iwork, int* info);
void dgeqrf_(const int* m, const int* n, double* a, const int* lda, double* tau, double* work, const int* lwork,
             int* info);
void dormqr_(const char* side, const char* trans, const int* m, const int* n, const int* k, const double* a,
             const int* lda, const double* tau, double* c, const int* ldc, double* work, const int* lwork, int* info);
void dsyevd_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w, double* work,
             const int* lwork, int* iwork, const int* liwork, int* info);
void dsyevr_(const char* jobz, const char* range, const char* uplo, const int* n, double* a, const int* lda,
             const double* vl, const double* vu, const int* il, const int* iu, const double* abstol, int* m, double* w,
             double* z, const int* ldz, int* isuppz, double* work, const int* lwork, int* iwork, const int* liwork,
             int* info);
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetrs_(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda, const int* ipiv,
             double* b, const int* ldb, int* info);
void openblas_set_num_threads(int threads);
char* openblas_get_config(void);
}

// Row-major product C (m x n) = alpha A B + beta C, with A m x k (rows of
// lda) and B k x n (rows of ldb), or their transposes as stored when
// transA / transB: the row-major view of the library's column-major call.
void DenseMultiply(bool transA, bool transB, int m, int n, int k, double alpha, const double* a, int lda,
                   const double* b, int ldb, double beta, double* c, int ldc);

// a (d x d, row after row) += the sum over the k rows v of v v^T, on and
// above the diagonal only; the rows (d values each) follow one another.
void DenseAddUpperGram(int d, int k, const double* rows, double* a);

// The QR factorisation of the column-major h x n matrix a (h >= n) in place,
// R on and above the diagonal of its top n rows (Q never formed), and Q^T
// applied to the column-major h x count matrix c; tau holds n values, work
// DenseQrWork(h, n, count). On the tiles' kernels where the processor has
// them, else on the library; either way the result depends on the values
// and on h, n and count only, given buffers that start on a 64-byte
// boundary. Safe on several threads at once. Throws std::bad_alloc.
void DenseQrApply(int h, int n, int count, double* a, double* c, double* tau, double* work);
int DenseQrWork(int h, int n, int count);
