/*
 * Exports one network to an ONNX file when the command line asks for it, from start to exit code.
 * RunOnnxExportCli prepares only the program folder, the messages and the engine's option lists,
 * then Run picks the reader from the form of the source name and hands the network to the
 * exporter. The folder must be set before the messages are loaded, and the messages before
 * anything is reported by number. Readers answer null on failure, which Run turns into exit code
 * 1.
 */
#include "app/onnx_export_cli.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "engine/core/bin_file.h"
#include "engine/core/messages.h"
#include "engine/core/option_lists.h"
#include "engine/core/program_folder.h"
#include "engine/core/report.h"
#include "engine/core/search_path.h"
#include "engine/network/network.h"
#include "files/binary_network_record.h"
#include "files/netbank_file.h"
#include "files/onnx_export.h"
#include "files/text_network_file.h"
#include "gui/registry_settings.h"

namespace {

constexpr const char* kOption = "--export-onnx";
constexpr const char* kSingleOption = "--float32";
constexpr int kMsgUsage = 4389;
constexpr int kMsgNoEntry = 4390;
constexpr int kMsgNoEntryOfOne = 4391;
constexpr int kMsgCannotOpen = 4392;
constexpr int kMsgTextDigits = 4393;

// False, after the message that names the file and the system's reason,
// when `path` cannot be opened for reading, under its name or (a text file)
// in the folders text files are looked for in.
bool Readable(const std::string& path, bool searched)
{
    // Cleared first and saved straight after fopen, because the folder search below may change
    // errno; the message gives the reason of the direct open.
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const int error = errno;
    if (!f && searched) f = OpenSearchedFile(path);
    if (f) {
        std::fclose(f);
        return true;
    }
    // EIO stands in when fopen failed without setting errno, since error 0 would read as a
    // success.
    ShowErrorMsg(kMsgCannotOpen, {path.c_str(), std::strerror(error ? error : EIO)});
    return false;
}

// The folder of the message file: the one the settings name, else the program's own.
std::string ProgramFolder()
{
    std::string folder = RegistryProgramDir();
    if (!folder.empty()) return folder;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link gives an empty folder; the error_code form of the call reports that
    // failure without throwing.
    return ec ? std::string() : exe.parent_path().string();
}

bool EndsWithSetExtension(const std::string& path)
{
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".bnt";
}

// Splits "SET.bnt:N"; false for any other argument.
bool SetEntry(const std::string& argument, std::string& set, int& entry)
{
    // The last colon splits, so a path may hold others: "a:b.bnt:3" gives "a:b.bnt" and 3.
    const std::size_t colon = argument.rfind(':');
    // Allows the colon and at most nine digits, so the number (999999999 at most) fits an int for
    // atoi.
    if (colon == std::string::npos || colon + 1 >= argument.size() || argument.size() - colon > 10) return false;
    for (std::size_t i = colon + 1; i < argument.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(argument[i]))) return false;
    set = argument.substr(0, colon);
    if (!EndsWithSetExtension(set)) return false;
    entry = std::atoi(argument.c_str() + colon + 1);
    return true;
}

std::unique_ptr<Network> ReadSetEntry(const std::string& set, int entry)
{
    if (!Readable(set, false)) return nullptr;
    std::unique_ptr<NetbankIndex> index = NetbankReadFile(set);
    if (!index) return nullptr;
    // Entries count from 1 and offsets from 0, so this check keeps entry - 1 inside the index;
    // SetEntry lets "SET.bnt:0" through to be refused here.
    if (entry < 1 || entry > index->count) {
        if (index->count == 1) ShowErrorMsg(kMsgNoEntryOfOne, {set.c_str(), entry});
        else ShowErrorMsg(kMsgNoEntry, {set.c_str(), entry, index->count});
        return nullptr;
    }
    if (!BinOpenRead(set)) {
        ShowErrorMsg(90);
        return nullptr;
    }
    std::unique_ptr<Network> net = NetReadBinary(index->startOffset[entry - 1]);
    BinClose();
    return net;
}

int Run(const std::string& source, const std::string& target, OnnxPrecision precision)
{
    std::string set;
    int entry = 0;
    std::unique_ptr<Network> net;
    if (SetEntry(source, set, entry)) {
        net = ReadSetEntry(set, entry);
    } else if (EndsWithSetExtension(source)) {
        ShowErrorMsg(kMsgUsage);
    } else if (Readable(source, true)) {
        net = NetLoadText(source);
        // The text file's numbers are rounded: say so, whatever else follows.
        const char* note = MsgText(kMsgTextDigits);
        if (net && note) std::fprintf(stderr, "%s\n", note);
    }
    if (!net) return 1;
    return OnnxExportNetwork(net.get(), target, precision) ? 0 : 1;
}

}  // namespace

int RunOnnxExportCli(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], kOption) != 0) return -1;
    try {
        gProgramDir = ProgramFolder();
        if (!MsgLoadFile()) return 1;
        LoadEngineOptionLists();
        const bool single = argc > 2 && std::strcmp(argv[2], kSingleOption) == 0;
        // The source is argument 2, or 3 after --float32, so argc must be exactly 4 or 5.
        const int first = single ? 3 : 2;
        if (argc != first + 2) {
            ShowErrorMsg(kMsgUsage);
            return 1;
        }
        return Run(argv[first], argv[first + 1], single ? OnnxPrecision::kSingle : OnnxPrecision::kDouble);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 1;
    }
}
