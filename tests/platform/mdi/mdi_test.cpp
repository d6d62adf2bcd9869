// The MDI client: children, the window menu, arrangement and the MDI keys.
#include "platform/mdi/mdi.h"
#include "platform/dialogs/message_box.h"
#include "platform/input.h"
#include "platform/metrics.h"
#include "platform/screen.h"
#include "tests/platform/layer_fixture.h"

using namespace plat;
using namespace layer_test;
namespace pt = plat::testing;

namespace {

// Writes to the same log as logging_proc but never asks the hook, so the hook set in SetUp does
// not see messages to "Doc" windows. What it does not answer itself ends in the MDI child default
// instead of the plain window default.
Result child_proc(Window w, unsigned m, WParam wp, LParam lp)
{
    heard().push_back({w, m, wp, lp});
    return default_mdi_child_proc(w, m, wp, lp);
}

// Builds a frame whose menu bar has a window menu with one item of its own, and an MDI client that
// adds its children to that menu. Tests make children with make() and compare their places through
// in_client().
class Mdi : public LayerTest {
protected:
    void SetUp() override
    {
        // Has to come first: it resets the layer and registers the "Log" class that top() uses for
        // the frame.
        LayerTest::SetUp();
        register_class({"Doc", child_proc, 0, stock_brush(StockObject::light_grey), {}, {}});
        frame = top(0, 0, 800, 600);
        window_menu = create_popup_menu();
        append_menu_item(window_menu, 5, "&Cascade");
        Menu bar = create_menu();
        append_popup(bar, window_menu, "&Window");
        set_menu(frame, bar);
        // The client gets the menu it lists children in and the id of the first child, 1000. The
        // struct is a local, so the pointer in create_param is good only until SetUp returns.
        MdiClientInfo info{window_menu, 1000};
        WindowSpec s;
        s.class_name = mdi_client_class;
        s.style = style_child | style_visible | style_clip_children | style_vscroll | style_hscroll;
        s.ex_style = ex_client_edge;
        s.x = 2, s.y = 25, s.width = 700, s.height = 500;
        s.parent = frame;
        s.control_id = 3244;
        s.create_param = &info;
        client = create_window(s);
        // the frame's procedure passes what it does not handle to the frame default
        hook() = [this](Window w, unsigned m, WParam wp, LParam lp) -> Result {
            // Only commands to the frame take this path, because default_frame_proc needs the
            // client to turn a child's id into an activation. For the rest, -2 lets logging_proc
            // go on to default_window_proc.
            if (w == frame && m == msg::command) return default_frame_proc(w, client, m, wp, lp);
            return -2;
        };
    }
    Window make(const std::string& title)
    {
        MdiCreate c;
        c.class_name = "Doc";
        c.title = title;
        return mdi::create(client, c);
    }
    Window active() { return mdi::active(client); }
    // Gives the window menu as one string per item, in menu order: the text, " *" if it is
    // checked, then the id. The checked second child "Network" becomes "&2 Network * 1001", and a
    // separator is just "-".
    std::vector<std::string> listed()
    {
        std::vector<std::string> out;
        for (int i = 0; i < menu_item_count(window_menu); ++i) {
            MenuItem it;
            get_menu_item(window_menu, i, it);
            out.push_back(it.separator ? "-" : it.text + (it.checked ? " *" : "") + " " + std::to_string(it.id));
        }
        return out;
    }
    // Moves the window's outer rectangle, frame and caption included, from screen coordinates to
    // those of the client, so it can be compared directly with get_client_rect(client).
    Rect in_client(Window w)
    {
        Rect r = get_window_rect(w);
        Point o = screen_to_client(client, {r.left, r.top});
        return {o.x, o.y, o.x + r.width(), o.y + r.height()};
    }

    Window frame, client;
    Menu window_menu;
};

TEST_F(Mdi, ChildrenAreListedInTheWindowMenuFromTheFirstId)
{
    Window a = make("Patterns"), b = make("Network");
    EXPECT_EQ(get_control_id(a), 1000);
    EXPECT_EQ(get_control_id(b), 1001);
    EXPECT_EQ(active(), b);
    EXPECT_EQ(get_focus(), b);
    EXPECT_EQ(listed(), (std::vector<std::string>{"&Cascade 5", "-", "&1 Patterns 1000", "&2 Network * 1001"}));
    // the frame's default processing activates a child by its menu command
    send_message(frame, msg::command, make_param(1000, 0), 0);
    EXPECT_EQ(active(), a);
    // Activation also raises the child: the front of child_windows is the top of the z-order.
    EXPECT_EQ(child_windows(client).front(), a);
    // destroying the active child activates the next; the list closes up
    mdi::destroy(client, a);
    EXPECT_FALSE(is_window(a));
    EXPECT_EQ(active(), b);
    // Ids follow the place in the list, not the window: b moves from 1001 to 1000 once a is gone,
    // so an id must not be kept across a destroy.
    EXPECT_EQ(get_control_id(b), 1000);
    EXPECT_EQ(listed(), (std::vector<std::string>{"&Cascade 5", "-", "&1 Network * 1000"}));
    mdi::destroy(client, b);
    // With no child left the separator goes too, leaving the menu as SetUp made it.
    EXPECT_EQ(listed(), (std::vector<std::string>{"&Cascade 5"}));
}

TEST_F(Mdi, ClickingAChildActivatesIt)
{
    Window a = make("A");
    Window b = make("B");
    // The two rectangles do not overlap (A ends at x 200, B begins at 300), so each click can only
    // reach the child it is meant for.
    move_window(a, 0, 0, 200, 150, true);
    move_window(b, 300, 200, 200, 150, true);
    pt::click(a, {20, 20});
    pt::run_until_idle();
    EXPECT_EQ(active(), a);
    // its caption too
    pt::click(b, {20, -8});
    pt::run_until_idle();
    EXPECT_EQ(active(), b);
}

TEST_F(Mdi, TilingAndCascading)
{
    Window a = make("A"), b = make("B");
    Rect c = get_client_rect(client);
    mdi::tile(client, mdi::Tile::horizontal);
    EXPECT_EQ(in_client(a), (Rect{0, 0, c.width(), c.height() / 2}));
    // The last child runs to the full height rather than to twice the half, so an odd pixel left
    // by the division belongs to it.
    EXPECT_EQ(in_client(b), (Rect{0, c.height() / 2, c.width(), c.height()}));
    mdi::tile(client, mdi::Tile::vertical);
    EXPECT_EQ(in_client(a), (Rect{0, 0, c.width() / 2, c.height()}));
    EXPECT_EQ(in_client(b), (Rect{c.width() / 2, 0, c.width(), c.height()}));
    mdi::cascade(client);
    // Each cascaded child is shifted by one caption and one frame width, which leaves the caption
    // of the child behind it in view.
    int step = system_metric(Metric::caption_height) + system_metric(Metric::sizing_frame_width);
    EXPECT_EQ(in_client(a).left, 0);
    EXPECT_EQ(in_client(b).left, step);
    EXPECT_EQ(in_client(b).top, step);
}

TEST_F(Mdi, MaximiseRestoreMinimiseAndIcons)
{
    Window a = make("A"), b = make("B");
    Rect before = in_client(a);
    mdi::maximise(client, a);
    // The outer rectangle, not just the child's own client area, fills the MDI client.
    EXPECT_EQ(in_client(a), get_client_rect(client));
    EXPECT_TRUE(mdi::is_maximised(client, a));
    mdi::restore(client, a);
    EXPECT_EQ(in_client(a), before);
    // minimise all: each once, as icons along the bottom; restore all puts them back
    mdi::minimise_all(client);
    EXPECT_TRUE(is_minimised(a));
    EXPECT_TRUE(is_minimised(b));
    EXPECT_EQ(in_client(a).bottom, get_client_rect(client).bottom);
    EXPECT_EQ(in_client(b).left, in_client(a).right);
    int minimised = 0;
    // The log covers the whole test so far, and a has not been minimised before, so a second size
    // message for the same minimise would make this 2.
    for (auto& h : heard_of(msg::size)) minimised += h.window == a && h.wparam == size_minimised;
    EXPECT_EQ(minimised, 1);
    mdi::restore_all(client);
    EXPECT_FALSE(is_minimised(a));
    EXPECT_EQ(in_client(a), before);
    // the caption's minimise button leaves a child as an icon too
    move_window(b, 100, 100, 300, 200, true);
    mdi::activate(client, b);
    Rect wr = get_window_rect(b);
    // The point is 41 pixels in from the right edge and 13 down. That is one 14 pixel button to
    // the left of the maximise button, whose centre the next test clicks at 27 pixels in.
    pt::click(b, screen_to_client(b, {wr.right - 4 - 2 * 14 - 2 - 7, wr.top + 4 + 9}));
    pt::run_until_idle();
    EXPECT_TRUE(is_minimised(b));
    EXPECT_EQ(in_client(b).bottom, get_client_rect(client).bottom);
    mdi::arrange_icons(client);
    // b is the only icon now that a has been restored, so arranging moves it into the first place
    // in the row.
    EXPECT_EQ(in_client(b).left, 0);
}

TEST_F(Mdi, TheCaptionsMaximiseButtonAndTheClientAgree)
{
    Window a = make("A");
    move_window(a, 10, 10, 300, 200, true);
    Rect before = in_client(a);
    Rect wr = get_window_rect(a);
    Point max_button = screen_to_client(a, {wr.right - 4 - 14 - 2 - 7, wr.top + 4 + 9});
    pt::click(a, max_button);
    pt::run_until_idle();
    EXPECT_EQ(in_client(a), get_client_rect(client));
    EXPECT_TRUE(mdi::is_maximised(client, a));
    mdi::restore(client, a);
    EXPECT_EQ(in_client(a), before);
    // maximised by the client, the caption's button brings it back
    mdi::maximise(client, a);
    // The rectangle is read again because maximising moved the right edge, and the button with it;
    // max_button would miss.
    wr = get_window_rect(a);
    pt::click(a, screen_to_client(a, {wr.right - 4 - 14 - 2 - 7, wr.top + 4 + 9}));
    pt::run_until_idle();
    EXPECT_EQ(in_client(a), before);
    EXPECT_FALSE(mdi::is_maximised(client, a));
}

TEST_F(Mdi, CtrlF6ActivatesTheNextChildAndCtrlF4ClosesTheActiveOne)
{
    Window a = make("A"), b = make("B"), c = make("C");
    // Runs the queue dry as an application's loop would, offering each message to the MDI keys
    // first. A message they take must not be dispatched as well. Validating after a paint clears
    // what is left to repaint, so the loop can end.
    auto run_keys = [this] {
        Message m;
        while (peek_message(m, Peek::remove)) {
            if (translate_mdi_accelerator(client, m)) continue;
            translate_message(m);
            dispatch_message(m);
            if (m.message == msg::paint) validate(m.window);
        }
    };
    EXPECT_EQ(active(), c);
    pt::key_down(key::control);
    pt::key(Window{}, key::f6);
    pt::key_up(key::control);
    run_keys();
    EXPECT_NE(active(), c);
    Window second = active();
    pt::key_down(key::control);
    // Two steps under one held Ctrl. In a ring of three children they end on a different child
    // than they began with, while a mere swap between two would come back to second.
    pt::key(Window{}, key::f6);
    pt::key(Window{}, key::f6);
    pt::key_up(key::control);
    run_keys();
    EXPECT_NE(active(), second);
    Window closing = active();
    pt::key_down(key::control);
    pt::key(Window{}, key::f4);
    pt::key_up(key::control);
    run_keys();
    EXPECT_FALSE(is_window(closing));
    // The test does not fix which child was closed, only that exactly one was and that a living
    // one is active afterwards.
    EXPECT_EQ(int(is_window(a)) + int(is_window(b)) + int(is_window(c)), 2);
    EXPECT_TRUE(is_window(active()));
}

constexpr Colour active_caption = rgb(0, 0, 128);
constexpr Colour inactive_caption = rgb(128, 128, 128);

// A point on a window's caption above its text (screen coordinates).
Point caption_point(Window w)
{
    // Taken from the outer rectangle, because the caption lies outside the client area. It also
    // works for a minimised child, which keeps its frame and caption.
    Rect r = get_window_rect(w);
    return {r.left + 6, r.top + system_metric(Metric::sizing_frame_width) + 1};
}
// Reads the composed screen, so a caption covered by another window gives that window's colour.
// Tests have to arrange the children so that the point is in view.
Colour caption_colour(Window w) { return pt::screen_pixel(caption_point(w)); }
// The caption's maximise button (the second from the right), in screen coordinates.
Rect maximise_button(Window w)
{
    Rect r = get_window_rect(w);
    int f = system_metric(Metric::sizing_frame_width);
    // A 14 by 14 square; the 16 skips the close button and a gap of 2. With a 4 pixel frame and a
    // right edge at 310 it spans x 274 to 288.
    return {r.right - f - 2 - 16 - 14, r.top + f + 2, r.right - f - 2 - 16, r.top + f + 16};
}

TEST_F(Mdi, OnlyTheActiveChildHasTheActiveCaptionAndMessageBoxesTakeItAway)
{
    Window a = make("A"), b = make("B"), c = make("C");
    // Side by side, no child hides the caption of another.
    mdi::tile(client, mdi::Tile::vertical);
    pt::run_until_idle();
    EXPECT_EQ(caption_colour(c), active_caption);
    EXPECT_EQ(caption_colour(a), inactive_caption);
    EXPECT_EQ(caption_colour(b), inactive_caption);
    // activation moves: both captions change at once
    mdi::activate(client, a);
    // There is no run_until_idle in between: activate itself has to repaint both captions, without
    // waiting for a queued paint.
    EXPECT_EQ(caption_colour(a), active_caption);
    EXPECT_EQ(caption_colour(c), inactive_caption);
    // a box takes the activation and gives it back
    std::vector<Colour> during;
    // Queued before the box exists and run while message_box waits. The colours must be taken
    // before the click on OK, which ends the box and returns the activation.
    pt::answer_modal([&](Window box) {
        for (Window w : {a, b, c}) during.push_back(caption_colour(w));
        during.push_back(caption_colour(frame));
        pt::click(pt::message_box_button(box, answer_ok), {10, 10});
    });
    EXPECT_EQ(message_box(frame, "Saved.", "Sorvex", box_ok), answer_ok);
    // Four entries: the three children and the frame, which loses its active caption as well.
    EXPECT_EQ(during, std::vector<Colour>(4, inactive_caption));
    EXPECT_EQ(caption_colour(a), active_caption);
    EXPECT_EQ(caption_colour(frame), active_caption);
    EXPECT_EQ(caption_colour(b), inactive_caption);
}

TEST_F(Mdi, AMinimisedChildIsAnIconWithItsCaptionRestoredByADoubleClick)
{
    Window a = make("A"), b = make("Patterns");
    move_window(b, 50, 40, 300, 200, true);
    Rect before = in_client(b);
    mdi::minimise(client, b);
    pt::run_until_idle();
    Rect icon = in_client(b);
    EXPECT_EQ(icon.bottom, get_client_rect(client).bottom);
    EXPECT_EQ(icon.height(), system_metric(Metric::caption_height) + 2 * system_metric(Metric::sizing_frame_width));
    EXPECT_TRUE(is_visible(b));
    // An icon is only frame and caption, with nothing left for a client area.
    EXPECT_EQ(get_client_rect(b), (Rect{0, 0, 0, 0}));
    // its caption with the title is drawn in the icon row
    EXPECT_EQ(window_from_point(caption_point(b)), b);
    Colour bar = caption_colour(b);
    // Either state will do, as the test does not fix whether a minimised child stays active.
    EXPECT_TRUE(bar == active_caption || bar == inactive_caption);
    Rect wr = get_window_rect(b);
    int white = 0;
    Size size;
    const std::vector<std::uint32_t> shot = screen_pixels(size);  // one composed picture for the whole count
    // Counts white title pixels in a strip 52 wide and 18 high inside the icon. The picture is one
    // flat array, row after row, so a point off the screen must be skipped before it is used as an
    // index.
    for (int x = wr.left + 8; x < wr.left + 60; ++x)
        for (int y = wr.top + 4; y < wr.top + 22; ++y)
            if (x >= 0 && y >= 0 && x < size.width && y < size.height)
                white += shot[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] == rgb(255, 255, 255);
    EXPECT_GT(white, 10);
    pt::double_click(b, screen_to_client(b, caption_point(b)));
    pt::run_until_idle();
    EXPECT_FALSE(is_minimised(b));
    EXPECT_EQ(in_client(b), before);
    EXPECT_EQ(active(), b);
    EXPECT_TRUE(is_window(a));
}

TEST_F(Mdi, AMaximisedChildShowsTheRestoreGlyphAndCaptionDoubleClicksToggle)
{
    Window a = make("A");
    move_window(a, 10, 10, 300, 200, true);
    Rect before = in_client(a);
    pt::run_until_idle();
    // the restore glyph's back window has its top edge two pixels into the button, the maximise glyph three
    Rect mb = maximise_button(a);
    EXPECT_EQ(pt::screen_pixel({mb.left + 8, mb.top + 2}), rgb(192, 192, 192));
    EXPECT_EQ(pt::screen_pixel({mb.left + 8, mb.top + 3}), rgb(0, 0, 0));
    pt::double_click(a, screen_to_client(a, caption_point(a)));
    pt::run_until_idle();
    EXPECT_TRUE(mdi::is_maximised(client, a));
    EXPECT_EQ(in_client(a), get_client_rect(client));
    // The button is located anew after each toggle, since it moves with the window's right edge.
    mb = maximise_button(a);
    EXPECT_EQ(pt::screen_pixel({mb.left + 8, mb.top + 2}), rgb(0, 0, 0));
    pt::double_click(a, screen_to_client(a, caption_point(a)));
    pt::run_until_idle();
    EXPECT_FALSE(mdi::is_maximised(client, a));
    EXPECT_EQ(in_client(a), before);
    mb = maximise_button(a);
    EXPECT_EQ(pt::screen_pixel({mb.left + 8, mb.top + 2}), rgb(192, 192, 192));
}

TEST_F(Mdi, CascadeKeepsTheZOrderSoEveryCaptionShows)
{
    Window a = make("A"), b = make("B"), c = make("C");
    // Creation leaves c, b, a from front to back, and raising a gives a, c, b. Cascading starts
    // with the rearmost, so b lands at 0, c at one step and a at two.
    mdi::activate(client, a);  // z-order now a, c, b
    mdi::cascade(client);
    pt::run_until_idle();
    int step = system_metric(Metric::caption_height) + system_metric(Metric::sizing_frame_width);
    EXPECT_EQ(in_client(b).top, 0);
    EXPECT_EQ(in_client(c).top, step);
    EXPECT_EQ(in_client(a).top, 2 * step);
    EXPECT_EQ(child_windows(client).front(), a);
    // Each child lies in front of the one placed before it, so a placing order that ignored the
    // z-order would let one child cover another's caption and fail here.
    for (Window w : {a, b, c}) EXPECT_EQ(window_from_point(caption_point(w)), w) << get_window_text(w);
    EXPECT_EQ(caption_colour(a), active_caption);
}

}  // namespace
