#pragma once
// Window-position files: the frame and every window the user opened keep
// their place and size from one run to the next in the text file "QNN.POS";
// "QNNDEF.POS", shipped beside the program, holds the default places.
//
// File: first line "autostore on" or "autostore off"; then the frame as
// "\"main\"\t0\tx\ty\twidth\theight"; then one line per window, in list
// order: "\"name\"\tkind\tx\ty\twidth\theight". Fields are separated by one
// tab, lines end with a line feed and hold at most 2047 characters.
#include <string>
#include <vector>

#include "gui/kag_parameter.h"

constexpr std::size_t kPositionLineLimit = 2047;
constexpr std::size_t kWindowNameLimit = 499;
// The places a stored window may have, in pixels: x and y within
// ±kPlacePositionLimit, width and height 0 to kPlaceSizeLimit.
constexpr int kPlacePositionLimit = 32000;
constexpr int kPlaceSizeLimit = 10000;

// The stored place of one window of the window list: kind 0 MDI child,
// 1 pop-up, 2 modal pop-up; x and y of the outer top-left corner (screen for
// pop-ups, the MDI client's outer corner less 2 pixels for children); width
// and height of the client area.
struct KagWindowPlace {
    std::string name;  // the window's location text, e.g. ":WEB Page"
    int kind = 0;
    int x = 0, y = 0, width = 0, height = 0;
};
// The frame's outer rectangle as position and size. Without any position
// file the frame takes these, the same as the shipped defaults file's, so
// that the first start and every later one agree; wide enough for the whole
// tool strip and within a 1280 by 1024 screen.
struct KagFrameRect {
    int x = 40, y = 30, width = 1024, height = 768;
};

extern std::string gPositionFile;         // full name of "QNN.POS"
extern std::string gDefaultPositionFile;  // full name of "QNNDEF.POS"
extern int gWinposAutostore;              // switch "winpos_autostore"
extern int gWinposRestore;                // "winpos_restore" given this run
extern int gWinposClear;                  // "winpos_clear" given this run
extern KagFrameRect gMainWindowRect;
// The places of the window list's entries, in the order the windows were
// first opened or read.
extern std::vector<KagWindowPlace> gWindowPlaces;
// Set by the window list: takes the current place of every open window into
// gWindowPlaces (before a save with capture). None: nothing to take.
extern void (*gCaptureOpenWindowPlaces)();

// Names both files: the default file lies in the program folder; the
// position file too when that folder can be written, otherwise in the user's
// configuration folder (the folder of the registry store).
void KagSetPositionFileNames(const std::string& programDir);
// The entry of that name takes the place (kind included); a new name is appended.
void KagStoreWindowPlace(const KagWindowPlace& place);
// The stored place of a window, or null.
const KagWindowPlace* KagFindWindowPlace(const std::string& name);

// Reads a position file into gWinposAutostore, gMainWindowRect and the
// places. A file that is not a position file (no "autostore" first line, a
// NUL byte, a line beyond 2047 characters) is refused whole: nothing
// changes and the answer is 0. Lines without a closing quote, with a name
// beyond 499 characters, or with a place or size outside the limits above
// are skipped; missing numbers keep their values.
int ReadWindowPositions(const std::string& path);
// Start-up: reads gPositionFile, or the defaults file when there is none yet
// (the first start places windows as every later one would); a missing,
// unreadable or refused file is silent.
int LoadWindowPositions();
// Writes gPositionFile whole or not at all (with capture: the frame's and the
// open windows' current places first). A failure shows message 219 and answers 0.
int SaveWindowPositions(int capture);
void CaptureMainWindowRect();
// Shutdown: clear deletes the file, restore copies the defaults into it,
// autostore off rewrites what was stored (or the defaults), autostore on
// stores the current places. Nothing to read where a file is needed: message 204.
int SaveWindowPositionsAtExit();

// Handlers of the binding table.
int OnWinposSave(KaParameter* row);
int OnWinposRestore(KaParameter* row);
int OnWinposClear(KaParameter* row);
