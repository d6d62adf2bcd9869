#include "engine/core/search_path.h"

#include <cstdlib>

#include "platform/services/regular_file.h"

namespace {

// The regular file at path, or null; `missing` tells whether nothing is
// there, so that the search goes on. A folder, device or FIFO of that name
// ends the search: the user named it, and it is not a file to read.
std::FILE* OpenRegular(const std::string& path, bool& missing)
{
    const plat::RegularFile opened = plat::open_regular_file(path);
    missing = opened.status == plat::RegularFileStatus::missing;
    return opened.file;
}

}  // namespace

std::FILE* OpenSearchedFile(const char* name)
{
    if (!name || !*name) return nullptr;
    bool missing = false;
    if (std::FILE* file = OpenRegular(name, missing)) return file;
    for (const char* variable : {"SORVEX_USERDIR", "SORVEX_SYSDIR"}) {
        if (!missing) return nullptr;
        const char* folder = std::getenv(variable);
        if (!folder || !*folder) continue;
        if (std::FILE* file = OpenRegular(std::string(folder) + "/" + name, missing)) return file;
    }
    return nullptr;
}
