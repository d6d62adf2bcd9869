// Any bytes as a text network file: the loader must refuse or read them
// without a fault, and a network it accepts must save and read back alike.
#include <cstdint>
#include <string>

#include "files/text_network_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/reload_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = fuzz::ScratchFile("network-in");
    static const std::string saved = fuzz::ScratchFile("network-out");
    fuzz::SilenceMessages();
    fuzz::WriteInput(input, data, size);
    const std::unique_ptr<Network> net = NetLoadText(input);
    if (!net) return 0;

    fuzz::Require(NetSaveTextFile(*net, saved) == 1);
    const std::unique_ptr<Network> again = NetLoadText(saved);
    fuzz::Require(again != nullptr);
    fuzz::Require(reload::SameShape(*again, *net));
    return 0;
}
