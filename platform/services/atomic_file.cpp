#include "platform/services/atomic_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Whether a new file can take the place of `path`.
bool can_replace(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || ::access(path.c_str(), W_OK) != 0))
        return false;
    return ::access(folder_of(path).c_str(), W_OK | X_OK) == 0;
}

// The permissions of the file being replaced, or those a new file gets.
mode_t mode_for(const std::string& path, mode_t new_file_mode) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    if (new_file_mode != kUmaskFileMode) return new_file_mode;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Makes the rename itself durable; the data is safe whatever this gives.
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string save_target(const std::string& path) {
    std::string target = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return target;
        const std::string next(link.data(), static_cast<std::size_t>(n));
        target = next.front() == '/' ? next : folder_of(target) + "/" + next;
    }
    return target;
}

void ignore_file_size_signal() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
}

bool AtomicFileStream::open(const std::string& destination, mode_t new_file_mode) {
    if (file_ || destination.empty() || destination.back() == '/') return false;
    ignore_file_size_signal();
    // A save through a symbolic link replaces the file it leads to.
    const std::string path = save_target(destination);
    if (!can_replace(path)) return false;
    std::string pattern = folder_of(path) + "/.sorvex-save-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    file_ = ::fdopen(fd, "w+b");
    if (!file_) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    path_ = path;
    temp_path_ = pattern;
    new_file_mode_ = new_file_mode;
    failed_ = false;
    return true;
}

bool AtomicFileStream::commit() {
    if (!file_) return false;
    const int fd = ::fileno(file_);
    bool ok = !failed_ && std::ferror(file_) == 0 && std::fflush(file_) == 0;
    if (ok) static_cast<void>(::fchmod(fd, mode_for(path_, new_file_mode_)));
    ok = ok && ::fsync(fd) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    ok = ok && ::rename(temp_path_.c_str(), path_.c_str()) == 0;
    if (ok) sync_folder(folder_of(path_));
    else ::unlink(temp_path_.c_str());
    temp_path_.clear();
    failed_ = false;
    return ok;
}

void AtomicFileStream::discard() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    ::unlink(temp_path_.c_str());
    temp_path_.clear();
    failed_ = false;
}

bool write_file_atomically(const std::string& path, std::string_view contents, mode_t new_file_mode) {
    AtomicFileStream out;
    if (!out.open(path, new_file_mode)) return false;
    if (!contents.empty() && std::fwrite(contents.data(), 1, contents.size(), out.file()) != contents.size())
        out.mark_failed();
    return out.commit();
}

bool read_whole_file(const std::string& path, std::string& contents, bool& missing) {
    contents.clear();
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return false;
    }
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            contents.clear();
            return false;
        }
        contents.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace plat
