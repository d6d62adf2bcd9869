/*
 * Turns the text of the registry store into a list of lines and back again. Parsing sorts each
 * line into a key entry or verbatim text, and formatting writes the list in its order, so a caller
 * can change one entry and leave its neighbours where they stood. Escaping ties the two directions
 * together: a written key or value holds no raw control byte, so tabs and line ends can only be
 * separators. No state is kept between calls.
 */
#include "platform/services/registry_format.h"

namespace plat {
namespace {

constexpr std::string_view kHeader = "# Sorvex v1.0 registry";
constexpr std::string_view kClasses = "classes";
constexpr std::string_view kUser = "user";

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool parse_key_line(std::string_view line, RegistryLine& out)
{
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    const std::string_view root = line.substr(0, tab);
    if (root == kClasses) out.root = RegistryRoot::ClassesRoot;
    else if (root == kUser) out.root = RegistryRoot::CurrentUser;
    else return false;
    std::string_view rest = line.substr(tab + 1);
    const auto tab2 = rest.find('\t');
    // With no second tab, tab2 is npos and substr takes all of rest as the key. On failure out may
    // be half filled, so the caller must throw it away.
    if (!registry_unescape(rest.substr(0, tab2), out.key) || !registry_valid_key(out.key)) return false;
    out.has_value = tab2 != std::string_view::npos;
    // A tab with nothing after it gives an empty value, which is kept apart from no value. A third
    // tab stays in the value text, where unescaping refuses it, so the whole line counts as not
    // understood.
    if (out.has_value && !registry_unescape(rest.substr(tab2 + 1), out.value)) return false;
    out.is_key = true;
    return true;
}

}  // namespace

bool registry_valid_key(std::string_view key)
{
    if (key.empty() || key.front() == '\\' || key.back() == '\\') return false;
    return key.find("\\\\") == std::string_view::npos;
}

bool registry_same_key(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string registry_escape(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20; as
        // unsigned they go through unchanged. A tab, 0x09, becomes "%09".
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

bool registry_unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: "%4" has size 2, which 0 + 2 reaches, so it fails, while
        // "%41" gives 4 * 16 + 1 = 65, the letter A.
        if (i + 2 >= text.size()) return false;
        const int hi = hex_digit(text[i + 1]);
        const int lo = hex_digit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

RegistryLines registry_parse(std::string_view text)
{
    RegistryLines lines;
    bool first = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view whole = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string_view line = whole;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A header is dropped only on the first line, since formatting writes its own; kept, it
        // would be doubled at each rewrite.
        const bool header = first && line == kHeader;
        first = false;
        if (header) continue;
        RegistryLine entry;
        if (line.empty() || line.front() == '#' || !parse_key_line(line, entry)) {
            // Kept with its carriage return, so that the rewritten store
            // reads the line as this reading did.
            entry = RegistryLine{};
            entry.raw.assign(whole);
        }
        lines.push_back(std::move(entry));
    }
    return lines;
}

std::string registry_format(const RegistryLines& lines)
{
    std::string text(kHeader);
    text += '\n';
    for (const RegistryLine& line : lines) {
        if (!line.is_key) {
            text += line.raw;
        } else {
            text += line.root == RegistryRoot::ClassesRoot ? kClasses : kUser;
            text += '\t';
            text += registry_escape(line.key);
            if (line.has_value) {
                text += '\t';
                text += registry_escape(line.value);
            }
        }
        text += '\n';
    }
    return text;
}

}  // namespace plat
