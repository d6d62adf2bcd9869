/*
 * Holds one message log and one optional hook for the whole test program and resets both around
 * each test. Windows made by top, and by default those made by child, use a class whose procedure
 * records a message, offers it to the hook and then falls back to default processing. SetUp must
 * run before a window is made, since it registers those classes.
 */
#include "tests/platform/layer_fixture.h"

namespace layer_test {

std::vector<Heard>& heard()
{
    static std::vector<Heard> h;
    return h;
}

std::function<plat::Result(plat::Window, unsigned, plat::WParam, plat::LParam)>& hook()
{
    static std::function<plat::Result(plat::Window, unsigned, plat::WParam, plat::LParam)> f;
    return f;
}

std::vector<Heard> heard_of(unsigned message)
{
    // Returns copies, so the result stays valid when later messages grow the log.
    std::vector<Heard> out;
    for (auto& h : heard())
        if (h.message == message) out.push_back(h);
    return out;
}

plat::Result logging_proc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    heard().push_back({w, m, wp, lp});
    if (hook()) {
        plat::Result r = hook()(w, m, wp, lp);
        if (r != -2) return r;
    }
    return plat::default_window_proc(w, m, wp, lp);
}

void LayerTest::SetUp()
{
    plat::testing::reset({800, 600});
    heard().clear();
    hook() = nullptr;
    plat::register_class({"Log", logging_proc, 0, plat::stock_brush(plat::StockObject::white), {}, {}});
    plat::register_class(
        {"LogDbl", logging_proc, plat::class_double_clicks, plat::stock_brush(plat::StockObject::white), {}, {}});
}

void LayerTest::TearDown()
{
    // The hook is static and may hold references to locals of a finished test body, so it is
    // dropped before the layer is reset.
    hook() = nullptr;
    plat::testing::reset({800, 600});
}

plat::Window LayerTest::top(int x, int y, int w, int h, std::uint32_t style, plat::Window owner)
{
    plat::WindowSpec s;
    s.class_name = "Log";
    s.text = "top";
    s.style = style;
    s.x = x, s.y = y, s.width = w, s.height = h;
    s.parent = owner;
    return plat::create_window(s);
}

plat::Window LayerTest::child(plat::Window parent, int x, int y, int w, int h, int id, std::uint32_t style,
                              const char* cls)
{
    plat::WindowSpec s;
    s.class_name = cls;
    s.style = style;
    s.x = x, s.y = y, s.width = w, s.height = h;
    s.parent = parent;
    s.control_id = id;
    return plat::create_window(s);
}

}  // namespace layer_test
