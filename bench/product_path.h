#pragma once
// The line each benchmark program that prints a ratio prints once, so that
// its figures are read against the processor they were measured on: the
// kernels the engine's products ran on and the processor's name.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/numerics/dense_library.h"

namespace bench {

inline std::string ProcessorName()
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) {
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) return line.substr(line.find_first_not_of(" \t", colon + 1));
        }
    return "unknown";
}

inline void PrintProductPath()
{
    std::printf("product path: %s\nprocessor: %s\n", DenseProductPathName(), ProcessorName().c_str());
    std::fflush(stdout);
}

}  // namespace bench
