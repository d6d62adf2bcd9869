#pragma once
// Dense linear algebra on row-pointer matrices ([row][column], from 0): the
// singular value decomposition and its back-substitution (least squares),
// the eigen-decomposition of a symmetric matrix, and the LU solution of a
// square system, each on the optimised LAPACK (one thread inside each call,
// so the results are the same on every run; the least squares of a tall
// matrix factorise fixed groups of its rows on every core, the same bits
// on any number of threads). The decompositions show their phases in the
// status line and on the progress bar (to 80 for the singular values), and
// return 1 when they finished, 0 when they could not (out of memory, or no
// convergence) after showing why; the caller must then not use what they
// left.

// A = U diag(w) V^T of the m x n matrix a: a becomes U (m x n), w the n
// singular values (unsorted, not negative), v the n x n matrix V. 0 after
// message 20 (a, w, v untouched) or error message 56 (the sweeps did not converge).
int SvdDecompose(double** a, int m, int n, double* w, double** v);
// x = V diag(1/w) U^T b; a w of exactly 0.0 contributes 0. 0 after message 20
// (x untouched).
int SvdBackSubstitute(double** u, const double* w, double** v, int m, int n, const double* b, double* x);
// The least-squares solutions of least norm of a x = b for count right-hand
// sides at once (b: count rows of m values; x: count rows of n), through the
// singular values of a without forming U (a tall a first reduced to its
// QR triangle, group of rows by group of rows): singular values up to cut times the largest count as 0. a is
// left as it was. 0 after message 20 or error message 56.
int SvdLeastSquares(double** a, int m, int n, const double* b, int count, double cut, double* x);
// Eigenvalues of the symmetric n x n matrix a into d (unsorted), eigenvectors
// into the columns of a (component k of vector j is a[k][j]). 0 after message
// 20 or 57 (no convergence).
int SymmetricEigenDecompose(double** a, int n, double* d);
void TransposeSquareMatrix(double** a, int n);
// Solves a x = b: x replaces b, a its LU factors. 0 when a row of a is all
// zero (a and b unchanged) or memory is short (message 20).
int LuSolve(double** a, int n, double* b);
// sqrt(a^2 + b^2) without overflow.
double Pythag(double a, double b);
inline double Square(double x) { return x * x; }
// C (n x m) = A (n x k) B (k x m).
void MatrixMultiply(double** A, double** B, double** C, int n, int k, int m);
// Prints the matrix to standard output, a debugging aid.
void DumpMatrix(double** a, int rows, int cols);
