// The row loops run in whichever version suits this processor; each must
// give exactly what the plain loop with a branch gives, at every length
// (vector bodies and their tails) and wherever the absent value stands.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/cases/pattern_set.h"
#include "engine/core/text_lines.h"
#include "engine/network/conversion_tables.h"
#include "engine/numerics/column_kernels.h"

namespace {

constexpr double M = kMissingValue;
constexpr int kLengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 50, 64};

TEST(ColumnKernels, RowHoldsFindsTheValueAtEveryPlaceAndNothingElse)
{
    EXPECT_FALSE(KernelRowHolds(nullptr, 0, M));
    for (int n : kLengths) {
        std::vector<double> row(n, 0.5);
        EXPECT_FALSE(KernelRowHolds(row.data(), n, M)) << n;
        // Near misses: the next double up, and a NaN, which equals nothing.
        row[n - 1] = std::nextafter(M, 1.0);
        row[0] = std::numeric_limits<double>::quiet_NaN();
        EXPECT_FALSE(KernelRowHolds(row.data(), n, M)) << n;
        for (int at = 0; at < n; ++at) {
            std::vector<double> hit(n, -2.0);
            hit[at] = M;
            EXPECT_TRUE(KernelRowHolds(hit.data(), n, M)) << n << " at " << at;
            // Only the first n values are read.
            EXPECT_FALSE(KernelRowHolds(hit.data(), at, M)) << n << " before " << at;
        }
    }
}

TEST(ColumnKernels, AddPresentSkipsTheAbsentValueAndAddsEveryOtherAsItIs)
{
    std::mt19937 gen(31);
    std::uniform_real_distribution<double> u(-1e3, 1e3);
    for (int n : kLengths) {
        std::vector<double> sums(n, 0.0), present(n, 0.0), plainSums(n, 0.0), plainPresent(n, 0.0);
        for (int row = 0; row < 40; ++row) {
            std::vector<double> x(n);
            for (int k = 0; k < n; ++k) {
                const int pick = static_cast<int>(gen() % 9);
                x[k] = pick == 0 ? M : pick == 1 ? -0.0 : u(gen);
            }
            if (row == 7) x[n - 1] = std::numeric_limits<double>::infinity();
            KernelAddPresent(x.data(), sums.data(), present.data(), n, M);
            for (int k = 0; k < n; ++k)
                if (x[k] != M) {
                    plainSums[k] += x[k];
                    plainPresent[k] += 1.0;
                }
        }
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(std::signbit(sums[k]), std::signbit(plainSums[k])) << n << " " << k;
            EXPECT_EQ(sums[k], plainSums[k]) << n << " " << k;
            EXPECT_EQ(present[k], plainPresent[k]) << n << " " << k;
        }
    }
}

TEST(ColumnKernels, AddAndSubtractRowsMatchThePlainLoops)
{
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : kLengths) {
        std::vector<double> x(n), mean(n), sums(n), to(n, 99.0);
        for (int k = 0; k < n; ++k) {
            x[k] = u(gen) * 1e5;
            mean[k] = u(gen);
            sums[k] = u(gen);
        }
        std::vector<double> plainSums = sums;
        for (int k = 0; k < n; ++k) plainSums[k] += x[k];
        KernelAddRow(sums.data(), x.data(), n);
        KernelSubtractRow(to.data(), x.data(), mean.data(), n);
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(sums[k], plainSums[k]) << n << " " << k;
            EXPECT_EQ(to[k], x[k] - mean[k]) << n << " " << k;
        }
    }
}

// The substitute means of many columns at once: side by side the rows are
// read in place, otherwise gathered; both give each column's own mean of
// its present training values.
TEST(ColumnKernels, MeansOfNeighbouringAndScatteredColumnsAreEachColumnsOwn)
{
    PatternSet set;
    set.variables = 70;
    set.cases = 30;
    ASSERT_EQ(PatAllocArrays(set), 1);
    std::mt19937 gen(17);
    std::uniform_real_distribution<double> u(-10.0, 10.0);
    for (int c = 0; c < set.cases; ++c) {
        for (int v = 0; v < set.variables; ++v) set.rows[c][v] = gen() % 5 == 0 ? M : u(gen);
        set.subsetCodes[c] = c % 4 == 3 ? kSubsetVerification : kSubsetTraining;
    }
    for (int c = 0; c < set.cases; ++c) set.rows[c][40] = M;  // a column with no value present: mean 0
    std::vector<int> neighbours(kMeansAtOnce), scattered;
    for (int k = 0; k < kMeansAtOnce; ++k) neighbours[k] = 3 + k;
    for (int v = set.variables - 1; v >= 0; v -= 3) scattered.push_back(v);
    for (const std::vector<int>* columns : {&neighbours, &scattered}) {
        const int count = static_cast<int>(columns->size());
        std::vector<double> means(count, -1.0);
        std::vector<double*> targets(count);
        for (int k = 0; k < count; ++k) targets[k] = &means[k];
        MissNumericMeans(set, columns->data(), targets.data(), count);
        for (int k = 0; k < count; ++k) {
            double sum = 0.0;
            int present = 0;
            for (int c = 0; c < set.cases; ++c) {
                const double x = set.rows[c][(*columns)[k]];
                if (set.subsetCodes[c] == kSubsetTraining && x != M) {
                    sum += x;
                    ++present;
                }
            }
            EXPECT_EQ(means[k], present ? sum / present : 0.0) << (*columns)[k];
        }
    }
}

}  // namespace
