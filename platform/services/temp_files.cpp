#include "platform/services/temp_files.h"

#include "platform/services/environment.h"
#include "platform/services/paths.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

bool temp_folder(std::string& folder) {
    folder = env_value("TMPDIR");
    if (folder.empty()) folder = "/tmp";
    // Names made now must stay valid when the program later changes its folder.
    if (!make_absolute(folder)) {
        folder.clear();
        return false;
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        folder.clear();
        return false;
    }
    return true;
}

bool make_temp_file(std::string_view prefix, std::string& path) {
    path.clear();
    std::string folder;
    if (prefix.find('/') != std::string_view::npos || prefix.find('\0') != std::string_view::npos ||
        !temp_folder(folder))
        return false;
    std::string name = folder + (folder == "/" ? "" : "/");
    name.append(prefix);
    name += "XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) return false;
    if (::close(fd) != 0) {
        ::unlink(buffer.data());
        return false;
    }
    path.assign(buffer.data());
    return true;
}

}  // namespace plat
