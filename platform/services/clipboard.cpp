/*
 * Keeps one process-wide clipboard state and routes each operation to the in-process store, to the
 * connected desktop's hooks, or to both. Text lives in one place at a time: with a desktop
 * connected it is written to and read from there, otherwise the store holds it. Pictures are
 * stored here in either case, and a PNG or SVG copy is handed to a desktop that takes data.
 * Emptying, setting and getting need a successful open first, and an injected fault makes its step
 * refuse as if the clipboard were closed.
 */
#include "platform/services/clipboard.h"

#include "platform/services/text_utf8.h"

#include <cairo.h>

#include <bitset>
#include <cstring>
#include <optional>

namespace plat {
namespace {

constexpr const char* kPngType = "image/png";
constexpr const char* kSvgType = "image/svg+xml";

struct ClipboardState {
    bool open = false;
    std::optional<std::string> text;
    std::optional<ClipboardBitmap> bitmap;
    std::optional<ClipboardMetafile> metafile;
    std::bitset<8> faults;
    DesktopClipboard desktop;
};

ClipboardState& state()
{
    static ClipboardState s;
    return s;
}

// put_text alone decides where text lives. The other hooks are tested one by one where they are
// used, since the plain SDL connection supplies no put_data, serve or disconnect.
bool desktop_connected() { return static_cast<bool>(state().desktop.put_text); }

// The step may go ahead: the clipboard is open and the step is not failing.
bool allowed(ClipboardFault fault) { return state().open && !state().faults.test(static_cast<std::size_t>(fault)); }

template <typename T>
bool copy_out(ClipboardFault fault, const std::optional<T>& stored, T& out)
{
    // On a refusal the caller's value is left as it was. On success it gets a copy, so the same
    // content can be pasted again.
    if (!allowed(fault) || !stored) return false;
    out = *stored;
    return true;
}

}  // namespace

bool clipboard_open()
{
    ClipboardState& s = state();
    // Opens do not nest: a second one is refused, so a single close is enough to end the first.
    if (s.open || s.faults.test(static_cast<std::size_t>(ClipboardFault::Open))) return false;
    s.open = true;
    return true;
}

bool clipboard_close()
{
    if (!state().open) return false;
    state().open = false;
    return true;
}

bool clipboard_empty()
{
    if (!allowed(ClipboardFault::Empty)) return false;
    ClipboardState& s = state();
    s.text.reset();
    s.bitmap.reset();
    s.metafile.reset();
    // An empty text and empty bytes withdraw what the desktop was offered. The hooks' results are
    // ignored, so emptying succeeds once the store is cleared.
    if (desktop_connected()) s.desktop.put_text(std::string());
    if (s.desktop.put_data) {
        s.desktop.put_data(kPngType, {});
        s.desktop.put_data(kSvgType, {});
    }
    return true;
}

bool clipboard_set_text(std::string_view text)
{
    if (!allowed(ClipboardFault::SetText)) return false;
    // "ab", a NUL and "cd" give "ab". Without a NUL, find returns npos and substr keeps the whole
    // text.
    std::string plain(text.substr(0, text.find('\0')));
    ClipboardState& s = state();
    // With a desktop the store's text is not touched, and the result is the desktop's own.
    if (desktop_connected()) return s.desktop.put_text(utf8_from_bytes(plain));
    s.text = std::move(plain);
    return true;
}

bool clipboard_set_bitmap(ClipboardBitmap bitmap)
{
    // The signs are checked before the product, because a negative size would turn into a huge
    // unsigned number. A 3 x 2 bitmap needs exactly 6 pixels; 0 x 0 with no pixels passes, and its
    // empty PNG withdraws the form from the desktop.
    if (!allowed(ClipboardFault::SetBitmap) || bitmap.width < 0 || bitmap.height < 0 ||
        bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height))
        return false;
    ClipboardState& s = state();
    // The PNG is made before the move below takes the pixels away.
    if (s.desktop.put_data) s.desktop.put_data(kPngType, clipboard_png_of(bitmap));
    s.bitmap = std::move(bitmap);
    return true;
}

bool clipboard_set_metafile(ClipboardMetafile metafile)
{
    if (!allowed(ClipboardFault::SetMetafile)) return false;
    ClipboardState& s = state();
    if (s.desktop.put_data)
        s.desktop.put_data(kSvgType, std::vector<unsigned char>(metafile.svg.begin(), metafile.svg.end()));
    s.metafile = std::move(metafile);
    return true;
}

bool clipboard_has(ClipboardFormat format)
{
    const ClipboardState& s = state();
    switch (format) {
    case ClipboardFormat::Text:
        // Text is asked of the desktop, where another program may have changed it; the pictures
        // below are answered from the store even with a desktop connected.
        if (desktop_connected()) return s.desktop.has_text && s.desktop.has_text();
        return s.text.has_value();
    case ClipboardFormat::Bitmap: return s.bitmap.has_value();
    case ClipboardFormat::EnhMetafile: return s.metafile.has_value();
    }
    return false;
}

bool clipboard_get_text(std::string& text)
{
    if (!desktop_connected()) return copy_out(ClipboardFault::GetText, state().text, text);
    if (!allowed(ClipboardFault::GetText) || !state().desktop.get_text) return false;
    std::string got;
    if (!state().desktop.get_text(got)) return false;
    // The text may come from another program, so it gets the same cut at the first NUL and the
    // same UTF-8 conversion as text going out.
    text = utf8_from_bytes(got.substr(0, got.find('\0')));
    return true;
}

bool clipboard_get_bitmap(ClipboardBitmap& bitmap)
{
    return copy_out(ClipboardFault::GetBitmap, state().bitmap, bitmap);
}

bool clipboard_get_metafile(ClipboardMetafile& metafile)
{
    return copy_out(ClipboardFault::GetMetafile, state().metafile, metafile);
}

void clipboard_connect_desktop(DesktopClipboard desktop) { state().desktop = std::move(desktop); }

void clipboard_disconnect_desktop()
{
    // The hook must run before the assignment below drops it, as it is what releases the desktop's
    // resources.
    if (state().desktop.disconnect) state().desktop.disconnect();
    state().desktop = DesktopClipboard{};
}

void clipboard_serve_desktop()
{
    if (state().desktop.serve) state().desktop.serve();
}

std::vector<unsigned char> clipboard_png_of(const ClipboardBitmap& bitmap)
{
    std::vector<unsigned char> png;
    if (bitmap.width <= 0 || bitmap.height <= 0) return png;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.width, bitmap.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    if (data) {
        // Cairo's stride may be larger than width x 4, so rows are copied one at a time. RGB24
        // keeps each pixel in 32 bits with the top byte unused, which matches 0x00RRGGBB.
        for (int y = 0; y < bitmap.height; ++y)
            std::memcpy(data + std::ptrdiff_t(y) * stride,
                        bitmap.pixels.data() + std::size_t(y) * std::size_t(bitmap.width),
                        std::size_t(bitmap.width) * 4);
        // Cairo must be told that the pixels were changed directly, outside its own drawing calls.
        cairo_surface_mark_dirty(s);
        const auto append = [](void* out, const unsigned char* bytes, unsigned int n) {
            auto* v = static_cast<std::vector<unsigned char>*>(out);
            v->insert(v->end(), bytes, bytes + n);
            return CAIRO_STATUS_SUCCESS;
        };
        // Output written before a failure is dropped, so the caller gets a whole PNG or nothing.
        if (cairo_surface_write_to_png_stream(s, append, &png) != CAIRO_STATUS_SUCCESS) png.clear();
    }
    cairo_surface_destroy(s);
    return png;
}

void clipboard_inject_fault(ClipboardFault fault, bool failing)
{
    state().faults.set(static_cast<std::size_t>(fault), failing);
}

void clipboard_reset()
{
    ClipboardState& s = state();
    // The hooks are set aside while the state is replaced; otherwise the reset would drop the
    // connection without calling its disconnect.
    DesktopClipboard desktop = std::move(s.desktop);
    s = ClipboardState{};
    s.desktop = std::move(desktop);
}

}  // namespace plat
