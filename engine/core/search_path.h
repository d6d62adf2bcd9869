#pragma once
// Opening text files for reading along the search path: the name as given,
// then in the folder named by SORVEX_USERDIR, then in the one named by
// SORVEX_SYSDIR (each tried only when set and not empty).
#include <cstdio>
#include <string>

// The open file (for reading), or null when every try failed or the name is
// null or empty. Only a regular file (or a link to one) is opened, without
// blocking; a name that is there but is no regular file (a folder, a device,
// a FIFO) ends the search, as a file that cannot be read does.
std::FILE* OpenSearchedFile(const char* name);
inline std::FILE* OpenSearchedFile(const std::string& name) { return OpenSearchedFile(name.c_str()); }
