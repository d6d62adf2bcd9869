#pragma once
// Makes a save fail part way: the file system refuses every byte a file
// would get from `limit` on (the file-size limit of the process), so each
// write from that point fails as it would on a full disk.
#include <sys/resource.h>
#include <csignal>

template <class Save>
int WithFileLimit(rlim_t limit, Save save)
{
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit tight = old;
    tight.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    const int result = save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    return result;
}
