// Any bytes as the help file: parsing must take or refuse them without a
// fault, and a file it takes has a topic for its contents and help commands.
#include <cstdint>
#include <string>

#include "platform/services/help_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    plat::HelpFile file;
    if (!plat::help_parse(text, file)) return 0;
    fuzz::Require(!file.topics.empty());
    const plat::HelpTopic& contents = plat::help_contents_topic(file);
    const plat::HelpTopic& help = plat::help_on_help_topic(file);
    fuzz::Require(plat::help_find_topic(file, contents.number) != nullptr);
    fuzz::Require(plat::help_find_topic(file, help.number) != nullptr);
    return 0;
}
