// The layer opened afresh at a desktop scale, as SORVEX_SCALE gives it to the
// headless screen, and at the scale it had again however the test ends.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "tests/platform/layer_fixture.h"
#include "tests/support/scale_setting.h"

namespace layer_test {

// One picture of the composed screen, read many times.
struct ScreenShot {
    std::vector<std::uint32_t> pixels;
    plat::Size size;
    ScreenShot() { pixels = plat::screen_pixels(size); }
    plat::Colour at(plat::Point screen) const
    {
        if (screen.x < 0 || screen.y < 0 || screen.x >= size.width || screen.y >= size.height) return 0xffffffff;
        return pixels[std::size_t(screen.y) * std::size_t(size.width) + std::size_t(screen.x)] & 0xffffff;
    }
    plat::Colour at(plat::Window w, plat::Point client) const { return at(plat::client_to_screen(w, client)); }
};

class ScaledLayerTest : public LayerTest {
protected:
    // A fresh headless screen (and the logging classes) at the scale ("1.5").
    void at_scale(const char* scale)
    {
        setting_.reset();
        setting_.emplace(scale);
        LayerTest::SetUp();
    }
    void TearDown() override
    {
        setting_.reset();
        LayerTest::TearDown();
    }
    // The client pixels of r as rows of characters: '.' for the background
    // colour, '#' for any other.
    static std::vector<std::string> picture(plat::Window w, const plat::Rect& r, plat::Colour background)
    {
        const ScreenShot shot;
        std::vector<std::string> rows;
        for (int y = r.top; y < r.bottom; ++y) {
            std::string row;
            for (int x = r.left; x < r.right; ++x)
                row.push_back(shot.at(w, {x, y}) == background ? '.' : '#');
            rows.push_back(row);
        }
        return rows;
    }

private:
    std::optional<ScaleSetting> setting_;
};

}  // namespace layer_test
