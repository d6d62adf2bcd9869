#include "platform/services/temp_files.h"

#include "platform/services/environment.h"
#include "platform/services/paths.h"
#include "platform/services/stale_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat {
namespace {

// The files this session made, each open with a lock while it is there. A
// name whose file was removed keeps its entry (fd -1): its user may make the
// file anew under the same name, and the hold then follows it.
struct HeldFile {
    std::string path;
    int fd;
};
std::vector<HeldFile> gHeld;

bool same_file(const std::string& path, int fd)
{
    struct stat named {
    }, open{};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

// Lets go of the files their users removed since (they delete them by name).
void release_removed_files()
{
    for (HeldFile& held : gHeld)
        if (held.fd >= 0 && !same_file(held.path, held.fd)) {
            ::close(held.fd);
            held.fd = -1;
        }
}

std::string gFault;

void note_fault(const std::string& folder, int error)
{
    gFault = (folder.empty() ? std::string("(the current folder)") : folder) + ": " + std::strerror(error);
}

HeldFile* held_entry(const std::string& path)
{
    for (HeldFile& held : gHeld)
        if (held.path == path) return &held;
    return nullptr;
}

}  // namespace

bool temp_folder(std::string& folder)
{
    folder = env_value("TMPDIR");
    if (folder.empty()) folder = "/tmp";
    const std::string named = folder;
    // Names made now must stay valid when the program later changes its folder.
    if (!make_absolute(folder)) {
        note_fault(named, errno);
        folder.clear();
        return false;
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    struct stat st {};
    const bool found = ::stat(folder.c_str(), &st) == 0;
    if (!found || !S_ISDIR(st.st_mode)) {
        note_fault(folder, found ? ENOTDIR : errno);
        folder.clear();
        return false;
    }
    return true;
}

bool make_temp_file(std::string_view prefix, std::string& path)
{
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
    release_removed_files();
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) {
        note_fault(folder, errno);
        return false;
    }
    gFault.clear();
    path.assign(buffer.data());
    ::flock(fd, LOCK_SH | LOCK_NB);
    gHeld.push_back({path, fd});
    return true;
}

const std::string& temp_file_fault() { return gFault; }

bool is_temp_file_name(const std::string& path) { return held_entry(path) != nullptr; }

void hold_replaced_temp_file(const std::string& path, int fd)
{
    HeldFile* held = held_entry(path);
    if (!held) {
        ::close(fd);
        return;
    }
    if (held->fd >= 0) ::close(held->fd);
    held->fd = fd;
}

void remove_stale_temp_files(std::string_view prefix)
{
    std::string folder;
    if (!temp_folder(folder)) return;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    remove_stale_files(fd, prefix);
    ::close(fd);
}

}  // namespace plat
