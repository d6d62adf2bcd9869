// The real workbench of one test on a headless screen at a desktop scale
// ("1.5"), the screen as many pixels larger as the scale asks; stopped and
// the scale put back however the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/progress.h"
#include "platform/geometry.h"
#include "tests/support/scale_setting.h"
#include "tests/support/test_workbench.h"

class ScaledWorkbench {
public:
    // screen: the screen's size at 96 dots per inch; defaultPlaces: the
    // program's default window places rather than a test's own.
    explicit ScaledWorkbench(const char* scale, plat::Size screen = {1024, 768}, bool defaultPlaces = false)
        : setting_(scale)
    {
        const double s = std::atof(scale);
        started_ = StartTestWorkbench("sorvex-scaled-", folder_, true,
                                      {int(screen.width * s), int(screen.height * s)}, defaultPlaces) == 0;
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
    ScaleSetting setting_;
    std::filesystem::path folder_;
    bool started_ = false;
};

// The name of a test run at a scale ("1.5" gives "At1_5"), for the suites
// instantiated over the scales.
inline std::string ScaleTestName(const testing::TestParamInfo<const char*>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (c == '.') c = '_';
    return "At" + name;
}
