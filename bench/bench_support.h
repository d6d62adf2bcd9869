#pragma once
// What the benchmark programs with peers share: a reporter that keeps each
// benchmark's best processor time per iteration over its repetitions (on a
// shared machine wall time and the slower repetitions measure the
// neighbours, not the code, for the programs compared on one thread) and
// its best wall time (for those compared on every core); the run of a
// Python peer script of this folder, on one thread or every core, on the
// widest kernels the processor has; and the smoke run that `make test`
// makes of every benchmark program; and a machine loaded by one busy loop
// per core, as a desktop is while other programs run.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/numerics/dense_library.h"
#include "platform/services/programs.h"

namespace bench {

class BestTimeReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds, wall;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        const auto keep = [](std::map<std::string, double>& best, const std::string& name, double t) {
            auto [it, fresh] = best.emplace(name, t);
            if (!fresh && t < it->second) it->second = t;
        };
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                keep(seconds, run.run_name.function_name, run.cpu_accumulated_time / run.iterations);
                keep(wall, run.run_name.function_name, run.real_accumulated_time / run.iterations);
            }
        ConsoleReporter::ReportRuns(runs);
    }
    double Seconds(const char* name) const
    {
        const auto it = seconds.find(name);
        return it == seconds.end() ? 0.0 : it->second;
    }
    double WallSeconds(const char* name) const
    {
        const auto it = wall.find(name);
        return it == wall.end() ? 0.0 : it->second;
    }
};

// Set by `make test` (SORVEX_BENCH_SMOKE): each benchmark program runs its
// smallest size once, our side only, to show that it still works. It
// times nothing worth reading and starts no peer.
inline bool Smoke() { return std::getenv("SORVEX_BENCH_SMOKE") != nullptr; }
// A count of repetitions or iterations fixed at registration: 1 in a smoke run.
inline int Runs(int n) { return Smoke() ? 1 : n; }

// The processor has the AVX-512 instructions of OpenBLAS's widest double
// kernels. OpenBLAS 0.3.21 does not know every such processor and falls
// back to its AVX2 kernels there; a peer told its kernel set runs at its
// best.
inline bool HasWideKernels()
{
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512cd") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
           __builtin_cpu_supports("avx512vl");
#else
    return false;
#endif
}

// The environment of a peer process started after this: its OpenBLAS on
// the widest kernels, and on one thread or on every core. A kernel choice
// already in the environment is overridden on processors with AVX-512:
// machines set it to the library's fallback, which is not the peer at its
// best. Where the engine's products are held to the AVX2 tiles on such a
// processor (SORVEX_BENCH_PRODUCTS=avx2), the peers are held to AVX2 as well, so that
// the figures are those of a processor without AVX-512.
inline void PreparePeerEnvironment(bool allCores)
{
    if (HasWideKernels())
        setenv("OPENBLAS_CORETYPE", DenseProductPath() == DenseProducts::kAvx2Tiles ? "Haswell" : "SkylakeX", 1);
    setenv("SORVEX_PEER_THREADS", allCores ? "all" : "1", 1);
}

inline int MachineCores() { return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)); }

// One busy process per core while it lives: each spins and does nothing
// else, and is ended (by its own id) and collected when this ends. A busy
// process whose bench dies ends with it. Each is a program of its own, as
// a desktop's other programs are: a forked child that spun on kept every
// page of the bench shared with it, so that each page the bench wrote was
// first copied, with its processors' address caches flushed; that cost a
// pass more than the load did, and more on every core than on one.
class BusyMachine {
public:
    BusyMachine()
    {
        const pid_t parent = getpid();
        for (int k = 0; k < MachineCores(); ++k) {
            const pid_t pid = fork();
            if (pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != parent) _exit(0);
                execl("/bin/sh", "sh", "-c", "while :; do :; done", static_cast<char*>(nullptr));
                volatile unsigned long spins = 0;
                for (;;) spins = spins + 1;
            }
            if (pid > 0) busy_.push_back(pid);
        }
    }
    ~BusyMachine()
    {
        for (const pid_t pid : busy_) kill(pid, SIGKILL);
        for (const pid_t pid : busy_) waitpid(pid, nullptr, 0);
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::vector<pid_t> busy_;
};

inline bool WriteDoubles(const std::string& path, const double* v, std::size_t n)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(v), static_cast<std::streamsize>(n * sizeof(double)));
    return static_cast<bool>(out);
}

// Runs bench/<script> with Debian's interpreter (where python3-numpy and
// python3-sklearn install) and the arguments, on one thread or on every
// core; the "<name> <value>" lines it prints, by name; empty when it could
// not run, and in a smoke run.
inline std::map<std::string, double> RunPythonPeer(const std::string& script, const std::vector<std::string>& args,
                                                   bool allCores = false)
{
    std::map<std::string, double> figures;
    if (Smoke()) return figures;
    PreparePeerEnvironment(allCores);
    char path[] = "/tmp/sorvex-peer-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return figures;
    std::vector<std::string> argv = {access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3",
                                     std::string(SORVEX_BENCH_DIR) + "/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    plat::ProgramStart how;
    how.output_fd = fd;
    pid_t pid = 0;
    int status = -1;
    if (plat::start_program(argv, how, &pid)) plat::wait_program(pid, status);
    close(fd);
    std::ifstream in(path);
    std::string name;
    double value = 0.0;
    while (in >> name >> value) figures[name] = value;
    if (status != 0) std::printf("%s ended with status %d\n", script.c_str(), status);
    std::remove(path);
    return figures;
}

}  // namespace bench
