// How the controls look: disabled, wrapped or cut texts, scroll-bar arrows, the
// drop-down's rows, and children kept inside their parent's client area.
#include "platform/detail/scroll_bar_look.h"
#include "platform/mdi/mdi.h"
#include "platform/metrics.h"
#include "platform/screen.h"
#include "tests/platform/controls/controls_fixture.h"

using namespace plat;
using namespace controls_test;

namespace {

constexpr Colour white = rgb(255, 255, 255), black = rgb(0, 0, 0), grey = rgb(128, 128, 128),
                 light_grey = rgb(192, 192, 192), navy = rgb(0, 0, 128);

Result doc_proc(Window w, unsigned m, WParam wp, LParam lp) { return default_mdi_child_proc(w, m, wp, lp); }

int darkness(Colour c) { return 255 - (red_of(c) + green_of(c) + blue_of(c)) / 3; }

// One picture of the screen, read many times.
struct Shot {
    std::vector<std::uint32_t> px;
    Size size;
    Shot() { px = screen_pixels(size); }
    Colour at(Point screen) const
    {
        if (screen.x < 0 || screen.y < 0 || screen.x >= size.width || screen.y >= size.height) return 0xffffffff;
        return px[std::size_t(screen.y) * std::size_t(size.width) + std::size_t(screen.x)];
    }
    Colour at(Window w, Point client) const { return at(client_to_screen(w, client)); }
};

class Look : public ControlTest {
protected:
    // How many pixels of the window's client rectangle r pass the test.
    template <typename F>
    int count(Window w, Rect r, F test)
    {
        Shot shot;
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += test(shot.at(w, {x, y}));
        return n;
    }
    // The rows of the client area that hold a text pixel.
    std::vector<int> inked_rows(Window w)
    {
        Shot shot;
        std::vector<int> rows;
        Rect c = get_client_rect(w);
        for (int y = 0; y < c.bottom; ++y)
            for (int x = 0; x < c.right; ++x)
                if (darkness(shot.at(w, {x, y})) > 120) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }
};

TEST_F(Look, DisablingRepaintsAndEachControlLooksDisabled)
{
    Window b = button::create({frame, 1, {10, 10, 110, 40}}, "Start");
    Window st = static_text::create({frame, 2, {10, 50, 110, 70}}, "Epochs");
    Window l = list::create({frame, 3, {120, 10, 220, 80}});
    list::add_string(l, "Linear");
    Window e = edit::create({frame, 4, {230, 10, 330, 34}}, edit::Style::none, "0.5");
    pt::run_until_idle();
    Window all[] = {b, st, l, e};
    auto inside = [](Window w) {
        Rect c = get_client_rect(w);
        return Rect{3, 3, c.right - 3, c.bottom - 3};
    };
    auto text_darkness = [&](Window w) {
        Rect r = inside(w);
        Shot shot;
        int d = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) d = std::max(d, darkness(shot.at(w, {x, y})));
        return d;
    };
    for (Window w : all) EXPECT_GT(text_darkness(w), 200) << get_class_name(w);
    for (Window w : all) enable_window(w, false);
    pt::run_until_idle();  // repainted without being asked
    for (Window w : all) {
        int d = text_darkness(w);
        EXPECT_GT(d, 90) << get_class_name(w);   // grey text
        EXPECT_LT(d, 160) << get_class_name(w);  // and nothing darker
    }
    // the button's and the static's texts are etched: white under the grey
    auto whites = [](Colour c) { return darkness(c) < 40; };  // lighter than the face
    EXPECT_GT(count(b, inside(b), whites), 10);
    EXPECT_GT(count(st, get_client_rect(st), whites), 10);
    EXPECT_EQ(pt::client_pixel(e, {60, 2}), light_grey);
    for (Window w : all) enable_window(w, true);
    pt::run_until_idle();
    for (Window w : all) EXPECT_GT(text_darkness(w), 200) << get_class_name(w);
}

TEST_F(Look, StaticTextsWrapAtWordsOrAreCutAtTheEndAwayFromTheAlignment)
{
    Window wrapped = static_text::create({frame, 1, {10, 10, 90, 80}}, "Learning rate of the hidden layer");
    pt::run_until_idle();
    auto rows = inked_rows(wrapped);
    ASSERT_FALSE(rows.empty());
    EXPECT_GT(rows.back() - rows.front(), 13) << "two lines or more";
    // a line too long for its field: the narrow field shows the part of the wide one's
    // text at the alignment's side (left: the start; right: the end)
    using S = static_text::Style;
    struct Case {
        S style;
        bool keeps_start;
    } cases[] = {{S::no_wrap, true}, {S::no_wrap | S::right, false}};
    int y = 100;
    for (const Case& c : cases) {
        Window narrow = static_text::create({frame, 2, {10, y, 70, y + 20}}, "Momentum term", c.style);
        Window wide = static_text::create({frame, 3, {100, y, 300, y + 20}}, "Momentum term", c.style);
        pt::run_until_idle();
        EXPECT_LT(inked_rows(narrow).back() - inked_rows(narrow).front(), 16) << "one line";
        int differing = 0, inked = 0;
        Shot shot;
        for (int yy = 0; yy < 20; ++yy)
            for (int x = 0; x < 60; ++x) {
                int wx = c.keeps_start ? x : 200 - 60 + x;
                Colour n = shot.at(narrow, {x, yy});
                differing += n != shot.at(wide, {wx, yy});
                inked += darkness(n) > 120;
            }
        EXPECT_EQ(differing, 0) << c.keeps_start;
        EXPECT_GT(inked, 20);
        y += 30;
    }
}

TEST_F(Look, ScrollBarControlsHaveTheWindowScrollBarsArrowsAndBevel)
{
    Window bar = scroll_bar::create({frame, 5, {10, 10, 26, 200}}, scroll_bar::Style::vertical);
    Window host = child(frame, 100, 10, 100, 190, 6, style_child | style_visible | style_vscroll);
    set_scroll_range(host, Bar::vertical, 0, 100, true);
    scroll_bar::set_range(bar, 0, 100);
    pt::run_until_idle();
    // the same picture, pixel for pixel: the window's bar lies right of its client area
    Rect bar_screen = get_window_rect(bar);
    Point host_bar = client_to_screen(host, {get_client_rect(host).right, 0});
    int differing = 0;
    const Shot shot;  // one composed picture, not one per pixel
    for (int y = 0; y < bar_screen.height(); ++y)
        for (int x = 0; x < 16; ++x)
            differing += shot.at(Point{bar_screen.left + x, bar_screen.top + y}) !=
                         shot.at(Point{host_bar.x + x, host_bar.y + y});
    EXPECT_EQ(differing, 0);
    // an arrow in the top box
    EXPECT_GT(count(bar, {4, 4, 12, 12}, [](Colour c) { return c == black; }), 4);
}

TEST_F(Look, TheDropDownListShowsWholeRows)
{
    Window c = combo::create({frame, 7, {10, 10, 150, 10 + 120}});
    for (const char* t : {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"})
        combo::add_string(c, t);
    combo::set_current(c, 0);
    combo::show_list(c, true);
    pt::run_until_idle();
    Window l = combo::list_window(c);
    ASSERT_TRUE(l);
    int ih = get_client_rect(l).height();
    // move the hover to the last visible row: it is filled down to the list's last pixel row
    int rows = 0;
    for (int y = 0; y < ih; ++y) {
        pt::move_pointer(l, {20, y});
        pt::run_until_idle();
    }
    rows = ih;
    EXPECT_EQ(pt::client_pixel(l, {20, rows - 1}), navy);
    EXPECT_EQ(pt::client_pixel(l, {20, 0}) == navy, false);
    combo::show_list(c, false);
}

TEST_F(Look, ChildrenStayInsideTheirParentsClientAreaAndTileLeavesNoStalePixels)
{
    // a child reaching past its parent's client area: the parent's edge stays drawn
    Window parent = child(frame, 20, 20, 200, 150, 8, style_child | style_visible | style_border);
    Window overhang = child(parent, 150, 100, 200, 200, 9);
    pt::run_until_idle();
    Rect pr = get_window_rect(parent);
    EXPECT_EQ(pt::screen_pixel({pr.right - 1, pr.bottom - 20}), black);
    EXPECT_EQ(pt::screen_pixel({pr.right - 20, pr.bottom - 1}), black);
    EXPECT_EQ(pt::screen_pixel({pr.right + 2, pr.bottom - 20}), pt::screen_pixel({pr.right + 2, pr.top + 5}));
    destroy_window(overhang);

    // MDI children tiled: what is on the screen is what a full repaint draws
    register_class({"Doc", doc_proc, 0, stock_brush(StockObject::light_grey), {}, {}});
    MdiClientInfo info{Menu{}, 1000};
    WindowSpec cs;
    cs.class_name = mdi_client_class;
    cs.style = style_child | style_visible | style_clip_children;
    cs.ex_style = ex_client_edge;
    cs.x = 0, cs.y = 200, cs.width = 500, cs.height = 180;
    cs.parent = frame;
    cs.create_param = &info;
    Window client = create_window(cs);
    for (int i = 0; i < 3; ++i) {
        MdiCreate c;
        c.class_name = "Doc";
        c.title = "Child";
        c.x = 40 * i, c.y = 20 * i, c.width = 300, c.height = 150;
        mdi::create(client, c);
    }
    pt::run_until_idle();
    mdi::tile(client, mdi::Tile::vertical);
    pt::run_until_idle();
    // the painted screen equals a fresh repaint of it
    Size s{500, 180};
    Point o = client_to_screen(client, {0, 0});
    Shot before;
    invalidate(frame, true);
    pt::run_until_idle();
    Shot after;
    std::size_t stale = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) stale += before.at({o.x + x, o.y + y}) != after.at({o.x + x, o.y + y});
    EXPECT_EQ(stale, 0u);
}

}  // namespace
