// Any bytes as a pasted table: the count must end without a fault, and give
// either the refusal (-1, -1) or counts the text can hold.
#include <cstddef>
#include <cstdint>

#include "files/delimited_text.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    const auto rewind = [&at] { at = 0; };
    const auto next = [&]() -> int { return at < size ? data[at++] : 0; };
    int lines = 0, columns = 0;
    CountTextTable(rewind, next, &lines, &columns, '\t');
    fuzz::Require((lines == -1 && columns == -1) || (lines >= 0 && columns >= 0));
    if (lines > 0) fuzz::Require(static_cast<std::size_t>(lines) <= size);
    if (columns > 0) fuzz::Require(static_cast<std::size_t>(columns) <= size + 1);
    return 0;
}
