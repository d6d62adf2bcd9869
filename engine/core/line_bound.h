#pragma once
// The longest line the text readers take. Lines are read whole, so a file
// of one endless line (a few gigabytes of one value, say) would be read into
// memory before anything could refuse it. No file the system writes, and no
// table a user keeps, comes near this; a file with a longer line is refused
// before its first line is read.
#include <cstddef>
#include <cstdio>

inline constexpr std::size_t kMostLineBytes = std::size_t{16} << 20;
// The same figure in megabytes, for the message that names it.
inline constexpr int kMostLineMegabytes = static_cast<int>(kMostLineBytes >> 20);
// "The file is not read: one of its lines is longer than %d MB ..."
inline constexpr int kMsgLineTooLong = 4180;

// 1 when no line of the file (its bytes up to each line feed) is longer than
// the bound; 0 otherwise, or when it cannot be read. The file is read from
// its start and left at its start.
int LinesWithinBound(std::FILE* file);
