// Tests that need a real X server run their body again in a process of their
// own under xvfb-run, marked by an environment variable.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace xvfb_child {

// Whether this process is the one under the X server (the variable is set).
inline bool inside(const char* marker) { return std::getenv(marker) != nullptr; }

// Whether a program can be started here by its name.
inline bool installed(const std::string& program)
{
    return std::system(("command -v '" + program + "' >/dev/null 2>&1").c_str()) == 0;
}

// Whether xvfb-run can be started here.
inline bool available() { return installed("xvfb-run"); }

// Runs this test program again under xvfb-run with the marker set and only the
// tests of filter; its output goes to the log next to the build's programs.
// Answers the exit status (0: the tests passed) and the log's path. It has
// no time limit of its own, which a loaded machine could outlast: the
// test's own limit stops a stuck run.
inline int run(const char* marker, const std::string& filter, const std::string& log_name, std::string& log_path)
{
    namespace fs = std::filesystem;
    std::string self = fs::read_symlink("/proc/self/exe").string();
    log_path = (fs::path(SORVEX_PROGRAM_DIR) / ".." / log_name).string();
    // SDL's desktop libraries keep a little memory to the end, which is not ours to free
    std::string command = std::string("env -u SDL_VIDEODRIVER ") + marker +
                          "=1 SORVEX_SCREEN=sdl ASAN_OPTIONS=detect_leaks=0 "
                          "xvfb-run -a -s '-screen 0 1024x768x24' '" +
                          self + "' --gtest_filter='" + filter + "' > '" + log_path + "' 2>&1";
    return std::system(command.c_str());
}

}  // namespace xvfb_child
