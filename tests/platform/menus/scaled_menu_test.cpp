// Menus at the desktop's scale: a pop-up's items grow with the font, so
// that every item's text lies whole in its own row and clear of the check
// marks' column; the bar's items keep the design's margins round their
// texts at the scale.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/menus/menu.h"
#include "platform/metrics.h"
#include "tests/platform/scaled_layer.h"

using namespace plat;
namespace pt = plat::testing;

namespace {

class ScaledMenu : public layer_test::ScaledLayerTest {};

TEST_F(ScaledMenu, EveryItemsTextLiesWholeInItsRowAndRightOfTheCheckMarks)
{
    for (const char* scale : {"1", "1.5", "2"}) {
        SCOPED_TRACE(scale);
        at_scale(scale);
        const Window frame = top(0, 0, 700, 500);
        pt::run_until_idle();
        const Menu pop = create_popup_menu(), more = create_popup_menu();
        append_menu_item(more, 31, "Inner");
        append_menu_item(pop, 21, "&Open\tCtrl+O");
        append_menu_item(pop, 22, "&Checked", item_checked);
        append_separator(pop);
        append_menu_item(pop, 23, "&Greyed", item_greyed);
        append_popup(pop, more, "&More");
        int looked = 0;
        pt::keep_drawn_texts(true);
        pt::answer_modal([&looked](Window) {
            const auto open = pt::open_menu_windows();
            ASSERT_EQ(open.size(), 1u);
            const Window popup = open.front();
            // the texts of the pop-up's last painting, by the row they begin in
            std::map<int, std::vector<Rect>> rows;
            for (const pt::DrawnText& t : pt::drawn_texts()) {
                if (t.window != popup) continue;
                const Rect box = t.box;
                for (int i : {0, 1, 3, 4}) {
                    const Rect item = pt::menu_window_item_rect(popup, i);
                    const Point o = screen_to_client(popup, {item.left, item.top});
                    const Rect in{o.x, o.y, o.x + item.width(), o.y + item.height()};
                    if (in.contains({box.left, box.top})) {
                        EXPECT_EQ(intersect(box, in), box) << t.text << " runs out of item " << i;
                        rows[i].push_back(box);
                    }
                }
            }
            EXPECT_EQ(rows.size(), 4u) << "a text in every item";
            // the check mark's column is left of every text
            for (auto& [i, boxes] : rows)
                for (const Rect& b : boxes) EXPECT_GE(b.left, scaled(18));
            ++looked;
            pt::key_down(key::escape);
            pt::key_up(key::escape);
        });
        track_popup_menu(pop, {100, 100}, frame);
        pt::keep_drawn_texts(false);
        EXPECT_EQ(looked, 1);
        destroy_menu(pop);
    }
}

// Where an open bar item's highlight and its text lie, relative to
// the item's rectangle: the margins left, right, above and below the text.
struct BarItemLook {
    Rect item;
    int left = 0, right = 0, above = 0, below = 0;
    int underBar = 0;  // from the item's bottom to the bar's
    bool highlighted = false;
};

BarItemLook LookAtOpenBarItem(Window frame, int position)
{
    BarItemLook look;
    look.item = pt::menu_bar_item_rect(frame, position);
    const layer_test::ScreenShot shot;
    int minX = look.item.right, maxX = look.item.left - 1, minY = look.item.bottom, maxY = look.item.top - 1;
    // the text's pixels (smoothed at their edges) are all that is not navy
    for (int y = look.item.top; y < look.item.bottom; ++y)
        for (int x = look.item.left; x < look.item.right; ++x)
            if (shot.at({x, y}) != rgb(0, 0, 128)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    look.highlighted = true;
    for (Point corner : {Point{look.item.left, look.item.top}, Point{look.item.right - 1, look.item.top},
                         Point{look.item.left, look.item.bottom - 1}, Point{look.item.right - 1, look.item.bottom - 1}})
        look.highlighted = look.highlighted && shot.at(corner) == rgb(0, 0, 128);
    look.left = minX - look.item.left;
    look.right = look.item.right - 1 - maxX;
    look.above = minY - look.item.top;
    look.below = look.item.bottom - 1 - maxY;
    return look;
}

// The margins round a bar item's text, and the bar's own margin before its
// first item, are the 96-dot design's at the scale (to a design pixel, as the
// texts' own side bearings grow with the font); the highlight fills the item.
TEST_F(ScaledMenu, TheBarsItemsKeepTheirMarginsRoundTheirTextsAtTheScale)
{
    std::vector<BarItemLook> atOne;
    for (const char* scale : {"1", "1.5", "2"}) {
        SCOPED_TRACE(scale);
        at_scale(scale);
        const Window frame = top(0, 0, 900, 500);
        const Menu bar = create_menu();
        const char* titles[] = {"&File", "&Edit", "&Statistics", "&Window"};
        for (const char* title : titles) {
            const Menu pop = create_popup_menu();
            append_menu_item(pop, 40, "Item");
            append_popup(bar, pop, title);
        }
        set_menu(frame, bar);
        pt::run_until_idle();
        std::vector<BarItemLook> looks;
        for (int i = 0; i < 4; ++i) {
            pt::answer_modal([&looks, frame, i](Window) {
                looks.push_back(LookAtOpenBarItem(frame, i));
                pt::key_down(key::escape);
                pt::key_up(key::escape);
            });
            const Rect item = pt::menu_bar_item_rect(frame, i);
            pt::click(frame, screen_to_client(frame, {(item.left + item.right) / 2, (item.top + item.bottom) / 2}));
            pt::run_until_idle();
        }
        ASSERT_EQ(looks.size(), 4u);
        // the bar: between the frame's left and right borders, above the client area
        const Rect window = get_window_rect(frame), client = get_client_rect(frame);
        const Point origin = client_to_screen(frame, {0, 0});
        const Rect barRect{window.left + (window.width() - client.width()) / 2,
                           origin.y - system_metric(Metric::menu_bar_height), 0, origin.y};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(titles[i]);
            BarItemLook& l = looks[std::size_t(i)];
            EXPECT_TRUE(l.highlighted) << "the highlight fills the item";
            EXPECT_GT(l.left, 0);
            EXPECT_GT(l.right, 0);
            EXPECT_GE(l.below, 0);
            if (i + 1 < 4) {
                EXPECT_EQ(l.item.right, looks[std::size_t(i) + 1].item.left) << "items side by side";
            }
            // the item in the bar: its top and bottom margins, the first one's left
            l.item = l.item.offset(-barRect.left, -barRect.top);
            l.underBar = barRect.bottom - barRect.top - l.item.bottom;
            if (std::string(scale) == "1") {
                atOne.push_back(l);
                continue;
            }
            const BarItemLook& one = atOne[std::size_t(i)];
            for (auto [now, then, what] : {std::tuple{l.left, one.left, "left of the text"},
                                           std::tuple{l.right, one.right, "right of the text"},
                                           std::tuple{l.above, one.above, "above the text"}})
                EXPECT_LE(std::abs(now - scaled(then)), scaled(1)) << what << ": " << now << ", at 1: " << then;
            EXPECT_EQ(l.item.top, scaled(one.item.top)) << "the item's top margin";
            EXPECT_EQ(l.underBar, scaled(one.underBar)) << "the item's bottom margin";
            if (i == 0) {
                EXPECT_EQ(l.item.left, scaled(one.item.left)) << "the bar's margin";
            }
        }
        destroy_window(frame);
    }
}

}  // namespace
