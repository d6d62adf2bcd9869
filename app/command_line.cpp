#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/program_folder.h"
#include "platform/program_version.h"
#include "platform/services/paths.h"
#include "platform/services/program_location.h"

namespace {

constexpr int kMsgUsageFirst = 4340;
constexpr int kMsgUsageLast = 4345;
constexpr int kMsgUnknownOption = 4346;
constexpr int kMsgConfigWithoutFile = 4347;

bool IsOption(std::string_view word) { return word.size() > 1 && word.front() == '-'; }

// A name as the user typed it, made absolute now: start-up may change the
// current folder (to the one kept from the last run) before the files open.
std::string GivenFile(const char* word)
{
    std::string name = word;
    plat::make_absolute(name);
    return name;
}

void WriteToStandardError(const char* text) { std::fprintf(stderr, "sorvex: %s\n", text); }

// The message file of the program folder, its refusals on standard error:
// there is no screen for a box yet.
bool LoadMessagesWithoutScreen()
{
    if (gProgramDir.empty()) gProgramDir = plat::program_location().folder;
    void (*const savedBox)(const char*) = gEngineHooks.errorBox;
    gEngineHooks.errorBox = WriteToStandardError;
    const int loaded = MsgLoadFile();
    gEngineHooks.errorBox = savedBox;
    return loaded == 1;
}

void PrintUsage(std::FILE* to)
{
    for (int number = kMsgUsageFirst; number <= kMsgUsageLast; ++number)
        if (const char* line = MsgText(number)) std::fprintf(to, "%s\n", line);
}

}  // namespace

SorvexCommandLine SorvexParseCommandLine(int argc, const char* const* argv)
{
    SorvexCommandLine line;
    int i = 1;
    if (i < argc && std::string_view(argv[i]) == "config") {
        if (i + 1 >= argc) {
            line.kind = SorvexCommandLine::kBadUsage;
            line.badWord = argv[i];
            return line;
        }
        line.layoutFile = argv[i + 1];
        i += 2;
    }
    bool options = true;
    for (; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (options && word == "--") {
            options = false;
        } else if (options && IsOption(word)) {
            if (word == "--help" || word == "-h") {
                line.kind = SorvexCommandLine::kHelp;
                return line;
            }
            if (word == "--version") {
                line.kind = SorvexCommandLine::kVersion;
                return line;
            }
            line.kind = SorvexCommandLine::kBadUsage;
            line.badWord = std::string(word);
            return line;
        } else {
            line.files.push_back(GivenFile(argv[i]));
        }
    }
    return line;
}

std::string SorvexStartupLine(const SorvexCommandLine& line)
{
    return line.layoutFile.empty() ? std::string() : "config " + line.layoutFile;
}

int SorvexAnswerWithoutScreen(const SorvexCommandLine& line)
{
    if (line.kind == SorvexCommandLine::kVersion) {
        std::printf("sorvex %s\n", kProgramVersion);
        return kExitUsageShown;
    }
    if (!LoadMessagesWithoutScreen()) return kExitBadUsage;
    if (line.kind == SorvexCommandLine::kHelp) {
        PrintUsage(stdout);
        return kExitUsageShown;
    }
    const int reason = line.badWord == "config" ? kMsgConfigWithoutFile : kMsgUnknownOption;
    std::fprintf(stderr, "%s\n", MsgFormat(reason, {line.badWord.c_str()}).c_str());
    PrintUsage(stderr);
    return kExitBadUsage;
}
