/*
 * Takes the design globals through one whole life without the dialog: filled with start-up values,
 * built into a network, then freed. The order matters, because NetCreateMlp builds from the unit
 * counts that NetDesignUnitCounts has just worked out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "analysis/analysis_services.h"
#include "engine/network/conversion_tables.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "tests/support/design_support.h"

namespace {

TEST(NewnetSpec, StartUpDesignBuildsAndShutdownFreesIt)
{
    // Emptied first, so the values checked below can only come from NewnetSpecInit.
    gNewnetLayerUnits.clear();
    gNewnetLayerWidths.clear();
    NewnetSpecInit();
    EXPECT_EQ(gNewnetVarCount, 2);
    EXPECT_EQ(gNewnetVarConversion, (std::vector<double>{kConvMinimax, kConvMinimax}));
    EXPECT_EQ(gNewnetVarSetting3, (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(gNewnetLayerUnits[2], 1.0);
    EXPECT_EQ(gNewnetLayerUnits[3], 0.0);

    gNewnetType = kDesignMlp;
    gNewnetNoLayers = 3;
    gNewnetSteps = 1;
    NetDesignUnitCounts();
    gCreateLayerCount = 3;
    ASSERT_EQ(NetCreateMlp(), 1);
    EXPECT_EQ(gCurrentNetwork->layers[0].units, 1);
    EXPECT_EQ(gCurrentNetwork->OutputLayer().units, 1);
    gCurrentNetwork.reset();

    NewnetSpecFree();
    EXPECT_TRUE(gNewnetLayerUnits.empty());
    EXPECT_TRUE(gNewnetVarConversion.empty());
    EXPECT_TRUE(gNewnetVarNames.empty());
}

}  // namespace
