// Back propagation with trainable gains: the gains start at 1.0, a step
// with every gain at 1.0 is the plain step, the gains follow the error's
// slope with the weights' momentum and weight elimination, and folding them
// into the weights leaves the network's outputs as they were.
#include <cmath>
#include <vector>

#include "engine/network/forward_pass.h"
#include "engine/training/backprop.h"
#include "engine/training/gain_backprop.h"
#include "engine/training/train_arrays.h"
#include "tests/support/training_fixture.h"

namespace {

class GainBackProp : public TrainingTest {
protected:
    void TearDown() override
    {
        TrnFreeGain(nullptr);
        TrainingTest::TearDown();
    }
};

void SetGains(double value)
{
    for (auto& layer : gGains.layers) std::fill(layer.begin(), layer.end(), value);
}

// Gains between 0.5 and 1.5 on every layer that has one to fold.
void ScatterGains(const Network& net)
{
    for (int l = 0; l + 1 < net.LayerCount(); ++l)
        for (double& g : gGains.layers[l]) g = RandomUniformBetween(0.5, 1.5);
}

std::vector<double> Row(const Network& net, int c)
{
    std::vector<double> row;
    for (int i = 0; i < net.layers.front().units + net.layers.back().units; ++i)
        row.push_back(0.5 + 0.45 * std::sin(1.7 * c + 0.9 * i));
    return row;
}

std::vector<double> Weights(const Network& net)
{
    std::vector<double> all;
    for (int l = 1; l < net.LayerCount(); ++l) {
        const auto& w = net.layers[l].connections[l - 1].weights;
        all.insert(all.end(), w.begin(), w.end());
        all.insert(all.end(), net.layers[l].thresholds.begin(), net.layers[l].thresholds.end());
    }
    return all;
}

std::unique_ptr<Network> RadialNet()
{
    auto net = std::make_unique<Network>(BuildChain({{2}, {3, kPspRadial, kActNegExponential}, {2}}));
    SetMinimaxIo(*net);
    NetSetErrorFunction(*net, &gErrorTable[kErrSumSquared]);
    SeedRandomFrom(5);
    for (int l = 1; l < 3; ++l) {
        for (double& w : net->layers[l].connections[l - 1].weights) w = RandomUniformBetween(-0.5, 0.5);
        for (double& t : net->layers[l].thresholds) t = RandomUniformBetween(0.5, 1.5);
    }
    return net;
}

TEST_F(GainBackProp, SetUpStartsEveryGainAtOneAndFreeingEmptiesTheArrays)
{
    auto net = MakeMlp({3, 4, 2}, 1);
    ASSERT_EQ(TrnSetupGain(net.get()), 1);
    ASSERT_EQ(gGains.layers.size(), 3u);
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(gGains.layers[l], std::vector<double>(net->layers[l].units, 1.0)) << l;
        EXPECT_EQ(gGainChanges.layers[l], std::vector<double>(net->layers[l].units, 0.0)) << l;
        EXPECT_EQ(gGainedOutputs.layers[l].size(), static_cast<std::size_t>(net->layers[l].units)) << l;
    }
    EXPECT_FALSE(gDeltas.Empty());
    EXPECT_FALSE(gPrevChange.Empty());
    EXPECT_TRUE(TrnWorkArraysFit(*net));
    EXPECT_FALSE(TrnWorkArraysFit(*MakeMlp({3, 5, 2}, 1)));
    TrnFreeGain(net.get());
    EXPECT_TRUE(gGains.Empty() && gGainedOutputs.Empty() && gGainChanges.Empty() && gDeltas.Empty() &&
                gPrevChange.Empty());
}

// Steps with momentum, weight elimination and noise, on a perceptron and
// on a network with a radial hidden layer, give the plain step's weights
// and case errors to the bit while every gain is held at 1.0.
TEST_F(GainBackProp, WithEveryGainAtOneAStepIsThePlainStep)
{
    struct Setting {
        const char* what;
        double mu, lambda, noise;
        bool radial;
    };
    const std::vector<Setting> settings = {
        {"plain", 0.0, 0.0, 0.0, false},
        {"momentum", 0.7, 0.0, 0.0, false},
        {"momentum, elimination and noise", 0.7, 0.3, 0.05, false},
        {"radial hidden layer", 0.7, 0.3, 0.0, true},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.what);
        gStartMomentum = s.mu;
        gWeigendLambda = s.lambda;
        gTrainingNoise = s.noise;
        auto make = [&] { return s.radial ? RadialNet() : MakeMlp({3, 5, 4, 2}, 7); };
        auto plain = make();
        auto gained = make();
        std::vector<double> plainErrors, gainErrors;
        ASSERT_EQ(TrnSetupBackprop(plain.get()), 1);
        SeedRandomFrom(11);
        for (int c = 0; c < 6; ++c) {
            std::vector<double> row = Row(*plain, c);
            plainErrors.push_back(TrnBackpropCaseStep(plain.get(), row.data()));
        }
        TrnFreeBackprop(nullptr);
        ASSERT_EQ(TrnSetupGain(gained.get()), 1);
        SeedRandomFrom(11);
        for (int c = 0; c < 6; ++c) {
            SetGains(1.0);
            std::vector<double> row = Row(*gained, c);
            gainErrors.push_back(TrnBackpropGainCaseStep(gained.get(), row.data()));
        }
        TrnFreeGain(nullptr);
        EXPECT_EQ(gainErrors, plainErrors);
        EXPECT_EQ(Weights(*gained), Weights(*plain));
    }
}

// One input, one Linear hidden unit and one Linear output, worked by hand:
// out = w g1 (v g0 x - t1) - t2. Each gain moves as a weight would, its
// input being its unit's own output and its delta the sum through the
// (already moved) weights above, with the same momentum and weight
// elimination.
TEST_F(GainBackProp, GainsMoveBesideTheWeightsWithTheirMomentumAndElimination)
{
    struct Case {
        double mu, lambda;
    };
    for (const Case c : {Case{0.0, 0.0}, Case{0.6, 0.0}, Case{0.0, 0.4}, Case{0.6, 0.4}}) {
        SCOPED_TRACE(testing::Message() << "mu " << c.mu << " lambda " << c.lambda);
        auto net = std::make_unique<Network>(BuildChain({{1}, {1}, {1}}));
        SetMinimaxIo(*net);
        NetSetErrorFunction(*net, &gErrorTable[kErrSumSquared]);
        double v = 0.8, t1 = 0.1, w = -0.6, t2 = 0.2;
        net->layers[1].connections[0].weights[0] = v;
        net->layers[1].thresholds[0] = t1;
        net->layers[2].connections[1].weights[0] = w;
        net->layers[2].thresholds[0] = t2;
        ASSERT_EQ(TrnSetupGain(net.get()), 1);
        double g0 = 1.3, g1 = 0.7;
        const double p0 = 0.02, p1 = -0.03;
        gGains.layers[0][0] = g0;
        gGains.layers[1][0] = g1;
        gGainChanges.layers[0][0] = p0;
        gGainChanges.layers[1][0] = p1;
        const double eta = 0.25, s = 1.0, x = 0.9, target = 0.5;
        gStartEta = eta;
        gStartMomentum = c.mu;
        gWeigendLambda = c.lambda;
        gWeigendScale = s;
        auto decay = [&](double q) { return 2.0 * c.lambda * s * q / ((q * q + s) * (q * q + s)); };

        const double y1 = v * g0 * x - t1;
        const double out = w * g1 * y1 - t2;
        const double delta = target - out;
        const double w2 = w + eta * (delta * g1 * y1 - decay(w));
        const double sum1 = delta * w2;
        const double g1b = g1 + c.mu * p1 + eta * (sum1 * y1 - decay(g1));
        const double d1 = sum1 * g1;
        const double v2 = v + eta * (d1 * g0 * x - decay(v));
        const double sum0 = d1 * v2;
        const double g0b = g0 + c.mu * p0 + eta * (sum0 * x - decay(g0));

        double row[2] = {x, target};
        EXPECT_NEAR(TrnBackpropGainCaseStep(net.get(), row), delta * delta, 1e-12);
        EXPECT_NEAR(net->layers[2].connections[1].weights[0], w2, 1e-12);
        EXPECT_NEAR(net->layers[1].connections[0].weights[0], v2, 1e-12);
        EXPECT_NEAR(gGains.layers[1][0], g1b, 1e-12);
        EXPECT_NEAR(gGains.layers[0][0], g0b, 1e-12);
        EXPECT_NEAR(gGainChanges.layers[1][0], g1b - g1, 1e-12);
        EXPECT_EQ(gGains.layers[2][0], 1.0);  // an output unit's gain has no weights to fold into
        TrnFreeGain(nullptr);
    }
}

// With a tiny learning rate each gain's change is the error's slope with
// respect to that gain (central differences through the gained pass): the
// mean squared error over n outputs has slope -2/n times the step's sums.
TEST_F(GainBackProp, EachGainMovesDownTheErrorsSlope)
{
    auto net = MakeMlp({3, 4, 3, 2}, 3);
    ASSERT_EQ(TrnSetupGain(net.get()), 1);
    SeedRandomFrom(9);
    ScatterGains(*net);
    const std::vector<std::vector<double>> before = gGains.layers;
    std::vector<double> row = Row(*net, 2);
    const double h = 1e-6;
    std::vector<std::vector<double>> slope = before;
    for (int l = 0; l < 3; ++l)
        for (std::size_t j = 0; j < before[l].size(); ++j) {
            gGains.layers[l][j] = before[l][j] + h;
            const double up = TrnVerifyGainCase(net.get(), row.data());
            gGains.layers[l][j] = before[l][j] - h;
            const double down = TrnVerifyGainCase(net.get(), row.data());
            gGains.layers[l][j] = before[l][j];
            slope[l][j] = (up - down) / (2.0 * h);
        }
    const double eta = 1e-7;
    gStartEta = eta;
    gStartMomentum = 0.0;
    TrnBackpropGainCaseStep(net.get(), row.data());
    for (int l = 0; l < 3; ++l)
        for (std::size_t j = 0; j < before[l].size(); ++j) {
            const double change = (gGains.layers[l][j] - before[l][j]) / eta;
            EXPECT_NEAR(change, -slope[l][j], 1e-5 + 1e-3 * std::fabs(slope[l][j])) << l << "," << j;
            EXPECT_NE(change, 0.0) << l << "," << j;
        }
}

// Gains scattered over every layer that feeds another; after the fold all
// are 1.0 and the plain forward pass gives what the gained one gave.
TEST_F(GainBackProp, FoldingTheGainsIntoTheWeightsKeepsEveryOutput)
{
    struct Net {
        const char* what;
        std::unique_ptr<Network> (*make)();
    };
    const std::vector<Net> nets = {
        {"logistic perceptron",
         [] {
             return MakeMlp({3, 5, 4, 2}, 21);
         }},
        {"radial hidden layer", [] { return RadialNet(); }},
    };
    for (const Net& n : nets) {
        SCOPED_TRACE(n.what);
        auto net = n.make();
        ASSERT_EQ(TrnSetupGain(net.get()), 1);
        SeedRandomFrom(4);
        ScatterGains(*net);
        const bool radial = net->layers[1].psp == &gPspTable[kPspRadial];
        if (radial) std::fill(gGains.layers[0].begin(), gGains.layers[0].end(), 1.0);  // no fold into distances
        std::vector<std::vector<double>> outputs;
        for (int c = 0; c < 5; ++c) {
            std::vector<double> row = Row(*net, c);
            TrnVerifyGainCase(net.get(), row.data());
            outputs.push_back(net->layers.back().outputs);
        }
        TrnGainHelper(net.get());
        for (const auto& layer : gGains.layers)
            for (double g : layer) EXPECT_EQ(g, 1.0);
        TrnFreeGain(nullptr);
        for (int c = 0; c < 5; ++c) {
            std::vector<double> row = Row(*net, c);
            std::copy(row.begin(), row.begin() + net->layers[0].units, net->layers[0].outputs.begin());
            ASSERT_EQ(NetForward(*net), 1);
            for (std::size_t k = 0; k < outputs[c].size(); ++k)
                EXPECT_NEAR(net->layers.back().outputs[k], outputs[c][k], 1e-12) << c << "," << k;
        }
    }
}

// The gain callbacks drive a whole run: the error falls, and with the
// gains folded into the weights at every epoch's end the plain network
// computes what was trained.
TEST_F(GainBackProp, TheDriverTrainsWithTheGainCallbacks)
{
    gCurrentNetwork = MakeMlp({2, 4, 1}, 13);
    gCurrentPatternSet = MakeSet(2, {{0, 0, 0.1}, {0, 1, 0.9}, {1, 0, 0.9}, {1, 1, 0.9}});
    auto error = [] {
        double sum = 0.0;
        for (auto& row : gCurrentPatternSet->rows) sum += TrnVerifyCase(gCurrentNetwork.get(), row.data());
        return sum;
    };
    const double before = error();
    gEpochs = 300;
    gStartEta = gEndEta = 0.5;
    ASSERT_EQ(TrnRun(gCurrentNetwork.get(), gCurrentPatternSet.get(), 1, &TrnBackpropGainCaseStep, &TrnVerifyGainCase,
                     &TrnGainHelper, nullptr, nullptr, &TrnSetupGain, &TrnFreeGain),
              1);
    EXPECT_LT(error(), 0.2 * before);
    for (const auto& layer : gGains.layers)
        for (double g : layer) EXPECT_EQ(g, 1.0);
}

}  // namespace
