#pragma once
// The document commands of the current network and network set: new set,
// open and append, close, save and save as, the save-changes questions every
// command asks before it discards something, and the titles that name the
// two documents. Commands bound to the binding table take their row and
// return 0; the operations return 1 (go on) or 0 (stopped or failed, after
// their message).
#include <memory>
#include <string>

#include "documents/document_names.h"
#include "files/netbank_index.h"
#include "documents/network_follow.h"

struct KaParameter;

// The set's file name; empty = never saved or loaded.
extern std::string gNetbankFileName;
// Base name of the set file, shown in titles; empty = none.
extern std::string gNetworkName;
// The name chosen in a network dialog, or derived from a pattern file name.
extern std::string gNetworkFilePath;
// 0 = network-set file, 1 = text network file; back to 0 after each load and
// each text save.
extern int gNetworkFileType;
// Selects the filters and follow-up command of the shared open dialog.
extern int gNetworkDialogAppend;

// Save-changes questions: 1 go on, 0 the user cancelled or a save failed
// (the caller then stops with nothing changed).
int ConfirmSaveNetwork(const char* caption);
int ConfirmSaveNetworkSet(const char* caption);
// The questions of the exit, which ask about the pattern set first, are with
// the pattern set's commands (ConfirmExitSaves, pattern_commands.h).

// A new empty set of capacity 30 in a fresh working file; no current network.
void NetbankReset();
// Loads gNetworkFilePath by gNetworkFileType. 1, or 0 after the reader's message.
int NetbankLoadFile();
// Makes a set recovered from another session's working file the current,
// unsaved set: the file is copied into this session's working file and the
// index's current entry becomes the current network. 1, or 0 after message
// 344 with the current set kept.
int NetbankTakeRecovered(std::unique_ptr<NetbankIndex> set, const std::string& fileName);
// Writes the set (type 0) or the current network as text (type 1) under the
// name. 1, or 0 after message 1 or 144 with names and changed marks unchanged.
int NetworkSaveFile(const std::string& name);
// As NetworkSaveFile, but a set file that cannot be written is named in its
// box (for a command that saves it beside another file).
int NetworkSaveFileNamed(const std::string& name);
// Closes the network, the set and their windows.
void NetworkCloseAll();
// Opens (or brings forward) the window that holds the parameter's control.
void OpenWindowOf(const char* name);

// The follow-ups of the dialogs, the name in gNetworkFilePath.
int OnOpenNetworkSet();
int OnAppendNetworkSet();
int SaveNetworkAsCommand();

// Titles.
void SetNetworkBaseName(const std::string& path);
// The base name of a path (DocumentBaseName) is with the documents' names
// (document_names.h).
std::string FormatNetworkTitle();
void UpdateWindowTitles();

// Binding-table handlers.
int OnFileNewNetbank(KaParameter* row);
int FileOpenNetwork(KaParameter* row);
int FileAppendNetwork(KaParameter* row);
int OnFileCloseNetwork(KaParameter* row);
int OnFileSaveNetwork(KaParameter* row);
int FileSaveAsNetwork(KaParameter* row);
int OnToolCommitnet(KaParameter* row);
