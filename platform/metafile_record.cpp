// The drawing records of the recording contexts: each drawing call is kept
// with the pen, brush, font and text settings it was made with, cut to the
// context's clipping.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/detail/metafile_record.h"
#include "platform/detail/objects.h"
#include "platform/text_settings.h"

namespace plat {
namespace detail {
namespace {

// A pen handle with no record behind it gives the null pen, so a shape is then recorded without an
// outline and a line is not recorded at all.
MetaPen pen_of(const DcRecord& dc)
{
    const PenRecord* p = pen_record(dc.pen);
    if (!p) return {PenStyle::null, 0, 0};
    return {p->style, p->width, p->colour};
}

// The returned values are copies, so a record keeps its colour whatever is selected into the
// context afterwards. No brush record gives the null brush: no filling.
MetaBrush brush_of(const DcRecord& dc)
{
    const BrushRecord* b = brush_record(dc.brush);
    if (!b) return {true, 0};
    return {b->null, b->colour};
}

}  // namespace

// Right and bottom are exclusive, hence the + 1: the points (2,3) and (5,3) give {2, 3, 6, 4}, so
// even a level line has an area to intersect. No points give an empty Rect instead of the inverted
// starting values.
Rect points_bounds(const std::vector<Point>& points)
{
    Rect r{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
           std::numeric_limits<int>::min()};
    for (Point p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x + 1);
        r.bottom = std::max(r.bottom, p.y + 1);
    }
    return points.empty() ? Rect{} : r;
}

namespace {

bool overlaps(const Rect& a, const Rect& b) { return !intersect(a, b).empty(); }

// Does nothing on a context without a recording. Records are appended, so their order is the
// drawing order and later ones lie on top.
void add(const DcRecord& dc, MetaOp op)
{
    if (dc.recording) dc.recording->ops.push_back(std::move(op));
}

}  // namespace

// Cuts the half-open segment a to b (b itself is not drawn) to clip. Each of the four edges
// narrows the range t0..t1 of the segment that lies inside. Returns false, leaving a and b
// untouched, when nothing remains. With clip {0, 0, 10, 10}, (-5,3) to (20,3) gives t0 = 0.2 and
// t1 = 0.56, so pixels 0 and 9, and then an end of 10.
bool clip_segment(const Rect& clip, Point& a, Point& b)
{
    // in doubles: the ends may lie anywhere in the range of int
    const double x0 = a.x, y0 = a.y, dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - clip.left, (clip.right - 1) - x0, y0 - clip.top, (clip.bottom - 1) - y0};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: dividing would be by zero, and the segment is either wholly on
        // the inner side or wholly out.
        if (p[i] == 0.0) {
            if (q[i] < 0) return false;
            continue;
        }
        // A negative p means the segment enters across this edge, which raises t0; a positive one
        // means it leaves, which lowers t1.
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const Point na{int(std::lround(x0 + t0 * dx)), int(std::lround(y0 + t0 * dy))};
    Point nb{int(std::lround(x0 + t1 * dx)), int(std::lround(y0 + t1 * dy))};
    if (t1 < 1.0) {
        // the cut end is the last pixel inside: one step past it, since the end is left out
        if (std::abs(dx) >= std::abs(dy)) nb.x += dx > 0 ? 1 : -1;
        else nb.y += dy > 0 ? 1 : -1;
    }
    if (na == nb) return false;
    a = na;
    b = nb;
    return true;
}

// The points are taken by value, so the clipping moves only the recorded ends and not the
// caller's.
void meta_line(const DcRecord& dc, Point a, Point b)
{
    MetaOp op;
    op.kind = MetaOp::Kind::line;
    op.pen = pen_of(dc);
    if (op.pen.style == PenStyle::null || a == b) return;
    if (dc.user_clip && !clip_segment(*dc.user_clip, a, b)) return;
    op.points = {a, b};
    add(dc, std::move(op));
}

// A fill is a rectangle record with the null pen, so its box is covered exactly, with no outline.
// Being plain colour, it can be cut to the clip without changing how the rest looks.
void meta_fill(const DcRecord& dc, const Rect& r, Colour c)
{
    Rect box = dc.user_clip ? intersect(r, *dc.user_clip) : r;
    if (box.empty()) return;
    MetaOp op;
    op.kind = MetaOp::Kind::rectangle;
    op.pen = {PenStyle::null, 0, 0};
    op.brush = {false, c & 0xffffff};
    op.rect = box;
    add(dc, std::move(op));
}

void meta_rectangle(const DcRecord& dc, const Rect& r)
{
    if (r.empty()) return;
    const MetaPen pen = pen_of(dc);
    const MetaBrush brush = brush_of(dc);
    // Cutting the rectangle itself would draw an outline along the clip's edge, so it is split
    // into fills that meta_fill cuts one by one. With {0, 0, 10, 10}, a pen of 1 and clip {5, 0,
    // 20, 20}, the inside becomes {5, 1, 9, 9}, the top edge {5, 0, 10, 1}, and the left edge
    // vanishes.
    if (dc.user_clip && intersect(r, *dc.user_clip) != r) {
        // partly outside: what is left is the inside and the outline's pieces
        const int w = pen.style == PenStyle::null ? 0 : pen.width;
        if (!brush.null) meta_fill(dc, {r.left + w, r.top + w, r.right - w, r.bottom - w}, brush.colour);
        if (w > 0)
            for (const Rect& edge :
                 {Rect{r.left, r.top, r.right, r.top + w}, Rect{r.left, r.bottom - w, r.right, r.bottom},
                  Rect{r.left, r.top, r.left + w, r.bottom}, Rect{r.right - w, r.top, r.right, r.bottom}})
                meta_fill(dc, edge, pen.colour);
        return;
    }
    MetaOp op;
    op.kind = MetaOp::Kind::rectangle;
    op.pen = pen;
    op.brush = brush;
    op.rect = r;
    add(dc, std::move(op));
}

// An ellipse that only partly overlaps the clip is recorded whole; only one wholly outside is
// dropped.
void meta_ellipse(const DcRecord& dc, const Rect& r)
{
    if (r.empty() || (dc.user_clip && !overlaps(r, *dc.user_clip))) return;
    MetaOp op;
    op.kind = MetaOp::Kind::ellipse;
    op.pen = pen_of(dc);
    op.brush = brush_of(dc);
    op.rect = r;
    add(dc, std::move(op));
}

// Like the ellipse, kept whole if its bounds touch the clip. Fewer than two points give no record.
void meta_polygon(const DcRecord& dc, const std::vector<Point>& points)
{
    if (points.size() < 2 || (dc.user_clip && !overlaps(points_bounds(points), *dc.user_clip))) return;
    MetaOp op;
    op.kind = MetaOp::Kind::polygon;
    op.pen = pen_of(dc);
    op.brush = brush_of(dc);
    op.points = points;
    add(dc, std::move(op));
}

void meta_pixel(const DcRecord& dc, Point p, Colour c)
{
    if (dc.user_clip && !dc.user_clip->contains(p)) return;
    MetaOp op;
    op.kind = MetaOp::Kind::pixel;
    op.at = p;
    op.colour = c & 0xffffff;
    add(dc, std::move(op));
}

void meta_text(const DcRecord& dc, Point p, const std::string& text)
{
    FontRecord* f = font_record(dc.font);
    if (!f || text.empty()) return;
    MetaOp op;
    op.kind = MetaOp::Kind::text;
    op.font = {f->spec.face, f->spec.height, f->spec.weight};
    op.text_colour = dc.text_colour;
    op.background = dc.background_colour;
    op.opaque = dc.mode == BackgroundMode::opaque;
    op.align = dc.align;
    op.at = p;
    op.text = text;
    op.ascent = f->metrics.ascent;
    op.em = f->metrics.height - f->metrics.internal_leading;
    int width = 0;
    // One advance is stored per character, not per byte: "aé" is three bytes but gives two
    // advances. character_positions in the SVG writer relies on this.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xc0) {
            // one character of UTF-8: its advance is that of all its bytes
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xc0) == 0x80) ++n;
        }
        const int a = text_width(f->scaled, text.substr(i, n));
        op.advances.push_back(a);
        width += a;
        i += n;
    }
    // op.at keeps the point as given, while op.rect holds the box after alignment. With baseline
    // alignment at y = 50 and an ascent of 12 the top is 38. Centre is tested before right and
    // baseline before bottom, so the first wins if both match.
    int x = p.x, top = p.y;
    if (dc.align & align_centre) x -= width / 2;
    else if (dc.align & align_right) x -= width;
    if (dc.align & align_baseline) top -= f->metrics.ascent;
    else if (dc.align & align_bottom) top -= f->metrics.height;
    op.rect = {x, top, x + width, top + f->metrics.height};
    if (dc.user_clip && !overlaps(op.rect, *dc.user_clip)) return;
    add(dc, std::move(op));
}

}  // namespace detail
}  // namespace plat
