#pragma once
// The names the documents are shown and typed by, which the network's and
// the pattern set's commands both take: a path's base name and extension,
// and the pattern set's base name that the main window's title shows beside
// the network's.
#include <string>

// Base name of the pattern set shown in titles.
extern std::string gPatternBaseName;

// The base name of a path: after its last "\" or "/", without the text from
// its last point on (a point only as the first character is kept).
std::string DocumentBaseName(const std::string& path);
// The text after the last point of the name, or its last 3 characters when
// that is longer than 3 (or there is no point), a to z in capitals.
std::string GetFileExtensionUpper(const std::string& name);
