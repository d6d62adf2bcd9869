#include "app/self_restart.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

std::string RunningProgramPath()
{
    std::error_code ec;
    const std::string path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    // the kernel marks a file removed since the start
    if (ec || path.empty() || path.ends_with(" (deleted)")) return {};
    return path;
}

void RestartWithTheLibraryOnOneThread(char** argv)
{
    const char* threads = std::getenv("OPENBLAS_NUM_THREADS");
    if (threads && std::strcmp(threads, "1") == 0) return;
    // Not "/proc/self/exe" itself: the process would take that link's name, "exe".
    const std::string self = RunningProgramPath();
    if (self.empty()) return;
    if (::setenv("OPENBLAS_NUM_THREADS", "1", 1) != 0) return;
    ::execv(self.c_str(), argv);
}
