#include "app/application.h"
#include "app/command_line.h"
#include "app/given_files.h"
#include "app/onnx_export_cli.h"
#include "app/self_restart.h"
#include "gui/startup.h"

int main(int argc, char** argv)
{
    RestartWithTheLibraryOnOneThread(argv);
    // The ONNX export needs no display either (-1: the words ask for no export).
    if (const int code = RunOnnxExportCli(argc, argv); code >= 0) return code;
    const SorvexCommandLine line = SorvexParseCommandLine(argc, argv);
    // The usage and the version need no screen: they are answered before one opens.
    if (line.kind != SorvexCommandLine::kRun) return SorvexAnswerWithoutScreen(line);
    gGivenFiles = line.files;
    SorvexInstallApplication();
    return KagRun(SorvexStartupWords(line));
}
