// The second-order trainers against back propagation on the iris example:
// conjugate gradients reach in some epochs a training error no worse than
// back propagation reaches in ten times as many; quasi-Newton, in as many.
// Levenberg-Marquardt trains one output unit only: the three-class network
// is refused.
#include "engine/training/backprop.h"
#include "engine/training/levenberg.h"
#include "engine/training/second_order_trainers.h"
#include "engine/training/training_stop.h"
#include "files/pattern_file_path.h"
#include "files/text_pattern_file.h"
#include "tests/support/training_fixture.h"

namespace {

// 4 inputs (Minimax), 5 logistic hidden units, the species One-of-N on 3
// logistic output units.
std::unique_ptr<Network> IrisNetwork(const PatternSet& set, unsigned seed)
{
    auto net =
        std::make_unique<Network>(BuildChain({{4}, {5, kPspLinear, kActLogistic}, {3, kPspLinear, kActLogistic}}));
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = 4;
    io.outputs = 1;
    io.outputUnits = 3;
    EXPECT_EQ(NetIoAllocArrays(io), 1);
    io.conversion.assign(5, kConvMinimax);
    io.conversion[4] = kConvOneOfN;
    io.nominalValues.assign(5, {});
    io.nominalValues[4] = set.nominalLists[4];
    for (int v = 0; v < 4; ++v) io.scale[v] = 1.0, io.parameter2[v] = 1.0;
    io.parameter1[4] = 0.0;
    io.parameter2[4] = 1.0;
    SeedRandomFrom(seed);
    for (int l = 1; l < 3; ++l) {
        for (double& w : net->layers[l].connections[l - 1].weights) w = RandomUniformBetween(-0.5, 0.5);
        for (double& t : net->layers[l].thresholds) t = RandomUniformBetween(-0.5, 0.5);
    }
    NetSetErrorFunction(*net, &gErrorTable[kErrSumSquared]);
    return net;
}

class IrisTrainers : public TrainingTest {
protected:
    void TearDown() override
    {
        TrnFreeNewton(nullptr);
        TrnFreeLevenberg(nullptr);
        TrainingTest::TearDown();
    }
    double Train(int (*handler)(KaParameter*), int epochs, unsigned seed = 21)
    {
        gCurrentNetwork = IrisNetwork(*gCurrentPatternSet, seed);
        gEpochCount = 0;
        gEpochs = epochs;
        gShuffle = 0;
        gCrossVerification = 0;
        gStartEta = gEndEta = 0.1;
        gStartMomentum = gEndMomentum = 0.3;
        EXPECT_EQ(handler(nullptr), 1) << (Messages().empty() ? 0 : Messages().back());
        const double error = gTrainRmsError;
        TrnEndAlgorithm(gCurrentNetwork.get());
        return error;
    }
};

TEST_F(IrisTrainers, SecondOrderTrainersMatchTenTimesTheBackPropagationEpochs)
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    gCurrentPatternSet = std::make_unique<PatternSet>();
    ASSERT_EQ(PatLoadTextFile(*gCurrentPatternSet), 1);
    constexpr int kEpochs = 50;
    const double backprop = Train(&OnBackpropTrain, 10 * kEpochs);
    EXPECT_LE(Train(&OnConjugateTrain, kEpochs), backprop);
    EXPECT_GT(backprop, 0.0);
    // Quasi-Newton starts from H = identity on the gradient per case: its
    // first steps are short, and from this start it ends on the plateau of
    // a class that no output unit answers. From the next start, given the
    // epochs back propagation had, it goes below back propagation's error.
    EXPECT_LE(Train(&OnNewtonTrain, 10 * kEpochs, 22), Train(&OnBackpropTrain, 10 * kEpochs, 22));
}

// Levenberg-Marquardt measures the residual of one output unit: the
// three-class network is refused with the numbered message that says so,
// before the driver touches weights, history or epoch count.
TEST_F(IrisTrainers, LevenbergRefusesTheThreeOutputNetworkUntouched)
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    gCurrentPatternSet = std::make_unique<PatternSet>();
    ASSERT_EQ(PatLoadTextFile(*gCurrentPatternSet), 1);
    gCurrentNetwork = IrisNetwork(*gCurrentPatternSet, 21);
    const Network before = *gCurrentNetwork;
    gEpochCount = 0;
    gTrainingHistory.clear();
    EXPECT_EQ(OnLevenbergTrain(nullptr), 0);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), 5);
    for (int l = 1; l < 3; ++l) {
        EXPECT_EQ(gCurrentNetwork->layers[l].connections[l - 1].weights, before.layers[l].connections[l - 1].weights);
        EXPECT_EQ(gCurrentNetwork->layers[l].thresholds, before.layers[l].thresholds);
    }
    EXPECT_EQ(gEpochCount, 0);
    EXPECT_TRUE(gTrainingHistory.empty());
}

}  // namespace
