/*
 * Turns the built-in rows into platform cursors and accelerator tables, looked up by name; cursors
 * are cached, tables are built anew on each call.
 */
#include "gui/resources.h"

#include <map>
#include <string>
#include <vector>

plat::Cursor KagLoadCursor(const char* name)
{
    static std::map<std::string, plat::Cursor> made;
    const std::string wanted = name ? name : "";
    if (auto it = made.find(wanted); it != made.end()) return it->second;
    for (const KagCursorPicture* p = gCursorPictures; p->name; ++p) {
        if (wanted != p->name) continue;
        const std::vector<std::uint32_t> pixels(p->argb, p->argb + p->width * p->height);
        const plat::Cursor c = plat::create_cursor(p->width, p->height, pixels, {p->hotX, p->hotY});
        // Only a cursor that was really made is cached; after a failure the caller gets the arrow
        // and the next call tries again.
        if (c) made[wanted] = c;
        return c ? c : plat::stock_cursor(plat::StockCursor::arrow);
    }
    return plat::stock_cursor(plat::StockCursor::arrow);
}

plat::AcceleratorTable KagLoadAccelerators(const char* name)
{
    plat::AcceleratorTable table;
    const std::string wanted = name ? name : "";
    // Matching rows keep their order.
    for (const KagAcceleratorRow* r = gAcceleratorRows; r->table; ++r)
        if (wanted == r->table) table.push_back({unsigned(r->key), r->alt != 0, r->ctrl != 0, r->id});
    return table;
}
