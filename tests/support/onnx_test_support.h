#pragma once
// Helpers of the ONNX export's tests: where the runtime and the checker
// are, and the runs of the models in them, every model of a table in one
// process each.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/command_output.h"
#include <vector>

namespace onnxtest {

inline std::string RuntimeDir() { return SORVEX_ONNXRUNTIME_DIR; }
inline std::string RunnerScript() { return std::string(SORVEX_SOURCE_DIR) + "/tests/support/onnx_runtime_run.js"; }
inline std::string CheckScript() { return std::string(SORVEX_SOURCE_DIR) + "/tests/support/onnx_check.py"; }
// Debian's interpreter, which has python3-onnx; not whatever python3 comes first.
inline const char* kDebianPython = "/usr/bin/python3";

// Quotes a path for the shell of the test's own commands (paths of its scratch folder).
inline std::string Quoted(const std::string& text)
{
    std::string q = "'";
    for (const char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the command and returns its standard output's lines; the exit code in *code.
inline std::vector<std::string> RunLines(const std::string& command, int* code)
{
    std::vector<std::string> lines;
    std::istringstream in(CommandOutput(command, code));
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// One ONNX Runtime package as scripts/install-deps installs it: the folder
// holding node_modules/<package>, and whether the exact (double) model is
// meant to run in it (1.12 has no Floor for double); every runtime runs the
// single-precision model.
struct Runtime {
    std::string name;
    std::string folder;
    std::string package;
    bool runsDouble = true;
};

inline std::vector<Runtime> Runtimes()
{
    return {
        {"onnxruntime-node 1.20.1", RuntimeDir(), "onnxruntime-node", true},
        {"onnxruntime-node 1.12.1", RuntimeDir() + "/onnxruntime-node-1.12.1", "onnxruntime-node", false},
        {"onnxruntime-node 1.30.0", RuntimeDir() + "/onnxruntime-node-1.30.0", "onnxruntime-node", true},
        {"onnxruntime-web 1.30.0 (WebAssembly)", RuntimeDir() + "/onnxruntime-web-1.30.0", "onnxruntime-web", true},
    };
}

inline bool Installed(const Runtime& r)
{
    return std::ifstream(r.folder + "/node_modules/" + r.package + "/package.json").good();
}

inline bool RuntimeInstalled() { return Installed(Runtimes()[0]); }

// Runs the jobs file in the runtime (see onnx_runtime_run.js); its lines.
inline std::vector<std::string> RunJobs(const Runtime& r, const std::string& jobs, int* code)
{
    return RunLines("node " + Quoted(RunnerScript()) + " " + Quoted(r.folder) + " " + Quoted(r.package) + " " +
                        Quoted(jobs),
                    code);
}

inline void WriteDoubles(const std::string& path, const std::vector<double>& values)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(double)));
}

inline std::vector<double> ReadDoubles(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<double> values;
    double v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) values.push_back(v);
    return values;
}

}  // namespace onnxtest
