#pragma once
// The binary file layer: one current binary file and one source binary file
// (the source of copies), with primitives for little-endian 32-bit integers,
// IEEE 754 doubles, 4-byte words and strings, positioning and copying. Every
// format of the system's binary files is written and read through these.
//
// A file opened for writing is written beside its destination and put in
// place by BinClose() only when every write succeeded, so a failed save
// leaves the old file whole. A format that gives up for a reason of its own
// calls BinDiscard() instead.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The current binary file (read, write or update), or null.
extern std::FILE* gBinFile;
// The source binary file (read only), or null.
extern std::FILE* gBinSourceFile;

// Each open returns 1 when the file was opened, 0 otherwise (also while its
// slot already holds an open file); nothing is reported.
int BinOpenRead(const std::string& name);
int BinOpenWrite(const std::string& name);
int BinOpenUpdate(const std::string& name);
int BinOpenSource(const std::string& name);
// Closes the current file. For a file opened by BinOpenWrite this puts the
// new file in place; 1 when that (or the plain close) succeeded, 0 when a
// write or the close failed, in which case an old file of that name is kept.
int BinClose();
// Closes the current file; a file being written is dropped, not put in place.
void BinDiscard();
void BinCloseSource();

// Writing to the current file: 1 when all n items were written, 0 when no
// current file is open, n is negative or a write fell short.
int BinWriteInts(const std::int32_t* values, int n);
int BinWriteDoubles(const double* values, int n);
// 4-byte words (flags and offsets), stored like the integers.
int BinWriteWords(const std::uint32_t* values, int n);
// A 32-bit length and the characters; refuses an empty text.
int BinWriteString(const std::string& text);
// n lengths (0 for an empty string), then the characters of each non-empty
// string, no terminators. The count is not written; n = 0 fails.
int BinWriteStringArray(const std::string* texts, int n);
inline int BinWriteStringArray(const std::vector<std::string>& texts)
{
    return BinWriteStringArray(texts.data(), static_cast<int>(texts.size()));
}

// Reading from the current file: 1 only when all n items were read. A file
// that ends inside the array gives 0 (the items read whole are stored, the
// rest keep what they held), so the formats report truncation.
int BinReadInts(std::int32_t* values, int n);
int BinReadDoubles(double* values, int n);
int BinReadWords(std::uint32_t* values, int n);
// The layout of BinWriteString; 0 for a negative length or missing characters.
int BinReadString(std::string& text);
// The layout of BinWriteStringArray for n strings (an empty string stands for
// a zero length). 0, with `texts` emptied, for n < 1, a negative length or a
// file that ends early. Memory grows only with what the file really holds.
int BinReadStringArray(std::vector<std::string>& texts, int n);

// Positions the current file at an absolute byte offset; 1 or 0.
int BinSeek(std::int64_t offset);
// The byte offset of the current file, -1 when none is open.
std::int64_t BinTell();
// Copies the source file's bytes [from, to) to the current position of the
// current file in blocks of 1024 bytes. 1 on success (from = to copies
// nothing); 0 when a file is missing, a block falls short, or from lies past
// to (nothing is copied).
int BinCopyRange(std::int64_t from, std::int64_t to);
// Copies a whole file. The source is opened first, so a missing source
// leaves the destination untouched; the destination is replaced only by a
// complete copy. Message 344 and 0 on any failure, 1 on success. Uses
// neither slot, so it works whatever the caller holds open.
int BinCopyFile(const std::string& source, const std::string& destination);
