// A program that restarts itself as the workbench does at its start, then
// writes what the process is called (as ps, pgrep and pidof read it), the
// first word of its command line and the library's thread count.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/self_restart.h"

int main(int, char** argv)
{
    RestartWithTheLibraryOnOneThread(argv);
    std::string name;
    std::getline(std::ifstream("/proc/self/comm"), name);
    const char* threads = std::getenv("OPENBLAS_NUM_THREADS");
    std::printf("name=%s\nargv0=%s\nthreads=%s\n", name.c_str(), argv[0], threads ? threads : "");
    return 0;
}
