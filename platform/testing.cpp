// Driving the layer from tests: injected input, running the queue, the clock,
// pictures and pixels.
#include "platform/testing.h"

#include <cairo.h>

#include "platform/clock.h"
#include "platform/detail/objects.h"
#include "platform/detail/state.h"
#include "platform/input.h"
#include "platform/message.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace plat::testing {

using namespace detail;

namespace {

// Set when run_until_idle takes a quit message and kept until reset, so quit_posted can still
// answer after later runs.
bool g_quit = false;
int g_quit_code = 0;

void push(InputEvent e) { state().input.push_back(std::move(e)); }

// The client point is turned into screen coordinates here, at queueing time. Moving the window
// before the queue runs does not shift an event that is already queued.
InputEvent mouse(InputEvent::Kind kind, Window w, Point client, int button)
{
    InputEvent e;
    e.kind = kind;
    e.point = client_to_screen(w, client);
    e.button = button;
    return e;
}

// The character a key types with the modifiers held now.
unsigned character_of(unsigned k)
{
    // The modifiers come from key_physical, which key_down and key_up change as they queue, so the
    // answer fits the order of the calls and not what has been dispatched. Letter key codes are
    // the capitals; 0 means the key types nothing.
    auto& st = state();
    bool shift = st.key_physical[key::shift], ctrl = st.key_physical[key::control], alt = st.key_physical[key::alt];
    bool letter = k >= 'A' && k <= 'Z', digit = k >= '0' && k <= '9';
    if (k == key::back || k == key::tab || k == key::enter || k == key::escape) return k;
    // Control with C gives 67 - 65 + 1 = 3. This stands before the alt test, so control wins when
    // both are held.
    if (ctrl && letter) return k - 'A' + 1;
    if (alt) return letter ? k - 'A' + 'a' : digit ? k : 0;
    if (letter) return shift ? k : k - 'A' + 'a';
    if (digit || k == key::space) return k;
    return 0;
}

int write_png(const std::vector<std::uint32_t>& pixels, Size size, const Rect& part, const std::string& path)
{
    // A part reaching past the picture is cut to it, which keeps the pixel index below in range;
    // nothing left means no file and 0.
    Rect r = intersect(part, Rect{0, 0, size.width, size.height});
    if (r.empty()) return 0;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.width(), r.height());
    // Cairo wants a flush before its pixels are written directly and mark_dirty afterwards, or it
    // may work from stale contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // The stride is in bytes and may exceed four times the width, so each row is found by bytes
    // before the cast to pixels.
    int stride = cairo_image_surface_get_stride(s);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y - r.top) * stride)[x - r.left] =
                pixels[std::size_t(y) * std::size_t(size.width) + std::size_t(x)];
    cairo_surface_mark_dirty(s);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok ? 1 : 0;
}

}  // namespace

void reset(Size screen)
{
    // The screen is opened last because replacing the state drops the old one, along with queued
    // input and held keys.
    reset_extensions();
    keep_drawn_texts(false);
    state() = State{};
    reset_objects();
    g_quit = false;
    g_quit_code = 0;
    release_clock();
    hold_clock();
    open_headless_screen(screen);
}

void reset_desktop(Size usable)
{
    reset(usable);
    state().screen = make_headless_desktop(usable);
    mark_screen_dirty();
}

DesktopWindow desktop_window() { return state().screen ? state().screen->desktop_window() : DesktopWindow{}; }

void desktop_action(DesktopAction a)
{
    auto& screen = state().screen;
    if (!screen) return;
    switch (a) {
    case DesktopAction::expose:
    case DesktopAction::close: {
        InputEvent e;
        e.kind = a == DesktopAction::expose ? InputEvent::Kind::expose : InputEvent::Kind::close;
        // Expose and close wait in the input queue until messages are run; the other actions reach
        // the screen at once.
        push(e);
        break;
    }
    case DesktopAction::minimise: screen->minimise(); break;
    case DesktopAction::maximise: screen->maximise(); break;
    case DesktopAction::restore: screen->restore(); break;
    }
}

void click(Window w, Point client, int button)
{
    press(w, client, button);
    release(w, client, button);
}

void double_click(Window w, Point client)
{
    click(w, client);
    click(w, client);
}

void press(Window w, Point client, int button)
{
    push(mouse(InputEvent::Kind::mouse_move, w, client, 0));
    push(mouse(InputEvent::Kind::button_down, w, client, button));
}

void release(Window w, Point client, int button) { push(mouse(InputEvent::Kind::button_up, w, client, button)); }

void move_pointer(Window w, Point client) { push(mouse(InputEvent::Kind::mouse_move, w, client, 0)); }

void wheel(Window w, Point client, int notches)
{
    InputEvent e = mouse(InputEvent::Kind::wheel, w, client, 0);
    e.wheel = notches;
    push(e);
}

void key_down(unsigned key_code)
{
    InputEvent e;
    e.kind = InputEvent::Kind::key_down;
    e.key = key_code;
    // Fixed now, not at dispatch: shift down, A down, shift up queued together still types a
    // capital.
    e.character = character_of(key_code);
    push(e);
    // the modifiers count from here on for the characters of later keys
    state().key_physical[key_code & 255] = true;
}

void key_up(unsigned key_code)
{
    state().key_physical[key_code & 255] = false;
    InputEvent e;
    e.kind = InputEvent::Kind::key_up;
    e.key = key_code;
    push(e);
}

void key(Window w, unsigned key_code)
{
    // Focus moves at once, ahead of the queued keys; a null window leaves it where it is.
    if (w) set_focus(w);
    key_down(key_code);
    key_up(key_code);
}

void resize_screen(Size size)
{
    if (state().screen) state().screen->resize(size);
}

void type_text(Window w, const std::string& text)
{
    if (w) set_focus(w);
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        // Small letters map to their capital key code, and character_of turns it back: 'a' is sent
        // as key 'A' and types 'a' while no modifier is held.
        unsigned k = (u >= 'a' && u <= 'z')                                           ? u - 'a' + 'A'
                     : ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ') ? u
                                                                                      : 0;
        if (k && !(u >= 'A' && u <= 'Z')) {
            key_down(k);
            key_up(k);
            continue;
        }
        // capitals, punctuation and the rest arrive as typed text
        InputEvent e;
        e.kind = InputEvent::Kind::text;
        e.text = std::string(1, c);
        // Bytes from 0x80 up join a text event at the back of the queue, so the bytes of one UTF-8
        // character arrive together.
        if (!state().input.empty() && state().input.back().kind == InputEvent::Kind::text && (u & 0x80))
            state().input.back().text.push_back(c);
        else push(e);
    }
}

int run_until_idle()
{
    int n = 0;
    Message m;
    // The bound ends the run even if handlers keep posting messages.
    for (int guard = 0; guard < 200000; ++guard) {
        if (!peek_message(m, Peek::remove)) break;
        if (m.message == msg::quit) {
            // Quit ends the run without being dispatched or counted; whatever is still queued
            // stays there.
            g_quit = true;
            g_quit_code = int(m.wparam);
            break;
        }
        translate_message(m);
        dispatch_message(m);
        // a procedure that never validates would be painted for ever
        if (m.message == msg::paint) validate(m.window);
        ++n;
    }
    return n;
}

bool quit_posted(int* code)
{
    if (code) *code = g_quit_code;
    return g_quit;
}

void advance(unsigned ms)
{
    run_until_idle();
    // This sum may wrap, so times are compared by signed difference: with end 5 and due 0xFFFFFFFE
    // the difference is -7, which counts as due.
    std::uint32_t end = tick_count() + ms;
    for (int guard = 0; guard < 1000000; ++guard) {
        bool any = false;
        std::uint32_t due = next_timer_due(any);
        std::uint32_t now = tick_count();
        if (any && std::int32_t(due - end) <= 0) {
            // The clock stops at each timer in turn. Advancing 250 from 0 with timers due at 100
            // and 200 moves it 100, 100 and then 50, running messages after each step. An overdue
            // timer runs without moving it.
            if (std::int32_t(due - now) > 0) advance_clock(due - now);
            run_until_idle();
            continue;
        }
        if (std::int32_t(end - now) > 0) advance_clock(end - now);
        run_until_idle();
        break;
    }
}

int save_screen_png(const std::string& path)
{
    Size size;
    auto pixels = screen_pixels(size);
    return write_png(pixels, size, Rect{0, 0, size.width, size.height}, path);
}

int save_window_png(Window w, const std::string& path)
{
    if (!is_window(w)) return 0;
    Size size;
    auto pixels = screen_pixels(size);
    // Cut from the screen picture, so it holds what the screen shows there, and parts off the
    // screen are missing.
    return write_png(pixels, size, get_window_rect(w), path);
}

Colour screen_pixel(Point p)
{
    Size size;
    auto pixels = screen_pixels(size);
    // Checked before indexing; a point off the screen answers 0xffffffff.
    if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height) return 0xffffffff;
    return pixels[std::size_t(p.y) * std::size_t(size.width) + std::size_t(p.x)];
}

Colour client_pixel(Window w, Point client) { return screen_pixel(client_to_screen(w, client)); }

}  // namespace plat::testing
