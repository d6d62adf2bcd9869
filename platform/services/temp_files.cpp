/*
 * Makes temporary files, keeps them marked as in use, and finds or sweeps those that earlier
 * sessions left. The mark is a flock on a descriptor kept open in gHeld; the next make_temp_file
 * closes the descriptors of files deleted in between. Sweeping and taking leftovers ask for an
 * exclusive lock, which a locked file refuses. A taken leftover carries its descriptor in a
 * LeftoverFile, not in gHeld. The shared state is plain globals, with no locking between threads.
 */
#include "platform/services/temp_files.h"

#include "platform/services/environment.h"
#include "platform/services/folder_names.h"
#include "platform/services/paths.h"
#include "platform/services/stale_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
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
// Entries are added but not erased, so a name stays known after its file is gone. A pointer from
// held_entry is good only until the next push_back, which may move the entries.
std::vector<HeldFile> gHeld;

// Compares device and inode, as the name may by now belong to a different file. A path that no
// longer exists gives false.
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
    // A slash would lead out of the folder, and a zero byte would cut the name short before its
    // Xs, since mkostemp reads a C string.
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

void remove_stale_temp_files(std::string_view prefix, bool (*keep)(const std::string& path))
{
    std::string folder;
    if (!temp_folder(folder)) return;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    std::function<bool(const std::string&)> spare;
    // The sweep hands over bare names, while keep expects full ones. folder can be captured by
    // reference because spare is used only during the call below.
    if (keep) spare = [&folder, keep](const std::string& name) { return keep(folder + "/" + name); };
    remove_stale_files(fd, prefix, spare);
    ::close(fd);
}

// other is left with -1, so its destructor closes nothing; otherwise one descriptor would be
// closed twice, as vector growth and sorting both move these objects.
LeftoverFile::LeftoverFile(LeftoverFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), changed_(other.changed_)
{
}

LeftoverFile& LeftoverFile::operator=(LeftoverFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        changed_ = other.changed_;
    }
    return *this;
}

// Closing only ends the hold; the file itself stays and can be taken again later.
LeftoverFile::~LeftoverFile()
{
    if (fd_ >= 0) ::close(fd_);
}

void LeftoverFile::remove()
{
    if (fd_ < 0) return;
    // The test comes before the close because the open descriptor keeps the inode from being
    // reused for another file.
    if (same_file(path_, fd_)) ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

// Unlike the sweep, this asks for no minimum age. flock belongs to each separate open of a file,
// so one that this session has locked itself is passed over as well.
std::vector<LeftoverFile> take_leftover_temp_files(std::string_view prefix)
{
    std::vector<LeftoverFile> found;
    std::string folder;
    if (!temp_folder(folder)) return found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return found;
    for (const std::string& name : take_folder_names(dir)) {
        if (!is_made_name(name.c_str(), prefix)) continue;
        const std::string path = folder + (folder == "/" ? "" : "/") + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        // A lock that cannot be had now is that of a live session.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
            ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        found.emplace_back(path, fd, static_cast<long long>(info.st_mtime));
    }
    std::sort(found.begin(), found.end(),
              [](const LeftoverFile& a, const LeftoverFile& b) { return a.changed() > b.changed(); });
    return found;
}

}  // namespace plat
