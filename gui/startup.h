#pragma once
// Start-up and shutdown of the workbench: the command line, the window
// classes, the frame with its menus, tool strip, status bar and MDI client,
// and the orderly end.
#include <string>
#include <vector>

// Exit codes of the process.
enum KagExitCode : int {
    kExitNormal = 0,
    kExitFatal = 1,  // a fatal box, or the start-up buffers
    kExitNoMessageFile = 2,
    kExitNoTempFiles = 3,
    kExitNoFrame = 4,
    kExitNoScreen = 5,
    kExitNoLayoutFile = 6,  // a GUI-definition file that cannot be read
    kExitDisplayLost = 7,   // the desktop's display went away while the program ran
    kExitNoFonts = 8,       // no font file can be read, neither the program's nor one fontconfig offers
};

// The two work files made at start-up ("BNT" and "BND" in the temporary folder).
extern std::string gNetbankWorkFile;
extern std::string gKryTempNetbankFile;

// What the layers above the GUI add to start-up and shutdown, each step in
// its place of the sequence; the program fills it before KagStartUp (a step
// left null is skipped).
struct KagStartupSteps {
    void (*resetSettings)() = nullptr;  // the upper layers' settings at their start-up values, first of all
    void (*loadTexts)() = nullptr;      // the option lists of every layer, after the message file
    void (*installMenus)() = nullptr;   // the upper layers' menus, after the option lists
    void (*sessionStart)() = nullptr;   // after the random seed: the first documents
    void (*freeAll)() = nullptr;        // at shutdown, before the records go
    int (*confirmExit)() = nullptr;     // the documents' save questions; 1 to go on ending
    int (*holdsUnsavedNetworks)() = nullptr;  // 1 when the network set holds networks not saved
};
extern KagStartupSteps gStartupSteps;

// Splits the command line as the workbench always has: words at every blank,
// "config <file>" naming the GUI-definition file. Answers the words, word 0 "sorvex".
std::vector<std::string> KagSplitCommandLine(const std::string& commandLine);
// The whole start-up and the message loop; answers the exit code. The words
// are those of the command line as the shell split it (word 0 the program's
// name), each taken whole.
int KagRun(const std::vector<std::string>& words);
// Start-up only (tests drive the loop themselves): 0 when the frame is up,
// else the exit code; the command line as a text is split by KagSplitCommandLine.
int KagStartUp(const std::vector<std::string>& words);
int KagStartUp(const std::string& commandLine);
int KagRegisterClasses();
// Places the status bar and the MDI client after the frame's size changed.
void KagLayoutFrame();
// The save-changes questions of the exit command; 1 to go on ending.
int KagAskSaveChanges();
// The exit command: the questions, then the shutdown.
int ExitCommand();
// Frees everything and ends the message loop with the code.
void ShutdownApplication(int code = kExitNormal);
void KagOnFrameDestroy();
// Installs the fault handlers (they end the program with 128 or 129).
void KagInstallFaultHandlers();
// From now on the session's end (SIGTERM) ends the program within the next
// pass of whichever loop takes input: no question is asked (unsaved documents
// stay unsaved), and what a normal exit keeps (window places, the start-up
// folder, the settings) is kept; the process ends with kExitNormal. A network
// set holding networks not saved keeps its working file, which the next
// start offers to recover (so does the end when the display is lost).
void KagWatchSessionEnd();
// Copies the texts of the fault messages (128, 129) for the fault handlers
// to write; called once the message file is read.
void KagPrepareFaultTexts();
