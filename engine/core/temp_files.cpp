/*
 * Passes both temporary-file calls to the platform layer under one shared prefix, turning its
 * answer into 1 or 0.
 */
#include "engine/core/temp_files.h"

#include "platform/services/temp_files.h"

namespace {
constexpr const char* kPrefix = "nnt";
}

int MakeTempFileName(std::string& name, const char* /*extension*/)
{
    return plat::make_temp_file(kPrefix, name) ? 1 : 0;
}

void RemoveStaleTempFiles() { plat::remove_stale_temp_files(kPrefix); }
