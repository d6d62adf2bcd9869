#include "platform/services/atomic_file.h"

#include "platform/services/stale_files.h"
#include "platform/services/temp_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace plat {
namespace {

std::string folder_of(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

constexpr const char* kSavePrefix = ".sorvex-save-";

std::string name_of(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Kept per thread: a save on one thread never reports another's reason.
thread_local std::string g_save_fault;

// Keeps the reason of a failed step; false, as the step's answer.
bool fail(int error)
{
    g_save_fault = std::strerror(error ? error : EIO);
    return false;
}

// Whether a new file can take the place of `name` in the folder. Only a
// regular file is ever replaced: a save through a link to a device, a pipe
// or a socket would otherwise put a file in its place (root may write /dev).
bool can_replace(int folder, const std::string& name)
{
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, 0) == 0) {
        if (S_ISDIR(info.st_mode)) return fail(EISDIR);
        if (!S_ISREG(info.st_mode)) return fail(EINVAL);
        if (::faccessat(folder, name.c_str(), W_OK, 0) != 0) return fail(errno);
    }
    return ::faccessat(folder, ".", W_OK | X_OK, 0) == 0 || fail(errno);
}

// The permissions of the file being replaced, or those a new file gets.
mode_t mode_for(int folder, const std::string& name, mode_t new_file_mode)
{
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, 0) == 0) return info.st_mode & 07777;
    if (new_file_mode != kUmaskFileMode) return new_file_mode;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A new file of a made name in the folder, private to the user and locked
// for as long as it is open; its name into name. -1 when none can be made.
int make_unique_file(int folder, std::string& name)
{
    static constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kUniqueNameLength];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
        name = kSavePrefix;
        for (const unsigned char r : random) name += kCharacters[r % (sizeof kCharacters - 1)];
        const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);  // new, so nobody else can hold it
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

}  // namespace

std::string save_target(const std::string& path)
{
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

void ignore_file_size_signal()
{
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
}

void sweep_killed_saves(const std::string& folder)
{
    constexpr long kKilledAfterSeconds = 60;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    remove_stale_files(fd, kSavePrefix, {}, kKilledAfterSeconds);
    ::close(fd);
}

bool AtomicFileStream::open(const std::string& destination, mode_t new_file_mode)
{
    if (file_ || destination.empty() || destination.back() == '/') return false;
    ignore_file_size_signal();
    // A save through a symbolic link replaces the file it leads to.
    const std::string path = save_target(destination);
    folder_fd_ = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd_ < 0) return fail(errno);
    // The file is made relative to its folder, which would save a target
    // whose own path is too long to be opened by it again: such a file could
    // never be read back, so it is refused like any path that cannot be saved.
    const long limit = ::fpathconf(folder_fd_, _PC_PATH_MAX);  // counts the closing NUL
    if (limit > 0 && path.size() + 1 > static_cast<std::size_t>(limit)) {
        close_folder();
        return fail(ENAMETOOLONG);
    }
    name_ = name_of(path);
    if (!can_replace(folder_fd_, name_)) {
        close_folder();
        return false;
    }
    remove_stale_files(folder_fd_, kSavePrefix);
    const int fd = make_unique_file(folder_fd_, temp_name_);
    file_ = fd < 0 ? nullptr : ::fdopen(fd, "w+b");
    if (!file_) {
        fail(errno);
        if (fd >= 0) {
            ::close(fd);
            ::unlinkat(folder_fd_, temp_name_.c_str(), 0);
        }
        close_folder();
        return false;
    }
    path_ = path;
    new_file_mode_ = new_file_mode;
    failed_ = false;
    return true;
}

bool AtomicFileStream::commit()
{
    if (!file_) return false;
    const int fd = ::fileno(file_);
    // A write that failed left its reason in errno; the writer's own failure
    // (out of memory) has none: an input/output error.
    if (failed_ || std::ferror(file_)) fail(errno);
    bool ok = !failed_ && std::ferror(file_) == 0 && (std::fflush(file_) == 0 || fail(errno));
    if (ok) static_cast<void>(::fchmod(fd, mode_for(folder_fd_, name_, new_file_mode_)));
    ok = ok && (::fsync(fd) == 0 || fail(errno));
    // A session's working file stays locked under its new content: the copy
    // of the descriptor keeps the lock taken when the partial file was made.
    const int keep = is_temp_file_name(path_) ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    // Closed before the rename, as the close may report a failed write. The
    // file is then no longer held, but it was changed just now: no sweep takes it.
    ok = (std::fclose(file_) == 0 || fail(errno)) && ok;
    file_ = nullptr;
    ok = ok && (::renameat(folder_fd_, temp_name_.c_str(), folder_fd_, name_.c_str()) == 0 || fail(errno));
    if (ok) ::fsync(folder_fd_);  // makes the rename durable; the data is safe whatever this gives
    else ::unlinkat(folder_fd_, temp_name_.c_str(), 0);
    if (keep >= 0 && ok) hold_replaced_temp_file(path_, keep);
    else if (keep >= 0) ::close(keep);
    close_folder();
    failed_ = false;
    return ok;
}

const std::string& save_fault() { return g_save_fault; }

void AtomicFileStream::discard()
{
    if (!file_) return;
    ::unlinkat(folder_fd_, temp_name_.c_str(), 0);
    std::fclose(file_);
    file_ = nullptr;
    close_folder();
    failed_ = false;
}

void AtomicFileStream::close_folder()
{
    if (folder_fd_ >= 0) ::close(folder_fd_);
    folder_fd_ = -1;
    temp_name_.clear();
}

bool write_file_atomically(const std::string& path, std::string_view contents, mode_t new_file_mode)
{
    AtomicFileStream out;
    if (!out.open(path, new_file_mode)) return false;
    if (!contents.empty() && std::fwrite(contents.data(), 1, contents.size(), out.file()) != contents.size())
        out.mark_failed();
    return out.commit();
}

bool read_whole_file(const std::string& path, std::string& contents, bool& missing)
{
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
