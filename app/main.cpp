#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/application.h"
#include "app/onnx_export_cli.h"
#include "gui/startup.h"

namespace {

// The engine's passes have threads of their own, so the optimised BLAS runs
// on one. Its threaded build starts a thread per processor, each mapping
// large buffers, as it is loaded, before any call could hold it to one:
// under a tight address-space limit the program could then neither start
// nor be ended by SIGTERM. The library reads its thread count from the
// environment as it loads, so the program starts itself once more with the
// count set; when that cannot be done it goes on as it is.
void RunTheLibraryOnOneThread(char** argv)
{
    const char* threads = std::getenv("OPENBLAS_NUM_THREADS");
    if (threads && std::strcmp(threads, "1") == 0) return;
    if (::setenv("OPENBLAS_NUM_THREADS", "1", 1) != 0) return;
    ::execv("/proc/self/exe", argv);
}

}  // namespace

int main(int argc, char** argv)
{
    RunTheLibraryOnOneThread(argv);
    // The ONNX export without a display (-1: not an export call); the command-line parser joins it here.
    if (const int code = RunOnnxExportCli(argc, argv); code >= 0) return code;
    // The workbench takes its command line as one text, words split at blanks.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    SorvexInstallApplication();
    return KagRun(commandLine);
}
