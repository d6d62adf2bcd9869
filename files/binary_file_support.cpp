/*
 * Subtracts the current position from the file's size; a failure or a position past the end gives
 * 0.
 */
#include "files/binary_file_support.h"
#include "engine/core/bin_file.h"

#include <sys/stat.h>

std::int64_t BinBytesLeft()
{
    if (!gBinFile) return 0;
    struct stat info {};
    const std::int64_t position = BinTell();
    if (position < 0 || ::fstat(::fileno(gBinFile), &info) != 0) return 0;
    const std::int64_t size = static_cast<std::int64_t>(info.st_size);
    return size > position ? size - position : 0;
}
