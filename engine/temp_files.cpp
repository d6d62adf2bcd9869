/*
 * Makes temporary files through the platform layer, turning its result into 1 or 0.
 */
#include "engine/temp_files.h"

#include "platform/services/temp_files.h"

int MakeTempFileName(std::string& name, const char* /*extension*/)
{
    return plat::make_temp_file("nnt", name) ? 1 : 0;
}
