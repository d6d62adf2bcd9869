/*
 * Recognises a section's header line in three steps: the fixed prefix, the two version numbers,
 * then a lower-cased word looked up in a table. For example, "# Sorvex v3.10 Layout" gives major
 * 3, minor 10, the word "layout" and code 4. The word lives in one static buffer, so each call
 * overwrites the previous result.
 */
#include "engine/core/file_header_kind.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

char gHeaderKindWord[84];

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Reads a decimal number the way a scanf "%d" does (leading white space, an
// optional sign); values beyond the int range are clamped.
bool ReadNumber(const char*& p, int* value)
{
    const char* q = p;
    while (IsSpace(*q)) ++q;
    const char* digits = (*q == '+' || *q == '-') ? q + 1 : q;
    // Checked before strtol, which returns 0 both for "0" and for text without digits. On failure
    // p and the value stay untouched.
    if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
    char* end = nullptr;
    long number = std::strtol(q, &end, 10);
    // These tests matter where long is wider than int; elsewhere strtol itself already stops at
    // the limits.
    if (number > INT_MAX) number = INT_MAX;
    if (number < INT_MIN) number = INT_MIN;
    *value = static_cast<int>(number);
    p = end;
    return true;
}

struct KindWord {
    const char* word;
    int code;
};

constexpr KindWord kKindWords[] = {
    {"configuration", kHeaderConfiguration},
    {"statistics", kHeaderStatistics},
    {"pool", kHeaderPool},
    {"layout", kHeaderLayout},
    {"screen", kHeaderLayout},
    {"configuration_layout", kHeaderConfigurationLayout},
    {"output", kHeaderOutput},
    {"output.", kHeaderOutput},
    {"scalefactors", kHeaderScaleFactors},
};

}  // namespace

int ParseFileHeaderKind(const char* line, int* major, int* minor, const char** kind)
{
    static const char kPrefix[] = "# Sorvex v";
    *kind = gHeaderKindWord;
    // Emptied before any early return, so the caller never sees the word of an earlier line.
    gHeaderKindWord[0] = '\0';
    if (!line || std::strncmp(line, kPrefix, sizeof kPrefix - 1) != 0) {
        *major = 0;
        *minor = 0;
        return kHeaderNone;
    }
    const char* p = line + sizeof kPrefix - 1;
    if (!ReadNumber(p, major) || *p++ != '.' || !ReadNumber(p, minor)) return kHeaderOther;
    while (IsSpace(*p)) ++p;
    std::size_t length = 0;
    // Stops one short of the buffer's 84 bytes to leave room for the terminator; the rest of a
    // longer word is ignored.
    while (p[length] && !IsSpace(p[length]) && length < sizeof gHeaderKindWord - 1) {
        gHeaderKindWord[length] = static_cast<char>(std::tolower(static_cast<unsigned char>(p[length])));
        ++length;
    }
    gHeaderKindWord[length] = '\0';
    for (const auto& entry : kKindWords)
        if (std::strcmp(gHeaderKindWord, entry.word) == 0) return entry.code;
    return kHeaderOther;
}
