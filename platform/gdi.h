// Drawing objects: pens, brushes, fonts, bitmaps, palettes and icons.
// Objects a program creates are deleted with delete_object; stock objects
// cannot be deleted. Fonts come from fixed font files; their sizes are pixels:
// "Helv" and "Helvetica" (and any other face) are Liberation Sans,
// "Courier" is Liberation Mono; weights from 600 up use the bold file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_scale.h"
#include "platform/geometry.h"
#include "platform/handles.h"

namespace plat {


enum class PenStyle { solid, dotted, null };
// width: in the design's pixels at 96 dots per inch (dc.h draws it at the scale).
Pen create_pen(PenStyle style, int width, Colour colour);
Brush create_solid_brush(Colour colour);

enum class StockObject { white, black, grey, light_grey, null };
Pen stock_pen(StockObject which);  // grey pens are solid 1-pixel pens too
Brush stock_brush(StockObject which);

struct FontSpec {
    std::string face;
    int height = 0;  // below 0: character height in pixels; above 0: cell height; 0: 12 pixels
    int weight = 400;
};
Font create_font(const FontSpec& spec);
enum class StockFont { system, fixed };  // "Helv" -11 and "Courier" -13
Font stock_font(StockFont which);

struct TextMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;  // height - character height
    int external_leading = 0;
    int average_width = 0;  // (width of "A".."Z" "a".."z" / 26 + 1) / 2
    int max_width = 0;
};
TextMetrics font_metrics(Font f);

// Bitmaps hold opaque pixels; a new bitmap is black.
Bitmap create_bitmap(int width, int height);
Size bitmap_size(Bitmap b);
// 0x00RRGGBB, or 0xffffffff outside the bitmap.
Colour bitmap_pixel(Bitmap b, int x, int y);

// On a true-colour screen a palette only keeps its entries; colours draw as given.
Palette create_palette(const std::vector<Colour>& entries);
std::vector<Colour> palette_entries(Palette p);

// Icons: pictures with transparency. From a PNG file or from 0xAARRGGBB pixels.
Icon load_icon_png(const std::string& path);
Icon create_icon(int width, int height, const std::vector<std::uint32_t>& argb);
enum class StockIcon { application, exclamation };
Icon stock_icon(StockIcon which);
Size icon_size(Icon i);

int delete_object(Pen p);
int delete_object(Brush b);
int delete_object(Font f);
int delete_object(Bitmap b);
int delete_object(Palette p);
int delete_object(Icon i);

}  // namespace plat
