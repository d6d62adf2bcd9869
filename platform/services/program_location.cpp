/*
 * Finds the program folder by testing candidates for the message file, starting from the folder of
 * the executable that /proc/self/exe links to.
 */
#include "platform/services/program_location.h"

#include <filesystem>
#include <system_error>

namespace plat {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMessageFile = "qnn.msg";
constexpr const char* kInstalledFolder = "../lib/sorvex";

bool holds_message_file(const fs::path& folder)
{
    std::error_code ec;
    return fs::is_regular_file(folder / kMessageFile, ec);
}

}  // namespace

ProgramLocation program_location_of(const std::string& executableFolder)
{
    if (executableFolder.empty()) return {};
    const fs::path here(executableFolder);
    if (holds_message_file(here)) return {here.string(), false};
    // From /opt/x/bin this gives /opt/x/lib/sorvex; the ".." is resolved in the text, without
    // following links.
    const fs::path installed = (here / kInstalledFolder).lexically_normal();
    if (holds_message_file(installed)) return {installed.string(), true};
    // Neither folder holds the file: the caller still gets a folder, but not marked as installed.
    return {here.string(), false};
}

ProgramLocation program_location()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? ProgramLocation{} : program_location_of(exe.parent_path().string());
}

}  // namespace plat
