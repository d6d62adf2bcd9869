#pragma once
// Handing files to the statistics package: its main window is found by its
// class name (the package's file-service program is started when it is not
// running), and a data file to open, or a macro script to run (its path
// marked ">>"), is dropped on it as the platform's file-drop block. The
// package's programs live in the folder that its registry key names.
#include <cstdint>
#include <string>

#include "platform/statpkg/package_window.h"

struct KaParameter;

using QvaWindow = plat::PeerWindow;

// The platform's file-drop message and the byte layout of its block: a
// 16-bit offset of the name list (18), the drop point (two signed 32-bit
// numbers), the non-client flag and the wide-character flag (32 bits each),
// then the names, each ended by a NUL, the list by one more.
inline constexpr std::uint32_t kDropFilesMessage = 0x0233;
inline constexpr std::size_t kDropHeaderSize = 18;
struct DropPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The wait between looks for a starting package's window; tests shorten it.
extern void (*gQvaLaunchPause)(int milliseconds);

// The folder of the package's programs (the registry key "QUANTIVERA\IniDir"
// under the classes root); empty when the package is not installed.
std::string QvaPackageDirectory();

// The package's main window: the running one, or the one that the started
// file-service program opens within 10 looks a second apart (with progress
// in the status line). Empty after message 375 (not installed) or 376 (no
// window appeared).
QvaWindow QvaFindOrLaunch();
// Drops the file on the window; the package opens it.
int QvaOpenInPackage(const QvaWindow& window, const std::string& path);
// Drops ">>" and the path; the package runs the macro script.
int QvaRunMacro(const QvaWindow& window, const std::string& path);
// Posts a block holding the one name. 1 when posted; 0 when memory or the
// window failed (nothing is reported: the package answers nothing either).
int QvaPostDropList(const QvaWindow& window, const std::string& name);

// A new block with no names; false when memory is short.
bool DropListCreate(std::string& block, DropPoint point, int nonClient, int wide);
// Adds a name (UTF-8; 16-bit units in a wide block); false when memory is short.
bool DropListAddFile(std::string& block, const std::string& name);

// Handler of the tool button "tool_module": starts the package's main
// program; nothing when it is not installed. 0.
int LaunchStatPackage(KaParameter* row);

// The temporary data and macro files of hand-overs; the package may read
// them after the sender returned, so they go when the workbench ends (or
// when this is called).
void QvaRememberHandOverFile(const std::string& path);
void QvaRemoveHandOverFiles();
