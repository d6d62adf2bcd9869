// The frame on a desktop opens within the usable area (the work area the
// window manager leaves, else the screen) at every scale: a first start
// with a fresh user folder takes the default size scaled, which may be
// larger than the screen, and a place kept on a larger screen or at a
// smaller scale is brought inside. Each start runs on a headless screen
// that stands for the desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/screen.h"
#include "platform/testing.h"
#include "tests/support/scale_setting.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;

struct ScreenAtScale {
    int width, height;
    const char* scale;
};

void PrintTo(const ScreenAtScale& c, std::ostream* os) { *os << c.width << "x" << c.height << " at " << c.scale; }

class FrameFits : public testing::TestWithParam<ScreenAtScale> {
protected:
    void TearDown() override { StopTestWorkbench(folder); }
    // Starts the workbench on the desktop; the frame's outer rectangle.
    plat::Rect StartOnTheDesktop(const char* keptPlaces = nullptr)
    {
        const ScreenAtScale& c = GetParam();
        const ScaleSetting scale(c.scale);
        PrepareTestProgramFolder("sorvex-frame-fits-", folder);
        if (keptPlaces) std::ofstream(folder / "QNN.POS") << keptPlaces;
        plat::testing::reset_desktop({c.width, c.height});
        EXPECT_EQ(KagStartUp(""), 0);
        DriveWorkbench();
        return plat::testing::desktop_window().outer;
    }
    void ExpectInside(const plat::Rect& outer)
    {
        const ScreenAtScale& c = GetParam();
        EXPECT_GT(outer.width(), 0);
        EXPECT_GT(outer.height(), 0);
        EXPECT_GE(outer.left, 0);
        EXPECT_GE(outer.top, 0);
        EXPECT_LE(outer.right, c.width) << "the frame's right edge (close and maximise) is off the screen";
        EXPECT_LE(outer.bottom, c.height) << "the status line is below the screen";
        // The client area with the layer's own decorations fits too.
        const plat::DesktopWindow shown = plat::testing::desktop_window();
        EXPECT_LE(shown.size.width, c.width);
        EXPECT_LE(shown.size.height, c.height);
    }
    fs::path folder;
};

TEST_P(FrameFits, AFirstStartOpensInsideTheScreen) { ExpectInside(StartOnTheDesktop()); }

TEST_P(FrameFits, AKeptPlaceFromALargerScreenIsBroughtInside)
{
    ExpectInside(StartOnTheDesktop("autostore off\n\"main\"\t0\t1800\t1000\t1600\t1000\n"));
}

INSTANTIATE_TEST_SUITE_P(ScreensAndScales, FrameFits,
                         testing::Values(ScreenAtScale{1366, 768, "1"}, ScreenAtScale{1920, 1080, "1.5"},
                                         ScreenAtScale{1920, 1080, "2"}, ScreenAtScale{2560, 1440, "2"},
                                         ScreenAtScale{3840, 2160, "2"}),
                         [](const testing::TestParamInfo<ScreenAtScale>& info) {
                             std::string scale = info.param.scale;
                             for (char& ch : scale)
                                 if (ch == '.') ch = '_';
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    "At" + scale;
                         });

}  // namespace
