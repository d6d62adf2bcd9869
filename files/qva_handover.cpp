/*
 * Finds the statistics package's main window, starting a program from its registry folder when
 * none is open, and posts file names to that window as a drop block. The window from
 * QvaFindOrLaunch goes into QvaOpenInPackage or QvaRunMacro; both end in QvaPostDropList, which
 * builds the block with DropListCreate, then DropListAddFile, and posts it. The block is a plain
 * byte string whose own header says whether its names are wide. Separately, the paths of temporary
 * hand-over files gather in one list, which QvaRemoveHandOverFiles deletes from disk and empties.
 */
#include "files/qva_handover.h"

#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "engine/core/progress.h"
#include "engine/core/registry_strings.h"
#include "engine/core/report.h"
#include "platform/services/paths.h"
#include "platform/services/programs.h"
#include "platform/services/text_utf8.h"

namespace {

constexpr const char* kPackageWindowClass = "YbxFrame";
constexpr const char* kPackageKey = "QUANTIVERA\\IniDir";
constexpr int kLooks = 10;
constexpr int kLookPauseMs = 1000;

void SleepFor(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Writes the value's low bytes, lowest first, over bytes the block must already have: 18 in two
// bytes gives 0x12 0x00. Signed coordinates arrive as unsigned, so -1 fills four bytes with 0xFF.
void PutWord(std::string& block, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) block[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool WideBlock(const std::string& block)
{
    // The size test comes first so that bytes 14 to 17, the wide flag DropListCreate wrote, exist
    // before they are read.
    return block.size() >= kDropHeaderSize && (block[14] | block[15] | block[16] | block[17]) != 0;
}

// UTF-16 little-endian units of a UTF-8 text.
std::string Utf16(const std::string& name)
{
    const std::string text = plat::utf8_from_bytes(name);
    std::string out;
    auto unit = [&out](std::uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The lead byte keeps 5, 4 or 3 payload bits for lengths 2, 3 and 4; the loop below adds
        // six from each following byte.
        std::uint32_t code = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (code < 0x10000) {
            unit(code);
        } else {
            // A code beyond 16 bits becomes a surrogate pair: U+1F600 leaves 0xF600 here, which
            // gives 0xD83D and 0xDE00.
            code -= 0x10000;
            unit(0xD800 + (code >> 10));
            unit(0xDC00 + (code & 0x3FF));
        }
    }
    return out;
}

// The package outlives the command that started it, so it keeps none of our
// output channels.
bool StartProgram(const std::string& directory, const char* program)
{
    // The program starts in its own folder, so a relative folder is made
    // whole against ours first: joined after the change it would name
    // nothing.
    std::string folder = directory;
    plat::make_absolute(folder);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    plat::ProgramStart how;
    how.folder = folder;
    how.output_fd = how.error_fd = nowhere;
    const bool started = plat::start_program({folder + "/" + program}, how);
    // A failed open left -1, and then there is nothing to close.
    if (nowhere >= 0) ::close(nowhere);
    return started;
}

std::vector<std::string>& HandOverFiles()
{
    static std::vector<std::string> files;
    return files;
}

}  // namespace

void (*gQvaLaunchPause)(int) = SleepFor;

std::string QvaPackageDirectory()
{
    std::string directory;
    // The result is not looked at: the string starts empty, and both callers take an empty folder
    // as no package.
    RegReadString(kPackageKey, directory, plat::RegistryRoot::ClassesRoot);
    return directory;
}

QvaWindow QvaFindOrLaunch()
{
    if (QvaWindow window = plat::find_peer_window(kPackageWindowClass)) return window;
    ShowInfoMsg(374);
    const std::string directory = QvaPackageDirectory();
    if (directory.empty()) {
        ShowErrorMsg(375);
        return {};
    }
    // A program that does not start shows as a window that never appears.
    StartProgram(directory, "qva_fil");
    ProgressStart(0);
    // The pause precedes the look because the search above has just failed. The last look comes
    // after ten pauses, and the progress shown runs from 0 to 90.
    for (int look = 0; look < kLooks; ++look) {
        ProgressUpdate(10 * look);
        gQvaLaunchPause(kLookPauseMs);
        if (QvaWindow window = plat::find_peer_window(kPackageWindowClass)) {
            ProgressEnd();
            ProgressReset();
            return window;
        }
    }
    ProgressEnd();
    ProgressReset();
    ShowErrorMsg(376);
    return {};
}

int QvaOpenInPackage(const QvaWindow& window, const std::string& path) { return QvaPostDropList(window, path); }

int QvaRunMacro(const QvaWindow& window, const std::string& path) { return QvaPostDropList(window, ">>" + path); }

int QvaPostDropList(const QvaWindow& window, const std::string& name)
{
    std::string block;
    // The block is a narrow one, so the bytes of the name go in unconverted.
    if (!DropListCreate(block, {}, 0, 0) || !DropListAddFile(block, name)) return 0;
    return plat::post_peer_message(window, kDropFilesMessage, block) ? 1 : 0;
}

bool DropListCreate(std::string& block, DropPoint point, int nonClient, int wide)
{
    try {
        // The unit after the header is the closing NUL of an empty list; DropListAddFile counts on
        // finding it there.
        block.assign(kDropHeaderSize + (wide ? 2 : 1), '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    PutWord(block, 0, kDropHeaderSize, 2);
    PutWord(block, 2, static_cast<std::uint32_t>(point.x), 4);
    PutWord(block, 6, static_cast<std::uint32_t>(point.y), 4);
    PutWord(block, 10, nonClient ? 1 : 0, 4);
    PutWord(block, 14, wide ? 1 : 0, 4);
    return true;
}

bool DropListAddFile(std::string& block, const std::string& name)
{
    const bool wide = WideBlock(block);
    const std::size_t unit = wide ? 2 : 1;
    // Without room for the header and a closing NUL, the subtraction below would eat into the
    // header or, on an empty block, wrap around.
    if (block.size() < kDropHeaderSize + unit) return false;
    try {
        const std::string units = wide ? Utf16(name) : name;
        // The name takes the closing NUL's place; its own NUL and a new
        // closing one follow.
        block.resize(block.size() - unit);
        // Adding "a.sta" to a new narrow block takes it from 19 bytes to 18, then 23, then 25 with
        // both NULs.
        block += units;
        block.append(2 * unit, '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int LaunchStatPackage(KaParameter*)
{
    const std::string directory = QvaPackageDirectory();
    // Unlike QvaFindOrLaunch, this shows no message for a missing folder or a failed start, and
    // waits for no window.
    if (!directory.empty()) StartProgram(directory, "qva_win");
    return 0;
}

void QvaRememberHandOverFile(const std::string& path)
{
    static const bool registered = std::atexit(QvaRemoveHandOverFiles) == 0;
    (void)registered;
    try {
        HandOverFiles().push_back(path);
    } catch (const std::bad_alloc&) {
        // Not remembered: the file stays for the package, in the temporary folder.
    }
}

void QvaRemoveHandOverFiles()
{
    // A file that cannot be removed is passed over. Clearing the list keeps a later call from
    // deleting a new file under an old name.
    for (const std::string& path : HandOverFiles()) std::remove(path.c_str());
    HandOverFiles().clear();
}
