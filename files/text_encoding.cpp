/*
 * Decides from a file's first bytes whether it is UTF-8, UTF-16 or not text, and turns UTF-16 into
 * UTF-8. GuessTextEncoding gives the encoding, the length of the mark to skip and, for a refusal,
 * the finding that ShowNotText puts into words. Utf16Decoder takes the bytes in chunks of whatever
 * size, in file order, and keeps an odd byte or half a surrogate pair between calls, so Finish
 * must follow the last chunk. DecodedTextSample joins the two to give the start of a file as
 * UTF-8.
 */
#include "files/text_encoding.h"

#include <cstring>
#include <vector>

#include "engine/core/message_format.h"
#include "engine/core/report.h"

EncodingGuess GuessTextEncoding(const unsigned char* bytes, std::size_t n)
{
    // UTF-32's marks first: its little-endian one begins as UTF-16's does.
    if (n >= 4 && bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0)
        return {TextEncoding::NotText, 0, {NotTextReason::Utf32Le, 0}};
    if (n >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF)
        return {TextEncoding::NotText, 0, {NotTextReason::Utf32Be, 0}};
    if (n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return {TextEncoding::Utf8, 3, {}};
    if (n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return {TextEncoding::Utf16Le, 2, {}};
    if (n >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return {TextEncoding::Utf16Be, 2, {}};
    // The marks are looked for first; without one, the guess rests on this many bytes at most.
    if (n > kEncodingSampleBytes) n = kEncodingSampleBytes;
    const unsigned char* firstNul = static_cast<const unsigned char*>(std::memchr(bytes, 0, n));
    // No zero byte means UTF-8 here, also for an empty input; whether the bytes are well-formed is
    // not checked.
    if (!firstNul) return {TextEncoding::Utf8, 0, {}};
    // Units with one zero byte, by the side it is on; units of two zero
    // bytes (U+0000) are found when the file is decoded.
    std::size_t evenZero = 0, oddZero = 0;
    // "A" is 41 00 in little-endian order and counts as oddZero; 00 41 in big-endian order counts
    // as evenZero.
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        if (bytes[i] == 0 && bytes[i + 1] != 0) ++evenZero;
        if (bytes[i] != 0 && bytes[i + 1] == 0) ++oddZero;
    }
    const std::size_t units = n / 2;
    // One side must hold at least an eighth of the units, and the other at most an eighth of that:
    // of 800 units, 100 on one side allow 12 on the other, not 13.
    auto holds = [units](std::size_t text, std::size_t other) { return text * 8 >= units && other * 8 <= text; };
    if (holds(oddZero, evenZero)) return {TextEncoding::Utf16Le, 0, {}};
    if (holds(evenZero, oddZero)) return {TextEncoding::Utf16Be, 0, {}};
    return {TextEncoding::NotText, 0, {NotTextReason::NulByte, firstNul - bytes}};
}

void ShowNotText(const NotTextFinding& finding)
{
    const long at = static_cast<long>(finding.at);
    std::string found;
    switch (finding.reason) {
    case NotTextReason::NulCharacter: found = MsgFormat(4422, {at}); break;
    case NotTextReason::Utf32Le: found = MsgText(4423); break;
    case NotTextReason::Utf32Be: found = MsgText(4424); break;
    case NotTextReason::OddUtf16Length: found = MsgFormat(4425, {at}); break;
    case NotTextReason::None:
    case NotTextReason::NulByte: found = MsgFormat(4421, {at}); break;
    }
    ShowErrorMsg(kMsgNotText, {found});
}

namespace {

// Writes one to four bytes without a closing NUL and returns how many; the caller provides the
// room. U+20AC takes the three-byte form E2 82 AC.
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
    // The index is zero-based, counts from the first unit decoded and keeps the first hit. The
    // U+0000 itself is still written out, as one zero byte.
    if (unit == 0 && firstNulUnit_ < 0) firstNulUnit_ = units_;
    ++units_;
    std::size_t written = 0;
    if (highHalf_ != 0) {
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // Each half carries ten bits: D801 followed by DC37 gives 0x10000 + 0x400 + 0x37 =
            // U+10437.
            const unsigned code = 0x10000 + ((highHalf_ - 0xD800) << 10) + (unit - 0xDC00);
            highHalf_ = 0;
            return PutUtf8(code, out);
        }
        // The waiting half has no partner, so a replacement stands for it and the present unit is
        // then handled by itself. One call can thus write six bytes.
        highHalf_ = 0;
        written = PutUtf8(kReplacement, out);
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        // Nothing is written for this half yet; the next unit, perhaps in a later chunk, or Finish
        // settles it.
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
    // Chunks 41 00 42 and 00 give "A", hold 42, then join it with the 00 to "B". An empty chunk
    // leaves the held byte waiting.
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
    // One replacement stands for the cut end, even when both half a pair and an odd byte are left
    // over.
    if (highHalf_ != 0 || oddByte_ >= 0) written = PutUtf8(kReplacement, out);
    highHalf_ = 0;
    oddByte_ = -1;
    return written;
}

std::string DecodedTextSample(std::FILE* file, TextEncoding& encoding)
{
    unsigned char bytes[kEncodingSampleBytes];
    // The file is read from its start and left wherever the sample ended, so a caller that reads
    // on must reposition it.
    std::rewind(file);
    std::size_t n = std::fread(bytes, 1, sizeof bytes, file);
    const EncodingGuess guess = GuessTextEncoding(bytes, n);
    encoding = guess.encoding;
    if (guess.encoding == TextEncoding::NotText) return {};
    std::string text;
    if (guess.encoding == TextEncoding::Utf8) {
        text.assign(reinterpret_cast<const char*>(bytes) + guess.markBytes, n - guess.markBytes);
        // The bytes the mark took, so the sample is as long as the twin's.
        if (n == sizeof bytes) n = std::fread(bytes, 1, guess.markBytes, file);
        else n = 0;
        text.append(reinterpret_cast<const char*>(bytes), n);
        return text;
    }
    // A UTF-16 character of the sample takes two or four bytes, its UTF-8
    // form one to four: the raw bytes are decoded until the text holds as
    // many bytes as the UTF-8 twin's sample.
    Utf16Decoder decoder(guess.encoding == TextEncoding::Utf16Be);
    std::vector<char> decoded(Utf16Decoder::MostDecodedBytes(sizeof bytes));
    std::size_t from = guess.markBytes;
    for (;;) {
        // Decode has finished before append copies from the buffer, so the same buffer serves for
        // each pass.
        text.append(decoded.data(), decoder.Decode(bytes + from, n - from, decoded.data()));
        // ASCII text halves in size when decoded, so a full buffer may fill just half the sample;
        // a short read means there is no more to come.
        if (text.size() >= kEncodingSampleBytes || n < sizeof bytes) break;
        // The mark stands at the file's start alone, so later buffers are decoded from their first
        // byte.
        from = 0;
        n = std::fread(bytes, 1, sizeof bytes, file);
    }
    // The cut may fall inside a character, as it may in a UTF-8 file's sample.
    if (text.size() > kEncodingSampleBytes) text.resize(kEncodingSampleBytes);
    return text;
}
