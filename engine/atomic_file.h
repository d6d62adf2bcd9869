#pragma once
// Saving without risk to the old file: the new content goes to a temporary
// file in the destination's folder, and only when every write, the flush and
// the close succeeded does it replace the destination (rename). Until then,
// and whenever anything failed, the old file stays as it was.
#include <cstddef>
#include <cstdio>
#include <string>

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter() { Discard(); }
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file beside `path`. Returns 1, or 0 when the
    // folder cannot take a new file (or a file is already being written).
    int Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    // The stream to write to; writers that go around Write() report their
    // own short writes through MarkFailed().
    std::FILE* File() const { return file_; }
    const std::string& Path() const { return path_; }

    // Writes the bytes; 1 when all were written. A short write marks the
    // file failed, so that Commit() will not put it in place.
    int Write(const void* data, std::size_t size);
    int Write(const std::string& text) { return Write(text.data(), text.size()); }
    void MarkFailed() { failed_ = true; }
    bool Failed() const { return failed_; }

    // Puts the new file in place of the destination (keeping the old file's
    // permissions, or the usual ones for a new file). Returns 1 when done;
    // 0 after any failure, with the old file untouched and the temporary
    // file removed.
    int Commit();
    // Drops the new content; the destination is left alone.
    void Discard();

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string tempPath_;
    bool failed_ = false;
};
