// Device contexts: drawing into a window (inside or outside painting) or into a
// bitmap (memory context). Coordinates are the window's client pixels, or the
// bitmap's; nothing is anti-aliased but text.
//
// Pixel convention (see geometry.h): a rectangle (l, t, r, b) covers pixels
// l..r-1 x t..b-1.
//   fill_rect           fills exactly those pixels with the brush.
//   draw_rectangle      outlines them with the pen (columns l and r-1, rows t and
//                       b-1) and fills the inside with the brush.
//   draw_ellipse        the ellipse inscribed in those pixels, outlined and filled alike.
//   line_to             draws from the current position to the point, the end point
//                       excluded (so consecutive segments touch without overlap).
//   draw_polygon        fills the pixels whose centres lie inside the polygon through
//                       the vertices' pixel centres (alternate rule), then outlines it.
// A pen's width is in the 96-dots-per-inch design's pixels: at the desktop's
// scale a line is drawn with squares scaled(width) pixels wide, and the
// outlines of rectangles and ellipses are bands that wide inside them.
// Dotted pens draw dots and gaps each scaled(1) pixels long (every second
// pixel at scale 1), starting with the line's first.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/geometry.h"
#include "platform/handles.h"
#include "platform/text_settings.h"

namespace plat {

struct PaintInfo {
    Dc dc;
    Rect area;  // bounds of what needs painting (client coordinates)
    bool erased = false;
};
// Starts painting: the context is clipped to the update region, the background is
// erased through msg::erase_background when asked for, and the window is validated.
Dc begin_paint(Window w, PaintInfo& info);
void end_paint(Window w, const PaintInfo& info);
// A context for the client area outside painting (clipped to what is visible).
Dc get_dc(Window w);
int release_dc(Window w, Dc dc);
// A context that draws into a bitmap once one is selected (a 1 x 1 bitmap until then).
Dc create_memory_dc();
// Memory contexts, and recording contexts (metafile.h) given up unclosed.
int delete_dc(Dc dc);

// Selection answers the object selected before.
Pen select_pen(Dc dc, Pen p);
Brush select_brush(Dc dc, Brush b);
Font select_font(Dc dc, Font f);
Bitmap select_bitmap(Dc dc, Bitmap b);  // memory contexts only
Palette select_palette(Dc dc, Palette p);
int realize_palette(Dc dc);  // true colour: nothing to map, answers 0

Colour set_text_colour(Dc dc, Colour c);
Colour set_background_colour(Dc dc, Colour c);
// Opaque text fills its box with the background colour (text_settings.h).
BackgroundMode set_background_mode(Dc dc, BackgroundMode m);

// Text alignment: one horizontal and one vertical flag (text_settings.h).
unsigned set_text_align(Dc dc, unsigned flags);

// Clipping, in the context's coordinates, on top of what the window allows.
int set_clip_rect(Dc dc, const Rect& r);
int intersect_clip_rect(Dc dc, const Rect& r);
int remove_clip(Dc dc);

Point move_to(Dc dc, Point p);  // answers the old current position
void line_to(Dc dc, Point p);
void fill_rect(Dc dc, const Rect& r, Brush b);
void draw_rectangle(Dc dc, const Rect& r);
void draw_ellipse(Dc dc, const Rect& r);
void draw_polygon(Dc dc, const std::vector<Point>& points);
void set_pixel(Dc dc, Point p, Colour c);
Colour get_pixel(Dc dc, Point p);  // 0xffffffff outside the target
void draw_icon(Dc dc, Point p, Icon icon);
// The icon drawn for 96 dots per inch at the desktop's scale: each pixel
// repeated, without blur (as draw_icon at scale 1).
void draw_icon_at_scale(Dc dc, Point p, Icon icon);

// Text in the selected font. text_out draws one line at the reference point given
// by the alignment; opaque mode fills the text's box with the background colour.
void text_out(Dc dc, Point p, const std::string& text);
Size text_extent(Dc dc, const std::string& text);
TextMetrics get_text_metrics(Dc dc);

// Draws text in a rectangle: lines split at line feeds (or one line), tabs expanded
// to stops every 8 average character widths, horizontal alignment and, for a single
// line, vertical centring; clipped to the rectangle. Answers the height drawn.
//   text_word_break  lines also break between words to fit the rectangle's width
//                    (a word wider than the rectangle breaks between characters);
//                    the spaces at a break are not drawn
//   text_calculate   draws nothing: answers the height the text would take
//   text_mnemonics   "&" marks the next character, which is underlined; "&&" is "&"
// A line wider than the rectangle is cut at the end away from its alignment (a
// right-aligned line loses its start, a left-aligned one its end).
enum : unsigned {
    text_left = 0,
    text_centre = 1,
    text_right = 2,
    text_vcentre = 4,
    text_single_line = 8,
    text_expand_tabs = 16,
    text_no_clip = 32,
    text_word_break = 64,
    text_calculate = 128,
    text_mnemonics = 256
};
int draw_text(Dc dc, const std::string& text, const Rect& r, unsigned flags);

// Copies a block of pixels from one context to another.
int bit_blt(Dc dest, int x, int y, int width, int height, Dc source, int source_x, int source_y);

}  // namespace plat
