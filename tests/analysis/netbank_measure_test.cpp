// A network entering the network set is measured on the data first: its
// errors and, for a nominal first output, its classification rates.
#include <gtest/gtest.h>

#include "analysis/run_results.h"
#include "tests/support/netbank_fixture.h"
#include "tests/support/pass_through.h"

namespace {

struct NetbankMeasure : NetbankFixture {
    void TearDown() override
    {
        ResetRunResults();
        gCurrentPatternSet.reset();
        gClassOutput = 0;
        NetbankFixture::TearDown();
    }
};

TEST_F(NetbankMeasure, AnAddedEntryCarriesTheErrorsAndRatesOfAFreshPass)
{
    gCurrentNetwork = passthrough::MakeNet({2});
    // Training: one right, one wrong; verification: one right; test: no class named.
    gCurrentPatternSet = passthrough::MakeSet(
        *gCurrentNetwork, {2}, {{0.9, 0.1, 1}, {0.9, 0.1, 2}, {0.1, 0.9, 2}, {0.6, 0.6, 1}}, {0, 0, 1, 2});
    gTrainingError = 123.0;  // left by an earlier run; the pass replaces it
    ASSERT_EQ(NetbankAddCurrent(nullptr), 1);
    ASSERT_EQ(Set().count, 1);
    EXPECT_EQ(Set().performance1[0], 0.5);
    EXPECT_EQ(Set().performance2[0], 1.0);
    EXPECT_EQ(Set().performance3[0], 0.0);
    // Mean squared unit errors 0.01 (right) and 0.81 (wrong) over the two training cases.
    EXPECT_DOUBLE_EQ(Set().trainingError[0], std::sqrt((0.01 + 0.81) / 2));
}

}  // namespace
