// A cursor's picture at the desktop's scale, as a screen shows it.
#pragma once

#include "platform/screen.h"

namespace plat::detail {

// The picture of a cursor drawn for 96 dots per inch at a scale: each pixel
// repeated (no blur), and the hot spot on the middle of the block its own
// pixel became. A stock shape, or a picture the scale leaves as it is, comes
// back unchanged.
CursorImage cursor_at_scale(const CursorImage& c, double scale);

}  // namespace plat::detail
