#include "engine/core/messages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/program_folder.h"
#include "engine/core/report.h"
#include "engine/core/text_helpers.h"
#include "engine/core/text_lines.h"
#include "platform/services/regular_file.h"

namespace {

const char kNoMemoryText[] =
    "Not enough memory to load message file; cannot run program. Close some other programs and retry.";
const char kNoFileText[] = "Cannot find Message file, program aborting. Please reinstall.";
const char kTooManyText[] = "Internal error: too many messages in Message file. Reinstall or contact vendor.";

// Far above any real message file: a larger one, or one that is no regular
// file at all (a device would never end, a pipe could block for ever), is
// refused before a byte is read.
constexpr int kMessageFileMegabytes = 16;
constexpr std::uint64_t kMessageFileBytes = std::uint64_t(kMessageFileMegabytes) << 20;

// The message file itself, or null after a box (the messages are not there to give its text).
std::FILE* OpenMessageFile(const std::string& path)
{
    const plat::RegularFile opened = plat::open_regular_file(path, kMessageFileBytes);
    if (opened.file) return opened.file;
    if (opened.status == plat::RegularFileStatus::not_regular || opened.status == plat::RegularFileStatus::too_large) {
        const std::string text = "The message file " + path + " is not a regular file, or it is larger than " +
                                 std::to_string(kMessageFileMegabytes) + " MB; program aborting.";
        ShowErrorMessage(text.c_str());
    } else {
        ShowErrorMessage(kNoFileText);
    }
    return nullptr;
}

// A number word that does not start with digits counts as 0.
int NumberOfWord(const std::string& word) { return static_cast<int>(std::strtol(word.c_str(), nullptr, 10)); }

}  // namespace

int MsgLoadFile()
{
    std::string path = gProgramDir.empty() ? std::string("qnn.msg") : gProgramDir + "/qnn.msg";
    return MsgLoadFileFrom(path);
}

int MsgLoadFileFrom(const std::string& path)
{
    std::FILE* file = nullptr;
    std::FILE* const savedInput = gInputFile;
    // Every way out closes the file and gives the line reader its input back.
    auto closeFile = [&] {
        if (file) std::fclose(file);
        file = nullptr;
        gInputFile = savedInput;
        NetClearLine();
    };
    try {
        gMessages.clear();
        gMessages.reserve(kMaxMessages);
        gMessageCount = 0;
        gMessagesLoaded = false;

        file = OpenMessageFile(path);
        if (!file) return 0;
        gInputFile = file;
        int result = 1;
        std::string name, value;
        while (NetReadLine()) {
            if (gTextBuffer.empty() || gTextBuffer == "\n") continue;
            if (gMessageCount >= kMaxMessages) {
                ShowErrorMessage(kTooManyText);
                result = 0;
                break;
            }
            if (!KaSplitNameValue(gTextBuffer.c_str(), name, value)) continue;
            gMessages.push_back({NumberOfWord(name), value});
            ++gMessageCount;
        }
        closeFile();
        if (!result) {
            gMessages.clear();
            gMessageCount = 0;
            return 0;
        }
        gMessagesLoaded = true;
        return 1;
    } catch (const std::bad_alloc&) {
        closeFile();
        gMessages.clear();
        gMessageCount = 0;
        ShowErrorMessage(kNoMemoryText);
        return 0;
    }
}
