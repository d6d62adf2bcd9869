// Any bytes as a statistics-package data file: the import must refuse or
// read them without a fault, and a set it accepts must export and import
// back alike.
#include <cstdint>
#include <string>

#include "files/pattern_file_path.h"
#include "files/qva_patterns.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/reload_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = fuzz::ScratchFile("qva-in");
    static const std::string saved = fuzz::ScratchFile("qva-out");
    fuzz::SilenceMessages();
    fuzz::WriteInput(input, data, size);
    gPatternFilePath = input;
    auto set = std::make_unique<PatternSet>();
    if (QvaImportPatterns(*set) != 1) return 0;
    // The export adds the subset variable, so the largest file cannot go back.
    if (set->variables + 1 > INT16_MAX) return 0;

    const PatternSet& read = *set;
    gCurrentPatternSet = std::move(set);
    gPatternFilePath = saved;
    fuzz::Require(QvaExportPatterns() == 1);
    PatternSet again;
    fuzz::Require(QvaImportPatterns(again) == 1);
    fuzz::Require(reload::SameShape(again, read));
    for (int c = 0; c < read.cases; ++c)
        for (int v = 0; v < read.variables; ++v) {
            const double a = again.rows[c][v], b = read.rows[c][v];
            fuzz::Require(a == b || (a != a && b != b));
        }
    gCurrentPatternSet.reset();
    return 0;
}
