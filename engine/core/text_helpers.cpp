/*
 * Splits, cleans and reads short pieces of text, working on the caller's strings and keeping no
 * state between calls.
 */
#include "engine/core/text_helpers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

int KaIsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' ? 1 : 0; }

int KaSplitNameValue(const char* line, std::string& name, std::string& value)
{
    if (!line) return 0;
    const char* p = line;
    while (*p && KaIsBlank(*p)) ++p;
    if (!*p) return 0;
    name.clear();
    while (*p && !KaIsBlank(*p)) name.push_back(*p++);
    while (*p && KaIsBlank(*p)) ++p;
    value.clear();
    if (*p == '"') {
        ++p;
        while (*p && *p != '"' && *p != '\n') value.push_back(*p++);
    } else {
        while (*p && !KaIsBlank(*p)) value.push_back(*p++);
    }
    return 1;
}

char IdentifierChar(char c)
{
    // Unsigned, so bytes of 128 and above meet the last range below and become '_'.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 'a' + 'A');
    if (u <= 32 || u == 34 || u == 35 || (u >= 38 && u <= 47) || (u >= 58 && u <= 62) || (u >= 91 && u <= 94) ||
        u == 123 || u >= 125)
        return '_';
    return c;
}

void EnsureFileExtension(std::string& name, const char* extension)
{
    // The length test comes first because size() - 4 would wrap on a shorter name. "model" has 'o'
    // in that place, so with "net" it becomes "model.net".
    if (name.size() > 4 && name[name.size() - 4] != '.') {
        name += '.';
        name += extension;
    }
}

void SetFileExtension(std::string& name, const char* extension)
{
    if (name.size() <= 4) return;
    if (name[name.size() - 4] == '.') {
        // Cuts the three letters but keeps the point: "data.txt" with "net" goes through "data."
        // to "data.net".
        name.resize(name.size() - 3);
        name += extension;
    } else {
        name += '.';
        name += extension;
    }
}

DecimalRead ReadDecimal(const char* text, const char** end, double& value)
{
    char* stop = nullptr;
    value = std::strtod(text, &stop);
    *end = stop;
    if (stop == text) return kNoNumber;
    // A letter such as the x of "0x1F" or the i of "inf" refuses the number. "1e999" passes this
    // loop, and only the finite test below catches it.
    for (const char* p = text; p < stop; ++p)
        if (std::strchr("0123456789+-.eE \t\n\r\f\v", *p) == nullptr) return kNumberRefused;
    return std::isfinite(value) ? kDecimalRead : kNumberRefused;
}
