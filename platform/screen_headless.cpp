// The in-memory screen: it shows nothing and hears nothing; tests inject input
// straight into the layer (testing.h) and read the composed picture.
#include "platform/screen.h"

namespace plat {

namespace {

class HeadlessScreen : public Screen {
public:
    explicit HeadlessScreen(Size size) : size_(size) {}
    const char* name() const override { return "headless"; }
    Size size() const override { return size_; }
    void present(const std::uint32_t*, Size) override {}
    bool next_event(InputEvent&, std::uint32_t) override { return false; }
    void show_cursor(const CursorImage&) override {}
    void warp_pointer(Point) override {}

private:
    Size size_;
};

}  // namespace

std::unique_ptr<Screen> make_headless_screen(Size size)
{
    return std::make_unique<HeadlessScreen>(size);
}

}  // namespace plat
