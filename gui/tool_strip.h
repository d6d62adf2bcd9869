#pragma once
// The frame's tool strip: the tool buttons placed on the frame itself, in
// the pixel places the GUI definition gives them. A frame too narrow for the
// whole strip wraps it: the groups (buttons that stand next to each other)
// that no longer fit go to a further row, so that no button is out of reach.
// The band of rows lies above the MDI client.

#include <vector>

// Height of one row of the band, and of the band with one row.
inline constexpr int kToolRowPitch = 26;
inline constexpr int kToolBandHeight = 25;

// Where a button goes: its layout place moved left by shift and down by row rows.
struct KagToolPlace {
    int x = 0, y = 0;
    int row = 0;
};
// The places of the frame's tool buttons, in record order, for a frame
// client area width pixels wide; rows is how many rows the band needs (at least 1).
struct KagToolLayout {
    int rows = 1;
    // one per tool button on the frame, in record order
    struct Item {
        int record = 0;  // index in gKagParameters
        KagToolPlace place;
    };
    std::vector<Item> items;
};
KagToolLayout KagToolStripLayout(int width);
// Moves the frame's tool buttons to their places for that width; answers the
// height of the band they need (the MDI client starts there).
int KagLayoutToolStrip(int width);
