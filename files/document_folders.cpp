#include "files/document_folders.h"

#include <filesystem>
#include <system_error>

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

}  // namespace

void SetDocumentHomeFolder(const std::string& folder) { gHomeFolder = folder; }

std::string DocumentStartFolder(DocumentKind kind)
{
    const std::string kept = plat::registry_read_string(plat::RegistryRoot::CurrentUser, kFolderKeys[kind]);
    std::error_code ec;
    if (!kept.empty() && kept.find('\0') == std::string::npos && fs::is_directory(kept, ec)) return kept;
    return gHomeFolder;
}

void RememberDocumentFolder(DocumentKind kind, const std::string& chosenFile)
{
    const fs::path folder = fs::path(chosenFile).parent_path();
    if (folder.empty()) return;
    plat::registry_write_string(plat::RegistryRoot::CurrentUser, kFolderKeys[kind], folder.string());
}
