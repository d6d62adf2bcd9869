#include "app/given_files.h"

#include "documents/document_names.h"
#include "documents/network_commands.h"
#include "documents/pattern_commands.h"
#include "files/pattern_file_path.h"

std::vector<std::string> gGivenFiles;

namespace {

int OpenNetworkFile(const std::string& name, int fileType)
{
    gNetworkDialogAppend = 0;
    gNetworkFileType = fileType;
    gNetworkFilePath = name;
    return OnOpenNetworkSet();
}

}  // namespace

int OpenGivenFile(const std::string& name)
{
    const std::string ext = GetFileExtensionUpper(name);
    if (ext == "NET") return OpenNetworkFile(name, 1);
    if (ext == "BNT") return OpenNetworkFile(name, 0);
    gPatternFilePath = name;
    return OpenPatternFileCommand();
}

int OpenGivenFiles()
{
    for (const std::string& name : gGivenFiles) OpenGivenFile(name);
    return gGivenFiles.empty() ? 0 : 1;
}
