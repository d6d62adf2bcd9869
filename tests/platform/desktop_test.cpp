// The main frame as the desktop window, on a headless screen standing for a
// desktop: the window manager's decorations, the title, the state, the size
// within the usable area, and the picture shown at once and after every expose.
#include "platform/menus/menu.h"
#include "platform/metrics.h"
#include "tests/platform/layer_fixture.h"

using namespace plat;
using namespace layer_test;
namespace pt = plat::testing;

namespace {

class Desktop : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        pt::reset_desktop({1024, 768});
        register_class({"Log", logging_proc, 0, stock_brush(StockObject::light_grey), {}, {}});
    }
    Window frame_of(int width, int height, const char* title = "Sorvex")
    {
        WindowSpec s;
        s.class_name = "Log";
        s.text = title;
        s.style = style_overlapped_window | style_visible;
        s.x = 10, s.y = 10, s.width = width, s.height = height;
        return create_window(s);
    }
    // The client size a frame of that window size has on any screen.
    static Size client_for(int width, int height)
    {
        Insets in = frame_insets(style_overlapped_window, 0);
        return {width - in.left - in.right, height - in.top - in.bottom};
    }
    std::vector<WParam> size_types()
    {
        std::vector<WParam> out;
        for (auto& h : heard_of(msg::size)) out.push_back(h.wparam);
        return out;
    }
};

TEST_F(Desktop, TheFrameIsTheDesktopWindowWithTheClientSizeAskedFor)
{
    Window frame = frame_of(600, 400);
    Menu bar = create_menu(), file = create_popup_menu();
    append_menu_item(file, 1, "E&xit");
    append_popup(bar, file, "&File");
    set_menu(frame, bar);
    pt::run_until_idle();
    DesktopWindow d = pt::desktop_window();
    EXPECT_EQ(d.title, "Sorvex");
    EXPECT_EQ(d.size, client_for(600, 400));
    EXPECT_TRUE(d.shown);
    // the client area under the menu bar is what it would be with the layer's own frame
    Size want = client_for(600, 400);
    EXPECT_EQ(get_client_rect(frame), (Rect{0, 0, want.width, want.height - system_metric(Metric::menu_bar_height)}));
    EXPECT_EQ(get_window_rect(frame), (Rect{0, 0, want.width, want.height}));
    // no caption or frame of ours inside: the menu bar starts at the top-left corner
    EXPECT_EQ(pt::screen_pixel({0, 0}), rgb(192, 192, 192));
    EXPECT_EQ(pt::screen_pixel({want.width - 3, 3}), rgb(192, 192, 192));
    EXPECT_EQ(window_from_point({want.width - 10, want.height - 10}), frame);
    // the bar is where it is drawn: a click on its first item opens the menu
    Rect item = pt::menu_bar_item_rect(frame, 0);
    EXPECT_LE(item.top, 2);  // no caption above it
    int opened = 0;
    pt::answer_modal([&](Window) {
        opened = int(pt::open_menu_windows().size());
        pt::key(Window{}, key::escape);
        pt::key(Window{}, key::escape);
    });
    pt::click(frame, screen_to_client(frame, {item.left + 5, item.top + 5}));
    pt::run_until_idle();
    EXPECT_EQ(opened, 1);
    // the title follows the caption
    set_window_text(frame, "Sorvex - iris.pat");
    EXPECT_EQ(pt::desktop_window().title, "Sorvex - iris.pat");
    EXPECT_EQ(get_window_text(frame), "Sorvex - iris.pat");
}

TEST_F(Desktop, TheDesktopWindowOpensWithinTheUsableAreaWhateverTheSizeAndIsShownAtOnce)
{
    struct Case {
        int width, height;
        Size expected;
    };
    Insets deco = frame_insets(style_overlapped_window, 0);
    const Case cases[] = {
        {200, 120, client_for(200, 120)},
        {1024, 768, client_for(1024, 768)},
        {3000, 2000, {1024 - deco.left - deco.right, 768 - deco.top - deco.bottom}},
    };
    for (const Case& c : cases) {
        pt::reset_desktop({1024, 768});
        register_class({"Log", logging_proc, 0, stock_brush(StockObject::light_grey), {}, {}});
        Window frame = frame_of(c.width, c.height);
        pt::run_until_idle();
        DesktopWindow d = pt::desktop_window();
        EXPECT_EQ(d.size, c.expected) << c.width;
        EXPECT_EQ(get_client_rect(frame), (Rect{0, 0, c.expected.width, c.expected.height})) << c.width;
        // shown, and its first picture presented, with no input at all
        EXPECT_TRUE(d.shown) << c.width;
        EXPECT_GE(d.presents, 1) << c.width;
    }
}

TEST_F(Desktop, EveryExposePresentsThePictureAgain)
{
    frame_of(400, 300);
    pt::run_until_idle();
    int before = pt::desktop_window().presents;
    for (int i = 1; i <= 3; ++i) {
        pt::desktop_action(pt::DesktopAction::expose);
        pt::run_until_idle();
        EXPECT_EQ(pt::desktop_window().presents, before + i);
    }
}

TEST_F(Desktop, MinimiseMaximiseRestoreAndCloseActOnTheDesktopWindow)
{
    Window frame = frame_of(600, 400);
    pt::run_until_idle();
    Rect normal = get_client_rect(frame);
    heard().clear();
    // asked by the program
    show_window(frame, Show::minimise);
    pt::run_until_idle();
    EXPECT_TRUE(pt::desktop_window().minimised);
    EXPECT_TRUE(is_minimised(frame));
    show_window(frame, Show::restore);
    pt::run_until_idle();
    EXPECT_FALSE(pt::desktop_window().minimised);
    EXPECT_FALSE(is_minimised(frame));
    EXPECT_EQ(get_client_rect(frame), normal);
    EXPECT_EQ(size_types(), (std::vector<WParam>{size_minimised, size_restored}));
    // asked through the window manager
    heard().clear();
    pt::desktop_action(pt::DesktopAction::maximise);
    pt::run_until_idle();
    EXPECT_TRUE(pt::desktop_window().maximised);
    EXPECT_EQ(get_client_rect(frame), (Rect{0, 0, 1024, 768}));
    ASSERT_FALSE(heard_of(msg::size).empty());
    EXPECT_EQ(heard_of(msg::size).back().wparam, size_maximised);
    send_message(frame, msg::system_command, window_command::restore);
    pt::run_until_idle();
    EXPECT_FALSE(pt::desktop_window().maximised);
    EXPECT_EQ(get_client_rect(frame), normal);
    EXPECT_EQ(heard_of(msg::size).back().wparam, size_restored);
    pt::desktop_action(pt::DesktopAction::minimise);
    pt::run_until_idle();
    EXPECT_TRUE(is_minimised(frame));
    pt::desktop_action(pt::DesktopAction::restore);
    pt::run_until_idle();
    EXPECT_FALSE(is_minimised(frame));
    pt::desktop_action(pt::DesktopAction::close);
    pt::run_until_idle();
    EXPECT_FALSE(is_window(frame));
}

TEST_F(Desktop, NeitherACaptionDragNorAMinimiseCanMoveOrShrinkTheFrameInside)
{
    Window frame = frame_of(600, 400);
    pt::run_until_idle();
    Rect whole = get_window_rect(frame);
    // where the layer's caption and its minimise button were, there is client area
    Point caption_then{100, 8}, minimise_then{whole.right - 4 - 2 - 2 * 16 - 7, 11};
    pt::press(frame, caption_then);
    pt::move_pointer(frame, {300, 200});
    pt::release(frame, {300, 200});
    pt::click(frame, minimise_then);
    pt::run_until_idle();
    EXPECT_EQ(get_window_rect(frame), whole);
    EXPECT_FALSE(is_minimised(frame));
    EXPECT_EQ(heard_of(msg::left_down).size(), 2u);
    // the program moving it moves nothing inside the desktop window: its size goes to the desktop
    move_window(frame, 50, 60, 500, 300, true);
    pt::run_until_idle();
    EXPECT_EQ(get_window_rect(frame).left, 0);
    EXPECT_EQ(get_window_rect(frame).top, 0);
    EXPECT_EQ(pt::desktop_window().size, client_for(500, 300));
    EXPECT_EQ(get_client_rect(frame), (Rect{0, 0, client_for(500, 300).width, client_for(500, 300).height}));
}

}  // namespace
