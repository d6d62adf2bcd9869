#pragma once
// Text handed to and taken from the desktop must be valid UTF-8, while the
// program's own texts are bytes that are nearly always UTF-8 but may come from
// older data files written in the Western Windows code page.
#include <string>
#include <string_view>

namespace plat {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool is_valid_utf8(std::string_view bytes);

// The bytes as valid UTF-8: well-formed sequences are kept as they are, and
// every other byte is read as a character of the Western Windows code page
// (Latin-1 with the printable characters at 0x80 to 0x9F) and encoded.
std::string utf8_from_bytes(std::string_view bytes);

// The longest start of the bytes of at most `limit` bytes that ends on a
// letter boundary: a well-formed UTF-8 sequence is kept whole or left out;
// any other byte counts as a letter of its own.
std::string_view utf8_prefix(std::string_view bytes, std::size_t limit);

}  // namespace plat
