// A cursor's picture at the desktop's scale: the 96-dots-per-inch picture
// with each pixel repeated, and its hot spot on the middle of the block its
// own pixel became, so that the pointer acts where the picture shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/detail/cursor_scale.h"

namespace {

using plat::CursorImage;

// A 32 x 32 picture whose every pixel differs from the others.
CursorImage Numbered(plat::Point hot_spot)
{
    CursorImage c;
    c.stock = false;
    c.width = c.height = 32;
    for (std::uint32_t i = 0; i < 32 * 32; ++i) c.argb.push_back(0xff000000u | i);
    c.hot_spot = hot_spot;
    return c;
}

// The first and last of the scaled picture's pixels along one side that
// show the source's pixel `at`.
void BlockOf(const CursorImage& out, const CursorImage& in, int at, bool across, int& first, int& last)
{
    first = -1, last = -1;
    const int n = across ? out.width : out.height;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p =
            across ? out.argb[std::size_t(i)] : out.argb[std::size_t(i) * std::size_t(out.width)];
        const int source = int(p & 0xffffff);
        if ((across ? source % in.width : source / in.width) != at) continue;
        if (first < 0) first = i;
        last = i;
    }
}

TEST(CursorAtScale, EachPixelIsRepeatedAndTheHotSpotKeepsToItsPixel)
{
    const double scales[] = {1.0, 1.25, 1.5, 2.0, 3.0};
    const plat::Point hot_spots[] = {{0, 0}, {1, 1}, {5, 9}, {16, 7}, {30, 2}, {31, 31}};
    for (double scale : scales)
        for (plat::Point hot : hot_spots) {
            SCOPED_TRACE("scale " + std::to_string(scale) + " hot spot " + std::to_string(hot.x) + "," +
                         std::to_string(hot.y));
            const CursorImage in = Numbered(hot);
            const CursorImage out = plat::detail::cursor_at_scale(in, scale);
            const int side = int(std::lround(32 * scale));
            ASSERT_EQ(out.width, side);
            ASSERT_EQ(out.height, side);
            ASSERT_EQ(out.argb.size(), std::size_t(side) * std::size_t(side));
            // each pixel a block of the scale's size, in order, without blur
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const std::uint32_t p = out.argb[std::size_t(y) * std::size_t(side) + std::size_t(x)];
                    ASSERT_EQ(p, in.argb[std::size_t(y * 32 / side) * 32 + std::size_t(x * 32 / side)])
                        << x << "," << y;
                }
            // the hot spot on its own pixel's picture, in the middle of the block
            const std::uint32_t under = out.argb[std::size_t(out.hot_spot.y) * std::size_t(side) +
                                                 std::size_t(out.hot_spot.x)];
            EXPECT_EQ(under, in.argb[std::size_t(hot.y) * 32 + std::size_t(hot.x)]);
            int first = 0, last = 0;
            BlockOf(out, in, hot.x, true, first, last);
            EXPECT_LE(std::abs(2 * out.hot_spot.x - (first + last)), 1) << first << ".." << last;
            BlockOf(out, in, hot.y, false, first, last);
            EXPECT_LE(std::abs(2 * out.hot_spot.y - (first + last)), 1) << first << ".." << last;
        }
}

TEST(CursorAtScale, AtScaleOneAndForStockShapesNothingChanges)
{
    const CursorImage in = Numbered({5, 9});
    const CursorImage same = plat::detail::cursor_at_scale(in, 1.0);
    EXPECT_EQ(same.width, 32);
    EXPECT_EQ(same.argb, in.argb);
    EXPECT_EQ(same.hot_spot, in.hot_spot);
    CursorImage stock;
    stock.shape = plat::StockCursor::wait;
    const CursorImage shown = plat::detail::cursor_at_scale(stock, 2.0);
    EXPECT_TRUE(shown.stock);
    EXPECT_EQ(shown.shape, plat::StockCursor::wait);
    EXPECT_TRUE(shown.argb.empty());
}

}  // namespace
