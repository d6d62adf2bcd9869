#pragma once
// Saving never destroys the old file before the new one is complete. Every
// writer of the system saves through the one stream below: the new content
// goes to a temporary file in the destination's folder, and only when every
// write, the flush to disk and the close succeeded does it replace the
// destination (rename). Until then, and whenever anything failed, the old
// file stays as it was and the temporary file is removed. The temporary file
// is made and renamed relative to its folder, so that any destination whose
// own path the system takes can be saved, however close to the path limit.
// It is held open with a lock while it exists, and a save sweeps from its
// folder the partial files that killed saves left there (see stale_files.h).
#include <sys/types.h>
#include <cstdio>
#include <string>
#include <string_view>

namespace plat {

// The permissions of a new file when the writer names none: those the
// umask allows of read and write for everyone.
inline constexpr mode_t kUmaskFileMode = static_cast<mode_t>(-1);

// Removes from the folder the partial files that killed saves left there:
// those changed more than a minute ago that no save holds (a save under way
// holds its file, and a file it has just closed was changed just now). A
// folder that cannot be opened is left alone.
void sweep_killed_saves(const std::string& folder);

class AtomicFileStream {
public:
    AtomicFileStream() = default;
    ~AtomicFileStream() { discard(); }
    AtomicFileStream(const AtomicFileStream&) = delete;
    AtomicFileStream& operator=(const AtomicFileStream&) = delete;

    // Starts a new content for `path`. An existing file keeps its
    // permissions; a new one gets new_file_mode. Returns false for an empty
    // path, a stream already open, or a destination that cannot be replaced
    // (missing or read-only folder, a read-only file, or anything there that
    // is not a regular file: a folder, a device, a pipe, a socket),
    // so that a save that cannot succeed is refused before anything is written.
    bool open(const std::string& path, mode_t new_file_mode = kUmaskFileMode);
    bool is_open() const { return file_ != nullptr; }
    // The stream to write to (opened for reading and writing: a writer may
    // seek back and patch what it wrote, such as headers and offsets).
    std::FILE* file() const { return file_; }
    const std::string& path() const { return path_; }
    // Marks the content spoilt, so that commit() will not put it in place.
    void mark_failed() { failed_ = true; }

    // Puts the new file in place of the destination. True when done; false
    // after any failure, with the old file untouched. Permissions are kept
    // where the folder's file system allows it: a refused change of them
    // does not fail the save (the temporary file is then private to the user).
    bool commit();
    // Drops the new content; the destination is left alone.
    void discard();

private:
    void close_folder();
    std::FILE* file_ = nullptr;
    std::string path_;
    int folder_fd_ = -1;
    std::string name_;       // the destination's name in its folder
    std::string temp_name_;  // the temporary file's
    mode_t new_file_mode_ = kUmaskFileMode;
    bool failed_ = false;
};

// Why the last save through the stream above failed: the system's text for
// the error of the step that failed (the folder could not be opened, the
// file could not be replaced or made, a write, the flush or the rename).
const std::string& save_fault();

// Replaces the file at path by contents through the stream above.
bool write_file_atomically(const std::string& path, std::string_view contents, mode_t new_file_mode = 0600);

// The file a save to path replaces: path itself, or the file the symbolic
// link at path leads to (through up to 40 links, each read relative to its
// own folder; a link to a file not there yet gives that file's name). A
// save writes there, so the link stays a link and its target gets the new
// content.
std::string save_target(const std::string& path);

// Makes a write beyond the process's file-size limit fail (EFBIG) rather
// than end the program with SIGXFSZ, so that a save too large for the limit
// is refused like one to a full disk. Every atomic save calls it first; it
// leaves a handler of the program's own in place.
void ignore_file_size_signal();

// Reads a whole file into contents. False when it cannot be opened or read;
// missing then tells whether it does not exist at all.
bool read_whole_file(const std::string& path, std::string& contents, bool& missing);

}  // namespace plat
