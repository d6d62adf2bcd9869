#pragma once
// Threads that keep a core busy while they live, as other programs do on a
// loaded desktop; made, they are all running.
#include <atomic>
#include <thread>
#include <vector>

class SpinningThreads {
public:
    explicit SpinningThreads(int count)
    {
        for (int k = 0; k < count; ++k)
            threads_.emplace_back([this] {
                spinning_.fetch_add(1);
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
        while (spinning_.load() < count) std::this_thread::yield();
    }
    ~SpinningThreads()
    {
        stop_.store(true);
        for (std::thread& t : threads_) t.join();
    }
    SpinningThreads(const SpinningThreads&) = delete;
    SpinningThreads& operator=(const SpinningThreads&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> spinning_{0};
    std::vector<std::thread> threads_;
};
