#pragma once
// The fixture of the commands that write a network out (C source, ONNX
// model): the diabetes set copied into the test's folder, where the set
// beside it may be written, and a perceptron of it.
#include <filesystem>

#include <gtest/gtest.h>

#include "analysis/analysis_services.h"
#include "documents/pattern_commands.h"
#include "engine/network/net_design.h"
#include "files/pattern_file_path.h"
#include "tests/support/test_workbench.h"

inline void OpenDiabetesWithPerceptron(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/diabetes.pat", folder / "diabetes.pat");
    gPatternFilePath = (folder / "diabetes.pat").string();
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    NewnetSpecInit();
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetType = kDesignMlp;
    ASSERT_EQ(NewNetworkBuild(), 1);
    KagRefreshAllControls();
}
