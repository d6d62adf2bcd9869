// How much work a thread woken for a pass of blocks must get for its
// wake-up to pay, on the quiet machine and with one busy process per core
// (as on a desktop where other programs run). A pass of 2 and one of 8
// tasks, each task a product of the blocked passes' kind (64 x 64 times
// 64 x k, 4096 k multiply-adds), runs on as many threads as tasks (every
// task waking a thread) and on the calling thread alone, in wall time, for
// k from 1 to 512 quiet and to 16384 busy. It prints, per work of a task,
// the two passes' times on all their threads against one; where the pass
// of 8 gains, quiet and busy, is what kWorkPerWake and kWorkPerBusyWake
// (engine/cases/block_threads.h) are set from. Then a pass of that much
// work for every core, on the threads the pool chooses for it, against one
// core, quiet and busy: ratio wake_work_all_cores_vs_one_core and
// wake_work_busy_all_cores_vs_one_core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/product_path.h"
#include "engine/cases/block_threads.h"
#include "engine/numerics/dense_library.h"

namespace {

constexpr int kSide = 64;
constexpr int kLongestQuiet = 512;  // the largest k on the quiet machine
// On the busy one a woken thread waits for a core up to a time slice of the
// scheduler (milliseconds), so its work must be far larger to pay.
constexpr int kLongest = 16384;
constexpr int kMostTasks = 64;

struct Operands {
    std::vector<double> a, b;
    std::vector<std::vector<double>> c;  // one result per task
    Operands() : a(kSide * kLongest, 0.5), b(kSide * kLongest, 0.25), c(kMostTasks, std::vector<double>(kSide * kSide))
    {
    }
};

Operands& TheOperands()
{
    static Operands operands;
    return operands;
}

// `tasks` products of 4096 k multiply-adds each, on the threads the pool
// chooses for that work.
void Pass(int tasks, int k)
{
    Operands& o = TheOperands();
    const PassWork work{static_cast<double>(tasks) * kSide * kSide * k};
    RunBlockTasks(tasks, work, [&](int t, int) {
        DenseMultiply(false, true, kSide, kSide, k, 1.0, o.a.data(), k, o.b.data(), k, 0.0,
                      o.c[static_cast<std::size_t>(t)].data(), kSide);
    });
    benchmark::DoNotOptimize(o.c[0].data());
}

// threads 1: the calling thread alone; otherwise one thread per task
// (the wake-up work set to 0), or with `chosen` the pool's own choice.
void TimePass(benchmark::State& state, int tasks, int k, int threads, bool chosen, bool busy)
{
    const std::unique_ptr<bench::BusyMachine> load = busy ? std::make_unique<bench::BusyMachine>() : nullptr;
    SetBlockThreadCount(chosen ? 0 : threads);
    SetBlockWakeWork(chosen ? -1.0 : 0.0);
    Pass(tasks, k);
    for (auto _ : state) Pass(tasks, k);
    SetBlockWakeWork(-1.0);
    SetBlockThreadCount(1);
}

std::string Name(const char* load, int tasks, int threads, int k)
{
    return std::string("BM_Wake/") + load + "/tasks:" + std::to_string(tasks) + "/threads:" + std::to_string(threads) +
           "/k:" + std::to_string(k);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::PrintProductPath();
    SetBlockThreadCount(1);
    const int cores = BlockThreadDefault();
    std::vector<int> ks;
    for (int k = 1; k <= kLongest; k *= 2) ks.push_back(k);
    if (bench::Smoke()) ks = {1};
    const auto measured = [&](bool busy, int k) { return busy || k <= kLongestQuiet || bench::Smoke(); };
    const int taskCounts[] = {2, std::min(8, kMostTasks)};
    for (const bool busy : {false, true})
        for (const int tasks : taskCounts)
            for (const int k : ks)
                for (const int threads : {1, tasks}) {
                    if (!measured(busy, k)) continue;
                    benchmark::RegisterBenchmark(Name(busy ? "busy" : "quiet", tasks, threads, k).c_str(),
                                                 [=](benchmark::State& s) { TimePass(s, tasks, k, threads, false, busy); })
                        ->UseRealTime()
                        ->Repetitions(bench::Runs(3))
                        ->Unit(benchmark::kMicrosecond);
                }
    // A pass of the measured wake-up work for every core, quiet and busy.
    const int wakeTasks = std::min(cores, kMostTasks);
    for (const bool busy : {false, true})
        for (const int threads : {1, 0})
            benchmark::RegisterBenchmark(
                (std::string("BM_WakeWork/") + (busy ? "busy" : "quiet") + (threads == 1 ? "/one_core" : "/all_cores"))
                    .c_str(),
                [=](benchmark::State& s) {
                    const double perWake = busy ? kWorkPerBusyWake : kWorkPerWake;
                    const int k = std::clamp(static_cast<int>(perWake / (kSide * kSide)), 1, kLongest);
                    TimePass(s, wakeTasks, k, threads, threads == 0, busy);
                })
                ->UseRealTime()
                ->Repetitions(bench::Runs(3))
                ->Unit(benchmark::kMicrosecond);
    bench::BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto wall = [&](const std::string& name) { return reporter.WallSeconds(name.c_str()); };
    std::printf("all cores: %d threads on %d cores; kWorkPerWake %.0f, kWorkPerBusyWake %.0f multiply-adds\n", cores,
                bench::MachineCores(), kWorkPerWake, kWorkPerBusyWake);
    for (const char* load : {"quiet", "busy"}) {
        std::printf("%s: multiply-adds per task, then per pass of 2 and of 8 tasks their time on as many threads "
                    "against one\n",
                    load);
        for (const int k : ks) {
            if (!measured(std::string(load) == "busy", k)) continue;
            std::printf("  %9d", kSide * kSide * k);
            for (const int tasks : taskCounts) {
                const double one = wall(Name(load, tasks, 1, k)), all = wall(Name(load, tasks, tasks, k));
                if (one > 0.0) std::printf("  %6.3f", all / one);
            }
            std::printf("\n");
        }
    }
    const auto ratio = [](const char* name, double ours, double theirs) {
        if (ours > 0.0 && theirs > 0.0) std::printf("ratio %s %.3f\n", name, ours / theirs);
    };
    ratio("wake_work_all_cores_vs_one_core", wall("BM_WakeWork/quiet/all_cores"), wall("BM_WakeWork/quiet/one_core"));
    ratio("wake_work_busy_all_cores_vs_one_core", wall("BM_WakeWork/busy/all_cores"), wall("BM_WakeWork/busy/one_core"));
    benchmark::Shutdown();
    return 0;
}
