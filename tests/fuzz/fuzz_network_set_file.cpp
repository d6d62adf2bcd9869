// Any bytes as a network-set file: the reader must refuse or read them
// without a fault; every record of a set it accepts reads or is refused
// without a fault, and the set saves and reads back with the same index.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/bin_file.h"
#include "files/binary_network_record.h"
#include "files/netbank_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool SameEntries(const NetbankIndex& a, const NetbankIndex& b)
{
    const int n = a.count;
    auto same = [n](const auto& x, const auto& y) { return std::equal(x.begin(), x.begin() + n, y.begin()); };
    return a.capacity == b.capacity && a.count == b.count && a.current == b.current && a.nextSerial == b.nextSerial &&
           a.whenFull == b.whenFull && a.informWhenFull == b.informWhenFull && same(a.type, b.type) &&
           same(a.inputs, b.inputs) && same(a.hidden1, b.hidden1) && same(a.hidden2, b.hidden2) &&
           same(a.serial, b.serial) && same(a.locked, b.locked) && same(a.note, b.note) &&
           same(a.description, b.description);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = fuzz::ScratchFile("set-in");
    static const std::string saved = fuzz::ScratchFile("set-out");
    fuzz::SilenceMessages();
    fuzz::WriteInput(input, data, size);
    const std::unique_ptr<NetbankIndex> set = NetbankReadFile(input);
    if (!set) return 0;
    fuzz::Require(gBinFile == nullptr);

    fuzz::Require(BinOpenRead(input) == 1);
    for (int i = 0; i < set->count; ++i) NetReadBinary(set->startOffset[i]);
    BinClose();

    fuzz::Require(NetbankWriteFile(*set, saved, input) > 0);
    const std::unique_ptr<NetbankIndex> again = NetbankReadFile(saved);
    fuzz::Require(again != nullptr);
    fuzz::Require(SameEntries(*again, *set));
    return 0;
}
