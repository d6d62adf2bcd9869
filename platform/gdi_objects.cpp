// Pens, brushes, fonts, bitmaps, palettes and icons.
#include <cstring>

#include "platform/detail/objects.h"
#include "platform/gdi.h"

namespace plat {
namespace detail {

// Keeps pens, brushes, fonts, bitmaps, palettes and icons in tables keyed by id; the handle a
// caller holds carries only that id, and each call looks the record up again. Ids up to
// stock_count are reserved for stock objects, which ensure_stock_objects makes on first need.
// Created objects take their ids from one counter shared by all kinds, which must stay above
// stock_count because deleting and resetting tell the two groups apart by that limit. Pixels are
// held in cairo image surfaces, so code touching them directly brackets its access with cairo's
// flush and mark-dirty calls.
Objects& objects()
{
    static Objects o;
    return o;
}

namespace {

// One id for each StockObject value. Fonts and icons fill only ids 1 and 2, but the same limit
// guards their tables too.
constexpr std::uint32_t stock_count = 5;

// The id is the enum value plus one: id 3 becomes StockObject 2, grey, and gives 128, 128, 128.
// The null object has no colour of its own and gets 0.
Colour stock_colour(std::uint32_t id)
{
    switch (StockObject(id - 1)) {
    case StockObject::white: return rgb(255, 255, 255);
    case StockObject::black: return rgb(0, 0, 0);
    case StockObject::grey: return rgb(128, 128, 128);
    case StockObject::light_grey: return rgb(192, 192, 192);
    case StockObject::null: return 0;
    }
    return 0;
}

void put_font(std::uint32_t id, const FontSpec& spec)
{
    FontRecord rec;
    rec.spec = spec;
    rec.scaled = make_scaled_font(spec, rec.metrics);
    objects().fonts[id] = rec;
}

// The system font's height at the desktop's scale.
int system_font_height() { return -scaled(11); }

// The system and fixed fonts at the desktop's scale.
void put_stock_fonts()
{
    // Negative heights ask for character height rather than cell height, and the scale is read at
    // the moment of the call.
    put_font(1, FontSpec{"Helv", system_font_height(), 400});
    put_font(2, FontSpec{"Courier", -scaled(13), 400});
}

// A 32 x 32 picture drawn by the layer (the program's own icons are files).
Surface draw_stock_icon(StockIcon which)
{
    Surface s(Size{32, 32}, CAIRO_FORMAT_ARGB32);
    cairo_t* cr = cairo_create(s.s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (which == StockIcon::exclamation) {
        cairo_move_to(cr, 16, 1);
        cairo_line_to(cr, 31, 30);
        cairo_line_to(cr, 1, 30);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 0);
        // The path is kept after filling so that the stroke below outlines the same triangle.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // The bar and the dot of the mark, still in the black set for the outline.
        cairo_rectangle(cr, 15, 10, 3, 12);
        cairo_rectangle(cr, 15, 24, 3, 3);
        cairo_fill(cr);
    } else {
        cairo_rectangle(cr, 2, 2, 28, 28);
        cairo_set_source_rgb(cr, 0, 0, 0.5);
        cairo_fill(cr);
        cairo_rectangle(cr, 6, 8, 20, 16);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // Finishes pending drawing before anyone reads the surface's pixels.
    cairo_surface_flush(s.s);
    return s;
}

}  // namespace

void ensure_stock_objects()
{
    auto& o = objects();
    // Pen 1 stands for the whole set: everything below is made together, and reset_objects keeps
    // the stock entries, so this test stays true from then on.
    if (o.pens.count(1)) return;
    for (std::uint32_t id = 1; id <= stock_count; ++id) {
        bool null = StockObject(id - 1) == StockObject::null;
        o.pens[id] = PenRecord{null ? PenStyle::null : PenStyle::solid, 1, stock_colour(id)};
        o.brushes[id] = BrushRecord{null, stock_colour(id)};
    }
    put_stock_fonts();
    o.icons[1] = IconRecord{draw_stock_icon(StockIcon::application)};
    o.icons[2] = IconRecord{draw_stock_icon(StockIcon::exclamation)};
}

// Makes the stock objects first, so a stock id resolves even when nothing has been created yet.
// The pointer leads into the table and must not be kept past the object's deletion.
const PenRecord* pen_record(std::uint32_t id)
{
    ensure_stock_objects();
    auto it = objects().pens.find(id);
    return it == objects().pens.end() ? nullptr : &it->second;
}

const BrushRecord* brush_record(std::uint32_t id)
{
    ensure_stock_objects();
    auto it = objects().brushes.find(id);
    return it == objects().brushes.end() ? nullptr : &it->second;
}

FontRecord* font_record(std::uint32_t id)
{
    ensure_stock_objects();
    auto it = objects().fonts.find(id);
    return it == objects().fonts.end() ? nullptr : &it->second;
}

// Drops what the program created and keeps the stock objects. The id counter is not set back, so a
// handle from before the reset cannot come to name a newer object.
void reset_objects()
{
    auto& o = objects();
    for (auto it = o.fonts.begin(); it != o.fonts.end();) {
        if (it->first > stock_count) {
            // The record holds a plain cairo pointer, so the reference has to be given up before
            // the entry is erased.
            if (it->second.scaled) cairo_scaled_font_destroy(it->second.scaled);
            it = o.fonts.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(o.pens, [](const auto& p) { return p.first > stock_count; });
    std::erase_if(o.brushes, [](const auto& p) { return p.first > stock_count; });
    std::erase_if(o.icons, [](const auto& p) { return p.first > stock_count; });
    o.bitmaps.clear();
    o.palettes.clear();
    o.dcs.clear();
}

}  // namespace detail

using namespace detail;

// A width below 1 becomes 1, and the top byte of the colour is cut off: 0xff102030 is kept as
// 0x102030.
Pen create_pen(PenStyle style, int width, Colour colour)
{
    ensure_stock_objects();
    std::uint32_t id = objects().next++;
    objects().pens[id] = PenRecord{style, std::max(1, width), colour & 0xffffff};
    return Pen{id};
}

Brush create_solid_brush(Colour colour)
{
    ensure_stock_objects();
    std::uint32_t id = objects().next++;
    objects().brushes[id] = BrushRecord{false, colour & 0xffffff};
    return Brush{id};
}

// Adding one leaves id 0 free to mean no pen: white, value 0, is id 1 and light_grey, value 3, is
// id 4.
Pen stock_pen(StockObject which)
{
    ensure_stock_objects();
    return Pen{std::uint32_t(which) + 1};
}

Brush stock_brush(StockObject which)
{
    ensure_stock_objects();
    return Brush{std::uint32_t(which) + 1};
}

Font create_font(const FontSpec& spec)
{
    ensure_stock_objects();
    FontRecord rec;
    rec.spec = spec;
    rec.scaled = make_scaled_font(spec, rec.metrics);
    // No id is used up and no record stored when the font cannot be made.
    if (!rec.scaled) return {};
    std::uint32_t id = objects().next++;
    objects().fonts[id] = rec;
    return Font{id};
}

// A change of scale replaces the records under the same ids 1 and 2, so stock handles obtained
// earlier then name the fonts at the new size.
Font stock_font(StockFont which)
{
    ensure_stock_objects();
    // a screen opened at another scale since they were made
    if (objects().fonts[1].spec.height != system_font_height()) put_stock_fonts();
    return Font{which == StockFont::system ? 1u : 2u};
}

TextMetrics font_metrics(Font f)
{
    auto* r = font_record(f.id);
    return r ? r->metrics : TextMetrics{};
}

Bitmap create_bitmap(int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    BitmapRecord rec{Surface(Size{width, height})};
    // Cairo reports a failed surface, for instance one too large, through its status and not
    // through a null pointer.
    if (cairo_surface_status(rec.surface.s) != CAIRO_STATUS_SUCCESS) return {};
    // Clears by stride because a row may be padded beyond its pixels.
    std::memset(cairo_image_surface_get_data(rec.surface.s), 0,
                std::size_t(cairo_image_surface_get_stride(rec.surface.s)) * std::size_t(height));
    cairo_surface_mark_dirty(rec.surface.s);
    std::uint32_t id = objects().next++;
    objects().bitmaps.emplace(id, std::move(rec));
    return Bitmap{id};
}

Size bitmap_size(Bitmap b)
{
    auto it = objects().bitmaps.find(b.id);
    return it == objects().bitmaps.end() ? Size{} : it->second.surface.size();
}

Colour bitmap_pixel(Bitmap b, int x, int y)
{
    auto it = objects().bitmaps.find(b.id);
    if (it == objects().bitmaps.end()) return 0xffffffff;
    cairo_surface_t* s = it->second.surface.s;
    Size sz = it->second.surface.size();
    if (x < 0 || y < 0 || x >= sz.width || y >= sz.height) return 0xffffffff;
    cairo_surface_flush(s);
    // The stride counts bytes, so the row is found on the byte pointer before x counts 32-bit
    // pixels.
    auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                       std::ptrdiff_t(y) * cairo_image_surface_get_stride(s));
    // Masking keeps a real pixel apart from the failure answer: white comes back as 0x00ffffff,
    // never 0xffffffff.
    return row[x] & 0xffffff;
}

Palette create_palette(const std::vector<Colour>& entries)
{
    std::uint32_t id = objects().next++;
    objects().palettes[id] = entries;
    return Palette{id};
}

std::vector<Colour> palette_entries(Palette p)
{
    auto it = objects().palettes.find(p.id);
    return it == objects().palettes.end() ? std::vector<Colour>{} : it->second;
}

Icon load_icon_png(const std::string& path)
{
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        // Even a failed load returns a surface object that has to be released.
        cairo_surface_destroy(png);
        return {};
    }
    Size sz{cairo_image_surface_get_width(png), cairo_image_surface_get_height(png)};
    IconRecord rec{Surface(sz, CAIRO_FORMAT_ARGB32)};
    cairo_t* cr = cairo_create(rec.surface.s);
    // Copies colour and opacity as they are instead of blending them, whatever pixel format the
    // PNG was loaded in.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(png);
    ensure_stock_objects();
    std::uint32_t id = objects().next++;
    objects().icons.emplace(id, std::move(rec));
    return Icon{id};
}

Icon create_icon(int width, int height, const std::vector<std::uint32_t>& argb)
{
    // The pixels must come row by row and fill the picture exactly; any other count gives no icon.
    if (width <= 0 || height <= 0 || argb.size() != std::size_t(width) * std::size_t(height)) return {};
    IconRecord rec{Surface(Size{width, height}, CAIRO_FORMAT_ARGB32)};
    cairo_surface_flush(rec.surface.s);
    unsigned char* data = cairo_image_surface_get_data(rec.surface.s);
    int stride = cairo_image_surface_get_stride(rec.surface.s);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = argb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            std::uint32_t a = p >> 24;
            // cairo keeps colours multiplied by their opacity
            auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            std::uint32_t pre = (a << 24) | (mul((p >> 16) & 255) << 16) | (mul((p >> 8) & 255) << 8) | mul(p & 255);
            reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride)[x] = pre;
        }
    cairo_surface_mark_dirty(rec.surface.s);
    ensure_stock_objects();
    std::uint32_t id = objects().next++;
    objects().icons.emplace(id, std::move(rec));
    return Icon{id};
}

Icon stock_icon(StockIcon which)
{
    ensure_stock_objects();
    return Icon{which == StockIcon::application ? 1u : 2u};
}

Size icon_size(Icon i)
{
    ensure_stock_objects();
    auto it = objects().icons.find(i.id);
    return it == objects().icons.end() ? Size{} : it->second.surface.size();
}

namespace {
template <typename Map>
int erase_owned(Map& m, std::uint32_t id)
{
    // Also turns away id 0, the empty handle.
    if (id <= stock_count) return 0;
    return m.erase(id) ? 1 : 0;
}
}  // namespace

int delete_object(Pen p) { return erase_owned(objects().pens, p.id); }
int delete_object(Brush b) { return erase_owned(objects().brushes, b.id); }
// Does not go through erase_owned because the cairo font must be released along with the record.
int delete_object(Font f)
{
    if (f.id <= stock_count) return 0;
    auto it = objects().fonts.find(f.id);
    if (it == objects().fonts.end()) return 0;
    if (it->second.scaled) cairo_scaled_font_destroy(it->second.scaled);
    objects().fonts.erase(it);
    return 1;
}
int delete_object(Bitmap b)
{
    // a bitmap selected into a memory context stays until that context lets it go
    for (auto& [id, dc] : objects().dcs)
        if (dc.bitmap == b.id) return 0;
    return objects().bitmaps.erase(b.id) ? 1 : 0;
}
// Palettes have no stock entries, so no id range is held back here.
int delete_object(Palette p) { return objects().palettes.erase(p.id) ? 1 : 0; }
int delete_object(Icon i) { return erase_owned(objects().icons, i.id); }

}  // namespace plat
