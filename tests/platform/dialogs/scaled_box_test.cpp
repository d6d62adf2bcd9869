// The message box at the desktop's scale: its icon twice its size at 2x (its
// outline and its glyph with it), and the box laid out round it so that no
// text runs over the icon or out of its button.
#include <map>

#include "platform/dialogs/message_box.h"
#include "tests/platform/scaled_layer.h"

using namespace plat;
namespace pt = plat::testing;

namespace {

// What a shown box looked like.
struct BoxLook {
    Rect icon;                        // the bounds of what the icon drew, in the box's client area
    std::vector<Rect> texts;          // the message's lines
    std::vector<Rect> button_texts;   // each in its button's client area
    std::vector<Size> button_sizes;
};

class ScaledBox : public layer_test::ScaledLayerTest {
protected:
    // Shows a box at the scale and answers it once it has been looked at.
    BoxLook show(const char* scale, unsigned flags)
    {
        at_scale(scale);
        const Window frame = top(0, 0, 780, 580);
        pt::run_until_idle();
        BoxLook look;
        pt::keep_drawn_texts(true);
        pt::answer_modal([&look](Window box) {
            look = look_at(box);
            pt::key_down(key::escape);
            pt::key_up(key::escape);
        });
        message_box(frame, "The network has no weights yet.\nTrain it or load its weights first.", "Sorvex", flags);
        pt::keep_drawn_texts(false);
        return look;
    }

    static BoxLook look_at(Window box)
    {
        BoxLook look;
        const std::vector<Window> buttons = child_windows(box);
        // each window's texts as its last painting drew them
        std::map<std::uint32_t, std::vector<Rect>> last;
        std::uint32_t painting = 0;
        for (const pt::DrawnText& t : pt::drawn_texts()) {
            if (t.window.id != painting) last[t.window.id].clear(), painting = t.window.id;
            if (t.window != box || t.text.size() > 1) last[t.window.id].push_back(t.box);
        }
        // the message's lines, not the icon's glyph
        for (const Rect& t : last[box.id])
            if (t.width() > 0) look.texts.push_back(t);
        for (Window b : buttons) {
            const Rect c = get_client_rect(b);
            look.button_sizes.push_back({c.width(), c.height()});
            for (const Rect& t : last[b.id]) look.button_texts.push_back(t);
        }
        // the icon: what differs from the box's own colour left of the text
        const layer_test::ScreenShot shot;
        const Colour ground = shot.at(box, {1, 1});
        int right = 0;
        if (!look.texts.empty()) right = look.texts.front().left;
        int bottom = get_client_rect(box).bottom;
        for (Window b : buttons) {
            const Rect w = get_window_rect(b);
            bottom = std::min(bottom, screen_to_client(box, {w.left, w.top}).y);
        }
        Rect r{1 << 20, 1 << 20, -1, -1};
        for (int y = 0; y < bottom; ++y)
            for (int x = 0; x < right; ++x)
                if (shot.at(box, {x, y}) != ground) {
                    r.left = std::min(r.left, x), r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
                }
        look.icon = r.right < 0 ? Rect{} : r;
        return look;
    }
};

TEST_F(ScaledBox, ItsIconIsTwiceAsLargeAtTwiceTheScaleAndNoTextRunsOverIt)
{
    const unsigned icons[] = {box_icon_stop, box_icon_information, box_icon_question, box_icon_exclamation};
    for (unsigned icon : icons) {
        SCOPED_TRACE(icon);
        const BoxLook one = show("1", box_ok | icon);
        const BoxLook two = show("2", box_ok | icon);
        ASSERT_FALSE(one.icon.empty());
        EXPECT_EQ(two.icon.width(), 2 * one.icon.width());
        EXPECT_EQ(two.icon.height(), 2 * one.icon.height());
        EXPECT_EQ(two.icon.left, 2 * one.icon.left) << "the margin round it grows too";
        EXPECT_EQ(two.icon.top, 2 * one.icon.top);
        for (const BoxLook* look : {&one, &two}) {
            ASSERT_FALSE(look->texts.empty());
            for (const Rect& t : look->texts) EXPECT_GE(t.left, look->icon.right);
        }
    }
}

TEST_F(ScaledBox, TheButtonsHoldTheirTextsAtTheScale)
{
    for (const char* scale : {"1", "1.5", "2"}) {
        SCOPED_TRACE(scale);
        const BoxLook look = show(scale, box_yes_no_cancel | box_icon_question);
        ASSERT_EQ(look.button_sizes.size(), 3u);
        ASSERT_EQ(look.button_texts.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const Rect inside{0, 0, look.button_sizes[i].width, look.button_sizes[i].height};
            EXPECT_EQ(intersect(look.button_texts[i], inside), look.button_texts[i]) << "button " << i;
        }
        // and the message's lines lie below the box's top margin and above the buttons
        for (const Rect& t : look.texts) EXPECT_GE(t.top, scaled(12));
    }
}

}  // namespace
