// Pop-up menus at the desktop's scale: their items grow with the font, so
// that every item's text lies whole in its own row and clear of the check
// marks' column.
#include <map>

#include "platform/menus/menu.h"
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

}  // namespace
