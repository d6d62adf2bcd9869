/*
 * Turns PNG files into plain ARGB pixels and passes such pictures to the open screen as the
 * program's icon. Reading needs no screen; setting without one does nothing.
 */
#include "platform/frame_icon.h"

#include <cairo.h>

#include <algorithm>

#include "platform/detail/state.h"

namespace plat {

bool read_icon_picture(const std::string& path, IconPicture& out)
{
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // cairo answers an error surface, not null, for a file it cannot read. A PNG without alpha
    // loads in another format and is refused; out is then left as it was.
    const bool read = cairo_surface_status(png) == CAIRO_STATUS_SUCCESS &&
                      cairo_image_surface_get_format(png) == CAIRO_FORMAT_ARGB32;
    if (read) {
        cairo_surface_flush(png);
        const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
        // Rows are stepped by the stride in bytes, which may exceed 4 * w; the output has no
        // padding.
        const int stride = cairo_image_surface_get_stride(png);
        const unsigned char* data = cairo_image_surface_get_data(png);
        out.size = {w, h};
        out.argb.assign(std::size_t(w) * std::size_t(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // cairo holds the colour premultiplied by its alpha; the desktop wants it plain
                const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride)[x];
                const std::uint32_t a = p >> 24;
                // Divides the alpha out, rounded: c = 64 at a = 128 gives (16320 + 64) / 128 =
                // 128. Zero alpha gives 0 instead of a division by zero, and the cap stops a
                // colour above its alpha from spilling into the next channel.
                auto plain = [a](std::uint32_t c) { return a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
                out.argb[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                    a << 24 | plain((p >> 16) & 255) << 16 | plain((p >> 8) & 255) << 8 | plain(p & 255);
            }
    }
    cairo_surface_destroy(png);
    return read;
}

void set_frame_icon(const std::vector<IconPicture>& pictures)
{
    if (detail::state().screen) detail::state().screen->set_icon(pictures);
}

}  // namespace plat
