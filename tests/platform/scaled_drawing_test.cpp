// Pens at the desktop's scale: a pen's width is in the 96-dots-per-inch
// design's pixels, so its strokes on a window grow with the scale, dotted
// pens keep their rhythm, outlines stay inside their shapes, and a metafile
// keeps the design's width.
#include <optional>

#include "platform/metafile.h"
#include "tests/platform/scaled_layer.h"

using namespace plat;
namespace pt = plat::testing;

namespace {

constexpr Colour white = rgb(255, 255, 255), black = rgb(0, 0, 0), red = rgb(255, 0, 0);

class ScaledDrawing : public layer_test::ScaledLayerTest {
protected:
    // A window with a white client area at the scale, and a context on it.
    void open(const char* scale)
    {
        at_scale(scale);
        window = top(0, 0, 300, 200, style_popup | style_visible);
        pt::run_until_idle();
        dc = get_dc(window);
    }
    void TearDown() override
    {
        if (dc) release_dc(window, dc);
        ScaledLayerTest::TearDown();
    }
    // Reads the screen as it is now; at and run look at that picture.
    void look() { shot.emplace(); }
    Colour at(int x, int y) const { return shot->at(window, {x, y}); }
    // How many pixels from (x, y) on, stepping by (dx, dy), are of the colour.
    int run(int x, int y, int dx, int dy, Colour c) const
    {
        int n = 0;
        while (at(x + n * dx, y + n * dy) == c) ++n;
        return n;
    }
    // True when nothing but white lies outside r.
    bool only_inside(const Rect& r) const
    {
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                if (!r.contains({x, y}) && at(x, y) != white) return false;
        return true;
    }

    Window window;
    Dc dc;
    std::optional<layer_test::ScreenShot> shot;
};

TEST_F(ScaledDrawing, AStrokeIsThePensDesignWidthAtTheScale)
{
    struct Case {
        const char* scale;
        int width, thickness;
    } cases[] = {{"1", 1, 1}, {"1.5", 1, 2}, {"2", 1, 2}, {"1", 2, 2}, {"1.5", 2, 3}, {"2", 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scale) + " width " + std::to_string(c.width));
        open(c.scale);
        const Pen pen = create_pen(PenStyle::solid, c.width, black);
        const Pen old = select_pen(dc, pen);
        move_to(dc, {10, 20});
        line_to(dc, {40, 20});
        move_to(dc, {60, 10});
        line_to(dc, {60, 40});
        select_pen(dc, old);
        delete_object(pen);
        look();
        // across the lines: as thick as the stroke, with white on both sides
        const int top = 20 - (c.thickness - 1) / 2, left = 60 - (c.thickness - 1) / 2;
        EXPECT_EQ(run(25, top, 0, 1, black), c.thickness);
        EXPECT_EQ(at(25, top - 1), white);
        EXPECT_EQ(run(left, 25, 1, 0, black), c.thickness);
        EXPECT_EQ(at(left - 1, 25), white);
        // along them: from the start point's square on
        EXPECT_EQ(at(9 - (20 - top), 20), white);
        EXPECT_EQ(at(10 - (20 - top), 20), black);
        EXPECT_EQ(at(60, 9 - (60 - left)), white);
        EXPECT_EQ(at(60, 10 - (60 - left)), black);
    }
}

TEST_F(ScaledDrawing, ADottedPenKeepsItsRhythmOfDotsAndGaps)
{
    struct Case {
        const char* scale;
        const char* row;  // the same on every row of the stroke
        int rows;
    } cases[] = {{"1", "#.#.#.#.#.#.#.#.", 1}, {"1.5", "##..##..##..##..", 2}, {"2", "##..##..##..##..", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        open(c.scale);
        const Pen dotted = create_pen(PenStyle::dotted, 1, black);
        const Pen old = select_pen(dc, dotted);
        move_to(dc, {10, 20});
        line_to(dc, {26, 20});
        select_pen(dc, old);
        delete_object(dotted);
        const auto pic = picture(window, {10, 19, 26, 22}, white);
        const std::string blank(16, '.');
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(pic[std::size_t(y)], y >= 1 && y <= c.rows ? std::string(c.row) : blank) << "row " << y;
    }
}

TEST_F(ScaledDrawing, RectangleOutlinesAreBandsInsideTheRectangle)
{
    open("2");
    const Brush brush = create_solid_brush(red);
    select_brush(dc, brush);
    draw_rectangle(dc, {10, 10, 30, 24});
    look();
    EXPECT_TRUE(only_inside({10, 10, 30, 24}));
    // two pixels of outline on every side, then the brush
    EXPECT_EQ(run(10, 17, 1, 0, black), 2);
    EXPECT_EQ(run(29, 17, -1, 0, black), 2);
    EXPECT_EQ(run(20, 10, 0, 1, black), 2);
    EXPECT_EQ(run(20, 23, 0, -1, black), 2);
    EXPECT_EQ(at(12, 12), red);
    EXPECT_EQ(at(27, 21), red);
    // dotted: inside too, dots and gaps of two along every side
    select_brush(dc, stock_brush(StockObject::null));
    const Pen dotted = create_pen(PenStyle::dotted, 1, black);
    select_pen(dc, dotted);
    fill_rect(dc, {0, 0, 100, 100}, stock_brush(StockObject::white));
    draw_rectangle(dc, {10, 10, 31, 25});
    look();
    EXPECT_TRUE(only_inside({10, 10, 31, 25}));
    const auto pic = picture(window, {10, 10, 31, 25}, white);
    EXPECT_EQ(pic[0].substr(0, 12), "##..##..##..");
    EXPECT_EQ(pic[1].substr(0, 12), "##..##..##..");
    EXPECT_EQ(pic[2].substr(0, 2), "..") << "the band is two rows thick";
    EXPECT_EQ(pic[7].substr(2, 17), std::string(17, '.')) << "nothing drawn inside";
    select_pen(dc, stock_pen(StockObject::black));
    delete_object(dotted);
    delete_object(brush);
}

TEST_F(ScaledDrawing, EllipseOutlinesAreBandsInsideTheRectangle)
{
    open("2");
    const Brush brush = create_solid_brush(red);
    select_brush(dc, brush);
    draw_ellipse(dc, {10, 10, 41, 31});
    select_brush(dc, stock_brush(StockObject::white));
    look();
    EXPECT_TRUE(only_inside({10, 10, 41, 31}));
    // where it touches the middle of each side: two pixels of outline, then the brush
    EXPECT_EQ(run(25, 10, 0, 1, black), 2);
    EXPECT_EQ(run(25, 30, 0, -1, black), 2);
    EXPECT_EQ(run(10, 20, 1, 0, black), 2);
    EXPECT_EQ(run(40, 20, -1, 0, black), 2);
    EXPECT_EQ(at(25, 20), red);
    delete_object(brush);
}

// The recording keeps the pen's own width: what is recorded at twice the
// scale is the picture recorded at 96 dots per inch.
TEST_F(ScaledDrawing, AMetafileRecordsThePensDesignWidth)
{
    std::vector<unsigned char> bytes[2];
    std::string svgs[2];
    const char* scales[2] = {"1", "2"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(scales[k]);
        open(scales[k]);
        const Dc meta = create_enh_metafile_dc({}, nullptr, "", "");
        ASSERT_TRUE(meta);
        const Pen pen = create_pen(PenStyle::solid, 1, red);
        const Pen old = select_pen(meta, pen);
        move_to(meta, {10, 10});
        line_to(meta, {90, 10});
        draw_rectangle(meta, {10, 20, 50, 40});
        select_pen(meta, old);
        delete_object(pen);
        const auto out = close_enh_metafile(meta, &svgs[k]);
        ASSERT_TRUE(out);
        bytes[k] = *out;
    }
    EXPECT_NE(svgs[1].find("stroke-width=\"1\""), std::string::npos) << svgs[1];
    EXPECT_EQ(svgs[1], svgs[0]);
    EXPECT_EQ(bytes[1], bytes[0]);
}

}  // namespace
