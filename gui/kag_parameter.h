#pragma once
// Binding rows and the run-time records of controls, views and commands.
// The records are made by the GUI-definition reader; until one is loaded
// there are none, and every lookup by name finds nothing.
#include <memory>
#include <string>
#include <vector>

struct KaParameter;
using KaHandler = int (*)(KaParameter* row);
using KaEnablePredicate = int (*)();

// Binding type codes.
enum KaType : int {
    kKaMarker = 0, kKaInteger = 1, kKaDouble = 2, kKaString = 3, kKaList = 4, kKaSwitch = 5,
    kKaChoice = 6, kKaIntegerNoRange = 7, kKaButton = 100, kKaGraph = 102, kKaMenuCommand = 103,
    kKaTextWindow = 104, kKaCanvas = 105, kKaMatrix = 106, kKaBarChart = 107, kKaHelpToolButton = 108,
    kKaScatter = 109, kKaToolButton = 110, kKaMultiSelectList = 111, kKaSingleSelectList = 112,
};

// One row of the static binding table.
struct KaParameter {
    const char* name;
    void* storage;
    KaHandler handler;
    int type;
    KaEnablePredicate enabled;
};

// The run-time record of one control or command. `view` is the control's
// window or view state, null while it has none.
struct KagParameter {
    std::string name;
    std::string location;       // ":" and a window name, a menu path, or empty
    std::string windowCaption;  // defaults to the parameter's name
    KaParameter* binding = nullptr;
    void* view = nullptr;
};

// Every record, in the order the GUI definition gave them.
extern std::vector<std::unique_ptr<KagParameter>> gKagParameters;

// The record bound to the parameter name; null when none is declared.
KagParameter* KagFindParameter(const char* name);
// The first record whose location equals the text, or null.
KagParameter* KagFirstRecordOfWindow(const char* location);
// The selected index of a choice parameter (0 without a choice binding).
int KagGetOptionIndex(const KagParameter* record);
// Shows every control's stored value again; nothing while no window exists.
void KagRefreshAllControls();
// Refreshes every control, then opens or raises the named window.
void KagOpenWindowByName(const char* location);
// Runs the menu command at a menu path; message 340 when the path is unknown.
void KagRunMenuCommand(const char* location);
// Closes the window holding the control clicked last; 0.
int KagCloseCommand();
// Closes the window holding the record's control.
void KagCloseRecordWindow(KagParameter* record);
// Sets the title of the window holding the record's control; 0 when it has none.
int SetNamedWindowTitle(KagParameter* record, const char* text);
