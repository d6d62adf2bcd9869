#pragma once
// The font files every window's text is drawn with.
#include <string>
#include <vector>

namespace plat {

// The files the program reads its fonts from: the build's own font folder
// ($SORVEX_FONT_DIR when set and not empty), sans and mono, regular and bold.
std::vector<std::string> font_files();

// Whether text can be drawn: the regular sans face is read from its file, or,
// when that cannot be read, from the one fontconfig offers in its place.
bool fonts_readable();

}  // namespace plat
