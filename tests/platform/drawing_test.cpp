// Device contexts: the pixel convention of lines, rectangles and fills, pens and
// brushes, clipping, text and its metrics, bitmaps and icons.
#include <limits>
#include <set>

#include "tests/platform/layer_fixture.h"

using namespace plat;

namespace {

constexpr Colour white = rgb(255, 255, 255);
constexpr Colour black = rgb(0, 0, 0);
constexpr Colour red = rgb(255, 0, 0);

// A memory context over a white bitmap.
class Canvas : public layer_test::LayerTest {
protected:
    Bitmap bitmap;
    Dc dc;
    void SetUp() override
    {
        LayerTest::SetUp();
        bitmap = create_bitmap(40, 30);
        dc = create_memory_dc();
        select_bitmap(dc, bitmap);
        fill_rect(dc, {0, 0, 40, 30}, stock_brush(StockObject::white));
    }
    Colour at(int x, int y) { return bitmap_pixel(bitmap, x, y); }
    // The set pixels (not white) as a picture, one string per row.
    std::vector<std::string> picture(int w, int h)
    {
        std::vector<std::string> rows;
        for (int y = 0; y < h; ++y) {
            std::string r;
            for (int x = 0; x < w; ++x)
                r.push_back(at(x, y) == white ? '.' : at(x, y) == black ? '#' : at(x, y) == red ? 'r' : '?');
            rows.push_back(r);
        }
        return rows;
    }
};

TEST_F(Canvas, FillRectCoversLeftToRightMinusOne)
{
    fill_rect(dc, {2, 1, 6, 3}, stock_brush(StockObject::black));
    EXPECT_EQ(picture(8, 4), (std::vector<std::string>{"........", "..####..", "..####..", "........"}));
    fill_rect(dc, {5, 5, 5, 9}, stock_brush(StockObject::black));  // empty: nothing
    EXPECT_EQ(at(5, 5), white);
}

TEST_F(Canvas, LinesLeaveOutTheirEndPoint)
{
    move_to(dc, {1, 0});
    line_to(dc, {5, 0});  // across
    line_to(dc, {5, 3});  // down from where the last one stopped
    move_to(dc, {0, 4});
    line_to(dc, {3, 7});  // diagonal
    move_to(dc, {7, 7});
    line_to(dc, {7, 7});  // a line of no length draws nothing
    EXPECT_EQ(picture(8, 8), (std::vector<std::string>{".#####..", ".....#..", ".....#..", "........", "#.......",
                                                       ".#......", "..#.....", "........"}));
}

// Lines from ends anywhere in the range of int draw the part that shows,
// without walking (or storing) the pixels far outside the target.
TEST_F(Canvas, LinesFromFarOutsideDrawOnlyWhatShows)
{
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    move_to(dc, {lo, 1});
    line_to(dc, {4, 1});  // from far left into the picture
    move_to(dc, {6, lo});
    line_to(dc, {6, hi});  // through the picture from top to bottom
    move_to(dc, {lo, lo});
    line_to(dc, {hi, lo});  // wholly outside
    move_to(dc, {lo, hi});
    line_to(dc, {hi, lo});  // across the whole range, outside the picture
    EXPECT_EQ(picture(8, 3), (std::vector<std::string>{"......#.", "####..#.", "......#."}));
    EXPECT_EQ(at(6, 29), black);
}

TEST_F(Canvas, LinesUseThePenAndItsColour)
{
    Pen p = create_pen(PenStyle::solid, 1, red);
    Pen old = select_pen(dc, p);
    EXPECT_EQ(old, stock_pen(StockObject::black));
    move_to(dc, {0, 0});
    line_to(dc, {3, 0});
    select_pen(dc, stock_pen(StockObject::null));
    move_to(dc, {0, 1});
    line_to(dc, {3, 1});
    Pen dotted = create_pen(PenStyle::dotted, 1, black);
    select_pen(dc, dotted);
    move_to(dc, {0, 2});
    line_to(dc, {7, 2});
    EXPECT_EQ(picture(8, 3), (std::vector<std::string>{"rrr.....", "........", "#.#.#.#."}));
    select_pen(dc, old);
    delete_object(p);
    delete_object(dotted);
}

TEST_F(Canvas, RectanglesAreOutlinedOnTheirEdgePixelsAndFilledInside)
{
    Brush b = create_solid_brush(red);
    select_brush(dc, b);
    draw_rectangle(dc, {1, 1, 6, 5});
    select_pen(dc, stock_pen(StockObject::null));
    draw_rectangle(dc, {7, 1, 9, 3});  // without outline the brush fills it all
    EXPECT_EQ(picture(10, 6), (std::vector<std::string>{"..........", ".#####.rr.", ".#rrr#.rr.", ".#rrr#....",
                                                        ".#####....", ".........."}));
    select_brush(dc, stock_brush(StockObject::null));
    select_pen(dc, stock_pen(StockObject::black));
    fill_rect(dc, {0, 0, 40, 30}, stock_brush(StockObject::white));
    draw_rectangle(dc, {0, 0, 3, 3});  // a null brush leaves the inside alone
    EXPECT_EQ(picture(4, 4), (std::vector<std::string>{"###.", "#.#.", "###.", "...."}));
}

TEST_F(Canvas, EllipsesStayInsideTheirRectangleAndAreSymmetric)
{
    Brush b = create_solid_brush(red);
    select_brush(dc, b);
    draw_ellipse(dc, {1, 1, 10, 8});
    auto pic = picture(12, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            bool inside = x >= 1 && x < 10 && y >= 1 && y < 8;
            if (!inside) {
                EXPECT_EQ(pic[std::size_t(y)][std::size_t(x)], '.') << x << "," << y;
            } else {
                // mirror images left to right and top to bottom
                EXPECT_EQ(pic[std::size_t(y)][std::size_t(x)], pic[std::size_t(8 - y)][std::size_t(10 - x)])
                    << x << "," << y;
            }
        }
    // it touches the middle of every side, with the outline there and the brush at the centre
    EXPECT_EQ(at(5, 1), black);
    EXPECT_EQ(at(5, 7), black);
    EXPECT_EQ(at(1, 4), black);
    EXPECT_EQ(at(9, 4), black);
    EXPECT_EQ(at(5, 4), red);
    EXPECT_EQ(at(1, 1), white);
}

TEST_F(Canvas, PolygonsFillAndOutlineWithoutAntiAliasing)
{
    Brush b = create_solid_brush(red);
    select_brush(dc, b);
    draw_polygon(dc, {{2, 1}, {2, 9}, {10, 5}});
    draw_ellipse(dc, {12, 2, 30, 25});
    std::set<Colour> seen;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) seen.insert(at(x, y));
    EXPECT_EQ(seen, (std::set<Colour>{white, black, red}));
    EXPECT_EQ(at(2, 1), black);
    EXPECT_EQ(at(2, 9), black);
    EXPECT_EQ(at(10, 5), black);
    EXPECT_EQ(at(4, 5), red);
    EXPECT_EQ(at(11, 5), white);
}

TEST_F(Canvas, SetPixelAndClipping)
{
    set_pixel(dc, {3, 4}, red);
    EXPECT_EQ(at(3, 4), red);
    EXPECT_EQ(get_pixel(dc, {3, 4}), red);
    set_clip_rect(dc, {10, 10, 20, 20});
    fill_rect(dc, {0, 0, 40, 30}, stock_brush(StockObject::black));
    EXPECT_EQ(at(9, 10), white);
    EXPECT_EQ(at(10, 10), black);
    EXPECT_EQ(at(19, 19), black);
    EXPECT_EQ(at(20, 19), white);
    intersect_clip_rect(dc, {15, 0, 40, 30});
    fill_rect(dc, {0, 0, 40, 30}, stock_brush(StockObject::grey));
    EXPECT_EQ(at(14, 15), black);
    EXPECT_EQ(at(15, 15), rgb(128, 128, 128));
    remove_clip(dc);
    fill_rect(dc, {0, 0, 1, 1}, stock_brush(StockObject::light_grey));
    EXPECT_EQ(at(0, 0), rgb(192, 192, 192));
}

TEST_F(Canvas, BitBlockTransferCopiesPixels)
{
    fill_rect(dc, {1, 1, 3, 3}, stock_brush(StockObject::black));
    Bitmap other = create_bitmap(10, 10);
    Dc copy = create_memory_dc();
    select_bitmap(copy, other);
    EXPECT_EQ(bit_blt(copy, 5, 5, 3, 3, dc, 0, 0), 1);
    EXPECT_EQ(bitmap_pixel(other, 5, 5), white);
    EXPECT_EQ(bitmap_pixel(other, 6, 6), black);
    EXPECT_EQ(bitmap_pixel(other, 7, 7), black);
    EXPECT_EQ(bitmap_pixel(other, 8, 8), black);  // a new bitmap starts black
    EXPECT_EQ(bitmap_pixel(other, 4, 4), black);
    EXPECT_EQ(delete_object(other), 0);  // still selected
    select_bitmap(copy, Bitmap{});
    EXPECT_EQ(delete_object(other), 1);
    delete_dc(copy);
}

TEST_F(Canvas, PalettesKeepTheirEntriesAndColoursDrawAsGiven)
{
    Palette p = create_palette({rgb(0, 255, 0), rgb(255, 16, 16)});
    Palette old = select_palette(dc, p);
    EXPECT_EQ(realize_palette(dc), 0);
    set_pixel(dc, {0, 0}, rgb(255, 16, 16));
    EXPECT_EQ(at(0, 0), rgb(255, 16, 16));
    EXPECT_EQ(palette_entries(p).size(), 2u);
    select_palette(dc, old);
}

TEST_F(Canvas, IconsDrawWithTheirTransparency)
{
    Icon i = create_icon(2, 1, {0xffff0000u, 0x00000000u});
    draw_icon(dc, {4, 4}, i);
    EXPECT_EQ(at(4, 4), red);
    EXPECT_EQ(at(5, 4), white);
    EXPECT_EQ(icon_size(stock_icon(StockIcon::exclamation)), (Size{32, 32}));
    EXPECT_FALSE(load_icon_png("/nonexistent/icon.png"));
}

TEST(Fonts, MappedFacesHaveFixedMetrics)
{
    struct Case {
        FontSpec spec;
        TextMetrics expected;  // height, ascent, descent, internal and external leading, average width
        int hello;
    } cases[] = {
        {{"Helv", -11, 400}, {12, 10, 2, 1, 0, 6, 0}, 24},    {{"Helv", -11, 700}, {12, 10, 2, 1, 0, 7, 0}, 27},
        {{"Helvetica", -9, 400}, {10, 8, 2, 1, 0, 5, 0}, 21}, {{"Courier", 15, 400}, {15, 11, 4, 2, 0, 8, 0}, 40},
        {{"Courier", -13, 400}, {15, 11, 4, 2, 0, 8, 0}, 40},
    };
    for (const auto& c : cases) {
        Font f = create_font(c.spec);
        ASSERT_TRUE(f) << c.spec.face;
        TextMetrics m = font_metrics(f);
        EXPECT_EQ(m.height, c.expected.height) << c.spec.face << c.spec.height;
        EXPECT_EQ(m.ascent, c.expected.ascent) << c.spec.face << c.spec.height;
        EXPECT_EQ(m.descent, c.expected.descent) << c.spec.face << c.spec.height;
        EXPECT_EQ(m.internal_leading, c.expected.internal_leading) << c.spec.face << c.spec.height;
        EXPECT_EQ(m.external_leading, c.expected.external_leading) << c.spec.face << c.spec.height;
        EXPECT_EQ(m.average_width, c.expected.average_width) << c.spec.face << c.spec.height;
        Dc dc = create_memory_dc();
        select_font(dc, f);
        EXPECT_EQ(text_extent(dc, "Hello"), (Size{c.hello, c.expected.height})) << c.spec.face;
        EXPECT_EQ(get_text_metrics(dc).average_width, m.average_width);
        delete_dc(dc);
        delete_object(f);
    }
    // every character of the fixed face is as wide as the average
    Font mono = create_font({"Courier", -13, 400});
    Dc dc = create_memory_dc();
    select_font(dc, mono);
    EXPECT_EQ(text_extent(dc, "iiiii").width, text_extent(dc, "WWWWW").width);
    delete_dc(dc);
}

class Text : public Canvas {
protected:
    // Columns and rows that hold any non-white pixel.
    Rect inked()
    {
        Rect r{1000, 1000, -1, -1};
        Size s = bitmap_size(bitmap);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (bitmap_pixel(bitmap, x, y) != white)
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
        return r;
    }
    void wide()
    {
        bitmap = create_bitmap(200, 40);
        select_bitmap(dc, bitmap);
        fill_rect(dc, {0, 0, 200, 40}, stock_brush(StockObject::white));
    }
};

TEST_F(Text, AlignmentPlacesTheTextAroundItsReferencePoint)
{
    wide();
    set_background_mode(dc, BackgroundMode::opaque);
    set_background_colour(dc, red);
    set_text_align(dc, align_right | align_bottom);
    text_out(dc, {100, 30}, "Hello");
    // the opaque box is the text's extent, ending at the reference point
    EXPECT_EQ(inked(), (Rect{100 - 24, 30 - 12, 100, 30}));
    fill_rect(dc, {0, 0, 200, 40}, stock_brush(StockObject::white));
    set_text_align(dc, align_centre | align_baseline);
    text_out(dc, {100, 20}, "Hello");
    EXPECT_EQ(inked(), (Rect{100 - 12, 20 - 10, 100 + 12, 20 + 2}));
    fill_rect(dc, {0, 0, 200, 40}, stock_brush(StockObject::white));
    set_background_mode(dc, BackgroundMode::transparent);
    set_text_colour(dc, red);
    set_text_align(dc, align_left | align_top);
    text_out(dc, {10, 5}, "Hello");
    Rect ink = inked();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + 24);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + 12);
}

TEST_F(Text, DrawTextExpandsTabsAndClips)
{
    wide();
    set_background_mode(dc, BackgroundMode::opaque);
    set_background_colour(dc, red);
    int h = draw_text(dc, "a\tb", {0, 0, 200, 40}, text_expand_tabs);
    EXPECT_EQ(h, 12);
    // "b" starts at the first tab stop, 8 average widths in
    EXPECT_EQ(at(8 * 6, 11), red);  // below the letter, in its box
    EXPECT_EQ(at(8 * 6 - 1, 11), white);
    fill_rect(dc, {0, 0, 200, 40}, stock_brush(StockObject::white));
    EXPECT_EQ(draw_text(dc, "one\ntwo", {0, 0, 10, 40}, 0), 24);
    EXPECT_EQ(inked().right, 10);
    EXPECT_EQ(inked().bottom, 24);
}

TEST_F(Text, WordBreakWrapsBetweenWordsAndBreaksOnlyWordsWiderThanTheLine)
{
    wide();
    select_font(dc, create_font({"Courier", -10, 400}));  // every character one width
    int cw = text_extent(dc, "x").width;
    int lh = get_text_metrics(dc).height;
    struct Case {
        const char* text;
        int columns;  // the rectangle's width in characters
        int lines;
    } cases[] = {
        {"aa bb cc", 8, 1},    // fits
        {"aa bb cc", 5, 2},    // "aa bb" / "cc"
        {"aa bb cc", 4, 3},    // a word never splits while it fits a line
        {"abcdefgh", 3, 3},    // too wide: split between characters
        {"aa\nbb cc", 20, 2},  // line feeds still break
    };
    for (const Case& c : cases) {
        Rect r{0, 0, c.columns * cw, 40};
        EXPECT_EQ(draw_text(dc, c.text, r, text_word_break | text_calculate), c.lines * lh)
            << c.text << " " << c.columns;
    }
    // calculating draws nothing; drawing keeps every line inside the width
    EXPECT_EQ(inked().right, -1);
    draw_text(dc, "aa bb cc", {0, 0, 4 * cw, 40}, text_word_break);
    EXPECT_LE(inked().right, 4 * cw);
    EXPECT_GT(inked().bottom, 2 * lh);
    // without the flag the text stays on one line, cut at the rectangle
    fill_rect(dc, {0, 0, 200, 40}, stock_brush(StockObject::white));
    EXPECT_EQ(draw_text(dc, "aa bb cc", {0, 0, 4 * cw, 40}, 0), lh);
}

TEST_F(Text, MnemonicsAreUnderlinedAndTheirMarkNotDrawn)
{
    wide();
    select_font(dc, create_font({"Courier", -10, 400}));
    int cw = text_extent(dc, "x").width;
    int ascent = get_text_metrics(dc).ascent;
    draw_text(dc, "a&bc && d", {0, 0, 200, 40}, text_mnemonics | text_single_line);
    // the underline sits under "b" only (the second character)
    for (int x = 0; x < 9 * cw; ++x) EXPECT_EQ(at(x, ascent + 1) == black, x >= cw && x < 2 * cw) << x;
    // "&&" shows one "&": "abc & d" is seven characters wide
    EXPECT_LE(inked().right, 7 * cw);
}

}  // namespace
