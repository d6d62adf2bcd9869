// The stream of tasks whose results the calling thread finishes in order
// while the other threads go on with later tasks.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <vector>

#include "engine/cases/block_threads.h"
#include "tests/support/thread_count.h"

namespace {

// Work enough for a thread per task: ThreadCount makes any work pay.
constexpr PassWork kSomeWork{1.0};

// What a stream of `tasks` tasks in a window of `window` saw: the order of
// the finishes, the finishes counted when each task started, which tasks
// ran; the finish of `stopAt` returns false.
struct Trace {
    std::vector<int> finished;
    std::vector<int> finishedAtStart;
    std::vector<std::atomic<int>> runs;
    std::atomic<int> finishes{0};
    bool result = false;

    Trace(int tasks, int window, int stopAt = -1) : finishedAtStart(tasks, -1), runs(tasks)
    {
        result = RunBlockStream(
            tasks, window, kSomeWork,
            [&](int t, int) {
                finishedAtStart[t] = finishes.load();
                // Some work, more for the early tasks, so that later ones
                // are often done first.
                volatile double x = 0.0;
                for (int i = 0; i < (tasks - t) * 2000; ++i) x = x + 1.0;
                runs[t].fetch_add(1);
            },
            [&](int t) {
                finished.push_back(t);
                finishes.store(static_cast<int>(finished.size()));
                return t != stopAt;
            });
    }
};

TEST(BlockStream, FinishesEveryTaskOnceInOrderAndNeverRunsAheadOfTheWindow)
{
    const int threads[] = {1, 3, 8};
    for (int n : threads) {
        ThreadCount count(n);
        for (int window : {1, 2, 5}) {
            const int tasks = 40;
            Trace trace(tasks, window);
            EXPECT_TRUE(trace.result);
            ASSERT_EQ(trace.finished.size(), static_cast<std::size_t>(tasks)) << n << " threads";
            for (int t = 0; t < tasks; ++t) {
                EXPECT_EQ(trace.finished[t], t) << n << " threads, window " << window;
                EXPECT_EQ(trace.runs[t].load(), 1) << "task " << t;
                // Its slot was free: the task `window` before it was finished.
                EXPECT_GE(trace.finishedAtStart[t], t - window + 1)
                    << n << " threads, window " << window << ", task " << t;
            }
        }
    }
}

TEST(BlockStream, AFinishThatSaysStopEndsTheStreamWithNoLaterTaskStarted)
{
    for (int n : {1, 4}) {
        ThreadCount count(n);
        const int window = 3, stopAt = 6;
        Trace trace(30, window, stopAt);
        EXPECT_FALSE(trace.result);
        ASSERT_EQ(trace.finished.size(), static_cast<std::size_t>(stopAt + 1)) << n << " threads";
        for (int t = stopAt + window; t < 30; ++t) EXPECT_EQ(trace.runs[t].load(), 0) << "task " << t;
    }
}

TEST(BlockStream, ATaskOrFinishThatThrowsIsThrownOnTheCallingThread)
{
    for (int n : {1, 4}) {
        ThreadCount count(n);
        int finishes = 0;
        EXPECT_THROW(RunBlockStream(
                         20, 4, kSomeWork,
                         [](int t, int) {
                             if (t == 9) throw std::bad_alloc();
                         },
                         [&](int) { return ++finishes, true; }),
                     std::bad_alloc);
        EXPECT_LE(finishes, 9) << n << " threads";
        EXPECT_THROW(RunBlockStream(
                         20, 4, kSomeWork, [](int, int) {},
                         [](int t) -> bool {
                             if (t == 3) throw std::runtime_error("finish");
                             return true;
                         }),
                     std::runtime_error);
        // The pool serves the next pass.
        int sum = 0;
        EXPECT_TRUE(RunBlockStream(
            10, 4, kSomeWork, [](int, int) {}, [&](int t) { return sum += t, true; }));
        EXPECT_EQ(sum, 45);
    }
}

TEST(BlockStream, AStreamFromInsideATaskRunsOnThatThreadInOrder)
{
    ThreadCount count(4);
    std::vector<std::vector<int>> inner(4);
    RunBlockTasks(4, kSomeWork, [&](int t, int) {
        RunBlockStream(
            5, 3, kSomeWork, [](int, int) {}, [&](int u) { return inner[t].push_back(u), true; });
    });
    for (const auto& order : inner) EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
