// Any bytes as a text network file: the loader must refuse or read them
// without a fault, and a network it accepts must save and read back alike,
// unless it holds a name the text format cannot carry, which the save
// refuses with message 137.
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

    if (!NetSaveTextFile(*net, saved)) {
        fuzz::Require(fuzz::gLastShownNumber == 137);
        return 0;
    }
    const std::unique_ptr<Network> again = NetLoadText(saved);
    fuzz::Require(again != nullptr);
    fuzz::Require(reload::SameShape(*again, *net));
    return 0;
}
