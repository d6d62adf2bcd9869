#include "app/command_line.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/program_folder.h"
#include "engine/core/string_helpers.h"
#include "platform/program_version.h"
#include "platform/services/paths.h"
#include "platform/services/program_location.h"

namespace {

constexpr int kMsgUsageFirst = 4340;
constexpr int kMsgUsageLast = 4345;
constexpr int kMsgUnknownOption = 4346;
constexpr int kMsgConfigWithoutFile = 4347;

bool IsOption(std::string_view word) { return word.size() > 1 && word.front() == '-'; }

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// A desktop may hand a file over as a URI of this machine, "file:///path" or
// "file://localhost/path", its special characters escaped as %XX: the path.
// Any other word (another host's URI too) is a name as it stands.
std::string PathOfFileUri(std::string_view word)
{
    constexpr std::string_view kScheme = "file://";
    if (word.substr(0, kScheme.size()) != kScheme) return std::string(word);
    std::string_view rest = word.substr(kScheme.size());
    if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return std::string(word);
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%' || i + 2 >= rest.size() || !IsHexDigit(rest[i + 1]) || !IsHexDigit(rest[i + 2])) {
            path += rest[i];
            continue;
        }
        path += static_cast<char>(HexDigitValue(rest[i + 1]) * 16 + HexDigitValue(rest[i + 2]));
        i += 2;
    }
    return path;
}

// A name as the user typed it, made absolute now: start-up may change the
// current folder (to the one kept from the last run) before the files open.
std::string GivenFile(const char* word)
{
    std::string name = PathOfFileUri(word);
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
        line.layoutGiven = true;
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

std::vector<std::string> SorvexStartupWords(const SorvexCommandLine& line)
{
    if (!line.layoutGiven) return {"sorvex"};
    return {"sorvex", "config", line.layoutFile};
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
