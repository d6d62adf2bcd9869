// A frame with one child window that paints, shown on the screen SORVEX_SCREEN
// chooses. With --once it stops as soon as everything is painted; --save FILE
// writes the screen's picture as PNG first.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

plat::Result frame_proc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    // Destroying the frame is what ends the program: the quit message posted here carries exit
    // code 0 to whichever loop in main is running.
    if (m == plat::msg::destroy) {
        plat::post_quit_message(0);
        return 0;
    }
    return plat::default_window_proc(w, m, wp, lp);
}

plat::Result child_proc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    // Only painting is handled here; every other message gets the default treatment. From here on
    // there is no early return, so begin_paint is matched by end_paint.
    if (m != plat::msg::paint) return plat::default_window_proc(w, m, wp, lp);
    plat::PaintInfo pi;
    plat::Dc dc = plat::begin_paint(w, pi);
    plat::Brush blue = plat::create_solid_brush(plat::rgb(0, 0, 255));
    plat::fill_rect(dc, {10, 10, 110, 60}, blue);
    plat::Brush red = plat::create_solid_brush(plat::rgb(255, 0, 0));
    plat::Brush old = plat::select_brush(dc, red);
    // The box is 60 by 60 pixels (120 to 180 across, 10 to 70 down), so the ellipse comes out as a
    // circle.
    plat::draw_ellipse(dc, {120, 10, 180, 70});
    // The earlier brush goes back first, so that red is no longer selected in dc when it is
    // deleted below.
    plat::select_brush(dc, old);
    plat::set_background_mode(dc, plat::BackgroundMode::transparent);
    plat::text_out(dc, {10, 80}, "Sorvex");
    plat::delete_object(blue);
    plat::delete_object(red);
    plat::end_paint(w, pi);
    return 0;
}

// Dispatches until nothing is left to do; false when the quit message came.
bool run_until_idle(int& code)
{
    plat::Message m;
    while (plat::peek_message(m, plat::Peek::remove)) {
        // The quit message is taken out of the queue but not dispatched. The code is written only
        // here, so after a true result the caller's value is unchanged.
        if (m.message == plat::msg::quit) {
            code = int(m.wparam);
            return false;
        }
        plat::translate_message(m);
        plat::dispatch_message(m);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    bool once = false;
    std::string save;
    for (int i = 1; i < argc; ++i) {
        // The file name is consumed together with its option, so it is not read as an option
        // itself. A --save that comes last, with no name after it, is ignored.
        if (std::strcmp(argv[i], "--once") == 0) once = true;
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc) save = argv[++i];
    }
    if (!plat::open_screen()) return 2;
    std::printf("screen: %s\n", plat::screen_name());
    plat::register_class({"DemoFrame", frame_proc, 0, plat::stock_brush(plat::StockObject::light_grey), {}, {}});
    plat::register_class(
        {"DemoChild", child_proc, plat::class_redraw_on_size, plat::stock_brush(plat::StockObject::white), {}, {}});
    plat::WindowSpec fs;
    fs.class_name = "DemoFrame";
    fs.text = "Sorvex demonstration";
    fs.style = plat::style_overlapped_window | plat::style_visible | plat::style_clip_children;
    fs.x = 0, fs.y = 0, fs.width = 400, fs.height = 300;
    plat::Window frame = plat::create_window(fs);
    plat::WindowSpec cs;
    cs.class_name = "DemoChild";
    cs.style = plat::style_child | plat::style_visible | plat::style_border;
    cs.x = 20, cs.y = 20, cs.width = 200, cs.height = 120;
    cs.parent = frame;
    cs.control_id = 3;
    // The frame is tested first, so no child is created when its parent failed.
    if (!frame || !plat::create_window(cs)) {
        std::fputs("Sorvex: the demonstration windows cannot be created.\n", stderr);
        return 1;
    }
    int code = 0;
    if (once) {
        run_until_idle(code);
        plat::present_screen();
        if (!save.empty() && !plat::testing::save_screen_png(save)) {
            std::fprintf(stderr, "Sorvex: cannot write %s\n", save.c_str());
            return 1;
        }
        plat::destroy_window(frame);
        // Destroying the frame made frame_proc post the quit message; the loop repeats until
        // run_until_idle meets it and stores its code.
        while (run_until_idle(code)) {
        }
        return code;
    }
    plat::Message m;
    while (plat::get_message(m)) {
        plat::translate_message(m);
        plat::dispatch_message(m);
    }
    // The loop ends on the quit message, which m still holds, so its wparam is the exit code.
    return int(m.wparam);
}
