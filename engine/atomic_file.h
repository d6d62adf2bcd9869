#pragma once
// Saving without risk to the old file, for writers that work on a stdio
// stream: the new content goes to a temporary file in the destination's
// folder, and only when every write, the flush and the close succeeded does
// it replace the destination (rename). Until then, and whenever anything
// failed, the old file stays as it was. The stream is a real file, so a
// writer may seek back and patch what it wrote (headers, offsets).
#include <cstdio>
#include <string>

class AtomicFileStream {
public:
    AtomicFileStream() = default;
    ~AtomicFileStream() { Discard(); }
    AtomicFileStream(const AtomicFileStream&) = delete;
    AtomicFileStream& operator=(const AtomicFileStream&) = delete;

    // Starts a new content for `path`. Returns 1, or 0 for an empty path, a
    // stream already open, or a destination that cannot be replaced (missing
    // or read-only folder, a folder of that name, a read-only file).
    int Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    // The stream to write to (opened for reading and writing).
    std::FILE* File() const { return file_; }
    const std::string& Path() const { return path_; }
    // Marks the content spoilt, so that Commit() will not put it in place.
    void MarkFailed() { failed_ = true; }

    // Puts the new file in place of the destination, keeping an old file's
    // permissions (a new file gets those the umask allows). Returns 1 when
    // done; 0 after any failure, with the old file untouched and the
    // temporary file removed.
    int Commit();
    // Drops the new content; the destination is left alone.
    void Discard();

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string tempPath_;
    bool failed_ = false;
};
