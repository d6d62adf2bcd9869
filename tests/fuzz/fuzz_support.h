#pragma once
// What the fuzz targets share: a scratch file per target that each input is
// written to, a settings store of their own, and silence for the messages the
// readers show.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/message_sink.h"

namespace fuzz {

// A file of its own under the temporary folder, made once per process and
// removed when the run ends (a crashing run leaves it for a look).
inline std::string ScratchFile(const char* stem)
{
    static std::vector<std::string> made;
    static const bool removeAtExit = [] {
        std::atexit([] {
            for (const std::string& path : made) std::remove(path.c_str());
        });
        return true;
    }();
    (void)removeAtExit;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sorvex-fuzz-" + stem + "-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) std::abort();
    ::close(fd);
    made.push_back(pattern);
    return pattern;
}

// Handlers that a file's values run may write settings: they go to a scratch
// store, never to the user's, from before the first input.
inline const bool gOwnSettingsStore = [] {
    ::setenv("SORVEX_REGISTRY", ScratchFile("settings").c_str(), 1);
    return true;
}();

inline void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// The number of the last message shown (0 before any).
inline int gLastShownNumber = 0;

// Messages are formatted as for the user, then dropped; only the number of
// the last one is kept.
inline void SilenceMessages()
{
    gLastShownNumber = 0;
    static const bool done = [] {
        SetMessageSink([](const ShownMessage& m) {
            gLastShownNumber = m.number;
            return 1;
        });
        return true;
    }();
    (void)done;
}

// A property of the readers that must hold for every input.
inline void Require(bool holds)
{
    if (!holds) std::abort();
}

}  // namespace fuzz
