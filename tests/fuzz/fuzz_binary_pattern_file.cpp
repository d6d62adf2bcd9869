// Any bytes as a binary pattern file: the reader must refuse or read them
// without a fault, and a set it accepts must save and read back with every
// value the same bits.
#include <cstdint>
#include <string>

#include "files/binary_pattern_file.h"
#include "files/pattern_file_path.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/binary_samples.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = fuzz::ScratchFile("bdf-in");
    static const std::string saved = fuzz::ScratchFile("bdf-out");
    fuzz::SilenceMessages();
    fuzz::WriteInput(input, data, size);
    gPatternFilePath = input;
    PatternSet set;
    if (!PatReadBinary(set)) {
        fuzz::Require(set.cases == 0);
        return 0;
    }
    fuzz::Require(PatWriteBinary(&set, saved) == 1);
    gPatternFilePath = saved;
    PatternSet again;
    fuzz::Require(PatReadBinary(again) == 1);
    fuzz::Require(binsample::PatternSetDifference(again, set).empty());
    return 0;
}
