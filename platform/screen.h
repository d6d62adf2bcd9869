// The screen the windows are shown on. Two back ends share one interface:
// "sdl" (a desktop window through SDL2) and "headless" (in memory, input injected
// by tests). SORVEX_SCREEN=headless selects the second; sdl is the default.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/stock_cursor.h"

namespace plat {

// What a back end reports.
struct InputEvent {
    // expose: the desktop window must be shown again; minimised, maximised, restored:
    // the window manager changed the desktop window's state
    enum class Kind {
        mouse_move,
        button_down,
        button_up,
        key_down,
        key_up,
        text,
        resize,
        close,
        expose,
        minimised,
        maximised,
        restored,
        wheel
    } kind = Kind::mouse_move;
    Point point;             // screen position (mouse), new size (resize: x width, y height)
    int button = 0;          // 1 left, 2 right
    int wheel = 0;           // wheel notches, > 0 away from the user
    unsigned key = 0;        // key code (key::*)
    unsigned character = 0;  // the character a key down produces, when the back end knows it
    std::string text;        // UTF-8 (text)
};

// What a cursor looks like, for the back end that shows it.
struct CursorImage {
    bool stock = true;
    StockCursor shape = StockCursor::arrow;
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    Point hot_spot;
};

// One size of the program's icon as the desktop takes it: 0xAARRGGBB, not
// premultiplied, row by row.
struct IconPicture {
    Size size;
    std::vector<std::uint32_t> argb;
};

// The desktop window as the desktop sees it (tests read it).
struct DesktopWindow {
    std::string title;
    std::vector<Size> icon_sizes;  // the sizes of the icon it was given
    Size size;  // its client area: the picture the screen shows
    Rect outer;  // where it was opened, its decorations included (absolute; empty: centred)
    bool shown = false;
    bool minimised = false, maximised = false;
    int presents = 0;  // pictures shown so far
};

class Screen {
public:
    virtual ~Screen() = default;
    virtual const char* name() const = 0;
    virtual Size size() const = 0;
    // Shows the composed picture (xRGB, stride width * 4).
    virtual void present(const std::uint32_t* pixels, Size size) = 0;
    // Takes the next event, waiting at most timeout_ms (0: no wait).
    virtual bool next_event(InputEvent& out, std::uint32_t timeout_ms) = 0;
    virtual void show_cursor(const CursorImage& c) = 0;
    virtual void warp_pointer(Point p) = 0;
    // Whether the main frame (the first overlapped top-level window) fills the screen:
    // on a desktop the frame is the window the user sees and resizes.
    virtual bool frame_fills_screen() const = 0;
    // Changes the screen's size (the desktop window's, or the in-memory picture's);
    // the frame follows through a resize event.
    virtual void resize(Size size) = 0;

    // The desktop window the main frame is (where frame_fills_screen): its title
    // follows the frame's caption, it opens at the frame's size (its client area)
    // at a point of the usable area (use_default: centred), and it is shown when the
    // frame is. Its state changes come back as input events.
    // `outer` is the size the frame asks for with the desktop's decorations:
    // where the desktop tells them, the window takes that outer size at that
    // outer place once they are known.
    virtual Rect usable_area() const { return {0, 0, size().width, size().height}; }
    virtual void open_frame(Point where, Size client, Size outer, const std::string& title)
    {
        (void)where, (void)client, (void)outer, (void)title;
    }
    // The desktop window's outer rectangle, its decorations included, relative
    // to the usable area; false where the desktop does not tell it.
    virtual bool frame_outer_rect(Rect& outer) const
    {
        (void)outer;
        return false;
    }
    virtual void set_title(const std::string& title) { (void)title; }
    // The icon the desktop shows for the desktop window (its task bar,
    // Alt+Tab), one picture for each size the desktop may choose from.
    virtual void set_icon(const std::vector<IconPicture>& pictures) { (void)pictures; }
    virtual void show() {}
    virtual void minimise() {}
    virtual void maximise() {}
    virtual void restore() {}
    virtual DesktopWindow desktop_window() const { return {}; }
    // The desktop's scale as this screen found it when it opened
    // (display_scale.h).
    double scale() const { return scale_; }

protected:
    double scale_ = 1.0;
};

// Where a desktop window opens with that outer size at a place given
// relative to the usable area: as large as asked but never larger than the
// usable area, and moved as little as needed to lie within it.
Rect frame_placement(Point where, Size outer, const Rect& usable);

// Opens the screen chosen by SORVEX_SCREEN. On failure writes why to standard
// error (plainly, e.g. that no display is available) and answers 0.
int open_screen();
// Opens a headless screen of that size.
int open_headless_screen(Size size);
void close_screen();
bool screen_is_open();
const char* screen_name();

// The desktop's display went away (the X server ended or crashed, the
// session logged out): its connection is broken, and any further call into
// the window system would wait for an answer that never comes. The handler
// runs once, at the moment the break is noticed, inside the window system's
// call; it must keep what it can without the screen and end the process
// (with _exit, so that nothing left to run at exit reaches the screen). When
// none is set, or it returns, the process ends with exit code 1.
void on_display_lost(void (*handler)());

// Composes every visible window into the screen picture and shows it.
void present_screen();
// Presents as present_screen does, unless the last picture went up less than
// interval_ms ago: long operations call it between their steps, so that the
// desktop follows them without the pictures' cost slowing them much.
void present_screen_at_most_every(std::uint32_t interval_ms);
// The picture of the screen (x 0x00RRGGBB, row by row).
std::vector<std::uint32_t> screen_pixels(Size& size);

std::unique_ptr<Screen> make_headless_screen(Size size);
// None when SDL cannot open a window (the reason in error).
std::unique_ptr<Screen> make_sdl_screen(Size size, std::string& error);

}  // namespace plat
