// Any bytes as a binary network record: the reader must refuse or read them
// without a fault, and a network it accepts must write and read back with
// every field and every bit the same.
#include <cstdint>
#include <string>

#include "engine/core/bin_file.h"
#include "files/binary_network_record.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/binary_samples.h"

namespace {

std::unique_ptr<Network> ReadRecord(const std::string& path)
{
    fuzz::Require(BinOpenRead(path) == 1);
    std::unique_ptr<Network> net = NetReadBinary(0);
    BinClose();
    return net;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = fuzz::ScratchFile("record-in");
    static const std::string saved = fuzz::ScratchFile("record-out");
    fuzz::SilenceMessages();
    fuzz::WriteInput(input, data, size);
    const std::unique_ptr<Network> net = ReadRecord(input);
    if (!net) return 0;

    fuzz::Require(BinOpenWrite(saved) == 1);
    fuzz::Require(NetWriteBinary(net.get()) == 1);
    fuzz::Require(BinClose() == 1);
    const std::unique_ptr<Network> again = ReadRecord(saved);
    fuzz::Require(again != nullptr);
    fuzz::Require(binsample::NetworkDifference(*again, *net).empty());
    return 0;
}
