// The stock pointer shapes. The cursor calls (cursor.h) hand them out and the
// screens (screen.h) show them, so they stand apart from either.
#pragma once

namespace plat {

enum class StockCursor { arrow, wait, ibeam, cross, size_we, size_ns, size_nwse, size_nesw, size_all };

}  // namespace plat
