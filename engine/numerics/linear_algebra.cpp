#include "engine/numerics/linear_algebra.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include <Eigen/Eigenvalues>

#include "engine/numerics/dense_library.h"
#include "engine/core/report.h"
#include "engine/core/progress.h"

namespace {

// A work vector of n doubles; false after message 20.
bool Work(std::vector<double>& v, int n)
{
    try {
        v.assign(static_cast<std::size_t>(std::max(n, 1)), 0.0);
        return true;
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return false;
    }
}

} // namespace

double Pythag(double a, double b)
{
    const double absa = std::fabs(a), absb = std::fabs(b);
    if (absa > absb) return absa * std::sqrt(1.0 + Square(absb / absa));
    if (absb != 0.0) return absb * std::sqrt(1.0 + Square(absa / absb));
    return 0.0;
}

int SvdDecompose(double** a, int m, int n, double* w, double** v)
{
    if (m <= 0 || n <= 0) return 1;
    DenseLibraryReady();
    // The phases of Golub and Reinsch on the library's routines: the
    // bidiagonal form A = Q B P^T, then P^T and Q formed from their
    // reflections, then B diagonalised by QR sweeps whose rotations go into
    // both. A matrix with fewer rows than columns has a lower bidiagonal
    // form of m values, the further singular values being 0.
    const int k = std::min(m, n);
    const bool wide = m < n;
    const char upper = 'U', lower = 'L', left = 'Q', right = 'P';
    const int fromRows = wide ? m : n, one = 1, none = 0;
    std::vector<double> am, d, e, tauq, taup, u, vt, work;
    try {
        am.resize(static_cast<std::size_t>(m) * n);
        d.resize(k);
        e.resize(k);
        tauq.resize(k);
        taup.resize(k);
        u.resize(static_cast<std::size_t>(m) * k);
        vt.resize(static_cast<std::size_t>(n) * n);
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return 0;
    }
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c) am[static_cast<std::size_t>(c) * m + r] = a[r][c];

    int lwork = -1, info = 0;
    double sizes[3] = {0.0, 0.0, 0.0};
    dgebrd_(&m, &n, am.data(), &m, d.data(), e.data(), tauq.data(), taup.data(), &sizes[0], &lwork, &info);
    dorgbr_(&right, &n, &n, &fromRows, vt.data(), &n, taup.data(), &sizes[1], &lwork, &info);
    dorgbr_(&left, &m, &k, &n, u.data(), &m, tauq.data(), &sizes[2], &lwork, &info);
    if (!Work(work, static_cast<int>(std::max({sizes[0], sizes[1], sizes[2], 4.0 * k})) + 1)) return 0;
    lwork = static_cast<int>(work.size());

    ShowInfoMsg(8);
    dgebrd_(&m, &n, am.data(), &m, d.data(), e.data(), tauq.data(), taup.data(), work.data(), &lwork, &info);
    ShowInfoMsg(9);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r <= std::min(c, k - 1); ++r)
            vt[static_cast<std::size_t>(c) * n + r] = am[static_cast<std::size_t>(c) * m + r];
    dorgbr_(&right, &n, &n, &fromRows, vt.data(), &n, taup.data(), work.data(), &lwork, &info);
    ShowInfoMsg(10);
    for (int c = 0; c < k; ++c)
        std::copy(am.data() + static_cast<std::size_t>(c) * m + c, am.data() + static_cast<std::size_t>(c + 1) * m,
                  u.data() + static_cast<std::size_t>(c) * m + c);
    dorgbr_(&left, &m, &k, &n, u.data(), &m, tauq.data(), work.data(), &lwork, &info);
    ShowInfoMsg(11);
    double unused = 0.0;
    dbdsqr_(wide ? &lower : &upper, &k, &n, &m, &none, d.data(), e.data(), vt.data(), &n, u.data(), &m, &unused,
            &one, work.data(), &info);
    if (info != 0) {
        ShowErrorMsg(56);
        return 0;
    }
    // U (m x n): its further columns belong to singular values 0. V is the
    // transpose of P^T, whose rows beyond m span what a wide matrix maps to 0.
    for (int r = 0; r < m; ++r) {
        for (int c = 0; c < k; ++c) a[r][c] = u[static_cast<std::size_t>(c) * m + r];
        std::fill(a[r] + k, a[r] + n, 0.0);
    }
    for (int j = 0; j < n; ++j) {
        for (int c = 0; c < n; ++c) v[j][c] = vt[static_cast<std::size_t>(j) * n + c];
        w[j] = j < k ? d[j] : 0.0;
    }
    ProgressUpdate(80);
    return 1;
}

namespace {

// Rows of a tall matrix taken into each QR step: a block with the running
// triangle stays in the processor's cache while it is factorised.
constexpr int kQrBlockRows = 1024;

// QR in blocks of rows (A = Q R, Q never formed): the running n x n triangle
// R sits on top of the next block of rows, and the QR factorisation of the
// two replaces R and carries Q^T into the right-hand sides, whose top n rows
// follow R. The stack is column-major, (n + block) x n, the right-hand sides
// (n + block) x count. Reduces the m x n least-squares problem to an n x n one
// with the same singular values and the same solutions.
int ReduceByBlockQr(double** a, int m, int n, const double* b, int count, std::vector<double>& r,
                    std::vector<double>& rhs)
{
    const int height = n + kQrBlockRows;
    std::vector<double> stack, stackRhs, tau, work;
    try {
        stack.resize(static_cast<std::size_t>(height) * n);
        stackRhs.resize(static_cast<std::size_t>(height) * count);
        tau.resize(n);
        r.assign(static_cast<std::size_t>(n) * n, 0.0);
        rhs.assign(static_cast<std::size_t>(n) * count, 0.0);
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return 0;
    }
    int lwork = -1, info = 0;
    double size = 0.0, size2 = 0.0;
    const char left = 'L', transposed = 'T';
    dgeqrf_(&height, &n, stack.data(), &height, tau.data(), &size, &lwork, &info);
    dormqr_(&left, &transposed, &height, &count, &n, stack.data(), &height, tau.data(), stackRhs.data(), &height,
            &size2, &lwork, &info);
    if (!Work(work, static_cast<int>(std::max(size, size2)) + 1)) return 0;
    lwork = static_cast<int>(work.size());
    for (int r0 = 0; r0 < m; r0 += kQrBlockRows) {
        const int rows = std::min(kQrBlockRows, m - r0), h = n + rows;
        for (int c = 0; c < n; ++c) {
            double* column = stack.data() + static_cast<std::size_t>(c) * h;
            std::copy(r.data() + static_cast<std::size_t>(c) * n, r.data() + static_cast<std::size_t>(c + 1) * n,
                      column);
            for (int i = 0; i < rows; ++i) column[n + i] = a[r0 + i][c];
        }
        for (int j = 0; j < count; ++j) {
            double* column = stackRhs.data() + static_cast<std::size_t>(j) * h;
            std::copy(rhs.data() + static_cast<std::size_t>(j) * n, rhs.data() + static_cast<std::size_t>(j + 1) * n,
                      column);
            const double* from = b + static_cast<std::size_t>(j) * m + r0;
            std::copy(from, from + rows, column + n);
        }
        dgeqrf_(&h, &n, stack.data(), &h, tau.data(), work.data(), &lwork, &info);
        dormqr_(&left, &transposed, &h, &count, &n, stack.data(), &h, tau.data(), stackRhs.data(), &h, work.data(),
                &lwork, &info);
        for (int c = 0; c < n; ++c)
            for (int i = 0; i < n; ++i)
                r[static_cast<std::size_t>(c) * n + i] = i <= c ? stack[static_cast<std::size_t>(c) * h + i] : 0.0;
        for (int j = 0; j < count; ++j)
            std::copy(stackRhs.data() + static_cast<std::size_t>(j) * h,
                      stackRhs.data() + static_cast<std::size_t>(j) * h + n, rhs.data() + static_cast<std::size_t>(j) * n);
        ProgressUpdate(static_cast<int>(70LL * (r0 + rows) / m));
    }
    return 1;
}

} // namespace

int SvdLeastSquares(double** a, int m, int n, const double* b, int count, double cut, double* x)
{
    if (count <= 0) return 1;
    if (m <= 0 || n <= 0) {
        std::fill(x, x + static_cast<std::size_t>(count) * std::max(n, 0), 0.0);
        return 1;
    }
    DenseLibraryReady();
    // The problem the singular values solve: a tall matrix is first reduced
    // to its triangle, otherwise A itself in column-major order; the
    // right-hand sides as the columns of a block of max(rows, n) rows, whose
    // leading n rows become the solutions.
    ShowInfoMsg(8);
    std::vector<double> am, bm, work;
    std::vector<int> iwork;
    int rowsOfA = m;
    if (m > 2 * n + kQrBlockRows) {
        if (!ReduceByBlockQr(a, m, n, b, count, am, bm)) return 0;
        rowsOfA = n;
    } else {
        try {
            am.resize(static_cast<std::size_t>(m) * n);
            bm.assign(static_cast<std::size_t>(std::max(m, n)) * count, 0.0);
        } catch (const std::bad_alloc&) {
            ShowFatalMsg(20);
            return 0;
        }
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < n; ++c) am[static_cast<std::size_t>(c) * m + r] = a[r][c];
        for (int j = 0; j < count; ++j)
            std::copy(b + static_cast<std::size_t>(j) * m, b + static_cast<std::size_t>(j + 1) * m,
                      bm.data() + static_cast<std::size_t>(j) * std::max(m, n));
    }
    // The phases of the decomposition, without forming U or V: the
    // bidiagonal form A = Q B P^T, Q^T applied to the right-hand sides, the
    // least-squares problems of B solved through its singular values (small
    // ones cut), and P applied to their solutions.
    const int ldb = std::max(rowsOfA, n), k = std::min(rowsOfA, n);
    const char left = 'Q', right = 'P', side = 'L', transposed = 'T', plain = 'N';
    const char shape = rowsOfA >= n ? 'U' : 'L';
    // The library's size of the subproblems its divide and conquer solves
    // directly, and the work its solver asks for at that size.
    const int smallest = 25;
    const int levels = std::max(static_cast<int>(std::log2(k / (smallest + 1.0))) + 1, 0);
    const std::size_t solverWork = static_cast<std::size_t>(9) * k + 2 * static_cast<std::size_t>(k) * smallest
                                   + 8 * static_cast<std::size_t>(k) * levels
                                   + static_cast<std::size_t>(k) * count + (smallest + 1) * (smallest + 1);
    int lwork = -1, info = 0, rank = 0;
    double sizes[3] = {0.0, 0.0, 0.0};
    std::vector<double> d, e, tauq, taup;
    try {
        d.resize(k);
        e.resize(k);
        tauq.resize(k);
        taup.resize(k);
        iwork.resize(static_cast<std::size_t>(3) * k * levels + 11 * static_cast<std::size_t>(k));
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return 0;
    }
    dgebrd_(&rowsOfA, &n, am.data(), &rowsOfA, d.data(), e.data(), tauq.data(), taup.data(), &sizes[0], &lwork,
            &info);
    dormbr_(&left, &side, &transposed, &rowsOfA, &count, &n, am.data(), &rowsOfA, tauq.data(), bm.data(), &ldb,
            &sizes[1], &lwork, &info);
    dormbr_(&right, &side, &plain, &n, &count, &rowsOfA, am.data(), &rowsOfA, taup.data(), bm.data(), &ldb,
            &sizes[2], &lwork, &info);
    if (!Work(work, static_cast<int>(std::max({sizes[0], sizes[1], sizes[2], static_cast<double>(solverWork)})) + 1))
        return 0;
    lwork = static_cast<int>(work.size());

    dgebrd_(&rowsOfA, &n, am.data(), &rowsOfA, d.data(), e.data(), tauq.data(), taup.data(), work.data(), &lwork,
            &info);
    ShowInfoMsg(10);
    dormbr_(&left, &side, &transposed, &rowsOfA, &count, &n, am.data(), &rowsOfA, tauq.data(), bm.data(), &ldb,
            work.data(), &lwork, &info);
    ShowInfoMsg(11);
    dlalsd_(&shape, &smallest, &k, &count, d.data(), e.data(), bm.data(), &ldb, &cut, &rank, work.data(),
            iwork.data(), &info);
    if (info != 0) {
        ShowErrorMsg(56);
        return 0;
    }
    ShowInfoMsg(9);
    dormbr_(&right, &side, &plain, &n, &count, &rowsOfA, am.data(), &rowsOfA, taup.data(), bm.data(), &ldb,
            work.data(), &lwork, &info);
    for (int j = 0; j < count; ++j)
        std::copy(bm.data() + static_cast<std::size_t>(j) * ldb, bm.data() + static_cast<std::size_t>(j) * ldb + n,
                  x + static_cast<std::size_t>(j) * n);
    ProgressUpdate(80);
    return 1;
}

int SvdBackSubstitute(double** u, const double* w, double** v, int m, int n, const double* b, double* x)
{
    std::vector<double> t;
    if (!Work(t, n)) return 0;
    // U^T b row by row: t_j = sum_i u[i][j] b_i.
    for (int i = 0; i < m; ++i) {
        const double* row = u[i];
        const double bi = b[i];
        for (int j = 0; j < n; ++j) t[j] += row[j] * bi;
    }
    for (int j = 0; j < n; ++j) t[j] = w[j] != 0.0 ? t[j] / w[j] : 0.0;
    for (int j = 0; j < n; ++j) {
        double s = 0.0;
        for (int k = 0; k < n; ++k) s += v[j][k] * t[k];
        x[j] = s;
    }
    return 1;
}

namespace {

// Up to this order Eigen's tridiagonal QR is the faster, above it LAPACK's
// divide and conquer on the optimised BLAS. Measured on one core, Eigen
// against dsyevd: 140 against 164 microseconds at order 50, even near 60,
// 0.98 against 0.63 milliseconds at 100, 0.44 against 0.08 seconds at 784.
constexpr int kLargestEigenOrderForEigen = 60;

using RowMajorMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

int EigenDecomposeByEigen(double** a, int n, double* d)
{
    RowMajorMatrix m(n, n);
    for (int i = 0; i < n; ++i) std::copy(a[i], a[i] + n, m.data() + static_cast<std::size_t>(i) * n);
    ShowInfoMsg(33);
    const Eigen::SelfAdjointEigenSolver<RowMajorMatrix> solver(m);
    if (solver.info() != Eigen::Success) {
        ShowFatalMsg(57);
        return 0;
    }
    const auto& values = solver.eigenvalues();
    const auto& vectors = solver.eigenvectors();
    for (int k = 0; k < n; ++k) {
        d[k] = values(k);
        for (int j = 0; j < n; ++j) a[k][j] = vectors(k, j);
    }
    return 1;
}

int EigenDecomposeByLapack(double** a, int n, double* d)
{
    // The symmetric matrix is the same in either order; on return column j
    // of the column-major buffer is vector j.
    std::vector<double> m(static_cast<std::size_t>(n) * n), work;
    std::vector<int> iwork;
    for (int i = 0; i < n; ++i) std::copy(a[i], a[i] + n, m.data() + static_cast<std::size_t>(i) * n);
    DenseLibraryReady();
    const char vectors = 'V', lower = 'L';
    int lwork = -1, liwork = -1, info = 0, isize = 0;
    double size = 0.0;
    dsyevd_(&vectors, &lower, &n, m.data(), &n, d, &size, &lwork, &isize, &liwork, &info);
    work.resize(static_cast<std::size_t>(size) + 1);
    iwork.resize(static_cast<std::size_t>(std::max(isize, 1)));
    lwork = static_cast<int>(work.size());
    liwork = static_cast<int>(iwork.size());
    ShowInfoMsg(33);
    dsyevd_(&vectors, &lower, &n, m.data(), &n, d, work.data(), &lwork, iwork.data(), &liwork, &info);
    if (info != 0) {
        ShowFatalMsg(57);
        return 0;
    }
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) a[k][j] = m[static_cast<std::size_t>(j) * n + k];
    return 1;
}

} // namespace

int SymmetricEigenDecompose(double** a, int n, double* d)
{
    if (n <= 0) return 1;
    try {
        if (!(n <= kLargestEigenOrderForEigen ? EigenDecomposeByEigen(a, n, d) : EigenDecomposeByLapack(a, n, d)))
            return 0;
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return 0;
    }
    ProgressUpdate(85);
    return 1;
}

void TransposeSquareMatrix(double** a, int n)
{
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) std::swap(a[i][j], a[j][i]);
}

int LuSolve(double** a, int n, double* b)
{
    if (n <= 0) return 1;
    std::vector<double> lu, scale;
    std::vector<int> pivot;
    try {
        lu.resize(static_cast<std::size_t>(n) * n);
        scale.resize(n);
        pivot.resize(n);
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        for (int j = 0; j < n; ++j) big = std::max(big, std::fabs(a[i][j]));
        if (big == 0.0) return 0;
        scale[i] = 1.0 / big;
    }
    DenseLibraryReady();
    // Every row scaled to a largest entry of about 1: plain partial pivoting
    // on the scaled rows picks the pivots that implicit pivoting picks on the
    // rows as given. Column-major: entry (i, j) at i + j n.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) lu[static_cast<std::size_t>(j) * n + i] = a[i][j] * scale[i];
    int info = 0;
    dgetrf_(&n, &n, lu.data(), &n, pivot.data(), &info);
    // A zero pivot becomes a tiny one and the solve goes on.
    for (int j = 0; j < n; ++j)
        if (lu[static_cast<std::size_t>(j) * n + j] == 0.0) lu[static_cast<std::size_t>(j) * n + j] = 1e-20;
    for (int i = 0; i < n; ++i) b[i] *= scale[i];
    const char plain = 'N';
    const int one = 1;
    dgetrs_(&plain, &n, &one, lu.data(), &n, pivot.data(), b, &n, &info);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) a[i][j] = lu[static_cast<std::size_t>(j) * n + i];
    return 1;
}

void MatrixMultiply(double** A, double** B, double** C, int n, int k, int m)
{
    for (int i = 0; i < n; ++i) {
        std::fill(C[i], C[i] + m, 0.0);
        for (int p = 0; p < k; ++p) {
            const double aip = A[i][p];
            for (int j = 0; j < m; ++j) C[i][j] += aip * B[p][j];
        }
    }
}

void DumpMatrix(double** a, int rows, int cols)
{
    std::printf("dumping matrix\n");
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) std::printf("%g\t", a[i][j]);
        std::printf("\n");
    }
}
