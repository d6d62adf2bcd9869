// The views' own tool buttons (send to the statistics package, copy, save)
// at the desktop's scale: on the training graph, the weight histogram, the
// network display and the pattern matrix of a real workbench they are as
// many pixels larger as the scale asks, stand in a row sharing at most one
// pixel of frame, keep clear of the title, the key, the plot and the grid,
// and show the 96-dot pictures with every pixel repeated. The zoom buttons
// keep their arrows and bevels at the scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "gui/kag_parameter.h"
#include "gui/window_list.h"
#include "platform/display_scale.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/scaled_workbench.h"
#include "tests/support/test_workbench.h"
#include "views/bar_chart.h"
#include "views/canvas_view.h"
#include "views/graph_view.h"
#include "views/matrix_layout.h"
#include "views/view_frame.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

plat::Window OpenWindow(const std::string& name)
{
    KagShowRecordWindow(KagFirstRecordOfWindow(name.c_str()));
    DriveWorkbench();
    return KagWindowHandleByName(name);
}

// A rectangle of a window in its parent's client coordinates.
plat::Rect InParent(plat::Window w)
{
    const plat::Rect r = plat::get_window_rect(w);
    const plat::Point a = plat::screen_to_client(plat::get_parent(w), {r.left, r.top});
    return {a.x, a.y, a.x + r.width(), a.y + r.height()};
}

plat::Rect Common(const plat::Rect& a, const plat::Rect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool Overlap(const plat::Rect& a, const plat::Rect& b)
{
    const plat::Rect c = Common(a, b);
    return c.left < c.right && c.top < c.bottom;
}

std::string Where(const plat::Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// One view's frame, its three buttons and the windows they must keep clear of.
struct ViewButtons {
    std::string view;
    plat::Window frame;
    std::vector<plat::Window> buttons;  // stat, clip, file
    std::vector<plat::Window> clear;    // key, plot or grid
    bool titled = true;                 // the frame draws a title the buttons keep clear of
    // The matrix's corner cell is one pixel of the design lower than its
    // buttons (18 against 20): they stand out of it by that much at every scale.
    int overhang = 0;
};

// What a button shows: its client pixels as on the screen, and which of them
// no sibling covers.
struct Face {
    int width = 0, height = 0;
    std::vector<plat::Colour> pixels;
    std::vector<bool> own;
    plat::Colour at(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
    bool shown(int x, int y) const { return own[std::size_t(y * width + x)]; }
};

Face FaceOf(const ViewButtons& v, std::size_t k)
{
    plat::present_screen();
    plat::Size size;
    const std::vector<std::uint32_t> screen = plat::screen_pixels(size);
    const plat::Window b = v.buttons[k];
    const plat::Rect r = plat::get_client_rect(b);
    const plat::Point origin = plat::client_to_screen(b, {0, 0});
    const plat::Rect mine = InParent(b), parent = plat::get_client_rect(plat::get_parent(b));
    Face f;
    f.width = r.width(), f.height = r.height();
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const int sx = origin.x + x, sy = origin.y + y;
            const bool on = sx >= 0 && sy >= 0 && sx < size.width && sy < size.height;
            f.pixels.push_back(on ? screen[std::size_t(sy) * std::size_t(size.width) + std::size_t(sx)] & 0xffffff : 0);
            // what the parent clips or a sibling covers is not the button's
            const plat::Point p{mine.left + x, mine.top + y};
            bool own = on && p.x >= 0 && p.y >= 0 && p.x < parent.width() && p.y < parent.height();
            for (std::size_t j = 0; j < v.buttons.size(); ++j) {
                const plat::Rect o = InParent(v.buttons[j]);
                if (j != k && p.x >= o.left && p.x < o.right && p.y >= o.top && p.y < o.bottom) own = false;
            }
            f.own.push_back(own);
        }
    return f;
}

// The buttons a view made (a canvas without a send action has its copy
// button alone).
std::vector<plat::Window> Made(std::initializer_list<plat::Window> buttons)
{
    std::vector<plat::Window> made;
    for (plat::Window b : buttons)
        if (plat::is_window(b)) made.push_back(b);
    return made;
}

// The training graph, the weight histogram, the network display and the
// pattern matrix of an iris perceptron, opened and filled as a user would,
// each looked at by `look` while its window is the topmost.
template <class Look>
void ForEachView(const fs::path& folder, Look look)
{
    OpenIrisWithPerceptron(folder, 5);
    if (testing::Test::HasFatalFailure()) return;
    int seen = 0;
    EXPECT_TRUE(OpenWindow("&Statistics/&Training Graph..."));
    if (const GraphView* g = GraphViewOf(KagFindParameter("training_graph")))
        ++seen, look(ViewButtons{
                    "training graph", g->frame, Made({g->statButton, g->clipButton, g->fileButton}), {g->key}});
    const std::string barWindow = "&Statistics/Wei&ght Histogram...";
    EXPECT_TRUE(OpenWindow(barWindow));
    if (KagParameter* update = FindRecordIn("weight_bar_update", barWindow);
        update && plat::is_window(update->control)) {
        pt::click(update->control, {5, 5});
        DriveWorkbench();
    }
    if (const BarChartView* b = BarChartViewOf(KagFindParameter("weight_bar")))
        ++seen, look(ViewButtons{
                    "weight histogram", b->frame, Made({b->statButton, b->clipButton, b->fileButton}), {b->plot}});
    EXPECT_TRUE(OpenWindow("&Statistics/&Network..."));
    if (const CanvasState* c = CanvasStateOf(KagFindParameter("net_display")))
        ++seen, look(ViewButtons{
                    "network display", c->window, Made({c->statButton, c->clipButton, c->fileButton}), {}, false});
    EXPECT_TRUE(OpenWindow("&Patterns/&Pattern Set..."));
    if (const MatrixView* m = MatrixViewOf(KagFindParameter("pattern_matrix")))
        ++seen, look(ViewButtons{"pattern matrix",
                                 m->frame,
                                 Made({m->statButton, m->clipButton, m->fileButton}),
                                 {m->grid},
                                 false,
                                 plat::scaled(1)});
    EXPECT_EQ(seen, 4);
}

// The texts the frame draws (the title), in its client coordinates.
std::vector<pt::DrawnText> FrameTexts(plat::Window frame)
{
    pt::keep_drawn_texts(true);
    plat::invalidate(frame, true);
    DriveWorkbench();
    std::vector<pt::DrawnText> texts;
    for (const pt::DrawnText& t : pt::drawn_texts())
        if (t.window == frame) texts.push_back(t);
    pt::keep_drawn_texts(false);
    return texts;
}

// The faces of every view's buttons at 96 dots per inch, by view and button.
std::map<std::string, Face> FacesAtOne()
{
    std::map<std::string, Face> faces;
    const ScaledWorkbench bench("1", {1280, 1024}, true);
    EXPECT_TRUE(bench.started());
    if (!bench.started()) return faces;
    ForEachView(bench.folder(), [&](const ViewButtons& v) {
        for (std::size_t k = 0; k < v.buttons.size(); ++k) faces[v.view + " " + std::to_string(k)] = FaceOf(v, k);
    });
    return faces;
}

// The device pixel's source in the 96-dot picture, as the nearest-pixel
// drawing samples it at the pixel's centre; on a boundary either neighbour.
std::vector<int> SourcesOf(int x, double scale, int limit)
{
    const double at = (x + 0.5) / scale;
    std::vector<int> out{std::min(limit - 1, int(std::floor(at)))};
    if (at == std::floor(at) && at > 0) out.push_back(int(at) - 1);
    return out;
}

void ButtonsAtTheScale(const char* scaleText)
{
    const std::map<std::string, Face> one = FacesAtOne();
    ASSERT_EQ(one.size(), 10u);
    const double scale = std::atof(scaleText);
    const ScaledWorkbench bench(scaleText, {1280, 1024}, true);
    ASSERT_TRUE(bench.started());
    ASSERT_DOUBLE_EQ(plat::display_scale(), scale);
    const int side = int(std::lround(20 * scale));
    ForEachView(bench.folder(), [&](const ViewButtons& v) {
        SCOPED_TRACE(v.view);
        ASSERT_FALSE(v.buttons.empty());
        std::vector<plat::Rect> rects;
        for (plat::Window b : v.buttons) {
            ASSERT_TRUE(plat::is_window(b));
            const plat::Rect r = plat::get_client_rect(b);
            EXPECT_EQ(r.width(), side);
            EXPECT_EQ(r.height(), side);
            rects.push_back(InParent(b));
        }
        // in a row, neighbours with one pixel of frame in common at most
        for (std::size_t i = 0; i + 1 < rects.size(); ++i) {
            EXPECT_EQ(rects[i].top, rects[i + 1].top);
            EXPECT_LT(rects[i].left, rects[i + 1].left);
            const plat::Rect c = Common(rects[i], rects[i + 1]);
            EXPECT_LE(c.right - c.left, 1) << Where(rects[i]) << " and " << Where(rects[i + 1]);
        }
        if (rects.size() == 3) {
            EXPECT_FALSE(Overlap(rects[0], rects[2]));
        }
        const plat::Rect client = plat::get_client_rect(v.frame);
        for (const plat::Rect& r : rects) {
            EXPECT_GE(r.left, 0) << Where(r);
            EXPECT_GE(r.top, -v.overhang) << Where(r);
            EXPECT_LE(r.right, client.right) << Where(r);
            for (plat::Window w : v.clear) {
                const plat::Rect c = Common(r, InParent(w));
                EXPECT_TRUE(c.left >= c.right || c.bottom - c.top <= v.overhang)
                    << "a button at " << Where(r) << " on " << Where(InParent(w));
            }
        }
        const std::vector<pt::DrawnText> texts = v.titled ? FrameTexts(v.frame) : std::vector<pt::DrawnText>{};
        EXPECT_TRUE(!v.titled || !texts.empty()) << "the frame draws its title";
        for (const pt::DrawnText& t : texts)
            for (const plat::Rect& r : rects)
                EXPECT_FALSE(Overlap(r, t.box))
                    << "\"" << t.text << "\" at " << Where(t.box) << ", a button at " << Where(r);
        // each shows its 96-dot picture with every pixel repeated
        for (std::size_t k = 0; k < v.buttons.size(); ++k) {
            const Face& small = one.at(v.view + " " + std::to_string(k));
            ASSERT_EQ(small.width, 20);
            const Face large = FaceOf(v, k);
            int wrong = 0, compared = 0;
            for (int y = 0; y < large.height; ++y)
                for (int x = 0; x < large.width; ++x) {
                    if (!large.shown(x, y)) continue;
                    // a source a sibling covered at 96 dots per inch is not known
                    bool match = false, known = true;
                    for (int sy : SourcesOf(y, scale, small.height))
                        for (int sx : SourcesOf(x, scale, small.width)) {
                            known = known && small.shown(sx, sy);
                            match = match || small.at(sx, sy) == large.at(x, y);
                        }
                    if (!known) continue;
                    ++compared;
                    if (!match && wrong++ < 3)
                        ADD_FAILURE() << "button " << k << " at " << x << "," << y << " shows " << std::hex
                                      << large.at(x, y);
                }
            EXPECT_EQ(wrong, 0) << "button " << k;
            EXPECT_GT(compared, side * side * 8 / 10) << "button " << k;
        }
    });
}

// The black pixels inside a zoom button's bevel, and whether its bevel is
// lit white on the left and shaded black on the right, each edge a band of
// the scale's width.
struct ZoomLook {
    int arrow = 0;
    bool bevel = false;
};

ZoomLook LookOf(plat::Window button, int band)
{
    plat::present_screen();
    plat::Size size;
    const std::vector<std::uint32_t> screen = plat::screen_pixels(size);
    const plat::Point origin = plat::client_to_screen(button, {0, 0});
    const auto at = [&](int x, int y) {
        return screen[std::size_t(origin.y + y) * std::size_t(size.width) + std::size_t(origin.x + x)] & 0xffffff;
    };
    const plat::Rect r = plat::get_client_rect(button);
    ZoomLook look;
    for (int y = band; y < r.height() - band; ++y)
        for (int x = band; x < r.width() - band; ++x) look.arrow += at(x, y) == plat::rgb(0, 0, 0);
    look.bevel = true;
    // the bevel is the square of the narrowest button; the wider ones' extra
    // columns are the face
    const int middle = r.height() / 2, side = plat::scaled(15);
    for (int d = 0; d < band; ++d)
        look.bevel = look.bevel && at(d, middle) == plat::rgb(255, 255, 255) && at(side - 1 - d, middle) == 0;
    // inside the bands the button's face
    look.bevel = look.bevel && at(band, band) == plat::rgb(192, 192, 192);
    for (int x = side; x < r.width(); ++x) look.bevel = look.bevel && at(x, middle) == plat::rgb(192, 192, 192);
    return look;
}

// The training graph's zoom buttons "L", "R", "U", "D" at a scale.
std::vector<ZoomLook> ZoomLooksAt(const char* scaleText)
{
    std::vector<ZoomLook> looks;
    const ScaledWorkbench bench(scaleText, {1280, 1024}, true);
    EXPECT_TRUE(bench.started());
    if (!bench.started()) return looks;
    OpenIrisWithPerceptron(bench.folder(), 5);
    EXPECT_TRUE(OpenWindow("&Statistics/&Training Graph..."));
    const GraphView* g = GraphViewOf(KagFindParameter("training_graph"));
    EXPECT_TRUE(g);
    if (!g) return looks;
    for (plat::Window b : {g->leftButton, g->rightButton, g->upButton, g->downButton})
        looks.push_back(LookOf(b, plat::scaled(1)));
    return looks;
}

// The zoom buttons are drawn at the scale: their arrows (chosen by the
// button, not by its width, which the scale changes) twice as large each
// way, their bevels bands two pixels wide.
TEST(ViewScale, TheZoomButtonsKeepTheirArrowsAndBevelsAt192DotsPerInch)
{
    const std::vector<ZoomLook> one = ZoomLooksAt("1"), two = ZoomLooksAt("2");
    ASSERT_EQ(one.size(), 4u);
    ASSERT_EQ(two.size(), 4u);
    const char* names[] = {"left", "right", "up", "down"};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(names[k]);
        EXPECT_GT(one[k].arrow, 10);
        EXPECT_TRUE(one[k].bevel);
        EXPECT_TRUE(two[k].bevel);
        // four times the pixels, give or take the outline's
        EXPECT_GE(two[k].arrow, 3 * one[k].arrow);
        EXPECT_LE(two[k].arrow, 5 * one[k].arrow);
    }
}

// Every zoom button, raised and pressed, pixel for pixel: at 96 dots per
// inch a 15 x 15 bevel, lit along the top and the left, shaded along the
// bottom and the right (the other way round when pressed), the face's light
// grey inside it and in the wider buttons' columns beyond it, the arrow in
// the bevel's middle; at scale 2 every design pixel a 2 x 2 block.
TEST(ViewScale, EveryZoomButtonIsTheNarrowestButtonsBevelAndFace)
{
    constexpr plat::Colour white = plat::rgb(255, 255, 255), black = 0, face = plat::rgb(192, 192, 192);
    // The design's pixel (x, y) of a button: the arrow's square is told apart.
    const auto design = [&](int x, int y, bool pressed, bool& arrow) {
        arrow = x >= 4 && x <= 10 && y >= 4 && y <= 10;
        const plat::Colour lit = pressed ? black : white, shade = pressed ? white : black;
        if (x > 14 || y > 14) return face;
        if ((y == 0 && x <= 14) || (x == 0 && y <= 13)) return lit;
        if ((y == 14 && x <= 13) || (x == 14 && y >= 1)) return shade;
        return face;
    };
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(std::string("scale ") + scale);
        const ScaledWorkbench bench(scale, {1280, 1024}, true);
        ASSERT_TRUE(bench.started());
        OpenIrisWithPerceptron(bench.folder(), 5);
        ASSERT_TRUE(OpenWindow("&Statistics/&Training Graph..."));
        const GraphView* g = GraphViewOf(KagFindParameter("training_graph"));
        ASSERT_TRUE(g);
        const int s = plat::scaled(1);
        const char* names[] = {"L", "R", "U", "D"};
        const plat::Window buttons[] = {g->leftButton, g->rightButton, g->upButton, g->downButton};
        for (int k = 0; k < 4; ++k)
            for (const bool pressed : {false, true}) {
                SCOPED_TRACE(std::string(names[k]) + (pressed ? " pressed" : " raised"));
                const plat::Window b = buttons[k];
                if (pressed) plat::send_message(b, plat::msg::left_down, plat::mouse_left, plat::point_param({2, 2}));
                pt::run_until_idle();
                plat::present_screen();
                plat::Size size;
                const std::vector<std::uint32_t> screen = plat::screen_pixels(size);
                const plat::Point origin = plat::client_to_screen(b, {0, 0});
                const plat::Rect r = plat::get_client_rect(b);
                EXPECT_EQ(r.height(), plat::scaled(15));
                int wrong = 0, arrowInk = 0;
                for (int y = 0; y < r.height(); ++y)
                    for (int x = 0; x < r.width(); ++x) {
                        const plat::Colour got =
                            screen[std::size_t(origin.y + y) * std::size_t(size.width) + std::size_t(origin.x + x)] &
                            0xffffff;
                        bool arrow = false;
                        const plat::Colour want = design(x / s, y / s, pressed, arrow);
                        if (arrow) arrowInk += got == black;
                        else if (got != want && ++wrong <= 5)
                            ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " not " << want;
                    }
                EXPECT_EQ(wrong, 0);
                EXPECT_GT(arrowInk, 10 * s * s);
                if (pressed) {
                    // let go outside the button: no zoom
                    plat::send_message(b, plat::msg::mouse_move, plat::mouse_left, plat::point_param({-5, -5}));
                    plat::send_message(b, plat::msg::left_up, 0, plat::point_param({-5, -5}));
                    pt::run_until_idle();
                }
            }
    }
}

// A check box at the scale: its mark (the 12-pixel picture, each pixel
// doubled) shows whole inside the control, and its text starts right of it.
TEST(ViewScale, ACheckBoxShowsItsMarkWholeBesideItsTextAt192DotsPerInch)
{
    const ScaledWorkbench bench("2", {1280, 1024}, true);
    ASSERT_TRUE(bench.started());
    const std::string window = "&Statistics/Wei&ght Histogram...";
    ASSERT_TRUE(OpenWindow(window));
    KagParameter* box = FindRecordIn("weight_bar_real_time", window);
    ASSERT_TRUE(box && plat::is_window(box->control));
    const plat::Window w = box->control;
    pt::keep_drawn_texts(true);
    plat::invalidate(w, true);
    DriveWorkbench();
    std::vector<pt::DrawnText> texts;
    for (const pt::DrawnText& t : pt::drawn_texts())
        if (t.window == w) texts.push_back(t);
    pt::keep_drawn_texts(false);
    plat::present_screen();
    const int H = plat::get_client_rect(w).height();
    // the mark's grey top row, then its black inner row below, doubled
    int top = -1;
    for (int y = 0; y < H && top < 0; ++y)
        if ((pt::client_pixel(w, {10, y}) & 0xffffff) == plat::rgb(128, 128, 128)) top = y;
    ASSERT_GE(top, 0) << "no mark found";
    EXPECT_EQ(pt::client_pixel(w, {10, top + 1}) & 0xffffff, plat::rgb(128, 128, 128));
    EXPECT_EQ(pt::client_pixel(w, {10, top + 2}) & 0xffffff, 0u);
    EXPECT_EQ(pt::client_pixel(w, {10, top + 3}) & 0xffffff, 0u);
    EXPECT_LE(top + 24, H) << "the mark's last rows are cut by the control's bottom at " << H;
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_GE(texts[0].box.left, 24) << "the text starts on the mark";
}

TEST(ViewScale, TheViewsToolButtonsAreTwiceAsLargeAt192DotsPerInch) { ButtonsAtTheScale("2"); }
TEST(ViewScale, TheViewsToolButtonsAreHalfAsLargeAgainAt144DotsPerInch) { ButtonsAtTheScale("1.5"); }

}  // namespace
