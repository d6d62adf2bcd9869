// The desktop screen: an SDL2 window that shows the composed picture and turns
// mouse, keyboard and text input into the layer's input events. The window is
// the main frame: the window manager draws its caption and frame, and its
// state changes come back as events.
#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/detail/cursor_scale.h"
#include "platform/display_scale.h"
#include "platform/message.h"
#include "platform/screen.h"
#include "platform/services/clipboard.h"
#include "platform/services/clipboard_sdl.h"
#include "platform/window.h"

// after the layer's own headers: X11's macros would reach into them
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/detail/x11_error_trap.h"

namespace plat {

namespace {

void (*gDisplayLostHandler)() = nullptr;

// Xlib's answer to a broken connection would be exit(1), whose handlers close
// the screen through SDL and wait on the dead connection forever: the
// program's own end runs instead, and the process ends here.
int OnConnectionBroken(Display*)
{
    static bool ending = false;
    if (!ending) {
        ending = true;
        if (gDisplayLostHandler) gDisplayLostHandler();
    }
    ::_exit(1);
}

// Where the X server shows the desktop window SDL made, on the root: the
// window itself, and the root's child that holds it, which a reparenting
// window manager draws its decorations on (the window itself where none
// does). Read from the X tree, as a window manager that tells no border
// sizes (twm) gives SDL nothing else to go by.
struct X11Frame {
    Rect client, outer;
    bool reparented = false;
    bool managed = false;  // a window manager has the screen, framing the window or not
};

bool read_x11_frame(SDL_Window* window, X11Frame& out)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* d = info.info.x11.display;
    const detail::XErrorTrap trap(d);
    const ::Window w = info.info.x11.window;
    ::Window frame = w, root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    for (;;) {
        if (!XQueryTree(d, frame, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (parent == root || parent == 0) break;
        frame = parent;
    }
    XWindowAttributes fa, ca, ra;
    int cx = 0, cy = 0;
    ::Window child = 0;
    if (!XGetWindowAttributes(d, frame, &fa) || !XGetWindowAttributes(d, w, &ca) ||
        !XGetWindowAttributes(d, root, &ra) || !XTranslateCoordinates(d, w, root, 0, 0, &cx, &cy, &child) ||
        trap.failed())
        return false;
    out.client = {cx, cy, cx + ca.width, cy + ca.height};
    // the frame's place is its border's outer corner, its size within the border
    out.outer = {fa.x, fa.y, fa.x + fa.width + 2 * fa.border_width, fa.y + fa.height + 2 * fa.border_width};
    out.reparented = frame != w;
    // only a window manager takes the root's redirection of its children's requests
    out.managed = (ra.all_event_masks & SubstructureRedirectMask) != 0;
    return true;
}

// The class the desktop knows the program's windows by: its desktop entry
// names it, so that task bars group the frame under the program's icon.
constexpr const char* kDesktopClass = "sorvex";

// Sets the class on the X window before it is mapped, when the window
// manager reads it; SDL's own choice would follow the executable's name.
void set_x11_class(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XClassHint hint;
    std::string name = kDesktopClass, klass = kDesktopClass;
    hint.res_name = name.data();
    hint.res_class = klass.data();
    XSetClassHint(info.info.x11.display, info.info.x11.window, &hint);
    XFlush(info.info.x11.display);
}

// _NET_WM_ICON: for each size its width, height and pixels, one CARDINAL
// each (a long in Xlib's format-32 data). SDL's own call gives one size only.
void set_x11_icon(SDL_Window* window, const std::vector<IconPicture>& pictures)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* d = info.info.x11.display;
    std::vector<unsigned long> data;
    for (const IconPicture& p : pictures) {
        if (p.size.width <= 0 || p.size.height <= 0 ||
            p.argb.size() != std::size_t(p.size.width) * std::size_t(p.size.height))
            continue;
        data.push_back(unsigned(p.size.width));
        data.push_back(unsigned(p.size.height));
        data.insert(data.end(), p.argb.begin(), p.argb.end());
    }
    const Atom icon = XInternAtom(d, "_NET_WM_ICON", False);
    const detail::XErrorTrap trap(d);
    if (data.empty())
        XDeleteProperty(d, info.info.x11.window, icon);
    else
        XChangeProperty(d, info.info.x11.window, icon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    XSync(d, False);
}

// The X server's resource database as text (where Xft.dpi is set), empty
// where there is none.
std::string x11_resources(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    const char* text = XResourceManagerString(info.info.x11.display);
    return text ? text : "";
}

unsigned key_code(SDL_Keycode k)
{
    if (k >= SDLK_a && k <= SDLK_z) return unsigned('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return unsigned('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return key::f1 + unsigned(k - SDLK_F1);
    switch (k) {
    case SDLK_BACKSPACE: return key::back;
    case SDLK_TAB: return key::tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key::enter;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return key::shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return key::control;
    case SDLK_LALT:
    case SDLK_RALT: return key::alt;
    case SDLK_ESCAPE: return key::escape;
    case SDLK_SPACE: return key::space;
    case SDLK_PAGEUP: return key::page_up;
    case SDLK_PAGEDOWN: return key::page_down;
    case SDLK_END: return key::end;
    case SDLK_HOME: return key::home;
    case SDLK_LEFT: return key::left;
    case SDLK_UP: return key::up;
    case SDLK_RIGHT: return key::right;
    case SDLK_DOWN: return key::down;
    case SDLK_INSERT: return key::insert;
    case SDLK_DELETE: return key::del;
    default: return 0;
    }
}

// The character of a key that text input does not report: control keys, and
// letters typed with Ctrl or Alt.
unsigned key_character(unsigned code, Uint16 mod)
{
    switch (code) {
    case key::back:
    case key::tab:
    case key::enter:
    case key::escape: return code;
    default: break;
    }
    bool letter = code >= 'A' && code <= 'Z', digit = code >= '0' && code <= '9';
    if ((mod & KMOD_CTRL) && letter) return code - 'A' + 1;
    if ((mod & KMOD_ALT) && (letter || digit)) return letter ? code - 'A' + 'a' : code;
    return 0;
}

class SdlScreen : public Screen {
public:
    ~SdlScreen() override
    {
        for (auto& [k, c] : cursors_) SDL_FreeCursor(c);
        if (window_) SDL_DestroyWindow(window_);
        if (clipboard_connected_) clipboard_disconnect_desktop();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(Size size, std::string& error)
    {
        // The picture is composed in memory: the window's own surface shows it
        // without a GPU renderer, so that no GL library is loaded for it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SIGTERM is the program's (the session ending, platform/services/
        // session_end.h), not a close of the window that would ask questions
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        // SDL falls back to drivers that show nothing; those count as no display
        // unless asked for by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
            !(asked && SDL_strcmp(asked, driver) == 0)) {
            error = "no X11 or Wayland display was found";
            return false;
        }
        // hidden until there is something to show, at the size it will have
        window_ = SDL_CreateWindow("Sorvex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        set_x11_class(window_);
        scale_ = scale_from_settings(std::getenv("SORVEX_SCALE"), std::getenv("GDK_SCALE"), x11_resources(window_).c_str());
        size_ = size;
        // After SDL's own set-up, which may install a handler of its own.
        if (const char* used = SDL_GetCurrentVideoDriver(); used && SDL_strcmp(used, "x11") == 0)
            XSetIOErrorHandler(OnConnectionBroken);
        SDL_StartTextInput();
        // the clipboard's text is the desktop's while this screen is open
        clipboard_connect_sdl();
        clipboard_connected_ = true;
        return true;
    }

    const char* name() const override { return "sdl"; }
    Size size() const override { return size_; }

    void present(const std::uint32_t* pixels, Size size) override
    {
        // the surface is the window's size, which a resize may have changed
        // before the picture follows: the common part is shown
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return;
        int w = std::min(size.width, surface->w), h = std::min(size.height, surface->h);
        if (w <= 0 || h <= 0) return;
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, pixels, size.width * 4, surface->format->format,
                          surface->pixels, surface->pitch);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window_);
        ++presents_;
    }

    bool next_event(InputEvent& out, std::uint32_t timeout_ms) override
    {
        SDL_Event e;
        for (;;) {
            int got = 0;
            if (timeout_ms) {
                got = SDL_WaitEventTimeout(&e, int(timeout_ms));
                last_pump_ = SDL_GetTicks();
            } else {
                // Asking the X server for events costs a long operation that
                // pumps between short steps more than the steps: it is asked
                // at most every few milliseconds, and what came is taken.
                if (SDL_GetTicks() - last_pump_ >= pump_interval_ms) {
                    SDL_PumpEvents();
                    last_pump_ = SDL_GetTicks();
                }
                got = SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
            }
            place_frame();
            if (!got) return false;
            timeout_ms = 0;
            if (translate(e, out)) return true;
        }
    }

    void show_cursor(const CursorImage& c) override
    {
        SDL_Cursor* cur = nullptr;
        if (c.stock) {
            auto key = int(c.shape);
            auto it = cursors_.find(key);
            if (it == cursors_.end()) {
                static const SDL_SystemCursor map[] = {
                    SDL_SYSTEM_CURSOR_ARROW,     SDL_SYSTEM_CURSOR_WAIT,     SDL_SYSTEM_CURSOR_IBEAM,
                    SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_SIZENS,
                    SDL_SYSTEM_CURSOR_SIZENWSE,  SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZEALL};
                cur = SDL_CreateSystemCursor(map[key]);
                cursors_[key] = cur;
            } else {
                cur = it->second;
            }
        } else {
            const CursorImage big = detail::cursor_at_scale(c, scale());
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(big.argb.data()), big.width,
                                                                big.height, 32, big.width * 4, SDL_PIXELFORMAT_ARGB8888);
            if (s) {
                cur = SDL_CreateColorCursor(s, big.hot_spot.x, big.hot_spot.y);
                SDL_FreeSurface(s);
                if (custom_) SDL_FreeCursor(custom_);
                custom_ = cur;
            }
        }
        if (cur) SDL_SetCursor(cur);
    }

    void warp_pointer(Point p) override { SDL_WarpMouseInWindow(window_, p.x, p.y); }
    bool frame_fills_screen() const override { return true; }
    void resize(Size size) override
    {
        SDL_SetWindowSize(window_, size.width, size.height);
        size_ = size;
    }

    Rect usable_area() const override
    {
        SDL_Rect r;
        int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) return Screen::usable_area();
        return {r.x, r.y, r.x + r.w, r.y + r.h};
    }

    void open_frame(Point where, Size client, Size outer, const std::string& title) override
    {
        SDL_SetWindowTitle(window_, title.c_str());
        resize(client);
        own_decorations_ = {outer.width - client.width, outer.height - client.height};
        Rect u = usable_area();
        if (where.x == use_default || where.y == use_default) {
            SDL_SetWindowPosition(window_, u.left + std::max(0, (u.width() - client.width) / 2),
                                  u.top + std::max(0, (u.height() - client.height) / 2));
        } else {
            // The window manager's decorations are known once it has framed
            // the window: then the frame is put where and as large as asked.
            wanted_ = frame_placement(where, outer, u);
            SDL_SetWindowPosition(window_, wanted_.left, wanted_.top);
            placing_ = true;
        }
    }
    bool frame_outer_rect(Rect& outer) const override
    {
        if (!mapped_once_) return false;
        const Rect u = usable_area();
        int top = 0, left = 0, bottom = 0, right = 0;
        X11Frame x;
        // where the window manager told SDL nothing, the X server shows the whole window
        if (!told_borders(top, left, bottom, right) && read_x11_frame(window_, x)) {
            outer = x.outer.offset(-u.left, -u.top);
            // With no window manager the window is the client area alone: the
            // layer's decorations, which it took off the size asked for, are
            // counted back, so that the next start asks for the same.
            if (!x.reparented && !x.managed) {
                outer.right += own_decorations_.width;
                outer.bottom += own_decorations_.height;
            }
            return true;
        }
        // a window manager that tells no decorations draws none as far as is known
        int x0 = 0, y0 = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window_, &x0, &y0);
        SDL_GetWindowSize(window_, &w, &h);
        outer = {x0 - left - u.left, y0 - top - u.top, x0 + w + right - u.left, y0 + h + bottom - u.top};
        return true;
    }
    void set_title(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
    void set_icon(const std::vector<IconPicture>& pictures) override
    {
        set_x11_icon(window_, pictures);
        icon_sizes_.clear();
        for (const IconPicture& p : pictures) icon_sizes_.push_back(p.size);
    }
    // Mapped once, the first time there is something to show. Afterwards the
    // window manager alone hides it (iconified, on another desktop): mapping
    // it again would take it back from the icon, and SDL waits for the map,
    // which a window on another desktop does not get, so that meanwhile
    // nothing (the window manager's ping included) would be answered.
    void show() override
    {
        if (mapped_once_) return;
        mapped_once_ = true;
        shown_at_ = SDL_GetTicks();
        SDL_ShowWindow(window_);
    }
    void minimise() override { SDL_MinimizeWindow(window_); }
    void maximise() override { SDL_MaximizeWindow(window_); }
    void restore() override { SDL_RestoreWindow(window_); }
    DesktopWindow desktop_window() const override
    {
        DesktopWindow d;
        d.title = SDL_GetWindowTitle(window_);
        SDL_GetWindowSize(window_, &d.size.width, &d.size.height);
        Uint32 flags = SDL_GetWindowFlags(window_);
        d.shown = (flags & SDL_WINDOW_SHOWN) && !(flags & SDL_WINDOW_HIDDEN);
        d.minimised = flags & SDL_WINDOW_MINIMIZED;
        d.maximised = flags & SDL_WINDOW_MAXIMIZED;
        d.presents = presents_;
        d.icon_sizes = icon_sizes_;
        return d;
    }

private:
    // The decorations the window manager has told SDL: none before it framed
    // the window, nor from one that does not tell them.
    bool told_borders(int& top, int& left, int& bottom, int& right) const
    {
        if (!mapped_once_ || SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
            top = left = bottom = right = 0;
            return false;
        }
        if (top > 0 || left > 0 || bottom > 0 || right > 0) return true;
        top = left = bottom = right = 0;
        return false;
    }

    // The decorations around the window once they are known: as told, or else
    // as the X tree shows them, the window manager's frame around the window.
    // `unmanaged` says when no window manager has the screen to frame it.
    bool borders(int& top, int& left, int& bottom, int& right, bool& unmanaged) const
    {
        unmanaged = false;
        if (told_borders(top, left, bottom, right)) return true;
        X11Frame x;
        if (!mapped_once_ || !read_x11_frame(window_, x)) return false;
        unmanaged = !x.managed;
        if (!x.reparented) return false;
        top = x.client.top - x.outer.top;
        left = x.client.left - x.outer.left;
        bottom = x.outer.bottom - x.client.bottom;
        right = x.outer.right - x.client.right;
        return top > 0 || left > 0 || bottom > 0 || right > 0;
    }

    // Once the decorations are known, the client area is moved and sized so
    // that the whole window takes the outer place and size asked for; where
    // they stay unknown, or no window manager will draw any, the place and
    // the client area are kept as they were given.
    void place_frame()
    {
        if (!placing_ || !mapped_once_) return;
        int top = 0, left = 0, bottom = 0, right = 0;
        bool unmanaged = false;
        if (!borders(top, left, bottom, right, unmanaged)) {
            if (unmanaged || SDL_GetTicks() - shown_at_ > place_wait_ms) placing_ = false;
            return;
        }
        placing_ = false;
        const Size client{std::max(1, wanted_.width() - left - right), std::max(1, wanted_.height() - top - bottom)};
        if (client.width != size_.width || client.height != size_.height)
            SDL_SetWindowSize(window_, client.width, client.height);
        // SDL takes the decorations it was told off the place before asking the
        // window manager; one that told SDL none reads the place its own way
        // (twm puts its frame's corner there when it maps the window, but its
        // frame's inside corner there when the window is moved): where the
        // frame then is tells how far to ask again.
        int told_top = 0, told_left = 0, told_bottom = 0, told_right = 0;
        told_borders(told_top, told_left, told_bottom, told_right);
        X11Frame x;
        const bool on_x11 = read_x11_frame(window_, x);
        if (on_x11 && x.outer.left == wanted_.left && x.outer.top == wanted_.top) return;
        const Point asked{wanted_.left + told_left, wanted_.top + told_top};
        SDL_SetWindowPosition(window_, asked.x, asked.y);
        if (on_x11 && read_x11_frame(window_, x) && (x.outer.left != wanted_.left || x.outer.top != wanted_.top))
            SDL_SetWindowPosition(window_, asked.x + wanted_.left - x.outer.left, asked.y + wanted_.top - x.outer.top);
    }

    bool translate(const SDL_Event& e, InputEvent& out)
    {
        using K = InputEvent::Kind;
        switch (e.type) {
        case SDL_QUIT: out.kind = K::close; return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                size_ = {e.window.data1, e.window.data2};
                out.kind = K::resize;
                out.point = {size_.width, size_.height};
                return true;
            }
            switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED: out.kind = K::expose; return true;
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED:
                if (minimised_) return false;
                minimised_ = true;
                out.kind = K::minimised;
                return true;
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimised_ = false;
                out.kind = K::maximised;
                return true;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                // on X11 a window mapped again after an iconify is reported shown,
                // and SDL drops the restore that follows: either brings the frame back
                if (e.window.event == SDL_WINDOWEVENT_SHOWN && !minimised_) return false;
                minimised_ = false;
                out.kind = K::restored;
                return true;
            default: return false;
            }
        case SDL_MOUSEMOTION:
            out.kind = K::mouse_move;
            out.point = {e.motion.x, e.motion.y};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return false;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::button_down : K::button_up;
            out.button = e.button.button == SDL_BUTTON_LEFT ? 1 : 2;
            out.point = {e.button.x, e.button.y};
            return true;
        case SDL_MOUSEWHEEL: {
            int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (!notches) return false;
            out.kind = K::wheel;
            out.wheel = notches;
            SDL_GetMouseState(&out.point.x, &out.point.y);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            unsigned code = key_code(e.key.keysym.sym);
            if (!code) return false;
            out.kind = e.type == SDL_KEYDOWN ? K::key_down : K::key_up;
            out.key = code;
            out.character = e.type == SDL_KEYDOWN ? key_character(code, e.key.keysym.mod) : 0;
            return true;
        }
        case SDL_TEXTINPUT: {
            // typed with Ctrl or Alt, the key itself carries the character
            if (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) return false;
            out.kind = K::text;
            out.text = e.text.text;
            return true;
        }
        default: return false;
        }
    }

    SDL_Window* window_ = nullptr;
    Size size_;
    std::map<int, SDL_Cursor*> cursors_;
    SDL_Cursor* custom_ = nullptr;
    bool clipboard_connected_ = false;
    bool minimised_ = false;  // as last told to the layer
    bool mapped_once_ = false;
    Uint32 shown_at_ = 0;
    // The outer rectangle the frame was asked to take, while placing_ waits
    // for the window manager's decorations to take it (at most place_wait_ms).
    Rect wanted_;
    // how much smaller than the frame asked for the layer made the client area
    Size own_decorations_;
    bool placing_ = false;
    static constexpr Uint32 place_wait_ms = 2000;
    static constexpr Uint32 pump_interval_ms = 5;
    Uint32 last_pump_ = 0;  // when the X server was last asked for events
    int presents_ = 0;
    std::vector<Size> icon_sizes_;
};

}  // namespace

void on_display_lost(void (*handler)()) { gDisplayLostHandler = handler; }

std::unique_ptr<Screen> make_sdl_screen(Size size, std::string& error)
{
    auto s = std::make_unique<SdlScreen>();
    if (!s->open(size, error)) return nullptr;
    return s;
}

}  // namespace plat
