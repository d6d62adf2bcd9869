/*
 * Turns relative names into absolute ones and creates chains of folders from the top down, with
 * plain POSIX calls.
 */
#include "platform/services/paths.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

namespace plat {

bool make_absolute(std::string& path)
{
    if (!path.empty() && path.front() == '/') return true;
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here)) return false;
    path = std::string(here) + "/" + path;
    return true;
}

bool make_private_folders(const std::string& folder)
{
    if (folder.empty()) return false;
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        // For "/a/b" this tries "/a", then "/a/b". EEXIST passes for a plain file too, so the stat
        // below decides whether a folder is really there.
        if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (end == std::string::npos) break;
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace plat
