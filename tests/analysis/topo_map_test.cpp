// The topological map's run, naming and selection, and the win frequencies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_views.h"
#include "analysis/topo_map.h"
#include "documents/nominal_editor.h"
#include "documents/pattern_commands.h"
#include "engine/core/messages.h"
#include "engine/core/option_lists.h"
#include "engine/core/report.h"
#include "engine/training/training_driver.h"
#include "files/document_texts.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/training_fixture.h"

namespace {

// A 2 x 2 map over two inputs (steps of the window per input), its units at
// the corners of the unit square; the output variable names the classes a, b.
std::unique_ptr<Network> MakeMap(int steps = 1)
{
    auto net = std::make_unique<Network>(BuildChain({{2 * steps}, {4, kPspRadial, kActSquareRoot}}, kNetKohonen));
    net->layers[1].width = 2;
    const double corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    LayerConnection& c = net->layers[1].connections[0];
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 2; ++v)
            for (int t = 0; t < steps; ++t) c.Row(u)[v * steps + t] = corners[u][v];
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = 2;
    io.outputs = 1;
    io.outputUnits = 1;
    io.steps = steps;
    EXPECT_EQ(NetIoAllocArrays(io), 1);
    for (int v = 0; v < io.Variables(); ++v) {
        io.conversion[v] = kConvNone;
        io.scale[v] = 1.0;
    }
    io.nominalValues[2] = {"a", "b"};
    net->layers[1].classLabels = {1, 2, 0, 0};
    return net;
}

// (x, y, class) rows.
std::unique_ptr<PatternSet> MapSet(const std::vector<std::vector<double>>& rows, const std::vector<int>& codes = {})
{
    auto set = MakeSet(2, rows, codes);
    set->nominalLists[2] = {"a", "b"};
    return set;
}

class TopoMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        gTopoUnitNo = gTopoPatternNo = 1;
        gInteractive = 1;  // a workbench run before may have left it off
        gTopoUnitName.clear();
        gWinFrequencyContents.value = 0;
        gNetworkModified = 0;
        gPatternsModified = 0;
    }
    void TearDown() override
    {
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        WinFreqClearMatrix();
        gWinFrequencyContents.value = 0;
        gNetworkModified = 0;
        gPatternsModified = 0;
    }
    static std::string Cell(int index)
    {
        std::string text;
        gWinFrequencyMatrix.formatCell(&gWinFrequencyMatrix, index, text);
        return text;
    }
};

TEST_F(TopoMap, TheRunSelectsTheNearestUnitWithItsClassAndDistance)
{
    gCurrentNetwork = MakeMap();
    gCurrentPatternSet = MapSet({{0.1, 0.1, 1}, {0.9, 0.2, 2}});
    gCurrentPatternSet->caseNames[1] = "second";
    gTopoPatternNo = 2;
    SinkRecorder rec;
    ASSERT_EQ(OnTopoRun(nullptr), 0);
    EXPECT_TRUE(rec.Numbers().empty());
    EXPECT_EQ(gTopoUnitNo, 2);
    EXPECT_EQ(gTopoUnitName, "b");
    EXPECT_EQ(gTopoPatternName, "second");
    EXPECT_NEAR(gTopoActivation, std::hypot(0.1, 0.2), 1e-12);
    const std::vector<double>& d = gCurrentNetwork->layers[1].outputs;
    EXPECT_NEAR(d[3], std::hypot(0.1, 0.8), 1e-12);

    // Selecting another unit shows its class and distance.
    gTopoUnitNo = 4;
    OnTopoUnitNo(nullptr);
    EXPECT_EQ(gTopoUnitName, "");
    EXPECT_NEAR(gTopoActivation, d[3], 1e-12);
    gTopoUnitNo = 0;
    OnTopoUnitNo(nullptr);
    EXPECT_EQ(gTopoUnitNo, 1);
    EXPECT_EQ(gTopoUnitName, "a");
}

TEST_F(TopoMap, RefusalsInOrder)
{
    SinkRecorder rec;
    OnTopoRun(nullptr);
    gCurrentNetwork = MakeMap();
    OnTopoRun(nullptr);
    gCurrentPatternSet = MakeSet(1, {{0, 0}});
    OnTopoRun(nullptr);
    gCurrentPatternSet = MapSet({{0, 0, 1}});
    gCurrentNetwork->layers[1].psp = &gPspTable[kPspLinear];
    OnTopoRun(nullptr);
    OnRunWinFrequency(nullptr);
    gCurrentNetwork->layers.pop_back();
    OnTopoRun(nullptr);
    EXPECT_EQ(rec.Numbers(), (std::vector<int>{146, 146, 17, 147, 15, 4}));
}

// Only a case with a whole time window can be run; the case number is kept
// inside the set.
TEST_F(TopoMap, TheRunTakesOnlyCasesWithAWholeWindow)
{
    gCurrentNetwork = MakeMap(2);
    gCurrentPatternSet = MapSet({{1, 1, 1}, {1, 1, 1}, {0, 0, 2}});
    gTopoPatternNo = 1;
    SinkRecorder rec;
    OnTopoRun(nullptr);
    EXPECT_EQ(gTopoPatternNo, 2) << "case 1 has no earlier step";
    EXPECT_EQ(gTopoUnitNo, 4);
    EXPECT_NEAR(gTopoActivation, 0.0, 1e-12);
    gTopoPatternNo = 99;
    OnTopoRun(nullptr);
    EXPECT_EQ(gTopoPatternNo, 3);
    EXPECT_EQ(gTopoUnitNo, 1) << "case 3 lies as far from (0, 0) as from (1, 1): the first unit wins the tie";
    EXPECT_TRUE(rec.Numbers().empty());
    gCurrentPatternSet = MapSet({{1, 1, 1}});
    OnTopoRun(nullptr);
    EXPECT_EQ(rec.Numbers(), std::vector<int>{178});
}

TEST_F(TopoMap, NamingAUnitChecksTheNameAndTheUnitNumber)
{
    gCurrentNetwork = MakeMap();
    SinkRecorder rec;
    gTopoUnitNo = 99;  // beyond the map
    gTopoUnitName = "a";
    gRunAllCaseErrors = {0.5};
    OnTopoUnitName(nullptr);
    EXPECT_EQ(gTopoUnitNo, 4);
    EXPECT_EQ(gCurrentNetwork->layers[1].classLabels[3], 1.0);
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_TRUE(gRunAllCaseErrors.empty()) << "a renamed unit classifies cases anew";
    gTopoUnitName = "A";  // names are compared with their case
    OnTopoUnitName(nullptr);
    EXPECT_EQ(gCurrentNetwork->layers[1].classLabels[3], 0.0);
    EXPECT_EQ(gTopoUnitName, "");
    EXPECT_EQ(rec.Numbers(), std::vector<int>{322});

    // The pop-up menu: the value names, "?" for none, then the value-name editor.
    const char* const* items = TopoMapBuildNameList(nullptr);
    ASSERT_NE(items, nullptr);
    EXPECT_STREQ(items[0], "a");
    EXPECT_STREQ(items[1], "b");
    EXPECT_STREQ(items[2], "?");
    EXPECT_EQ(std::string(items[3]), gUntitledText + "...");
    EXPECT_EQ(items[4], nullptr);
    gTopoUnitNo = 3;
    TopoMapNameUnits(nullptr, 1);
    EXPECT_EQ(gCurrentNetwork->layers[1].classLabels[2], 2.0);
    TopoMapNameUnits(nullptr, 2);
    EXPECT_EQ(gCurrentNetwork->layers[1].classLabels[2], 0.0);
    TopoMapNameUnits(nullptr, 7);  // no such item: nothing changes
    EXPECT_EQ(rec.Numbers(), std::vector<int>{322});
    // The last item puts the editor on the first output variable, at its last value.
    gAttributeNo = 1;
    TopoMapNameUnits(nullptr, 3);
    EXPECT_EQ(gAttributeLists, &gCurrentNetwork->io.nominalValues);
    EXPECT_EQ(gAttributeNo, gCurrentNetwork->io.inputs + 1);
    EXPECT_EQ(gAttributeValue, 2);
    EXPECT_EQ(gAttributeLabel, "b");
    EXPECT_EQ(gCurrentNetwork->layers[1].classLabels[2], 0.0) << "opening the editor names no unit";
    gCurrentNetwork.reset();
    EXPECT_EQ(TopoMapBuildNameList(nullptr), nullptr);
}

TEST_F(TopoMap, RenamingACaseStaysInsideTheSet)
{
    gCurrentPatternSet = MapSet({{0, 0, 1}, {1, 1, 2}});
    gTopoPatternNo = 12;
    gTopoPatternName = "last";
    OnTopoPatternName(nullptr);
    EXPECT_EQ(gTopoPatternNo, 2);
    EXPECT_EQ(gCurrentPatternSet->caseNames[1], "last");
    EXPECT_EQ(gPatternsModified, 1);
    gTopoPatternName.clear();
    OnTopoPatternName(nullptr);
    EXPECT_EQ(gCurrentPatternSet->caseNames[1], "");
}

TEST_F(TopoMap, WinCountsPerSubsetWithTrainingAndTestBlocks)
{
    gCurrentNetwork = MakeMap();
    // Training: two cases near unit 1, one near unit 4; test: one near unit 2;
    // an ignored case counts nowhere.
    gCurrentPatternSet = MapSet({{0.1, 0, 1}, {0, 0.2, 2}, {1, 0.9, 1}, {0.8, 0, 2}, {0, 0, 1}},
                                {kSubsetTraining, kSubsetTraining, kSubsetTraining, kSubsetTest, kSubsetIgnored});
    ASSERT_EQ(OnRunWinFrequency(nullptr), 0);
    EXPECT_EQ(gWinFrequencyMatrix.columns, 2);
    ASSERT_EQ(gWinFrequencyMatrix.rows, 4);
    EXPECT_EQ(gWinFrequencyData, (std::vector<double>{2, 0, 0, 1, 0, 1, 0, 0}));
    EXPECT_STREQ(gWinFrequencyMatrix.rowName(&gWinFrequencyMatrix, 2), "01") << "rows restart in each block";
    EXPECT_EQ(gWinFrequencyMatrix.rowSeparator(&gWinFrequencyMatrix, 2), 1);
    EXPECT_EQ(gWinFrequencyMatrix.rowSeparator(&gWinFrequencyMatrix, 1), 0);
    EXPECT_EQ(gWinFrequencyMatrix.colour(1, 0, 0), 0) << "training black";
    EXPECT_EQ(gWinFrequencyMatrix.colour(2, 0, 0), 6) << "test blue";

    // Fractions of correct wins: unit 1 won a and b, unit 4 won a (its class
    // is none), unit 2 won b, its own class; a unit that never won is empty.
    gWinFrequencyContents.value = 1;
    OnRunWinFrequency(nullptr);
    EXPECT_EQ(gWinFrequencyData, (std::vector<double>{0.5, -1, -1, 0, -1, 1, -1, -1}));
    EXPECT_EQ(Cell(1), "");
    EXPECT_EQ(Cell(5), "1");
    EXPECT_EQ(Cell(0), "0.5");

    WinFreqClearMatrix();
    EXPECT_EQ(gWinFrequencyMatrix.rows, 0);
    EXPECT_TRUE(gWinFrequencyData.empty());
}

TEST_F(TopoMap, WinCountsTakeOnlyCasesWithAWholeWindow)
{
    gCurrentNetwork = MakeMap(2);
    gCurrentPatternSet = MapSet({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    OnRunWinFrequency(nullptr);
    EXPECT_EQ(gWinFrequencyData, (std::vector<double>{0, 0, 0, 2})) << "the first case has no window";
    // A fraction needs the outputs to match too.
    gCurrentPatternSet->nominalLists[2] = {"a", "b", "c"};
    gWinFrequencyContents.value = 1;
    SinkRecorder rec;
    OnRunWinFrequency(nullptr);
    EXPECT_EQ(rec.Numbers(), std::vector<int>{6});
}

}  // namespace
