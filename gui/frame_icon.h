#pragma once
#include <string>

// The program's icon in the desktop's icon theme, as the build draws it into
// the program folder (and an install puts it among the desktop's icons).
std::string KagThemeIconPath(const std::string& programDir, int size);
// Gives the frame's desktop window the program's icon at every size drawn;
// a size that cannot be read is left out.
void KagSetFrameIcon(const std::string& programDir);
