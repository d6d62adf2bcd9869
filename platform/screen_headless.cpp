// The in-memory screen: it shows nothing and hears nothing; tests inject input
// straight into the layer (testing.h) and read the composed picture.
#include "platform/screen.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace plat {

namespace {

class HeadlessScreen : public Screen {
public:
    explicit HeadlessScreen(Size size) : size_(size) {}
    const char* name() const override { return "headless"; }
    Size size() const override { return size_; }
    void present(const std::uint32_t*, Size) override {}
    bool next_event(InputEvent& out, std::uint32_t timeout_ms) override
    {
        if (pending_) {
            out = InputEvent{};
            out.kind = InputEvent::Kind::resize;
            out.point = {size_.width, size_.height};
            pending_ = false;
            return true;
        }
        // nothing can arrive: waiting is sleeping (tests drive the layer without waiting)
        if (timeout_ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::uint32_t>(timeout_ms, 10)));
        return false;
    }
    void show_cursor(const CursorImage&) override {}
    void warp_pointer(Point) override {}
    bool frame_fills_screen() const override { return false; }
    void resize(Size size) override
    {
        size_ = size;
        pending_ = true;
    }

private:
    Size size_;
    bool pending_ = false;
};

}  // namespace

std::unique_ptr<Screen> make_headless_screen(Size size)
{
    return std::make_unique<HeadlessScreen>(size);
}

}  // namespace plat
