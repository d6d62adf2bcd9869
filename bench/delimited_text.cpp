// A 100,000-case by 20-variable pattern set as comma-separated text (about
// 20 MB): importing it should take well under 2 s, exporting it under 1 s.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/cases/pattern_set.h"
#include "engine/core/message_sink.h"
#include "files/delimited_text.h"
#include "files/pattern_file_path.h"

namespace {

constexpr int kCases = 100000;
constexpr int kVariables = 20;

// Every value is a normal draw with mean 0 and standard deviation 100 from a generator seeded with
// 1, so both benchmarks work on the same numbers. Answers null when the arrays cannot be
// allocated.
std::unique_ptr<PatternSet> BigSet()
{
    auto set = std::make_unique<PatternSet>();
    set->variables = set->inputs = kVariables;
    set->cases = set->training = kCases;
    // The sizes are set before this call because the names, flags and rows indexed below are sized
    // from them.
    if (!PatAllocArrays(*set)) return nullptr;
    std::mt19937 gen(1);
    std::normal_distribution<double> normal(0.0, 100.0);
    for (int v = 0; v < kVariables; ++v) {
        set->names[v] = "VAR" + std::to_string(v + 1);
        set->inputFlags[v] = 1;
    }
    for (int c = 0; c < kCases; ++c)
        for (double& x : set->rows[c]) x = normal(gen);
    return set;
}

// mkstemp creates the file and writes the final name into the string in place, which reserves the
// name. Only the path is needed, so the descriptor is closed at once. An empty TMPDIR counts as
// unset, and a failure gives an empty path.
std::string ScratchPath()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/sorvex-bench-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return {};
    ::close(fd);
    return path;
}

void BM_ExportCsv100000x20(benchmark::State& state)
{
    SetMessageSink([](const ShownMessage&) { return 1; });
    gCurrentPatternSet = BigSet();
    gPatternFilePath = ScratchPath();
    gTextExportChoices = {false, true, false};
    for (auto _ : state)
        if (!PatExportTextFile(',')) state.SkipWithError("the export failed");
    std::remove(gPatternFilePath.c_str());
    gCurrentPatternSet.reset();
}
BENCHMARK(BM_ExportCsv100000x20)->Unit(benchmark::kMillisecond);

void BM_ImportCsv100000x20(benchmark::State& state)
{
    SetMessageSink([](const ShownMessage&) { return 1; });
    gCurrentPatternSet = BigSet();
    gPatternFilePath = ScratchPath();
    gTextExportChoices = {false, true, false};
    if (!PatExportTextFile(',')) state.SkipWithError("the export failed");
    // The exported set is released before the timed loop, which then holds only the set being
    // imported.
    gCurrentPatternSet.reset();
    gTextImportChoices = {};
    for (auto _ : state) {
        // A fresh set for each iteration, so building and freeing it is part of the measured time.
        PatternSet set;
        if (PatImportTextFile(set, ',') != 1 || set.cases != kCases) state.SkipWithError("the import failed");
    }
    std::remove(gPatternFilePath.c_str());
}
BENCHMARK(BM_ImportCsv100000x20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
