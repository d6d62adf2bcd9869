// Filling a message text's conversions. Message texts come from a data file,
// so a text is used as a format only when each of its conversions matches the
// argument its caller passes in that place; otherwise it is shown as it
// stands. Each conversion is rebuilt from the parsed pieces, so no text from
// the file ever reaches printf as a format.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/message_format.h"

namespace {

struct Conversion {
    std::string flags;      // "-+ #0" characters
    std::string width;      // digits
    std::string precision;  // ".digits" or empty
    char kind = 0;          // d i u x X o c f F e E g G s
    std::size_t end = 0;    // index just past the conversion
};

// Parses the conversion whose '%' is at text[at]; false when it is not one
// the formatter accepts ("*" widths, %n, %p and unknown letters are refused).
bool ParseConversion(const char* text, std::size_t at, Conversion& out)
{
    std::size_t i = at + 1;
    while (text[i] && std::strchr("-+ #0", text[i])) out.flags.push_back(text[i++]);
    while (text[i] >= '0' && text[i] <= '9') out.width.push_back(text[i++]);
    if (text[i] == '.') {
        out.precision.push_back(text[i++]);
        while (text[i] >= '0' && text[i] <= '9') out.precision.push_back(text[i++]);
    }
    if (out.width.size() > 3 || out.precision.size() > 4) return false;
    while (text[i] == 'l' || text[i] == 'h' || text[i] == 'L') ++i;
    const char kind = text[i];
    if (!kind || !std::strchr("diuxXocfFeEgGs", kind)) return false;
    out.kind = kind;
    out.end = i + 1;
    return true;
}

bool IsIntegerKind(char k) { return std::strchr("diuxXoc", k) != nullptr; }
bool IsRealKind(char k) { return std::strchr("fFeEgG", k) != nullptr; }

// Formats one argument by a conversion; false when the types do not agree.
bool FormatOne(const Conversion& c, const MsgArg& arg, std::string& out)
{
    std::string spec = "%" + c.flags + c.width + c.precision;
    char buffer[512];
    int n = -1;
    if (IsIntegerKind(c.kind)) {
        long long v;
        if (auto* i = std::get_if<int>(&arg)) v = *i;
        else if (auto* l = std::get_if<long>(&arg)) v = *l;
        else return false;
        if (c.kind == 'c') {
            spec += 'c';
            n = std::snprintf(buffer, sizeof buffer, spec.c_str(), static_cast<int>(v));
        } else {
            spec += "ll";
            spec += c.kind;
            n = std::snprintf(buffer, sizeof buffer, spec.c_str(), v);
        }
    } else if (IsRealKind(c.kind)) {
        double v;
        if (auto* d = std::get_if<double>(&arg)) v = *d;
        else if (auto* i = std::get_if<int>(&arg)) v = *i;
        else if (auto* l = std::get_if<long>(&arg)) v = static_cast<double>(*l);
        else return false;
        spec += c.kind;
        n = std::snprintf(buffer, sizeof buffer, spec.c_str(), v);
    } else {
        const char* s;
        if (auto* p = std::get_if<const char*>(&arg)) s = *p ? *p : "";
        else if (auto* str = std::get_if<std::string>(&arg)) s = str->c_str();
        else return false;
        if (c.width.empty() && c.precision.empty() && c.flags.empty()) {
            out += s;  // whole text, never cut by the buffer
            return true;
        }
        spec += 's';
        n = std::snprintf(buffer, sizeof buffer, spec.c_str(), s);
    }
    if (n < 0) return false;
    out.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
    return true;
}

}  // namespace

std::string MsgFormatText(const char* text, std::initializer_list<MsgArg> args)
{
    if (!text) return std::string();
    if (args.size() == 0) return text;
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; text[i];) {
        if (text[i] != '%') {
            out.push_back(text[i++]);
            continue;
        }
        if (text[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        Conversion c;
        if (!ParseConversion(text, i, c) || next == args.end() || !FormatOne(c, *next, out)) return text;
        ++next;
        i = c.end;
    }
    if (next != args.end()) return text;
    return out;
}
