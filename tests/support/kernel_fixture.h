#pragma once
// Probabilistic and regression networks over small sets for the kernel
// network tests, with the kernel settings put back after each test.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/cases/case_pipeline.h"
#include "engine/cases/run_results.h"
#include "engine/network/forward_pass.h"
#include "engine/network/kernel_networks.h"
#include "engine/network/weight_init.h"
#include "engine/training/radial_labelling.h"
#include "engine/training/training_params.h"
#include "tests/support/training_fixture.h"

// Numeric inputs (Minimax onto [0, 1]) and one output variable: nominal
// with `classes` values (One-of-N), or numeric (Minimax) when classes is 0.
inline void SetUpRecord(Network& net, int inputs, int classes)
{
    IoRecord& io = net.io;
    io.inputs = io.inputUnits = inputs;
    io.outputs = 1;
    io.outputUnits = classes ? classes : 1;
    ASSERT_EQ(NetIoAllocArrays(io), 1);
    for (int v = 0; v < io.Variables(); ++v) {
        io.scale[v] = 1.0;
        io.parameter2[v] = 1.0;
    }
    if (classes) {
        io.conversion[inputs] = kConvOneOfN;
        io.parameter1[inputs] = 0.0;
        for (int k = 0; k < classes; ++k) io.nominalValues[inputs].push_back(std::string(1, char('a' + k)));
    }
}

inline std::unique_ptr<Network> MakePnn(int inputs, int patterns, int classes)
{
    auto net = std::make_unique<Network>(BuildChain(
        {{inputs}, {patterns, kPspRadial, kActNegExponential}, {classes, kPspLinear, kActUnitsum}}, kNetProbabilistic));
    SetUpRecord(*net, inputs, classes);
    return net;
}

inline std::unique_ptr<Network> MakeGrnn(int inputs, int patterns, int outputs)
{
    auto net = std::make_unique<Network>(BuildChain({{inputs},
                                                     {patterns, kPspRadial, kActNegExponential},
                                                     {outputs + 1, kPspLinear, kActLinear},
                                                     {outputs, kPspDivision, kActLinear}},
                                                    kNetRegression));
    SetUpRecord(*net, inputs, 0);
    NetResetRegression(net.get());
    return net;
}

// Rows of inputs then a class; the class variable nominal with `classes` values.
inline std::unique_ptr<PatternSet> ClassSet(int inputs, const std::vector<std::vector<double>>& rows, int classes)
{
    auto set = MakeSet(inputs, rows);
    for (int k = 0; k < classes; ++k) set->nominalLists[inputs].push_back(std::string(1, char('a' + k)));
    return set;
}

inline int ArgMax(const std::vector<double>& v)
{
    return static_cast<int>(std::max_element(v.begin(), v.end()) - v.begin());
}

class KernelNetworks : public TrainingTest {
protected:
    void TearDown() override
    {
        gProbabilisticSmoothing = 0.3;
        gClassPriors.clear();
        gClassKnearestK = 1;
        gClassKnearestL = 0;
        gClassWinfreqLprop = 0.0;
        TrainingTest::TearDown();
    }
    // Runs the current network on a case vector; the output layer's outputs.
    std::vector<double> Run(const std::vector<double>& caseVector)
    {
        double values[4];
        EXPECT_EQ(NetRunCase(*gCurrentNetwork, caseVector.data(), values), 1);
        lastValue = values[0];
        return gCurrentNetwork->OutputLayer().outputs;
    }
    double lastValue = 0.0;
};
