#pragma once
// What a shell command writes on its standard output, for the tests that
// ask a desktop tool (xprop, xdg-mime, ps, the runtimes) what it sees.
#include <cstdio>
#include <string>

// Runs the command through the shell and gives its standard output (empty
// when it could not be run); its exit status goes to *status when asked.
inline std::string CommandOutput(const std::string& command, int* status = nullptr)
{
    std::string out;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        if (status) *status = -1;
        return out;
    }
    char block[4096];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, p)) > 0) out.append(block, n);
    const int code = ::pclose(p);
    if (status) *status = code;
    return out;
}
