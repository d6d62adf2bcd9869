/*
 * Checks that NetDuplicate makes a deep copy, one that has equal contents, shares no memory with
 * its source and behaves the same when run. Sample builds a network with values that differ from
 * field to field, ExpectSameNetwork compares two networks field by field, and OwnedBlocks gathers
 * the addresses of their storage. The tests combine these: equal values at separate addresses,
 * equal outputs over a sequence of cases, and independence after one side is changed or freed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/cases/case_pipeline.h"
#include "engine/core/random.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "engine/network/network_copy.h"
#include "engine/network/weight_init.h"
#include "tests/support/design_support.h"
#include "tests/support/sink_recorder.h"

namespace {

using namespace designtest;

// A simple recurrent network with names, classes, nominal values, random
// weights and distinct conversion values everywhere.
std::unique_ptr<Network> Sample()
{
    SetDesign(kDesignRecurrent, {{"Age", {}, 0.0}, {"Colour", {"Red", "Green", "Blue"}, 1.0}},
              {{"Class", {"Yes", "No"}, 2.0}}, {0, 3, 1}, {1, 1, 1}, 2);
    gNewnetLookahead = 1;
    // Fills in row 0, given as 0 above, from the inputs, the steps and the context units; it has
    // to run before the network is created.
    NetDesignUnitCounts();
    EXPECT_EQ(NetCreateRecurrent(), 1);
    // Takes the network out of the global, so the caller owns it and a later creation does not
    // replace it.
    auto net = std::move(gCurrentNetwork);
    // A fixed seed makes the weights the same in each run. The range and the kind of distribution
    // are set before the weights are drawn.
    SeedRandomFrom(3u);
    gRandomiseMin = -1.0;
    gRandomiseMax = 1.0;
    NetRandomiseSetType(kInitUniform);
    NetRandomiseAll(*net, -1);
    double x = 0.25;
    for (Layer& layer : net->layers) {
        for (int u = 0; u < layer.units; ++u) {
            // x grows before it is stored, so the outputs run 0.75, 1.25, 1.75 and so on across
            // all layers, and no two units share a value.
            layer.outputs[u] = x += 0.5;
            layer.classLabels[u] = u % 3;
            // Odd units stay unnamed, so the copy has to handle empty names next to filled ones.
            if (u % 2 == 0) layer.unitNames[u] = "unit" + std::to_string(u);
        }
    }
    IoRecord& io = net->io;
    for (int v = 0; v < io.Variables(); ++v) {
        // Each array follows its own formula, so swapped arrays or shifted entries show up:
        // variable 1 has scale 3 and shift -2.
        io.scale[v] = 2.0 + v;
        io.shift[v] = -1.0 - v;
        io.missingPolicy[v] = v;
        io.parameter1[v] = 0.1 * v;
        io.parameter2[v] = 1.0 + 0.1 * v;
    }
    for (std::size_t k = 0; k < io.substitutes.size(); ++k) io.substitutes[k] = 0.5 * k;
    io.inputNormalisation = &gVecNormTable[kVecNormUnitSum];
    return net;
}

void ExpectSameNetwork(const Network& a, const Network& b)
{
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.errorFunction, b.errorFunction);
    EXPECT_EQ(a.errorDerivative, b.errorDerivative);
    EXPECT_EQ(a.outputDelta, b.outputDelta);
    // A fatal check, because the loop below indexes both networks by the layer count of the first.
    // It leaves only this helper, and the calling test goes on.
    ASSERT_EQ(a.LayerCount(), b.LayerCount());
    for (int l = 0; l < a.LayerCount(); ++l) {
        SCOPED_TRACE(l);
        const Layer& x = a.layers[l];
        const Layer& y = b.layers[l];
        EXPECT_EQ(x.units, y.units);
        EXPECT_EQ(x.width, y.width);
        EXPECT_EQ(x.classLabels, y.classLabels);
        EXPECT_EQ(x.unitNames, y.unitNames);
        EXPECT_EQ(x.outputs, y.outputs);
        EXPECT_EQ(x.thresholds, y.thresholds);
        // Compared as pointers: both networks should refer to the same shared function record,
        // which neither of them owns.
        EXPECT_EQ(x.psp, y.psp);
        EXPECT_EQ(x.activation, y.activation);
        ASSERT_EQ(x.connections.size(), y.connections.size());
        for (std::size_t s = 0; s < x.connections.size(); ++s) {
            EXPECT_EQ(x.connections[s].sourceUnits, y.connections[s].sourceUnits);
            EXPECT_EQ(x.connections[s].destinationUnits, y.connections[s].destinationUnits);
            EXPECT_EQ(x.connections[s].fixed, y.connections[s].fixed);
            EXPECT_EQ(x.connections[s].weights, y.connections[s].weights);
        }
    }
    const IoRecord& p = a.io;
    const IoRecord& q = b.io;
    EXPECT_EQ(p.inputs, q.inputs);
    EXPECT_EQ(p.outputs, q.outputs);
    EXPECT_EQ(p.inputUnits, q.inputUnits);
    EXPECT_EQ(p.outputUnits, q.outputUnits);
    EXPECT_EQ(p.inputNormalisation, q.inputNormalisation);
    EXPECT_EQ(p.outputNormalisation, q.outputNormalisation);
    EXPECT_EQ(p.scale, q.scale);
    EXPECT_EQ(p.shift, q.shift);
    EXPECT_EQ(p.conversion, q.conversion);
    EXPECT_EQ(p.missingPolicy, q.missingPolicy);
    EXPECT_EQ(p.parameter1, q.parameter1);
    EXPECT_EQ(p.parameter2, q.parameter2);
    EXPECT_EQ(p.substitutes, q.substitutes);
    EXPECT_EQ(p.names, q.names);
    EXPECT_EQ(p.nominalValues, q.nominalValues);
    EXPECT_EQ(p.steps, q.steps);
    EXPECT_EQ(p.lookahead, q.lookahead);
    EXPECT_EQ(p.classifyBy, q.classifyBy);
    EXPECT_EQ(p.accept, q.accept);
    EXPECT_EQ(p.reject, q.reject);
}

// The address of every owned block of a network (arrays and texts).
std::set<const void*> OwnedBlocks(const Network& net)
{
    std::set<const void*> blocks;
    // An empty container owns no storage, and its data pointer may be null in both networks, which
    // would look like a shared block.
    auto add = [&](const auto& v) {
        if (!v.empty()) blocks.insert(v.data());
    };
    add(net.layers);
    for (const Layer& layer : net.layers) {
        add(layer.classLabels);
        add(layer.unitNames);
        add(layer.outputs);
        add(layer.thresholds);
        add(layer.connections);
        // A short text may lie inside the string object itself; its address then falls within the
        // array of names, which still differs between two separate networks.
        for (const std::string& name : layer.unitNames) add(name);
        for (const LayerConnection& c : layer.connections) add(c.weights);
    }
    const IoRecord& io = net.io;
    for (const auto* v :
         {&io.scale, &io.shift, &io.conversion, &io.missingPolicy, &io.parameter1, &io.parameter2, &io.substitutes})
        add(*v);
    add(io.names);
    add(io.nominalValues);
    for (const std::string& name : io.names) add(name);
    for (const auto& list : io.nominalValues) {
        add(list);
        for (const std::string& value : list) add(value);
    }
    // These two are pointers into the arrays above. If a copy kept the pointers of its source,
    // their addresses would turn up in both sets.
    blocks.insert(io.OutputScale());
    blocks.insert(io.OutputConversions());
    return blocks;
}

TEST(NetDuplicate, SameRecordsAndNoSharedBlock)
{
    const auto source = Sample();
    const auto copy = NetDuplicate(source.get());
    ASSERT_NE(copy, nullptr);
    ExpectSameNetwork(*source, *copy);
    // The context wiring and the zero block stay fixed, so the copy trains alike.
    EXPECT_EQ(copy->layers[0].connections[1].fixed, 1);
    EXPECT_EQ(copy->layers[0].connections[0].fixed, 1);

    const std::set<const void*> a = OwnedBlocks(*source);
    const std::set<const void*> b = OwnedBlocks(*copy);
    // One common address is enough to show that a block was shared instead of copied.
    for (const void* p : b) EXPECT_EQ(a.count(p), 0u) << p;
    // The output parts point into the copy's own arrays.
    EXPECT_EQ(copy->io.OutputScale(), copy->io.scale.data() + copy->io.inputs);
}

TEST(NetDuplicate, RunsToTheSameOutputs)
{
    auto source = Sample();
    auto copy = NetDuplicate(source.get());
    ASSERT_NE(copy, nullptr);
    // Cases of Age at two steps, Colour at two steps, then the Class target;
    // run in turn, so the context units carry the earlier cases along.
    const double cases[][5] = {{0.3, 0.9, 1, 3, 1}, {-0.4, 0.2, 2, 2, 2}, {1.5, -0.7, 3, 1, 1}};
    for (const auto& c : cases) {
        double a = 0.0, b = 0.0;
        // Both networks see the same cases in the same order. A difference in the context units
        // after one case would carry over into the next.
        EXPECT_EQ(NetRunCase(*source, c, &a), 1);
        EXPECT_EQ(NetRunCase(*copy, c, &b), 1);
        // Exact equality is intended: the same weights and the same arithmetic leave no room for
        // rounding differences.
        EXPECT_EQ(a, b);
        for (int l = 0; l < source->LayerCount(); ++l)
            EXPECT_EQ(source->layers[l].outputs, copy->layers[l].outputs) << l;
    }
}

TEST(NetDuplicate, ChangingOrFreeingOneLeavesTheOther)
{
    auto source = Sample();
    auto copy = NetDuplicate(source.get());
    ASSERT_NE(copy, nullptr);
    // Taken before the changes, this is the reference for what the source must still look like.
    const auto snapshot = NetDuplicate(source.get());
    copy->layers[1].connections[0].weights[0] += 1.0;
    copy->layers[1].unitNames[0] = "renamed";
    copy->io.nominalValues[1][0] = "Crimson";
    // Written through the pointer to the output part, so it would land in the source if the
    // pointer had not been moved to the copy's own array.
    copy->io.OutputScale()[0] = 99.0;
    ExpectSameNetwork(*source, *snapshot);

    // A copy of the changed copy. It must hold the new texts after both networks it descends from
    // are freed.
    const auto kept = NetDuplicate(copy.get());
    NetFree(copy);
    ExpectSameNetwork(*source, *snapshot);
    NetFree(source);
    EXPECT_EQ(kept->io.nominalValues[1][0], "Crimson");
    EXPECT_EQ(kept->layers[1].unitNames[0], "renamed");
}

TEST(NetDuplicate, EmptyListsAndNamesStayEmpty)
{
    SetDesign(kDesignMlp, Numeric(2), Numeric(1, "Y"), {2, 2, 1});
    ASSERT_EQ(NetCreateMlp(), 1);
    const auto copy = NetDuplicate(gCurrentNetwork.get());
    ASSERT_NE(copy, nullptr);
    for (const auto& list : copy->io.nominalValues) EXPECT_TRUE(list.empty());
    for (const Layer& layer : copy->layers)
        for (const std::string& name : layer.unitNames) EXPECT_TRUE(name.empty());
    ExpectSameNetwork(*gCurrentNetwork, *copy);
    // The global would otherwise keep this network alive for the tests that follow.
    gCurrentNetwork.reset();
}

TEST(NetDuplicate, NullGivesNullSilently)
{
    SinkRecorder sink;
    // A null source is no error: the result is null and no message reaches the sink.
    EXPECT_EQ(NetDuplicate(nullptr), nullptr);
    EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
