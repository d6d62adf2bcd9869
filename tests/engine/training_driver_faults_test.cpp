// The training driver against networks that change under it, arithmetic
// that overflows, results reset between runs, epoch counts near the
// limits of an int, and an address space too tight for the dense library.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/cases/block_threads.h"
#include "engine/network/net_construction.h"
#include "engine/numerics/dense_library.h"
#include "engine/numerics/linear_algebra.h"
#include "engine/training/backprop.h"
#include "engine/training/batch_trainers.h"
#include "engine/training/train_arrays.h"
#include "tests/support/child_process.h"
#include "tests/support/design_support.h"
#include "tests/support/training_fixture.h"

namespace {

// The previous-change array holds one row per unit of layer 1, each one
// weight per unit of layer 0 and the threshold.
std::size_t PrevChangeOfLayer1() { return gPrevChange.layers.size() > 1 ? gPrevChange.layers[1].size() : 0; }

TEST_F(TrainingTest, ARebuiltNetworkGetsFreshWorkArrays)
{
    gCurrentPatternSet = MakeSet(2, XorRows());
    gCurrentNetwork = MakeMlp({2, 2, 1}, 3);
    gEpochs = 2;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    ASSERT_EQ(gCleanupHook, &TrnFreeBackprop);

    // Building a network in its place ends the algorithm of the old one.
    designtest::SetDesign(kDesignMlp, designtest::Numeric(2), designtest::Numeric(1, "Y"), {2, 40, 1});
    ASSERT_EQ(NetCreateMlp(), 1);
    EXPECT_EQ(gCleanupHook, nullptr);
    EXPECT_TRUE(gPrevChange.Empty());
    EXPECT_TRUE(gDeltas.Empty());
    gEpochCount = 0;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    EXPECT_EQ(PrevChangeOfLayer1(), 40u * 3u);
}

TEST_F(TrainingTest, WorkArraysOfAnotherShapeAreNotReused)
{
    gCurrentPatternSet = MakeSet(2, XorRows());
    gCurrentNetwork = MakeMlp({2, 2, 1}, 3);
    gEpochs = 2;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    // A caller that swaps the network without ending the algorithm: the
    // driver sets the arrays up again for the new shape.
    gCurrentNetwork = MakeMlp({2, 40, 1}, 4);
    gEpochCount = 0;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    EXPECT_EQ(gCleanupHook, &TrnFreeBackprop);
    EXPECT_EQ(PrevChangeOfLayer1(), 40u * 3u);
    EXPECT_EQ(gDeltas.layers.size(), 3u);
    EXPECT_EQ(gDeltas.layers[1].size(), 40u);
    EXPECT_TRUE(std::isfinite(gTrainRmsError));
}

// An output layer whose distances overflow: its outputs are infinite while
// back propagation, which stops at a radial layer, computes no delta at all.
void MakeOutputsOverflow(Network& net)
{
    Layer& out = net.OutputLayer();
    out.psp = &gPspTable[kPspRadial];
    out.activation = &gActivationTable[kActLinear];
    for (double& w : out.connections[net.LayerCount() - 2].weights) w = 1e200;
}

TEST_F(TrainingTest, NonFiniteErrorsEndTheRunWithMessage128)
{
    struct Case {
        const char* what;
        int epochCount;  // 0: the starting pass meets it first
        int epochsAfter;
        const char* history;
    };
    const Case cases[] = {
        {"starting pass", 0, 0, "BP0f"},
        {"training pass of a continued run", 3, 4, "BP1f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCurrentPatternSet = MakeSet(2, XorRows());
        gCurrentNetwork = MakeMlp({2, 2, 1}, 5);
        MakeOutputsOverflow(*gCurrentNetwork);
        TrnHistoryClear();
        gHistorySegmentStart = 0;
        gEpochCount = c.epochCount;
        gTrainRmsError = gVerifyRmsError = 1.0;  // the last pass of the runs before
        gEpochs = 5;
        sink.shown.clear();
        ASSERT_EQ(OnBackpropTrain(nullptr), 1);
        EXPECT_EQ(Messages(), (std::vector<int>{128, 14}));
        EXPECT_EQ(gEpochCount, c.epochsAfter);
        EXPECT_EQ(gTrainingHistory, c.history);
        TrnEndAlgorithm(gCurrentNetwork.get());
    }
}

TEST_F(TrainingTest, NonFiniteVerificationErrorEndsTheRun)
{
    // Finite on the training cases (inputs 0, so the big weights stay still),
    // infinite on the verification case.
    gCurrentPatternSet = MakeSet(2, {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {1e300, 1e300, 0}},
                                 {kSubsetTraining, kSubsetTraining, kSubsetTraining, kSubsetVerification});
    gCurrentNetwork = MakeMlp({2, 2, 1}, 5);
    Layer& out = gCurrentNetwork->OutputLayer();
    out.activation = &gActivationTable[kActLinear];
    Layer& hidden = gCurrentNetwork->layers[1];
    hidden.activation = &gActivationTable[kActLinear];
    for (double& w : hidden.connections[0].weights) w = 1e10;
    gEpochCount = 2;  // continued: the conversion factors stay as they are
    gTrainRmsError = gVerifyRmsError = 1.0;
    gEpochs = 5;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    const std::vector<int> shown = Messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(std::find(shown.begin(), shown.end(), 128), shown.end());
    EXPECT_EQ(shown.back(), 14);
    EXPECT_EQ(gEpochCount, 3);
    EXPECT_EQ(gTrainingHistory, "BP1f");
}

TEST_F(TrainingTest, EpochTargetAndProgressHoldForLargeEpochCounts)
{
    gCurrentPatternSet = MakeSet(2, XorRows());
    gCurrentNetwork = MakeMlp({2, 3, 1}, 4);
    gEpochs = 1;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);

    // A continued run of INT_MAX epochs: its target lies beyond an int.
    gStopErrorThreshold = 1e9;  // reached: the run stops before its first epoch
    gEpochs = INT_MAX;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    EXPECT_EQ(static_cast<long long>(gTargetEpoch), 1LL + INT_MAX);
    EXPECT_EQ(gStoppedByTest, 1);

    // Thirty million epochs into a run of sixty million is half way.
    Network* net = gCurrentNetwork.get();
    ASSERT_EQ(PatCacheBuild(&net->io, gCurrentPatternSet.get()), 1);
    ProgressStart(0);
    gEpochs = 60000000;
    gEpochCount = 30000000;
    TrnEpoch(net, gCurrentPatternSet.get(), 0);
    EXPECT_EQ(gProgressShown, 50);
    ProgressEnd();
    PatCacheFree();
}

// Under a limit on the address space that leaves no room for the dense
// library's work buffer (which it would retry for ever), batch training on
// the library's products still runs its epochs on the engine's own loops,
// and a decomposition refuses with message 20. In a fresh test program (no
// earlier product has mapped the buffer) whose library starts no threads of
// its own (each maps a buffer of its own as it starts, which would race
// with the limit), with a limit on its processor time only so that a run
// that spins ends; the verdict is the epochs run.
TEST_F(TrainingTest, UnderATightAddressSpaceTrainingRunsItsEpochsAndTheLibraryRefuses)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer maps its own memory as it goes, beyond a limit this tight";
#endif
    if (std::getenv("SORVEX_TIGHT_SPACE_CHILD") == nullptr) {
        ChildProcess child = StartThisTestProgram(
            "TrainingTest.UnderATightAddressSpaceTrainingRunsItsEpochsAndTheLibraryRefuses",
            {"SORVEX_TIGHT_SPACE_CHILD=1", "OPENBLAS_NUM_THREADS=1"});
        const int status = child.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        return;
    }
    const rlimit cpu{120, 120};
    ASSERT_EQ(setrlimit(RLIMIT_CPU, &cpu), 0);
    SetBlockThreadCount(1);
    ASSERT_TRUE(DenseUseProducts(DenseProducts::kLibrary));
    std::vector<std::vector<double>> rows(64, std::vector<double>(40));
    SeedRandomFrom(9);
    for (auto& row : rows)
        for (double& x : row) x = RandomUniform();
    gCurrentPatternSet = MakeSet(20, rows);
    gCurrentNetwork = MakeMlp({20, 24, 20}, 5);
    gEpochs = 3;
    // What the program holds now, and 48 MB more: far less than the buffer.
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    ASSERT_GT(pages, 0);
    const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (48u << 20);
    const rlimit space{limit, limit};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &space), 0);
    ASSERT_EQ(OnQuickpropTrain(nullptr), 1);
    EXPECT_EQ(gEpochCount, 3);
    EXPECT_TRUE(std::isfinite(gTrainRmsError));
    const std::vector<int> trained = Messages();
    EXPECT_EQ(std::count(trained.begin(), trained.end(), 20), 0);
    std::vector<double> m = {2, 0, 0, 1}, w(2), v = {0, 0, 0, 0};
    double* ma[] = {m.data(), m.data() + 2};
    double* va[] = {v.data(), v.data() + 2};
    EXPECT_EQ(SvdDecompose(ma, 2, 2, w.data(), va), 0);
    const std::vector<int> after = Messages();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), 20);
}

}  // namespace
