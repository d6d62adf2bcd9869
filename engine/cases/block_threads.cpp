#include "engine/cases/block_threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

int DefaultThreads()
{
    if (const char* text = std::getenv("SORVEX_THREADS")) {
        char* end = nullptr;
        const long asked = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && asked >= 1) return static_cast<int>(std::min(asked, 1024L));
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores >= 1 ? static_cast<int>(cores) : 1;
}

int gAskedThreads = 0;

// Set while a thread runs a task: a pass called from inside a task runs
// its tasks there, in order.
thread_local bool tInsideTask = false;
thread_local int tWorker = 0;

class Pool {
public:
    ~Pool() { Stop(); }

    void Run(int tasks, BlockTaskFn task, void* context, int threads)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        Resize(threads, lock);
        task_ = task;
        context_ = context;
        tasks_ = tasks;
        next_.store(0);
        busy_ = static_cast<int>(workers_.size());
        failure_ = nullptr;
        ++generation_;
        lock.unlock();
        wake_.notify_all();
        Work(0);
        lock.lock();
        done_.wait(lock, [&] { return busy_ == 0; });
        task_ = nullptr;
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

private:
    // Takes tasks until none is left.
    void Work(int worker)
    {
        tInsideTask = true;
        tWorker = worker;
        for (int t = next_.fetch_add(1); t < tasks_; t = next_.fetch_add(1)) {
            try {
                task_(context_, t, worker);
            } catch (...) {
                std::lock_guard<std::mutex> guard(mutex_);
                if (!failure_) failure_ = std::current_exception();
            }
        }
        tInsideTask = false;
        tWorker = 0;
    }

    void Loop(int worker)
    {
        unsigned long seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            lock.unlock();
            Work(worker);
            lock.lock();
            if (--busy_ == 0) done_.notify_one();
        }
    }

    // threads - 1 workers beside the caller; a changed count restarts them.
    void Resize(int threads, std::unique_lock<std::mutex>& lock)
    {
        const std::size_t wanted = static_cast<std::size_t>(threads - 1);
        if (workers_.size() == wanted) return;
        lock.unlock();
        Stop();
        lock.lock();
        stopping_ = false;
        for (std::size_t w = 0; w < wanted; ++w) workers_.emplace_back([this, w] { Loop(static_cast<int>(w) + 1); });
    }

    void Stop()
    {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
        workers_.clear();
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> workers_;
    BlockTaskFn task_ = nullptr;
    void* context_ = nullptr;
    int tasks_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;
    unsigned long generation_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

}  // namespace

int BlockThreadDefault()
{
    static const int machine = DefaultThreads();
    return machine;
}

int BlockThreadCount() { return gAskedThreads >= 1 ? gAskedThreads : BlockThreadDefault(); }

void SetBlockThreadCount(int threads) { gAskedThreads = std::max(threads, 0); }

void RunBlockTasksWith(int tasks, bool inOrder, BlockTaskFn task, void* context)
{
    if (tasks <= 0) return;
    const int threads = std::min(BlockThreadCount(), tasks);
    if (inOrder || threads <= 1 || tInsideTask) {
        const bool outer = !tInsideTask;
        tInsideTask = true;
        try {
            for (int t = 0; t < tasks; ++t) task(context, t, tWorker);
        } catch (...) {
            if (outer) tInsideTask = false;
            throw;
        }
        if (outer) tInsideTask = false;
        return;
    }
    ThePool().Run(tasks, task, context, BlockThreadCount());
}
