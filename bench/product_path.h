#pragma once
// The line each benchmark program that prints a ratio prints once, so that
// its figures are read against the processor they were measured on: the
// kernels the engine's products ran on and the processor's name.
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// SORVEX_BENCH_PRODUCTS=avx2 (or library) holds the products to a narrower
// path than the processor's widest, so that a processor with AVX-512 can
// give the figures of one without it (the peers are then held to AVX2 too;
// the engine's own use of the library is held by OPENBLAS_CORETYPE=Haswell,
// which the library reads as it loads). Called before the first product.
inline void PrintProductPath()
{
    if (const char* asked = std::getenv("SORVEX_BENCH_PRODUCTS")) {
        const bool held = std::strcmp(asked, "avx2") == 0     ? DenseUseProducts(DenseProducts::kAvx2Tiles)
                          : std::strcmp(asked, "library") == 0 ? DenseUseProducts(DenseProducts::kLibrary)
                                                               : false;
        if (!held) std::fprintf(stderr, "SORVEX_BENCH_PRODUCTS=%s: no such path here; the widest runs\n", asked);
    }
    std::printf("product path: %s\nprocessor: %s\n", DenseProductPathName(), ProcessorName().c_str());
    std::fflush(stdout);
}

}  // namespace bench
