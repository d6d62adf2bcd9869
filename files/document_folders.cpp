/*
 * Chooses the folder a file dialog starts in and remembers it between runs in the user's settings.
 * Each document kind has its own remembered folder, while the last folder written to is shared by
 * the kinds. The home folder must be set first, as it is the fallback when nothing usable is
 * stored.
 */
#include "files/document_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/services/environment.h"
#include "platform/services/registry.h"

namespace {

namespace fs = std::filesystem;

std::string gHomeFolder;

// Settings keys of the folders, by kind.
const char* const kFolderKeys[] = {
    "Software\\Sorvex\\Folders\\Patterns",
    "Software\\Sorvex\\Folders\\Networks",
    "Software\\Sorvex\\Folders\\CSource",
    "Software\\Sorvex\\Folders\\Views",
};
const char* const kWrittenKey = "Software\\Sorvex\\Folders\\Written";

// A folder the user may write files into. One whose permissions let nobody
// write counts as read-only even for a user the system lets write anywhere.
bool WritableFolder(const std::string& folder)
{
    struct stat st {};
    return !folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0222) != 0 &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

void SetDocumentHomeFolder(const std::string& folder) { gHomeFolder = folder; }

std::string DocumentStartFolder(DocumentKind kind)
{
    // The kind indexes the key list, so the order of the keys must match DocumentKind.
    const std::string kept = plat::registry_read_string(plat::RegistryRoot::CurrentUser, kFolderKeys[kind]);
    std::error_code ec;
    if (!kept.empty() && kept.find('\0') == std::string::npos && fs::is_directory(kept, ec)) return kept;
    return gHomeFolder;
}

void RememberDocumentFolder(DocumentKind kind, const std::string& chosenFile)
{
    const fs::path folder = fs::path(chosenFile).parent_path();
    // A bare file name has no folder part; the folder remembered before stays.
    if (folder.empty()) return;
    plat::registry_write_string(plat::RegistryRoot::CurrentUser, kFolderKeys[kind], folder.string());
}

std::string DocumentSaveStartFolder(DocumentKind kind)
{
    const std::string start = DocumentStartFolder(kind);
    if (WritableFolder(start)) return start;
    const std::string written = plat::registry_read_string(plat::RegistryRoot::CurrentUser, kWrittenKey);
    if (written.find('\0') == std::string::npos && WritableFolder(written)) return written;
    const std::string home = plat::env_value("HOME");
    // When no candidate can be written to, the start folder is returned all the same, so the
    // caller may still get a read-only one.
    return WritableFolder(home) ? home : start;
}

void RememberWrittenFolder(const std::string& writtenFile)
{
    const fs::path folder = fs::path(writtenFile).parent_path();
    // A relative folder would mean another place once the working folder changes.
    if (folder.empty() || !folder.is_absolute()) return;
    plat::registry_write_string(plat::RegistryRoot::CurrentUser, kWrittenKey, folder.string());
}
