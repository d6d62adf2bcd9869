/*
 * Checks the display names of network units and the choice of the winning unit. NamedNet builds a
 * network whose variables cover the naming cases, and Names collects the names of a whole layer
 * for comparison. Variables are indexed with the inputs first, so 0 to 2 are inputs and 3 and 4
 * outputs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/network/unit_names.h"
#include "tests/support/net_builder.h"

namespace {

// Inputs: Price (numeric), Colour (One-of-N: red, green), an unnamed numeric;
// outputs: Species (One-of-N of three), an unnamed numeric.
Network NamedNet(int steps, bool namedVariables = true)
{
    // One unit for each numeric input and two for the colours: 1 + 2 + 1.
    const int inputUnits = 4;
    Network net = BuildChain({{inputUnits * steps}, {12}, {12}, {4}});
    IoRecord& io = net.io;
    io.inputs = 3;
    io.outputs = 2;
    io.inputUnits = inputUnits;
    io.outputUnits = 4;
    io.steps = steps;
    // The counts above must be set before this call, and the per-variable entries are filled in
    // after it.
    EXPECT_EQ(NetIoAllocArrays(io), 1);
    io.conversion = {kConvMinimax, kConvOneOfN, kConvMinimax, kConvOneOfN, kConvMinimax};
    if (namedVariables) {
        io.names[0] = "Price";
        io.names[1] = "Colour";
        io.names[3] = "Species";
    }
    io.nominalValues[1] = {"red", "green"};
    io.nominalValues[3] = {"setosa", "versicolor", "virginica"};
    return net;
}

std::vector<std::string> Names(const Network& net, int layer)
{
    std::vector<std::string> names;
    for (int u = 0; u < net.layers[layer].units; ++u) names.push_back(NetUnitName(&net, layer, u));
    return names;
}

TEST(UnitNames, HiddenAndMapUnits)
{
    const Network net = NamedNet(1);
    EXPECT_EQ(NetUnitName(&net, 1, 0), "h1#01");
    EXPECT_EQ(NetUnitName(&net, 2, 11), "h2#12");
    Network map = BuildChain({{2}, {6}}, kNetKohonen);
    map.layers[1].width = 3;
    // With width 3, unit 4 lies in the second row and second column, counted from 1.
    EXPECT_EQ(NetUnitName(&map, 1, 4), "o(2,2)");
    EXPECT_EQ(NetUnitName(&map, 1, 0), "o(1,1)");
    EXPECT_EQ(NetUnitName(nullptr, 0, 0), "");
}

TEST(UnitNames, OutputUnitsFromTheirVariables)
{
    EXPECT_EQ(Names(NamedNet(1), 3), (std::vector<std::string>{"Spe=set", "Spe=ver", "Spe=vir", "a2"}));
    // Without a variable name the value stands alone and is not cut to three letters.
    EXPECT_EQ(Names(NamedNet(1, false), 3), (std::vector<std::string>{"setosa", "versicolor", "virginica", "a2"}));
}

TEST(UnitNames, InputUnitsWithTheirLags)
{
    EXPECT_EQ(Names(NamedNet(1), 0), (std::vector<std::string>{"Price", "Col=red", "Col=gre", "a3"}));
    // Units are grouped by variable, then by lag with the oldest first, then by value. A single
    // step gets no lag suffix.
    EXPECT_EQ(Names(NamedNet(2), 0), (std::vector<std::string>{"Price-2", "Price-1", "Col=red-2", "Col=gre-2",
                                                               "Col=red-1", "Col=gre-1", "a3-2", "a3-1"}));
    EXPECT_EQ(Names(NamedNet(2, false), 0)[2], "red-2");
    EXPECT_EQ(Names(NamedNet(3), 0)[0], "Price-3");
}

TEST(UnitNames, ContextUnitsStoredNamesAndLongNames)
{
    Network net = NamedNet(1);
    LayerSetUnits(net.layers[0], 6, 1, 4);  // four inputs and two context units
    EXPECT_EQ(NetUnitName(&net, 0, 4), "C1");
    EXPECT_EQ(NetUnitName(&net, 0, 5), "C2");
    net.layers[1].unitNames[0] = "mine";
    EXPECT_EQ(NetUnitName(&net, 1, 0), "mine");
    // An empty stored name counts as none, so the generated one returns.
    net.layers[1].unitNames[0] = "";
    EXPECT_EQ(NetUnitName(&net, 1, 0), "h1#01");
    const std::string longName(60, 'x');
    // Variable 4 is the second output, whose unit 3 follows the three species units.
    net.io.names[4] = longName;
    EXPECT_EQ(NetUnitName(&net, 3, 3), longName);  // whole, never cut
}

TEST(Winners, MapWinnerOutputWinnerAndCounts)
{
    Network map = BuildChain({{2}, {6}}, kNetKohonen);
    map.layers[1].outputs = {0.5, 0.4, 0.1, 0.3, 0.2, 0.1};
    double w = 0;
    NetWinnerNumber(map, &w);
    // On a map the smallest output wins. Units 2 and 5 tie at 0.1, the first is taken, and
    // numbering from 1 gives 3.
    EXPECT_EQ(w, 3.0);
    Network one = BuildChain({{2}, {1}});
    NetWinnerNumber(one, &w);
    EXPECT_EQ(w, 1.0);

    Network net = BuildChain({{2}, {3}});
    SetRows(net, 1, {{1, 2}, {3, 4}, {5, 6}});
    net.layers[1].outputs = {0.4, 0.1, 0.1};
    // With 0 the lowest output wins, here unit 1 by the same tie rule, and with 1 the highest,
    // unit 0.
    net.io.classifyBy = 0;
    double row[2];
    NetWinnerWeights(net, row);
    EXPECT_EQ(row[0], 3);
    EXPECT_EQ(row[1], 4);
    net.io.classifyBy = 1;
    NetWinnerWeights(net, row);
    EXPECT_EQ(row[0], 1);

    EXPECT_EQ(NetUnitCount(&net), 5);
    EXPECT_EQ(NetUnitCount(nullptr), 0);
    // The input layer gets values too, so the loop below shows that it is cleared as well.
    net.layers[0].outputs = {1, 2};
    NetZeroOutputs(net);
    for (const Layer& l : net.layers)
        for (double y : l.outputs) EXPECT_EQ(y, 0.0);
}

}  // namespace
