// Stretches of one colour along a row or a column of a window's client area
// as the composed screen shows it: what a band, an edge or a block is made
// of, measured as a user's eye would measure it.
#pragma once

#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/handles.h"
#include "tests/platform/scaled_layer.h"

namespace pixel_runs {

struct Stretch {
    plat::Colour colour;
    int from, to;  // [from, to)
    int length() const { return to - from; }
};

inline std::vector<Stretch> StretchesOf(const std::vector<plat::Colour>& line, int origin = 0)
{
    std::vector<Stretch> runs;
    for (int i = 0; i < int(line.size()); ++i) {
        if (runs.empty() || runs.back().colour != line[std::size_t(i)])
            runs.push_back({line[std::size_t(i)], origin + i, origin + i});
        runs.back().to = origin + i + 1;
    }
    return runs;
}

// Row y of the window from column x1 to x2 (exclusive).
inline std::vector<Stretch> RowOf(plat::Window w, int y, int x1, int x2)
{
    const layer_test::ScreenShot shot;
    std::vector<plat::Colour> line;
    for (int x = x1; x < x2; ++x) line.push_back(shot.at(w, {x, y}));
    return StretchesOf(line, x1);
}

// Column x of the window from row y1 to y2 (exclusive).
inline std::vector<Stretch> ColumnOf(plat::Window w, int x, int y1, int y2)
{
    const layer_test::ScreenShot shot;
    std::vector<plat::Colour> line;
    for (int y = y1; y < y2; ++y) line.push_back(shot.at(w, {x, y}));
    return StretchesOf(line, y1);
}

// "B0-2 .2-5 ..." for a failure's message: black, white, light grey, other.
inline std::string Describe(const std::vector<Stretch>& runs)
{
    std::string text;
    for (const Stretch& r : runs) {
        const char c = r.colour == plat::rgb(0, 0, 0)         ? 'B'
                       : r.colour == plat::rgb(255, 255, 255) ? 'W'
                       : r.colour == plat::rgb(192, 192, 192) ? '.'
                       : r.colour == plat::rgb(128, 128, 128) ? 'g'
                                                              : '?';
        text += std::string(1, c) + std::to_string(r.from) + "-" + std::to_string(r.to) + " ";
    }
    return text;
}

}  // namespace pixel_runs
