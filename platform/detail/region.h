// A set of pixels made of rectangles (cairo's regions), owned by value.
#pragma once

#include <cairo.h>

#include <vector>

#include "platform/geometry.h"

namespace plat::detail {

// Holds a pixel set as one cairo region that each object owns alone: copies duplicate it, and the
// destructor frees it. Edits change the set in place, and bounds and rects turn cairo's
// origin-and-size boxes back into edge-based Rects.
class Region {
public:
    Region() : r_(cairo_region_create()) {}
    explicit Region(const Rect& rect)
    {
        // An inverted rectangle is clamped to zero size, which gives an empty set.
        cairo_rectangle_int_t c{rect.left, rect.top, std::max(0, rect.width()), std::max(0, rect.height())};
        r_ = cairo_region_create_rectangle(&c);
    }
    Region(const Region& o) : r_(cairo_region_copy(o.r_)) {}
    Region& operator=(const Region& o)
    {
        // Without this test, self-assignment would destroy the region before copying it.
        if (this != &o) {
            cairo_region_destroy(r_);
            r_ = cairo_region_copy(o.r_);
        }
        return *this;
    }
    ~Region() { cairo_region_destroy(r_); }

    bool empty() const { return cairo_region_is_empty(r_); }
    // Subtracting the set from itself empties it and keeps the same handle.
    void clear() { cairo_region_subtract(r_, r_); }
    void add(const Rect& rect)
    {
        if (rect.empty()) return;
        cairo_rectangle_int_t c{rect.left, rect.top, rect.width(), rect.height()};
        cairo_region_union_rectangle(r_, &c);
    }
    void add(const Region& o) { cairo_region_union(r_, o.r_); }
    void subtract(const Rect& rect)
    {
        if (rect.empty()) return;
        cairo_rectangle_int_t c{rect.left, rect.top, rect.width(), rect.height()};
        cairo_region_subtract_rectangle(r_, &c);
    }
    void intersect(const Rect& rect)
    {
        // No early return here, unlike add and subtract: intersecting with an empty rectangle must
        // empty the set.
        cairo_rectangle_int_t c{rect.left, rect.top, std::max(0, rect.width()), std::max(0, rect.height())};
        cairo_region_intersect_rectangle(r_, &c);
    }
    void intersect(const Region& o) { cairo_region_intersect(r_, o.r_); }
    void translate(int dx, int dy) { cairo_region_translate(r_, dx, dy); }
    bool contains(Point p) const { return cairo_region_contains_point(r_, p.x, p.y); }
    Rect bounds() const
    {
        cairo_rectangle_int_t c;
        cairo_region_get_extents(r_, &c);
        // Right and bottom are exclusive: x 10 with width 5 gives right 15, covering columns 10 to
        // 14.
        return {c.x, c.y, c.x + c.width, c.y + c.height};
    }
    std::vector<Rect> rects() const
    {
        // Cairo's rectangles do not overlap, so a caller visits no pixel twice.
        std::vector<Rect> out;
        int n = cairo_region_num_rectangles(r_);
        for (int i = 0; i < n; ++i) {
            cairo_rectangle_int_t c;
            cairo_region_get_rectangle(r_, i, &c);
            out.push_back({c.x, c.y, c.x + c.width, c.y + c.height});
        }
        return out;
    }

private:
    // No move operations are declared, so moving a Region copies it and the source keeps its
    // handle.
    cairo_region_t* r_;
};

}  // namespace plat::detail
