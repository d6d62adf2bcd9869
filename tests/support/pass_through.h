#pragma once
// A network whose outputs are known in advance: a linear network that copies
// the newest step of one input variable into each output unit, so the
// pattern set's input columns are the network's outputs. A numeric output
// takes one input column, a nominal output of n values n score columns (its
// units, decoded by confidence with accept and reject 0.5).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/cases/pattern_set.h"
#include "engine/network/network.h"
#include "tests/support/net_builder.h"

namespace passthrough {

inline int UnitsOf(int nominal) { return nominal > 0 ? nominal : 1; }

inline std::vector<std::string> ValueNames(int n)
{
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(std::string(1, static_cast<char>('A' + i)));
    return names;
}

// outputs: per output variable 0 (numeric) or its number of values.
inline std::unique_ptr<Network> MakeNet(const std::vector<int>& outputs, int steps = 1, int lookahead = 0)
{
    int units = 0;
    for (int n : outputs) units += UnitsOf(n);
    auto net = std::make_unique<Network>(BuildChain({{units * steps}, {units}}, kNetLinear));
    for (int u = 0; u < units; ++u) net->layers[1].connections[0].Row(u)[u * steps + steps - 1] = 1.0;
    IoRecord& io = net->io;
    io.inputs = units;
    io.outputs = static_cast<int>(outputs.size());
    io.inputUnits = units;
    io.outputUnits = units;
    io.steps = steps;
    io.lookahead = lookahead;
    io.classifyBy = 1;
    io.accept = 0.5;
    io.reject = 0.5;
    NetIoAllocArrays(io);
    for (int v = 0; v < io.Variables(); ++v) {
        io.conversion[v] = kConvNone;
        io.scale[v] = 1.0;
        io.parameter2[v] = 1.0;
        io.names[v] = (v < io.inputs ? "P" : "Y") + std::to_string(v < io.inputs ? v + 1 : v - io.inputs + 1);
    }
    for (int j = 0; j < io.outputs; ++j) {
        if (outputs[j] == 0) continue;
        io.conversion[io.inputs + j] = kConvOneOfN;
        io.nominalValues[io.inputs + j] = ValueNames(outputs[j]);
    }
    return net;
}

// A pattern set of the network's inputs, then its outputs (when `targets`),
// one row of values and one subset code per case.
inline std::unique_ptr<PatternSet> MakeSet(const Network& net, const std::vector<int>& outputs,
                                           const std::vector<std::vector<double>>& rows,
                                           const std::vector<int>& subsets, bool targets = true)
{
    auto set = std::make_unique<PatternSet>();
    const int inputs = net.io.inputs;
    set->variables = inputs + (targets ? net.io.outputs : 0);
    set->cases = static_cast<int>(rows.size());
    set->capacity = set->cases;
    for (int v = 0; v < set->variables; ++v) {
        const bool input = v < inputs;
        set->names.push_back(net.io.names[v]);
        set->nominalLists.push_back(input ? std::vector<std::string>() : ValueNames(outputs[v - inputs]));
        set->inputFlags.push_back(input ? 1 : 0);
        set->outputFlags.push_back(input ? 0 : 1);
        set->variableInfo.emplace_back();
    }
    set->inputs = inputs;
    set->outputs = set->variables - inputs;
    for (std::size_t c = 0; c < rows.size(); ++c)
        set->rows.emplace_back(rows[c].begin(), rows[c].begin() + set->variables);
    set->caseNames.assign(rows.size(), std::string());
    set->subsetCodes = subsets;
    for (int s : subsets) {
        set->training += s == kSubsetTraining;
        set->verification += s == kSubsetVerification;
        set->test += s == kSubsetTest;
    }
    return set;
}

}  // namespace passthrough
