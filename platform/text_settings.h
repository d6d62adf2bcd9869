// How a context places text: its background mode and its alignment flags. The
// drawing calls (dc.h) set them, and each context's record and each recorded
// drawing keep them, so they stand apart from the calls.
#pragma once

namespace plat {

enum class BackgroundMode { opaque, transparent };

// Text alignment: one horizontal and one vertical flag.
enum : unsigned {
    align_left = 0,
    align_centre = 1,
    align_right = 2,
    align_top = 0,
    align_bottom = 4,
    align_baseline = 8
};

}  // namespace plat
