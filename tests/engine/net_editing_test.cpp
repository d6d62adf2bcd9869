/*
 * Checks the edits that change the shape of an existing network: inserting and deleting variables,
 * units and layers, appending a second network, pruning and resizing. A test places a small
 * network in gCurrentNetwork, applies an edit and then inspects the same global. ShapeConsistent
 * recomputes the counts from the layers and the variable records, so an edit that updates one side
 * and forgets the other is caught, while RunOn shows that the result can still be evaluated.
 * Refused or failed edits are compared with a copy taken beforehand.
 */
#include <cmath>
#include <functional>
#include <string>

#include "engine/network/forward_pass.h"
#include "engine/network/net_editing.h"
#include "tests/support/alloc_probe.h"
#include "tests/support/training_fixture.h"

namespace {

// Every count of the records agrees with the arrays and the layers.
::testing::AssertionResult ShapeConsistent(const Network& net)
{
    const int count = net.LayerCount();
    for (int d = 0; d < count; ++d) {
        const Layer& layer = net.layers[d];
        const std::size_t u = layer.units;
        if (layer.classLabels.size() != u || layer.unitNames.size() != u || layer.outputs.size() != u ||
            layer.thresholds.size() != u)
            return ::testing::AssertionFailure() << "per-unit arrays of layer " << d;
        // Connection records are indexed by source layer, so a layer holds one for every layer of
        // the network, and those not connected are skipped below. Adding or removing a layer
        // therefore changes this list in all layers.
        if (static_cast<int>(layer.connections.size()) != count)
            return ::testing::AssertionFailure() << "connection records of layer " << d;
        for (int s = 0; s < count; ++s) {
            const LayerConnection& c = layer.connections[s];
            if (!c.Connected()) continue;
            if (c.destinationUnits != layer.units || c.sourceUnits != net.layers[s].units ||
                c.weights.size() != static_cast<std::size_t>(c.sourceUnits) * c.destinationUnits)
                return ::testing::AssertionFailure() << "block " << s << " -> " << d;
        }
        // Links from other layers are optional, but the one from the layer just before is
        // required.
        if (d > 0 && !layer.connections[d - 1].Connected())
            return ::testing::AssertionFailure() << "layer " << d << " not fed by the one before";
    }
    const IoRecord& io = net.io;
    // Variables are numbered with the inputs first and the outputs from io.inputs on. These arrays
    // have one entry per variable, however many units it takes.
    const std::size_t v = io.Variables();
    if (io.scale.size() != v || io.shift.size() != v || io.conversion.size() != v || io.missingPolicy.size() != v ||
        io.parameter1.size() != v || io.parameter2.size() != v || io.names.size() != v || io.nominalValues.size() != v)
        return ::testing::AssertionFailure() << "per-variable arrays";
    int in = 0, out = 0;
    for (int i = 0; i < io.inputs; ++i) in += io.VariableUnits(i);
    for (int j = io.inputs; j < io.Variables(); ++j) out += io.VariableUnits(j);
    if (in != io.inputUnits || out != io.outputUnits) return ::testing::AssertionFailure() << "unit counts";
    // Substitutes are held per unit, not per variable, and are not repeated for the steps.
    if (io.substitutes.size() != static_cast<std::size_t>(io.inputUnits + io.outputUnits))
        return ::testing::AssertionFailure() << "substitutes";
    // Only the input layer is multiplied by the steps: two input units over three steps need six
    // units in layer 0.
    if (net.layers[0].units != io.inputUnits * io.steps) return ::testing::AssertionFailure() << "input layer";
    if (net.OutputLayer().units != io.outputUnits) return ::testing::AssertionFailure() << "output layer";
    return ::testing::AssertionSuccess();
}

std::vector<int> Units(const Network& net)
{
    std::vector<int> units;
    for (const Layer& l : net.layers) units.push_back(l.units);
    return units;
}

// Outputs of the network for inputs 0.1, 0.2, ... in layer 0.
std::vector<double> RunOn(Network& net)
{
    // The values go straight into layer 0, past the conversion of the variables. The outputs are
    // returned as a copy, so they can be compared after a later edit.
    Layer& input = net.layers[0];
    for (int i = 0; i < input.units; ++i) input.outputs[i] = 0.1 * (i + 1);
    EXPECT_EQ(NetForward(net), 1);
    return net.OutputLayer().outputs;
}

// Does nothing when called; it serves as a non-null hook, so a test can see whether an edit has
// cleared it.
void NoCleanup(Network*) {}

// Gives a test the current network, which the global owns once Current has been called, and
// leftover training state for the edit to clear away.
class NetEditing : public TrainingTest {
protected:
    void Current(std::unique_ptr<Network> net) { gCurrentNetwork = std::move(net); }
    // As though a trainer had run: work arrays held and epochs counted.
    void PretendTrained()
    {
        gCleanupHook = &NoCleanup;
        gEpochCount = 7;
    }
};

// One edit and the shape it must leave. The units are listed from the input layer to the output
// layer, while inputs and outputs count variables.
struct EditCase {
    const char* name;
    std::function<int()> edit;
    std::vector<int> units;
    int inputs;
    int outputs;
};

TEST_F(NetEditing, EditsKeepTheNetworkRunningAndItsShapeConsistent)
{
    // The starting network has inputs 0 to 2 and outputs 3 and 4. An insertion at 3 still adds
    // inputs, while one at 5 adds an output. A negative count deletes from the position onwards
    // and may cross the border: two from position 2 take the last input and the first output.
    const std::vector<EditCase> cases = {
        {"insert an input at 0", [] { return NetInsertInputs(0, 1); }, {4, 4, 2}, 4, 2},
        {"insert two inputs after the last", [] { return NetInsertInputs(3, 2); }, {5, 4, 2}, 5, 2},
        {"delete an input", [] { return NetInsertInputs(1, -1); }, {2, 4, 2}, 2, 2},
        {"insert an output at the end", [] { return NetInsertInputs(5, 1); }, {3, 4, 3}, 3, 3},
        {"delete an output", [] { return NetInsertInputs(3, -1); }, {3, 4, 1}, 3, 1},
        {"delete the last input and the first output", [] { return NetInsertInputs(2, -2); }, {2, 4, 1}, 2, 1},
        {"insert hidden units", [] { return NetInsertUnits(1, 1, 2); }, {3, 6, 2}, 3, 2},
        {"delete hidden units", [] { return NetInsertUnits(1, 0, -2); }, {3, 2, 2}, 3, 2},
        {"delete the hidden layer", [] { return NetDeleteLayer(gCurrentNetwork.get(), 1); }, {3, 2}, 3, 2},
        {"delete the input layer", [] { return NetDeleteLayer(gCurrentNetwork.get(), 0); }, {4, 2}, 4, 2},
        {"delete the output layer", [] { return NetDeleteLayer(gCurrentNetwork.get(), 2); }, {3, 4}, 3, 4},
        {"append a network",
         [] {
             // The two outputs of the current network meet the two inputs of this one and the
             // layers merge, so 3-4-2 and 2-5-3 give 3-4-2-5-3.
             return NetAppend(MakeMlp({2, 5, 3}, 9));
         },
         {3, 4, 2, 5, 3},
         3,
         3},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Current(MakeMlp({3, 4, 2}, 1));
        PretendTrained();
        ASSERT_EQ(c.edit(), 1);
        Network& net = *gCurrentNetwork;
        // When an end layer is deleted its neighbour takes over the role, and the variables
        // follow: without the input layer, the four hidden units become four inputs.
        EXPECT_EQ(Units(net), c.units);
        EXPECT_EQ(net.io.inputs, c.inputs);
        EXPECT_EQ(net.io.outputs, c.outputs);
        EXPECT_TRUE(ShapeConsistent(net));
        // Work arrays sized for the old shape must not outlive the edit, and the epochs counted
        // belong to a network that no longer exists in that form.
        EXPECT_EQ(gCleanupHook, nullptr);
        EXPECT_EQ(gEpochCount, 0);
        for (double y : RunOn(net)) EXPECT_TRUE(std::isfinite(y));
    }
}

TEST_F(NetEditing, NewInputsCarryZeroWeightsSoOutputsStay)
{
    Current(MakeMlp({3, 4, 2}, 2));
    const std::vector<double> before = RunOn(*gCurrentNetwork);
    ASSERT_EQ(NetInsertInputs(3, 1), 1);
    Network& net = *gCurrentNetwork;
    net.layers[0].outputs.assign(4, 0.0);
    for (int i = 0; i < 3; ++i) net.layers[0].outputs[i] = 0.1 * (i + 1);
    // The old inputs keep their values, and the new one gets a large value, so a weight other than
    // zero would shift the outputs.
    net.layers[0].outputs[3] = 5.0;
    ASSERT_EQ(NetForward(net), 1);
    for (int j = 0; j < 2; ++j) EXPECT_DOUBLE_EQ(net.OutputLayer().outputs[j], before[j]);
}

TEST_F(NetEditing, AnInputOfAThreeStepNetworkGetsAUnitPerStepAtTheFront)
{
    auto net = std::make_unique<Network>(BuildChain({{6}, {2}}));
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = 2;
    io.outputs = io.outputUnits = 2;
    io.steps = 3;
    // The counts must be set before this call, which sizes the arrays of the record from them.
    ASSERT_EQ(NetIoAllocArrays(io), 1);
    // Row 0 holds 1 to 6 and row 1 holds 11 to 16. No two weights are equal and none is zero, so a
    // misplaced one is recognised.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 6; ++i) net->layers[1].connections[0].Row(j)[i] = 10 * j + i + 1;
    Current(std::move(net));
    ASSERT_EQ(NetInsertInputs(0, 1), 1);
    const LayerConnection& c = gCurrentNetwork->layers[1].connections[0];
    ASSERT_EQ(c.sourceUnits, 9);
    for (int j = 0; j < 2; ++j) {
        // The three steps of the new input sit side by side in front, and the old column i moves
        // to i + 3. Units are thus grouped by variable, not by step.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c.Row(j)[i], 0.0);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(c.Row(j)[i + 3], 10 * j + i + 1);
    }
    EXPECT_TRUE(ShapeConsistent(*gCurrentNetwork));
}

TEST_F(NetEditing, RefusalsShowTheirMessageAndChangeNothing)
{
    // One edit that must be turned down, and the number of the message it must show.
    struct Refusal {
        const char* name;
        int type;
        std::function<int()> edit;
        int message;
    };
    // Position 4 lies between the two outputs and 5 behind them. The network to be appended has
    // five inputs, which cannot take the two outputs.
    const std::vector<Refusal> refusals = {
        {"output into a Kohonen network", kNetKohonen, [] { return NetInsertInputs(4, 1); }, 185},
        {"output into a probabilistic network", kNetProbabilistic, [] { return NetInsertInputs(5, 1); }, 185},
        {"every input", kNetMlp, [] { return NetInsertInputs(0, -3); }, 167},
        {"every output", kNetMlp, [] { return NetInsertInputs(3, -2); }, 168},
        {"a second network that does not fit", kNetMlp,
         [] {
             return NetAppend(MakeMlp({5, 2}, 3));
         },
         50},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        auto net = MakeMlp({3, 4, 2}, 4);
        // Only the type is overwritten; the layers stay those of a 3-4-2 network, so the refusal
        // depends on the type and not on the shape.
        net->type = r.type;
        const Network copy = *net;
        Current(std::move(net));
        // Without this the messages of earlier rounds would be counted in this one.
        sink.shown.clear();
        EXPECT_EQ(r.edit(), 0);
        EXPECT_EQ(Messages(), std::vector<int>{r.message});
        EXPECT_EQ(Units(*gCurrentNetwork), Units(copy));
        EXPECT_EQ(gCurrentNetwork->io.Variables(), copy.io.Variables());
        EXPECT_EQ(gCurrentNetwork->layers[1].connections[0].weights, copy.layers[1].connections[0].weights);
    }
}

TEST_F(NetEditing, AUnitInsertionThatRunsOutOfMemoryLeavesTheNetworkAsItWas)
{
    Current(MakeMlp({3, 4, 2}, 5));
    const Network copy = *gCurrentNetwork;
    {
        // The probe is confined to this block because the comparisons below allocate memory
        // themselves.
        allocprobe::Probe probe(true);
        EXPECT_EQ(NetInsertUnits(1, 2, 3), 0);
    }
    EXPECT_EQ(Units(*gCurrentNetwork), Units(copy));
    // Inserting hidden units affects the weights into the layer and those out of it, so both
    // blocks are compared; a half-finished edit could have changed just one.
    EXPECT_EQ(gCurrentNetwork->layers[1].connections[0].weights, copy.layers[1].connections[0].weights);
    EXPECT_EQ(gCurrentNetwork->layers[2].connections[1].weights, copy.layers[2].connections[1].weights);
    EXPECT_TRUE(ShapeConsistent(*gCurrentNetwork));
}

TEST_F(NetEditing, DeletingAOneOfNOutputRemovesItsUnits)
{
    auto net = std::make_unique<Network>(BuildChain({{1}, {5}}));
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = 1;
    io.outputs = 2;
    io.outputUnits = 5;
    ASSERT_EQ(NetIoAllocArrays(io), 1);
    // Variable 1 is the first output. With four values it takes four of the five output units, and
    // the second output takes the last one.
    io.conversion[1] = kConvOneOfN;
    io.nominalValues[1] = {"a", "b", "c", "d"};
    Current(std::move(net));
    ASSERT_TRUE(ShapeConsistent(*gCurrentNetwork));
    // One variable is deleted but four units must go, leaving 5 - 4 = 1.
    ASSERT_EQ(NetInsertInputs(1, -1), 1);
    EXPECT_EQ(gCurrentNetwork->OutputLayer().units, 1);
    EXPECT_EQ(gCurrentNetwork->io.outputUnits, 1);
    EXPECT_TRUE(ShapeConsistent(*gCurrentNetwork));
}

TEST_F(NetEditing, DeletingAHiddenLayerBridgesItWithZeroWeights)
{
    Current(MakeMlp({3, 4, 5, 2}, 6));
    ASSERT_EQ(NetDeleteLayer(gCurrentNetwork.get(), 1), 1);
    EXPECT_EQ(Units(*gCurrentNetwork), (std::vector<int>{3, 5, 2}));
    // The layer of five units has moved up to index 1 and is now fed by the three inputs through a
    // block of 3 * 5 = 15 weights.
    const LayerConnection& bridge = gCurrentNetwork->layers[1].connections[0];
    EXPECT_EQ(bridge.weights, std::vector<double>(15, 0.0));
    EXPECT_TRUE(ShapeConsistent(*gCurrentNetwork));
}

TEST_F(NetEditing, DeletingTheInputLayerOfATimeSeriesNetworkLeavesOneStep)
{
    auto net = std::make_unique<Network>(BuildChain({{4}, {3}, {1}}));
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = 2;
    io.outputs = io.outputUnits = 1;
    // Two inputs at two steps account for the four units of layer 0.
    io.steps = 2;
    io.lookahead = 1;
    ASSERT_EQ(NetIoAllocArrays(io), 1);
    Current(std::move(net));
    ASSERT_EQ(NetDeleteLayer(gCurrentNetwork.get(), 0), 1);
    const IoRecord& after = gCurrentNetwork->io;
    // The three hidden units are the inputs now. They stand for no past cases, so the steps and
    // the lookahead fall back, and their values are taken without conversion.
    EXPECT_EQ(after.steps, 1);
    EXPECT_EQ(after.lookahead, 0);
    EXPECT_EQ(after.inputs, 3);
    EXPECT_EQ(after.ConversionOf(0), kConvNone);
    EXPECT_TRUE(ShapeConsistent(*gCurrentNetwork));
}

TEST_F(NetEditing, PruningRemovesTheUnitsAndInputsWhoseWeightsAreSmall)
{
    auto net = MakeMlp({3, 3, 1}, 7);
    // Hidden unit 0 leaves with 0.05 (the band's end), unit 1 with -0.02,
    // unit 2 with 0.06.
    SetRows(*net, 2, {{0.05, -0.02, 0.06}});
    // Input 1 feeds layer 1 with weights within 0.05; inputs 0 and 2 do not.
    SetRows(*net, 1, {{0.5, 0.01, -0.3}, {0.2, -0.05, 0.4}, {-0.6, 0.03, 0.1}});
    Current(std::move(net));
    NetPruneInputs(0.05);
    // An input goes only if its whole column is small: input 1 has 0.01, -0.05 and 0.03, whereas
    // input 2 also has a 0.1 but stays for its other weights as well.
    EXPECT_EQ(gCurrentNetwork->io.inputs, 2);
    EXPECT_EQ(gCurrentNetwork->layers[1].connections[0].weights, (std::vector<double>{0.5, -0.3, 0.2, 0.4, -0.6, 0.1}));
    NetPruneHiddenUnits(0.05);
    // Hidden units are judged by their outgoing weights: units 0 and 1 go although weights as
    // large as 0.5 lead into them.
    EXPECT_EQ(gCurrentNetwork->layers[1].units, 1);
    EXPECT_EQ(gCurrentNetwork->layers[2].connections[1].weights, std::vector<double>{0.06});
    EXPECT_EQ(gCurrentNetwork->layers[1].connections[0].weights, (std::vector<double>{-0.6, 0.1}));
    EXPECT_TRUE(ShapeConsistent(*gCurrentNetwork));

    // The last unit of a layer and the last input stay whatever their weights.
    SetRows(*gCurrentNetwork, 2, {{0.0}});
    SetRows(*gCurrentNetwork, 1, {{0.0, 0.0}});
    NetPruneHiddenUnits(0.05);
    NetPruneInputs(0.05);
    // Two inputs with zero weights were left, so one of them could still go; the other is kept, as
    // a network needs at least one.
    EXPECT_EQ(gCurrentNetwork->layers[1].units, 1);
    EXPECT_EQ(gCurrentNetwork->io.inputs, 1);
}

TEST_F(NetEditing, PruningLeavesTheCentresOfARadialLayer)
{
    auto net = MakeMlp({2, 2, 1}, 8);
    // The weights into a radial layer are coordinates of centres. A zero there is a position and
    // not a missing influence, so removing the input would change the distances.
    net->layers[1].psp = &gPspTable[kPspRadial];
    SetRows(*net, 1, {{0.0, 1.0}, {0.0, 2.0}});  // both centres at 0 on input 0
    Current(std::move(net));
    NetPruneInputs(0.05);
    EXPECT_EQ(gCurrentNetwork->io.inputs, 2);

    // Nor is a hidden unit pruned for the coordinates of the radial layer it feeds.
    auto feeding = MakeMlp({2, 2, 2, 1}, 8);
    feeding->layers[2].psp = &gPspTable[kPspRadial];
    SetRows(*feeding, 2, {{0.0, 1.0}, {0.0, 2.0}});
    gCurrentNetwork = std::move(feeding);
    NetPruneHiddenUnits(0.05);
    EXPECT_EQ(gCurrentNetwork->layers[1].units, 2);
}

TEST_F(NetEditing, ResizingAfterAConversionChangeFollowsTheVariablesUnits)
{
    auto net = std::make_unique<Network>(BuildChain({{4}, {2}, {1}}));
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = 2;
    io.outputs = io.outputUnits = 1;
    io.steps = 2;
    ASSERT_EQ(NetIoAllocArrays(io), 1);
    Current(std::move(net));
    PretendTrained();
    IoRecord& record = gCurrentNetwork->io;
    // From here until NetResizeIoLayer runs, the record asks for more units than layer 0 has.
    record.conversion[0] = kConvOneOfN;
    record.nominalValues[0] = {"x", "y", "z"};
    NetResizeIoLayer(0);
    // Three One-of-N units and one numeric unit make four per step, so eight over two steps; the
    // substitutes are those four plus one for the output.
    EXPECT_EQ(gCurrentNetwork->layers[0].units, 8);
    EXPECT_EQ(record.substitutes.size(), 5u);
    EXPECT_EQ(gEpochCount, 0);
    EXPECT_TRUE(ShapeConsistent(*gCurrentNetwork));

    // The way back has to shrink the layer again: two units per step over two steps, and 2 + 1
    // substitutes.
    record.conversion[0] = kConvMinimax;
    record.nominalValues[0].clear();
    NetResizeIoLayer(0);
    EXPECT_EQ(gCurrentNetwork->layers[0].units, 4);
    EXPECT_EQ(record.substitutes.size(), 3u);
    EXPECT_TRUE(ShapeConsistent(*gCurrentNetwork));
}

}  // namespace
