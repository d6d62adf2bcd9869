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
// here). Measured by bench_block_threads on 8 cores: on the quiet machine a
// pass of 8 products of 2^19 multiply-adds each ran as fast on 8 threads as
// on the calling one (0.99), one of 8 of 2^20 gained (0.58); with the
// machine kept loaded by other programs (load average 35) 2^18 ran slower
// (1.3), 2^19 gained (0.82). Below it a thread's share ends before the
// thread would start.
inline constexpr double kWorkPerWake = 524288.0;

// The same for a thread woken where every core runs other programs: it
// waits for a core, shares it with a program that has as much right to it,
// and may lose it before its block ends, so a pass that waits for it waits
// a time slice of the scheduler (milliseconds). Measured by
// bench_block_threads with one busy process per core on 8 cores: a pass of
// 8 products of 2^23 multiply-adds each took as long on 8 threads as on the
// calling one (1.00), 2^24 gained a tenth (0.91), 2^25 a third (0.63); a
// K-means iteration of 10,000 cases and 50 centres (2^22.4 in all) lost 2
// times on 8 threads.
inline constexpr double kWorkPerBusyWake = 33554432.0;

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

// Of the `wanted` helpers (threads beside the calling one) a pass of `work`
// may wake, those the machine has room for now, `others` threads of other
// programs wanting a core on `cores` cores: one for each core left free,
// and beyond them one for each kWorkPerBusyWake of the work, as those
// share a core with another program.
int HelpersWithRoom(int wanted, PassWork work, int cores, int others);

// What the pool learns of the passes of one kind (one task function on
// one number of threads, so one place in the code) as they run, to tell
// whether waking threads pays for them on the machine as it is now. On a
// quiet machine a woken thread answers within microseconds. On one whose
// cores all run other programs a woken thread waits for a core, and one
// that took a block can lose its core before the block ends: the pass
// then waits a time slice of the scheduler (milliseconds) for it. A pass
// of some hundred microseconds alone, such as each K-means iteration, can
// then take longer on threads than alone; it runs alone while it does.
// The times are wall times per step of the pass's work, each half the
// last pass's and half those before (one pass that met a busy spell
// neither holds a kind alone nor frees it).
struct PassCosts {
    double ownStep = 0.0;       // the calling thread's own tasks in passes on threads
    double aloneStep = 0.0;     // passes on the calling thread alone; 0 before one ran
    double threadedStep = 0.0;  // passes on threads; 0 before one ran
    double heldSeconds = 0.0;   // time alone since threads last ran a pass of the kind
};

// A kind held on the calling thread tries its threads again once it has
// run alone this many times what a try may lose: the machine may be quiet
// again, and the tries cost a thirty-second part of the time alone.
inline constexpr double kHeldPerTry = 32.0;

// Whether a pass of `steps` should run on threads: its kind's passes on
// threads took less time per step than alone (while none ran alone, than
// the calling thread's own tasks took), or the kind was held alone long
// enough to try again. A kind not yet run on threads tries them.
bool PassThreadsPay(const PassCosts& costs, double steps);
// A pass of `steps` took `seconds` on the calling thread alone.
void PassRanAlone(PassCosts& costs, double steps, double seconds);

// A pass on threads as the calling thread saw it: its work and tasks, the
// tasks the caller ran and their time, and the whole pass's time.
struct PassOnThreads {
    double steps = 0.0;
    int tasks = 0, ownTasks = 0;
    double ownSeconds = 0.0, seconds = 0.0;
};
void PassRanOnThreads(PassCosts& costs, const PassOnThreads& pass);

using BlockTaskFn = void (*)(void* context, int task, int worker);

// Runs task(context, t, worker) for every t in [0, tasks) and returns when
// all are done, on BlockThreadsFor(tasks, work) threads, or on the calling
// thread alone while the costs of this kind of pass say the threads do not
// pay (unless SetBlockWakeWork set the work per wake-up); worker is below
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
