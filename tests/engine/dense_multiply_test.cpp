// The matrix product of the blocked passes, on whichever kernels this
// processor runs it (AVX-512 tiles where it has them, else AVX2 tiles, else
// the library's), and on each tile set the processor has: every stored
// layout, edge shapes, strided results, and the two betas the passes use,
// against the plain sum within its rounding bound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "engine/numerics/dense_library.h"

namespace {

struct Shape {
    int m, n, k;
};

// Vector and small shapes, which the tiles hand to Eigen; then large ones
// with part-filled tiles at every edge (of 21, 12, 5 and 3 columns, of 1,
// 2 and 3 rows, and a shared dimension that is no multiple of 8), tall and
// wide ones; the last spans two blocks of rows, of columns and of the
// shared dimension.
const Shape kShapes[] = {{1, 1, 1},      {1, 7, 3},     {5, 1, 9},     {3, 4, 0},      {17, 13, 29},
                         {64, 33, 8},    {40, 45, 20},  {18, 19, 17},  {613, 23, 41},  {22, 611, 43},
                         {256, 300, 37}, {97, 389, 259}};

// Every shape, layout, alpha and beta against the plain sum on the path the
// products run on now.
void ExpectEveryLayoutAndBetaMatchesThePlainSum()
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

TEST(DenseMultiply, EveryLayoutAndBetaMatchesThePlainSum) { ExpectEveryLayoutAndBetaMatchesThePlainSum(); }

// Each tile set, where the processor has it, chosen in place of the widest.
class TileSet : public testing::TestWithParam<DenseProducts> {
protected:
    void SetUp() override
    {
        if (!DenseUseProducts(GetParam()))
            GTEST_SKIP() << "this processor (or build) lacks the instructions of " << Name();
    }
    void TearDown() override { DenseUseWidestProducts(); }
    const char* Name() const { return GetParam() == DenseProducts::kAvx512Tiles ? "AVX-512 tiles" : "AVX2 tiles"; }
};

TEST_P(TileSet, EveryShapeLayoutAndBetaMatchesThePlainSum)
{
    ASSERT_STREQ(DenseProductPathName(), Name());
    ExpectEveryLayoutAndBetaMatchesThePlainSum();
}

// The bits depend on the values and the shapes only: the same product from
// buffers that lie elsewhere (off the cache line) and on another thread,
// and the same as the other tile set gives (both take the same blocks of
// the shared dimension), here against the bits of the first set run.
TEST_P(TileSet, GivesTheSameBitsWhereverTheBuffersLieAndOnAnyThread)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const int m = 130, n = 301, k = 517;
    std::vector<double> a(static_cast<std::size_t>(m) * k + 1), b(static_cast<std::size_t>(n) * k + 1);
    for (double& x : a) x = u(gen);
    for (double& x : b) x = u(gen);
    const auto product = [&](int shift) {
        // The operands copied one double on, the result one double on.
        std::vector<double> as(a.size() + 1), bs(b.size() + 1), c(static_cast<std::size_t>(m) * n + 1, 0.0);
        std::copy(a.begin(), a.end(), as.begin() + shift);
        std::copy(b.begin(), b.end(), bs.begin() + shift);
        DenseMultiply(false, true, m, n, k, 1.0, as.data() + shift, k, bs.data() + shift, k, 0.0, c.data() + shift,
                      n);
        DenseMultiply(true, false, m, n, k, -0.5, as.data() + shift, m, bs.data() + shift, n, 1.0, c.data() + shift,
                      n);
        return std::vector<double>(c.begin() + shift, c.begin() + shift + static_cast<long>(m) * n);
    };
    const std::vector<double> here = product(0);
    std::vector<double> shifted, elsewhere;
    std::thread([&] { elsewhere = product(0); }).join();
    shifted = product(1);
    EXPECT_EQ(std::memcmp(here.data(), shifted.data(), here.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(here.data(), elsewhere.data(), here.size() * sizeof(double)), 0);
    static std::vector<double> firstSet;
    if (firstSet.empty()) firstSet = here;
    else EXPECT_EQ(std::memcmp(here.data(), firstSet.data(), here.size() * sizeof(double)), 0);
}

INSTANTIATE_TEST_SUITE_P(Products, TileSet, testing::Values(DenseProducts::kAvx512Tiles, DenseProducts::kAvx2Tiles),
                         [](const testing::TestParamInfo<DenseProducts>& info) {
                             return info.param == DenseProducts::kAvx512Tiles ? "Avx512" : "Avx2";
                         });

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
