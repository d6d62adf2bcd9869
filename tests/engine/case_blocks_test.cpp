// The passes that run their cases in blocks against the same passes case by
// case through the per-case formulas (gCaseBlockSize 0): the forward pass of
// every kind of layer, and one run of every batch trainer, on case counts
// around the block size, with missing values and every subset.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/cases/block_threads.h"
#include "engine/cases/case_block.h"
#include "engine/cases/case_run_blocks.h"
#include "engine/network/forward_pass.h"
#include "engine/training/backprop.h"
#include "engine/training/batch_trainers.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/levenberg.h"
#include "engine/training/nearest_centre.h"
#include "engine/training/second_order_trainers.h"
#include "engine/training/train_arrays.h"
#include "tests/support/thread_count.h"
#include "tests/support/training_fixture.h"

namespace {

constexpr int kBlock = 4;
// Case counts around the block: one case, one short of a block, a block,
// one over, and not a multiple of it.
const int kCaseCounts[] = {1, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock + 3};

// The difference relative to the larger magnitude (values near 0 compared
// absolutely); equal special values differ by 0.
double Relative(double blocked, double reference)
{
    if (blocked == reference || (std::isnan(blocked) && std::isnan(reference))) return 0.0;
    const double scale = std::max({std::fabs(blocked), std::fabs(reference), 1e-3});
    return std::fabs(blocked - reference) / scale;
}

// Equal within `tolerance` relative to the larger magnitude.
::testing::AssertionResult Agree(double blocked, double reference, double tolerance = 1e-12)
{
    const double relative = Relative(blocked, reference);
    if (relative <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << blocked << " against " << reference << " (relative " << relative << ")";
}

class BlockSize {
public:
    explicit BlockSize(int size) : old_(gCaseBlockSize) { gCaseBlockSize = size; }
    ~BlockSize() { gCaseBlockSize = old_; }
    BlockSize(const BlockSize&) = delete;
    BlockSize& operator=(const BlockSize&) = delete;

private:
    int old_;
};

void Randomise(Network& net, unsigned seed)
{
    SeedRandomFrom(seed);
    for (int l = 1; l < net.LayerCount(); ++l) {
        Layer& layer = net.layers[l];
        for (double& w : layer.connections[l - 1].weights) w = RandomUniformBetween(-1.0, 1.0);
        for (double& t : layer.thresholds)
            t = layer.psp == &gPspTable[kPspRadial] ? RandomUniformBetween(0.5, 2.0) : RandomUniformBetween(-0.5, 0.5);
    }
}

struct ForwardCase {
    const char* name;
    std::vector<LayerSpec> layers;
};

std::vector<ForwardCase> ForwardCases()
{
    std::vector<ForwardCase> cases;
    for (int a = 0; a < kActivationCount; ++a)
        cases.push_back({gActivationTable[a].name, {{3}, {5, kPspLinear, a}, {2, kPspLinear, kActLogistic}}});
    cases.push_back({"softmax output", {{3}, {6, kPspLinear, kActHyperbolic}, {4, kPspLinear, kActSoftmax}}});
    cases.push_back({"radial", {{3}, {6, kPspRadial, kActNegExponential}, {2, kPspLinear, kActLinear}}});
    cases.push_back({"radial softmax", {{3}, {5, kPspRadial, kActSoftmax}}});
    cases.push_back({"division", {{3}, {3, kPspLinear, kActLinear}, {3, kPspDivision, kActLinear}}});
    cases.push_back(
        {"four layers",
         {{4}, {7, kPspLinear, kActLogistic}, {5, kPspLinear, kActHyperbolic}, {3, kPspLinear, kActUnitsum}}});
    return cases;
}

TEST(CaseBlocks, TheBlockedForwardPassGivesEveryUnitThePerCaseOutput)
{
    BlockSize size(kBlock);
    for (const ForwardCase& fc : ForwardCases()) {
        Network net = BuildChain(fc.layers);
        Randomise(net, 17);
        if (fc.layers.back().psp == kPspDivision) {
            // Numerator from unit 0, divided by unit 2.
            SetRows(net, 2, {{1, 0, -1}, {0, 1, 0}, {-1, 1, 1}});
        }
        net.io.inputs = net.io.inputUnits = fc.layers[0].units;
        net.io.steps = 1;
        for (int count : kCaseCounts) {
            CaseBlock block;
            ASSERT_EQ(CaseBlockFit(block, net, false), 1);
            ASSERT_EQ(block.capacity, kBlock);
            for (int first = 0; first < count; first += kBlock) {
                block.count = std::min(kBlock, count - first);
                for (int b = 0; b < block.count; ++b)
                    for (int i = 0; i < net.layers[0].units; ++i)
                        block.Row(0, b)[i] = std::sin(1.0 + 3.0 * (first + b) + i) * 2.0;
                // The last case of a full set overflows its units.
                if (first + block.count == count && count > 1) block.Row(0, block.count - 1)[0] = 1e308;
                NetForwardBlock(net, block);
                Network single = net;
                for (int b = 0; b < block.count; ++b) {
                    std::copy(block.Row(0, b), block.Row(0, b) + single.layers[0].units,
                              single.layers[0].outputs.begin());
                    const int finite = NetForward(single);
                    EXPECT_EQ(block.finite[b], finite) << fc.name << " case " << first + b;
                    if (!finite) continue;
                    for (int l = 1; l < net.LayerCount(); ++l)
                        for (int j = 0; j < net.layers[l].units; ++j)
                            EXPECT_TRUE(Agree(block.Row(l, b)[j], single.layers[l].outputs[j]))
                                << fc.name << ", " << count << " cases: case " << first + b << " layer " << l
                                << " unit " << j;
                }
            }
        }
    }
}

TEST(CaseBlocks, ARecurrentNetworksCasesRunInOrderThroughTheContextUnits)
{
    BlockSize size(kBlock);
    // Two inputs from the row and three context units fed by the hidden layer.
    Network net = BuildChain({{5}, {3, kPspLinear, kActLogistic}, {1, kPspLinear, kActLinear}}, kNetRecurrent);
    Randomise(net, 5);
    ConnSetBlock(net.layers[0].connections[1], 3, 5);
    for (int k = 2; k < 5; ++k) net.layers[0].connections[1].Row(k)[k - 2] = 1.0;
    net.io.inputs = net.io.inputUnits = 2;
    net.io.steps = 1;
    ASSERT_FALSE(BlockForwardApplies(net));
    Network single = net;
    CaseBlock block;
    ASSERT_EQ(CaseBlockFit(block, net, false), 1);
    for (int first = 0; first < 2 * kBlock + 3; first += kBlock) {
        block.count = std::min(kBlock, 2 * kBlock + 3 - first);
        for (int b = 0; b < block.count; ++b) {
            block.Row(0, b)[0] = 0.1 * (first + b);
            block.Row(0, b)[1] = 1.0 - 0.05 * (first + b);
        }
        NetForwardBlock(net, block);
        for (int b = 0; b < block.count; ++b) {
            single.layers[0].outputs[0] = block.Row(0, b)[0];
            single.layers[0].outputs[1] = block.Row(0, b)[1];
            NetForward(single);
            EXPECT_EQ(block.Row(2, b)[0], single.OutputLayer().outputs[0]) << "case " << first + b;
            EXPECT_EQ(block.Row(0, b)[4], single.layers[0].outputs[4]) << "case " << first + b;
        }
    }
}

TEST(CaseBlocks, NearestCentresOfABlockAreThoseOfEachPoint)
{
    // Six centres (four at a time, then the rest), the fifth a copy of the
    // second: a tie keeps the first.
    LayerConnection centres;
    ConnSetBlock(centres, 3, 6);
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 3; ++i) centres.Row(k)[i] = std::cos(2.0 * k + i);
    std::copy(centres.Row(1), centres.Row(1) + 3, centres.Row(4));
    for (int n : {3, 2}) {  // every coordinate, or the first two of rows of three
        std::vector<std::vector<double>> points;
        for (int b = 0; b < 9; ++b) points.push_back({std::sin(b + 0.5), std::cos(3.0 * b), 0.2 * b - 1.0});
        points[3] = {centres.Row(1)[0], centres.Row(1)[1], centres.Row(1)[2]};
        std::vector<const double*> rows;
        for (const auto& p : points) rows.push_back(p.data());
        std::vector<NearestCentre> nearest(points.size());
        FindNearestCentres(centres, rows.data(), static_cast<int>(rows.size()), n, nearest.data());
        for (std::size_t b = 0; b < points.size(); ++b) {
            const NearestCentre one = FindNearestCentre(centres, rows[b], n);
            EXPECT_EQ(nearest[b].unit, one.unit) << "point " << b << ", " << n << " coordinates";
            EXPECT_EQ(nearest[b].distance, one.distance) << "point " << b;
        }
        EXPECT_EQ(nearest[3].unit, 1);
    }
}

// ---- the batch trainers ----

struct NetworkCase {
    const char* name;
    std::function<std::unique_ptr<Network>(int outputs)> make;
    bool oneOfN = false;  // targets one of N (for the entropy error)
};

std::unique_ptr<Network> Chain(const std::vector<LayerSpec>& specs)
{
    auto net = std::make_unique<Network>(BuildChain(specs));
    SetMinimaxIo(*net);
    Randomise(*net, 23);
    NetSetErrorFunction(*net, &gErrorTable[kErrSumSquared]);
    return net;
}

std::vector<NetworkCase> NetworkCases()
{
    return {
        {"logistic",
         [](int k) {
             return Chain({{3}, {5, kPspLinear, kActLogistic}, {k, kPspLinear, kActLogistic}});
         }},
        // Wider than the column runs of the threshold sums, with a run left
        // over; a block's deltas long enough for the vector check.
        {"wide logistic",
         [](int k) {
             return Chain({{3}, {37, kPspLinear, kActLogistic}, {k, kPspLinear, kActLogistic}});
         }},
        {"tanh, linear out, four layers",
         [](int k) {
             return Chain(
                 {{3}, {4, kPspLinear, kActHyperbolic}, {3, kPspLinear, kActLogistic}, {k, kPspLinear, kActLinear}});
         }},
        {"radial hidden",
         [](int k) {
             return Chain({{3}, {4, kPspRadial, kActNegExponential}, {k, kPspLinear, kActLogistic}});
         }},
        {"softmax, entropy",
         [](int k) {
             auto net = Chain({{3}, {5, kPspLinear, kActLogistic}, {k, kPspLinear, kActSoftmax}});
             NetSetErrorFunction(*net, &gErrorTable[kErrEntropyMultiple]);
             return net;
         },
         true},
    };
}

// Rows of three inputs (one missing now and then) and `outputs` targets;
// subsets cycling through training, verification and test, the first case
// always a training case; or, when `reversed`, the same cases last first.
std::unique_ptr<PatternSet> TrainerSet(int cases, int outputs, bool oneOfN, bool reversed = false)
{
    std::vector<std::vector<double>> rows;
    std::vector<int> codes;
    const int cycle[] = {kSubsetTraining, kSubsetTraining, kSubsetVerification, kSubsetTraining, kSubsetTest};
    for (int k = 0; k < cases; ++k) {
        const int c = reversed ? cases - 1 - k : k;
        std::vector<double> row = {0.5 + 0.45 * std::sin(1.3 * c), 0.5 + 0.45 * std::cos(0.7 * c + 1.0),
                                   c % 7 == 5 ? kMissingValue : (c % 3) / 2.0};
        for (int k = 0; k < outputs; ++k)
            row.push_back(oneOfN ? (c % outputs == k ? 1.0 : 0.0) : 0.5 + 0.4 * std::sin(0.9 * c + k));
        rows.push_back(row);
        codes.push_back(cycle[c % 5]);
    }
    return MakeSet(3, rows, codes);
}

struct Trainer {
    const char* name;
    int (*run)(KaParameter*);
    // Levenberg-Marquardt: one output only, the weights move at the start
    // of an epoch, not at its end, and the errors at the first update are
    // held to the per-case pass's own spread (see LevenbergTolerance).
    bool levenberg = false;
};

const Trainer kTrainers[] = {
    {"quick propagation", &OnQuickpropTrain}, {"delta-bar-delta", &OnDbdTrain},
    {"model trust", &OnModeltrustTrain},      {"conjugate gradient", &OnConjugateTrain},
    {"quasi-Newton", &OnNewtonTrain},         {"Levenberg-Marquardt", &OnLevenbergTrain, true},
};

// The agreement of the errors at the weights of the first update, for every
// trainer but Levenberg-Marquardt.
constexpr double kFirstUpdateTolerance = 1e-12;

// What a run leaves: every reported error, the case errors, the weights,
// the messages.
struct RunRecord {
    std::vector<double> train, verify, caseErrors, weights;
    std::vector<int> messages;
};

std::vector<EpochReport>& Reports()
{
    static std::vector<EpochReport> reports;
    return reports;
}

class BlockedTrainers : public TrainingTest {
protected:
    RunRecord Run(const Trainer& t, const Network& start, int cases, int outputs, bool oneOfN, int blockSize,
                  bool reversed = false)
    {
        BlockSize size(blockSize);
        gCurrentNetwork = std::make_unique<Network>(start);
        gCurrentPatternSet = TrainerSet(cases, outputs, oneOfN, reversed);
        gEpochCount = 0;
        gEpochs = 2;
        SeedRandomFrom(99);
        Reports().clear();
        const auto old = gEngineHooks.epochReport;
        gEngineHooks.epochReport = [](const EpochReport& r) { Reports().push_back(r); };
        sink.shown.clear();
        t.run(nullptr);
        gEngineHooks.epochReport = old;
        RunRecord record;
        for (const EpochReport& r : Reports()) {
            if (r.event != EpochEvent::Epoch) continue;
            if (r.hasTrain) record.train.push_back(r.trainError);
            if (r.hasVerify) record.verify.push_back(r.verifyError);
        }
        record.caseErrors = gRunAllCaseErrors;
        for (int l = 1; l < gCurrentNetwork->LayerCount(); ++l) {
            const Layer& layer = gCurrentNetwork->layers[l];
            const auto& w = layer.connections[l - 1].weights;
            record.weights.insert(record.weights.end(), w.begin(), w.end());
            record.weights.insert(record.weights.end(), layer.thresholds.begin(), layer.thresholds.end());
        }
        record.messages = sink.Numbers();
        TrnEndAlgorithm(gCurrentNetwork.get());
        return record;
    }

    // The errors at the first update's weights: the epoch-2 training error
    // and the verification error after the update (Levenberg-Marquardt
    // moves at the start of its second epoch).
    static bool AtFirstUpdate(bool isTrain, std::size_t k, bool movesAtStart)
    {
        return isTrain ? k == 2 : k == (movesAtStart ? 2u : 1u);
    }

    // The largest relative difference between two runs' errors at the first
    // update.
    static double FirstUpdateDifference(const RunRecord& a, const RunRecord& b, bool movesAtStart)
    {
        double largest = 0.0;
        for (std::size_t k = 0; k < std::min(a.train.size(), b.train.size()); ++k)
            if (AtFirstUpdate(true, k, movesAtStart)) largest = std::max(largest, Relative(a.train[k], b.train[k]));
        for (std::size_t k = 0; k < std::min(a.verify.size(), b.verify.size()); ++k)
            if (AtFirstUpdate(false, k, movesAtStart)) largest = std::max(largest, Relative(a.verify[k], b.verify[k]));
        return largest;
    }

    // Levenberg-Marquardt's first move solves (J^T J + lambda I) x = J^T r
    // with lambda 1e-4. The system's condition, up to 1.5e5 in these
    // fixtures, magnifies the rounding of J^T J, J^T r and the solve to as
    // much as 1.3e-11 in the errors after the move, in the per-case pass
    // alone: when only the order of the cases changes (the sums round
    // otherwise) or every weight moves by one unit (J rounds otherwise). The
    // blocked pass rounds otherwise too (J from matrix products, one rank-k
    // update of J^T J per block) and lands within 1.8 times the larger of
    // those moves in every fixture measured. With the system and its solve
    // carried in extended precision the two passes agree within 3e-15, but
    // both then lie up to 9e-12 from the per-case pass in doubles. So the
    // blocked errors at the first update are held to four times the
    // per-case pass's own spread, measured here for the fixture; a lost
    // case, a case's row paired with another's residual or a wrong sign
    // moves them by 6e-3 and more.
    double LevenbergTolerance(const Trainer& t, const Network& start, int cases, int outputs,
                              const RunRecord& reference, const std::string& what)
    {
        double spread = FirstUpdateDifference(Run(t, start, cases, outputs, false, 0, true), reference, true);
        for (const bool up : {true, false}) {
            Network nudged = start;
            int k = 0;
            const auto nudge = [&](double& w) { w = std::nextafter(w, (k++ % 2 == 0) == up ? 1e300 : -1e300); };
            for (int l = 1; l < nudged.LayerCount(); ++l) {
                for (double& w : nudged.layers[l].connections[l - 1].weights) nudge(w);
                for (double& w : nudged.layers[l].thresholds) nudge(w);
            }
            spread = std::max(spread, FirstUpdateDifference(Run(t, nudged, cases, outputs, false, 0), reference, true));
        }
        const double tolerance = std::max(kFirstUpdateTolerance, 4.0 * spread);
        // Never looser than the fixed allowance this spread replaces.
        EXPECT_LE(tolerance, 1e-10) << what << ": the per-case pass alone moves by " << spread;
        return tolerance;
    }

    // The errors before any update within 1e-12, and at the first update's
    // weights within firstUpdate; what follows a second update (the last
    // verification error, the case errors and the weights at the end)
    // within later, for the line searches make more of rounding there.
    static void ExpectSame(const RunRecord& blocked, const RunRecord& reference, const std::string& what,
                           double firstUpdate, bool movesAtStart, double later = 1e-9)
    {
        EXPECT_EQ(blocked.messages, reference.messages) << what;
        ASSERT_EQ(blocked.train.size(), reference.train.size()) << what;
        for (std::size_t k = 0; k < blocked.train.size(); ++k)
            EXPECT_TRUE(Agree(blocked.train[k], reference.train[k], k < 2 ? 1e-12 : firstUpdate))
                << what << ": training error " << k;
        ASSERT_EQ(blocked.verify.size(), reference.verify.size()) << what;
        for (std::size_t k = 0; k < blocked.verify.size(); ++k) {
            const std::size_t updates = movesAtStart && k > 0 ? k - 1 : k;
            const double tolerance = updates == 0 ? 1e-12 : updates == 1 ? firstUpdate : later;
            EXPECT_TRUE(Agree(blocked.verify[k], reference.verify[k], tolerance))
                << what << ": verification error " << k;
        }
        ASSERT_EQ(blocked.caseErrors.size(), reference.caseErrors.size()) << what;
        for (std::size_t c = 0; c < blocked.caseErrors.size(); ++c)
            EXPECT_TRUE(Agree(blocked.caseErrors[c], reference.caseErrors[c], later)) << what << ": case " << c;
        ASSERT_EQ(blocked.weights.size(), reference.weights.size()) << what;
        for (std::size_t k = 0; k < blocked.weights.size(); ++k)
            EXPECT_TRUE(Agree(blocked.weights[k], reference.weights[k], later)) << what << ": weight " << k;
    }
};

TEST_F(BlockedTrainers, EveryBatchTrainerEndsItsEpochsWhereTheCaseByCasePassEnds)
{
    gCrossVerification = 1;
    for (const Trainer& t : kTrainers)
        for (const NetworkCase& nc : NetworkCases()) {
            if (t.levenberg && nc.oneOfN) continue;  // one output has no one-of-N
            const int outputs = t.levenberg ? 1 : (nc.oneOfN ? 3 : 2);
            const auto net = nc.make(outputs);
            for (int cases : kCaseCounts) {
                const std::string what = std::string(t.name) + ", " + nc.name + ", " + std::to_string(cases) + " cases";
                const RunRecord reference = Run(t, *net, cases, outputs, nc.oneOfN, 0);
                const RunRecord blocked = Run(t, *net, cases, outputs, nc.oneOfN, kBlock);
                ASSERT_GE(reference.train.size(), 2u) << what;  // the start and the first epoch at least
                const double firstUpdate =
                    t.levenberg ? LevenbergTolerance(t, *net, cases, outputs, reference, what) : kFirstUpdateTolerance;
                ExpectSame(blocked, reference, what, firstUpdate, t.levenberg);
            }
        }
}

TEST_F(BlockedTrainers, TrainingNoiseIsDrawnCaseByCaseInTheSameOrder)
{
    gTrainingNoise = 0.05;
    const auto net = NetworkCases()[0].make(2);
    for (const Trainer& t : kTrainers) {
        if (t.levenberg) continue;
        const RunRecord reference = Run(t, *net, 2 * kBlock + 3, 2, false, 0);
        const RunRecord blocked = Run(t, *net, 2 * kBlock + 3, 2, false, kBlock);
        ExpectSame(blocked, reference, t.name, kFirstUpdateTolerance, false);
    }
}

TEST_F(BlockedTrainers, ADivergingCaseInsideABlockEndsTheRunWhereTheCaseByCasePassEnds)
{
    // Linear output: the seventh case's input, far beyond the others (the
    // scaling brings it to 1, the others near 0), makes its delta diverge,
    // in the middle of the second block.
    auto net = Chain({{3}, {2, kPspLinear, kActLinear}});
    net->layers[1].connections[0].Row(0)[0] = 1e14;
    for (const Trainer& t : {kTrainers[0], kTrainers[2]}) {
        std::vector<std::vector<double>> rows;
        for (int c = 0; c < 2 * kBlock + 3; ++c) rows.push_back({c == 6 ? 1e7 : 0.1 * c, 0.3, 0.2, 0.5, 0.5});
        RunRecord records[2];
        std::vector<double> gradients[2];
        for (int k = 0; k < 2; ++k) {
            BlockSize size(k == 0 ? 0 : kBlock);
            gCurrentNetwork = std::make_unique<Network>(*net);
            gCurrentPatternSet = MakeSet(3, rows);
            gEpochCount = 0;
            gEpochs = 2;
            sink.shown.clear();
            t.run(nullptr);
            records[k].messages = sink.Numbers();
            records[k].caseErrors = gRunAllCaseErrors;
            for (const auto& layer : gGradient.layers)
                gradients[k].insert(gradients[k].end(), layer.begin(), layer.end());
            TrnEndAlgorithm(gCurrentNetwork.get());
        }
        EXPECT_NE(std::find(records[1].messages.begin(), records[1].messages.end(), 3), records[1].messages.end())
            << t.name;
        EXPECT_EQ(records[1].messages, records[0].messages) << t.name;
        ASSERT_EQ(gradients[1].size(), gradients[0].size());
        for (std::size_t k = 0; k < gradients[0].size(); ++k)
            EXPECT_TRUE(Agree(gradients[1][k], gradients[0][k])) << t.name << ": gradient entry " << k;
        for (std::size_t c = 0; c < records[0].caseErrors.size(); ++c)
            EXPECT_TRUE(Agree(records[1].caseErrors[c], records[0].caseErrors[c])) << t.name << ": case " << c;
    }
}

// Every weight, every reported error and every case error of a run on one
// thread, bit for bit, on several: the groups of blocks and the order their
// sums are added in do not depend on the threads. Case counts from a single
// block to more blocks than there are groups.
TEST_F(BlockedTrainers, EveryBatchTrainerGivesTheSameBitsOnAnyNumberOfThreads)
{
    gCrossVerification = 1;
    const auto same = [](const std::vector<double>& a, const std::vector<double>& b, const std::string& what) {
        ASSERT_EQ(a.size(), b.size()) << what;
        for (std::size_t k = 0; k < a.size(); ++k)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a[k]), std::bit_cast<std::uint64_t>(b[k]))
                << what << ", value " << k << ": " << a[k] << " against " << b[k];
    };
    for (const Trainer& t : kTrainers)
        for (const NetworkCase& nc : NetworkCases()) {
            if (t.levenberg && nc.oneOfN) continue;
            const int outputs = t.levenberg ? 1 : (nc.oneOfN ? 3 : 2);
            const auto net = nc.make(outputs);
            for (int cases : {kBlock + 1, 23 * kBlock + 2, 90 * kBlock + 3}) {
                RunRecord runs[3];
                const int threads[] = {1, 3, 8};
                for (int k = 0; k < 3; ++k) {
                    ThreadCount count(threads[k]);
                    runs[k] = Run(t, *net, cases, outputs, nc.oneOfN, kBlock);
                }
                for (int k = 1; k < 3; ++k) {
                    const std::string what = std::string(t.name) + ", " + nc.name + ", " + std::to_string(cases) +
                                             " cases, " + std::to_string(threads[k]) + " threads";
                    EXPECT_EQ(runs[k].messages, runs[0].messages) << what;
                    same(runs[k].train, runs[0].train, what + ", training errors");
                    same(runs[k].verify, runs[0].verify, what + ", verification errors");
                    same(runs[k].caseErrors, runs[0].caseErrors, what + ", case errors");
                    same(runs[k].weights, runs[0].weights, what + ", weights");
                }
            }
        }
}

// A case that diverges in a later group ends the run as on one thread: the
// groups before it are added, the cases after it are not.
TEST_F(BlockedTrainers, ADivergingCaseInALaterGroupEndsTheRunAsOnOneThread)
{
    auto net = Chain({{3}, {2, kPspLinear, kActLinear}});
    net->layers[1].connections[0].Row(0)[0] = 1e14;
    const int cases = 40 * kBlock, diverging = 29 * kBlock + 2;
    std::vector<std::vector<double>> rows;
    for (int c = 0; c < cases; ++c) rows.push_back({c == diverging ? 1e7 : 0.1 * (c % 10), 0.3, 0.2, 0.5, 0.5});
    for (const Trainer& t : {kTrainers[0], kTrainers[2]}) {
        // On one thread, on six, and case by case.
        std::vector<double> gradients[3], caseErrors[3];
        std::vector<int> messages[3];
        for (int k = 0; k < 3; ++k) {
            BlockSize size(k == 2 ? 0 : kBlock);
            ThreadCount count(k == 0 ? 1 : 6);
            gCurrentNetwork = std::make_unique<Network>(*net);
            gCurrentPatternSet = MakeSet(3, rows);
            gEpochCount = 0;
            gEpochs = 2;
            sink.shown.clear();
            t.run(nullptr);
            messages[k] = sink.Numbers();
            caseErrors[k] = gRunAllCaseErrors;
            for (const auto& layer : gGradient.layers)
                gradients[k].insert(gradients[k].end(), layer.begin(), layer.end());
            TrnEndAlgorithm(gCurrentNetwork.get());
        }
        EXPECT_NE(std::find(messages[0].begin(), messages[0].end(), 3), messages[0].end()) << t.name;
        EXPECT_EQ(messages[1], messages[0]) << t.name;
        EXPECT_EQ(gradients[1], gradients[0]) << t.name;
        EXPECT_EQ(messages[2], messages[0]) << t.name;
        ASSERT_EQ(gradients[2].size(), gradients[0].size());
        for (std::size_t k = 0; k < gradients[0].size(); ++k)
            EXPECT_TRUE(Agree(gradients[0][k], gradients[2][k])) << t.name << ": gradient entry " << k;
        ASSERT_EQ(caseErrors[1].size(), caseErrors[0].size());
        for (std::size_t c = 0; c < caseErrors[0].size(); ++c)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(caseErrors[1][c]), std::bit_cast<std::uint64_t>(caseErrors[0][c]))
                << t.name << ": case " << c;
    }
}

}  // namespace

namespace {

// What a pass over the result views' cases handed its callbacks: each case
// skipped, and each case finished with the bits of its outputs and of its
// case vector, in the order they came.
struct CaseRunTrace {
    std::vector<int> skipped;
    std::vector<std::vector<std::uint64_t>> finished;
    int result = -1;
};

CaseRunTrace TraceCaseRun(Network& net, const PatternSet& set, bool targets, int stopAfter = -1)
{
    CaseRunTrace trace;
    const int last = net.LayerCount() - 1;
    const std::size_t length = static_cast<std::size_t>(net.io.inputs) * net.io.steps + net.io.outputs;
    trace.result = RunCaseBlocks(
        net, set, 0, targets, [&](int c) { return set.subsetCodes[c] != kSubsetIgnored; },
        [&](int c) { trace.skipped.push_back(c); },
        [&](const CaseBlock& block, int b, int c, const double* vector) {
            std::vector<std::uint64_t> bits = {static_cast<std::uint64_t>(c)};
            for (int j = 0; j < block.units[last]; ++j)
                bits.push_back(std::bit_cast<std::uint64_t>(block.Row(last, b)[j]));
            for (std::size_t i = 0; i < length; ++i) bits.push_back(std::bit_cast<std::uint64_t>(vector[i]));
            trace.finished.push_back(bits);
            return c != stopAfter;
        });
    return trace;
}

// Two lagged steps of two inputs: case 0 has no step before it and cannot
// be gathered. Every seventh case is ignored, every eleventh misses an input.
struct LaggedProblem {
    std::unique_ptr<Network> net = MakeMlp({4, 6, 2}, 31);
    std::unique_ptr<PatternSet> set;

    LaggedProblem()
    {
        net->io.inputs = net->io.inputUnits = 2;
        net->io.outputs = net->io.outputUnits = 2;
        net->io.steps = 2;
        std::vector<std::vector<double>> rows;
        std::vector<int> codes;
        for (int c = 0; c < 203; ++c) {
            rows.push_back({std::sin(0.3 * c), c % 11 == 0 ? kMissingValue : std::cos(0.7 * c), 0.1 * (c % 10),
                            c % 2 == 0 ? 1.0 : 0.0});
            codes.push_back(c % 7 == 3 ? kSubsetIgnored : c % 3 == 0 ? kSubsetVerification : kSubsetTraining);
        }
        set = MakeSet(2, rows, codes);
    }
};

}  // namespace

TEST(CaseBlocks, TheResultPassesGiveEveryCaseTheSameBitsOnAnyNumberOfThreads)
{
    BlockSize size(kBlock);
    LaggedProblem problem;
    ASSERT_TRUE(BlockForwardApplies(*problem.net));
    for (bool targets : {true, false}) {
        CaseRunTrace one;
        {
            ThreadCount count(1);
            one = TraceCaseRun(*problem.net, *problem.set, targets);
        }
        EXPECT_EQ(one.result, 1);
        // Case 0 is skipped after its block ran; the ignored cases before.
        EXPECT_EQ(std::count(one.skipped.begin(), one.skipped.end(), 0), 1);
        EXPECT_EQ(one.skipped.size() + one.finished.size(), 203u);
        for (std::size_t i = 1; i < one.finished.size(); ++i) EXPECT_LT(one.finished[i - 1][0], one.finished[i][0]);
        if (!targets) {
            // The targets of a pass that gathered them before are not left
            // in the vectors of one that does not.
            for (const auto& bits : one.finished)
                for (std::size_t k = bits.size() - 2; k < bits.size(); ++k)
                    EXPECT_EQ(std::bit_cast<double>(bits[k]), kMissingValue) << "case " << bits[0];
        }
        for (int threads : {3, 8}) {
            ThreadCount count(threads);
            const CaseRunTrace many = TraceCaseRun(*problem.net, *problem.set, targets);
            EXPECT_EQ(many.result, 1);
            EXPECT_EQ(many.finished, one.finished) << threads << " threads, targets " << targets;
            EXPECT_EQ(many.skipped, one.skipped) << threads << " threads";
        }
    }
}

TEST(CaseBlocks, AResultPassStopsAtTheCaseWhoseFinishFails)
{
    BlockSize size(kBlock);
    LaggedProblem problem;
    for (int threads : {1, 8}) {
        ThreadCount count(threads);
        const CaseRunTrace trace = TraceCaseRun(*problem.net, *problem.set, true, 100);
        EXPECT_EQ(trace.result, 0);
        ASSERT_FALSE(trace.finished.empty());
        EXPECT_EQ(trace.finished.back()[0], 100u) << threads << " threads";
    }
}
