// Any bytes as the message file: the loader must take or refuse it without
// a fault, the option lists must be cut from what it took, and every message
// must format with arguments of every kind without reading past them.
#include <cstdint>
#include <string>

#include "app/option_lists.h"
#include "engine/core/messages.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = fuzz::ScratchFile("messages-in");
    fuzz::SilenceMessages();
    fuzz::WriteInput(input, data, size);
    if (MsgLoadFileFrom(input)) {
        LoadOptionLists();
        for (const int number : {0, 1, 20, 144, 404, 9999}) {
            (void)MsgText(number);
            (void)MsgFormat(number, {});
            (void)MsgFormat(number, {7, "text", 2.5});
        }
    }
    MsgFreeFile();
    return 0;
}
