#include "engine/temp_files.h"

#include <cstdlib>
#include <unistd.h>

std::string TempFolder()
{
    const char* folder = std::getenv("TMPDIR");
    if (folder && *folder) return folder;
    return "/tmp";
}

int CreateTempFile(const char* prefix, std::string& name)
{
    name.clear();
    std::string pattern = TempFolder();
    if (pattern.back() != '/') pattern += '/';
    pattern += prefix ? prefix : "";
    pattern += "XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return 0;
    if (::close(fd) != 0) {
        ::unlink(pattern.c_str());
        return 0;
    }
    name = pattern;
    return 1;
}

int MakeTempFileName(std::string& name, const char* /*extension*/) { return CreateTempFile("nnt", name); }
