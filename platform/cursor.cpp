// Cursors: stock shapes and pictures, shown by the screen.
#include "platform/cursor.h"

#include <algorithm>
#include <map>

#include "platform/detail/cursor_scale.h"
#include "platform/detail/state.h"
#include "platform/display_scale.h"

namespace plat {
namespace detail {

namespace {

struct CursorTable {
    std::map<std::uint32_t, CursorImage> images;
    std::uint32_t next = 100;  // ids below are the stock shapes
};

CursorTable& table()
{
    static CursorTable t;
    return t;
}

const CursorImage* image_of(Cursor c)
{
    static std::map<std::uint32_t, CursorImage> stock;
    if (c.id >= 1 && c.id <= 9) {
        auto& img = stock[c.id];
        img.stock = true;
        img.shape = StockCursor(c.id - 1);
        return &img;
    }
    auto it = table().images.find(c.id);
    return it == table().images.end() ? nullptr : &it->second;
}

}  // namespace

namespace {

// Where the pixel `at` of a side `from` long lies on the side made `to` long
// by repeating pixels: the middle of the block of those that show it (the
// pixels i with i * from / to == at).
int middle_of_block(int at, int from, int to)
{
    at = std::clamp(at, 0, from - 1);
    const int first = (at * to + from - 1) / from, last = ((at + 1) * to + from - 1) / from - 1;
    return std::clamp((first + last) / 2, 0, to - 1);
}

}  // namespace

CursorImage cursor_at_scale(const CursorImage& c, double scale)
{
    const int w = scaled(c.width, scale), h = scaled(c.height, scale);
    if (c.stock || (w == c.width && h == c.height) || c.argb.size() != std::size_t(c.width) * std::size_t(c.height))
        return c;
    CursorImage out = c;
    out.width = w, out.height = h;
    out.argb.assign(std::size_t(w) * std::size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.argb[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                c.argb[std::size_t(y * c.height / h) * std::size_t(c.width) + std::size_t(x * c.width / w)];
    out.hot_spot = {middle_of_block(c.hot_spot.x, c.width, w), middle_of_block(c.hot_spot.y, c.height, h)};
    return out;
}

void apply_cursor(Cursor c)
{
    auto& st = state();
    if (!image_of(c) || st.cursor == c) return;
    st.cursor = c;
    if (st.screen) st.screen->show_cursor(*image_of(c));
}

}  // namespace detail

Cursor stock_cursor(StockCursor which) { return Cursor{std::uint32_t(which) + 1}; }

Cursor create_cursor(int width, int height, const std::vector<std::uint32_t>& argb, Point hot_spot)
{
    if (width <= 0 || height <= 0 || argb.size() != std::size_t(width) * std::size_t(height)) return {};
    auto& t = detail::table();
    CursorImage img;
    img.stock = false;
    img.width = width;
    img.height = height;
    img.argb = argb;
    img.hot_spot = hot_spot;
    std::uint32_t id = t.next++;
    t.images.emplace(id, std::move(img));
    return Cursor{id};
}

Cursor set_cursor(Cursor c)
{
    Cursor old = detail::state().cursor;
    detail::apply_cursor(c);
    return old;
}

Cursor get_cursor() { return detail::state().cursor; }

bool is_stock_cursor(Cursor c, StockCursor which) { return c == stock_cursor(which); }

}  // namespace plat
