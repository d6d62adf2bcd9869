#include "platform/services/clipboard.h"

#include "platform/services/text_utf8.h"

#include <bitset>
#include <optional>

namespace plat {
namespace {

struct ClipboardState {
    bool open = false;
    std::optional<std::string> text;
    std::optional<ClipboardBitmap> bitmap;
    std::optional<ClipboardMetafile> metafile;
    std::bitset<8> faults;
    DesktopClipboard desktop;
};

ClipboardState& state() {
    static ClipboardState s;
    return s;
}

bool desktop_connected() { return static_cast<bool>(state().desktop.put_text); }

// The step may go ahead: the clipboard is open and the step is not failing.
bool allowed(ClipboardFault fault) {
    return state().open && !state().faults.test(static_cast<std::size_t>(fault));
}

template <typename T>
bool copy_out(ClipboardFault fault, const std::optional<T>& stored, T& out) {
    if (!allowed(fault) || !stored) return false;
    out = *stored;
    return true;
}

}  // namespace

bool clipboard_open() {
    ClipboardState& s = state();
    if (s.open || s.faults.test(static_cast<std::size_t>(ClipboardFault::Open))) return false;
    s.open = true;
    return true;
}

bool clipboard_close() {
    if (!state().open) return false;
    state().open = false;
    return true;
}

bool clipboard_empty() {
    if (!allowed(ClipboardFault::Empty)) return false;
    ClipboardState& s = state();
    s.text.reset();
    s.bitmap.reset();
    s.metafile.reset();
    if (desktop_connected()) s.desktop.put_text(std::string());
    return true;
}

bool clipboard_set_text(std::string_view text) {
    if (!allowed(ClipboardFault::SetText)) return false;
    std::string plain(text.substr(0, text.find('\0')));
    ClipboardState& s = state();
    if (desktop_connected()) return s.desktop.put_text(utf8_from_bytes(plain));
    s.text = std::move(plain);
    return true;
}

bool clipboard_set_bitmap(ClipboardBitmap bitmap) {
    if (!allowed(ClipboardFault::SetBitmap) || bitmap.width < 0 || bitmap.height < 0 ||
        bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height))
        return false;
    state().bitmap = std::move(bitmap);
    return true;
}

bool clipboard_set_metafile(ClipboardMetafile metafile) {
    if (!allowed(ClipboardFault::SetMetafile)) return false;
    state().metafile = std::move(metafile);
    return true;
}

bool clipboard_has(ClipboardFormat format) {
    const ClipboardState& s = state();
    switch (format) {
    case ClipboardFormat::Text:
        if (desktop_connected()) return s.desktop.has_text && s.desktop.has_text();
        return s.text.has_value();
    case ClipboardFormat::Bitmap: return s.bitmap.has_value();
    case ClipboardFormat::EnhMetafile: return s.metafile.has_value();
    }
    return false;
}

bool clipboard_get_text(std::string& text) {
    if (!desktop_connected()) return copy_out(ClipboardFault::GetText, state().text, text);
    if (!allowed(ClipboardFault::GetText) || !state().desktop.get_text) return false;
    std::string got;
    if (!state().desktop.get_text(got)) return false;
    text = utf8_from_bytes(got.substr(0, got.find('\0')));
    return true;
}

bool clipboard_get_bitmap(ClipboardBitmap& bitmap) {
    return copy_out(ClipboardFault::GetBitmap, state().bitmap, bitmap);
}

bool clipboard_get_metafile(ClipboardMetafile& metafile) {
    return copy_out(ClipboardFault::GetMetafile, state().metafile, metafile);
}

void clipboard_connect_desktop(DesktopClipboard desktop) { state().desktop = std::move(desktop); }

void clipboard_disconnect_desktop() { state().desktop = DesktopClipboard{}; }

void clipboard_inject_fault(ClipboardFault fault, bool failing) {
    state().faults.set(static_cast<std::size_t>(fault), failing);
}

void clipboard_reset() {
    ClipboardState& s = state();
    DesktopClipboard desktop = std::move(s.desktop);
    s = ClipboardState{};
    s.desktop = std::move(desktop);
}

}  // namespace plat
