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

inline bool RuntimeInstalled()
{
    return std::ifstream(RuntimeDir() + "/node_modules/onnxruntime-node/package.json").good();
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
