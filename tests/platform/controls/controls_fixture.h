// A frame for the control tests, and what its procedure heard from the controls.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/scrollbar.h"
#include "platform/services/beep.h"
#include "platform/services/clipboard.h"
#include "tests/platform/layer_fixture.h"

namespace pt = plat::testing;

namespace controls_test {

// Gives the control tests a 500 by 400 frame window, a short way to create child controls in it,
// and a view of what they told it. Command messages recorded by the layer fixture are unpacked on
// demand, so a count covers what the record still holds, not just the latest step. Clipboard and
// beep count are shared state, put back to a known start before the frame is made.
struct Command {
    int id;
    unsigned code;
    plat::Window from;
};

class ControlTest : public layer_test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        plat::clipboard_reset();
        plat::reset_beep_count();
        frame = top(0, 0, 500, 400);
    }
    void TearDown() override
    {
        plat::clipboard_reset();
        LayerTest::TearDown();
    }
    plat::Window make(const char* cls, int id, plat::Rect r, std::uint32_t style = 0, const std::string& text = "",
                      plat::Window parent = {})
    {
        plat::WindowSpec s;
        s.class_name = cls;
        s.text = text;
        s.style = plat::style_child | plat::style_visible | style;
        // The rectangle holds edges, not a size: {10, 10, 90, 34} gives a control 80 wide and 24
        // high at (10, 10).
        s.x = r.left, s.y = r.top, s.width = r.width(), s.height = r.height();
        s.parent = parent ? parent : frame;
        s.control_id = id;
        return plat::create_window(s);
    }
    // The commands the frame heard, in order.
    std::vector<Command> commands() const
    {
        std::vector<Command> out;
        // The low half of wparam is the control's id, the high half its notification code, and
        // lparam the sender's window id.
        for (auto& h : layer_test::heard_of(plat::msg::command))
            out.push_back(
                {int(plat::low_half(h.wparam)), plat::high_half(h.wparam), plat::Window{std::uint32_t(h.lparam)}});
        return out;
    }
    int count_code(unsigned code) const
    {
        int n = 0;
        for (auto& c : commands()) n += c.code == code;
        return n;
    }
    std::string clipboard_text()
    {
        std::string t;
        plat::clipboard_open();
        plat::clipboard_get_text(t);
        plat::clipboard_close();
        return t;
    }
    void put_on_clipboard(const std::string& t)
    {
        plat::clipboard_open();
        plat::clipboard_empty();
        plat::clipboard_set_text(t);
        plat::clipboard_close();
    }

    plat::Window frame;
};

}  // namespace controls_test
