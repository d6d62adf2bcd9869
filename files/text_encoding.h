#pragma once
// The encodings a text file may come in: UTF-8 (with or without its mark)
// and UTF-16 as spreadsheet programs and data tools write it (either byte
// order, with or without its mark). A file with a NUL byte anywhere that is
// not UTF-16, a NUL character in UTF-16, UTF-16 of an odd number of bytes
// and UTF-32 are not text the import reads, and are refused rather than
// read as cells full of NULs or as a part of their cases.
#include <cstddef>
#include <cstdio>
#include <string>

enum class TextEncoding { Utf8, Utf16Le, Utf16Be, NotText };

// Bytes looked at to tell the encoding of a file without a byte-order mark.
inline constexpr std::size_t kEncodingSampleBytes = 1024;
// "The file is not read: %s. ..." with what was found there.
inline constexpr int kMsgNotText = 4420;

// What shows that a file is not text the import reads, and where.
enum class NotTextReason { None, NulByte, NulCharacter, Utf32Le, Utf32Be, OddUtf16Length };
struct NotTextFinding {
    NotTextReason reason = NotTextReason::None;
    long long at = 0;  // the byte of the file (for an odd length: the length)
};

struct EncodingGuess {
    TextEncoding encoding = TextEncoding::Utf8;
    std::size_t markBytes = 0;  // the byte-order mark to skip
    NotTextFinding finding;     // with NotText
};

// Guesses from the first bytes of a file (at most kEncodingSampleBytes are
// looked at): a byte-order mark decides (UTF-32's is refused); without one,
// a sample without NUL bytes is UTF-8, and one with NUL bytes is UTF-16 in
// the byte order whose high bytes hold them: at least one unit in eight is
// a character up to U+00FF (tables hold separators and line ends), while
// zero low bytes (characters such as U+4E00) stay at most one in eight of
// those. Otherwise (binary data holds zeros on both sides alike, and text
// with a stray NUL on one only, a few) the file is not text.
EncodingGuess GuessTextEncoding(const unsigned char* bytes, std::size_t n);

// Shows message 4420 saying what was found.
void ShowNotText(const NotTextFinding& finding);

// Turns UTF-16 into UTF-8 a piece at a time: a unit or surrogate pair split
// between two pieces is carried over, and a lone surrogate half becomes
// U+FFFD, so no piece boundary changes the text.
class Utf16Decoder {
public:
    explicit Utf16Decoder(bool bigEndian = false) : bigEndian_(bigEndian) {}

    // The most UTF-8 bytes Decode (or Finish) writes for n bytes in.
    static constexpr std::size_t MostDecodedBytes(std::size_t n) { return n / 2 * 3 + 8; }

    // Decodes n bytes into out, which has room for MostDecodedBytes(n);
    // returns the number of bytes written.
    std::size_t Decode(const unsigned char* in, std::size_t n, char* out);
    // At the end of the text: a carried half or odd byte becomes U+FFFD.
    std::size_t Finish(char* out);
    // True while the first byte of a unit waits for its second.
    bool OddByteLeft() const { return oddByte_ >= 0; }
    // The number of the first U+0000 unit decoded (from 0), or -1.
    long long FirstNulUnit() const { return firstNulUnit_; }

private:
    std::size_t Unit(unsigned unit, char* out);

    bool bigEndian_;
    int oddByte_ = -1;         // the first byte of a unit split between pieces
    unsigned highHalf_ = 0;    // a high surrogate waiting for its low half
    long long units_ = 0;
    long long firstNulUnit_ = -1;
};

// The first kEncodingSampleBytes of the file's text, as UTF-8 (decoded
// where the file is UTF-16, as far as the UTF-8 twin's first bytes hold;
// without the byte-order mark), so that the same table gives the same
// sample in every encoding; the file is read from the start. `encoding`
// gets the guess.
std::string DecodedTextSample(std::FILE* file, TextEncoding& encoding);
