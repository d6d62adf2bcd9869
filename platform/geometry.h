// Points, sizes, rectangles and colours of the platform layer.
//
// Pixel convention (used by every drawing and window function):
//   pixel (x, y) is the unit square [x, x+1) x [y, y+1);
//   a rectangle (left, top, right, bottom) covers the pixels
//   left .. right-1 and top .. bottom-1, so its width is right - left.
#pragma once

#include <algorithm>
#include <cstdint>

namespace plat {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect intersect(const Rect& a, const Rect& b)
{
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.empty()) return {};
    return r;
}

// A colour as 0x00RRGGBB.
using Colour = std::uint32_t;

constexpr Colour rgb(int r, int g, int b) { return (Colour(r & 255) << 16) | (Colour(g & 255) << 8) | Colour(b & 255); }
constexpr int red_of(Colour c) { return int((c >> 16) & 255); }
constexpr int green_of(Colour c) { return int((c >> 8) & 255); }
constexpr int blue_of(Colour c) { return int(c & 255); }

}  // namespace plat
