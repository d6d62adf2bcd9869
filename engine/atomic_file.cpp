#include "engine/atomic_file.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The permissions the destination gets: those of the file it replaces, or
// those a freshly created file would have had.
mode_t ModeFor(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

int AtomicFileWriter::Open(const std::string& path)
{
    if (file_ || path.empty()) return 0;
    std::string pattern = FolderOf(path) + "/.sorvex-save-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return 0;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return 0;
    }
    file_ = file;
    path_ = path;
    tempPath_ = pattern;
    failed_ = false;
    return 1;
}

int AtomicFileWriter::Write(const void* data, std::size_t size)
{
    if (!file_ || failed_) return 0;
    if (size && std::fwrite(data, 1, size, file_) != size) {
        failed_ = true;
        return 0;
    }
    return 1;
}

int AtomicFileWriter::Commit()
{
    if (!file_) return 0;
    bool ok = !failed_ && std::ferror(file_) == 0 && std::fflush(file_) == 0;
    // Permissions are kept where the folder's file system allows it.
    if (ok) (void)::fchmod(::fileno(file_), ModeFor(path_));
    ok = ok && ::fsync(::fileno(file_)) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    ok = ok && closed && ::rename(tempPath_.c_str(), path_.c_str()) == 0;
    if (!ok) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    failed_ = false;
    return ok ? 1 : 0;
}

void AtomicFileWriter::Discard()
{
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
    failed_ = false;
}
