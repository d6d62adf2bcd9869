#pragma once
// The open and save dialogs of the document commands: titled with the
// window caption of the command's record, the filter list given as one text.
#include <string>

struct DocumentDialog {
    const char* parameter = "";    // the command whose record titles the dialog
    const std::string* filters = nullptr;
    int filterIndex = 1;           // from 1, in and out
    std::string defaultExtension;  // without the point
    std::string fileName;          // in: the proposed name; out: the chosen path
};

// Shows the dialog; 1 with the choice, 0 when cancelled. All controls are
// refreshed after it either way.
int ShowDocumentOpenDialog(DocumentDialog& d);
int ShowDocumentSaveDialog(DocumentDialog& d);
// A name without its last 4 characters when it is longer than 4, else empty:
// the proposal of a save dialog.
std::string NameWithoutExtension(const std::string& name);
