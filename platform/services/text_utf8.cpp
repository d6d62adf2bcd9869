/*
 * Checks, converts and shortens byte strings as UTF-8. The three public functions walk the input
 * from the front and let sequence_length judge one sequence at a time; they differ in what a
 * result of 0 means. The check fails, the conversion reads that one byte through the code page
 * table, and the cut counts it as a letter of one byte. No state is kept between calls.
 */
#include "platform/services/text_utf8.h"

#include <algorithm>
#include <cstdint>

namespace plat {
namespace {

// Length of the well-formed UTF-8 sequence at the start of s, 0 when none.
std::size_t sequence_length(std::string_view s)
{
    // Plain char may be signed: without the cast a byte such as 0xE2 would be negative and pass
    // the ASCII test below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) n = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    // Must come before byte(1) is read, as a sequence may be cut off by the end of the input.
    if (s.size() < n) return 0;
    if (byte(1) < lo || byte(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return n;
}

// Code points of 0x80 to 0x9F in the Western Windows code page; the five
// unassigned bytes keep their own value, as the platform's conversion does.
constexpr std::uint16_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                             0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are enough, since the caller passes a table entry or a single byte value. For 0x20AC
// the result is E2 82 AC.
void append_code_point(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool is_valid_utf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t n = sequence_length(bytes);
        if (n == 0) return false;
        bytes.remove_prefix(n);
    }
    return true;
}

std::string utf8_from_bytes(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t n = sequence_length(bytes);
        if (n > 0) {
            out.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
            continue;
        }
        const auto b = static_cast<unsigned char>(bytes[0]);
        // A byte here is 0x80 or above, because ASCII has length 1. A stray 0xE9 is outside the
        // table's range and becomes C3 A9.
        append_code_point(out, b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : b);
        bytes.remove_prefix(1);
    }
    return out;
}

std::string_view utf8_prefix(std::string_view bytes, std::size_t limit)
{
    std::size_t end = 0;
    while (end < bytes.size()) {
        // Counting at least 1 keeps the loop moving over malformed bytes.
        const std::size_t n = std::max<std::size_t>(sequence_length(bytes.substr(end)), 1);
        // With "a" followed by C3 A9 and a limit of 2, end stays at 1, as 1 + 2 exceeds the limit.
        if (end + n > limit) break;
        end += n;
    }
    return bytes.substr(0, end);
}

}  // namespace plat
