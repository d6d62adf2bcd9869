// The real workbench of one test on a headless screen at a desktop scale
// ("1.5"), the screen as many pixels larger as the scale asks; stopped and
// the scale put back however the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "engine/core/progress.h"
#include "tests/platform/scaled_layer.h"
#include "tests/support/test_workbench.h"

class ScaledWorkbench {
public:
    explicit ScaledWorkbench(const char* scale) : setting_(scale)
    {
        const double s = std::atof(scale);
        started_ = StartTestWorkbench("sorvex-scaled-", folder_, true, {int(1024 * s), int(768 * s)}) == 0;
    }
    ~ScaledWorkbench()
    {
        ProgressReset();
        gCurrentPatternSet.reset();
        gPatternsModified = gNetbankModified = gNetworkModified = 0;
        StopTestWorkbench(folder_);
    }
    ScaledWorkbench(const ScaledWorkbench&) = delete;
    ScaledWorkbench& operator=(const ScaledWorkbench&) = delete;
    bool started() const { return started_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    layer_test::ScaleSetting setting_;
    std::filesystem::path folder_;
    bool started_ = false;
};
