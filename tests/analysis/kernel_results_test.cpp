// A kernel network built in one pass: the run results follow its weights.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/analysis_services.h"
#include "tests/support/kernel_fixture.h"

namespace {

TEST_F(KernelNetworks, AGeneralizedRegressionNetworkReproducesASmoothFunction)
{
    const auto f = [](double x) { return 0.5 + 0.4 * std::sin(2.0 * M_PI * x); };
    std::vector<std::vector<double>> rows;
    for (int c = 0; c <= 40; ++c) rows.push_back({c / 40.0, f(c / 40.0)});
    gCurrentNetwork = MakeGrnn(1, 41, 1);
    for (int u = 0; u <= 40; ++u) gCurrentNetwork->layers[1].connections[0].Row(u)[0] = u / 40.0;
    gCurrentPatternSet = MakeSet(1, rows);
    gProbabilisticSmoothing = 0.03;
    ASSERT_EQ(OnRegressionTrain(nullptr), 1);
    const LayerConnection& sums = gCurrentNetwork->layers[2].connections[1];
    for (int u = 0; u <= 40; ++u) EXPECT_EQ(sums.Row(1)[u], 1.0);  // each unit holds its own case
    // Away from the ends, where the kernel sees cases on one side only.
    for (int i = 2; i < 38; ++i) {
        const double x = (i + 0.5) / 40.0;
        Run({x, 0.0});
        EXPECT_NEAR(lastValue, f(x), 0.02) << x;
    }
    EXPECT_LT(gTrainRmsError, 0.02);
}

}  // namespace
