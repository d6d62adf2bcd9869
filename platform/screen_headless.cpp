// The in-memory screen: it shows nothing and hears nothing; tests inject input
// straight into the layer (testing.h) and read the composed picture. As a
// stand-in for a desktop it also plays the desktop window and its window
// manager: title, state and size are kept, and their changes come back as events.
#include "platform/detail/state.h"
#include "platform/screen.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <thread>

#include "platform/display_scale.h"
#include "platform/window.h"

namespace plat {

namespace {

// Events come only from the screen's own state changes: a call updates window_ or size_, queue()
// appends the matching event to pending_, and next_event hands them out oldest first. The desktop
// flag changes nothing but the answer of frame_fills_screen.
class HeadlessScreen : public Screen {
public:
    // The given size is both the first picture size and the usable area; the latter stays fixed
    // while size_ follows the frame.
    HeadlessScreen(Size size, bool desktop) : size_(size), usable_(size), desktop_(desktop)
    {
        // no X server: the variables alone
        scale_ = scale_from_settings(std::getenv("SORVEX_SCALE"), std::getenv("GDK_SCALE"), nullptr);
    }
    const char* name() const override { return "headless"; }
    Size size() const override { return size_; }
    void present(const std::uint32_t*, Size) override { ++window_.presents; }
    bool next_event(InputEvent& out, std::uint32_t timeout_ms) override
    {
        if (!pending_.empty()) {
            out = pending_.front();
            pending_.pop_front();
            return true;
        }
        // nothing can arrive: waiting is sleeping (tests drive the layer without waiting)
        if (timeout_ms) std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::uint32_t>(timeout_ms, 10)));
        return false;
    }
    void show_cursor(const CursorImage&) override {}
    void warp_pointer(Point) override {}
    bool frame_fills_screen() const override { return desktop_; }
    void resize(Size size) override
    {
        size_ = size;
        queue(InputEvent::Kind::resize);
    }

    Rect usable_area() const override { return {0, 0, usable_.width, usable_.height}; }
    void open_frame(Point where, Size client, Size outer, const std::string& title) override
    {
        window_.title = title;
        // No resize event is queued here, unlike in resize(): the caller chose this size itself.
        size_ = client;
        if (where.x != use_default && where.y != use_default)
            window_.outer = frame_placement(where, outer, usable_area());
    }
    void set_title(const std::string& title) override { window_.title = title; }
    void set_icon(const std::vector<IconPicture>& pictures) override
    {
        window_.icon_sizes.clear();
        for (const IconPicture& p : pictures) window_.icon_sizes.push_back(p.size);
    }
    void show() override
    {
        if (window_.shown) return;
        window_.shown = true;
        queue(InputEvent::Kind::expose);
    }
    void minimise() override
    {
        if (window_.minimised) return;
        window_.minimised = true;
        queue(InputEvent::Kind::minimised);
    }
    void maximise() override
    {
        if (window_.maximised && !window_.minimised) return;
        // Saved only on the way in from the normal state. A maximised window that was minimised
        // comes through here too, and saving then would replace the normal size with the maximised
        // one.
        if (!window_.maximised) normal_size_ = size_;
        window_.minimised = false;
        window_.maximised = true;
        // Set before queue(), which copies size_ into the event: with an 800x600 frame on a
        // 1920x1080 area, both events carry 1920x1080 and restore() later goes back to 800x600.
        size_ = usable_;
        queue(InputEvent::Kind::maximised);
        queue(InputEvent::Kind::resize);
    }
    void restore() override
    {
        // Minimised is undone first and maximised is left set, so a window that is both needs two
        // calls to reach its normal size.
        if (window_.minimised) {
            window_.minimised = false;
            queue(InputEvent::Kind::restored);
            queue(InputEvent::Kind::expose);
            return;
        }
        if (!window_.maximised) return;
        window_.maximised = false;
        size_ = normal_size_;
        queue(InputEvent::Kind::restored);
        queue(InputEvent::Kind::resize);
    }
    DesktopWindow desktop_window() const override
    {
        DesktopWindow d = window_;
        // The size is kept in size_ alone, so it is filled into the copy here.
        d.size = size_;
        return d;
    }

private:
    void queue(InputEvent::Kind kind)
    {
        InputEvent e;
        e.kind = kind;
        e.point = {size_.width, size_.height};
        pending_.push_back(e);
    }

    // normal_size_ has a meaning only while window_.maximised is set.
    Size size_, usable_, normal_size_;
    bool desktop_ = false;
    DesktopWindow window_;
    std::deque<InputEvent> pending_;
};

}  // namespace

std::unique_ptr<Screen> make_headless_screen(Size size) { return std::make_unique<HeadlessScreen>(size, false); }

std::unique_ptr<Screen> detail::make_headless_desktop(Size usable)
{
    return std::make_unique<HeadlessScreen>(usable, true);
}

}  // namespace plat
