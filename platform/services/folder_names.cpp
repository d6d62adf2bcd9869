/*
 * Collects names in readdir's order, "." and ".." included; a null stream gives an empty list.
 */
#include "platform/services/folder_names.h"

#include <memory>

namespace plat {

std::vector<std::string> take_folder_names(DIR* dir)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
    std::vector<std::string> names;
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    return names;
}

}  // namespace plat
