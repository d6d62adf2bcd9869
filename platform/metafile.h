// Recording device contexts: what is drawn on them is kept as drawing
// records and written out, when the context is closed, as a Windows metafile
// (WMF, with the placeable header that gives its size at 96 dots per inch)
// or as an enhanced metafile (EMF), so that other programs can open the
// picture. Coordinates are pixels. Clipping set on the context is applied
// to the records as they are made (a line is cut, a fill shrinks, a shape
// wholly outside is left out), so that every reader shows the same picture.
// Bitmaps and icons are not recorded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/handles.h"

namespace plat {

// A Windows metafile context; recorded into memory, or to the named file
// when the context is closed.
Dc create_metafile_dc(const std::string& path);
// An enhanced metafile context. frame: the picture's frame in hundredths of
// a millimetre (none: the drawing's bounds at the reference's resolution);
// description: the text stored in the header, with its NULs (may be empty).
// reference: the context whose device the picture is made for (none: the
// screen).
Dc create_enh_metafile_dc(Dc reference, const Rect* frame, const std::string& path, std::string_view description);

// Closes a metafile context: its bytes as a file holds them, after writing
// them to the file it was made for (atomically: an old file stays whole
// until the new one is complete). None when dc is no metafile context of
// that kind or the file cannot be written; the context is gone either way.
std::optional<std::vector<unsigned char>> close_metafile(Dc dc);
// An enhanced metafile's closing may give the same picture as an SVG document
// too (svg not null), for the desktop's programs that take no metafile.
std::optional<std::vector<unsigned char>> close_enh_metafile(Dc dc, std::string* svg = nullptr);

// The device behind a context: the screen's size in pixels and, at 96 dots
// per inch, in millimetres.
enum class DeviceCap { horz_size, vert_size, horz_res, vert_res };
int device_caps(Dc dc, DeviceCap cap);

}  // namespace plat
