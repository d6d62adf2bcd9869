#pragma once
// The time-series fixture of the screen tests: the sine wave of the examples
// with a perceptron whose five past steps predict the next one.
#include <string>

#include <gtest/gtest.h>

#include "documents/pattern_commands.h"
#include "engine/network/net_design.h"
#include "files/pattern_file_path.h"
#include "tests/support/test_workbench.h"

// Opens the sine wave through the pattern-set command and builds the
// perceptron of it (five steps, a lookahead of one, six hidden units).
inline void OpenSineWithFiveStepPerceptron()
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/sine.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetType = kDesignMlp;
    gNewnetSteps = 5;
    gNewnetLookahead = 1;
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = 6;
    ASSERT_EQ(NewNetworkBuild(), 1);
}
