#include "engine/cases/block_threads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/memory.h"
#include "platform/services/machine_load.h"

namespace {

int MachineCores()
{
    static const int cores = std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
    return cores;
}

int DefaultThreads()
{
    if (const char* text = std::getenv("SORVEX_THREADS")) {
        char* end = nullptr;
        const long asked = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && asked >= 1) return static_cast<int>(std::min(asked, 1024L));
    }
    return MachineCores();
}

int gAskedThreads = 0;
double gWakeWork = -1.0;

// The passes take and free work arrays of a few hundred kilobytes up to
// tens of megabytes (the blocks of cases, the products' work space, the
// distances of K-means). Given back to the system at each free, they come
// back as fresh pages, one fault each, in the next pass; on a virtual
// machine the faults alone took longer than a K-means pass on every core.
// So every program that runs the passes keeps such blocks from the start.
[[maybe_unused]] const bool kFreedBlocksKept = MemKeepFreedBlocks();

// Set while a thread runs a task: a pass called from inside a task runs
// its tasks there, in order.
thread_local bool tInsideTask = false;
thread_local int tWorker = 0;

// Runs the tasks of a pass on the calling thread while it lives: a pass
// inside it runs there too.
class InsideTask {
public:
    InsideTask() : outer_(!tInsideTask) { tInsideTask = true; }
    ~InsideTask()
    {
        if (outer_) tInsideTask = false;
    }
    InsideTask(const InsideTask&) = delete;
    InsideTask& operator=(const InsideTask&) = delete;

private:
    bool outer_;
};

// From inside a catch: keeps the exception being handled unless one came
// first, to be thrown again on the calling thread.
void KeepFirstFailure(std::mutex& mutex, std::exception_ptr& failure)
{
    std::lock_guard<std::mutex> guard(mutex);
    if (!failure) failure = std::current_exception();
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The calling thread's own tasks in a pass on threads: how many and their time.
struct OwnShare {
    int tasks = 0;
    double seconds = 0.0;
};

class Pool {
public:
    ~Pool() { Stop(); }

    // The tasks on the calling thread as worker 0 and on at most `helpers`
    // workers woken for them; unless `own` is given: then the calling
    // thread runs own(context) instead and takes no task. A woken worker
    // joins only while the pass is open, and it closes once the calling
    // thread is through: no task is left to take then, and a worker that
    // has not started yet (its wake-up delayed on a busy machine) is not
    // waited for.
    // With `share` the calling thread's tasks are timed into it.
    void Run(int tasks, BlockTaskFn task, void* context, int threads, int helpers, void (*own)(void*) = nullptr,
             OwnShare* share = nullptr)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        Resize(threads, lock);
        task_ = task;
        context_ = context;
        tasks_ = tasks;
        next_.store(0);
        open_ = std::min(helpers, static_cast<int>(workers_.size()));
        joined_ = 0;
        running_ = 0;
        failure_ = nullptr;
        ++generation_;
        const int wake = open_;
        lock.unlock();
        for (int k = 0; k < wake; ++k) wake_.notify_one();
        if (own) OwnWork(own, context);
        else Work(0, share);
        lock.lock();
        open_ = 0;
        done_.wait(lock, [&] { return running_ == 0; });
        task_ = nullptr;
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

    // Workers not asleep: the machine's count of runnable threads holds them
    // too while they go back to sleep after a pass.
    int Awake() const { return std::max(awake_.load(), 0); }

private:
    // Takes tasks until none is left.
    void Work(int worker, OwnShare* share = nullptr)
    {
        const InsideTask inside;
        tWorker = worker;
        for (int t = next_.fetch_add(1); t < tasks_; t = next_.fetch_add(1)) {
            const double start = share ? Now() : 0.0;
            try {
                task_(context_, t, worker);
            } catch (...) {
                KeepFirstFailure(mutex_, failure_);
            }
            if (share) {
                ++share->tasks;
                share->seconds += Now() - start;
            }
        }
        tWorker = 0;
    }

    void OwnWork(void (*own)(void*), void* context)
    {
        const InsideTask inside;
        try {
            own(context);
        } catch (...) {
            KeepFirstFailure(mutex_, failure_);
        }
    }

    // A worker joins a pass that is open, as the next worker number.
    void Loop()
    {
        unsigned long seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            awake_.fetch_sub(1);
            wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && open_ > 0); });
            awake_.fetch_add(1);
            if (stopping_) return;
            seen = generation_;
            --open_;
            ++running_;
            const int worker = ++joined_;
            lock.unlock();
            Work(worker);
            lock.lock();
            if (--running_ == 0) done_.notify_one();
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
        awake_.fetch_add(static_cast<int>(wanted));
        for (std::size_t w = 0; w < wanted; ++w) workers_.emplace_back([this] { Loop(); });
    }

    void Stop()
    {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
        awake_.fetch_sub(static_cast<int>(workers_.size()));
        workers_.clear();
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> workers_;
    BlockTaskFn task_ = nullptr;
    void* context_ = nullptr;
    int tasks_ = 0;
    std::atomic<int> next_{0};
    int open_ = 0;     // workers that may still join the pass
    int joined_ = 0;   // workers that joined it
    int running_ = 0;  // of those, the ones not through yet
    unsigned long generation_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::atomic<int> awake_{0};
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

// The costs of each kind of pass, for as many kinds as a program runs in
// turn; a kind not seen for that long starts afresh.
class PassCostTable {
public:
    bool ThreadsPay(BlockTaskFn task, int threads, double steps)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return PassThreadsPay(Of(task, threads), steps);
    }
    void RanAlone(BlockTaskFn task, int threads, double steps, double seconds)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        PassRanAlone(Of(task, threads), steps, seconds);
    }
    void RanOnThreads(BlockTaskFn task, int threads, const PassOnThreads& pass)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        PassRanOnThreads(Of(task, threads), pass);
    }

private:
    struct Kind {
        BlockTaskFn task = nullptr;
        int threads = 0;
        PassCosts costs;
    };

    PassCosts& Of(BlockTaskFn task, int threads)
    {
        for (Kind& k : kinds_)
            if (k.task == task && k.threads == threads) return k.costs;
        Kind& fresh = kinds_[next_++ % kinds_.size()];
        fresh = Kind{task, threads, PassCosts{}};
        return fresh.costs;
    }

    std::mutex mutex_;
    std::array<Kind, 16> kinds_{};
    std::size_t next_ = 0;
};

PassCostTable& TheCosts()
{
    static PassCostTable costs;
    return costs;
}

// How often a pass reads the machine's load again: it changes over
// milliseconds at the fastest (a scheduler's time slice), and a read costs
// a few microseconds, a hundredth of a pass that pays for a wake-up.
constexpr double kLoadRereadSeconds = 0.001;

// The helpers a pass of `work` may wake beside the calling thread, at most
// `wanted`, on the machine as it is now; a wake-up work set by hand (the
// tests' and the benches' threads for every task) keeps them all.
int FreeHelpers(int wanted, PassWork work)
{
    if (gWakeWork >= 0.0) return wanted;
    static std::atomic<double> readAt{-1.0};
    static std::atomic<int> runnable{0};
    const double now = Now();
    if (now - readAt.load(std::memory_order_relaxed) >= kLoadRereadSeconds) {
        runnable.store(plat::runnable_threads(), std::memory_order_relaxed);
        readAt.store(now, std::memory_order_relaxed);
    }
    const int running = runnable.load(std::memory_order_relaxed);
    if (running <= 0) return wanted;  // the system does not say
    // The caller runs, and the pool's workers going back to sleep after the
    // last pass are not other programs.
    return HelpersWithRoom(wanted, work, MachineCores(), running - 1 - ThePool().Awake());
}

void RunInOrder(int tasks, BlockTaskFn task, void* context)
{
    const InsideTask inside;
    for (int t = 0; t < tasks; ++t) task(context, t, tWorker);
}

}  // namespace

int BlockThreadDefault()
{
    static const int machine = DefaultThreads();
    return machine;
}

int BlockThreadCount() { return gAskedThreads >= 1 ? gAskedThreads : BlockThreadDefault(); }

void SetBlockThreadCount(int threads) { gAskedThreads = std::max(threads, 0); }

int BlockThreadsFor(int tasks, PassWork work)
{
    if (!(work.steps > 0.0)) return 1;
    const double perWake = gWakeWork >= 0.0 ? gWakeWork : kWorkPerWake;
    const double paying = perWake > 0.0 ? work.steps / perWake : static_cast<double>(tasks);
    const double threads = std::min({static_cast<double>(BlockThreadCount()), static_cast<double>(tasks), paying});
    return threads >= 2.0 ? static_cast<int>(threads) : 1;
}

void SetBlockWakeWork(double steps) { gWakeWork = steps; }

int HelpersWithRoom(int wanted, PassWork work, int cores, int others)
{
    const int freeCores = std::max(cores - 1 - std::max(others, 0), 0);
    // The caller's own share is one of the busy wake-ups' worth.
    const double sharing = work.steps / kWorkPerBusyWake - 1.0;
    const int onBusyCores = sharing >= 1.0 ? static_cast<int>(std::min(sharing, static_cast<double>(wanted))) : 0;
    return std::clamp(std::max(freeCores, onBusyCores), 0, std::max(wanted, 0));
}

namespace {

// Half the last figure and half those before.
void Blend(double& average, double last) { average = average > 0.0 ? 0.5 * (average + last) : last; }

}  // namespace

bool PassThreadsPay(const PassCosts& costs, double steps)
{
    const double alone = costs.aloneStep > 0.0 ? costs.aloneStep : costs.ownStep;
    if (!(costs.threadedStep > 0.0) || !(alone > 0.0) || costs.threadedStep < alone) return true;
    return costs.heldSeconds >= kHeldPerTry * (costs.threadedStep - alone) * steps;
}

void PassRanAlone(PassCosts& costs, double steps, double seconds)
{
    if (!(steps > 0.0)) return;
    Blend(costs.aloneStep, seconds / steps);
    costs.heldSeconds += seconds;
}

void PassRanOnThreads(PassCosts& costs, const PassOnThreads& pass)
{
    if (!(pass.steps > 0.0) || pass.tasks < 1) return;
    // The caller's tasks tell a step's time alone until a pass runs alone;
    // without any (the workers took them all) the last figure serves.
    if (pass.ownTasks > 0) Blend(costs.ownStep, pass.ownSeconds / (pass.steps * pass.ownTasks / pass.tasks));
    Blend(costs.threadedStep, pass.seconds / pass.steps);
    costs.heldSeconds = 0.0;
}

void RunBlockTasksWith(int tasks, PassWork work, BlockTaskFn task, void* context)
{
    if (tasks <= 0) return;
    const int threads = tInsideTask ? 1 : BlockThreadsFor(tasks, work);
    if (threads <= 1) {
        RunInOrder(tasks, task, context);
        return;
    }
    // A wake-up work set by hand (the tests' and the benches' threads for
    // every task) is kept as set; the measured one gives way to the costs.
    if (gWakeWork >= 0.0) {
        ThePool().Run(tasks, task, context, BlockThreadCount(), threads - 1);
        return;
    }
    PassCostTable& costs = TheCosts();
    const double start = Now();
    const int helpers = costs.ThreadsPay(task, threads, work.steps) ? FreeHelpers(threads - 1, work) : 0;
    if (helpers == 0) {
        RunInOrder(tasks, task, context);
        costs.RanAlone(task, threads, work.steps, Now() - start);
        return;
    }
    OwnShare own;
    ThePool().Run(tasks, task, context, BlockThreadCount(), helpers, nullptr, &own);
    costs.RanOnThreads(task, threads, PassOnThreads{work.steps, tasks, own.tasks, own.seconds, Now() - start});
}

namespace {

// A stream's shared state: which task starts next, which are done, how
// many the caller has finished. A thread that finds nothing to do sleeps
// until one of these changes.
struct Stream {
    Stream(int tasks, int window, BlockTaskFn task, BlockFinishFn finish, void* context)
        : tasks(tasks),
          window(window),
          task(task),
          finish(finish),
          context(context),
          done(static_cast<std::size_t>(tasks))
    {
    }

    const int tasks, window;
    const BlockTaskFn task;
    const BlockFinishFn finish;
    void* const context;
    std::atomic<int> next{0}, finished{0}, sleepers{0};
    std::atomic<bool> stop{false};
    std::vector<std::atomic<unsigned char>> done;
    std::mutex mutex;
    std::condition_variable changed;
    std::exception_ptr failure;
    bool finishedAll = false;  // set by the caller once it has driven the stream

    enum Claim { kGot, kWait, kNone };

    // Task t may start once the one `window` before it was finished.
    Claim TryClaim(int& t)
    {
        for (;;) {
            int n = next.load();
            if (stop.load() || n >= tasks) return kNone;
            if (n >= finished.load() + window) return kWait;
            if (next.compare_exchange_weak(n, n + 1)) {
                t = n;
                return kGot;
            }
        }
    }

    void Notify()
    {
        if (sleepers.load() == 0) return;
        {
            std::lock_guard<std::mutex> guard(mutex);
        }
        changed.notify_all();
    }

    template <class Ready>
    void WaitUntil(Ready&& ready)
    {
        if (ready()) return;
        std::unique_lock<std::mutex> lock(mutex);
        ++sleepers;
        changed.wait(lock, ready);
        --sleepers;
    }

    void RunTask(int t, int worker)
    {
        try {
            task(context, t, worker);
        } catch (...) {
            KeepFirstFailure(mutex, failure);
            stop.store(true);
        }
        done[static_cast<std::size_t>(t)].store(1);
        Notify();
    }

    // A worker: tasks until none is left or the stream stops.
    void Work(int worker)
    {
        for (;;) {
            int t = 0;
            const int before = finished.load();
            const Claim claim = TryClaim(t);
            if (claim == kNone) return;
            if (claim == kGot) RunTask(t, worker);
            else WaitUntil([&] { return stop.load() || finished.load() != before; });
        }
    }

    // The caller: finishes the tasks in order as they are done, and runs
    // one itself while the next to finish is not done yet.
    bool Drive()
    {
        for (int f = 0; f < tasks; ++f) {
            for (;;) {
                // Read before the stop: a failed task is marked done after
                // the stop is set.
                const bool ready = done[static_cast<std::size_t>(f)].load();
                if (stop.load()) return false;
                if (ready) break;
                int t = 0;
                if (TryClaim(t) == kGot) {
                    RunTask(t, 0);
                    continue;
                }
                WaitUntil([&] { return stop.load() || done[static_cast<std::size_t>(f)].load() != 0; });
            }
            bool more = false;
            try {
                more = finish(context, f);
            } catch (...) {
                KeepFirstFailure(mutex, failure);
            }
            if (!more) {
                stop.store(true);
                Notify();
                return false;
            }
            finished.store(f + 1);
            Notify();
        }
        return true;
    }
};

}  // namespace

bool RunBlockStreamWith(int tasks, int window, PassWork work, BlockTaskFn task, BlockFinishFn finish, void* context)
{
    if (tasks <= 0) return true;
    int threads = tInsideTask || window <= 1 ? 1 : BlockThreadsFor(tasks, work);
    if (threads > 1) threads = 1 + FreeHelpers(threads - 1, work);
    if (threads <= 1) {
        const InsideTask inside;
        bool more = true;
        for (int t = 0; more && t < tasks; ++t) {
            task(context, t, tWorker);
            more = finish(context, t);
        }
        return more;
    }
    Stream stream(tasks, window, task, finish, context);
    // Each worker runs the stream's loop once; the caller drives it.
    ThePool().Run(
        threads - 1, [](void* c, int, int worker) { static_cast<Stream*>(c)->Work(worker); }, &stream,
        BlockThreadCount(), threads - 1,
        [](void* c) {
            Stream& me = *static_cast<Stream*>(c);
            me.finishedAll = me.Drive();
            // The workers may be waiting for a finish that will not come.
            me.stop.store(true);
            me.Notify();
        });
    if (stream.failure) std::rethrow_exception(stream.failure);
    return stream.finishedAll;
}
