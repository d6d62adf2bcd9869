#pragma once
// A headless screen with one plain window to hold a view, the records bound
// to test rows, and probes of what the views painted.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/report.h"
#include "gui/custom_controls.h"
#include "gui/kag_parameter.h"
#include "platform/gdi.h"
#include "platform/geometry.h"
#include "platform/screen.h"
#include "platform/services/clipboard.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/view_classes.h"
#include "views/view_frame.h"

namespace view_test {

namespace pt = plat::testing;

// The client pixels of a window, row by row.
inline std::vector<plat::Colour> Pixels(plat::Window w)
{
    pt::run_until_idle();
    const plat::Rect r = plat::get_client_rect(w);
    const plat::Point origin = plat::client_to_screen(w, {0, 0});
    plat::Size size;
    const std::vector<std::uint32_t> screen = plat::screen_pixels(size);  // one picture, not one per probe
    std::vector<plat::Colour> out;
    for (int y = origin.y; y < origin.y + r.height() && y < size.height; ++y)
        for (int x = origin.x; x < origin.x + r.width() && x < size.width; ++x)
            if (x >= 0 && y >= 0)
                out.push_back(screen[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] & 0xffffffu);
    return out;
}
inline int Count(plat::Window w, plat::Colour c)
{
    int n = 0;
    for (plat::Colour p : Pixels(w)) n += p == c;
    return n;
}
inline plat::Colour At(plat::Window w, int x, int y) { return pt::client_pixel(w, {x, y}) & 0xffffffu; }

// The clipboard's text, "<closed>" when it cannot be opened and "<none>" when
// it holds no text.
inline std::string ClipboardText()
{
    std::string text;
    if (!plat::clipboard_open()) return "<closed>";
    if (!plat::clipboard_get_text(text)) text = "<none>";
    plat::clipboard_close();
    return text;
}

class ViewScreen : public testing::Test {
protected:
    void SetUp() override
    {
        pt::reset({800, 600});
        gInteractive = 1;
        DrawCreateFonts();
        KagRegisterCustomControls();
        KagRegisterViewClasses();
        plat::register_class(
            {"ViewHolder", plat::default_window_proc, 0, plat::stock_brush(plat::StockObject::white), {}, {}});
        plat::WindowSpec spec;
        spec.class_name = "ViewHolder";
        spec.style = plat::style_popup | plat::style_visible;
        spec.width = 760;
        spec.height = 560;
        parent = plat::create_window(spec);
        ASSERT_TRUE(parent);
    }
    void TearDown() override
    {
        KagFreeAllParameters();
        pt::reset({800, 600});
        plat::close_screen();
    }
    KagParameter* Record(KaParameter* row, const char* prompt = "")
    {
        KagParameter* r = KagiAllocKagParameter();
        r->binding = row;
        r->prompt = prompt;
        return r;
    }
    // Runs the action, answering each of up to n boxes with Enter; the boxes' texts.
    template <class Action>
    std::vector<std::string> BoxTexts(int n, Action action)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i)
            pt::answer_modal([&texts](plat::Window box) {
                texts.push_back(pt::message_box_text(box));
                pt::key(box, plat::key::enter);
            });
        action();
        pt::run_until_idle();
        return texts;
    }
    plat::Window parent;
};

inline constexpr plat::Colour kWhite = plat::rgb(255, 255, 255);
inline constexpr plat::Colour kBlack = plat::rgb(0, 0, 0);
inline constexpr plat::Colour kGrey = plat::rgb(128, 128, 128);
inline constexpr plat::Colour kLightGrey = plat::rgb(192, 192, 192);
inline constexpr plat::Colour kDarkRed = plat::rgb(128, 0, 0);

}  // namespace view_test
