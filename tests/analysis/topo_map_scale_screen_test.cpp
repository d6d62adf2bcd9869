// The topological map at the desktop's scale, on the real workbench: its grid
// stands below the clip button with the top-right unit selected, and each
// unit's square is as many pixels larger as the scale asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/topo_map.h"
#include "engine/network/network.h"
#include "gui/kag_parameter.h"
#include "platform/display_scale.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/support/net_builder.h"
#include "tests/support/scaled_workbench.h"
#include "tests/support/test_workbench.h"
#include "views/canvas_view.h"
#include "views/chart_models.h"

namespace {

class TopoMapAtAScale : public testing::TestWithParam<const char*> {};

// A 5 x 5 map: unit 1 at distance 0 from the last case, the others far.
void MakeFiveByFiveMap()
{
    auto net = FiveByFiveMap();
    ASSERT_TRUE(net);
    net->layers[1].outputs[0] = 0.0;
    gCurrentNetwork = std::move(net);
}

TEST_P(TopoMapAtAScale, TheSelectedTopRightCellKeepsClearOfTheClipButtonAndSquaresScale)
{
    const ScaledWorkbench bench(GetParam(), {1024, 768}, true);
    ASSERT_TRUE(bench.started());
    ASSERT_NO_FATAL_FAILURE(MakeFiveByFiveMap());
    gTopoUnitNo = 5;  // the first row's last unit
    ASSERT_TRUE(ChooseMenuItem("&Run/To&pological Map..."));
    KagParameter* map = KagFindParameter("topo_map");
    const CanvasState* state = CanvasStateOf(map);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(plat::is_window(state->clipButton));
    CanvasRedraw(map);
    DriveWorkbench();

    plat::present_screen();
    plat::Size size;
    const std::vector<std::uint32_t> screen = plat::screen_pixels(size);
    const plat::Point origin = plat::client_to_screen(state->window, {0, 0});
    const int W = CanvasViewWidth(map), H = CanvasViewHeight(map);
    const auto black = [&](int x, int y) {
        return (screen[std::size_t(origin.y + y) * std::size_t(size.width) + std::size_t(origin.x + x)] & 0xffffffu) ==
               0;
    };
    const plat::Rect r = plat::get_window_rect(state->clipButton);
    const plat::Point clipTop = plat::screen_to_client(state->window, {r.left, r.top});
    const int clipBottom = clipTop.y + r.height();

    // The selected cell's frame: the first row of the right half holding a
    // black run longer than any tool button.
    int frameTop = -1;
    for (int y = 0; y < H / 2 && frameTop < 0; ++y) {
        int run = 0;
        for (int x = W / 2; x < W; ++x) {
            run = black(x, y) ? run + 1 : 0;
            if (run > plat::scaled(20) + 2) {
                frameTop = y;
                break;
            }
        }
    }
    ASSERT_GE(frameTop, 0) << "the selected cell is framed";
    EXPECT_GE(frameTop, clipBottom) << "the frame runs below the clip button";

    // The first cell (of the design's grid: 25 down, 5 in, the rest shared
    // by five columns and rows) holds the square of a unit at distance 0:
    // wholly black, the scale's marker on a side.
    const int cellRight = plat::scaled(5) + (W - plat::scaled(10)) / 5;
    const int cellBottom = plat::scaled(25) + (H - plat::scaled(30)) / 5;
    int ink = 0;
    for (int y = clipBottom; y < cellBottom; ++y)
        for (int x = 0; x < cellRight; ++x) ink += black(x, y);
    EXPECT_EQ(ink, plat::scaled(10) * plat::scaled(10));
    gCurrentNetwork.reset();
}

INSTANTIATE_TEST_SUITE_P(Scales, TopoMapAtAScale, testing::Values("1", "1.5", "2"), ScaleTestName);

}  // namespace
