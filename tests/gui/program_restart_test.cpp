// The program restarts itself at its start to hold the optimised BLAS to one
// thread; however it was started, the process it becomes keeps the program's
// own name (what ps, pgrep and pidof find) and the command line it was given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/command_output.h"

namespace {

namespace fs = std::filesystem;


// A scratch folder holding a copy of the probe and a link to it, removed at the end.
struct ProbeFolder {
    fs::path dir = fs::temp_directory_path() / ("sorvex-restart-" + std::to_string(getpid()));
    ProbeFolder()
    {
        fs::remove_all(dir);
        fs::create_directories(dir / "bin");
        fs::copy_file(SORVEX_RESTART_PROBE, dir / "bin" / "restart_probe");
        fs::create_symlink(dir / "bin" / "restart_probe", dir / "bin" / "probe-link");
        fs::create_directories(dir / "elsewhere");
    }
    ~ProbeFolder()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST(ProgramRestart, KeepsTheProgramsNameAndCommandLineHoweverItIsStarted)
{
    ProbeFolder folder;
    const std::string bin = (folder.dir / "bin").string(), elsewhere = (folder.dir / "elsewhere").string();
    struct Case {
        const char* how;
        std::string command;  // run from the scratch folder "elsewhere"
        std::string argv0;
    };
    const Case cases[] = {
        {"by its full path", "'" + bin + "/restart_probe'", bin + "/restart_probe"},
        {"by its name, found on the PATH", "PATH='" + bin + "':\"$PATH\" restart_probe", "restart_probe"},
        {"by a path relative to the current folder", "../bin/restart_probe", "../bin/restart_probe"},
        {"through a link", "'" + bin + "/probe-link'", bin + "/probe-link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string out =
            CommandOutput("cd '" + elsewhere + "' && env -u OPENBLAS_NUM_THREADS " + c.command + " 2>&1");
        EXPECT_EQ(out, "name=restart_probe\nargv0=" + c.argv0 + "\nthreads=1\n");
    }
}

// Started with the count set already, it goes on without a restart.
TEST(ProgramRestart, GoesOnAsItIsWhenTheCountIsSetAlready)
{
    ProbeFolder folder;
    const std::string probe = (folder.dir / "bin" / "restart_probe").string();
    EXPECT_EQ(CommandOutput("OPENBLAS_NUM_THREADS=1 '" + probe + "' 2>&1"),
              "name=restart_probe\nargv0=" + probe + "\nthreads=1\n");
}

}  // namespace
