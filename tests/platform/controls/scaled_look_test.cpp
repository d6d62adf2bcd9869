// Bevels and edges at the desktop's scale: each of a button's, an edge's or a
// frame's one-pixel lines is a band a design pixel thick inside its
// rectangle, the focus ring stays dotted, and the scroll-bar arrows are their
// 96-dots-per-inch pictures with every pixel repeated.
#include <algorithm>

#include "platform/controls/control_kit.h"
#include "platform/controls/controls.h"
#include "platform/metrics.h"
#include "platform/scrollbar.h"
#include "tests/platform/scaled_layer.h"

using namespace plat;
namespace pt = plat::testing;

namespace {

constexpr Colour white = rgb(255, 255, 255), black = rgb(0, 0, 0), grey = rgb(128, 128, 128),
                 light_grey = rgb(192, 192, 192);

const char* const kScales[] = {"1", "1.5", "2"};

class ScaledLook : public layer_test::ScaledLayerTest {
protected:
    void open(const char* scale)
    {
        at_scale(scale);
        frame = top(0, 0, 400, 300, style_popup | style_visible);
        pt::run_until_idle();
    }
    // The colours met from a client point on, a step at a time.
    static std::vector<Colour> walk(Window w, Point from, int dx, int dy, int steps)
    {
        const layer_test::ScreenShot shot;
        std::vector<Colour> out;
        for (int i = 0; i < steps; ++i) out.push_back(shot.at(w, {from.x + i * dx, from.y + i * dy}));
        return out;
    }
    // Each colour repeated `times`, then the last colour once.
    static std::vector<Colour> bands(std::initializer_list<Colour> colours, int times, Colour last)
    {
        std::vector<Colour> out;
        for (Colour c : colours) out.insert(out.end(), std::size_t(times), c);
        out.push_back(last);
        return out;
    }
    // A window of the class Log (white) with the style bits, in the frame.
    Window window(const Rect& r, std::uint32_t style, std::uint32_t ex_style)
    {
        WindowSpec s;
        s.class_name = "Log";
        s.style = style_child | style_visible | style;
        s.ex_style = ex_style;
        s.x = r.left, s.y = r.top, s.width = r.width(), s.height = r.height();
        s.parent = frame;
        return create_window(s);
    }

    Window frame;
};

TEST_F(ScaledLook, APushButtonsBevelIsBandsInsideIt)
{
    for (const char* scale : kScales) {
        SCOPED_TRACE(scale);
        open(scale);
        const int s = scaled(1), W = 120, H = 40;
        Window b = button::create({frame, 1, {20, 20, 20 + W, 20 + H}}, "OK");
        pt::run_until_idle();
        // the black frame, the white light and the two shadows, then the face
        const int n = 3 * s + 1;
        EXPECT_EQ(walk(b, {10, 0}, 0, 1, 2 * s + 1), bands({black, white}, s, light_grey));
        EXPECT_EQ(walk(b, {0, H / 2}, 1, 0, 2 * s + 1), bands({black, white}, s, light_grey));
        EXPECT_EQ(walk(b, {10, H - 1}, 0, -1, n), bands({black, black, grey}, s, light_grey));
        EXPECT_EQ(walk(b, {W - 1, H / 2}, -1, 0, n), bands({black, black, grey}, s, light_grey));
        // pushed in: sunken, dark above and light below
        pt::press(b, {60, 20});
        pt::run_until_idle();
        // (the focus ring the press gave it lies just within the top's bands)
        std::vector<Colour> top = bands({black, black, grey}, s, light_grey);
        top.pop_back();
        EXPECT_EQ(walk(b, {10, 0}, 0, 1, 3 * s), top);
        EXPECT_EQ(walk(b, {10, H - 1}, 0, -1, 2 * s + 1), bands({black, white}, s, light_grey));
        pt::release(b, {60, 20});
        pt::run_until_idle();
    }
}

TEST_F(ScaledLook, TheFocusRingStaysDottedAtTheScale)
{
    for (const char* scale : kScales) {
        SCOPED_TRACE(scale);
        open(scale);
        const int s = scaled(1), ring = scaled(4);
        Window b = button::create({frame, 1, {20, 20, 140, 60}}, "OK");
        set_focus(b);
        pt::run_until_idle();
        // along its top: dots and gaps of a design pixel, as thick as one
        const std::vector<Colour> dots = bands({grey, light_grey, grey, light_grey, grey}, s, light_grey);
        for (int row = 0; row < s; ++row)
            EXPECT_EQ(walk(b, {ring, ring + row}, 1, 0, 5 * s + 1), dots) << "row " << row;
        // nothing drawn just outside it or just inside it
        EXPECT_EQ(walk(b, {ring, ring - 1}, 1, 0, 6), std::vector<Colour>(6, light_grey));
        EXPECT_EQ(walk(b, {ring + s, ring + s}, 1, 0, 6), std::vector<Colour>(6, light_grey));
    }
}

TEST_F(ScaledLook, EdgesAndBordersAreBandsInsideTheWindow)
{
    for (const char* scale : kScales) {
        SCOPED_TRACE(scale);
        open(scale);
        const int s = scaled(1);
        // a sunken edge: grey over black above, white over light grey below
        Window sunken = window({20, 20, 140, 100}, 0, ex_client_edge);
        // a static edge: grey above, white below
        Window flat = window({160, 20, 280, 100}, 0, ex_static_edge);
        // a border: black all round
        Window bordered = window({20, 120, 140, 200}, style_border, 0);
        pt::run_until_idle();
        auto outside = [](Window w) {
            const Rect r = get_window_rect(w);
            const Point o = screen_to_client(w, {r.left, r.top});
            return Rect{o.x, o.y, o.x + r.width(), o.y + r.height()};
        };
        // the sunken edge's inner band is what its width leaves (at 1.5 the
        // two design pixels are three, the outer band two of them)
        const int edge = system_metric(Metric::client_edge_width);
        auto sunk = [&](Colour outer, Colour inner) {
            std::vector<Colour> out(std::size_t(s), outer);
            out.insert(out.end(), std::size_t(edge - s), inner);
            out.push_back(white);
            return out;
        };
        Rect e = outside(sunken);
        EXPECT_EQ(walk(sunken, {60, e.top}, 0, 1, edge + 1), sunk(grey, black));
        EXPECT_EQ(walk(sunken, {e.left, 40}, 1, 0, edge + 1), sunk(grey, black));
        EXPECT_EQ(walk(sunken, {60, e.bottom - 1}, 0, -1, edge + 1), sunk(white, light_grey));
        EXPECT_EQ(walk(sunken, {e.right - 1, 40}, -1, 0, edge + 1), sunk(white, light_grey));
        e = outside(flat);
        EXPECT_EQ(walk(flat, {60, e.top}, 0, 1, s + 1), bands({grey}, s, white));
        EXPECT_EQ(walk(flat, {60, e.bottom - 1}, 0, -1, s + 1), bands({white}, s, white));
        e = outside(bordered);
        EXPECT_EQ(walk(bordered, {60, e.top}, 0, 1, s + 1), bands({black}, s, white));
        EXPECT_EQ(walk(bordered, {e.right - 1, 40}, -1, 0, s + 1), bands({black}, s, white));
    }
}

TEST_F(ScaledLook, AMnemonicsUnderlineIsADesignPixelThickAndAsWideAsItsLetter)
{
    for (const char* scale : kScales) {
        SCOPED_TRACE(scale);
        open(scale);
        Window w = window({20, 20, 220, 120}, 0, 0);
        pt::run_until_idle();
        // a marked blank: the underline is all that is drawn
        const Dc dc = get_dc(w);
        select_font(dc, stock_font(StockFont::system));
        const int width = text_extent(dc, " ").width;
        kit::draw_mnemonic_text(dc, {10, 10}, "& ", black);
        release_dc(w, dc);
        const layer_test::ScreenShot shot;
        Rect ink{1 << 20, 1 << 20, -1, -1};
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (shot.at(w, {x, y}) == black) {
                    ink.left = std::min(ink.left, x), ink.top = std::min(ink.top, y);
                    ink.right = std::max(ink.right, x + 1), ink.bottom = std::max(ink.bottom, y + 1);
                }
        EXPECT_EQ(ink.left, 10);
        EXPECT_EQ(ink.width(), width);
        EXPECT_EQ(ink.height(), scaled(1));
    }
}

// The picture of a window scroll bar's first arrow button, from its top-left corner.
std::vector<Colour> ArrowButton(Window w, int& side)
{
    side = system_metric(Metric::scroll_bar_thickness);
    const layer_test::ScreenShot shot;
    const Point corner = client_to_screen(w, {get_client_rect(w).right, 0});
    std::vector<Colour> out;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) out.push_back(shot.at({corner.x + x, corner.y + y}));
    return out;
}

TEST_F(ScaledLook, AScrollBarsArrowButtonIsItsPictureWithEveryPixelDoubled)
{
    std::vector<Colour> pictures[2];
    int sides[2] = {};
    const char* scales[2] = {"1", "2"};
    for (int k = 0; k < 2; ++k) {
        open(scales[k]);
        Window w = window({20, 20, 220, 220}, style_vscroll, 0);
        set_scroll_range(w, Bar::vertical, 0, 100, true);
        pt::run_until_idle();
        pictures[k] = ArrowButton(w, sides[k]);
    }
    ASSERT_EQ(sides[1], 2 * sides[0]);
    int differ = 0;
    for (int y = 0; y < sides[1]; ++y)
        for (int x = 0; x < sides[1]; ++x)
            differ += pictures[1][std::size_t(y * sides[1] + x)] != pictures[0][std::size_t(y / 2 * sides[0] + x / 2)];
    EXPECT_EQ(differ, 0);
    // and there is an arrow in it
    EXPECT_GT(std::count(pictures[0].begin(), pictures[0].end(), black), sides[0] * 2);
}

}  // namespace
