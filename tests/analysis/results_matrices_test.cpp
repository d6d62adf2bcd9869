// Cells of the results views that need no pass: the principal-component
// shares and the rows of one confusion column.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/analysis_views.h"
#include "analysis/results_matrices.h"
#include "engine/cases/pattern_set.h"
#include "engine/numerics/principal_components.h"

namespace {

TEST(ResultsMatrices, ComponentSharesAccumulateAndAreZeroWithoutVariance)
{
    const struct {
        std::vector<double> values;
        std::vector<double> shares;
    } cases[] = {
        {{3.0, 1.0}, {0.75, 1.0}}, {{0.0, 0.0}, {0.0, 0.0}},  // no variance: no share, and no division by 0
    };
    for (const auto& c : cases) {
        gPcaValues = c.values;
        gPcaMatrix.columns = static_cast<int>(c.values.size());
        for (int k = 0; k < gPcaMatrix.columns; ++k) {
            EXPECT_EQ(*gPcaMatrix.cell(&gPcaMatrix, k), c.values[k]);
            EXPECT_EQ(*gPcaMatrix.cell(&gPcaMatrix, gPcaMatrix.columns + k), c.shares[k]);
        }
    }
    gPcaValues.clear();
    gPcaMatrix.columns = 0;
}

TEST(ResultsMatrices, AConfusionColumnCountsTotalCorrectWrongAndUnknown)
{
    // Target class 2: 3 decoded as 1, 5 as 2, 0 as 3, 10 cases in all.
    const std::vector<std::vector<double>> m = {{4, 1, 0, 5}, {3, 5, 0, 10}, {0, 0, 2, 2}};
    const double expected[] = {10, 5, 3, 2, 3, 5, 0};
    for (int row = 0; row < 7; ++row) EXPECT_EQ(*ConfusionCellValue(row, 1, m), expected[row]) << "row " << row;
    EXPECT_EQ(*ConfusionCellValue(7, 1, m), kMissingValue);
    EXPECT_EQ(*ConfusionCellValue(0, 3, m), kMissingValue);
}

}  // namespace
