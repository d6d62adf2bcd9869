#include "engine/atomic_file.h"

#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/services/atomic_file.h"

namespace {

// The permissions a freshly created file would have had.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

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

} // namespace

int AtomicFileStream::Open(const std::string& path)
{
    if (file_ || path.empty() || path.back() == '/' || !CanReplace(path)) return 0;
    file_ = ::open_memstream(&buffer_, &size_);
    if (!file_) return 0;
    path_ = path;
    failed_ = false;
    return 1;
}

int AtomicFileStream::Commit()
{
    if (!file_) return 0;
    const bool written = !failed_ && std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    const bool ok = written && closed &&
                    plat::write_file_atomically(path_, std::string_view(buffer_, size_), NewFileMode());
    std::free(buffer_);
    buffer_ = nullptr;
    size_ = 0;
    failed_ = false;
    return ok ? 1 : 0;
}

void AtomicFileStream::Discard()
{
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    std::free(buffer_);
    buffer_ = nullptr;
    size_ = 0;
    failed_ = false;
}
