#include "platform/services/registry.h"

#include "platform/services/atomic_file.h"
#include "platform/services/environment.h"
#include "platform/services/paths.h"
#include "platform/services/registry_format.h"
#include "platform/services/regular_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdint>
#include <vector>

namespace plat {
namespace {

constexpr const char* kStoreName = "registry";

// The folder that holds the store at its default place; empty when the
// environment names the store itself or there is no home folder.
std::string default_store_folder()
{
    std::string config = env_value("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') {
        std::string home = env_value("HOME");
        if (home.empty()) {
            const passwd* user = ::getpwuid(::getuid());
            if (user && user->pw_dir) home = user->pw_dir;
        }
        if (home.empty()) return {};
        config = home + "/.config";
    }
    return config + "/sorvex";
}

bool make_folder(const std::string& folder) { return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST; }

// The configuration folders are made on the first write; a store named by the
// environment must lie in a folder that exists.
bool ensure_store_folder()
{
    if (!env_value("SORVEX_REGISTRY").empty()) return true;
    const std::string folder = default_store_folder();
    if (folder.empty()) return false;
    const std::string parent = folder.substr(0, folder.rfind('/'));
    return make_folder(parent) && make_folder(folder);
}

long gStoreLoads = 0;
bool gStoreRefused = false;

bool read_store(const std::string& path, RegistryLines& lines)
{
    lines.clear();
    std::string text;
    ++gStoreLoads;
    const RegularFileStatus status = read_regular_file(path, std::uint64_t(kRegistryStoreMegabytes) << 20, text);
    gStoreRefused = status == RegularFileStatus::not_regular || status == RegularFileStatus::too_large;
    if (status != RegularFileStatus::opened) return status == RegularFileStatus::missing;
    lines = registry_parse(text);
    return true;
}

// What the store's name led to when it was last read: a file is taken as
// unchanged while it is the same file, of the same size and change times
// (a replaced store is a new file).
struct StoreIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    bool operator==(const StoreIdentity& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// False when the name cannot be looked at for another reason than its absence.
bool identify(const std::string& path, StoreIdentity& id)
{
    id = StoreIdentity{};
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
    id.exists = true;
    id.device = info.st_dev;
    id.inode = info.st_ino;
    id.size = info.st_size;
    id.modified = info.st_mtim;
    id.changed = info.st_ctim;
    return true;
}

struct StoreCache {
    bool valid = false;
    std::string path;
    StoreIdentity identity;
    RegistryLines lines;
};
StoreCache gCache;

// The store as it is now, read again only when its file changed.
const RegistryLines* current_store()
{
    const std::string path = registry_store_path();
    StoreIdentity now;
    if (path.empty() || !identify(path, now)) return nullptr;
    if (gCache.valid && gCache.path == path && gCache.identity == now) return &gCache.lines;
    gCache.valid = false;
    // Identified before reading: a change meanwhile is seen at the next read.
    if (!read_store(path, gCache.lines)) return nullptr;
    gCache.path = path;
    gCache.identity = now;
    gCache.valid = true;
    return &gCache.lines;
}

using Clock = std::chrono::steady_clock;

// The store's advisory lock, held on the file that is the store while a
// write reads, changes and replaces it. The file is made (empty, as no
// store) when there is none, so that there is something to lock; a writer
// that got the lock on a store replaced meanwhile tries again on the new one.
// Another program may hold the store for as long as it likes: the lock is
// waited for until the deadline only, and is then not held.
class StoreLock {
public:
    StoreLock(const std::string& path, Clock::time_point deadline)
    {
        for (int attempt = 0; attempt < 1000 && fd_ < 0; ++attempt) {
            int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) return;
            struct stat locked {
            }, named{};
            if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode) || !lock_by(fd, deadline)) {
                ::close(fd);
                return;
            }
            if (::stat(path.c_str(), &named) == 0 && named.st_dev == locked.st_dev && named.st_ino == locked.st_ino)
                fd_ = fd;
            else ::close(fd);
        }
    }
    ~StoreLock()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    // Waits in the kernel, as the other writers do, so that each gets its
    // turn; a timer signal ends the wait at the deadline.
    static bool lock_by(int fd, Clock::time_point deadline)
    {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK) return false;
        struct sigaction wake {
        }, previous{};
        wake.sa_handler = on_lock_timer;
        sigemptyset(&wake.sa_mask);
        wake.sa_flags = 0;  // no restart: the wait returns when the timer fires
        if (::sigaction(SIGALRM, &wake, &previous) != 0) return false;
        bool held = false;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
            if (left <= 0) break;
            itimerval timer{};
            timer.it_value.tv_sec = static_cast<time_t>(left / 1000000);
            timer.it_value.tv_usec = static_cast<suseconds_t>(left % 1000000);
            ::setitimer(ITIMER_REAL, &timer, nullptr);
            const int result = ::flock(fd, LOCK_EX);
            const int error = errno;
            const itimerval off{};
            ::setitimer(ITIMER_REAL, &off, nullptr);
            if (result == 0) {
                held = true;
                break;
            }
            if (error != EINTR) break;
        }
        ::sigaction(SIGALRM, &previous, nullptr);
        return held;
    }
    static void on_lock_timer(int) {}
    int fd_ = -1;
};

// A setting whose write failed (the store held too long by another program,
// or not writable): the session keeps it and writes it into its store with
// the next write there that gets through.
struct PendingSetting {
    std::string store;
    RegistryRoot root;
    std::string key;
    std::string value;
};
std::vector<PendingSetting> gPending;

void keep_pending(const std::string& store, RegistryRoot root, std::string_view key, std::string_view value)
{
    for (PendingSetting& p : gPending)
        if (p.store == store && p.root == root && registry_same_key(p.key, key)) {
            p.value.assign(value);
            return;
        }
    gPending.push_back({store, root, std::string(key), std::string(value)});
}

bool any_pending(const std::string& store)
{
    for (const PendingSetting& p : gPending)
        if (p.store == store) return true;
    return false;
}

bool is_below(std::string_view inner, std::string_view key)
{
    return inner.size() > key.size() && inner[key.size()] == '\\' &&
           registry_same_key(inner.substr(0, key.size()), key);
}

// Index of the key's first line, or the number of lines when it has none.
std::size_t find_key(const RegistryLines& lines, RegistryRoot root, std::string_view key)
{
    std::size_t i = 0;
    while (i < lines.size() && !(lines[i].is_key && lines[i].root == root && registry_same_key(lines[i].key, key))) ++i;
    return i;
}

void append_key(RegistryLines& lines, RegistryRoot root, std::string_view key)
{
    RegistryLine line;
    line.is_key = true;
    line.root = root;
    line.key.assign(key);
    lines.push_back(std::move(line));
}

bool key_exists(const RegistryLines& lines, RegistryRoot root, std::string_view key)
{
    for (const RegistryLine& line : lines)
        if (line.is_key && line.root == root && (registry_same_key(line.key, key) || is_below(line.key, key)))
            return true;
    return false;
}

// Drops the copies of line keep that follow it (a hand-edited store may have them).
void drop_later_copies(RegistryLines& lines, std::size_t keep)
{
    const RegistryRoot root = lines[keep].root;
    const std::string key = lines[keep].key;
    for (std::size_t i = lines.size(); i-- > keep + 1;)
        if (lines[i].is_key && lines[i].root == root && registry_same_key(lines[i].key, key))
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
}

void set_value(RegistryLines& lines, RegistryRoot root, std::string_view key, std::string_view value)
{
    std::size_t i = find_key(lines, root, key);
    if (i == lines.size()) append_key(lines, root, key);
    lines[i].has_value = true;
    lines[i].value.assign(value);
    drop_later_copies(lines, i);
}

// One read-change-replace of the store under its lock, the kept settings
// written with it. change edits the lines and answers whether they are to be
// written.
template <typename Change>
bool change_store(Change change, Clock::time_point deadline)
{
    const std::string path = registry_store_path();
    if (path.empty() || !ensure_store_folder()) return false;
    StoreLock lock(path, deadline);
    RegistryLines lines;
    if (!lock.held() || !read_store(path, lines)) return false;
    for (const PendingSetting& p : gPending)
        if (p.store == path) set_value(lines, p.root, p.key, p.value);
    if (!change(lines) && !any_pending(path)) return true;
    gCache.valid = false;  // read afresh after every write
    if (!write_file_atomically(path, registry_format(lines))) return false;
    std::erase_if(gPending, [&](const PendingSetting& p) { return p.store == path; });
    return true;
}

Clock::time_point deadline_in(int milliseconds) { return Clock::now() + std::chrono::milliseconds(milliseconds); }

}  // namespace

std::string registry_store_path()
{
    // A relative name is taken from the folder that was current when the name
    // was first seen, so the store stays where it is when the program changes
    // its folder (the start-up folder is restored after the settings are read).
    static std::string named, absolute;
    const std::string path = env_value("SORVEX_REGISTRY");
    if (!path.empty()) {
        if (path != named) {
            named = path;
            absolute = path;
            make_absolute(absolute);
        }
        return absolute;
    }
    const std::string folder = default_store_folder();
    return folder.empty() ? std::string() : folder + "/" + kStoreName;
}

bool registry_read_default(RegistryRoot root, std::string_view key, std::string& value)
{
    value.clear();
    const RegistryLines* lines = registry_valid_key(key) ? current_store() : nullptr;
    if (!lines || !key_exists(*lines, root, key)) return false;
    const std::size_t i = find_key(*lines, root, key);
    if (i < lines->size() && (*lines)[i].has_value) value = (*lines)[i].value;
    return true;
}

std::string registry_read_string(RegistryRoot root, std::string_view key)
{
    std::string value;
    registry_read_default(root, key, value);
    return value;
}

bool registry_create_key(RegistryRoot root, std::string_view key)
{
    if (!registry_valid_key(key)) return false;
    return change_store(
        [&](RegistryLines& lines) {
            if (key_exists(lines, root, key)) return false;
            append_key(lines, root, key);
            return true;
        },
        deadline_in(kRegistryWriteWaitMs));
}

bool registry_write_string(RegistryRoot root, std::string_view key, std::string_view value)
{
    if (!registry_valid_key(key)) return false;
    const bool written = change_store(
        [&](RegistryLines& lines) {
            set_value(lines, root, key, value);
            return true;
        },
        deadline_in(kRegistryWriteWaitMs));
    if (!written) keep_pending(registry_store_path(), root, key, value);
    return written;
}

std::vector<std::string> registry_write_pending(int wait_ms)
{
    const std::string path = registry_store_path();
    if (any_pending(path)) change_store([](RegistryLines&) { return false; }, deadline_in(wait_ms));
    std::vector<std::string> left;
    for (const PendingSetting& p : gPending)
        if (p.store == path) left.push_back(p.key);
    return left;
}

void registry_forget_pending() { gPending.clear(); }

long registry_store_loads() { return gStoreLoads; }

bool registry_store_refused() { return gStoreRefused; }

}  // namespace plat
