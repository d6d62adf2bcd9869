#pragma once
// The program's command line. Words, each one argument as the shell gives it:
//   sorvex [config LAYOUT-FILE] [FILE...]   the workbench, opening the files
//   sorvex --help                           the usage, on standard output
//   sorvex --version                        the version, on standard output
// (sorvex --export-onnx ... is answered before this parser, by the export's own.)
// "config" as the first word names another GUI-definition file of the
// program folder; "--" ends the options (a file may then begin with "-");
// any other word beginning with "-" is an unknown option. A FILE may be a
// URI of this machine (file:///path, as a desktop hands a file over).
#include <string>
#include <vector>

struct SorvexCommandLine {
    enum Kind : int { kRun, kHelp, kVersion, kBadUsage };
    Kind kind = kRun;
    bool layoutGiven = false;        // "config" named a GUI-definition file
    std::string layoutFile;          // the name it gave, whole (it may be empty)
    std::vector<std::string> files;  // absolute names, in the order given
    std::string badWord;             // what made the usage wrong
};

// Exit codes of the forms that end without starting the workbench.
constexpr int kExitUsageShown = 0;
constexpr int kExitBadUsage = 2;

SorvexCommandLine SorvexParseCommandLine(int argc, const char* const* argv);
// The start-up words KagRun takes for the parsed form (the layout choice),
// each as the shell gave it.
std::vector<std::string> SorvexStartupWords(const SorvexCommandLine& line);
// Prints what a --help, --version or wrong command line asks for and answers
// the exit code; the usage texts come from the message file of the program folder.
int SorvexAnswerWithoutScreen(const SorvexCommandLine& line);
