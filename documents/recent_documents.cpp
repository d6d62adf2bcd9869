/*
 * Passes an opened or saved document to the desktop's recent files, with its path made absolute
 * and its type looked up by extension, after remembering the folder of a saved one.
 */
#include "documents/recent_documents.h"

#include "documents/document_names.h"
#include "files/document_folders.h"
#include "platform/services/paths.h"
#include "platform/services/recent_files.h"

namespace {

struct TypeOfExtension {
    const char* extension;
    const char* type;
};

// The workbench's own types are those its package declares to the desktop.
const TypeOfExtension kTypes[] = {
    {"PAT", "text/x-sorvex-patterns"},
    {"NET", "text/x-sorvex-network"},
    {"BNT", "application/x-sorvex-network-set"},
    {"BDF", "application/x-sorvex-binary-patterns"},
    {"CSV", "text/csv"},
    {"TXT", "text/plain"},
    {"PRN", "text/plain"},
};

}  // namespace

std::string RecentDocumentType(const std::string& path)
{
    const std::string extension = GetFileExtensionUpper(path);
    // The table is in capitals because the extension arrives in upper case.
    for (const TypeOfExtension& t : kTypes)
        if (extension == t.extension) return t.type;
    return "application/octet-stream";
}

namespace {

void NoteDocument(const std::string& path, bool written)
{
    std::string absolute = path;
    // Works on a copy, which make_absolute changes in place; if that fails, neither the folder nor
    // the entry is noted.
    if (absolute.empty() || !plat::make_absolute(absolute)) return;
    if (written) RememberWrittenFolder(absolute);
    plat::note_recent_file(absolute, RecentDocumentType(absolute));
}

}  // namespace

void NoteOpenedDocument(const std::string& path) { NoteDocument(path, false); }
void NoteSavedDocument(const std::string& path) { NoteDocument(path, true); }
