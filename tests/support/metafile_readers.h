// Readers that check saved pictures from outside the writers: an enhanced
// metafile reader made from the format's published record layout (every
// record starts with its type and byte size; the header record comes first,
// the end-of-file record last), and the conversion of a Windows metafile to
// SVG by libwmf's wmf2svg, whose shapes the tests count.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/programs.h"

namespace metafile_test {

// A file that cannot be opened gives an empty vector, which ReadEmf answers with its "no header
// record first" error, so a caller needs no check of its own.
inline std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// ---- enhanced metafile ----

struct EmfText {
    int x = 0, y = 0;
    std::u16string text;
};

// Look at error first: when it is set, the other fields hold only what was read before the check
// that failed.
struct EmfPicture {
    std::string error;  // empty when the file reads as the format says
    int boundsLeft = 0, boundsTop = 0, boundsRight = 0, boundsBottom = 0;  // device units, inclusive
    int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;      // 0.01 mm
    std::u16string description;
    // Counted once a record's size has passed its checks; types without a name in the enum below
    // are counted too.
    std::map<std::uint32_t, int> counts;  // records by type
    std::vector<EmfText> texts;
    int lines = 0;  // line-to records
};

// Record types of the format and the byte size each has where it is fixed.
enum : std::uint32_t {
    kEmrHeader = 1,
    kEmrPolygon = 3,
    kEmrSetPixelV = 15,
    kEmrEof = 14,
    kEmrSetBkMode = 18,
    kEmrSetPolyFillMode = 19,
    kEmrSetTextAlign = 22,
    kEmrSetTextColor = 24,
    kEmrSetBkColor = 25,
    kEmrMoveToEx = 27,
    kEmrSelectObject = 37,
    kEmrCreatePen = 38,
    kEmrCreateBrushIndirect = 39,
    kEmrDeleteObject = 40,
    kEmrEllipse = 42,
    kEmrRectangle = 43,
    kEmrLineTo = 54,
    kEmrExtCreateFontIndirectW = 82,
    kEmrExtTextOutW = 84,
    kEmrPolygon16 = 86
};

// Checks the header, then steps from record to record by their stated sizes, and stops at the
// first thing wrong. Each failing return uses the comma operator: it sets p.error, then returns p
// with what was gathered so far.
inline EmfPicture ReadEmf(const std::vector<unsigned char>& b)
{
    EmfPicture p;
    // Little-endian: the bytes 20 45 4D 46 (hex) give 0x464D4520. A read past the end gives 0
    // instead of touching memory outside the vector. The top byte is widened before its shift, as
    // shifting it by 24 as an int could reach the sign bit.
    auto u32 = [&](std::size_t at) -> std::uint32_t {
        return at + 4 <= b.size()
                   ? std::uint32_t(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24))
                   : 0;
    };
    // Coordinates may be negative: 0xFFFFFFFF reads as -1.
    auto i32 = [&](std::size_t at) { return std::int32_t(u32(at)); };
    auto u16 = [&](std::size_t at) -> std::uint16_t {
        return at + 2 <= b.size() ? std::uint16_t(b[at] | (b[at + 1] << 8)) : 0;
    };
    // Types left out, such as the header, polygons and text, vary in size with their content and
    // get only the general size check in the loop.
    const std::map<std::uint32_t, std::uint32_t> fixed{{kEmrSetPixelV, 20},
                                                       {kEmrEof, 20},
                                                       {kEmrSetBkMode, 12},
                                                       {kEmrSetPolyFillMode, 12},
                                                       {kEmrSetTextAlign, 12},
                                                       {kEmrSetTextColor, 12},
                                                       {kEmrSetBkColor, 12},
                                                       {kEmrMoveToEx, 16},
                                                       {kEmrSelectObject, 12},
                                                       {kEmrCreatePen, 28},
                                                       {kEmrCreateBrushIndirect, 24},
                                                       {kEmrDeleteObject, 12},
                                                       {kEmrEllipse, 24},
                                                       {kEmrRectangle, 24},
                                                       {kEmrLineTo, 16},
                                                       {kEmrExtCreateFontIndirectW, 104}};
    // 88 bytes is the format's smallest header, so the fixed header fields read below lie inside
    // the file.
    if (b.size() < 88 || u32(0) != kEmrHeader) return p.error = "no header record first", p;
    if (u32(40) != 0x464D4520) return p.error = "no signature", p;
    if (u32(48) != b.size()) return p.error = "byte count differs from the file's size", p;
    p.boundsLeft = i32(8), p.boundsTop = i32(12), p.boundsRight = i32(16), p.boundsBottom = i32(20);
    p.frameLeft = i32(24), p.frameTop = i32(28), p.frameRight = i32(32), p.frameBottom = i32(36);
    // The count is in UTF-16 units, the offset in bytes from the header's start, which is also the
    // file's start. Null units within the count are kept in the description.
    const std::uint32_t nDesc = u32(60), offDesc = u32(64);
    for (std::uint32_t i = 0; i < nDesc; ++i) p.description.push_back(char16_t(u16(offDesc + 2 * i)));
    const std::uint32_t records = u32(52);
    std::size_t at = 0;
    std::uint32_t seen = 0, last = 0;
    while (at < b.size()) {
        const std::uint32_t type = u32(at), size = u32(at + 4);
        // A size of 0 would leave the loop standing on the same record for ever. As no record may
        // pass the end, the loop finishes exactly at the file's size.
        if (size < 8 || size % 4 || at + size > b.size())
            return p.error = "record " + std::to_string(seen) + " has a bad size", p;
        if (auto f = fixed.find(type); f != fixed.end() && f->second != size)
            return p.error = "record type " + std::to_string(type) + " has size " + std::to_string(size), p;
        ++p.counts[type];
        if (type == kEmrLineTo) ++p.lines;
        if (type == kEmrExtTextOutW) {
            // bounds, graphics mode, two scales, then the text record
            const std::size_t t = at + 36;
            EmfText text{i32(t), i32(t + 4), {}};
            const std::uint32_t chars = u32(t + 8), off = u32(t + 12);
            // The string's offset counts from the start of the record, not from the text part at
            // t: 5 characters at offset 76 end at 86, which fits a record of 88 bytes.
            if (off + 2 * chars > size) return p.error = "text outside its record", p;
            for (std::uint32_t i = 0; i < chars; ++i) text.text.push_back(char16_t(u16(at + off + 2 * i)));
            p.texts.push_back(text);
        }
        last = type;
        ++seen;
        at += size;
    }
    // The header counts as a record: an 88-byte header and a 20-byte end record make a file of 108
    // bytes with 2 records.
    if (seen != records) return p.error = "record count differs", p;
    if (last != kEmrEof) return p.error = "no end-of-file record last", p;
    return p;
}

// Matches one whole text record, not a part of it. Each UTF-16 unit is narrowed to a char, so the
// comparison suits ASCII text.
inline bool HasText(const EmfPicture& p, const std::string& text)
{
    for (const EmfText& t : p.texts)
        if (std::string(t.text.begin(), t.text.end()) == text) return true;
    return false;
}

// ---- Windows metafile through wmf2svg ----

inline bool Wmf2SvgAvailable()
{
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
        if (access((std::string(dir) + "wmf2svg").c_str(), X_OK) == 0) return true;
    return false;
}

// The SVG text wmf2svg makes of the file; empty when it fails.
inline std::string WmfToSvg(const std::string& wmfPath, const std::string& svgPath)
{
    pid_t pid = 0;
    if (!plat::start_program({"wmf2svg", "-o", svgPath, wmfPath}, {}, &pid)) return {};
    int status = -1;
    // The SVG is read only after the converter has ended, so that it is not read half written.
    if (!plat::wait_program(pid, status) || status != 0) return {};
    std::ifstream in(svgPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Matches may overlap, since the search resumes one character on: "aa" is found twice in "aaa".
// Longer names count as well: "<line" is also found in "<linearGradient".
inline int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace metafile_test
