/*
 * Works out the desktop's scale from settings texts and converts lengths between design pixels and
 * screen pixels. scale_from_settings tries its sources in order and falls through to the next when
 * one is missing or unusable. The conversions instead ask the open screen for its scale on each
 * call, or use 1 without a screen.
 */
#include "platform/display_scale.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/detail/state.h"

namespace plat {

namespace {

constexpr double kSmallest = 0.5, kLargest = 4.0;

bool ReadFactor(const char* text, double& out)
{
    if (!text || !*text) return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // Trailing blanks are allowed, other trailing text is not: "1.5 " passes and "1.5x" fails. The
    // range test is written as a negation so that NaN, which fails every comparison, is refused
    // too.
    if (end == text || (end && *end) || !(value >= kSmallest && value <= kLargest)) return false;
    out = value;
    return true;
}

// The value of "Xft.dpi:" in the resource database's lines.
bool ReadXftDpi(const char* resources, double& out)
{
    if (!resources) return false;
    const std::string text = resources;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
        if (name != "Xft.dpi" && name != "*.dpi" && name != "Xft*dpi") continue;
        std::string value = line.substr(colon + 1);
        const std::size_t first = value.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        char* stop = nullptr;
        const double dpi = std::strtod(value.c_str() + first, &stop);
        // The range applies to the factor, so 48 to 384 dpi pass; 144 gives 1.5. An unusable line
        // is skipped and a later one may still count.
        if (stop == value.c_str() + first || !(dpi / 96.0 >= kSmallest && dpi / 96.0 <= kLargest)) continue;
        out = dpi / 96.0;
        return true;
    }
    return false;
}

}  // namespace

double scale_from_settings(const char* sorvex_scale, const char* gdk_scale, const char* x_resources)
{
    double scale = 1.0;
    if (ReadFactor(sorvex_scale, scale)) return scale;
    // GDK takes a whole factor only
    if (ReadFactor(gdk_scale, scale) && scale == std::floor(scale)) return scale;
    if (ReadXftDpi(x_resources, scale)) return scale;
    // Not scale, which may still hold a refused fraction such as 1.5 from gdk_scale.
    return 1.0;
}

double display_scale() { return detail::state().screen ? detail::state().screen->scale() : 1.0; }

int dots_per_inch() { return int(std::lround(96.0 * display_scale())); }

int scaled(int pixels) { return scaled(pixels, display_scale()); }

int scaled(int pixels, double scale)
{
    if (pixels == 0) return 0;
    // lround takes halves away from zero: 3 at 1.5 is 4.5 and gives 5.
    const int n = int(std::lround(pixels * scale));
    // A thin line must not vanish: 1 at 0.25 rounds to 0 and becomes 1, and -1 stays -1.
    return n == 0 ? (pixels > 0 ? 1 : -1) : n;
}

// Unlike scaled, this can answer 0 for a length that was not: 1 at scale 4 gives 0.
int unscaled(int pixels) { return int(std::lround(pixels / display_scale())); }

}  // namespace plat
