#include "platform/services/machine_load.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace plat {

namespace {

// Kept open: a pass may ask every millisecond, and a read at offset 0 of an
// open /proc/loadavg costs a few microseconds where an open costs several
// times that.
int LoadFile()
{
    static const int fd = open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    return fd;
}

}  // namespace

int runnable_threads()
{
    const int fd = LoadFile();
    if (fd < 0) return 0;
    // "0.69 3.98 6.81 2/345 1234": the fourth field is runnable/all.
    char text[128];
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return 0;
    text[got] = '\0';
    const char* p = text;
    for (int field = 0; field < 3; ++field) {
        while (*p && *p != ' ') ++p;
        while (*p == ' ') ++p;
    }
    char* end = nullptr;
    const long running = std::strtol(p, &end, 10);
    if (end == p || *end != '/' || running < 0) return 0;
    return running > 1 << 20 ? 1 << 20 : static_cast<int>(running);
}

}  // namespace plat
