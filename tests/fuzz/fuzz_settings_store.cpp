// Any bytes as the settings store: parsing must not fault, and the store
// written from what was parsed must parse to the same settings and write
// again to the same text.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/registry_format.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const plat::RegistryLines lines = plat::registry_parse(text);
    const std::string written = plat::registry_format(lines);
    const plat::RegistryLines again = plat::registry_parse(written);
    fuzz::Require(again.size() == lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const plat::RegistryLine& a = lines[i];
        const plat::RegistryLine& b = again[i];
        fuzz::Require(a.is_key == b.is_key && a.root == b.root && a.key == b.key && a.has_value == b.has_value &&
                      a.value == b.value);
    }
    fuzz::Require(plat::registry_format(again) == written);
    return 0;
}
