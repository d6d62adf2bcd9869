// The drawing records of a recording context (metafile.h), made by the
// drawing functions of dc.cpp when the context they draw on records.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace plat::detail {

struct DcRecord;

struct MetaPen {
    PenStyle style = PenStyle::solid;
    int width = 1;
    Colour colour = 0;
    bool operator==(const MetaPen&) const = default;
};

struct MetaBrush {
    bool null = false;
    Colour colour = 0;
    bool operator==(const MetaBrush&) const = default;
};

struct MetaFont {
    std::string face;
    int height = 0;  // as in FontSpec
    int weight = 400;
    bool operator==(const MetaFont&) const = default;
};

struct MetaOp {
    enum class Kind { line, rectangle, ellipse, polygon, pixel, text } kind = Kind::line;
    MetaPen pen;                // line, rectangle, ellipse, polygon (a fill has the null pen)
    MetaBrush brush;            // rectangle, ellipse, polygon
    std::vector<Point> points;  // line: its two ends; polygon: its vertices
    Rect rect;                  // rectangle, ellipse; text: the box it takes
    Point at;                   // pixel, text: the reference point
    Colour colour = 0;          // pixel
    MetaFont font;              // text
    Colour text_colour = 0, background = 0xffffff;
    bool opaque = true;
    unsigned align = 0;         // the align_* flags (text_settings.h)
    std::string text;           // the context's bytes
    std::vector<int> advances;  // pixels per character of text
    int ascent = 0, em = 0;     // text: the font's ascent and character height in pixels
};

struct MetaRecording {
    bool enhanced = false;
    std::string path;  // empty: memory
    bool has_frame = false;
    Rect frame;  // hundredths of a millimetre
    std::string description;
    Size reference_pixels;
    Size reference_mm;
    std::vector<MetaOp> ops;
};

// Each records one drawing call on the context (its pen, brush, font, text
// settings and clipping as they are now).
void meta_line(const DcRecord& dc, Point a, Point b);
// Cuts the segment a-b (b excluded, as line_to draws) to the clip rectangle
// (Liang and Barsky); false when nothing of it is inside.
bool clip_segment(const Rect& clip, Point& a, Point& b);
void meta_fill(const DcRecord& dc, const Rect& r, Colour c);
void meta_rectangle(const DcRecord& dc, const Rect& r);
void meta_ellipse(const DcRecord& dc, const Rect& r);
void meta_polygon(const DcRecord& dc, const std::vector<Point>& points);
void meta_pixel(const DcRecord& dc, Point p, Colour c);
void meta_text(const DcRecord& dc, Point p, const std::string& text);

// The smallest rectangle holding the points' pixels.
Rect points_bounds(const std::vector<Point>& points);
// The pixels one record covers; the whole drawing's extent, from (0, 0)
// since the pictures' painters place their parts from there.
Rect op_bounds(const MetaOp& op);
Rect drawing_bounds(const MetaRecording& rec);

// The files' bytes.
std::vector<unsigned char> wmf_bytes(const MetaRecording& rec);
std::vector<unsigned char> emf_bytes(const MetaRecording& rec);
// The same picture as an SVG document, for programs that take no metafile.
std::string svg_text(const MetaRecording& rec);

}  // namespace plat::detail
