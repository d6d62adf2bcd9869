#pragma once
// Saving without risk to the old file, for writers that work on a stdio
// stream: the stream collects the new content in memory, and Commit() hands
// it to the platform's atomic replacement (temporary file in the same folder,
// every write, the flush and the close checked, then a rename). Until then,
// and whenever anything failed, the old file stays as it was.
#include <cstddef>
#include <cstdio>
#include <string>

class AtomicFileStream {
public:
    AtomicFileStream() = default;
    ~AtomicFileStream() { Discard(); }
    AtomicFileStream(const AtomicFileStream&) = delete;
    AtomicFileStream& operator=(const AtomicFileStream&) = delete;

    // Starts a new content for `path`. Returns 1, or 0 for an empty path, a
    // stream already open, a destination that cannot be replaced (missing or
    // read-only folder, a folder of that name, a read-only file) or no memory.
    int Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    // The stream to write to (seeking and telling work as on a file).
    std::FILE* File() const { return file_; }
    const std::string& Path() const { return path_; }
    // Marks the content spoilt, so that Commit() will not put it in place.
    void MarkFailed() { failed_ = true; }

    // Puts the new file in place of the destination, keeping an old file's
    // permissions (a new file gets those the umask allows). Returns 1 when
    // done; 0 after any failure, with the old file untouched.
    int Commit();
    // Drops the new content; the destination is left alone.
    void Discard();

private:
    std::FILE* file_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::string path_;
    bool failed_ = false;
};
