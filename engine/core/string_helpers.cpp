/*
 * Helpers for string fields, string lists and short number texts that accept null C strings. The
 * functions that may allocate for a field or list catch bad_alloc and answer 0, with 1 for
 * success, so callers must test the result instead of expecting an exception. SetEscapedString
 * relies on HexDigitValue for its byte escapes, and the string form of FormatShortNumber wraps the
 * buffer form.
 */
#include "engine/core/string_helpers.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

int SetString(std::string& field, const char* text)
{
    try {
        if (!text) field.clear();
        else field.assign(text);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Decodes backslash escapes into a local string and moves it into the field only at the end, so
// running out of memory leaves the field as it was and text may point into the field itself.
int SetEscapedString(std::string& field, const char* text)
{
    if (!text) {
        field.clear();
        return 1;
    }
    try {
        std::string out;
        // No escape yields more characters than it takes, so this one reservation covers the whole
        // result.
        out.reserve(std::strlen(text));
        for (const char* p = text; *p;) {
            if (*p != '\\') {
                out.push_back(*p++);
                continue;
            }
            const char kind = p[1];
            // A lone backslash at the end of the text is dropped; stepping two characters here
            // would pass the terminator.
            if (!kind) break;
            switch (kind) {
            case 'n':
                out.push_back('\n');
                p += 2;
                break;
            case 'r':
                out.push_back('\r');
                p += 2;
                break;
            case 't':
                out.push_back('\t');
                p += 2;
                break;
            case '\\':
                out.push_back('\\');
                p += 2;
                break;
            case 'x':
                // p[2] is tested first, so p[3] is never read beyond the terminator.
                if (!p[2] || !p[3]) {
                    p += std::strlen(p);  // cut off by the end of the text
                    break;
                }
                {
                    // \x4A gives 4 * 16 + 10 = 74, the letter J in ASCII. A character that is no
                    // hex digit counts as 0.
                    const char byte = static_cast<char>(HexDigitValue(p[2]) * 16 + HexDigitValue(p[3]));
                    if (!byte) {
                        p += std::strlen(p);  // a decoded zero byte ends the text
                        break;
                    }
                    out.push_back(byte);
                    p += 4;
                    break;
                }
            default:
                out.push_back('\\');
                p += 2;
                break;
            }
        }
        field = std::move(out);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int AppendString(std::string& field, const char* text)
{
    // Nothing to append counts as success.
    if (!text || !*text) return 1;
    try {
        field.append(text);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The arguments are not interchangeable: a null b matches whatever a is, while a null a matches
// only a null b.
int StringsMatch(const char* a, const char* b)
{
    if (!a) return b ? 0 : 1;
    if (!b) return 1;
    return std::strcmp(a, b) == 0 ? 1 : 0;
}

bool SameTextIgnoringCase(const std::string& a, const char* b)
{
    if (!b) return false;
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    // The casts matter: tolower is undefined for negative values, which a plain char above 127 can
    // have.
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::size_t SafeStrLen(const char* text) { return text ? std::strlen(text) : 0; }

int IsEmptyString(const char* text) { return !text || !*text ? 1 : 0; }

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

int StrListCount(const StringList& list) { return static_cast<int>(list.size()); }

int StringArrayInsert(StringList& list, const char* text, int position)
{
    try {
        // Copied before the list changes, because text may point into one of its elements, which
        // an insertion can move.
        std::string copy = text ? text : "";
        // A position outside the list appends: with three entries, both -1 and 7 add a fourth at
        // the end.
        if (position < 0 || static_cast<std::size_t>(position) > list.size()) list.push_back(std::move(copy));
        else list.insert(list.begin() + position, std::move(copy));
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void StringArrayRemove(StringList& list, int position, int compact)
{
    if (position < 0 || static_cast<std::size_t>(position) >= list.size()) return;
    // Without compact the entry is only emptied, so the entries after it keep their positions.
    if (compact) list.erase(list.begin() + position);
    else list[static_cast<std::size_t>(position)].clear();
}

int FormatShortNumber(double value, char* buffer, std::size_t size)
{
    char text[64];
    int n = std::snprintf(text, sizeof text, "%.7g", value);
    // More than nine characters costs precision: 0.0001234567 takes twelve, so it becomes
    // 0.0001235. Nine is no hard limit, as -1.235e-10 still takes ten.
    if (n > 9) n = std::snprintf(text, sizeof text, "%.4g", value);
    if (!buffer || size == 0) return 0;
    std::snprintf(buffer, size, "%s", text);
    // Measured after the copy, so the answer is the length that fitted, not the length of the full
    // text.
    const std::size_t written = std::strlen(buffer);
    return static_cast<int>(written);
}

std::string FormatShortNumber(double value)
{
    char text[64];
    FormatShortNumber(value, text, sizeof text);
    return text;
}
