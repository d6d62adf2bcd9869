/*
 * Opens and reads files by path while refusing whatever is not a regular file within a size bound.
 * The opener checks the path, opens it without blocking, then checks the open descriptor again
 * before wrapping it in a stream. The reader counts the bytes as they arrive, since the size seen
 * at opening may no longer hold. The whole-file call joins the two and closes the stream.
 */
#include "platform/services/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <memory>

namespace plat {

namespace {

RegularFileStatus StatusOfErrno(int error)
{
    // A loop of links or an over-long name leads to no file, so these count as missing; other
    // errors, such as EACCES, mean unreadable.
    return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG
               ? RegularFileStatus::missing
               : RegularFileStatus::unreadable;
}

// The kind and size of what fd holds: opened, not_regular or too_large.
RegularFileStatus Check(const struct stat& info, std::uint64_t max_bytes)
{
    if (!S_ISREG(info.st_mode)) return RegularFileStatus::not_regular;
    if (static_cast<std::uint64_t>(info.st_size) > max_bytes) return RegularFileStatus::too_large;
    return RegularFileStatus::opened;
}

}  // namespace

RegularFile open_regular_file(const std::string& path, std::uint64_t max_bytes, bool for_update)
{
    RegularFile result;
    if (path.empty()) return result;
    // Looking first means a device is never opened at all (opening some has
    // effects of its own).
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        result.status = StatusOfErrno(errno);
        return result;
    }
    if ((result.status = Check(info, max_bytes)) != RegularFileStatus::opened) return result;
    // The path may name something else by the time it is opened; without
    // O_NONBLOCK a FIFO put there would block the open.
    const int flags = (for_update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        result.status = StatusOfErrno(errno);
        return result;
    }
    // Checking the descriptor rather than the path settles the matter: whatever the name points to
    // later, this is the file that will be read.
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        result.status = RegularFileStatus::unreadable;
        return result;
    }
    if ((result.status = Check(info, max_bytes)) != RegularFileStatus::opened) {
        ::close(fd);
        return result;
    }
    const int status_flags = ::fcntl(fd, F_GETFL);
    if (status_flags < 0 || ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        result.status = RegularFileStatus::unreadable;
        return result;
    }
    result.file = ::fdopen(fd, for_update ? "r+b" : "rb");
    if (!result.file) {
        ::close(fd);
        result.status = RegularFileStatus::unreadable;
        return result;
    }
    result.size = static_cast<std::uint64_t>(info.st_size);
    return result;
}

RegularFileStatus read_open_file(std::FILE* file, std::uint64_t max_bytes, std::string& contents)
{
    contents.clear();
    char chunk[65536];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // contents never exceeds max_bytes, so the subtraction cannot wrap, as adding n could near
        // kAnySize. With a bound of 100000, a first chunk of 65536 leaves 34464, and a next chunk
        // of 40000 is refused.
        if (n > max_bytes - contents.size()) {
            std::string().swap(contents);
            return RegularFileStatus::too_large;
        }
        contents.append(chunk, n);
    }
    // fread gives 0 at the end of the file and on an error alike; ferror tells them apart.
    if (!std::ferror(file)) return RegularFileStatus::opened;
    std::string().swap(contents);
    return RegularFileStatus::unreadable;
}

RegularFileStatus read_regular_file(const std::string& path, std::uint64_t max_bytes, std::string& contents)
{
    contents.clear();
    RegularFile opened = open_regular_file(path, max_bytes);
    if (!opened.file) return opened.status;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(opened.file, std::fclose);
    contents.reserve(static_cast<std::size_t>(opened.size));
    return read_open_file(opened.file, max_bytes, contents);
}

}  // namespace plat
