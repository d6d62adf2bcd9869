// Peak memory of saving and reading a pattern set of 1,000,000 cases by 20
// numeric variables as a statistics-package data file (.qva), against the
// same save and read as a binary pattern file (.bdf). Each save and each
// read runs in a process of its own, whose peak resident size is set back
// just before it and read just after; a save's process holds the set it
// saves, a read's builds the set it reads. Prints the peaks and, as
// `ratio` lines, the data file's peaks over the binary file's.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "bench/product_path.h"
#include "engine/cases/pattern_set.h"
#include "files/binary_pattern_file.h"
#include "files/pattern_file_path.h"
#include "files/qva_patterns.h"

namespace {

constexpr int kCases = 1000000;
constexpr int kVariables = 20;

std::unique_ptr<PatternSet> BigSet()
{
    auto set = std::make_unique<PatternSet>();
    set->variables = kVariables;
    set->cases = set->training = kCases;
    set->inputs = kVariables - 1;
    set->outputs = 1;
    if (!PatAllocArrays(*set)) std::abort();
    for (int v = 0; v < kVariables; ++v) {
        set->names[v] = "V" + std::to_string(v + 1);
        set->inputFlags[v] = v < kVariables - 1;
        set->outputFlags[v] = v == kVariables - 1;
    }
    for (int c = 0; c < kCases; ++c)
        for (int v = 0; v < kVariables; ++v) set->rows[c][v] = c * 0.001 + v;
    return set;
}

// A line of /proc/self/status in kB.
long StatusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = -1;
    std::string unit;
    while (in >> key) {
        if (key == field) {
            in >> value;
            return value;
        }
        std::getline(in, unit);
    }
    return -1;
}

// Runs the step in a process of its own after its set-up; answers the peak
// resident size during the step and the resident size it started from, in kB.
bool Measure(const std::function<void()>& setUp, const std::function<int()>& step, long& peak, long& base)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        setUp();
        long result[2] = {-1, StatusKb("VmRSS:")};
        // The peak is set back to what the process holds now.
        bool reset = false;
        {
            std::ofstream clear("/proc/self/clear_refs");
            clear << "5";
            clear.close();
            reset = !clear.fail();
        }
        if (reset && step() == 1) result[0] = StatusKb("VmHWM:");
        [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], result, sizeof result);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    long result[2] = {-1, -1};
    const bool got = ::read(pipeEnds[0], result, sizeof result) == static_cast<ssize_t>(sizeof result);
    ::close(pipeEnds[0]);
    ::waitpid(pid, nullptr, 0);
    peak = result[0];
    base = result[1];
    return got && peak > 0;
}

}  // namespace

int main()
{
    bench::PrintProductPath();
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/sorvex-bench-XXXXXX";
    if (!::mkdtemp(folder.data())) return 1;
    const std::string qva = folder + "/set.qva", bdf = folder + "/set.bdf";
    const auto holdSet = [] { gCurrentPatternSet = BigSet(); };
    const auto nothing = [] {};
    struct Run {
        const char* name;
        std::function<void()> setUp;
        std::function<int()> step;
        long peak = 0, base = 0;
    } runs[] = {
        {"bdf_save", holdSet, [&] { return PatWriteBinary(gCurrentPatternSet.get(), bdf); }},
        {"qva_save", holdSet,
         [&] {
             gPatternFilePath = qva;
             return QvaExportPatterns();
         }},
        {"bdf_read", nothing,
         [&] {
             gPatternFilePath = bdf;
             PatternSet set;
             return PatReadBinary(set);
         }},
        {"qva_read", nothing,
         [&] {
             gPatternFilePath = qva;
             PatternSet set;
             return QvaImportPatterns(set);
         }},
    };
    bool ok = true;
    for (Run& run : runs) {
        ok = Measure(run.setUp, run.step, run.peak, run.base) && ok;
        std::printf("peak %s %ld kB (from %ld kB)\n", run.name, run.peak, run.base);
    }
    std::remove(qva.c_str());
    std::remove(bdf.c_str());
    ::rmdir(folder.c_str());
    if (!ok) {
        std::fprintf(stderr, "a save or read failed, or the peak could not be measured\n");
        return 1;
    }
    const auto ratio = [](const Run& a, const Run& b) { return static_cast<double>(a.peak) / b.peak; };
    // What the save needs beyond the set it already holds.
    const auto extra = [](const Run& a, const Run& b) {
        return static_cast<double>(a.peak - a.base) / static_cast<double>(std::max(1L, b.peak - b.base));
    };
    std::printf("ratio data_file_save_peak_qva_vs_bdf %.3f\n", ratio(runs[1], runs[0]));
    std::printf("ratio data_file_read_peak_qva_vs_bdf %.3f\n", ratio(runs[3], runs[2]));
    std::printf("ratio data_file_save_extra_qva_vs_bdf %.3f\n", extra(runs[1], runs[0]));
    return 0;
}
