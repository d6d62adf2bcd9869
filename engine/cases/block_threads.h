#pragma once
// The passes over blocks of cases run their blocks on every core through
// one small pool of worker threads, started once and kept. A pass hands the
// pool a number of tasks whose results do not depend on which thread runs
// them (each task writes only its own share, the pass adds the shares in a
// fixed order afterwards), so any number of threads gives the same bits.
// The calling thread takes part as worker 0 and returns when every task is
// done; workers never call a hook, show a message or touch a window.
//
// SORVEX_THREADS (a whole number from 1) sets the number of threads, the
// calling one included; without it, one per core.
#include <cstddef>

// The threads a pass uses: SORVEX_THREADS, else the cores of the machine.
int BlockThreadCount();
// The same without a count set by SetBlockThreadCount.
int BlockThreadDefault();
// Sets the count for the passes that follow (tests measure the same pass on
// several counts); 0 goes back to the default.
void SetBlockThreadCount(int threads);

// What a pass tells the pool besides its tasks: its whole work, in
// multiply-adds or steps of like cost (cases x weights for a pass of a
// network, cases x centres x inputs for the distances, rows x columns^2
// for a factorisation).
struct PassWork {
    double steps = 0.0;
};

// The work a woken thread must get for its wake-up to pay, in the
// multiply-adds of the passes' products (about 35 G a second on one core
// here). Measured by bench_block_threads: a pass of 8 products of 2^18
// multiply-adds each still ran slower on 8 threads than on the calling one
// (1.3 times), one of 8 of 2^19 gained (0.82), on a machine whose other
// programs kept it loaded (load average 35 on 8 cores); on that machine a
// woken thread waits for a core, which is where a desktop's wake-ups are
// slow. Below it a thread's share ends before the thread would start.
inline constexpr double kWorkPerWake = 524288.0;

// The threads a pass of `tasks` tasks and `work` wakes, the calling one
// included: one (the calling thread alone) below kWorkPerWake, and never
// more than the tasks, than BlockThreadCount(), nor than one for each
// kWorkPerWake of the work, so that every thread woken gets at least a
// share that pays for its wake-up.
int BlockThreadsFor(int tasks, PassWork work);
// Sets the work a woken thread must get (tests make every task wake a
// thread with 0, to run small passes on several); below 0 goes back to
// kWorkPerWake.
void SetBlockWakeWork(double steps);

using BlockTaskFn = void (*)(void* context, int task, int worker);

// Runs task(context, t, worker) for every t in [0, tasks) and returns when
// all are done, on BlockThreadsFor(tasks, work) threads; worker is below
// that count, 0 the calling thread. On one thread, or when called from
// inside a task, the tasks run in order on the calling thread (a pass that
// must run in order gives no work). A thread woken that has not started
// when the calling thread has taken the last task is not waited for: it
// takes no task, so a slow wake-up on a busy machine costs the pass
// nothing. An exception a task throws (out of memory) is thrown again on
// the calling thread after every task ended.
void RunBlockTasksWith(int tasks, PassWork work, BlockTaskFn task, void* context);

template <class F>
void RunBlockTasks(int tasks, PassWork work, F&& task)
{
    RunBlockTasksWith(
        tasks, work, [](void* context, int t, int worker) { (*static_cast<F*>(context))(t, worker); },
        static_cast<void*>(&task));
}

using BlockFinishFn = bool (*)(void* context, int task);

// Runs task(context, t, worker) for every t in [0, tasks) on
// BlockThreadsFor(tasks, work) threads and finish(context, t) on the
// calling thread in the order of t, each as soon as task t is done, so
// that the threads go on with later tasks while the caller finishes
// earlier ones (the caller runs tasks too while the next to finish is not
// done). Task t starts only after finish(t - window) returned, so `window`
// sets of scratch serve, task t's being t % window. Returns true when
// every task was finished; false once a finish returned false (no task
// starts after it; those running are waited for). On one thread, with a
// window below 2, or from inside a task, each task runs and is finished in
// turn on the calling thread. An exception a task or a finish throws is
// thrown again on the calling thread once no task runs.
bool RunBlockStreamWith(int tasks, int window, PassWork work, BlockTaskFn task, BlockFinishFn finish,
                        void* context);

template <class Task, class Finish>
bool RunBlockStream(int tasks, int window, PassWork work, Task&& task, Finish&& finish)
{
    struct Both {
        Task& task;
        Finish& finish;
    } both{task, finish};
    return RunBlockStreamWith(
        tasks, window, work, [](void* c, int t, int worker) { static_cast<Both*>(c)->task(t, worker); },
        [](void* c, int t) -> bool { return static_cast<Both*>(c)->finish(t); }, static_cast<void*>(&both));
}
