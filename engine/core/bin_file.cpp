/*
 * Reads and writes binary files through one shared current file, with a second slot for a source
 * to copy from. A caller opens a file, issues its reads or writes in file order and ends with
 * BinClose or BinDiscard. Numbers pass through a small buffer that fixes their byte order, and
 * strings carry their lengths in front. A file opened by BinOpenWrite belongs to gBinWriter, so
 * closing it commits the pending file and discarding it drops that file. Most calls return 1 for
 * success and 0 for failure.
 */
#include "engine/core/bin_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <new>

#include "engine/core/report.h"
#include "platform/services/atomic_file.h"
#include "platform/services/little_endian.h"
#include "platform/services/regular_file.h"

std::FILE* gBinFile = nullptr;
std::FILE* gBinSourceFile = nullptr;

namespace {

// The pending new file behind gBinFile while it is open by BinOpenWrite.
plat::AtomicFileStream gBinWriter;

constexpr std::size_t kCopyBlock = 1024;
constexpr std::size_t kChunkBytes = 512;

// Only a regular file is read: a device or FIFO has no end and no size to
// check a count against, and an open of a FIFO would block.
int OpenSlot(std::FILE*& slot, const std::string& name, bool forUpdate)
{
    // An occupied slot is refused rather than replaced, so the file already open keeps its handle.
    if (slot || name.empty()) return 0;
    slot = plat::open_regular_file(name, plat::kAnySize, forUpdate).file;
    return slot ? 1 : 0;
}

// Writes raw bytes to the current file; a short write spoils a pending save.
int WriteBytes(const void* data, std::size_t size)
{
    if (!gBinFile) return 0;
    if (size == 0) return 1;
    if (std::fwrite(data, 1, size, gBinFile) == size) return 1;
    // The writer is told as well, because a caller that ignores the 0 still reaches its commit in
    // BinClose. A file opened for update has no pending writer to mark.
    if (gBinWriter.is_open()) gBinWriter.mark_failed();
    return 0;
}

int ReadBytes(void* data, std::size_t size)
{
    if (!gBinFile) return 0;
    return size == 0 || std::fread(data, 1, size, gBinFile) == size ? 1 : 0;
}

// Encodes n items of `width` bytes through a small buffer, so the byte order
// on disk never depends on the host.
template <std::size_t width, typename Encode>
int WriteItems(int n, Encode encode)
{
    if (!gBinFile || n < 0) return 0;
    std::array<unsigned char, kChunkBytes> buffer;
    constexpr int perChunk = static_cast<int>(kChunkBytes / width);
    // The counter is 64 bits wide because the last step may pass the largest int. With 4-byte
    // items a chunk holds 128, so 300 items go out as 128, 128 and 44.
    for (std::int64_t first = 0; first < n; first += perChunk) {
        const int count = static_cast<int>(std::min<std::int64_t>(perChunk, n - first));
        for (int i = 0; i < count; ++i) encode(static_cast<int>(first) + i, buffer.data() + i * width);
        if (!WriteBytes(buffer.data(), count * width)) return 0;
    }
    return 1;
}

template <std::size_t width, typename Decode>
int ReadItems(int n, Decode decode)
{
    if (!gBinFile || n < 0) return 0;
    std::array<unsigned char, kChunkBytes> buffer;
    constexpr int perChunk = static_cast<int>(kChunkBytes / width);
    for (std::int64_t first = 0; first < n; first += perChunk) {
        const int count = static_cast<int>(std::min<std::int64_t>(perChunk, n - first));
        // Reading in units of width makes got a number of whole items. Those that arrived before a
        // short read are still decoded, so after a 0 the caller's array may be partly filled.
        const std::size_t got = std::fread(buffer.data(), width, count, gBinFile);
        for (std::size_t i = 0; i < got; ++i)
            decode(static_cast<int>(first + static_cast<std::int64_t>(i)), buffer.data() + i * width);
        if (got != static_cast<std::size_t>(count)) return 0;
    }
    return 1;
}

// Reads `length` characters in pieces, so a damaged length cannot make the
// reader claim more memory than the file holds.
int ReadChars(std::string& text, std::int32_t length)
{
    // The length must not be negative, since the cast would turn it into a huge size; callers
    // check this first. After a short read the text keeps the pieces already read.
    text.clear();
    std::array<char, 4096> buffer;
    std::size_t left = static_cast<std::size_t>(length);
    while (left > 0) {
        const std::size_t piece = std::min(left, buffer.size());
        if (!ReadBytes(buffer.data(), piece)) return 0;
        text.append(buffer.data(), piece);
        left -= piece;
    }
    return 1;
}

int StringLength(const std::string& text, std::int32_t& length)
{
    // Lengths are stored in 32 signed bits, so a longer text is refused instead of being cut.
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) return 0;
    length = static_cast<std::int32_t>(text.size());
    return 1;
}

}  // namespace

int BinOpenRead(const std::string& name) { return OpenSlot(gBinFile, name, false); }
int BinOpenUpdate(const std::string& name) { return OpenSlot(gBinFile, name, true); }
int BinOpenSource(const std::string& name) { return OpenSlot(gBinSourceFile, name, false); }

int BinOpenWrite(const std::string& name)
{
    // The slot is tested first, so the writer is not opened while another file is current.
    if (gBinFile || !gBinWriter.open(name)) return 0;
    // The handle is only borrowed: the writer closes it, so it must not be passed to fclose.
    gBinFile = gBinWriter.file();
    return 1;
}

int BinClose()
{
    // Closing with nothing open counts as success.
    if (!gBinFile) return 1;
    std::FILE* file = gBinFile;
    // The slot is freed before the close is tried, so another file can be opened even when the
    // commit fails.
    gBinFile = nullptr;
    if (gBinWriter.is_open()) return gBinWriter.commit();
    return std::fclose(file) == 0 ? 1 : 0;
}

void BinDiscard()
{
    if (!gBinFile) return;
    std::FILE* file = gBinFile;
    gBinFile = nullptr;
    // Only a pending new file can be dropped. Writes to a file opened for update have gone into
    // that file and stay there.
    if (gBinWriter.is_open()) gBinWriter.discard();
    else std::fclose(file);
}

void BinCloseSource()
{
    if (gBinSourceFile) std::fclose(gBinSourceFile);
    gBinSourceFile = nullptr;
}

int BinWriteInts(const std::int32_t* values, int n)
{
    return WriteItems<4>(n, [values](int i, unsigned char* out) { PutLeInt(out, values[i]); });
}

int BinWriteDoubles(const double* values, int n)
{
    return WriteItems<8>(n, [values](int i, unsigned char* out) { PutLeDouble(out, values[i]); });
}

int BinWriteWords(const std::uint32_t* values, int n)
{
    return WriteItems<4>(n, [values](int i, unsigned char* out) { PutLe32(out, values[i]); });
}

int BinReadInts(std::int32_t* values, int n)
{
    return ReadItems<4>(n, [values](int i, const unsigned char* in) { values[i] = GetLeInt(in); });
}

int BinReadDoubles(double* values, int n)
{
    return ReadItems<8>(n, [values](int i, const unsigned char* in) { values[i] = GetLeDouble(in); });
}

int BinReadWords(std::uint32_t* values, int n)
{
    return ReadItems<4>(n, [values](int i, const unsigned char* in) { values[i] = GetLe32(in); });
}

// An empty text returns 0 and writes nothing, so callers must handle that case themselves. "abc"
// takes 7 bytes: 4 for the length and 3 for the characters.
int BinWriteString(const std::string& text)
{
    std::int32_t length = 0;
    if (text.empty() || !StringLength(text, length)) return 0;
    return BinWriteInts(&length, 1) && WriteBytes(text.data(), text.size());
}

int BinReadString(std::string& text)
{
    std::int32_t length = 0;
    if (!BinReadInts(&length, 1) || length < 0) return 0;
    try {
        return ReadChars(text, length);
    } catch (const std::bad_alloc&) {
        text.clear();
        return 0;
    }
}

// All lengths come first, then all characters without separators: "ab", "" and "c" give 2, 0, 1
// and then "abc". Empty texts are allowed here, unlike in BinWriteString.
int BinWriteStringArray(const std::string* texts, int n)
{
    if (!gBinFile || n < 1) return 0;
    try {
        std::vector<std::int32_t> lengths(static_cast<std::size_t>(n));
        // Every length is checked before the first byte is written, so an oversized text leaves no
        // partial record.
        for (int i = 0; i < n; ++i)
            if (!StringLength(texts[i], lengths[i])) return 0;
        if (!BinWriteInts(lengths.data(), n)) return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (int i = 0; i < n; ++i)
        if (!WriteBytes(texts[i].data(), texts[i].size())) return 0;
    return 1;
}

// Expects the layout of BinWriteStringArray and the same n. On any failure texts is left empty,
// never partly filled.
int BinReadStringArray(std::vector<std::string>& texts, int n)
{
    texts.clear();
    if (!gBinFile || n < 1) return 0;
    try {
        std::vector<std::int32_t> lengths(static_cast<std::size_t>(n));
        if (!BinReadInts(lengths.data(), n)) return 0;
        if (std::any_of(lengths.begin(), lengths.end(), [](std::int32_t l) { return l < 0; })) return 0;
        texts.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            if (!ReadChars(texts[i], lengths[i])) {
                texts.clear();
                return 0;
            }
        }
        return 1;
    } catch (const std::bad_alloc&) {
        texts.clear();
        return 0;
    }
}

int BinSeek(std::int64_t offset)
{
    // An offset past the end is not refused. On an update stream C also requires a repositioning
    // such as this between a read and a following write.
    if (!gBinFile || offset < 0) return 0;
    return ::fseeko(gBinFile, static_cast<off_t>(offset), SEEK_SET) == 0 ? 1 : 0;
}

std::int64_t BinTell()
{
    if (!gBinFile) return -1;
    return static_cast<std::int64_t>(::ftello(gBinFile));
}

// Copies the bytes from `from` up to but not including `to`, to wherever the current file stands.
// A range of 2500 bytes goes in blocks of 1024, 1024 and 452; an empty range succeeds. On failure,
// blocks already written remain.
int BinCopyRange(std::int64_t from, std::int64_t to)
{
    if (!gBinFile || !gBinSourceFile || from < 0 || from > to) return 0;
    if (::fseeko(gBinSourceFile, static_cast<off_t>(from), SEEK_SET) != 0) return 0;
    std::array<unsigned char, kCopyBlock> block;
    for (std::int64_t position = from; position < to;) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::int64_t>(kCopyBlock, to - position));
        if (std::fread(block.data(), 1, size, gBinSourceFile) != size) return 0;
        if (!WriteBytes(block.data(), size)) return 0;
        position += static_cast<std::int64_t>(size);
    }
    return 1;
}

// Works on its own two files, so the shared slots are neither needed nor disturbed.
int BinCopyFile(const std::string& source, const std::string& destination)
{
    std::FILE* in = plat::open_regular_file(source).file;
    plat::AtomicFileStream out;
    // The destination is opened only once the source is open.
    int ok = in && out.open(destination);
    if (ok) {
        std::array<unsigned char, kCopyBlock> block;
        std::size_t got;
        while (ok && (got = std::fread(block.data(), 1, block.size(), in)) > 0)
            ok = std::fwrite(block.data(), 1, got, out.file()) == got;
        // A read of 0 bytes ends the loop both at the end of the file and on an error; this tells
        // them apart.
        ok = ok && !std::ferror(in);
        if (!ok) out.mark_failed();
    }
    if (in) std::fclose(in);
    // The commit stands first so that it runs on every path, and the earlier result still decides
    // the outcome.
    ok = out.commit() && ok;
    if (!ok) ShowErrorMsg(344, {source, std::filesystem::path(destination).parent_path().string()});
    return ok;
}
