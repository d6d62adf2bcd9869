#include <string>

#include "app/application.h"
#include "app/self_restart.h"
#include "gui/startup.h"

int main(int argc, char** argv)
{
    RestartWithTheLibraryOnOneThread(argv);
    // The workbench takes its command line as one text, words split at blanks.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    SorvexInstallApplication();
    return KagRun(commandLine);
}
