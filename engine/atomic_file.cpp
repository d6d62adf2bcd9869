#include "engine/atomic_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/services/atomic_file.h"

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether a new file can take the place of `path`, so that a save that
// cannot succeed is refused when it opens rather than when it ends.
bool CanReplace(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || ::access(path.c_str(), W_OK) != 0))
        return false;
    return ::access(FolderOf(path).c_str(), W_OK | X_OK) == 0;
}

// The permissions of the file being replaced, or those a freshly created
// file would have had.
mode_t ModeFor(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Makes the rename itself durable; the data is safe whatever this gives.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

int AtomicFileStream::Open(const std::string& destination)
{
    if (file_ || destination.empty() || destination.back() == '/') return 0;
    plat::ignore_file_size_signal();
    // A save through a symbolic link replaces the file it leads to.
    const std::string path = plat::save_target(destination);
    if (!CanReplace(path)) return 0;
    std::string pattern = FolderOf(path) + "/.sorvex-save-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return 0;
    file_ = ::fdopen(fd, "w+b");
    if (!file_) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return 0;
    }
    path_ = path;
    tempPath_ = pattern;
    failed_ = false;
    return 1;
}

int AtomicFileStream::Commit()
{
    if (!file_) return 0;
    const int fd = ::fileno(file_);
    bool ok = !failed_ && std::ferror(file_) == 0 && std::fflush(file_) == 0;
    // Permissions are kept where the folder's file system allows it.
    if (ok) static_cast<void>(::fchmod(fd, ModeFor(path_)));
    ok = ok && ::fsync(fd) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    ok = ok && ::rename(tempPath_.c_str(), path_.c_str()) == 0;
    if (ok) SyncFolder(FolderOf(path_));
    else ::unlink(tempPath_.c_str());
    tempPath_.clear();
    failed_ = false;
    return ok ? 1 : 0;
}

void AtomicFileStream::Discard()
{
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
    failed_ = false;
}
