#pragma once
// The text form of the registry store. Layout:
//
//   # Sorvex v1.0 registry
//   classes<TAB>Software\Sorvex\LongVarMess<TAB>on
//   user<TAB>Software\Sorvex\StartupDir<TAB>/home/ann/data
//   classes<TAB>QUANTIVERA
//
// One line per key: its root ("classes" or "user"), a TAB, its path, and when
// the key holds a value, a TAB and the value. In paths and values every byte
// below 0x20, 0x7F and "%" itself are written as "%" and two upper-case hex
// digits, so no name or value can break a line or a field. Lines beginning
// with "#", blank lines and lines this reader does not understand are kept as
// they stand when the store is rewritten, and otherwise ignored.
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/registry_root.h"

namespace plat {

struct RegistryLine {
    bool is_key = false;  // false: a line kept verbatim in raw
    RegistryRoot root = RegistryRoot::ClassesRoot;
    std::string key;
    bool has_value = false;
    std::string value;
    std::string raw;
};

using RegistryLines = std::vector<RegistryLine>;

// A key path is not empty, does not begin or end with a backslash and has no
// empty part between two backslashes.
bool registry_valid_key(std::string_view key);

// Same key, ASCII case not counted.
bool registry_same_key(std::string_view a, std::string_view b);

std::string registry_escape(std::string_view text);
bool registry_unescape(std::string_view text, std::string& out);

RegistryLines registry_parse(std::string_view text);
std::string registry_format(const RegistryLines& lines);

}  // namespace plat
