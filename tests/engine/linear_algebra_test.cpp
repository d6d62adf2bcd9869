#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/cases/block_threads.h"
#include "engine/core/memory.h"
#include "engine/numerics/linear_algebra.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/thread_count.h"

namespace {

// A row-pointer matrix that frees itself.
struct Mat {
    int rows, cols;
    double** p;
    Mat(int r, int c) : rows(r), cols(c), p(MatrixAlloc(r, c)) {}
    Mat(const std::vector<std::vector<double>>& v) : Mat(static_cast<int>(v.size()), static_cast<int>(v[0].size()))
    {
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) p[i][j] = v[i][j];
    }
    ~Mat() { MatrixFree(p, rows); }
    Mat(const Mat&) = delete;
    Mat& operator=(const Mat&) = delete;
};

struct SvdCase {
    const char* name;
    std::vector<std::vector<double>> a;
    int rank;
};

class Svd : public testing::TestWithParam<SvdCase> {};

// U diag(w) V^T gives back A; V is orthogonal; the columns of U that belong
// to a nonzero singular value are orthonormal; the number of nonzero values
// is the rank.
TEST_P(Svd, ReconstructsWithOrthogonalFactors)
{
    const SvdCase& c = GetParam();
    Mat a(c.a);
    const int m = a.rows, n = a.cols;
    std::vector<double> w(n);
    Mat v(n, n);
    ASSERT_EQ(SvdDecompose(a.p, m, n, w.data(), v.p), 1);
    const double scale = *std::max_element(w.begin(), w.end());
    int rank = 0;
    for (double s : w) {
        EXPECT_GE(s, 0.0);
        if (s > 1e-12 * scale) ++rank;
    }
    EXPECT_EQ(rank, c.rank);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k) s += a.p[i][k] * w[k] * v.p[j][k];
            EXPECT_NEAR(s, c.a[i][j], 1e-12 * std::max(1.0, scale)) << i << "," << j;
        }
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            double vv = 0.0, uu = 0.0;
            for (int i = 0; i < n; ++i) vv += v.p[i][j] * v.p[i][k];
            for (int i = 0; i < m; ++i) uu += a.p[i][j] * a.p[i][k];
            EXPECT_NEAR(vv, j == k ? 1.0 : 0.0, 1e-12);
            if (w[j] > 1e-12 * scale && w[k] > 1e-12 * scale) {
                EXPECT_NEAR(uu, j == k ? 1.0 : 0.0, 1e-12);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Matrices, Svd,
                         testing::Values(SvdCase{"one", {{-3.0}}, 1}, SvdCase{"tall", {{1, 2}, {3, 4}, {5, 6}}, 2},
                                         SvdCase{"rank_deficient", {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}, 2},
                                         SvdCase{"duplicate_columns", {{1, 1, 0}, {2, 2, 1}, {3, 3, 0}, {4, 4, 1}}, 2},
                                         SvdCase{"fewer_rows_than_columns", {{1, 0, 2, -1}, {0, 3, 1, 1}}, 2},
                                         SvdCase{"zero", {{0, 0}, {0, 0}}, 0},
                                         SvdCase{"diagonal", {{3, 0, 0}, {0, -2, 0}, {0, 0, 1}}, 3}),
                         [](const testing::TestParamInfo<SvdCase>& info) { return info.param.name; });

TEST(Svd, SingularValuesOfAKnownMatrixAndTheMinimumNormSolution)
{
    // [[1, 1], [1, 1]] has singular values 2 and 0. With the zero value
    // dropped, the least-squares solution of x1 + x2 = 2 of least norm is (1, 1).
    Mat a({{1, 1}, {1, 1}});
    std::vector<double> w(2), x(2, -7.0);
    Mat v(2, 2);
    ASSERT_EQ(SvdDecompose(a.p, 2, 2, w.data(), v.p), 1);
    std::sort(w.begin(), w.end());
    EXPECT_NEAR(w[1], 2.0, 1e-14);
    EXPECT_NEAR(w[0], 0.0, 1e-14);

    Mat b2({{1, 1}, {1, 1}});
    std::vector<double> w2(2);
    ASSERT_EQ(SvdDecompose(b2.p, 2, 2, w2.data(), v.p), 1);
    for (double& s : w2)
        if (s < 1e-12) s = 0.0;
    const double b[2] = {2.0, 2.0};
    ASSERT_EQ(SvdBackSubstitute(b2.p, w2.data(), v.p, 2, 2, b, x.data()), 1);
    EXPECT_NEAR(x[0], 1.0, 1e-12);
    EXPECT_NEAR(x[1], 1.0, 1e-12);
}

TEST(Svd, BackSubstitutionSolvesAnOverdeterminedSystemInTheLeastSquaresSense)
{
    // y = 2 + 3 t fitted to four points exactly on the line plus symmetric noise.
    const std::vector<double> t = {0, 1, 2, 3}, y = {2.1, 4.9, 8.1, 10.9};
    Mat a(4, 2);
    for (int i = 0; i < 4; ++i) a.p[i][0] = 1.0, a.p[i][1] = t[i];
    std::vector<double> w(2), x(2);
    Mat v(2, 2);
    ASSERT_EQ(SvdDecompose(a.p, 4, 2, w.data(), v.p), 1);
    ASSERT_EQ(SvdBackSubstitute(a.p, w.data(), v.p, 4, 2, y.data(), x.data()), 1);
    // The normal equations: n = 4, sum t = 6, sum t^2 = 14, sum y = 26, sum t y = 53.8.
    const double slope = (4 * 53.8 - 6 * 26.0) / (4 * 14.0 - 36.0), intercept = (26.0 - slope * 6.0) / 4.0;
    EXPECT_NEAR(x[0], intercept, 1e-12);
    EXPECT_NEAR(x[1], slope, 1e-12);
}

struct LeastSquaresCase {
    const char* name;
    int rows, cols;
};

class LeastSquares : public testing::TestWithParam<LeastSquaresCase> {};

// The solve that never forms U gives the minimum-norm solutions the full
// decomposition and its back-substitution give, for several right-hand
// sides at once, leaves the matrix as it was, and gives the same bits on a
// second run. The last column repeats the first, so the matrix is rank
// deficient and the cut of small singular values matters; the tall case
// has enough rows for the blocked QR reduction.
TEST_P(LeastSquares, MatchesTheFullDecompositionWithoutFormingU)
{
    const LeastSquaresCase& c = GetParam();
    const int m = c.rows, n = c.cols, count = 2;
    Mat a(m, n), copy(m, n);
    std::vector<double> b(static_cast<std::size_t>(count) * m);
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j + 1 < n; ++j) a.p[i][j] = std::sin(1.3 * i + 0.7 * j * j) + 0.1 * j;
        a.p[i][n - 1] = a.p[i][0];
        for (int j = 0; j < n; ++j) copy.p[i][j] = a.p[i][j];
        b[i] = std::cos(0.9 * i);
        b[m + i] = a.p[i][1] - 2.0 * a.p[i][0];
    }
    // The columns are sums of three functions of the row (sin, cos, 1): past
    // three, the singular values are rounding noise, up to about 1e-12 of
    // the largest at 50,000 rows, and all are cut.
    const double cut = 1e-9;
    std::vector<double> x(static_cast<std::size_t>(count) * n), again(x.size());
    ASSERT_EQ(SvdLeastSquares(a.p, m, n, b.data(), count, cut, x.data()), 1);
    ASSERT_EQ(SvdLeastSquares(a.p, m, n, b.data(), count, cut, again.data()), 1);
    EXPECT_EQ(x, again);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) ASSERT_EQ(a.p[i][j], copy.p[i][j]);

    std::vector<double> w(n);
    Mat v(n, n);
    ASSERT_EQ(SvdDecompose(copy.p, m, n, w.data(), v.p), 1);
    const double largest = *std::max_element(w.begin(), w.end());
    for (double& s : w)
        if (s <= cut * largest) s = 0.0;
    for (int r = 0; r < count; ++r) {
        std::vector<double> expected(n);
        ASSERT_EQ(SvdBackSubstitute(copy.p, w.data(), v.p, m, n, b.data() + r * m, expected.data()), 1);
        double scale = 0.0;
        for (double e : expected) scale = std::max(scale, std::fabs(e));
        for (int j = 0; j < n; ++j) EXPECT_NEAR(x[r * n + j], expected[j], 1e-10 * scale) << r << "," << j;
    }
    // The repeated column shares its weight with the first.
    EXPECT_NEAR(x[0], x[n - 1], 1e-10);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LeastSquares,
                         testing::Values(LeastSquaresCase{"tall", 40, 5}, LeastSquaresCase{"blocked", 3000, 6},
                                         LeastSquaresCase{"blocked_twice", 50000, 6}, LeastSquaresCase{"wide", 3, 6}),
                         [](const testing::TestParamInfo<LeastSquaresCase>& info) { return info.param.name; });

// The tall solves factorise groups of rows on every core: one thread and
// several give the same bits, with one level of groups and with two (the
// groups' triangles being regrouped), with several right-hand sides.
TEST(LeastSquares, GivesTheSameBitsOnAnyNumberOfThreads)
{
    struct Shape {
        const char* name;
        int rows, cols;
    };
    for (const Shape& shape : {Shape{"one_level", 9000, 51}, Shape{"two_levels", 60000, 6}}) {
        SCOPED_TRACE(shape.name);
        const int m = shape.rows, n = shape.cols, count = 3;
        Mat a(m, n);
        std::vector<double> b(static_cast<std::size_t>(count) * m);
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < n; ++j) a.p[i][j] = std::exp(-std::fabs(std::sin(0.37 * i + 1.1 * j)) * (1 + j % 5));
            for (int r = 0; r < count; ++r) b[static_cast<std::size_t>(r) * m + i] = std::sin(0.01 * i * (r + 1));
        }
        std::vector<double> x[3];
        const int threads[] = {1, 3, 8};
        for (int k = 0; k < 3; ++k) {
            x[k].assign(static_cast<std::size_t>(count) * n, -1.0);
            const ThreadCount on(threads[k]);
            EXPECT_EQ(SvdLeastSquares(a.p, m, n, b.data(), count, 1e-12, x[k].data()), 1);
        }
        EXPECT_EQ(x[1], x[0]);
        EXPECT_EQ(x[2], x[0]);
    }
}

// The status line names each phase of the decomposition as it starts: the
// bidiagonal reduction (8), the right-hand (9) and left-hand (10)
// transformations, the diagonalisation (11). The full decomposition forms
// both sets of transformations before it diagonalises; the least-squares
// solve applies the left-hand ones to the right-hand sides first and the
// right-hand ones to the solutions last.
TEST(Svd, EachPhaseIsNamedInTheStatusLineAsItStarts)
{
    struct Shape {
        const char* name;
        int rows, cols;
    };
    for (const Shape& shape : {Shape{"tall", 7, 3}, Shape{"wide", 2, 5}, Shape{"blocked", 2000, 3}}) {
        SCOPED_TRACE(shape.name);
        const int m = shape.rows, n = shape.cols;
        Mat a(m, n);
        std::vector<double> b(m), x(n), w(n);
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < n; ++j) a.p[i][j] = std::sin(0.9 * i + 1.7 * j) + (i == j ? 2.0 : 0.0);
            b[i] = std::cos(0.4 * i);
        }
        {
            SinkRecorder rec;
            ASSERT_EQ(SvdLeastSquares(a.p, m, n, b.data(), 1, 1e-12, x.data()), 1);
            EXPECT_EQ(rec.Numbers(), (std::vector<int>{8, 10, 11, 9}));
        }
        Mat v(n, n);
        SinkRecorder rec;
        ASSERT_EQ(SvdDecompose(a.p, m, n, w.data(), v.p), 1);
        EXPECT_EQ(rec.Numbers(), (std::vector<int>{8, 9, 10, 11}));
    }
}

struct EigenCase {
    const char* name;
    std::vector<std::vector<double>> a;
    std::vector<double> values;  // sorted
};

class Eigen : public testing::TestWithParam<EigenCase> {};

// The second-difference matrix of order n: eigenvalues 2 - 2 cos(k pi / (n + 1)).
EigenCase SecondDifference(const char* name, int n)
{
    EigenCase c{name, std::vector<std::vector<double>>(n, std::vector<double>(n, 0.0)), {}};
    for (int i = 0; i < n; ++i) {
        c.a[i][i] = 2.0;
        if (i > 0) c.a[i][i - 1] = c.a[i - 1][i] = -1.0;
        c.values.push_back(2.0 - 2.0 * std::cos((i + 1) * M_PI / (n + 1)));
    }
    return c;
}

// 3 I minus the all-ones matrix of order n: 3 - n once, 3 n - 1 times.
EigenCase ThreeLessOnes(const char* name, int n)
{
    EigenCase c{name, std::vector<std::vector<double>>(n, std::vector<double>(n, -1.0)), {3.0 - n}};
    for (int i = 0; i < n; ++i) c.a[i][i] = 2.0;
    c.values.resize(n, 3.0);
    return c;
}

TEST_P(Eigen, VectorsAreOrthonormalAndSatisfyTheEquation)
{
    const EigenCase& c = GetParam();
    Mat a(c.a);
    const int n = a.rows;
    std::vector<double> d(n);
    ASSERT_EQ(SymmetricEigenDecompose(a.p, n, d.data()), 1);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            double av = 0.0;
            for (int k = 0; k < n; ++k) av += c.a[i][k] * a.p[k][j];
            EXPECT_NEAR(av, d[j] * a.p[i][j], 1e-12);
        }
        for (int k = 0; k < n; ++k) {
            double dot = 0.0;
            for (int i = 0; i < n; ++i) dot += a.p[i][j] * a.p[i][k];
            EXPECT_NEAR(dot, j == k ? 1.0 : 0.0, 1e-12);
        }
    }
    std::sort(d.begin(), d.end());
    for (int j = 0; j < n; ++j) EXPECT_NEAR(d[j], c.values[j], 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Matrices, Eigen,
                         testing::Values(EigenCase{"one", {{5.0}}, {5.0}}, EigenCase{"two", {{2, 1}, {1, 2}}, {1, 3}},
                                         EigenCase{"repeated", {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, {2, 2, 2}},
                                         // 3 I minus the all-ones matrix: eigenvalues 0, 3, 3.
                                         EigenCase{"repeated_full", {{2, -1, -1}, {-1, 2, -1}, {-1, -1, 2}}, {0, 3, 3}},
                                         EigenCase{"tridiagonal",
                                                   {{2, -1, 0, 0}, {-1, 2, -1, 0}, {0, -1, 2, -1}, {0, 0, -1, 2}},
                                                   // 2 - 2 cos(k pi / 5)
                                                   {2 - 2 * std::cos(M_PI / 5), 2 - 2 * std::cos(2 * M_PI / 5),
                                                    2 - 2 * std::cos(3 * M_PI / 5), 2 - 2 * std::cos(4 * M_PI / 5)}},
                                         // Orders past the one where the decomposition changes library.
                                         SecondDifference("tridiagonal_large", 90),
                                         ThreeLessOnes("repeated_large", 70)),
                         [](const testing::TestParamInfo<EigenCase>& info) { return info.param.name; });

TEST(LuSolve, SolvesSystemsAndRefusesAZeroRow)
{
    Mat one(std::vector<std::vector<double>>{{2.0}});
    double b1[1] = {4.0};
    EXPECT_EQ(LuSolve(one.p, 1, b1), 1);
    EXPECT_DOUBLE_EQ(b1[0], 2.0);

    // Needs a row exchange (zero first pivot); solution (1, -2, 3).
    const std::vector<std::vector<double>> m = {{0, 2, 1}, {1, 1, 1}, {2, 1, -1}};
    Mat a(m);
    double b[3] = {-1.0, 2.0, -3.0};
    EXPECT_EQ(LuSolve(a.p, 3, b), 1);
    EXPECT_NEAR(b[0], 1.0, 1e-14);
    EXPECT_NEAR(b[1], -2.0, 1e-14);
    EXPECT_NEAR(b[2], 3.0, 1e-14);

    Mat zero({{1, 2}, {0, 0}});
    double bz[2] = {3.0, 4.0};
    EXPECT_EQ(LuSolve(zero.p, 2, bz), 0);
    EXPECT_EQ(bz[0], 3.0);
    EXPECT_EQ(bz[1], 4.0);
    EXPECT_EQ(zero.p[0][1], 2.0);
}

TEST(LinearAlgebraHelpers, PythagTransposeAndMultiply)
{
    EXPECT_DOUBLE_EQ(Pythag(3.0, 4.0), 5.0);
    EXPECT_DOUBLE_EQ(Pythag(0.0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(Pythag(1e300, 1e300), 1e300 * std::sqrt(2.0));  // no overflow
    EXPECT_DOUBLE_EQ(Square(-3.0), 9.0);

    Mat one(std::vector<std::vector<double>>{{7.0}});
    TransposeSquareMatrix(one.p, 1);
    EXPECT_EQ(one.p[0][0], 7.0);
    Mat t({{1, 2}, {3, 4}});
    TransposeSquareMatrix(t.p, 2);
    EXPECT_EQ(t.p[0][1], 3.0);
    EXPECT_EQ(t.p[1][0], 2.0);

    Mat a({{1, 2, 3}, {4, 5, 6}}), b({{1, 0}, {0, 1}, {1, 1}}), c(2, 2);
    MatrixMultiply(a.p, b.p, c.p, 2, 3, 2);
    EXPECT_EQ(c.p[0][0], 4.0);
    EXPECT_EQ(c.p[0][1], 5.0);
    EXPECT_EQ(c.p[1][0], 10.0);
    EXPECT_EQ(c.p[1][1], 11.0);
}

}  // namespace
