// The matrix product of the blocked passes, on whichever kernels this
// processor runs it (AVX-512 ones where it has them, else the library's):
// every stored layout, edge shapes, strided results, and the two betas the
// passes use, against the plain sum within its rounding bound.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/numerics/dense_library.h"

namespace {

struct Shape {
    int m, n, k;
};

// Vector and small shapes, which the AVX-512 kernels hand to Eigen; then
// large ones with part-filled tiles at every edge (of 21, 12 and 5
// columns, of 1 row, and a shared dimension that is no multiple of 8); the
// last spans two blocks of rows, of columns and of the shared dimension.
const Shape kShapes[] = {{1, 1, 1},   {1, 7, 3},    {5, 1, 9},      {3, 4, 0},     {17, 13, 29},
                         {64, 33, 8}, {40, 45, 20}, {256, 300, 37}, {97, 389, 259}};

TEST(DenseMultiply, EveryLayoutAndBetaMatchesThePlainSum)
{
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const double eps = std::numeric_limits<double>::epsilon();
    for (const Shape& s : kShapes)
        for (int layout = 0; layout < 4; ++layout)
            for (double beta : {0.0, 1.0})
                for (double alpha : {1.0, -1.0}) {
                    const bool transA = layout & 1, transB = layout & 2;
                    // Stored with a padded row each, as a block's rows may be.
                    const int lda = (transA ? s.m : s.k) + 2, ldb = (transB ? s.k : s.n) + 1, ldc = s.n + 3;
                    std::vector<double> a(static_cast<std::size_t>(transA ? s.k : s.m) * lda);
                    std::vector<double> b(static_cast<std::size_t>(transB ? s.n : s.k) * ldb);
                    std::vector<double> c(static_cast<std::size_t>(s.m) * ldc);
                    for (double& x : a) x = u(gen);
                    for (double& x : b) x = u(gen);
                    for (double& x : c) x = u(gen);
                    // A beta of 0 ignores what C held, even a NaN.
                    if (beta == 0.0) c[0] = std::numeric_limits<double>::quiet_NaN();
                    const std::vector<double> before = c;
                    DenseMultiply(transA, transB, s.m, s.n, s.k, alpha, a.data(), lda, b.data(), ldb, beta, c.data(),
                                  ldc);
                    const auto A = [&](int i, int p) { return transA ? a[p * lda + i] : a[i * lda + p]; };
                    const auto B = [&](int p, int j) { return transB ? b[j * ldb + p] : b[p * ldb + j]; };
                    for (int i = 0; i < s.m; ++i) {
                        for (int j = 0; j < s.n; ++j) {
                            double sum = 0.0, magnitude = 0.0;
                            for (int p = 0; p < s.k; ++p) {
                                sum += A(i, p) * B(p, j);
                                magnitude += std::fabs(A(i, p) * B(p, j));
                            }
                            const double old = beta == 0.0 ? 0.0 : before[i * ldc + j];
                            const double expected = alpha * sum + old;
                            const double bound = 2.0 * (s.k + 2) * eps * (magnitude + std::fabs(old));
                            ASSERT_LE(std::fabs(c[i * ldc + j] - expected), bound)
                                << s.m << "x" << s.n << "x" << s.k << " layout " << layout << " beta " << beta << " at "
                                << i << "," << j;
                        }
                        // The padding past each result row is left alone.
                        for (int j = s.n; j < ldc; ++j) ASSERT_EQ(c[i * ldc + j], before[i * ldc + j]);
                    }
                }
}

TEST(DenseMultiply, AnEmptyResultWritesNothing)
{
    std::vector<double> a(4, 1.0), b(4, 1.0), c(4, 7.0);
    DenseMultiply(false, false, 0, 2, 2, 1.0, a.data(), 2, b.data(), 2, 0.0, c.data(), 2);
    DenseMultiply(false, false, 2, 0, 2, 1.0, a.data(), 2, b.data(), 2, 0.0, c.data(), 2);
    for (double x : c) EXPECT_EQ(x, 7.0);
}

// The same product twice gives the same bits: the engine's results repeat
// from run to run.
TEST(DenseMultiply, RepeatsBitForBit)
{
    std::mt19937 gen(8);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const int m = 256, n = 300, k = 784;
    std::vector<double> a(static_cast<std::size_t>(m) * k), b(static_cast<std::size_t>(n) * k);
    for (double& x : a) x = u(gen);
    for (double& x : b) x = u(gen);
    std::vector<double> first(static_cast<std::size_t>(m) * n), second(first.size());
    DenseMultiply(false, true, m, n, k, 1.0, a.data(), k, b.data(), k, 0.0, first.data(), n);
    DenseMultiply(false, true, m, n, k, 1.0, a.data(), k, b.data(), k, 0.0, second.data(), n);
    EXPECT_EQ(first, second);
}

}  // namespace
