// Device contexts and the pixel-exact drawing on them (conventions in dc.h).
#include "platform/dc.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/detail/metafile_record.h"
#include "platform/detail/objects.h"
#include "platform/display_scale.h"
#include "platform/services/text_utf8.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace plat {
namespace detail {

// Keeps device contexts as records in a table keyed by the handle's id and draws through them on
// cairo image surfaces. A call that draws a shape or text looks its record up, passes the work to
// a meta_ function when the record is recording, and otherwise reduces shapes to rectangles for
// fill_rects; text, icons and copies go to cairo directly. In each case resolve supplies the
// surface, the origin and the clip. A record lives until end_paint, release_dc or delete_dc erases
// it, so a pointer found here must not be used after that. An unknown handle gives nullptr, which
// callers must test.
DcRecord* dc_record(Dc dc)
{
    auto& m = objects().dcs;
    auto it = m.find(dc.id);
    return it == m.end() ? nullptr : &it->second;
}

void reset_dcs_of(std::uint32_t window)
{
    // a context of a destroyed window stays a handle that draws nothing
    for (auto& [id, dc] : objects().dcs)
        if (dc.window == window) dc.base_clip.clear();
}

namespace {

// Where a context draws: the surface, the offset of its (0, 0) and what may be touched.
struct Target {
    // Borrowed, never destroyed through this struct: it belongs to a bitmap, to the shared
    // one-pixel object or to a top window.
    cairo_surface_t* surface = nullptr;
    // Added to a context coordinate to get a surface coordinate: with origin (10, 30), the
    // context's (2, 3) is the surface's (12, 33).
    Point origin;
    Region clip;  // surface coordinates
};

// False means there is nothing to draw on, either for want of a surface or because the clip came
// out empty. The target may then be half filled, so callers must leave before using it.
bool resolve(const DcRecord& dc, Target& t)
{
    if (dc.memory) {
        if (dc.bitmap) {
            auto it = objects().bitmaps.find(dc.bitmap);
            if (it == objects().bitmaps.end()) return false;
            t.surface = it->second.surface.s;
        } else {
            // A memory context with no bitmap selected draws on the shared one-pixel surface, so
            // its clip is that single pixel.
            t.surface = objects().one_pixel.s;
        }
        Size s{cairo_image_surface_get_width(t.surface), cairo_image_surface_get_height(t.surface)};
        t.origin = {0, 0};
        t.clip = Region(Rect{0, 0, s.width, s.height});
    } else {
        WindowRecord* w = find(dc.window);
        if (!w) return false;
        // Windows draw into the surface of their top window, so a child's origin is its place
        // inside that picture and is worked out anew on each call.
        WindowRecord* top = top_record(w);
        t.surface = top->surface.s;
        if (!t.surface) return false;
        t.origin = dc.whole_window ? window_origin_in_top(*w) : client_origin_in_top(*w);
        t.clip = dc.base_clip;
    }
    // base_clip is already in surface coordinates, but user_clip is kept in context coordinates
    // and has to be moved by the origin first. As it is only intersected, a caller's clip can
    // narrow what may be touched but never widen it.
    if (dc.user_clip) t.clip.intersect(dc.user_clip->offset(t.origin.x, t.origin.y));
    return !t.clip.empty();
}

// A cairo context destroyed on every way out: an allocation that fails
// while it draws (the clip's rectangles, a text) would otherwise leave it,
// and the window's picture it holds, for ever.
class Context {
public:
    explicit Context(cairo_surface_t* surface) : cr_(cairo_create(surface)) {}
    ~Context() { cairo_destroy(cr_); }
    // Two copies would destroy the same cairo context twice.
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    cairo_t* get() const { return cr_; }

private:
    cairo_t* cr_;
};

// Fills rectangles given in context coordinates with one colour, clipped.
void fill_rects(const DcRecord& dc, const std::vector<Rect>& rects, Colour c)
{
    // This comes before resolve because a recording context needs no surface. The rectangles are
    // handed over in context coordinates, with no clip applied here.
    if (dc.recording) {
        for (const Rect& r : rects) meta_fill(dc, r, c);
        return;
    }
    Target t;
    if (rects.empty() || !resolve(dc, t)) return;
    const Context crContext(t.surface);
    cairo_t* cr = crContext.get();
    // Without antialiasing a filled pixel takes the colour whole, which keeps the edges exact.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // cairo_clip consumes the path, so the clip's rectangles must be added and clipped before the
    // rectangles to fill are added.
    for (const Rect& r : t.clip.rects()) cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
    // They all go into one path with a single fill, so rectangles that overlap, such as the
    // corners of draw_rectangle's sides, are painted once.
    for (const Rect& r : rects)
        if (!r.empty()) cairo_rectangle(cr, r.left + t.origin.x, r.top + t.origin.y, r.width(), r.height());
    cairo_set_source_rgb(cr, red_of(c) / 255.0, green_of(c) / 255.0, blue_of(c) / 255.0);
    cairo_fill(cr);
    mark_screen_dirty();
}

// The pixels of a line from a to b, b excluded (Bresenham).
std::vector<Point> line_pixels(Point a, Point b)
{
    // From (0, 0) to (3, 1): dx = 3, dy = -1 and err starts at 2. The steps give (0, 0), (1, 0)
    // and (2, 1), and the walk stops on reaching (3, 1) without adding it. When a equals b the
    // result is empty.
    std::vector<Point> out;
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    Point p = a;
    while (!(p == b)) {
        out.push_back(p);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.y += sy;
        }
    }
    return out;
}

// A pen's width is in the 96-dots-per-inch design's pixels: it strokes with
// squares that many screen pixels wide at the desktop's scale.
int stroke_width(const PenRecord& pen) { return scaled(pen.width); }

// A dotted pen's dots and gaps are each a design pixel long, so that the
// rhythm stays the same at the scale.
int dot_length() { return scaled(1); }

// Squares of the pen's stroke width at the pixels, centred on them (or, not
// centred, with their top-left corner there); dotted pens keep the first
// pixel of every dot.
void stroke_pixels(const DcRecord& dc, const std::vector<Point>& pixels, bool centred = true)
{
    const PenRecord* pen = pen_record(dc.pen);
    if (!pen || pen->style == PenStyle::null) return;
    // A width of 3 gives half = 1, so the square runs from p - 1 to p + 1. A width of 2 gives half
    // = 0, so the extra pixel falls to the right and below.
    const int w = stroke_width(*pen), half = centred ? (w - 1) / 2 : 0;
    // One dot and one gap together. With a dot length of 2 the period is 4, so pixels 0, 4, 8 and
    // so on are kept, and a square two pixels wide at each leaves a gap of two.
    const std::size_t period = std::size_t(2 * dot_length());
    std::vector<Rect> rects;
    rects.reserve(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pen->style == PenStyle::dotted && i % period != 0) continue;
        Point p = pixels[i];
        rects.push_back({p.x - half, p.y - half, p.x - half + w, p.y - half + w});
    }
    fill_rects(dc, rects, pen->colour);
}

void fill_with_brush(const DcRecord& dc, const std::vector<Rect>& rects)
{
    const BrushRecord* b = brush_record(dc.brush);
    // A null brush leaves what is under the shape untouched.
    if (b && !b->null) fill_rects(dc, rects, b->colour);
}

// The stroke's width on the screen, 0 for none.
int pen_width(const DcRecord& dc)
{
    // A result above 0 also proves that the pen record exists. draw_rectangle and draw_ellipse
    // rely on this when they use the record without testing it again.
    const PenRecord* pen = pen_record(dc.pen);
    return !pen || pen->style == PenStyle::null ? 0 : stroke_width(*pen);
}

// The pixels of a line that can show on the context's target. A line that
// reaches far beyond the target (a stored position of -2^31, say) is first
// cut to the target grown by a wide margin, so only the part near it is
// built; a line that stays within the margin is walked exactly as given.
std::vector<Point> visible_line_pixels(const DcRecord& dc, Point a, Point b)
{
    constexpr int kCutMargin = 4096;
    Target t;
    if (!resolve(dc, t)) return {};
    // The stroke's width is added so that a wide pen whose centre line runs outside the target can
    // still reach into it.
    const int margin = kCutMargin + pen_width(dc);
    // The clip is in surface coordinates and the line in context coordinates, so the origin is
    // taken off before the two are compared.
    const Rect target = t.clip.bounds().offset(-t.origin.x, -t.origin.y);
    const Rect box{target.left - margin, target.top - margin, target.right + margin, target.bottom + margin};
    const auto near = [&](Point p) { return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom; };
    // When both ends are near, the cut is skipped and the walk keeps its exact pixels. Otherwise a
    // line that misses the box yields no pixels at all.
    if (!(near(a) && near(b)) && !clip_segment(box, a, b)) return {};
    return line_pixels(a, b);
}

Dc new_dc(DcRecord rec)
{
    // The stock objects must exist before their ids are read below. Whatever the caller set up, a
    // new context starts with the black pen, the white brush and the system font.
    ensure_stock_objects();
    rec.pen = stock_pen(StockObject::black).id;
    rec.brush = stock_brush(StockObject::white).id;
    rec.font = stock_font(StockFont::system).id;
    std::uint32_t id = objects().next++;
    objects().dcs.emplace(id, std::move(rec));
    return Dc{id};
}

}  // namespace

Dc make_nonclient_dc(WindowRecord& w)
{
    DcRecord rec;
    rec.window = w.id;
    rec.whole_window = true;
    // The window's whole visible region less its client part leaves only the frame, so drawing
    // through this context cannot touch the client's picture. With whole_window set, (0, 0) is the
    // window's corner and not the client's.
    rec.base_clip = visible_region(w, false);
    Region client = visible_region(w, true);
    for (const Rect& r : client.rects()) rec.base_clip.subtract(r);
    return new_dc(std::move(rec));
}

}  // namespace detail

using namespace detail;

Dc begin_paint(Window w, PaintInfo& info)
{
    // Reset first, so that a missing window leaves a null context in info and nothing from an
    // earlier paint.
    info = PaintInfo{};
    WindowRecord* r = find(w);
    if (!r) return {};
    DcRecord rec;
    rec.window = w.id;
    rec.paint = true;
    rec.base_clip = visible_region(*r, true);
    // A copy, because the update region is in client coordinates while base_clip is in surface
    // coordinates. With the client origin at (10, 30), an update of (0, 0)-(5, 5) becomes (10,
    // 30)-(15, 35). The untranslated region then gives info.area its client coordinates.
    Region update = r->update;
    Point o = client_origin_in_top(*r);
    update.translate(o.x, o.y);
    rec.base_clip.intersect(update);
    // Must be read before the region is cleared below.
    info.area = r->update.bounds();
    bool erase = r->erase;
    // Cleared before the erase message goes out, so that anything the handler invalidates stays
    // pending for the next paint. The window record is not used after the message, because the
    // handler may change or destroy the window.
    r->update.clear();
    r->erase = false;
    info.dc = new_dc(std::move(rec));
    // The context is already in the table, since the handler receives its id and draws through it.
    if (erase) info.erased = send_message(w, msg::erase_background, WParam(info.dc.id), 0) != 0;
    return info.dc;
}

void end_paint(Window, const PaintInfo& info) { objects().dcs.erase(info.dc.id); }

Dc get_dc(Window w)
{
    WindowRecord* r = find(w);
    if (!r) return {};
    DcRecord rec;
    rec.window = w.id;
    // The clip is taken once, here, and not recomputed at each drawing call as the origin is.
    rec.base_clip = visible_region(*r, true);
    return new_dc(std::move(rec));
}

int release_dc(Window, Dc dc)
{
    auto* r = dc_record(dc);
    // Memory contexts are refused here and freed by delete_dc, which in turn refuses window
    // contexts.
    if (!r || r->memory) return 0;
    objects().dcs.erase(dc.id);
    return 1;
}

Dc create_memory_dc()
{
    DcRecord rec;
    rec.memory = true;
    return new_dc(std::move(rec));
}

int delete_dc(Dc dc)
{
    auto* r = dc_record(dc);
    if (!r || (!r->memory && !r->recording)) return 0;
    objects().dcs.erase(dc.id);
    return 1;
}

Pen select_pen(Dc dc, Pen p)
{
    auto* r = dc_record(dc);
    if (!r || !pen_record(p.id)) return {};
    // The previous pen is handed back so that the caller can select it again when done. With an
    // unknown context or pen the selection stays as it was and a null handle is returned; brushes
    // and fonts work the same way.
    return Pen{std::exchange(r->pen, p.id)};
}

Brush select_brush(Dc dc, Brush b)
{
    auto* r = dc_record(dc);
    if (!r || !brush_record(b.id)) return {};
    return Brush{std::exchange(r->brush, b.id)};
}

Font select_font(Dc dc, Font f)
{
    auto* r = dc_record(dc);
    if (!r || !font_record(f.id)) return {};
    return Font{std::exchange(r->font, f.id)};
}

Bitmap select_bitmap(Dc dc, Bitmap b)
{
    auto* r = dc_record(dc);
    // A null bitmap is accepted and puts the context back on the one-pixel surface. A null result
    // may therefore mean a refusal or that no bitmap was selected before.
    if (!r || !r->memory || (b && !objects().bitmaps.count(b.id))) return {};
    return Bitmap{std::exchange(r->bitmap, b.id)};
}

Palette select_palette(Dc dc, Palette p)
{
    auto* r = dc_record(dc);
    if (!r) return {};
    return Palette{std::exchange(r->palette, p.id)};
}

int realize_palette(Dc) { return 0; }

Colour set_text_colour(Dc dc, Colour c)
{
    auto* r = dc_record(dc);
    // Only the low 24 bits are kept, the red, green and blue. A missing context answers 0, the
    // same value as black.
    return r ? std::exchange(r->text_colour, c & 0xffffff) : 0;
}

Colour set_background_colour(Dc dc, Colour c)
{
    auto* r = dc_record(dc);
    return r ? std::exchange(r->background_colour, c & 0xffffff) : 0;
}

BackgroundMode set_background_mode(Dc dc, BackgroundMode m)
{
    auto* r = dc_record(dc);
    return r ? std::exchange(r->mode, m) : BackgroundMode::opaque;
}

unsigned set_text_align(Dc dc, unsigned flags)
{
    auto* r = dc_record(dc);
    return r ? std::exchange(r->align, flags) : 0;
}

int set_clip_rect(Dc dc, const Rect& rect)
{
    auto* r = dc_record(dc);
    if (!r) return 0;
    // Replaces any earlier clip, unlike intersect_clip_rect below, which narrows it.
    r->user_clip = rect;
    return 1;
}

int intersect_clip_rect(Dc dc, const Rect& rect)
{
    auto* r = dc_record(dc);
    if (!r) return 0;
    r->user_clip = r->user_clip ? intersect(*r->user_clip, rect) : rect;
    return 1;
}

int remove_clip(Dc dc)
{
    auto* r = dc_record(dc);
    if (!r) return 0;
    r->user_clip.reset();
    return 1;
}

Point move_to(Dc dc, Point p)
{
    auto* r = dc_record(dc);
    return r ? std::exchange(r->position, p) : Point{};
}

void line_to(Dc dc, Point p)
{
    auto* r = dc_record(dc);
    if (!r) return;
    if (r->recording) {
        // The position must move on here too, or the next recorded line would start from the wrong
        // point.
        meta_line(*r, r->position, p);
        r->position = p;
        return;
    }
    // The end pixel is left out but becomes the next start, so lines joined end to end, (0, 0) to
    // (3, 0) to (3, 3), draw their shared corner once.
    stroke_pixels(*r, visible_line_pixels(*r, r->position, p));
    r->position = p;
}

void fill_rect(Dc dc, const Rect& rect, Brush b)
{
    auto* r = dc_record(dc);
    const BrushRecord* br = brush_record(b.id);
    if (!r || !br || br->null) return;
    fill_rects(*r, {rect}, br->colour);
}

void draw_rectangle(Dc dc, const Rect& rect)
{
    auto* r = dc_record(dc);
    if (!r || rect.empty()) return;
    if (r->recording) {
        meta_rectangle(*r, rect);
        return;
    }
    int w = pen_width(*r);
    // For (0, 0)-(10, 10) and a stroke of 2 the brush fills (2, 2)-(8, 8). With no pen, w is 0 and
    // the brush covers the whole rectangle.
    Rect inner{rect.left + w, rect.top + w, rect.right - w, rect.bottom - w};
    if (!inner.empty()) fill_with_brush(*r, {inner});
    if (w == 0) return;
    const PenRecord* pen = pen_record(r->pen);
    if (pen->style == PenStyle::dotted) {
        // a dotted outline walks the corners of its squares round the
        // rectangle, so that the squares lie inside it
        const Rect at{rect.left, rect.top, rect.right - w + 1, rect.bottom - w + 1};
        // The rectangle is smaller than one square of the pen in some direction, so no corner
        // position fits and it is filled whole.
        if (at.empty()) {
            fill_rects(*r, {rect}, pen->colour);
            return;
        }
        // Clockwise from the top left, each side starting after the corner that the one before it
        // ended on. A 3 by 3 range of corners gives 3 + 2 + 2 + 1 = 8 points. Having the points in
        // one unbroken list carries the dots evenly round the corners.
        std::vector<Point> edge;
        for (int x = at.left; x < at.right; ++x) edge.push_back({x, at.top});
        for (int y = at.top + 1; y < at.bottom; ++y) edge.push_back({at.right - 1, y});
        for (int x = at.right - 2; x >= at.left; --x) edge.push_back({x, at.bottom - 1});
        for (int y = at.bottom - 2; y > at.top; --y) edge.push_back({at.left, y});
        stroke_pixels(*r, edge, false);
        return;
    }
    // The min and max keep the sides inside a rectangle thinner than the stroke: at height 3 and
    // width 5 the top side ends at 3, not 5, and the bottom side starts at the top edge.
    fill_rects(*r,
               {{rect.left, rect.top, rect.right, std::min(rect.bottom, rect.top + w)},
                {rect.left, std::max(rect.top, rect.bottom - w), rect.right, rect.bottom},
                {rect.left, rect.top, std::min(rect.right, rect.left + w), rect.bottom},
                {std::max(rect.left, rect.right - w), rect.top, rect.right, rect.bottom}},
               pen->colour);
}

namespace {

// Row spans [first, last] of the ellipse inscribed in the rectangle (empty: first > last).
std::vector<std::pair<int, int>> ellipse_spans(const Rect& r)
{
    std::vector<std::pair<int, int>> spans;
    // The centre is in pixel numbers, so a side from 0 to 5 has its centre at pixel 2. A 5 by 5
    // rectangle gives the row spans 1-3, 0-4, 0-4, 0-4 and 1-3.
    double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
    double rx = r.width() / 2.0, ry = r.height() / 2.0;
    for (int y = r.top; y < r.bottom; ++y) {
        double dy = (y - cy) / ry;
        double h = 1.0 - dy * dy;
        if (h < 0) {
            spans.push_back({1, 0});
            continue;
        }
        // The tiny addition keeps a pixel that lies exactly on the curve from being lost to
        // rounding.
        double half = rx * std::sqrt(h) + 1e-9;
        int a = int(std::ceil(cx - half)), b = int(std::floor(cx + half));
        spans.push_back({std::max(a, r.left), std::min(b, r.right - 1)});
    }
    return spans;
}

}  // namespace

namespace {

using Spans = std::vector<std::pair<int, int>>;

// The pixels of the rows' spans whose four neighbours lie in them too.
Spans inside_four(const Spans& s)
{
    // Every row starts empty, and the first and last stay so because they lack a neighbour above
    // or below. An empty neighbour {1, 0} forces first to at least 1 and last to at most 0, so it
    // empties this row too. The 5 by 5 spans of ellipse_spans shrink to 1-3 in the three middle
    // rows.
    Spans out(s.size(), {1, 0});
    const int n = int(s.size());
    for (int i = 1; i + 1 < n; ++i) {
        const auto [a, b] = s[std::size_t(i)];
        if (a > b) continue;
        out[std::size_t(i)] = {std::max({a + 1, s[std::size_t(i - 1)].first, s[std::size_t(i + 1)].first}),
                               std::min({b - 1, s[std::size_t(i - 1)].second, s[std::size_t(i + 1)].second})};
    }
    return out;
}

// The pixels whose eight neighbours lie in the spans too.
Spans inside_eight(const Spans& s)
{
    Spans out(s.size(), {1, 0});
    const int n = int(s.size());
    for (int i = 1; i + 1 < n; ++i) {
        const auto p = s[std::size_t(i - 1)], q = s[std::size_t(i)], r = s[std::size_t(i + 1)];
        if (p.first > p.second || q.first > q.second || r.first > r.second) continue;
        // The diagonal neighbours count as well, so the narrowest of the three rows is taken in by
        // one pixel at each end. Rows 1-3, 1-3, 1-3 leave just pixel 2 in the middle row.
        out[std::size_t(i)] = {std::max({p.first, q.first, r.first}) + 1, std::min({p.second, q.second, r.second}) - 1};
    }
    return out;
}

// Division that rounds down for a positive b, where C++ rounds towards zero: floor_div(-1, 2) is
// -1 and floor_div(-3, 2) is -2.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

void draw_ellipse(Dc dc, const Rect& rect)
{
    auto* r = dc_record(dc);
    if (!r || rect.empty()) return;
    if (r->recording) {
        meta_ellipse(*r, rect);
        return;
    }
    const Spans spans = ellipse_spans(rect);
    const int n = int(spans.size());
    const int w = pen_width(*r);
    // the outline is a band of the stroke's width inside the ellipse: its
    // edge pixels, then as many rings within as the width has more pixels
    Spans inner = spans;
    // With no pen, inner stays the full ellipse and the brush fills all of it.
    if (w > 0) inner = inside_four(spans);
    // Starts at 1 because inside_four has already taken the first pixel of the width.
    for (int k = 1; k < w; ++k) inner = inside_eight(inner);
    std::vector<Rect> inside, band;
    std::vector<Point> edge;
    for (int i = 0; i < n; ++i) {
        const auto [a, b] = spans[std::size_t(i)];
        if (a > b) continue;
        const int y = rect.top + i;
        const auto [ia, ib] = inner[std::size_t(i)];
        // Spans include their last pixel and rectangles do not, hence the + 1. A row 0-4 with the
        // inside 1-3 gives the brush [1, 4) and the band [0, 1) and [4, 5).
        if (ia <= ib) {
            inside.push_back({ia, y, ib + 1, y + 1});
            if (a < ia) band.push_back({a, y, ia, y + 1});
            if (ib < b) band.push_back({ib + 1, y, b + 1, y + 1});
        } else {
            band.push_back({a, y, b + 1, y + 1});
        }
    }
    fill_with_brush(*r, inside);
    if (w == 0) return;
    const PenRecord* pen = pen_record(r->pen);
    if (pen->style == PenStyle::solid) {
        fill_rects(*r, band, pen->colour);
        return;
    }
    for (const Rect& run : band)
        for (int x = run.left; x < run.right; ++x) edge.push_back({x, run.top});
    if (w == 1) {
        stroke_pixels(*r, edge);
        return;
    }
    // a wide dotted band: blocks of a dot's length, every second one drawn
    const int d = dot_length();
    std::vector<Rect> dots;
    // A chequerboard of d by d blocks, fixed to the context's (0, 0). With d = 2, pixel (1, 1) is
    // in block (0, 0) and drawn, (2, 0) is in block (1, 0) and skipped. Rounding down matters left
    // of or above zero, where plain division would merge blocks -1 and 0 into one of double
    // length.
    for (Point p : edge)
        if ((floor_div(p.x, d) + floor_div(p.y, d)) % 2 == 0) dots.push_back({p.x, p.y, p.x + 1, p.y + 1});
    fill_rects(*r, dots, pen->colour);
}

void draw_polygon(Dc dc, const std::vector<Point>& points)
{
    auto* r = dc_record(dc);
    if (!r || points.size() < 2) return;
    if (r->recording) {
        meta_polygon(*r, points);
        return;
    }
    int top = points[0].y, bottom = points[0].y;
    for (auto p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    std::vector<Rect> rows;
    std::vector<double> xs;
    for (int y = top; y <= bottom; ++y) {
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            Point a = points[i], b = points[(i + 1) % points.size()];
            // A level edge adds no crossing, and skipping it avoids a division by zero below.
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            // An edge owns its upper end but not its lower one, so a corner where one edge ends
            // and the next goes on counts once, and the crossings come in pairs. The bottom row
            // therefore gets no fill, only the outline.
            if (y < a.y || y >= b.y) continue;
            xs.push_back(a.x + double(y - a.y) * (b.x - a.x) / double(b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // The pixels between the first and second crossing are inside, those between the second
        // and third outside, and so on. For the triangle (0, 0), (4, 4), (0, 4), row 2 crosses at
        // 0 and 2 and fills pixels 0 to 2.
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            int a = int(std::ceil(xs[i] - 1e-9)), b = int(std::floor(xs[i + 1] + 1e-9));
            if (a <= b) rows.push_back({a, y, b + 1, y + 1});
        }
    }
    fill_with_brush(*r, rows);
    std::vector<Point> edge;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Each edge leaves out its end, which the next edge starts with, so corners appear once.
        // Joining the edges in one list lets the dots of a dotted pen run on across the corners,
        // and stroking after the fill keeps the outline on top.
        auto seg = visible_line_pixels(*r, points[i], points[(i + 1) % points.size()]);
        edge.insert(edge.end(), seg.begin(), seg.end());
    }
    stroke_pixels(*r, edge);
}

void set_pixel(Dc dc, Point p, Colour c)
{
    auto* r = dc_record(dc);
    if (r && r->recording) meta_pixel(*r, p, c);
    else if (r) fill_rects(*r, {{p.x, p.y, p.x + 1, p.y + 1}}, c & 0xffffff);
}

Colour get_pixel(Dc dc, Point p)
{
    auto* r = dc_record(dc);
    Target t;
    // The failure value cannot be mistaken for a pixel, because real results are cut to 24 bits.
    if (!r || !resolve(*r, t)) return 0xffffffff;
    Point s{p.x + t.origin.x, p.y + t.origin.y};
    if (!t.clip.contains(s)) return 0xffffffff;
    // Cairo may hold drawing back, so it must be flushed before the pixels are read from memory.
    cairo_surface_flush(t.surface);
    // The stride counts bytes, so the row is found on the byte pointer before the cast to 32-bit
    // pixels.
    auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(t.surface) +
                                                       std::ptrdiff_t(s.y) * cairo_image_surface_get_stride(t.surface));
    return row[s.x] & 0xffffff;
}

namespace {

// Paints the icon with its top-left corner at p, enlarged by the factor with
// whole-pixel sampling (none at 1).
void paint_icon(Dc dc, Point p, Icon icon, double scale)
{
    auto* r = dc_record(dc);
    ensure_stock_objects();
    auto it = objects().icons.find(icon.id);
    Target t;
    if (!r || it == objects().icons.end() || !resolve(*r, t)) return;
    const Context crContext(t.surface);
    cairo_t* cr = crContext.get();
    for (const Rect& c : t.clip.rects()) cairo_rectangle(cr, c.left, c.top, c.width(), c.height());
    cairo_clip(cr);
    if (scale == 1.0) {
        cairo_set_source_surface(cr, it->second.surface.s, p.x + t.origin.x, p.y + t.origin.y);
    } else {
        // Moved first and scaled second, so that the position stays in screen pixels. The other
        // way round, an x of 10 at a factor of 2 would land at 20.
        cairo_translate(cr, p.x + t.origin.x, p.y + t.origin.y);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, it->second.surface.s, 0, 0);
        // The filter belongs to the current source, so it can only be set after the source is.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    }
    cairo_paint(cr);
    mark_screen_dirty();
}

}  // namespace

void draw_icon(Dc dc, Point p, Icon icon) { paint_icon(dc, p, icon, 1.0); }

// Only the picture grows with the display scale; p is taken as it stands, already in screen
// pixels.
void draw_icon_at_scale(Dc dc, Point p, Icon icon) { paint_icon(dc, p, icon, display_scale()); }

TextMetrics get_text_metrics(Dc dc)
{
    auto* r = dc_record(dc);
    auto* f = r ? font_record(r->font) : nullptr;
    return f ? f->metrics : TextMetrics{};
}

Size text_extent(Dc dc, const std::string& text)
{
    auto* r = dc_record(dc);
    auto* f = r ? font_record(r->font) : nullptr;
    if (!f) return {};
    // The height is the font's own, whatever the text.
    return {text_width(f->scaled, text), f->metrics.height};
}

namespace {

struct KeptTexts {
    bool on = false;
    std::vector<testing::DrawnText> texts;
};
KeptTexts& kept_texts()
{
    static KeptTexts k;
    return k;
}

}  // namespace

namespace testing {

void keep_drawn_texts(bool on)
{
    kept_texts().on = on;
    // Cleared on switching off as well as on, so the texts must be fetched before keeping is
    // turned off.
    kept_texts().texts.clear();
}

std::vector<DrawnText> drawn_texts() { return kept_texts().texts; }

}  // namespace testing

void text_out(Dc dc, Point p, const std::string& text)
{
    auto* r = dc_record(dc);
    auto* f = r ? font_record(r->font) : nullptr;
    // An empty text draws nothing, not even its background.
    if (!f || !f->scaled || text.empty()) return;
    if (r->recording) {
        // Recorded with the point as given, before the alignment below is applied to it.
        meta_text(*r, p, text);
        return;
    }
    // The alignment says which part of the text p stands for; from here on x and top are its upper
    // left corner. A text 40 wide, centred on 100, starts at 80.
    int w = text_width(f->scaled, text);
    int x = p.x;
    if (r->align & align_centre) x -= w / 2;
    else if (r->align & align_right) x -= w;
    int top = p.y;
    if (r->align & align_baseline) top -= f->metrics.ascent;
    else if (r->align & align_bottom) top -= f->metrics.height;
    // Drawn before the characters, which it would otherwise cover.
    if (r->mode == BackgroundMode::opaque)
        fill_rects(*r, {{x, top, x + w, top + f->metrics.height}}, r->background_colour);
    // Done before resolve, so a text that is clipped away entirely is kept too. Only client
    // contexts count, and the rectangle is in client coordinates.
    if (kept_texts().on && r->window && !r->memory && !r->whole_window)
        kept_texts().texts.push_back({Window{r->window}, {x, top, x + w, top + f->metrics.height}, text});
    Target t;
    if (!resolve(*r, t)) return;
    const Context crContext(t.surface);
    cairo_t* cr = crContext.get();
    for (const Rect& c : t.clip.rects()) cairo_rectangle(cr, c.left, c.top, c.width(), c.height());
    cairo_clip(cr);
    cairo_set_scaled_font(cr, f->scaled);
    Colour c = r->text_colour;
    cairo_set_source_rgb(cr, red_of(c) / 255.0, green_of(c) / 255.0, blue_of(c) / 255.0);
    // Cairo places text by its baseline, so the ascent is added to the top.
    cairo_move_to(cr, x + t.origin.x, top + f->metrics.ascent + t.origin.y);
    cairo_show_text(cr, utf8_from_bytes(text).c_str());
    mark_screen_dirty();
}

namespace {

struct TextLine {
    std::string text;
    std::size_t mark = std::string::npos;  // the byte of the underlined character
};

std::size_t next_char(const std::string& s, std::size_t i)
{
    // Steps over one byte and then over UTF-8 continuation bytes, those of the form 10xxxxxx. From
    // the start of a two-byte character at 0 the answer is 2; at the last character it is the
    // text's size.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) ++i;
    return i;
}

// Width of a line with its tabs expanded (when asked), and the pieces between tabs at their x.
int line_pieces(cairo_scaled_font_t* f, const std::string& line, int tab,
                std::vector<std::pair<int, std::string>>* pieces)
{
    int x = 0;
    std::string piece;
    for (char c : line) {
        // With tab at 0 a tab character is kept as an ordinary one.
        if (c == '\t' && tab > 0) {
            if (pieces) pieces->push_back({x, piece});
            x += text_width(f, piece);
            // Moves to the next stop, always past x: with stops every 64, an x of 10 goes to 64
            // and an x of 64 to 128.
            x = (x / tab + 1) * tab;
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    if (pieces) pieces->push_back({x, piece});
    return x + text_width(f, piece);
}

// Breaks one paragraph into lines no wider than width: after the last space
// that fits, or inside a word wider than the whole line.
void break_paragraph(cairo_scaled_font_t* f, const TextLine& para, int width, int tab, std::vector<TextLine>& out)
{
    const std::string& t = para.text;
    std::size_t begin = 0;
    while (true) {
        if (line_pieces(f, t.substr(begin), tab, nullptr) <= width) {
            // The mark is counted from the start of the whole paragraph, so it is moved to count
            // from this line: mark 7 with begin 5 becomes 2. The separate test is needed because
            // npos is greater than any begin.
            out.push_back({t.substr(begin), para.mark >= begin && para.mark != std::string::npos ? para.mark - begin
                                                                                                 : std::string::npos});
            return;
        }
        std::size_t fit = begin;  // the end of the longest run of whole words that fits
        for (std::size_t i = begin; i < t.size(); ++i) {
            if (t[i] != ' ') continue;
            if (line_pieces(f, t.substr(begin, i - begin), tab, nullptr) > width) break;
            fit = i;
        }
        std::size_t next;
        // The spaces at the break belong to neither line. If eight equally wide characters fit,
        // "one two three" gives fit = 7 and next = 8, so "one two" is followed by "three".
        if (fit > begin) {
            next = fit;
            while (next < t.size() && t[next] == ' ') ++next;
        } else {
            // a single word too wide: as many characters as fit, at least one
            fit = next_char(t, begin);
            // The first character is taken without measuring, so every round moves on and the loop
            // ends even when the width is smaller than one character.
            while (fit < t.size() && line_pieces(f, t.substr(begin, next_char(t, fit) - begin), tab, nullptr) <= width)
                fit = next_char(t, fit);
            next = fit;
        }
        std::size_t mark = para.mark >= begin && para.mark < fit ? para.mark - begin : std::string::npos;
        out.push_back({t.substr(begin, fit - begin), mark});
        // Only spaces were left after the break, so no empty line is added for them.
        if (next >= t.size()) return;
        begin = next;
    }
}

// The paragraphs of a text, with "&" marks taken out when asked.
std::vector<TextLine> paragraphs_of(const std::string& text, unsigned flags)
{
    // Starts with one line, so an empty text still counts as one line high.
    std::vector<TextLine> out(1);
    bool marked = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') continue;
        if (c == '\n') {
            // The break is dropped with nothing in its place, so "a\nb" on a single line reads
            // "ab".
            if (flags & text_single_line) continue;
            out.emplace_back();
            continue;
        }
        if ((flags & text_mnemonics) && c == '&') {
            if (i + 1 >= text.size()) continue;
            // The character after the "&" is taken literally, so "&&" gives one "&" and no mark.
            // "A && &B" becomes "A & B" with the mark at byte 4. Only the first mark in the whole
            // text is kept.
            c = text[++i];
            if (c != '&' && !marked) {
                marked = true;
                out.back().mark = out.back().text.size();
            }
        }
        out.back().text.push_back(c);
    }
    return out;
}

}  // namespace

int draw_text(Dc dc, const std::string& text, const Rect& rect, unsigned flags)
{
    auto* r = dc_record(dc);
    auto* f = r ? font_record(r->font) : nullptr;
    if (!f) return 0;
    // A stop every eight average characters. The max keeps it above 0, which line_pieces would
    // take as tabs not being expanded.
    int tab = (flags & text_expand_tabs) ? 8 * std::max(1, f->metrics.average_width) : 0;
    std::vector<TextLine> lines;
    for (TextLine& para : paragraphs_of(text, flags)) {
        if ((flags & text_word_break) && !(flags & text_single_line))
            break_paragraph(f->scaled, para, std::max(1, rect.width()), tab, lines);
        else lines.push_back(std::move(para));
    }
    int lh = f->metrics.height;
    int height = int(lines.size()) * lh;
    // Measuring leaves before anything in the context is changed or drawn, and gives the same
    // height as drawing does.
    if (flags & text_calculate) return height;
    auto saved_clip = r->user_clip;
    unsigned saved_align = r->align;
    if (!(flags & text_no_clip)) intersect_clip_rect(dc, rect);
    // text_out applies the context's alignment itself, so it is set to the top left here, as the
    // loop below works out the positions. The caller's alignment and clip are put back at the end.
    r->align = align_left | align_top;
    int y = rect.top;
    if ((flags & text_single_line) && (flags & text_vcentre)) y = rect.top + (rect.height() - lh) / 2;
    for (const TextLine& line : lines) {
        std::vector<std::pair<int, std::string>> pieces;
        int width = line_pieces(f->scaled, line.text, tab, &pieces);
        int left = rect.left;
        if (flags & text_centre) left = rect.left + (rect.width() - width) / 2;
        else if (flags & text_right) left = rect.right - width;
        for (auto& [px, s] : pieces) text_out(dc, {left + px, y}, s);
        if (line.mark != std::string::npos && line.mark < line.text.size()) {
            // The underline runs from the width of the text before the marked character to the
            // width including it. Both are measured with line_pieces, so tabs ahead of the mark
            // are counted as they were drawn.
            int x0 = line_pieces(f->scaled, line.text.substr(0, line.mark), tab, nullptr);
            int x1 = line_pieces(f->scaled, line.text.substr(0, next_char(line.text, line.mark)), tab, nullptr);
            int uy = y + f->metrics.ascent + 1;
            r = dc_record(dc);
            fill_rects(*r, {{left + x0, uy, left + x1, uy + scaled(1)}}, r->text_colour);
        }
        y += lh;
    }
    r = dc_record(dc);
    r->user_clip = saved_clip;
    r->align = saved_align;
    return height;
}

int bit_blt(Dc dest, int x, int y, int width, int height, Dc source, int source_x, int source_y)
{
    auto* d = dc_record(dest);
    auto* s = dc_record(source);
    Target td, ts;
    if (!d || !s || width <= 0 || height <= 0 || !resolve(*d, td) || !resolve(*s, ts)) return 0;
    // take a copy first: source and destination may be one surface
    Surface copy(Size{width, height});
    const Context ccContext(copy.s);
    cairo_t* cc = ccContext.get();
    // The negative offset brings the wanted source pixel to the copy's (0, 0).
    cairo_set_source_surface(cc, ts.surface, -(source_x + ts.origin.x), -(source_y + ts.origin.y));
    cairo_paint(cc);
    const Context crContext(td.surface);
    cairo_t* cr = crContext.get();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (const Rect& c : td.clip.rects()) cairo_rectangle(cr, c.left, c.top, c.width(), c.height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, copy.s, x + td.origin.x, y + td.origin.y);
    // Limits the fill to the copied area, and the clip set above limits it further to what the
    // destination may touch.
    cairo_rectangle(cr, x + td.origin.x, y + td.origin.y, width, height);
    cairo_fill(cr);
    mark_screen_dirty();
    return 1;
}

}  // namespace plat
