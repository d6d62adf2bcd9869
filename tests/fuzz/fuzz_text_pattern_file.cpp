// Any bytes as a text pattern file: the loader must refuse or read them
// without a fault, and a set it accepts must save and read back alike,
// unless it holds a name the text format cannot carry, which the save
// refuses with message 137.
#include <cstdint>
#include <string>

#include "files/pattern_file_path.h"
#include "files/text_pattern_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/reload_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = fuzz::ScratchFile("pattern-in");
    static const std::string saved = fuzz::ScratchFile("pattern-out");
    fuzz::SilenceMessages();
    fuzz::WriteInput(input, data, size);
    gPatternFilePath = input;
    PatternSet set;
    if (!PatLoadTextFile(set)) return 0;

    gPatternFilePath = saved;
    if (!PatWriteText(&set)) {
        fuzz::Require(fuzz::gLastShownNumber == 137);
        return 0;
    }
    PatternSet again;
    fuzz::Require(PatLoadTextFile(again) == 1);
    fuzz::Require(reload::SameShape(again, set));
    return 0;
}
