// Fixed metrics of the parts the layer draws around client areas. A window
// sized as client size plus these metrics (adjust_window_rect does the sum)
// has exactly that client size.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace plat {

enum class Metric {
    caption_height,        // the caption bar
    border_width,          // the frame of a bordered, captioned or dialog-framed window without sizing frame
    sizing_frame_width,    // the frame of a window with sizing frame
    scroll_bar_thickness,  // height of a horizontal bar, width of a vertical one
    client_edge_width,     // the sunken client edge
    static_edge_width,
    menu_bar_height,  // the menu bar of a top-level window with a menu
    screen_width,
    screen_height
};

int system_metric(Metric m);

// Widths of the non-client parts around the client area for a style, without scroll bars.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
Insets frame_insets(std::uint32_t style, std::uint32_t ex_style);
// The window rectangle that gives the client rectangle for these styles.
Rect adjust_window_rect(const Rect& client, std::uint32_t style, std::uint32_t ex_style);

}  // namespace plat
