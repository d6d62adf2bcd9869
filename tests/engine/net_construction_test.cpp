/*
 * Runs the network creators on small designs and checks the networks they build or the messages
 * with which they refuse. SetDesign fills the global design, a creator turns it into
 * gCurrentNetwork, and SinkRecorder catches the messages. The creators are reached through the
 * table indexed by design type or called by name. Design and network are global, so a test sets
 * its own design before creating and drops the network when it is done. The last tests cover the
 * type keywords and the message texts the creators depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/messages.h"
#include "engine/network/conversion_tables.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "engine/network/net_types.h"
#include "tests/support/design_support.h"
#include "tests/support/sink_recorder.h"

namespace {

using namespace designtest;

// The psp and activation are indexes into gPspTable and gActivationTable; the threshold is
// expected in every unit of the layer.
struct LayerExpect {
    int psp;
    int activation;
    double threshold;
};

// One design and its expected outcome. A message does not imply a refusal: "linear of one" shows
// 80 and is still built. The fields from type onwards are read only for built rows, so refused
// rows leave them at their defaults.
struct CreatorCase {
    const char* what;
    int designType;
    int inputs, outputs;
    std::vector<double> units;
    int message;  // shown by the creator, 0 for none
    bool built;
    int type = 0;  // network type code when built
    int error = 0;
    std::vector<LayerExpect> layers = {};
    int classifyBy = 0;
    double accept = 0.0, reject = 0.0;
};

const LayerExpect kInput{kPspLinear, kActLinear, 0.0};
const LayerExpect kDot{kPspLinear, kActLinear, 0.0};
const LayerExpect kLogistic{kPspLinear, kActLogistic, 0.0};
const LayerExpect kGauss{kPspRadial, kActNegExponential, 1.0};
const LayerExpect kSum{kPspLinear, kActUnitsum, 0.0};

// Several rows hinge on how layer sizes relate. The grnn summation layer needs one unit more than
// the outputs, so 2 outputs take 3 and a layer of 2 is refused with 85. The recurrent input layer
// holds 2 inputs plus 3 context units, hence 5. The pnn with a fourth layer needs its last two
// layers equal, and it swaps the accept and reject levels to 0.05 and 0.95.
const CreatorCase kCreatorCases[] = {
    {"mlp", kDesignMlp, 2, 1, {2, 3, 1}, 0, true, kNetMlp, kErrSumSquared, {kInput, kLogistic, kDot}, 1, 0.95, 0.05},
    {"mlp of four",
     kDesignMlp,
     2,
     1,
     {2, 3, 3, 1},
     0,
     true,
     kNetMlp,
     kErrSumSquared,
     {kInput, kLogistic, kLogistic, kDot},
     1,
     0.95,
     0.05},
    {"kohonen",
     kDesignKohonen,
     2,
     1,
     {2, 9},
     0,
     true,
     kNetKohonen,
     kErrKohonen,
     {kInput, {kPspRadial, kActSquareRoot, 1.0}},
     0,
     kNoRejectionDistance,
     0.0},
    {"kohonen of three", kDesignKohonen, 2, 1, {2, 4, 9}, 75, false},
    {"rbf", kDesignRbf, 2, 1, {2, 4, 1}, 0, true, kNetRbf, kErrSumSquared, {kInput, kGauss, kDot}, 1, 0.95, 0.05},
    {"rbf of two", kDesignRbf, 2, 1, {2, 1}, 81, false},
    {"linear", kDesignLinear, 2, 1, {2, 1}, 0, true, kNetLinear, kErrSumSquared, {kInput, kDot}, 1, 0.95, 0.05},
    {"linear of three", kDesignLinear, 2, 1, {2, 2, 1}, 79, false},
    {"linear of one", kDesignLinear, 2, 2, {2}, 80, true, kNetLinear, kErrSumSquared, {kInput}, 1, 0.95, 0.05},
    {"linear of one, sizes differ", kDesignLinear, 2, 1, {1}, 79, false},
    {"pnn",
     kDesignProbabilistic,
     2,
     1,
     {2, 5, 1},
     0,
     true,
     kNetProbabilistic,
     kErrSumSquared,
     {kInput, kGauss, kSum},
     1,
     0.95,
     0.05},
    {"pnn with loss",
     kDesignProbabilistic,
     2,
     3,
     {2, 5, 3, 3},
     0,
     true,
     kNetProbabilistic,
     kErrSumSquared,
     {kInput, kGauss, kSum, kSum},
     0,
     0.05,
     0.95},
    {"pnn with loss, sizes differ", kDesignProbabilistic, 2, 4, {2, 5, 3, 4}, 83, false},
    {"pnn of two", kDesignProbabilistic, 2, 1, {2, 1}, 82, false},
    {"pnn of five", kDesignProbabilistic, 2, 1, {2, 5, 1, 1, 1}, 82, false},
    {"grnn",
     kDesignRegression,
     2,
     2,
     {2, 5, 3, 2},
     0,
     true,
     kNetRegression,
     kErrSumSquared,
     {kInput, kGauss, kDot, {kPspDivision, kActLinear, 0.0}},
     1,
     0.95,
     0.05},
    {"grnn, summation too small", kDesignRegression, 2, 2, {2, 5, 2, 2}, 85, false},
    {"grnn of three", kDesignRegression, 2, 1, {2, 5, 1}, 84, false},
    {"recurrent",
     kDesignRecurrent,
     2,
     1,
     {5, 3, 1},
     0,
     true,
     kNetRecurrent,
     kErrSumSquared,
     {{kPspLinear, kActLogistic, 0.0}, kLogistic, kLogistic},
     1,
     0.95,
     0.05},
    {"recurrent of one", kDesignRecurrent, 2, 1, {2}, 4, false},
};

TEST(NetCreators, LayerRulesAndRefusalsByType)
{
    for (const CreatorCase& c : kCreatorCases) {
        SCOPED_TRACE(c.what);
        SetDesign(c.designType, Numeric(c.inputs), Numeric(c.outputs, "Y"), c.units);
        gCurrentNetwork = std::make_unique<Network>();  // a creator replaces whatever was there
        SinkRecorder sink;
        const int result = gNetCreatorsByDesignType[c.designType]();
        EXPECT_EQ(result, c.built ? 1 : 0);
        // The whole list is compared, so a second message fails the case as surely as a missing
        // one.
        EXPECT_EQ(sink.Numbers(), c.message ? std::vector<int>{c.message} : std::vector<int>{});
        if (c.message && !sink.shown.empty()) {
            // A message shown for a network that is built anyway is a status, while a refusal is
            // an error.
            EXPECT_EQ(sink.shown[0].kind, c.built ? MessageKind::Status : MessageKind::Error);
        }
        // The null found here is the creator's doing, because an empty Network was put in place
        // before the call.
        if (!c.built) {
            EXPECT_EQ(gCurrentNetwork, nullptr);
            continue;
        }
        ASSERT_NE(gCurrentNetwork, nullptr);
        const Network& net = *gCurrentNetwork;
        EXPECT_EQ(net.type, c.type);
        EXPECT_EQ(gCurrentNetworkType, c.type);
        // Addresses are compared: a network points into the shared function tables and does not
        // hold copies.
        EXPECT_EQ(net.errorFunction, &gErrorTable[c.error]);
        EXPECT_EQ(net.errorDerivative, gErrorTable[c.error].derivative);
        // Must stop the test on a mismatch, since the loop below indexes the expected layers by
        // the same number.
        ASSERT_EQ(net.LayerCount(), static_cast<int>(c.layers.size()));
        for (int l = 0; l < net.LayerCount(); ++l) {
            SCOPED_TRACE(l);
            const Layer& layer = net.layers[l];
            EXPECT_EQ(layer.units, static_cast<int>(c.units[l]));
            EXPECT_EQ(layer.psp, &gPspTable[c.layers[l].psp]);
            EXPECT_EQ(layer.activation, &gActivationTable[c.layers[l].activation]);
            EXPECT_EQ(layer.thresholds, std::vector<double>(layer.units, c.layers[l].threshold));
            EXPECT_EQ(layer.outputs, std::vector<double>(layer.units, 0.0));
            ASSERT_EQ(layer.connections.size(), c.layers.size());
            if (c.type == kNetRecurrent && l == 0) continue;  // its wiring has a test of its own
            for (int s = 0; s < net.LayerCount(); ++s) {
                const LayerConnection& conn = layer.connections[s];
                EXPECT_EQ(conn.fixed, 0);
                // Connections are indexed by source layer, and only the layer just before feeds
                // this one. For layer 0 no source matches, so the input layer must be wholly
                // unconnected. In the row {2, 3, 1}, layer 1 has 2 * 3 = 6 weights from layer 0,
                // all zero.
                if (s == l - 1) {
                    EXPECT_EQ(conn.sourceUnits, net.layers[s].units);
                    EXPECT_EQ(conn.destinationUnits, layer.units);
                    EXPECT_EQ(conn.weights, std::vector<double>(conn.sourceUnits * layer.units, 0.0));
                } else {
                    EXPECT_FALSE(conn.Connected());
                    EXPECT_TRUE(conn.weights.empty());
                }
            }
        }
        EXPECT_EQ(net.io.classifyBy, c.classifyBy);
        EXPECT_EQ(net.io.accept, c.accept);
        EXPECT_EQ(net.io.reject, c.reject);
        EXPECT_EQ(net.io.inputs, c.inputs);
        EXPECT_EQ(net.io.outputs, c.outputs);
    }
    gCurrentNetwork.reset();
}

TEST(NetCreators, RecurrentContextUnitsCopyTheHiddenUnits)
{
    // 4 input units of one step and 3 hidden units: 7 units in layer 0.
    SetDesign(kDesignRecurrent, Numeric(4), Numeric(1, "Y"), {0, 3, 1});
    // Must come before the creator: it replaces the 0 given for layer 0 with 4 + 3 = 7, and a
    // count of 0 would be refused.
    NetDesignUnitCounts();
    ASSERT_EQ(NetCreateRecurrent(), 1);
    const Layer& input = gCurrentNetwork->layers[0];
    ASSERT_EQ(input.units, 7);
    const LayerConnection& context = input.connections[1];
    EXPECT_EQ(context.fixed, 1);
    EXPECT_EQ(context.sourceUnits, 3);
    EXPECT_EQ(context.destinationUnits, 7);
    // Row k holds the weights into input unit k. Rows 0 to 3 belong to the plain inputs and stay
    // zero; rows 4 to 6 each take one hidden unit, so row 5 is 0, 1, 0.
    for (int k = 0; k < 7; ++k)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(context.Row(k)[j], (k >= 4 && k - 4 == j) ? 1.0 : 0.0) << k << "," << j;
    // Layer 0 is also connected to itself, with 7 * 7 = 49 fixed weights that are all zero and so
    // add nothing.
    const LayerConnection& self = input.connections[0];
    EXPECT_EQ(self.fixed, 1);
    EXPECT_EQ(self.sourceUnits, 7);
    EXPECT_EQ(self.destinationUnits, 7);
    EXPECT_EQ(self.weights, std::vector<double>(49, 0.0));
    EXPECT_FALSE(input.connections[2].Connected());
    gCurrentNetwork.reset();
}

TEST(NetCreators, WidthsAndConversionRecordComeFromTheDesign)
{
    // Size takes 1 unit and Shade 3, so two time steps need the 8 units of the first layer. The
    // width 4.7 is cut to 4, not rounded to 5.
    SetDesign(kDesignKohonen, {{"Size", {}, kConvMinimax}, {"Shade", {"Light", "Dark", "Mid"}, kConvOneOfN}},
              {{"", {"Known", "Unused"}, kConvKohonen}}, {8, 12}, {1, 4.7}, 2);
    gNewnetLookahead = 1;
    // The settings have one entry per variable, the two inputs first and then the output.
    gNewnetVarSetting1 = {1, 2, 0};
    gNewnetVarSetting2 = {-1, 0, 0};
    gNewnetVarSetting3 = {1, 3, 5};
    ASSERT_EQ(NetCreateKohonen(), 1);
    const Network& net = *gCurrentNetwork;
    EXPECT_EQ(net.layers[1].width, 4);
    const IoRecord& io = net.io;
    EXPECT_EQ(io.inputUnits, 4);  // one step: 1 + 3
    EXPECT_EQ(io.outputUnits, 1);
    EXPECT_EQ(io.steps, 2);
    EXPECT_EQ(io.lookahead, 1);
    EXPECT_EQ(io.names, (std::vector<std::string>{"Size", "Shade", ""}));
    EXPECT_EQ(io.nominalValues[1], (std::vector<std::string>{"Light", "Dark", "Mid"}));
    EXPECT_EQ(io.nominalValues[2], (std::vector<std::string>{"Known", "Unused"}));
    EXPECT_EQ(io.conversion, (std::vector<double>{kConvMinimax, kConvOneOfN, kConvKohonen}));
    EXPECT_EQ(io.missingPolicy, gNewnetVarSetting1);
    EXPECT_EQ(io.parameter1, gNewnetVarSetting2);
    EXPECT_EQ(io.parameter2, gNewnetVarSetting3);
    EXPECT_EQ(io.scale, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(io.shift, (std::vector<double>{0, 0, 0}));
    // One substitute per coded unit of a single step, 4 for the inputs and 1 for the output, and
    // not one per variable.
    EXPECT_EQ(io.substitutes, std::vector<double>(5, 0.0));
    // The output conversions start after those of the two inputs, so this is the third entry of
    // io.conversion.
    EXPECT_EQ(io.OutputConversions()[0], kConvKohonen);
    EXPECT_EQ(io.inputNormalisation, &gVecNormTable[kVecNormNone]);
    EXPECT_EQ(io.outputNormalisation, &gVecNormTable[kVecNormNone]);
    gCurrentNetwork.reset();
}

// A layer has a single activation, so one nominal output among numeric ones makes the whole output
// layer logistic.
TEST(NetChooseOutputActivation, ClassOutputsGetLogistic)
{
    const std::vector<std::string> classes{"P", "Q", "R"};
    const struct {
        const char* what;
        std::vector<DesignVar> outputs;
        int activation;
    } cases[] = {
        {"one two-state", {{"Y", {"P", "Q"}, kConvTwoState}}, kActLogistic},
        {"one one-of-n", {{"Y", classes, kConvOneOfN}}, kActLogistic},
        {"one minimax", {{"Y", {}, kConvMinimax}}, kActLinear},
        {"two numeric", {{"Y", {}, kConvMinimax}, {"Z", {}, kConvMeanSd}}, kActLinear},
        {"numeric and nominal", {{"Y", {}, kConvMinimax}, {"Z", classes, kConvOneOfN}}, kActLogistic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int outputUnits = 0;
        // Three values take three units, while two-state and numeric outputs take one. "numeric
        // and nominal" thus gets 1 + 3 = 4; a layer of another size would be refused before its
        // activation could be checked.
        for (const DesignVar& v : c.outputs) outputUnits += v.values.size() == 3 ? 3 : 1;
        SetDesign(kDesignMlp, Numeric(2), c.outputs, {2, 2, static_cast<double>(outputUnits)});
        ASSERT_EQ(NetCreateMlp(), 1);
        const Network& net = *gCurrentNetwork;
        EXPECT_EQ(net.OutputLayer().activation, &gActivationTable[c.activation]);
        EXPECT_EQ(net.OutputLayer().ActivationDerivative(), gActivationTable[c.activation].derivative);
        EXPECT_EQ(net.errorFunction, &gErrorTable[kErrSumSquared]);
        // No combined output delta goes with the Sum-squared error.
        EXPECT_EQ(net.outputDelta, nullptr);
    }
    gCurrentNetwork.reset();
}

TEST(NetTypeKeywords, ExactWordsOnlyAndUnknownIsAMultilayerPerceptron)
{
    // Going from code to keyword and back must return the same code, which also proves that no two
    // types share a keyword.
    for (int t = 0; t < kNetTypeCount; ++t) EXPECT_EQ(NetTypeFromKeyword(NetTypeKeyword(t)), t);
    EXPECT_EQ(NetTypeFromKeyword("Simple recurrent"), kNetRecurrent);
    EXPECT_EQ(NetTypeFromKeyword("MLP"), kNetMlp);
    for (const char* word : {"mlp", "Perceptron", "", "MLP ", "Kohonen map"})
        EXPECT_EQ(NetTypeFromKeyword(word), kNetMlp) << word;
    EXPECT_EQ(NetTypeFromKeyword(nullptr), kNetMlp);
    // A code without a keyword gives an empty string, not a null pointer.
    EXPECT_STREQ(NetTypeKeyword(7), "");
}

// Apart from 20, the numbers are those the creator cases above expect, so a refusal can show a
// real text and not a placeholder.
TEST(NetConstructionMessages, ShippedFileHasThem)
{
    ASSERT_EQ(MsgLoadFileFrom(std::string(SORVEX_PROGRAM_DIR) + "/qnn.msg"), 1);
    for (int number : {4, 20, 75, 79, 80, 81, 82, 83, 84, 85}) {
        // Stops at a missing number, because the next line dereferences the slot.
        ASSERT_NE(MsgTextSlot(number), nullptr) << number;
        EXPECT_FALSE(MsgTextSlot(number)->empty()) << number;
    }
    MsgFreeFile();
}

}  // namespace
