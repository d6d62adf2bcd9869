#pragma once
// The run-time records of controls, views and commands: each view keeps its
// state in its record, and the GUI lays the controls out from it. The records
// are made by the GUI-definition reader (gui/layout_reader.h); until one is
// loaded there are none, and every lookup by name finds nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/parameter_records.h"
#include "platform/handles.h"

// Styles of a record.
enum KagStyle : int {
    kStyleNone = 0,
    kStyleRadio = 1,
    kStyleList = 2,
    kStyleReadOnly = 3,
    kStyleBanner = 4,
    kStylePlainCanvas = 5
};
// Kinds of the window a record opens.
enum KagWindowType : int { kWindowMdiChild = 0, kWindowPopup = 1, kWindowModalPopup = 2 };

// The run-time record of one control or command. Positions and sizes are in
// layout units (tenths of the control font's average width and line height).
struct KagParameter {
    int left = 0, right = 0, top = 0, bottom = 0;
    double leftAnchor = 0.0, rightAnchor = 0.0, topAnchor = 0.0, bottomAnchor = 0.0;
    int width = 0, promptWidth = 0, height = 0;
    std::string prompt;
    KaParameter* binding = nullptr;  // null for a plain label
    int style = kStyleNone;
    std::string location;       // ":" and a window name, a menu path, or empty (the tool strip)
    std::string windowCaption;  // caption of the window the record opens
    int windowType = kWindowMdiChild;
    std::string tip;
    std::string description;
    plat::Window control;                    // the control's window once created
    void* view = nullptr;                    // a view's state while its window is open
    plat::Window extra;                      // the spin window of an integer or real field
    std::vector<plat::Window> radioButtons;  // the buttons of a list or choice shown as radio buttons
    char hotKey = 0;                         // lower-case hot-key letter of the prompt
    int helpTopic = -1;
    double increment = 1.0;
    int actionMessage = -1;
    // The text the field was last shown: an edit is committed only when the
    // user changed it (so a shortened real is not stored back rounded).
    std::string shownText;
};

// Every record, in the order the GUI definition gave them; a record stays
// where it is for the whole run (menus and windows keep pointers to it).
extern std::vector<std::unique_ptr<KagParameter>> gKagParameters;

// The first record bound to the parameter name; null when none (labels are never found).
KagParameter* KagFindParameter(const char* name);
// Every record bound to the parameter name, in order: a view shown in
// several windows has a record in each.
std::vector<KagParameter*> KagRecordsNamed(const char* name);
// Appends a record with the defaults above and returns it.
KagParameter* KagiAllocKagParameter();
// Releases every record (shutdown, tests).
void KagFreeAllParameters();
// The control id of a record: its index plus 3 (ids below 3 are reserved); 0 for a stranger.
int KagControlId(const KagParameter* record);
// The record of a control id, or null.
KagParameter* KagParameterById(int id);
// The first record whose location equals the text, or null.
KagParameter* KagFirstRecordOfWindow(const char* location);
// The selected index of a choice parameter (0 without a choice binding).
int KagGetOptionIndex(const KagParameter* record);
// The record of the control clicked last (the GUI's event road sets it).
extern KagParameter* gLastClickedRecord;
