// The screen: choosing and opening a back end, and composing the retained
// pictures of the top-level windows into what it shows.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/detail/state.h"
#include "platform/screen.h"

namespace plat {
namespace detail {

namespace {
bool screen_dirty = true;
bool presented_once = false;
std::uint32_t last_present = 0;  // tick of the last picture shown
constexpr std::uint32_t desktop_colour = 0x404040;
}  // namespace

void mark_screen_dirty() { screen_dirty = true; }

namespace {
// A new screen has shown nothing yet.
void start_pictures()
{
    screen_dirty = true;
    presented_once = false;
}
}  // namespace

std::vector<std::uint32_t> compose(Size& size)
{
    auto& st = state();
    size = st.screen ? st.screen->size() : Size{};
    std::vector<std::uint32_t> pixels(std::size_t(size.width) * std::size_t(size.height), desktop_colour);
    if (size.width <= 0 || size.height <= 0) return pixels;
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, size.width, size.height, size.width * 4);
    auto& tl = st.top_levels;
    for (auto it = tl.rbegin(); it != tl.rend(); ++it) {
        auto* w = find(*it);
        if (!w || !w->visible || w->minimised || !w->surface.s) continue;
        cairo_surface_flush(w->surface.s);
        cairo_t* cr = cairo_create(target);
        cairo_set_source_surface(cr, w->surface.s, w->rect.left, w->rect.top);
        cairo_rectangle(cr, w->rect.left, w->rect.top, w->rect.width(), w->rect.height());
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        // the caret shows over its own window, under the windows above it
        if (auto* owner = find(st.caret.owner); owner && top_record(owner) == w) draw_caret(pixels.data(), size);
        cairo_surface_mark_dirty(target);
    }
    cairo_surface_destroy(target);
    for (auto& p : pixels) p &= 0xffffff;
    return pixels;
}

}  // namespace detail

using namespace detail;

int open_screen()
{
    const char* choice = std::getenv("SORVEX_SCREEN");
    std::string which = choice ? choice : "sdl";
    if (which == "headless") return open_headless_screen({1024, 768});
    if (which != "sdl") {
        std::fprintf(stderr, "Sorvex: SORVEX_SCREEN must be \"sdl\" or \"headless\", not \"%s\".\n", which.c_str());
        return 0;
    }
    std::string error;
    auto s = make_sdl_screen({1024, 768}, error);
    if (!s) {
        std::fprintf(stderr,
                     "Sorvex: no display is available (%s). Run it on a desktop, or set SORVEX_SCREEN=headless.\n",
                     error.c_str());
        return 0;
    }
    state().screen = std::move(s);
    start_pictures();
    // The desktop screen is closed at exit before the services it holds (the
    // desktop's clipboard) are destroyed, which were made after the layer's state.
    static const bool closes_at_exit = std::atexit(close_screen) == 0;
    (void)closes_at_exit;
    return 1;
}

int open_headless_screen(Size size)
{
    state().screen = make_headless_screen(size);
    start_pictures();
    return 1;
}

void close_screen() { state().screen.reset(); }

bool screen_is_open() { return state().screen != nullptr; }

const char* screen_name() { return state().screen ? state().screen->name() : ""; }

void present_screen()
{
    auto& st = state();
    if (caret_blink_changed()) screen_dirty = true;
    if (!st.screen || !screen_dirty) return;
    // the desktop window shows as soon as a window is there to be seen
    for (auto t : st.top_levels)
        if (auto* w = find(t); w && w->visible) {
            st.screen->show();
            break;
        }
    flush_nonclient();
    Size size;
    auto pixels = compose(size);
    st.screen->present(pixels.data(), size);
    screen_dirty = false;
    presented_once = true;
    last_present = tick_count();
}

void present_screen_at_most_every(std::uint32_t interval_ms)
{
    if (!screen_dirty && !caret_blink_changed()) return;
    // unsigned difference: a wrap of the tick counter does not stop the pictures
    if (presented_once && tick_count() - last_present < interval_ms) return;
    present_screen();
}

std::vector<std::uint32_t> screen_pixels(Size& size)
{
    flush_nonclient();
    return compose(size);
}

}  // namespace plat
