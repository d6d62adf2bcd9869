// Window classes, creation, destruction, the tree, geometry and state.
#include "platform/metrics.h"
#include "platform/timer.h"
#include "tests/platform/layer_fixture.h"

using namespace plat;
using namespace layer_test;

namespace {

// The hooks in these tests answer -2 for messages they leave alone; a create message answered that
// way still yields a window, while -1 refuses it.
class Windows : public LayerTest {};

TEST_F(Windows, ClassNamesRegisterOnce)
{
    // The name Log is expected to be taken before the test starts, so registering it again answers
    // 0; the tests below create windows of that class without registering it.
    EXPECT_EQ(register_class({"Log", logging_proc, 0, {}, {}, {}}), 0);
    EXPECT_EQ(register_class({"NoProc", nullptr, 0, {}, {}, {}}), 0);
    EXPECT_EQ(register_class({"Other", logging_proc, 0, {}, {}, {}}), 1);
    WindowSpec s;
    s.class_name = "Missing";
    EXPECT_FALSE(create_window(s));
}

TEST_F(Windows, CreationCarriesItsParametersThenTheClientSize)
{
    // The address of marker is what gets compared, not the 7 in it, so this shows that
    // create_param arrives as the same pointer.
    int marker = 7;
    int* seen = nullptr;
    std::string seen_text;
    hook() = [&](Window, unsigned m, WParam, LParam lp) -> Result {
        if (m == msg::create) {
            auto* info = reinterpret_cast<const CreateInfo*>(lp);
            seen = static_cast<int*>(info->create_param);
            // The text is copied while the create message is being handled, so the check after
            // create_window does not depend on how long the CreateInfo lives.
            seen_text = info->text;
        }
        return -2;
    };
    WindowSpec s;
    s.class_name = "Log";
    s.text = "Frame";
    s.style = style_overlapped_window;
    s.x = 10, s.y = 20, s.width = 300, s.height = 200;
    s.create_param = &marker;
    Window w = create_window(s);
    ASSERT_TRUE(w);
    EXPECT_EQ(seen, &marker);
    EXPECT_EQ(seen_text, "Frame");
    // This has to be an ASSERT because the next lines index entries 0 and 1 of the log.
    ASSERT_GE(heard().size(), 2u);
    EXPECT_EQ(heard()[0].message, msg::create);
    EXPECT_EQ(heard()[1].message, msg::size);
    Rect c = get_client_rect(w);
    // The size message packs the client width into the low half of lparam and the height into the
    // high half; these are smaller than 300 and 200 because the frame and caption are taken off.
    EXPECT_EQ(low_half(std::uintptr_t(heard()[1].lparam)), unsigned(c.width()));
    EXPECT_EQ(high_half(std::uintptr_t(heard()[1].lparam)), unsigned(c.height()));
    EXPECT_EQ(get_window_text(w), "Frame");
    EXPECT_EQ(get_class_name(w), "Log");
    // The rectangle holds edges, not a size: 10 + 300 = 310 and 20 + 200 = 220.
    EXPECT_EQ(get_window_rect(w), (Rect{10, 20, 310, 220}));
}

TEST_F(Windows, ACreateAnswerOfMinusOneRefusesTheWindow)
{
    hook() = [](Window, unsigned m, WParam, LParam) -> Result { return m == msg::create ? -1 : -2; };
    Window w = top(0, 0, 100, 100);
    EXPECT_FALSE(w);
    // A refused window still hears one destroy message, so a procedure can release what it set up
    // during create, and nothing stays in the list of top-level windows.
    EXPECT_EQ(heard_of(msg::destroy).size(), 1u);
    EXPECT_TRUE(top_level_windows().empty());
}

TEST_F(Windows, DestroyInsideItsOwnProcedureLeavesHandlesHarmless)
{
    Window frame = top(0, 0, 300, 200);
    Window a = child(frame, 10, 10, 50, 50, 5);
    Window b = child(a, 1, 1, 10, 10, 6);
    hook() = [&](Window w, unsigned m, WParam, LParam) -> Result {
        // The test on w matters because all windows share the hook: only the click on a may
        // destroy.
        if (m == msg::left_down && w == a) {
            destroy_window(w);
            // the procedure goes on after its window is gone
            EXPECT_FALSE(is_window(w));
            // A handle whose window is gone gives empty text and a 0 answer instead of failing,
            // which lets a procedure finish its work after destroying itself.
            EXPECT_EQ(get_window_text(w), "");
            EXPECT_EQ(send_message(w, msg::user), 0);
            return 0;
        }
        return -2;
    };
    // The point (30, 30) lies in a but outside b, which covers only 1 to 11, so the click reaches
    // a and not its child.
    plat::testing::click(a, {30, 30});
    plat::testing::run_until_idle();
    EXPECT_FALSE(is_window(a));
    EXPECT_FALSE(is_window(b));
    EXPECT_TRUE(is_window(frame));
    auto destroyed = heard_of(msg::destroy);
    ASSERT_EQ(destroyed.size(), 2u);
    EXPECT_EQ(destroyed[0].window, a);  // the window first, then its children
    EXPECT_EQ(destroyed[1].window, b);
    EXPECT_TRUE(child_windows(frame).empty());
    // From here each call is given the dead handle and has to report failure by its return value:
    // no second destroy, no queued message, no timer, no focus.
    EXPECT_EQ(destroy_window(a), 0);
    EXPECT_EQ(post_message(a, msg::user), 0);
    EXPECT_EQ(get_control_id(a), 0);
    EXPECT_EQ(set_timer(a, 1, 10), 0);
    EXPECT_FALSE(set_focus(a));
}

TEST_F(Windows, CloseDestroysByDefault)
{
    Window frame = top(0, 0, 300, 200);
    // The message is only queued here; the window goes when run_until_idle delivers it and the
    // default handling of close destroys it.
    post_message(frame, msg::close);
    plat::testing::run_until_idle();
    EXPECT_FALSE(is_window(frame));
}

TEST_F(Windows, ANewChildGoesBelowItsSiblings)
{
    Window frame = top(0, 0, 300, 200, style_popup | style_visible);
    // The squares cover 10 to 110 and 50 to 150 on both axes, so (60, 60) lies in both and (140,
    // 140) only in the second.
    Window first = child(frame, 10, 10, 100, 100, 1);
    Window second = child(frame, 50, 50, 100, 100, 2);
    auto kids = child_windows(frame);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0], first);
    EXPECT_EQ(kids[1], second);
    // where they overlap, the first one is on top
    EXPECT_EQ(window_from_point(client_to_screen(frame, {60, 60})), first);
    EXPECT_EQ(window_from_point(client_to_screen(frame, {140, 140})), second);
    raise_window(second);
    EXPECT_EQ(window_from_point(client_to_screen(frame, {60, 60})), second);
}

TEST_F(Windows, ThePaintOfALowerSiblingIsClippedByTheOneAbove)
{
    Window frame = top(0, 0, 300, 200, style_popup | style_visible);
    Window first = child(frame, 10, 10, 100, 100, 1);
    Window second = child(frame, 50, 50, 100, 100, 2);
    hook() = [&](Window w, unsigned m, WParam, LParam) -> Result {
        if (m != msg::paint) return -2;
        PaintInfo pi;
        Dc dc = begin_paint(w, pi);
        // Each window fills its whole client rectangle in a colour of its own, so the colour of a
        // pixel tells which window was allowed to draw there.
        Brush b = create_solid_brush(w == first ? rgb(255, 0, 0) : w == second ? rgb(0, 0, 255) : rgb(0, 255, 0));
        fill_rect(dc, get_client_rect(w), b);
        delete_object(b);
        end_paint(w, pi);
        return 0;
    };
    plat::testing::run_until_idle();
    // Both siblings and the frame fill this point, so red here proves that clipping, and not the
    // order of the paint messages, decides the result.
    EXPECT_EQ(plat::testing::client_pixel(frame, {60, 60}), rgb(255, 0, 0));
    EXPECT_EQ(plat::testing::client_pixel(frame, {140, 140}), rgb(0, 0, 255));
    // No child covers (5, 5), so the frame's green shows.
    EXPECT_EQ(plat::testing::client_pixel(frame, {5, 5}), rgb(0, 255, 0));
    // drawing outside painting keeps to what is visible of the window too
    Dc dc = get_dc(second);
    // The black fill spans the overlap as well, yet only (140, 140) may turn black; (60, 60) stays
    // red under the first sibling.
    fill_rect(dc, get_client_rect(second), stock_brush(StockObject::black));
    release_dc(second, dc);
    EXPECT_EQ(plat::testing::client_pixel(frame, {60, 60}), rgb(255, 0, 0));
    EXPECT_EQ(plat::testing::client_pixel(frame, {140, 140}), rgb(0, 0, 0));
    dc = get_dc(frame);
    // The fill covers the children's area too, but the first child's pixel stays red: drawing on a
    // parent leaves its visible children alone.
    fill_rect(dc, get_client_rect(frame), stock_brush(StockObject::white));
    release_dc(frame, dc);
    EXPECT_EQ(plat::testing::client_pixel(frame, {60, 60}), rgb(255, 0, 0));
    EXPECT_EQ(plat::testing::client_pixel(frame, {5, 5}), rgb(255, 255, 255));
}

TEST_F(Windows, TheParentOfAPopupIsItsOwner)
{
    Window frame = top(0, 0, 400, 300);
    Window c = child(frame, 0, 0, 50, 50);
    // The child c is passed where the owner goes; the checks below expect the top-level frame to
    // be recorded instead.
    Window popup = top(50, 50, 100, 100, style_popup | style_caption | style_visible, c);
    EXPECT_EQ(get_parent(popup), frame);  // a child as owner gives its top-level window
    EXPECT_EQ(get_owner(popup), frame);
    // get_parent answers the owner for a pop-up and the real parent for a child, so is_child is
    // what tells the two relations apart.
    EXPECT_FALSE(is_child(frame, popup));
    EXPECT_EQ(get_parent(c), frame);
    EXPECT_FALSE(get_owner(c));
    EXPECT_TRUE(is_child(frame, c));
    // activating the owner keeps its pop-up above it
    Window other = top(300, 200, 100, 100);
    set_active_window(frame);
    auto order = top_level_windows();
    ASSERT_EQ(order.size(), 3u);
    // The list runs from the topmost window down. Activating frame lifts it over other, and its
    // pop-up has to stay in front of it.
    EXPECT_EQ(order[0], popup);
    EXPECT_EQ(order[1], frame);
    EXPECT_EQ(order[2], other);
    // The point (60, 60) is inside both the pop-up, which spans 50 to 150, and the frame, so the
    // stacking order decides.
    EXPECT_EQ(window_from_point({60, 60}), popup);
    // destroying the owner takes its pop-ups along
    destroy_window(frame);
    EXPECT_FALSE(is_window(popup));
    EXPECT_TRUE(is_window(other));
}

TEST_F(Windows, ASizeFromClientSizeAndMetricsComesOutExact)
{
    const int caption = system_metric(Metric::caption_height);
    const int border = system_metric(Metric::border_width);
    const int frame = system_metric(Metric::sizing_frame_width);
    // The extras are what borders and caption add to a client size; a window opened at 310 +
    // extra_w by 314 + extra_h must have a client of exactly 310 by 314.
    struct Case {
        std::uint32_t style, ex;
        int extra_w, extra_h;
    } cases[] = {
        {style_popup | style_caption | style_system_menu | style_modal_frame, ex_dialog_frame | ex_context_help,
         2 * border, caption + 2 * border},
        {style_overlapped_window, 0, 2 * frame, caption + 2 * frame},
        {style_child | style_border, 0, 2 * border, 2 * border},
    };
    for (const auto& c : cases) {
        // Only the child style needs a parent; the other cases pass an empty handle.
        Window parent = (c.style & style_child) ? top(0, 0, 600, 500) : Window{};
        WindowSpec s;
        s.class_name = "Log";
        s.style = c.style | style_visible;
        s.ex_style = c.ex;
        s.x = 10, s.y = 10, s.width = 310 + c.extra_w, s.height = 314 + c.extra_h;
        s.parent = parent;
        Window w = create_window(s);
        EXPECT_EQ(get_client_rect(w), (Rect{0, 0, 310, 314}));
        // The style goes in without style_visible although the window was created with it, so
        // visibility must not affect the computed size.
        Rect adjusted = adjust_window_rect({0, 0, 310, 314}, c.style, c.ex);
        EXPECT_EQ(adjusted.width(), s.width);
        EXPECT_EQ(adjusted.height(), s.height);
        // reopened from the client size it had, it has it again
        Rect client = get_client_rect(w);
        // Saving a client size and opening with it again must not make the window grow or shrink
        // by its frame each time.
        destroy_window(w);
        s.width = client.width() + c.extra_w;
        s.height = client.height() + c.extra_h;
        Window again = create_window(s);
        EXPECT_EQ(get_client_rect(again), client);
    }
}

TEST_F(Windows, EdgesAndScrollBarsTakeTheirWidthFromTheClient)
{
    Window frame = top(0, 0, 600, 500);
    WindowSpec s;
    s.class_name = "Log";
    s.style = style_child | style_visible | style_clip_children | style_hscroll | style_vscroll;
    s.ex_style = ex_client_edge;
    s.x = 2, s.y = 25, s.width = 200, s.height = 100;
    s.parent = frame;
    Window mdi = create_window(s);
    int edge = system_metric(Metric::client_edge_width), bar = system_metric(Metric::scroll_bar_thickness);
    // The edge counts on both sides but each scroll bar only once. With an edge of 2 and a bar of
    // 16, for instance, 200 by 100 would leave 180 by 80.
    EXPECT_EQ(get_client_rect(mdi), (Rect{0, 0, 200 - 2 * edge - bar, 100 - 2 * edge - bar}));
    // The client origin moves in by the edge alone, so the bars take their room at the right and
    // the bottom.
    EXPECT_EQ(client_to_screen(mdi, {0, 0}), client_to_screen(frame, {2 + edge, 25 + edge}));
    EXPECT_EQ(screen_to_client(mdi, client_to_screen(mdi, {7, 9})), (Point{7, 9}));
}

TEST_F(Windows, ChildWindowFromPointCountsHiddenChildren)
{
    Window frame = top(0, 0, 300, 200, style_popup | style_visible);
    // Passing style_child alone leaves out style_visible, which makes this child hidden.
    Window hidden = child(frame, 10, 10, 50, 50, 1, style_child);
    EXPECT_EQ(child_window_from_point(frame, {20, 20}), hidden);
    // Inside the client area but in no child the answer is the parent itself; outside it, as at x
    // = -1, the answer is an empty handle.
    EXPECT_EQ(child_window_from_point(frame, {100, 100}), frame);
    EXPECT_FALSE(child_window_from_point(frame, {-1, 5}));
    // window_from_point skips the hidden child at the same spot and finds the frame.
    EXPECT_EQ(window_from_point(client_to_screen(frame, {20, 20})), frame);
}

TEST_F(Windows, PropertiesIdsAndText)
{
    Window frame = top(0, 0, 300, 200);
    Window c = child(frame, 0, 0, 10, 10, 42);
    EXPECT_EQ(get_control_id(c), 42);
    // A property that was never set reads as 0, so get_property cannot tell it from one set to 0.
    EXPECT_EQ(get_property(c, "state"), 0);
    set_property(c, "state", 1);
    set_property(c, "code", 45);
    EXPECT_EQ(get_property(c, "state"), 1);
    EXPECT_EQ(remove_property(c, "code"), 45);
    EXPECT_EQ(get_property(c, "code"), 0);
    set_window_text(c, "Hello");
    EXPECT_EQ(get_window_text(c), "Hello");
}

TEST_F(Windows, ShowHideMinimiseAndRestore)
{
    Window frame = top(0, 0, 300, 200);
    Window c = child(frame, 0, 0, 10, 10);
    EXPECT_TRUE(is_visible(c));
    // show_window answers whether the window was visible before the call: true when hiding a shown
    // window, false when showing a hidden one.
    EXPECT_TRUE(show_window(frame, Show::hide));
    // is_visible takes the ancestors into account: c itself was not hidden, only its frame.
    EXPECT_FALSE(is_visible(c));
    EXPECT_FALSE(show_window(frame, Show::normal));
    // Clearing the log here makes the size message counted below the one from minimising.
    heard().clear();
    show_window(frame, Show::minimise);
    EXPECT_TRUE(is_minimised(frame));
    EXPECT_FALSE(is_visible(frame));
    ASSERT_EQ(heard_of(msg::size).size(), 1u);
    EXPECT_EQ(heard_of(msg::size)[0].wparam, size_minimised);
    show_window(frame, Show::restore);
    EXPECT_FALSE(is_minimised(frame));
    EXPECT_TRUE(is_visible(c));
    EXPECT_EQ(heard_of(msg::size).back().wparam, size_restored);
}

TEST_F(Windows, AWindowDestroyedByItsOwnSizeMessageStaysGone)
{
    Window frame = top(0, 0, 300, 200);
    show_window(frame, Show::minimise);
    hook() = [&](Window w, unsigned m, WParam wp, LParam) -> Result {
        // The window is destroyed while show_window is still at work on it, so the restore has to
        // cope with the handle dying halfway.
        if (m == msg::size && wp == size_restored) destroy_window(w);
        return -2;
    };
    show_window(frame, Show::restore);
    EXPECT_FALSE(is_window(frame));
    // The restore must not leave the destroyed window active.
    EXPECT_FALSE(active_window());
    // Moving a dead window does nothing, and its rectangle reads as empty.
    move_window(frame, 0, 0, 10, 10, true);
    EXPECT_EQ(get_window_rect(frame), (Rect{}));
}

TEST_F(Windows, MovingSendsTheNewSizeAndRepaintsWhenAsked)
{
    Window frame = top(0, 0, 300, 200, style_popup | style_visible);
    Window c = child(frame, 0, 0, 50, 50);
    // This lets the first paint pass before the log is cleared, so a later paint can only come
    // from a move.
    plat::testing::run_until_idle();
    heard().clear();
    move_window(c, 10, 10, 80, 60, false);
    EXPECT_EQ(heard_of(msg::size).size(), 1u);
    plat::testing::run_until_idle();
    EXPECT_TRUE(heard_of(msg::paint).empty());
    // The size stays 80 by 60 here, so the paint comes from the repaint flag and the new position
    // alone.
    move_window(c, 20, 20, 80, 60, true);
    plat::testing::run_until_idle();
    EXPECT_FALSE(heard_of(msg::paint).empty());
    // The frame sits at (0, 0) without a border, so the child's screen edges are 20 + 80 = 100 and
    // 20 + 60 = 80.
    EXPECT_EQ(get_window_rect(c), (Rect{20, 20, 100, 80}));
}

TEST_F(Windows, DisabledWindowsTakeNoClicksAndLoseTheFocus)
{
    Window frame = top(0, 0, 300, 200);
    Window c = child(frame, 10, 10, 50, 50);
    set_focus(c);
    // enable_window answers whether the window was disabled before: false here, and true further
    // down when it is enabled again.
    EXPECT_FALSE(enable_window(c, false));
    EXPECT_FALSE(get_focus() == c);
    EXPECT_FALSE(is_enabled(c));
    heard().clear();
    plat::testing::click(c, {5, 5});
    plat::testing::run_until_idle();
    EXPECT_TRUE(heard_of(msg::left_down).empty());
    EXPECT_TRUE(enable_window(c, true));
    plat::testing::click(c, {5, 5});
    plat::testing::run_until_idle();
    EXPECT_EQ(heard_of(msg::left_down).size(), 1u);
    // a disabled owner (under a modal pop-up) is out of reach
    enable_window(frame, false);
    heard().clear();
    // c is still enabled itself; the disabled frame above it is what stops the click.
    plat::testing::click(c, {5, 5});
    plat::testing::run_until_idle();
    EXPECT_TRUE(heard_of(msg::left_down).empty());
}

}  // namespace
