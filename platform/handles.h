// Handles of the platform layer: small ids that fail harmlessly once the
// object behind them is gone (every call taking a stale handle does nothing
// and answers 0, false or an empty value).
#pragma once

#include <compare>
#include <cstdint>

namespace plat {

template <typename Tag>
struct Handle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend auto operator<=>(const Handle&, const Handle&) = default;
};

struct WindowTag {};
struct DcTag {};
struct PenTag {};
struct BrushTag {};
struct FontTag {};
struct BitmapTag {};
struct PaletteTag {};
struct CursorTag {};
struct IconTag {};

using Window = Handle<WindowTag>;
using Dc = Handle<DcTag>;
using Pen = Handle<PenTag>;
using Brush = Handle<BrushTag>;
using Font = Handle<FontTag>;
using Bitmap = Handle<BitmapTag>;
using Palette = Handle<PaletteTag>;
using Cursor = Handle<CursorTag>;
using Icon = Handle<IconTag>;

}  // namespace plat
