// The creators refuse a layer table that a network could not be built from
// safely: unit counts a layer cannot hold, and first or last layers that do
// not hold what the conversion record codes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/network/conversion_tables.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "engine/network/net_types.h"
#include "tests/support/design_support.h"
#include "tests/support/sink_recorder.h"

namespace {

using namespace designtest;

const DesignVar kColour8{"Colour", {"a", "b", "c", "d", "e", "f", "g", "h"}, kConvOneOfN};
const DesignVar kClass3{"Class", {"A", "B", "C"}, kConvOneOfN};

struct MismatchCase {
    const char* what;
    int designType;
    std::vector<DesignVar> inputs, outputs;
    std::vector<double> units;
};

TEST(NetCreatorChecks, LayersThatDoNotFitTheVariablesAreRefused)
{
    const MismatchCase cases[] = {
        {"mlp, One-of-N input of 8 in 1 unit", kDesignMlp, {kColour8}, Numeric(1, "Y"), {1, 3, 1}},
        {"mlp, One-of-N output of 3 in 1 unit", kDesignMlp, Numeric(2), {kClass3}, {2, 3, 1}},
        {"rbf, input", kDesignRbf, {kColour8}, Numeric(1, "Y"), {1, 3, 1}},
        {"linear, output", kDesignLinear, Numeric(2), {kClass3}, {2, 1}},
        {"pnn, output", kDesignProbabilistic, Numeric(2), {kClass3}, {2, 4, 2}},
        {"grnn, output", kDesignRegression, Numeric(2), Numeric(2, "Y"), {2, 4, 2, 1}},
        {"kohonen, input", kDesignKohonen, {kColour8}, {}, {1, 9}},
        {"recurrent without its context units", kDesignRecurrent, Numeric(2), Numeric(1, "Y"), {2, 3, 1}},
    };
    for (const MismatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetDesign(c.designType, c.inputs,
                  c.outputs.empty() ? std::vector<DesignVar>{{"", {"Known", "Unused"}, kConvKohonen}} : c.outputs,
                  c.units);
        gCurrentNetwork = std::make_unique<Network>();
        SinkRecorder sink;
        EXPECT_EQ(gNetCreatorsByDesignType[c.designType](), 0);
        EXPECT_EQ(gCurrentNetwork, nullptr);
        const std::vector<int> shown = sink.Numbers();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), 131);
    }
    // The same variables with the layers they need are built, and the record
    // codes exactly what the layers hold.
    SetDesign(kDesignMlp, {kColour8}, {kClass3}, {8, 3, 3});
    SinkRecorder sink;
    ASSERT_EQ(NetCreateMlp(), 1);
    EXPECT_EQ(gCurrentNetwork->io.inputUnits, 8);
    EXPECT_EQ(gCurrentNetwork->io.outputUnits, 3);
    EXPECT_TRUE(sink.shown.empty());
    gCurrentNetwork.reset();
}

TEST(NetCreatorChecks, UnitCountsALayerCannotHoldAreRefusedBeforeAnythingIsSized)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double units, width;
        int message;
    };
    const Case cases[] = {
        {-3, 1, 133},    {0, 1, 133},   {0.5, 1, 133},          {2147483648.0, 1, 133},
        {1e300, 1, 133}, {nan, 1, 133}, {3, 2147483648.0, 134}, {3, nan, 134},
    };
    for (int designType : {kDesignMlp, kDesignRbf, kDesignProbabilistic, kDesignRecurrent}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(designType) + ": " + std::to_string(c.units) + " x " + std::to_string(c.width));
            SetDesign(designType, Numeric(2), Numeric(1, "Y"), {designType == kDesignRecurrent ? 5.0 : 2.0, 3, 1});
            gNewnetLayerUnits[1] = c.units;
            gNewnetLayerWidths[1] = c.width;
            SinkRecorder sink;
            EXPECT_EQ(gNetCreatorsByDesignType[designType](), 0);
            EXPECT_EQ(gCurrentNetwork, nullptr);
            EXPECT_EQ(sink.Numbers(), std::vector<int>{c.message});
        }
    }
    SetDesign(kDesignKohonen, Numeric(2), {{"", {"Known", "Unused"}, kConvKohonen}}, {2, -3});
    SinkRecorder sink;
    EXPECT_EQ(NetCreateKohonen(), 0);
    EXPECT_EQ(sink.Numbers(), std::vector<int>{133});
}

// The design's layer sizes and the conversion record built from it agree for
// every number of values a One-of-N variable can have, numeric ones included.
TEST(NetCreatorChecks, DesignAndRecordCountOneOfNUnitsAlike)
{
    const std::vector<std::vector<std::string>> valueLists = {{}, {"A"}, {"A", "B"}, {"A", "B", "C"}};
    for (const auto& values : valueLists) {
        SCOPED_TRACE(values.size());
        const DesignVar v{"V", values, kConvOneOfN};
        SetDesign(kDesignMlp, {v, Numeric(1)[0]}, {v, Numeric(1, "Y")[0]}, {1, 3, 1}, {}, 2);
        NetDesignUnitCounts();
        EXPECT_EQ(gNewnetInputUnits, NetDesignInputLayerUnits());
        EXPECT_EQ(gNewnetOutputUnits, NetDesignOutputLayerUnits());
        SinkRecorder sink;
        ASSERT_EQ(NetCreateMlp(), 1);
        const Network& net = *gCurrentNetwork;
        EXPECT_EQ(net.layers[0].units, net.io.inputUnits * net.io.steps);
        EXPECT_EQ(net.OutputLayer().units, net.io.outputUnits);
        EXPECT_EQ(net.io.substitutes.size(), static_cast<std::size_t>(net.io.inputUnits + net.io.outputUnits));
        gCurrentNetwork.reset();
    }
    // A numeric output set to One-of-N codes no unit at all: refused, not an
    // output layer one unit larger than its targets.
    SetDesign(kDesignMlp, Numeric(2), {{"Y", {}, kConvOneOfN}}, {2, 3, 1});
    NetDesignUnitCounts();
    SinkRecorder sink;
    EXPECT_EQ(NetCreateMlp(), 0);
    EXPECT_EQ(sink.Numbers(), std::vector<int>{131});
}

}  // namespace
