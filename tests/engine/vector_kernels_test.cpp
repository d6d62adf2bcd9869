// The kernels run in whichever version suits this processor (AVX2 with fused
// multiply-add where it has them); each must agree with the straightforward
// formula, as the plain build computes it, to 1e-12 relative.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/network/forward_pass.h"
#include "engine/network/unit_functions.h"
#include "engine/numerics/gradient_kernels.h"
#include "engine/numerics/vector_kernels.h"
#include "tests/support/net_builder.h"

namespace {

void ExpectClose(double actual, double expected, double relative, const char* what, int index)
{
    EXPECT_LE(std::fabs(actual - expected), relative * std::fabs(expected)) << what << " " << index;
}

TEST(VectorKernels, ExponentialMatchesTheLibraryOverItsRange)
{
    for (double x = -700.0; x <= 700.0; x += 0.37) ExpectClose(ExpKernel(x), std::exp(x), 1e-15, "exp", int(x));
    EXPECT_EQ(ExpKernel(0.0), 1.0);
}

TEST(VectorKernels, LogisticLayerMatchesThePlainFormula)
{
    std::vector<double> x;
    for (double v = -120.0; v <= 120.0; v += 0.731) x.push_back(v);
    x.push_back(0.0);
    std::vector<double> y = x;
    KernelLogisticLayer(y.data(), static_cast<int>(y.size()));
    for (std::size_t j = 0; j < x.size(); ++j) {
        const double plain = x[j] > 100.0 ? 1.0 : x[j] < -100.0 ? 0.0 : 1.0 / (1.0 + std::exp(-x[j]));
        ExpectClose(y[j], plain, 1e-12, "logistic", static_cast<int>(j));
    }
    double odd[3] = {NAN, 1e300, -1e300};
    KernelLogisticLayer(odd, 3);
    EXPECT_TRUE(std::isnan(odd[0]));
    EXPECT_EQ(odd[1], 1.0);
    EXPECT_EQ(odd[2], 0.0);
}

// The divergence test of a block's deltas: a value beyond the bound, an
// infinity or a NaN of either sign anywhere in a run (its vector part or
// its tail), and nothing else, makes the verdict; as one case's check says.
TEST(VectorKernels, AnyBeyondFindsEveryDivergedValueAndNothingElse)
{
    const double limit = grad::kDeltaLimit;
    const struct {
        double value;
        bool beyond;
    } kValues[] = {
        {0.0, false},
        {-0.0, false},
        {limit, false},
        {-limit, false},
        {std::nextafter(limit, INFINITY), true},
        {-std::nextafter(limit, INFINITY), true},
        {1e300, true},
        {INFINITY, true},
        {-INFINITY, true},
        {NAN, true},
        {-NAN, true},
        {4.9e-324, false},
    };
    for (std::size_t n : {64, 67, 100, 1001})
        for (const auto& v : kValues)
            for (std::size_t at : {std::size_t(0), n / 2, n - 2, n - 1}) {
                std::vector<double> run(n, 0.5);
                run[at] = v.value;
                EXPECT_EQ(KernelAnyBeyond(run.data(), n, limit), v.beyond) << v.value << " at " << at << " of " << n;
                EXPECT_EQ(grad::AnyDiverged(run.data(), n), v.beyond) << v.value << " at " << at << " of " << n;
                EXPECT_EQ(grad::AnyDiverged(run.data() + n - 8, 8), grad::Diverged(v.value) && at >= n - 8);
            }
    std::vector<double> within(500, -limit);
    EXPECT_FALSE(KernelAnyBeyond(within.data(), within.size(), limit));
    EXPECT_FALSE(KernelAnyBeyond(within.data(), 0, limit));
}

TEST(VectorKernels, MomentumAndGradientLayersMatchThePlainFormulas)
{
    std::mt19937 gen(9);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : {1, 3, 10, 17}) {
        const int units = 5;
        std::vector<double> w(units * n), p(units * (n + 1)), t(units), x(n), d(units), g(units * (n + 1));
        for (auto* v : {&w, &p, &t, &x, &d, &g})
            for (double& e : *v) e = u(gen);
        std::vector<double> w2 = w, p2 = p, t2 = t, g2 = g;
        const double mu = 0.3, eta = 0.1;
        KernelMomentumLayer(w.data(), p.data(), t.data(), x.data(), d.data(), n, units, mu, eta);
        KernelGradientLayer(g.data(), x.data(), d.data(), n, units);
        for (int j = 0; j < units; ++j) {
            for (int i = 0; i < n; ++i) {
                const double c = mu * p2[j * (n + 1) + i] + eta * d[j] * x[i];
                ExpectClose(p[j * (n + 1) + i], c, 1e-12, "change", i);
                ExpectClose(w[j * n + i], w2[j * n + i] + c, 1e-12, "weight", i);
                ExpectClose(g[j * (n + 1) + i], g2[j * (n + 1) + i] - d[j] * x[i], 1e-12, "gradient", i);
            }
            const double c = mu * p2[j * (n + 1) + n] - eta * d[j];
            ExpectClose(t[j], t2[j] + c, 1e-12, "threshold", j);
            ExpectClose(g[j * (n + 1) + n], g2[j * (n + 1) + n] + d[j], 1e-12, "threshold gradient", j);
        }
    }
}

// Every product rounded, then the sum in index order, whatever the
// processor: the layer kernel and the single dot product give exactly the
// plain formula, for row counts that use the four-row blocks, the rows left
// over, and row lengths with every kind of run.
TEST(VectorKernels, DotProductsAreExactlyThePlainSums)
{
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (int n : {1, 2, 3, 4, 5, 7, 10, 17}) {
        for (int units : {1, 3, 4, 9}) {
            std::vector<double> w(units * n), x(n), t(units), out(units);
            for (auto* v : {&w, &x, &t})
                for (double& e : *v) e = u(gen);
            KernelLinearPspLayer(w.data(), n, units, x.data(), t.data(), out.data());
            for (int j = 0; j < units; ++j) {
                double s = 0.0;
                for (int i = 0; i < n; ++i) {
                    const volatile double product = w[j * n + i] * x[i];  // rounded on its own
                    s += product;
                }
                EXPECT_EQ(KernelDot(w.data() + j * n, x.data(), n), s) << n << " " << j;
                EXPECT_EQ(out[j], s - t[j]) << n << " " << units << " " << j;
            }
        }
    }
}

TEST(VectorKernels, ForwardPassOfALogisticNetworkMatchesThePlainFormulas)
{
    Network net = BuildChain({{10}, {20, kPspLinear, kActLogistic}, {1, kPspLinear, kActLogistic}});
    std::mt19937 gen(4);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    for (int l = 1; l < 3; ++l) {
        for (double& w : net.layers[l].connections[l - 1].weights) w = u(gen);
        for (double& t : net.layers[l].thresholds) t = u(gen);
    }
    for (double& x : net.layers[0].outputs) x = u(gen);
    ASSERT_EQ(NetForward(net), 1);
    std::vector<double> in = net.layers[0].outputs;
    for (int l = 1; l < 3; ++l) {
        const Layer& layer = net.layers[l];
        std::vector<double> out(layer.units);
        for (int j = 0; j < layer.units; ++j) {
            double s = 0.0;
            for (std::size_t i = 0; i < in.size(); ++i) s += layer.connections[l - 1].Row(j)[i] * in[i];
            out[j] = 1.0 / (1.0 + std::exp(-(s - layer.thresholds[j])));
            ExpectClose(layer.outputs[j], out[j], 1e-12, "unit", j);
        }
        in = out;
    }
}

}  // namespace
