#include "files/text_encoding.h"

#include <vector>

EncodingGuess GuessTextEncoding(const unsigned char* bytes, std::size_t n)
{
    if (n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return {TextEncoding::Utf8, 3};
    if (n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return {TextEncoding::Utf16Le, 2};
    if (n >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return {TextEncoding::Utf16Be, 2};
    if (n > kEncodingSampleBytes) n = kEncodingSampleBytes;
    bool anyNul = false, oddAllNul = n >= 2, evenAnyText = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] == 0) anyNul = true;
        if (i % 2 == 1 && bytes[i] != 0) oddAllNul = false;
        if (i % 2 == 0 && bytes[i] != 0) evenAnyText = true;
    }
    if (oddAllNul && evenAnyText) return {TextEncoding::Utf16Le, 0};
    if (anyNul) return {TextEncoding::NotText, 0};
    return {TextEncoding::Utf8, 0};
}

namespace {

std::size_t PutUtf8(unsigned code, char* out)
{
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

constexpr unsigned kReplacement = 0xFFFD;

}  // namespace

std::size_t Utf16Decoder::Unit(unsigned unit, char* out)
{
    std::size_t written = 0;
    if (highHalf_ != 0) {
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            const unsigned code = 0x10000 + ((highHalf_ - 0xD800) << 10) + (unit - 0xDC00);
            highHalf_ = 0;
            return PutUtf8(code, out);
        }
        highHalf_ = 0;
        written = PutUtf8(kReplacement, out);
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        highHalf_ = unit;
        return written;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) return written + PutUtf8(kReplacement, out + written);
    return written + PutUtf8(unit, out + written);
}

std::size_t Utf16Decoder::Decode(const unsigned char* in, std::size_t n, char* out)
{
    std::size_t written = 0, i = 0;
    auto unitOf = [this](unsigned first, unsigned second) {
        return bigEndian_ ? (first << 8 | second) : (second << 8 | first);
    };
    if (oddByte_ >= 0 && n > 0) {
        written += Unit(unitOf(static_cast<unsigned>(oddByte_), in[0]), out);
        oddByte_ = -1;
        i = 1;
    }
    for (; i + 1 < n; i += 2) written += Unit(unitOf(in[i], in[i + 1]), out + written);
    if (i < n) oddByte_ = in[i];
    return written;
}

std::size_t Utf16Decoder::Finish(char* out)
{
    std::size_t written = 0;
    if (highHalf_ != 0 || oddByte_ >= 0) written = PutUtf8(kReplacement, out);
    highHalf_ = 0;
    oddByte_ = -1;
    return written;
}

std::string DecodedTextSample(std::FILE* file, TextEncoding& encoding)
{
    unsigned char bytes[kEncodingSampleBytes];
    std::rewind(file);
    const std::size_t n = std::fread(bytes, 1, sizeof bytes, file);
    const EncodingGuess guess = GuessTextEncoding(bytes, n);
    encoding = guess.encoding;
    if (guess.encoding == TextEncoding::NotText) return {};
    if (guess.encoding == TextEncoding::Utf8)
        return std::string(reinterpret_cast<const char*>(bytes) + guess.markBytes, n - guess.markBytes);
    Utf16Decoder decoder(guess.encoding == TextEncoding::Utf16Be);
    std::vector<char> text(Utf16Decoder::MostDecodedBytes(n));
    const std::size_t written = decoder.Decode(bytes + guess.markBytes, n - guess.markBytes, text.data());
    return std::string(text.data(), written);
}
