#pragma once
// The document commands of the current pattern set: new, open, close, save
// and save as, typed by the file's extension, and the save-changes question
// of the set. A pattern file and the network-set file of the same name with
// the extension "bnt" travel together.
#include <string>

#include "documents/document_names.h"

struct KaParameter;
struct PatternSet;

// The set's file name; empty = never saved or loaded.
extern std::string gPatternFileName;
// Its base name shown in titles (gPatternBaseName) is with the documents'
// names (document_names.h).
// The set changed since it was loaded, created or saved.
extern int gPatternsModified;
// 0-based filter positions chosen last in the open and the save dialog.
extern int gPatternOpenFilterIndex;
extern int gPatternSaveFilterIndex;
// The files the import and the export window were opened for: both wait as
// ordinary windows while other commands name other files in
// gPatternFilePath, and each acts on its own file.
struct TextWizardFiles {
    std::string import;
    std::string exported;
};
extern TextWizardFiles gTextWizardFiles;

// Reader and writer of one file type. A writer writes the current set to
// gPatternFilePath; the name is passed for the writers that take it.
struct PatternFileType {
    const char* extension;  // in capitals; null = any other
    int (*read)(PatternSet& set);
    int (*write)(const PatternSet& set, const std::string& name);
};
// The type of a file name, by its extension.
const PatternFileType& PatternFileTypeOf(const std::string& name);

void SetPatternBaseName(const std::string& path);

// 1 go on, 0 cancelled or the save failed.
int ConfirmSavePatternSet(const char* caption);
// The questions of the exit: the pattern set, then the network set. The
// shutdown runs only when this returns 1.
int ConfirmExitSaves();
// Reads gPatternFilePath by its type; 1, or 0 after a message (no pattern set).
int PatLoadByExtension();
// Writes the set under the name by its type. 1, or 0 after a message with
// the set, its name and its changed mark as they were.
int PatSaveByExtension(const std::string& name);
void PatClose();
// A new set of pattern_new_inputs and pattern_new_outputs variables, after
// the questions. 1, or 0 when refused or cancelled.
int PatCreateNew();

// The follow-ups of the dialogs, the name in gPatternFilePath. A delimited
// file is read (written) through the import (export) wizard when the GUI
// definition holds it, else at once with the separator guessed from the
// file (given by the extension).
int OpenPatternFileCommand();
int SavePatternAsCommand();

// Binding-table handlers.
int OnPatternCreate(KaParameter* row);
int FileOpenPattern(KaParameter* row);
int OnFileClosePattern(KaParameter* row);
int OnFileSavePattern(KaParameter* row);
int FileSaveAsPattern(KaParameter* row);
