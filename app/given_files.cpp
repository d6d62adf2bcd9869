#include "app/given_files.h"

#include <cstdio>
#include <new>

#include "documents/document_names.h"
#include "documents/network_commands.h"
#include "documents/pattern_commands.h"
#include "engine/core/message_table.h"
#include "engine/core/report.h"
#include "files/pattern_file_path.h"
#include "platform/services/regular_file.h"

std::vector<std::string> gGivenFiles;

namespace {

constexpr int kMsgGivenFileNotOpened = 4348;
constexpr int kMsgGivenFilesNotOpened = 4349;
constexpr int kMsgListSeparator = 4305;

// A regular file that can be read; a folder or a device is none.
bool CanBeOpened(const std::string& name)
{
    const plat::RegularFile file = plat::open_regular_file(name);
    if (!file.file) return false;
    std::fclose(file.file);
    return true;
}

std::string Joined(const std::vector<std::string>& names)
{
    const std::string separator = MsgText(kMsgListSeparator);
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : separator) + name;
    return text;
}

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
    // The names that cannot be opened are told in one box, each named: a
    // desktop may hand over many at once.
    std::vector<std::string> missing;
    // A file too big for the memory there is is refused; the others still open.
    for (const std::string& name : gGivenFiles) {
        try {
            if (CanBeOpened(name)) OpenGivenFile(name);
            else missing.push_back(name);
        } catch (const std::bad_alloc&) {
            ReportOutOfMemory();
        }
    }
    try {
        if (missing.size() == 1) ShowErrorMsg(kMsgGivenFileNotOpened, {missing.front()});
        else if (!missing.empty())
            ShowErrorMsg(kMsgGivenFilesNotOpened, {static_cast<int>(missing.size()), Joined(missing)});
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
    }
    return gGivenFiles.empty() ? 0 : 1;
}
