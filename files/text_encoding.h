#pragma once
// The encodings a text file may come in: UTF-8 (with or without its mark)
// and UTF-16 as spreadsheet programs and data tools write it. A file with
// NUL bytes that is not UTF-16 is not text at all, and is refused rather
// than read as cells full of NULs.
#include <cstddef>
#include <cstdio>
#include <string>

enum class TextEncoding { Utf8, Utf16Le, Utf16Be, NotText };

// Bytes looked at to tell the encoding of a file without a byte-order mark.
inline constexpr std::size_t kEncodingSampleBytes = 1024;
// "The file is not read: it holds NUL bytes ..."
inline constexpr int kMsgNotText = 4420;

struct EncodingGuess {
    TextEncoding encoding = TextEncoding::Utf8;
    std::size_t markBytes = 0;  // the byte-order mark to skip
};

// Guesses from the first bytes of a file (at most kEncodingSampleBytes are
// looked at): a byte-order mark decides; without one, UTF-16 LE is taken
// when every second byte is NUL and some other byte is not; any other NUL
// byte means the file is not text.
EncodingGuess GuessTextEncoding(const unsigned char* bytes, std::size_t n);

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

private:
    std::size_t Unit(unsigned unit, char* out);

    bool bigEndian_;
    int oddByte_ = -1;         // the first byte of a unit split between pieces
    unsigned highHalf_ = 0;    // a high surrogate waiting for its low half
};

// The first kEncodingSampleBytes of the file at the reading position, as
// UTF-8 (decoded where the file is UTF-16, without its byte-order mark);
// the file is read from the start. `encoding` gets the guess.
std::string DecodedTextSample(std::FILE* file, TextEncoding& encoding);
