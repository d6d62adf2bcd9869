// How many threads a pass of blocks wakes for its work, and that the pool
// runs every task of every pass once, on no more threads than it woke.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "engine/cases/block_threads.h"
#include "tests/support/spinning_threads.h"
#include "tests/support/thread_count.h"

namespace {

// The measured wake-up work and the given count while it lives.
class MeasuredWakeUps {
public:
    explicit MeasuredWakeUps(int threads) { SetBlockThreadCount(threads); }
    ~MeasuredWakeUps() { SetBlockThreadCount(0); }
    MeasuredWakeUps(const MeasuredWakeUps&) = delete;
    MeasuredWakeUps& operator=(const MeasuredWakeUps&) = delete;
};

TEST(BlockThreads, EveryThreadWokenGetsAWakeUpsWorthOfWorkAndNoMoreThreadsThanTasks)
{
    const double w = kWorkPerWake;
    struct Case {
        const char* name;
        int threads, tasks;
        double steps;
        int woken;
    };
    const Case cases[] = {
        {"no work runs in order here", 8, 40, 0.0, 1},
        {"below one wake-up's work", 8, 40, 0.99 * w, 1},
        {"one wake-up's work: the caller's own share", 8, 40, w, 1},
        {"two shares", 8, 40, 2.0 * w, 2},
        {"part of a share wakes no thread for it", 8, 40, 3.7 * w, 3},
        {"plenty of work: every core", 8, 40, 100.0 * w, 8},
        {"no more threads than tasks", 8, 3, 100.0 * w, 3},
        {"no more than the count", 3, 40, 100.0 * w, 3},
        {"one thread asked", 1, 40, 100.0 * w, 1},
        {"a single task", 8, 1, 100.0 * w, 1},
    };
    for (const Case& c : cases) {
        const MeasuredWakeUps on(c.threads);
        EXPECT_EQ(BlockThreadsFor(c.tasks, PassWork{c.steps}), c.woken) << c.name;
    }
    // The tests' setting: any work is worth a thread per task, no work none.
    const ThreadCount any(8);
    EXPECT_EQ(BlockThreadsFor(5, PassWork{1.0}), 5);
    EXPECT_EQ(BlockThreadsFor(20, PassWork{1.0}), 8);
    EXPECT_EQ(BlockThreadsFor(5, PassWork{0.0}), 1);
}

// How many helpers a pass wakes on a machine whose other programs want
// some or all of its 8 cores.
TEST(BlockThreads, APassWakesAHelperForEachFreeCoreAndOnBusyCoresOnlyForLargeWork)
{
    const double busy = kWorkPerBusyWake;
    struct Case {
        const char* name;
        int wanted;
        double steps;
        int others, helpers;
    };
    const Case cases[] = {
        {"quiet machine: all it wants", 7, 1e6, 0, 7},
        {"a count below zero reads as none", 7, 1e6, -3, 7},
        {"one program busy: the other six cores", 7, 1e6, 1, 6},
        {"half the cores busy", 7, 1e6, 4, 3},
        {"every core busy, small work: the caller alone", 7, 1e6, 8, 0},
        {"every core busy, twice the busy wake-up's work: one helper", 7, 2.0 * busy, 8, 1},
        {"every core busy, plenty of work: all it wants", 7, 100.0 * busy, 16, 7},
        {"more busy cores than free ones pay for", 7, 4.5 * busy, 6, 3},
        {"never more than it wants", 2, 1e6, 0, 2},
        {"none wanted", 0, 100.0 * busy, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpersWithRoom(c.wanted, PassWork{c.steps}, 8, c.others), c.helpers) << c.name;
}

// Whether a pass of a million steps runs on threads, from the wall times
// per step its kind took before.
TEST(BlockThreads, APassRunsOnThreadsWhileTheyTookLessTimeThanAlone)
{
    struct Case {
        const char* name;
        PassCosts costs;  // own, alone, threaded, held
        bool pay;
    };
    const double ms = 1e-3;
    const Case cases[] = {
        {"nothing measured yet: threads try", PassCosts{}, true},
        {"threads faster, as on a quiet machine", PassCosts{1e-9, 1e-9, 1e-10, 0.0}, true},
        {"threads slower: alone", PassCosts{1e-9, 1e-9, 2e-9, 0.0}, false},
        {"none ran alone: the caller's own tasks stand in", PassCosts{1e-9, 0.0, 2e-9, 0.0}, false},
        {"alone took longer than the own tasks, as on a loaded machine", PassCosts{1e-9, 2e-9, 1.5e-9, 0.0}, true},
        {"the caller ran no task and none ran alone", PassCosts{0.0, 0.0, 2e-9, 0.0}, true},
        {"held alone not long enough (32 ms)", PassCosts{1e-9, 1e-9, 2e-9, 31.0 * ms}, false},
        {"held alone long enough: threads try again", PassCosts{1e-9, 1e-9, 2e-9, 33.0 * ms}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(PassThreadsPay(c.costs, 1e6), c.pay) << c.name;
}

// A kind whose passes on threads came late runs alone, goes back to its
// threads when alone takes longer still, and after running alone long
// enough tries them again.
TEST(BlockThreads, AKindHeldAloneByLatePassesTriesThreadsAgainAndKeepsThemWhenTheyPay)
{
    const double ms = 1e-3, steps = 1e6;
    // Each pass of 10 tasks of 1e5 steps, the caller running 2 in 2 ms.
    const auto onThreads = [&](PassCosts& costs, double seconds) {
        PassRanOnThreads(costs, PassOnThreads{steps, 10, 2, 2.0 * ms, seconds});
    };
    PassCosts costs;
    onThreads(costs, 3.0 * ms);
    EXPECT_DOUBLE_EQ(costs.ownStep, 1e-8);
    EXPECT_DOUBLE_EQ(costs.threadedStep, 3e-9);
    EXPECT_TRUE(PassThreadsPay(costs, steps)) << "3 ms on threads, 10 alone";
    onThreads(costs, 19.0 * ms);
    EXPECT_DOUBLE_EQ(costs.threadedStep, 1.1e-8);
    EXPECT_FALSE(PassThreadsPay(costs, steps)) << "on threads 11 ms a pass now";
    PassRanAlone(costs, steps, 20.0 * ms);
    EXPECT_TRUE(PassThreadsPay(costs, steps)) << "alone took 20 ms";
    onThreads(costs, 40.0 * ms);
    EXPECT_FALSE(PassThreadsPay(costs, steps)) << "on threads 25.5 ms a pass now";
    // Alone until a try may lose a thirty-second part: 32 x 5.5 ms.
    int alone = 0;
    while (!PassThreadsPay(costs, steps) && alone < 1000) {
        PassRanAlone(costs, steps, 20.0 * ms);
        ++alone;
    }
    EXPECT_EQ(alone, 9);
    onThreads(costs, 3.0 * ms);
    EXPECT_DOUBLE_EQ(costs.heldSeconds, 0.0);
    EXPECT_TRUE(PassThreadsPay(costs, steps)) << "the try took 3 ms";
}

// Which thread and worker number ran each task of one pass.
struct Trace {
    std::vector<std::thread::id> thread;
    std::vector<int> worker, order;
    std::atomic<int> next{0};

    Trace(int tasks, PassWork work) : thread(tasks), worker(tasks, -1), order(tasks, -1)
    {
        RunBlockTasks(tasks, work, [&](int t, int w) {
            thread[t] = std::this_thread::get_id();
            worker[t] = w;
            order[t] = next.fetch_add(1);
            // Long enough that a woken thread takes some of the tasks.
            volatile double x = 0.0;
            for (int i = 0; i < 20000; ++i) x = x + 1.0;
        });
    }
};

TEST(BlockThreads, APassRunsOnNoMoreThreadsThanItWokeAndSmallWorkStaysOnTheCallingThread)
{
    const std::thread::id caller = std::this_thread::get_id();
    struct Case {
        const char* name;
        int tasks;
        double shares;  // the pass's work in wake-ups' worth
    };
    const Case cases[] = {
        {"small work", 40, 0.5}, {"two shares", 40, 2.5}, {"few tasks", 3, 100.0}, {"every core", 64, 100.0}};
    const MeasuredWakeUps on(8);
    for (int round = 0; round < 20; ++round)
        for (const Case& c : cases) {
            const PassWork work{c.shares * kWorkPerWake};
            const int woken = BlockThreadsFor(c.tasks, work);
            Trace trace(c.tasks, work);
            const std::set<std::thread::id> threads(trace.thread.begin(), trace.thread.end());
            EXPECT_LE(threads.size(), static_cast<std::size_t>(woken)) << c.name;
            for (int t = 0; t < c.tasks; ++t) {
                EXPECT_GE(trace.worker[t], 0) << c.name << ", task " << t;
                EXPECT_LT(trace.worker[t], woken) << c.name << ", task " << t;
                if (woken == 1) {
                    EXPECT_EQ(trace.thread[t], caller) << c.name;
                    EXPECT_EQ(trace.order[t], t) << c.name;
                }
            }
        }
}

// With a thread of its own spinning on every core, a pass of small work
// (a K-means iteration's) runs on the calling thread alone: a woken helper
// would wait for a core.
TEST(BlockThreads, APassOfSmallWorkRunsAloneWhileEveryCoreIsBusy)
{
    const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
    const std::thread::id caller = std::this_thread::get_id();
    const MeasuredWakeUps on(0);
    int away = 0;
    {
        const SpinningThreads busy(cores);
        // Past the time the pool reads the machine's load again.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (int round = 0; round < 20; ++round) {
            Trace trace(40, PassWork{0.5 * kWorkPerBusyWake});
            for (const std::thread::id id : trace.thread) away += id != caller;
        }
    }
    EXPECT_EQ(away, 0) << "tasks run on woken threads while every core was busy";
}

// Passes one after another, each with its own record: a worker that woke
// late must not run a task of a pass that has returned, nor a task twice.
TEST(BlockThreads, PassesInQuickSuccessionRunEachTaskOnceAndNoneAfterTheirPassReturned)
{
    struct Pass {
        std::vector<std::atomic<int>> runs;
        std::atomic<bool> returned{false}, lateRun{false};
        explicit Pass(int tasks) : runs(tasks) {}
    };
    for (int threads : {2, 8}) {
        const ThreadCount on(threads);
        std::vector<std::unique_ptr<Pass>> passes;
        for (int p = 0; p < 3000; ++p) {
            const int tasks = 1 + p % 9;
            passes.push_back(std::make_unique<Pass>(tasks));
            Pass& pass = *passes.back();
            RunBlockTasks(tasks, PassWork{1.0}, [&pass](int t, int) {
                if (pass.returned.load()) pass.lateRun.store(true);
                pass.runs[t].fetch_add(1);
            });
            pass.returned.store(true);
        }
        // Give a late worker time to show itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (std::size_t p = 0; p < passes.size(); ++p) {
            EXPECT_FALSE(passes[p]->lateRun.load()) << threads << " threads, pass " << p;
            for (std::size_t t = 0; t < passes[p]->runs.size(); ++t)
                ASSERT_EQ(passes[p]->runs[t].load(), 1) << threads << " threads, pass " << p << ", task " << t;
        }
    }
}

TEST(BlockThreads, ATaskThatThrowsIsThrownOnTheCallingThreadAndThePoolServesTheNextPass)
{
    for (int threads : {1, 4}) {
        const ThreadCount on(threads);
        EXPECT_THROW(RunBlockTasks(12, PassWork{1.0},
                                   [&](int t, int) {
                                       if (t == 5) throw std::bad_alloc();
                                   }),
                     std::bad_alloc)
            << threads << " threads";
        std::atomic<int> sum{0};
        RunBlockTasks(10, PassWork{1.0}, [&](int t, int) { sum.fetch_add(t); });
        EXPECT_EQ(sum.load(), 45);
    }
}

}  // namespace
