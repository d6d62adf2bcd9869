#pragma once
// The documents the user opens and saves join the desktop's recently used
// files (platform/services/recent_files.h), each with its type of file; the
// folder of the last one written is kept for the save dialogs.
#include <string>

// The type of file the desktop knows the document by, from its extension.
std::string RecentDocumentType(const std::string& path);
// A document just opened, or just written: it joins the desktop's recent
// files (a list that cannot be written is passed over: the open or save
// stands); a written one's folder is where later save dialogs may fall back.
void NoteOpenedDocument(const std::string& path);
void NoteSavedDocument(const std::string& path);
