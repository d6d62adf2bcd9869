// Reading window-position files of 10,000 and 100,000 entries: the reader
// keeps an index of the names it has seen, so the time per entry must not
// grow with the file. Prints the time per entry of each and their ratio
// (about 1 when the reading is linear; about 10 when each line searched the
// entries before it).
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/product_path.h"
#include "gui/window_positions.h"

namespace {

std::string PositionFile(int entries)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/sorvex-bench-pos-" +
                             std::to_string(::getpid()) + "-" + std::to_string(entries);
    std::string text = "autostore on\n\"main\"\t0\t10\t10\t800\t600\n";
    for (int i = 0; i < entries; ++i)
        text += "\":Window " + std::to_string(i) + "\"\t1\t" + std::to_string(i % 500) + "\t20\t300\t200\n";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) std::abort();
    std::fclose(f);
    return path;
}

// The best time of a few readings of the file, in seconds per entry.
double SecondsPerEntry(int entries)
{
    const std::string path = PositionFile(entries);
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        gWindowPlaces.clear();
        const auto start = std::chrono::steady_clock::now();
        if (!ReadWindowPositions(path) || gWindowPlaces.size() != static_cast<std::size_t>(entries)) std::abort();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::remove(path.c_str());
    gWindowPlaces.clear();
    return best / entries;
}

}  // namespace

int main()
{
    bench::PrintProductPath();
    // A smoke run (SORVEX_BENCH_SMOKE): one small file, nothing timed.
    if (std::getenv("SORVEX_BENCH_SMOKE")) {
        SecondsPerEntry(100);
        return 0;
    }
    const double small = SecondsPerEntry(10000), large = SecondsPerEntry(100000);
    std::printf("position file: %.1f ns per entry of 10,000, %.1f ns per entry of 100,000\n", small * 1e9, large * 1e9);
    std::printf("ratio position_file_entry_100k_vs_10k %.3f\n", large / small);
    return 0;
}
