#pragma once
// The clipboard's data store. It holds at most one text, one bitmap and one
// enhanced metafile. As on the classic desktop it must be opened before it is
// emptied, written or read, and closed afterwards; opening it while it is
// open fails. Text is UTF-8 and, like the classic plain-text format, ends at
// its first NUL byte. Bitmaps and metafiles are kept within the process for
// the workbench's own paste. Once a desktop is connected (the sdl screen does
// this at start-up), text is put on and taken from the desktop's clipboard
// instead of the store, and pictures are offered to it as well.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class ClipboardFormat { Text, Bitmap, EnhMetafile };

struct ClipboardBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // rows from the top, 0x00RRGGBB like the layer's colours
};

struct ClipboardMetafile {
    std::vector<unsigned char> bytes;  // the enhanced metafile as a file holds it
    std::string svg;                   // the same picture as an SVG document (empty: none), for the desktop
};

bool clipboard_open();
bool clipboard_close();
// Removes every format (on the desktop too); the clipboard must be open.
bool clipboard_empty();

// Each replaces its format; the clipboard must be open. A bitmap whose pixel
// count is not width x height is refused.
bool clipboard_set_text(std::string_view text);
bool clipboard_set_bitmap(ClipboardBitmap bitmap);
bool clipboard_set_metafile(ClipboardMetafile metafile);

// Whether the format is there; the clipboard need not be open.
bool clipboard_has(ClipboardFormat format);

// Each gives a copy of its format; false when the clipboard is not open or the
// format is not there.
bool clipboard_get_text(std::string& text);
bool clipboard_get_bitmap(ClipboardBitmap& bitmap);
bool clipboard_get_metafile(ClipboardMetafile& metafile);

// The desktop's clipboard. Text goes out as valid UTF-8. Where the desktop
// takes other forms too (put_data), a bitmap goes out as a PNG image
// ("image/png") and a metafile as its SVG document ("image/svg+xml"), beside
// the text; empty bytes withdraw a form. serve answers the desktop's requests
// (the message loop calls clipboard_serve_desktop while it takes input).
struct DesktopClipboard {
    std::function<bool(const std::string& text)> put_text;
    std::function<bool(std::string& text)> get_text;  // false: no text there
    std::function<bool()> has_text;
    std::function<bool(const std::string& type, std::vector<unsigned char> bytes)> put_data;
    std::function<void()> serve;
    std::function<void()> disconnect;
};
void clipboard_connect_desktop(DesktopClipboard desktop);
void clipboard_disconnect_desktop();
void clipboard_serve_desktop();

// A bitmap as the bytes of a PNG file (empty when it cannot be encoded).
std::vector<unsigned char> clipboard_png_of(const ClipboardBitmap& bitmap);

// For tests: a failing step refuses until it is cleared.
enum class ClipboardFault { Open, Empty, SetText, SetBitmap, SetMetafile, GetText, GetBitmap, GetMetafile };
void clipboard_inject_fault(ClipboardFault fault, bool failing = true);
// Closes and empties the store and clears every fault; a connected desktop stays.
void clipboard_reset();

}  // namespace plat
