#include "platform/services/paths.h"

#include <unistd.h>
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

}  // namespace plat
