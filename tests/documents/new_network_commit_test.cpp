#include <gtest/gtest.h>

#include <vector>

#include "analysis/analysis_services.h"
#include "documents/document_views.h"
#include "documents/netbank_manage.h"
#include "documents/new_network_commit.h"
#include "engine/core/messages.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "files/document_texts.h"
#include "tests/support/sink_recorder.h"

namespace {

// A design of two numeric inputs and one numeric output with the given
// hidden rows between the input and output rows.
struct NewNetwork : ::testing::Test {
    void SetUp() override
    {
        MsgFreeFile();
        NewnetSpecFree();
        NewnetSpecInit();
        ASSERT_EQ(NetDesignResetVars(2, 1), 1);
        gNewnetType = kDesignMlp;
        gCurrentNetwork.reset();
        gNetworkModified = gNetbankModified = gNetworkFromNetbank = 0;
    }
    void TearDown() override
    {
        gCurrentNetwork.reset();
        NewnetSpecFree();
        NewnetSpecInit();
        gNetbankModified = 0;
    }
    static void Table(const std::vector<double>& units, const std::vector<double>& widths = {})
    {
        gNewnetNoLayers = static_cast<int>(units.size());
        for (std::size_t r = 0; r < units.size(); ++r) {
            gNewnetLayerUnits[r] = units[r];
            gNewnetLayerWidths[r] = r < widths.size() ? widths[r] : 1.0;
        }
    }
};

TEST_F(NewNetwork, BuildsTheTableAsCurrentUncommittedNetwork)
{
    Table({0, 4, 0});      // the first and last rows are computed from the variables
    gNetbankModified = 1;  // a set with unsaved entries keeps its mark
    gNetworkFromNetbank = 1;
    SinkRecorder shown;
    ASSERT_EQ(NewNetworkBuild(), 1);
    ASSERT_TRUE(gCurrentNetwork);
    const Network& net = *gCurrentNetwork;
    ASSERT_EQ(net.LayerCount(), 3);
    EXPECT_EQ(net.layers[0].units, 2);
    EXPECT_EQ(net.layers[1].units, 4);
    EXPECT_EQ(net.layers[2].units, 1);
    EXPECT_EQ(gPatternNewInputs, 2);
    EXPECT_EQ(gPatternNewOutputs, 1);
    EXPECT_EQ(gNetworkFromNetbank, 0);
    EXPECT_EQ(gNetworkModified, 0);
    EXPECT_EQ(gNetbankModified, 1);
    EXPECT_EQ(gEpochCount, 0);
    EXPECT_EQ(shown.Numbers(), (std::vector<int>{43, 43}));
    // Starting weights were drawn: not every hidden weight is 0.
    bool drawn = false;
    for (double w : net.layers[1].connections[0].weights) drawn = drawn || w != 0.0;
    EXPECT_TRUE(drawn);
}

TEST_F(NewNetwork, RefusalsLeaveTheCurrentNetwork)
{
    struct Case {
        const char* what;
        std::vector<double> units, widths;
        int inputs, outputs, message;
    } cases[] = {
        // The last rows are checked first: the output row of 1 unit shown
        // 2 to a row is refused before the earlier hidden row.
        {"more per row than units, last first", {0, 3, 0}, {1, 5, 2}, 2, 1, 135},
        {"no input variable", {0, 3, 0}, {}, 0, 1, 167},
        {"no output variable", {0, 3, 0}, {}, 2, 0, 168},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(NetDesignResetVars(c.inputs, c.outputs), 1);
        Table(c.units, c.widths);
        gCurrentNetwork = std::make_unique<Network>();
        const Network* before = gCurrentNetwork.get();
        SinkRecorder shown;
        EXPECT_EQ(NewNetworkBuild(), 0);
        EXPECT_EQ(shown.Numbers(), std::vector<int>{c.message});
        EXPECT_EQ(gCurrentNetwork.get(), before);
    }
}

// Rows of 0 units leave the table (the rows below move up, the last row of
// the table becomes 0 units, width 1); the rows in use stay as many.
TEST_F(NewNetwork, EmptyRowsAreRemovedAndBadRowsRefused)
{
    Table({2, 5, 0, 1}, {1, 5, 3, 1});
    gNewnetLayerUnits[kDesignMaxLayers - 1] = 7;
    {
        SinkRecorder shown;
        EXPECT_EQ(LayerTableCountLayers(), 3);
        EXPECT_TRUE(shown.Numbers().empty());
    }
    EXPECT_EQ(gNewnetNoLayers, 4);
    EXPECT_EQ(gNewnetLayerUnits[2], 1);
    EXPECT_EQ(gNewnetLayerWidths[2], 1);
    EXPECT_EQ(gNewnetLayerUnits[kDesignMaxLayers - 2], 7);
    EXPECT_EQ(gNewnetLayerUnits[kDesignMaxLayers - 1], 0);
    EXPECT_EQ(gNewnetLayerWidths[kDesignMaxLayers - 1], 1);

    struct Case {
        std::vector<double> units, widths;
        int result, message;
    } cases[] = {
        {{2, -1, 1}, {1, 1, 1}, -1, 133},
        {{2, 3, 1}, {1, 0.5, 1}, -1, 134},
        {{0, 0, 0}, {1, 1, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        Table(c.units, c.widths);
        SinkRecorder shown;
        EXPECT_EQ(LayerTableCountLayers(), c.result);
        EXPECT_EQ(shown.Numbers(), c.message ? std::vector<int>{c.message} : std::vector<int>{});
    }
}

TEST_F(NewNetwork, LayerTableCellsAndRowNames)
{
    gLayerWord = "Layer";
    Table({2, 6, 1}, {1, 3, 1});
    EXPECT_STREQ(LayerTableRowName(&gNoLayersMatrix, 2), "Layer 3");
    ASSERT_EQ(gNoLayersMatrix.cell, LayerTableCell);
    EXPECT_EQ(*gNoLayersMatrix.cell(&gNoLayersMatrix, 1 * 2 + 0), 6);
    EXPECT_EQ(*gNoLayersMatrix.cell(&gNoLayersMatrix, 1 * 2 + 1), 3);
    EXPECT_EQ(gNoLayersMatrix.cell(&gNoLayersMatrix, kDesignMaxLayers * 2), nullptr);
}

}  // namespace
