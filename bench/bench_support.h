#pragma once
// What the benchmark programs with peers share: a reporter that keeps each
// benchmark's best processor time per iteration over its repetitions (on a
// shared machine wall time and the slower repetitions measure the
// neighbours, not the code; every program compared runs on one thread), and
// the run of a Python peer script of this folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/services/programs.h"

namespace bench {

class BestTimeReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double t = run.cpu_accumulated_time / run.iterations;
                auto [it, fresh] = seconds.emplace(run.run_name.function_name, t);
                if (!fresh && t < it->second) it->second = t;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    double Seconds(const char* name) const
    {
        const auto it = seconds.find(name);
        return it == seconds.end() ? 0.0 : it->second;
    }
};

inline bool WriteDoubles(const std::string& path, const double* v, std::size_t n)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(v), static_cast<std::streamsize>(n * sizeof(double)));
    return static_cast<bool>(out);
}

// Runs bench/<script> with Debian's interpreter (where python3-numpy and
// python3-sklearn install) and the arguments; the "<name> <value>" lines it
// prints, by name; empty when it could not run.
inline std::map<std::string, double> RunPythonPeer(const std::string& script, const std::vector<std::string>& args)
{
    std::map<std::string, double> figures;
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

} // namespace bench
