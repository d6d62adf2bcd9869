// Any bytes as the GUI-definition file, read against the program's own
// binding table and message file: the reader must take or refuse every line
// without a fault, keeping every place and size it takes within its limits,
// and leave the built-in windows' records behind the file's.
#include <cstdint>
#include <string>

#include "app/binding_table.h"
#include "app/option_lists.h"
#include "engine/core/messages.h"
#include "gui/kag_parameter.h"
#include "gui/layout_reader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = fuzz::ScratchFile("layout-in");
    static const bool ready = [] {
        if (!MsgLoadFileFrom(SORVEX_SOURCE_DIR "/resources/qnn.msg")) std::abort();
        LoadOptionLists();
        gBindingTable = gKaParameterTable;
        return true;
    }();
    (void)ready;
    fuzz::SilenceMessages();
    fuzz::WriteInput(input, data, size);
    gSectionLineNumber = 0;
    fuzz::Require(KagLoadLayoutFrom(input) == 1);
    fuzz::Require(!gKagParameters.empty() && gKagParameters.back()->binding &&
                  std::string(gKagParameters.back()->binding->name) == "longvar_message");
    for (const auto& record : gKagParameters)
        for (const int v : {record->left, record->right, record->top, record->bottom, record->width,
                            record->promptWidth, record->height})
            fuzz::Require(v >= -20000 && v <= 20000);
    KagFreeAllParameters();
    return 0;
}
