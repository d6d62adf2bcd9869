// Pointer cursors: the stock shapes and the program's own pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/handles.h"
#include "platform/stock_cursor.h"

namespace plat {

Cursor stock_cursor(StockCursor which);
// A picture of width x height pixels, 0xAARRGGBB each, row by row, with the hot spot.
Cursor create_cursor(int width, int height, const std::vector<std::uint32_t>& argb, Point hot_spot);
// Answers the previous cursor. The class cursor of a window replaces it when the
// pointer moves over the window's client area.
Cursor set_cursor(Cursor c);
Cursor get_cursor();
// Which stock shape a cursor is (arrow for pictures).
bool is_stock_cursor(Cursor c, StockCursor which);

}  // namespace plat
