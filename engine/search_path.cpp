/*
 * Opens a file for reading from the first place that has it: the name as given, then the folder in
 * SORVEX_USERDIR, then the one in SORVEX_SYSDIR.
 */
#include "engine/search_path.h"

#include <cstdlib>

namespace {

std::FILE* OpenInFolderOf(const char* variable, const char* name)
{
    const char* folder = std::getenv(variable);
    // Without this test an empty variable would make the path "/name", in the root folder.
    if (!folder || !*folder) return nullptr;
    const std::string path = std::string(folder) + "/" + name;
    return std::fopen(path.c_str(), "r");
}

} // namespace

std::FILE* OpenSearchedFile(const char* name)
{
    if (!name) return nullptr;
    if (std::FILE* file = std::fopen(name, "r")) return file;
    if (std::FILE* file = OpenInFolderOf("SORVEX_USERDIR", name)) return file;
    return OpenInFolderOf("SORVEX_SYSDIR", name);
}
