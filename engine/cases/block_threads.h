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

using BlockTaskFn = void (*)(void* context, int task, int worker);

// Runs task(context, t, worker) for every t in [0, tasks) and returns when
// all are done; worker is below BlockThreadCount(). With `inOrder`, or on
// one thread, or when called from inside a task, the tasks run in order on
// the calling thread (worker 0). An exception a task throws (out of
// memory) is thrown again on the calling thread after every task ended.
void RunBlockTasksWith(int tasks, bool inOrder, BlockTaskFn task, void* context);

template <class F>
void RunBlockTasks(int tasks, bool inOrder, F&& task)
{
    RunBlockTasksWith(
        tasks, inOrder, [](void* context, int t, int worker) { (*static_cast<F*>(context))(t, worker); },
        static_cast<void*>(&task));
}

using BlockFinishFn = bool (*)(void* context, int task);

// Runs task(context, t, worker) for every t in [0, tasks) on the threads
// and finish(context, t) on the calling thread in the order of t, each as
// soon as task t is done, so that the threads go on with later tasks while
// the caller finishes earlier ones (the caller runs tasks too while the
// next to finish is not done). Task t starts only after finish(t - window)
// returned, so `window` sets of scratch serve, task t's being t % window.
// Returns true when every task was finished; false once a finish returned
// false (no task starts after it; those running are waited for). On one
// thread, with a window below 2, or from inside a task, each task runs and
// is finished in turn on the calling thread. An exception a task or a
// finish throws is thrown again on the calling thread once no task runs.
bool RunBlockStreamWith(int tasks, int window, BlockTaskFn task, BlockFinishFn finish, void* context);

template <class Task, class Finish>
bool RunBlockStream(int tasks, int window, Task&& task, Finish&& finish)
{
    struct Both {
        Task& task;
        Finish& finish;
    } both{task, finish};
    return RunBlockStreamWith(
        tasks, window, [](void* c, int t, int worker) { static_cast<Both*>(c)->task(t, worker); },
        [](void* c, int t) -> bool { return static_cast<Both*>(c)->finish(t); }, static_cast<void*>(&both));
}
