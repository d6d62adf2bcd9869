// Records behind pens, brushes, fonts, bitmaps, palettes, icons and device contexts.
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <optional>

#include "platform/detail/region.h"
#include "platform/detail/state.h"
#include "platform/gdi.h"
#include "platform/text_settings.h"

namespace plat::detail {

struct MetaRecording;

struct PenRecord {
    PenStyle style = PenStyle::solid;
    int width = 1;
    Colour colour = 0;
};

struct BrushRecord {
    bool null = false;
    Colour colour = 0;
};

struct FontRecord {
    FontSpec spec;
    cairo_scaled_font_t* scaled = nullptr;
    TextMetrics metrics;
};

struct BitmapRecord {
    Surface surface;
};

struct IconRecord {
    Surface surface;  // ARGB32
};

struct DcRecord {
    std::uint32_t window = 0;  // window contexts
    bool paint = false;
    bool memory = false;
    bool whole_window = false;      // coordinates from the window's top-left corner (non-client drawing)
    std::uint32_t bitmap = 0;       // memory contexts: the selected bitmap (0: own 1 x 1 picture)
    Region base_clip;               // window contexts: what may be drawn, in top-level surface coordinates
    std::optional<Rect> user_clip;  // context coordinates
    std::uint32_t pen = 0, brush = 0, font = 0, palette = 0;
    Colour text_colour = 0, background_colour = 0xffffff;
    BackgroundMode mode = BackgroundMode::opaque;
    unsigned align = 0;
    Point position;
    std::shared_ptr<MetaRecording> recording;  // recording contexts (metafile.h): what is drawn is recorded
};

struct Objects {
    std::map<std::uint32_t, PenRecord> pens;
    std::map<std::uint32_t, BrushRecord> brushes;
    std::map<std::uint32_t, FontRecord> fonts;
    std::map<std::uint32_t, BitmapRecord> bitmaps;
    std::map<std::uint32_t, std::vector<Colour>> palettes;
    std::map<std::uint32_t, IconRecord> icons;
    std::map<std::uint32_t, DcRecord> dcs;
    Surface one_pixel{Size{1, 1}};
    std::uint32_t next = 100;  // ids below are stock objects
};

Objects& objects();
void ensure_stock_objects();
const PenRecord* pen_record(std::uint32_t id);
const BrushRecord* brush_record(std::uint32_t id);
FontRecord* font_record(std::uint32_t id);
DcRecord* dc_record(Dc dc);
// A context over the non-client part of a window (window coordinates); release with release_dc.
Dc make_nonclient_dc(WindowRecord& w);

// Fonts (fonts.cpp): a scaled font for the description, owned by the caller.
cairo_scaled_font_t* make_scaled_font(const FontSpec& spec, TextMetrics& metrics);
int text_width(cairo_scaled_font_t* f, const std::string& text);

}  // namespace plat::detail
