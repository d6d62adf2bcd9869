// Cursors: stock shapes and pictures, shown by the screen.
#include "platform/cursor.h"

#include <map>

#include "platform/detail/state.h"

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
