/*
 * Clears a folder of files that ended sessions left behind. Each name goes through ever closer
 * tests: its pattern, then owner, kind and age without opening it, and last a lock on the opened
 * file, which shows that nobody holds it. A file must pass them all to be unlinked.
 */
#include "platform/services/stale_files.h"

#include "platform/services/folder_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ctime>
#include <string>
#include <vector>

namespace plat {
namespace {

bool is_letter_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::vector<std::string> names_in(int folder_fd)
{
    std::vector<std::string> names;
    // fdopendir takes over the descriptor it is given, so it gets a duplicate and folder_fd stays
    // the caller's. The duplicate shares its read position, hence the rewind.
    const int fd = ::dup(folder_fd);
    if (fd < 0) return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    ::rewinddir(dir);
    return take_folder_names(dir);
}

bool is_stale(const struct stat& info, time_t now, long older_than)
{
    // The comparison is strict: with now at 1000000 and older_than at 86400, a file changed at
    // 913600 stays and one changed at 913599 is stale.
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_mtime + older_than < now;
}

// Removes the file when it is still the one looked at, no session holds it
// and keep does not spare it.
void remove_if_unheld(int folder_fd, const std::string& name, const struct stat& seen,
                      const std::function<bool(const std::string&)>& keep)
{
    const int fd = ::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {};
    // The name may have passed to another file since the first look, so device and inode must
    // match. keep is asked last, with the lock already held.
    if (::fstat(fd, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && !(keep && keep(name)))
        ::unlinkat(folder_fd, name.c_str(), 0);
    ::close(fd);
}

}  // namespace

bool is_made_name(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kUniqueNameLength || name.substr(0, prefix.size()) != prefix) return false;
    for (const char c : name.substr(prefix.size()))
        if (!is_letter_or_digit(c)) return false;
    return true;
}

void remove_stale_files(int folder_fd, std::string_view prefix, const std::function<bool(const std::string&)>& keep,
                        long older_than)
{
    const time_t now = std::time(nullptr);
    for (const std::string& name : names_in(folder_fd)) {
        if (!is_made_name(name, prefix)) continue;
        struct stat info {};
        if (::fstatat(folder_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && is_stale(info, now, older_than))
            remove_if_unheld(folder_fd, name, info, keep);
    }
}

}  // namespace plat
