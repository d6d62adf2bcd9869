#pragma once
// The open and save dialogs of the document commands: titled with the
// window caption of the command's record, the filter list given as one text,
// starting in the folder their kind of document used last
// (files/document_folders.h).
#include <string>

#include "files/document_folders.h"

struct DocumentDialog {
    const char* parameter = "";  // the command whose record titles the dialog
    const std::string* filters = nullptr;
    // An open dialog whose first filter shows every kind of its list: the
    // text of that filter's description (message number), 0 for none.
    int allKindsMessage = 0;
    // From 1, in and out; with allKindsMessage, 0 is the filter of every kind.
    int filterIndex = 1;
    std::string defaultExtension;  // without the point
    std::string fileName;          // in: the proposed name; out: the chosen path
    DocumentKind kind = kDocPatterns;
};

// Shows the dialog; 1 with the choice, 0 when cancelled. All controls are
// refreshed after it either way.
int ShowDocumentOpenDialog(DocumentDialog& d);
int ShowDocumentSaveDialog(DocumentDialog& d);
// After a save dialog: true when no file of the chosen name exists, else
// the user's answer to "replace it?" (message 437), asked under the dialog's title.
bool ConfirmReplace(const DocumentDialog& d);
// A name without its last 4 characters when it is longer than 4, else empty:
// the proposal of a save dialog.
std::string NameWithoutExtension(const std::string& name);
// "Description (*.a;*.b)" with every pattern of the list once, in order.
std::string AllKindsFilterText(const std::string& description, const std::string& filterList);
