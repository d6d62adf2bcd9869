#pragma once
// A current multilayer perceptron and pattern set for the training tests,
// with every training setting at its initial value and the messages loaded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/cases/pattern_cache.h"
#include "engine/cases/run_results.h"
#include "engine/core/display_names.h"
#include "engine/core/engine_settings.h"
#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/option_lists.h"
#include "engine/core/progress.h"
#include "engine/core/pumps.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"
#include "tests/support/net_builder.h"
#include "tests/support/sink_recorder.h"

// Numeric Minimax variables onto [0, 1], one unit each, as many as the first
// and the last layer have units.
inline void SetMinimaxIo(Network& net)
{
    IoRecord& io = net.io;
    io.inputs = io.inputUnits = net.layers.front().units;
    io.outputs = io.outputUnits = net.layers.back().units;
    EXPECT_EQ(NetIoAllocArrays(io), 1);
    for (int v = 0; v < io.Variables(); ++v) {
        io.scale[v] = 1.0;
        io.parameter2[v] = 1.0;
    }
}

// Numeric Minimax variables, one unit each; layers of the given sizes,
// logistic hidden and output units, weights uniform in [-0.5, 0.5) from the seed.
inline std::unique_ptr<Network> MakeMlp(const std::vector<int>& units, unsigned seed)
{
    std::vector<LayerSpec> specs;
    for (std::size_t l = 0; l < units.size(); ++l)
        specs.push_back({units[l], kPspLinear, l == 0 ? kActLinear : kActLogistic});
    auto net = std::make_unique<Network>(BuildChain(specs));
    SetMinimaxIo(*net);
    SeedRandomFrom(seed);
    for (int l = 1; l < net->LayerCount(); ++l) {
        for (double& w : net->layers[l].connections[l - 1].weights) w = RandomUniformBetween(-0.5, 0.5);
        for (double& t : net->layers[l].thresholds) t = RandomUniformBetween(-0.5, 0.5);
    }
    NetSetErrorFunction(*net, &gErrorTable[kErrSumSquared]);
    return net;
}

// Inputs first, then outputs; codes per case (all training when empty).
inline std::unique_ptr<PatternSet> MakeSet(int inputs, const std::vector<std::vector<double>>& rows,
                                           const std::vector<int>& codes = {})
{
    auto set = std::make_unique<PatternSet>();
    set->variables = static_cast<int>(rows[0].size());
    set->cases = static_cast<int>(rows.size());
    EXPECT_EQ(PatAllocArrays(*set), 1);
    set->inputs = inputs;
    set->outputs = set->variables - inputs;
    for (int v = 0; v < set->variables; ++v) {
        set->inputFlags[v] = v < inputs;
        set->outputFlags[v] = v >= inputs;
    }
    for (int c = 0; c < set->cases; ++c) {
        set->rows[c] = rows[c];
        set->subsetCodes[c] = codes.empty() ? kSubsetTraining : codes[c];
        if (set->subsetCodes[c] == kSubsetTraining) ++set->training;
        if (set->subsetCodes[c] == kSubsetVerification) ++set->verification;
        if (set->subsetCodes[c] == kSubsetTest) ++set->test;
    }
    return set;
}

// Records the training errors the driver reports while it lives, as the
// training graph draws them: the starting error, then one per graph interval.
class EpochRecorder {
public:
    EpochRecorder() : old_(gEngineHooks.epochReport)
    {
        Errors().clear();
        gEngineHooks.epochReport = &Record;
    }
    ~EpochRecorder() { gEngineHooks.epochReport = old_; }
    EpochRecorder(const EpochRecorder&) = delete;
    EpochRecorder& operator=(const EpochRecorder&) = delete;

    std::size_t Count() const { return Errors().size(); }
    double First() const { return Errors().front(); }
    double Last() const { return Errors().back(); }

private:
    static std::vector<double>& Errors()
    {
        static std::vector<double> errors;
        return errors;
    }
    static void Record(const EpochReport& r)
    {
        if (r.event == EpochEvent::Start) Errors().clear();
        if (r.event == EpochEvent::Epoch && r.hasTrain && (r.epoch == 0 || r.epoch % gTrainingGraphInterval == 0))
            Errors().push_back(r.trainError);
    }
    void (*old_)(const EpochReport&);
};

inline std::vector<std::vector<double>> XorRows() { return {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}}; }

class TrainingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        MsgSplitList(gTrainAlgorithmNames, 4084);
        MsgSplitList(gTrainingGraphLabels, 4021);
        gInteractive = 1;
        ResetSettings();
    }
    void TearDown() override
    {
        if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
        TrnBestRelease();
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        PumpClearInput();
        ResetSettings();
    }
    // The settings as a fresh session has them, and no run under way.
    static void ResetSettings()
    {
        EngineResetSettings();
        gEpochCount = 0;
        gStopFlag = 0;
        TrnHistoryClear();
        gHistorySegmentStart = 0;
    }
    std::vector<int> Messages() const { return sink.Numbers(); }
    SinkRecorder sink;
};
