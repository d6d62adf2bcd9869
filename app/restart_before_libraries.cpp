// The threaded BLAS starts a thread per processor while it is being loaded,
// before main or any constructor of the program runs. Under a tight
// address-space limit on a machine of many cores those threads cannot all be
// had, and the library then ends the process before the program could say
// anything. So the restart that holds the library to one thread runs earlier
// still: from the program's pre-initialisation array, which the loader runs
// before the initialiser of any shared library. Nothing here may allocate or
// rely on the C or C++ runtime being set up: only system calls, plain loops
// and fixed buffers. When it cannot restart here (an environment too large
// for its buffer, a program file that is gone), the restart at the top of
// main still runs.
#include <unistd.h>

#include <cstddef>

namespace {

constexpr char kThreadsSetting[] = "OPENBLAS_NUM_THREADS=";
constexpr char kOneThread[] = "OPENBLAS_NUM_THREADS=1";
constexpr char kDeleted[] = " (deleted)";
constexpr std::size_t kMostEnvironment = 4096;

char gProgramPath[4096];
char* gEnvironment[kMostEnvironment + 2];

bool StartsWith(const char* text, const char* start)
{
    for (; *start; ++text, ++start)
        if (*text != *start) return false;
    return true;
}

bool Same(const char* a, const char* b) { return StartsWith(a, b) && StartsWith(b, a); }

void RestartBeforeTheLibrariesLoad(int, char** argv, char** envp)
{
    if (!argv || !envp) return;
    std::size_t count = 0;
    for (char** e = envp; *e; ++e) {
        if (StartsWith(*e, kThreadsSetting)) {
            if (Same(*e, kOneThread)) return;  // this is the restarted process
            continue;                          // the count is set anew below
        }
        if (count == kMostEnvironment) return;
        gEnvironment[count++] = *e;
    }
    const ssize_t length = ::readlink("/proc/self/exe", gProgramPath, sizeof gProgramPath - 1);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof gProgramPath - 1) return;
    gProgramPath[length] = '\0';
    // A program file removed since the start is not run again.
    constexpr std::size_t kDeletedLength = sizeof kDeleted - 1;
    if (static_cast<std::size_t>(length) >= kDeletedLength && Same(gProgramPath + length - kDeletedLength, kDeleted))
        return;
    gEnvironment[count++] = const_cast<char*>(kOneThread);
    gEnvironment[count] = nullptr;
    ::execve(gProgramPath, argv, gEnvironment);
}

}  // namespace

// The loader calls each entry of the array with (argc, argv, envp).
[[gnu::section(".preinit_array"), gnu::used]] void (*gRestartBeforeTheLibrariesLoad)(int, char**, char**) =
    RestartBeforeTheLibrariesLoad;
