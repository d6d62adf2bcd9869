#pragma once
// Every file the program reads by a path a user or a setting gave it goes
// through the opener below. Only a regular file (or a symbolic link to one)
// is read: a device such as /dev/zero never ends, a FIFO blocks until a
// writer comes, a folder holds no content, and none of them has a size that
// bounds what a reader takes from it. The kind is checked before the file is
// opened, and the open itself cannot block, so a FIFO is refused at once.
#include <cstdint>
#include <cstdio>
#include <string>

namespace plat {

enum class RegularFileStatus {
    opened,
    missing,      // no such file (or a dangling link)
    not_regular,  // a folder, device, FIFO or socket
    too_large,    // larger than the caller's bound
    unreadable,   // there, but it cannot be opened (permissions and the like)
};

// No bound on the size beyond what the file system holds.
inline constexpr std::uint64_t kAnySize = UINT64_MAX;

struct RegularFile {
    std::FILE* file = nullptr;  // owned by the caller (std::fclose) when opened
    RegularFileStatus status = RegularFileStatus::missing;
    std::uint64_t size = 0;  // in bytes, as it was when opened
};

// Opens path for reading ("rb"), or with for_update for reading and writing
// ("r+b"), when it is a regular file of at most max_bytes. The stream blocks
// as any other once open.
RegularFile open_regular_file(const std::string& path, std::uint64_t max_bytes = kAnySize, bool for_update = false);

// Reads the rest of an open stream into contents while it stays within
// max_bytes: a file that grew past the bound after it was opened is refused
// as too large at the bound, not followed however far it grows. contents is
// empty unless it returns opened.
RegularFileStatus read_open_file(std::FILE* file, std::uint64_t max_bytes, std::string& contents);

// Reads a whole regular file of at most max_bytes into contents (a file that
// grows past the bound while it is read is refused as too large). Returns the
// status; contents is empty unless it is opened.
RegularFileStatus read_regular_file(const std::string& path, std::uint64_t max_bytes, std::string& contents);

}  // namespace plat
