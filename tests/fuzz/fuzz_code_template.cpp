// Any bytes as the C-source template: the loader must take or refuse them
// without a fault or an allocation beyond what the file holds; a template it
// takes has every piece the generator needs.
#include <cstdint>
#include <string>

#include "files/codegen_template.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = fuzz::ScratchFile("template-in");
    fuzz::SilenceMessages();
    fuzz::WriteInput(input, data, size);
    if (CodegenLoadTemplates(input)) {
        fuzz::Require(gCodegenTemplateCount >= kCodegenPieceCount);
        fuzz::Require(gCodegenTemplates.size() == static_cast<std::size_t>(gCodegenTemplateCount));
        fuzz::Require(gCodegenTemplates.size() <= size / 4);
    }
    CodegenFreeTemplates();
    return 0;
}
