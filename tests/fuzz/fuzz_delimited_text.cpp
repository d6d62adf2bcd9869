// Any bytes as a delimited text file: the first byte picks the separator and
// the import's choices, the rest is the file. The separator guess, the
// preview and the import must refuse or read it without a fault; an imported set has at least one
// variable and case, and at most what the file's bytes can describe.
#include <cstdint>
#include <string>
#include <vector>

#include "files/delimited_text.h"
#include "files/pattern_file_path.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    static const std::string input = fuzz::ScratchFile("delimited-in");
    fuzz::SilenceMessages();
    constexpr char kSeparators[] = {'\t', ',', ' ', ';'};
    const char separator = kSeparators[data[0] & 3];
    gTextImportChoices.caseNames = (data[0] >> 2) & 1;
    gTextImportChoices.variableNames = (data[0] >> 3) & 1;
    gTextImportChoices.missingMark = (data[0] >> 4) & 1 ? "" : "?";
    fuzz::WriteInput(input, data + 1, size - 1);

    const char guessed = GuessTextSeparator(input);
    fuzz::Require(guessed == '\t' || guessed == ',' || guessed == ' ' || guessed == ';');

    ImportPreview preview;
    if (BuildImportPreview(input, separator, preview)) {
        fuzz::Require(preview.cells.size() == static_cast<std::size_t>(kPreviewLines * kPreviewCells));
        // The names the preview shows are the import's: never empty.
        fuzz::Require(!ImportPreviewColumnName(preview, 0).empty() && !ImportPreviewColumnName(preview, 1).empty());
    }

    gPatternFilePath = input;
    PatternSet set;
    if (PatImportTextFile(set, separator) != 1) return 0;
    fuzz::Require(set.variables >= 1 && set.cases >= 1);
    fuzz::Require(static_cast<double>(set.variables) * set.cases <= 64.0 * static_cast<double>(size) + (1 << 20));
    return 0;
}
