#pragma once
// Each kind of document remembers the folder it was last opened from or saved
// to, in the settings store, and its dialogs (the document commands' and the
// views' save dialogs) start there.
#include <string>

// The kinds of document whose dialogs share a folder.
enum DocumentKind : int { kDocPatterns, kDocNetworks, kDocCode, kDocViews };

// Where the dialogs of a kind start the first time: the program folder
// (start-up sets it).
void SetDocumentHomeFolder(const std::string& folder);
// The folder a dialog of that kind starts in: the one it last used when that
// still exists, else the home folder.
std::string DocumentStartFolder(DocumentKind kind);
// Keeps the folder of the chosen file as the kind's folder in the settings store.
void RememberDocumentFolder(DocumentKind kind, const std::string& chosenFile);
// The folder a save dialog of that kind starts in: the one above when files
// may be written there, else the folder a file was last written to, else
// the user's home (a file opened from a read-only folder, such as the
// installed examples, is saved elsewhere).
std::string DocumentSaveStartFolder(DocumentKind kind);
// Keeps the folder of a file just written, for the save dialogs to fall back on.
void RememberWrittenFolder(const std::string& writtenFile);
