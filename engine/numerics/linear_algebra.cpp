#include "engine/numerics/linear_algebra.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include <Eigen/Eigenvalues>

#include "engine/cases/block_threads.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/numerics/aligned_doubles.h"
#include "engine/numerics/dense_library.h"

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

// The dense library, ready for its routines; false after message 20 when
// its work buffer cannot be had.
bool LibraryReady()
{
    if (DenseLibraryReady()) return true;
    ShowFatalMsg(20);
    return false;
}

}  // namespace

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
    if (!LibraryReady()) return 0;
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
    dbdsqr_(wide ? &lower : &upper, &k, &n, &m, &none, d.data(), e.data(), vt.data(), &n, u.data(), &m, &unused, &one,
            work.data(), &info);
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

// Rows of a tall matrix in each group of the QR reduction: at least eight
// times the columns, so that each level of the reduction leaves an eighth
// of its rows or fewer, and few enough that a group stays in the
// processor's cache while it is factorised. Depends on the columns alone,
// so the cut of the rows is the same on any number of threads.
int QrGroupRows(int n) { return std::max(512, 8 * n); }

// A group's factorisation, one set per worker: the stack of its rows
// (column-major, height x n), its right-hand sides (height x count). Each
// starts on a 64-byte boundary, so a group's sums do not depend on the
// worker whose buffers hold it.
struct QrScratch {
    AlignedDoubles stack, stackRhs, tau, work;
};

// Scratch for groups of up to `height` rows on each of `workers` threads
// (throws std::bad_alloc).
void FitQrScratch(std::vector<QrScratch>& scratch, int workers, int height, int n, int count)
{
    const int work = DenseQrWork(height, n, count);
    scratch.resize(static_cast<std::size_t>(workers));
    for (QrScratch& s : scratch) {
        s.stack.resize(static_cast<std::size_t>(height) * n);
        s.stackRhs.resize(static_cast<std::size_t>(height) * count);
        s.tau.resize(n);
        s.work.resize(static_cast<std::size_t>(work));
    }
}

// Where a factorisation leaves its n x n triangle R (entry (i, c) at
// r[i * rowStep + c * columnStep]) and the top n rows of Q^T b (entry
// (i, j) at rhs[j * rhsStride + i]).
struct QrOut {
    double* r;
    int rowStep, columnStep;
    double* rhs;
    int rhsStride;
};

// A = Q R of the rows [first, last) of a (row pointers) with their
// right-hand sides (right-hand side j of row i at b[j * ldb + i]), Q never
// formed: R and Q^T b into `out`. Reads a and b only.
void QrOfRows(const double* const* a, const double* b, int ldb, int first, int last, int n, int count, QrScratch& s,
              const QrOut& out)
{
    const int rows = last - first, h = std::max(rows, n);
    for (int c = 0; c < n; ++c) {
        double* column = s.stack.data() + static_cast<std::size_t>(c) * h;
        for (int i = 0; i < rows; ++i) column[i] = a[first + i][c];
        std::fill(column + rows, column + h, 0.0);
    }
    for (int j = 0; j < count; ++j) {
        double* column = s.stackRhs.data() + static_cast<std::size_t>(j) * h;
        const double* from = b + static_cast<std::size_t>(j) * ldb + first;
        std::copy(from, from + rows, column);
        std::fill(column + rows, column + h, 0.0);
    }
    DenseQrApply(h, n, count, s.stack.data(), s.stackRhs.data(), s.tau.data(), s.work.data());
    for (int c = 0; c < n; ++c)
        for (int i = 0; i < n; ++i)
            out.r[static_cast<std::size_t>(i) * out.rowStep + static_cast<std::size_t>(c) * out.columnStep] =
                i <= c ? s.stack[static_cast<std::size_t>(c) * h + i] : 0.0;
    for (int j = 0; j < count; ++j)
        std::copy(s.stackRhs.data() + static_cast<std::size_t>(j) * h,
                  s.stackRhs.data() + static_cast<std::size_t>(j) * h + n,
                  out.rhs + static_cast<std::size_t>(j) * out.rhsStride);
}

// Reduces the m x n least-squares problem to an n x n one with the same
// singular values and the same solutions (R and Q^T b of A = Q R, Q never
// formed; r column-major n x n, rhs n x count), by levels: the rows cut
// into groups by their number alone, each group factorised on whichever
// worker takes it, the groups' triangles and right-hand sides stacked in
// group order as the next level's rows, until one group is left. Every
// sum of a group is taken in one order on one thread, so any number of
// threads gives the same bits. Throws std::bad_alloc.
void ReduceByGroupQr(double** a, int m, int n, const double* b, int count, std::vector<double>& r,
                     std::vector<double>& rhs)
{
    const int groupRows = QrGroupRows(n);
    const int threads = BlockThreadCount();
    std::vector<QrScratch> scratch;
    std::vector<double> level, levelRhs, next, nextRhs;
    std::vector<const double*> rowsOf;
    FitQrScratch(scratch, threads, groupRows, n, count);
    // A level's rows: row pointers (into a, then into `level`, n values a
    // row) and its right-hand sides, count rows of `rows` values.
    rowsOf.assign(a, a + m);
    const double* levelB = b;
    int rows = m;
    bool firstLevel = true;
    while (rows > groupRows) {
        const int groups = (rows + groupRows - 1) / groupRows, nextRows = groups * n;
        next.resize(static_cast<std::size_t>(nextRows) * n);
        nextRhs.resize(static_cast<std::size_t>(nextRows) * count);
        const auto cut = [&](int g) { return static_cast<int>(static_cast<long long>(rows) * g / groups); };
        // The groups go in rounds, and between rounds this thread shows the
        // progress of the first level, which holds nearly all the work.
        const int perRound = threads * 4;
        for (int from = 0; from < groups; from += perRound) {
            const int to = std::min(groups, from + perRound);
            // A group's factorisation: about rows x n^2 multiply-adds, with
            // its right-hand sides.
            const double groupRows = static_cast<double>(cut(to) - cut(from));
            const PassWork work{groupRows * n * (n + count)};
            RunBlockTasks(to - from, work, [&](int t, int worker) {
                const int g = from + t;
                const QrOut out{next.data() + static_cast<std::size_t>(g) * n * n, n, 1,
                                nextRhs.data() + static_cast<std::size_t>(g) * n, nextRows};
                QrOfRows(rowsOf.data(), levelB, rows, cut(g), cut(g + 1), n, count,
                         scratch[static_cast<std::size_t>(worker)], out);
            });
            if (firstLevel) ProgressUpdate(static_cast<int>(70LL * to / groups));
        }
        firstLevel = false;
        level.swap(next);
        levelRhs.swap(nextRhs);
        rowsOf.resize(static_cast<std::size_t>(nextRows));
        for (int i = 0; i < nextRows; ++i)
            rowsOf[static_cast<std::size_t>(i)] = level.data() + static_cast<std::size_t>(i) * n;
        levelB = levelRhs.data();
        rows = nextRows;
    }
    r.assign(static_cast<std::size_t>(n) * n, 0.0);
    rhs.assign(static_cast<std::size_t>(n) * count, 0.0);
    QrOfRows(rowsOf.data(), levelB, rows, 0, rows, n, count, scratch[0], QrOut{r.data(), 1, n, rhs.data(), n});
}

}  // namespace

int SvdLeastSquares(double** a, int m, int n, const double* b, int count, double cut, double* x)
{
    if (count <= 0) return 1;
    if (m <= 0 || n <= 0) {
        std::fill(x, x + static_cast<std::size_t>(count) * std::max(n, 0), 0.0);
        return 1;
    }
    if (!LibraryReady()) return 0;
    // The problem the singular values solve: a tall matrix is first reduced
    // to its triangle, otherwise A itself in column-major order; the
    // right-hand sides as the columns of a block of max(rows, n) rows, whose
    // leading n rows become the solutions.
    ShowInfoMsg(8);
    std::vector<double> am, bm, work;
    std::vector<int> iwork;
    int rowsOfA = m;
    if (m > 2 * n + QrGroupRows(n)) {
        try {
            ReduceByGroupQr(a, m, n, b, count, am, bm);
        } catch (const std::bad_alloc&) {
            ShowFatalMsg(20);
            return 0;
        }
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
    const std::size_t solverWork = static_cast<std::size_t>(9) * k + 2 * static_cast<std::size_t>(k) * smallest +
                                   8 * static_cast<std::size_t>(k) * levels + static_cast<std::size_t>(k) * count +
                                   (smallest + 1) * (smallest + 1);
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
    dgebrd_(&rowsOfA, &n, am.data(), &rowsOfA, d.data(), e.data(), tauq.data(), taup.data(), &sizes[0], &lwork, &info);
    dormbr_(&left, &side, &transposed, &rowsOfA, &count, &n, am.data(), &rowsOfA, tauq.data(), bm.data(), &ldb,
            &sizes[1], &lwork, &info);
    dormbr_(&right, &side, &plain, &n, &count, &rowsOfA, am.data(), &rowsOfA, taup.data(), bm.data(), &ldb, &sizes[2],
            &lwork, &info);
    if (!Work(work, static_cast<int>(std::max({sizes[0], sizes[1], sizes[2], static_cast<double>(solverWork)})) + 1))
        return 0;
    lwork = static_cast<int>(work.size());

    dgebrd_(&rowsOfA, &n, am.data(), &rowsOfA, d.data(), e.data(), tauq.data(), taup.data(), work.data(), &lwork,
            &info);
    ShowInfoMsg(10);
    dormbr_(&left, &side, &transposed, &rowsOfA, &count, &n, am.data(), &rowsOfA, tauq.data(), bm.data(), &ldb,
            work.data(), &lwork, &info);
    ShowInfoMsg(11);
    dlalsd_(&shape, &smallest, &k, &count, d.data(), e.data(), bm.data(), &ldb, &cut, &rank, work.data(), iwork.data(),
            &info);
    if (info != 0) {
        ShowErrorMsg(56);
        return 0;
    }
    ShowInfoMsg(9);
    dormbr_(&right, &side, &plain, &n, &count, &rowsOfA, am.data(), &rowsOfA, taup.data(), bm.data(), &ldb, work.data(),
            &lwork, &info);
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
    if (!LibraryReady()) return 0;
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

}  // namespace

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
    if (!LibraryReady()) return 0;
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
