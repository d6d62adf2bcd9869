/*
 * Reads and writes unnamed string values through the platform's registry calls. Both readers empty
 * the caller's buffer first and fill it only once Acceptable has passed the value, so no earlier
 * or partial text stays behind.
 */
#include "engine/core/registry_strings.h"

#include <utility>

namespace {

bool Acceptable(const std::string& value)
{
    // An embedded NUL would end the text early for code that reads it through c_str().
    return value.size() <= kRegistryValueLimit && value.find('\0') == std::string::npos;
}

}  // namespace

void RegReadString(const char* keyPath, std::string& buffer, plat::RegistryRoot root)
{
    buffer.clear();
    if (!keyPath) return;
    // The whole value: paths built from it must never come out cut short.
    std::string value = plat::registry_read_string(root, keyPath);
    if (Acceptable(value)) buffer = std::move(value);
}

void RegWriteString(const char* keyPath, const char* text, plat::RegistryRoot root)
{
    if (!keyPath || !text) return;
    plat::registry_write_string(root, keyPath, text);
}

int RegReadDefaultValue(plat::RegistryRoot root, const char* keyPath, std::string& buffer)
{
    buffer.clear();
    constexpr int kNotFound = 2;
    std::string value;
    // A null path, a failed read and a refused value all give the same answer.
    if (!keyPath || !plat::registry_read_default(root, keyPath, value) || !Acceptable(value)) return kNotFound;
    buffer = std::move(value);
    return 0;
}
