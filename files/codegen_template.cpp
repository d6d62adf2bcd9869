/*
 * Loads the template pieces into the global list the merge reads. Loading works on a local list
 * and publishes it, with its count, only after every piece is restored.
 */
#include "files/codegen_template.h"

#include <cstdint>

#include "engine/core/bin_file.h"
#include "engine/core/program_folder.h"
#include "files/binary_file_support.h"
#include "files/codegen_key.h"

std::vector<std::string> gCodegenTemplates;
int gCodegenTemplateCount = 0;

std::string CodegenTemplatePath()
{
    if (gProgramDir.empty()) return kCodegenTemplateFile;
    return gProgramDir + "/" + kCodegenTemplateFile;
}

void CodegenUnscrambleTemplate(std::string& piece)
{
    // The cut must come before restoring, because subtracting the key would turn a stored zero
    // into an ordinary character.
    const std::size_t end = piece.find('\0');
    if (end != std::string::npos) piece.resize(end);
    for (std::size_t i = 0; i < piece.size(); ++i) {
        // The first key byte is "S" (83), so a stored 188 becomes 105, "i"; byte 138 uses that key
        // byte again.
        piece[i] = CodegenRestoreByte(piece[i], i);
        if (piece[i] == '\0') {
            piece.resize(i);
            break;
        }
    }
}

void CodegenFreeTemplates()
{
    gCodegenTemplates.clear();
    gCodegenTemplates.shrink_to_fit();
    gCodegenTemplateCount = 0;
}

int CodegenLoadTemplates(const std::string& path)
{
    // Old pieces go first, so a failed load leaves none behind.
    CodegenFreeTemplates();
    if (!BinOpenRead(path)) return 0;
    std::int32_t count = 0;
    std::vector<std::string> pieces;
    // Every piece has its length word in the file: a count beyond what the
    // file holds is damage, and nothing is sized from it.
    const int ok = BinReadInts(&count, 1) && count >= kCodegenPieceCount && BinCanHold(count, 4) &&
                   BinReadStringArray(pieces, count);
    BinClose();
    if (!ok) return 0;
    for (std::string& piece : pieces) CodegenUnscrambleTemplate(piece);
    gCodegenTemplates = std::move(pieces);
    gCodegenTemplateCount = count;
    return 1;
}
