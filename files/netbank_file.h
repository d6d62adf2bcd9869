#pragma once
// The network-set file: a header block, the byte offset of the index, the
// binary network records one after the other, and the index block with the
// per-entry data. An empty set file is 260 bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/binary_file_support.h"
#include "files/netbank_index.h"

inline constexpr std::int32_t kNetbankMagic[4] = {148239, -17120, 11668, -2992};
inline constexpr std::int32_t kNetbankVersion = 30;
// The name prefix of a session's working file in the temporary folder.
inline constexpr const char* kNetbankWorkFilePrefix = "BNT";
// Where the first record of a set file begins: after the header and the
// index offset.
inline constexpr std::int64_t kNetbankFirstRecord = 132;

inline bool NetbankMagicMatches(const BinBlock& header)
{
    for (int i = 0; i < 4; ++i)
        if (header[i] != kNetbankMagic[i]) return false;
    return true;
}

// Writes a set file under fileName, copying each entry's record out of the
// source file (the working file) by its offsets; with count 0 the source is
// not opened and may be empty. The file is put in place only when every
// write, every copy and the close succeeded; until then, and after any
// failure, an old file of that name stays as it was. Returns the index
// offset of the written file, or 0 on failure (message 20 when memory ran
// out; otherwise no message, the caller reports). The index is not changed.
std::int64_t NetbankWriteFile(const NetbankIndex& set, const std::string& fileName, const std::string& sourceName);
// Writes the index block and, when count > 0, the per-entry data with the
// given start offsets, at the current position of the current binary file.
int NetbankWriteIndex(const NetbankIndex& set, const std::vector<std::int64_t>& startOffsets);

// Reads a set file's header and index: a new index whose append offset is
// the file's index offset, or null after message 90, 110, 111 or 323 (20
// when memory runs out). Counts, offsets and codes are checked against the
// file and each other, so a damaged file is refused whole.
std::unique_ptr<NetbankIndex> NetbankReadFile(const std::string& fileName);
// Reads the index block and data at the byte offset of the current binary
// file and computes the end offsets; null after message 323 or 20.
std::unique_ptr<NetbankIndex> NetbankReadIndex(std::int64_t offset);

// Reads an index block and data of a working file (records in any order) at
// the byte offset of the current binary file, leaving the file just behind
// them; null, with no message, when there is none that reads whole.
std::unique_ptr<NetbankIndex> NetbankReadWorkIndexAt(std::int64_t offset);

// Reads a set file and copies it whole into the working file: the new index,
// or null after the reader's message or message 344 when the copy failed.
// The working file then keeps what it held, so the set it belongs to stays
// usable.
std::unique_ptr<NetbankIndex> NetbankLoadIntoWorkFile(const std::string& fileName, const std::string& workFile);

// The working file keeps its index as it changes, as a set file does: the
// index block at the set's append offset (behind the last record written) and
// the header's index offset pointing at it, so that a session that ends
// without closing leaves a file that can be read back. 1, or 0 with no
// message (the set in memory stays as it is).
int NetbankStoreIndex(const NetbankIndex& set, const std::string& workFile);
// Moves the working file, open as the current binary file for update, to
// where the next record goes: behind everything it holds, the index its
// header points at included, so that a session killed while the record is
// written leaves that index whole. The position, or -1 when it cannot be had.
std::int64_t NetbankSeekNextRecord();
