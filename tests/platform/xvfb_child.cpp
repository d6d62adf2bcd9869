/*
 * Runs the test program a second time under a virtual X server. A test asks inside first, because
 * the copy started by run has the marker set and must do the X work instead of starting yet
 * another copy.
 */
#include "tests/platform/xvfb_child.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace xvfb_child {

bool inside(const char* marker) { return std::getenv(marker) != nullptr; }

bool available() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

int run(const char* marker, const std::string& filter, const std::string& log_name, std::string& log_path)
{
    std::string self = fs::read_symlink("/proc/self/exe").string();
    log_path = (fs::path(SORVEX_PROGRAM_DIR) / ".." / log_name).string();
    // SDL's desktop libraries keep a little memory to the end, which is not ours to free
    std::string command = std::string("env -u SDL_VIDEODRIVER ") + marker +
                          "=1 SORVEX_SCREEN=sdl ASAN_OPTIONS=detect_leaks=0 "
                          "timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' '" +
                          self + "' --gtest_filter='" + filter + "' > '" + log_path + "' 2>&1";
    // The result is the status from std::system, so callers should only test it for 0.
    return std::system(command.c_str());
}

}  // namespace xvfb_child
