#include "gui/window_positions.h"

#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "engine/core/program_folder.h"
#include "engine/core/report.h"
#include "gui/gui_settings.h"
#include "platform/display_scale.h"
#include "platform/services/atomic_file.h"
#include "platform/services/paths.h"
#include "platform/services/registry.h"
#include "platform/services/regular_file.h"
#include "platform/window.h"
#include "views/shell_window.h"

std::string gPositionFile = "QNN.POS";
std::string gDefaultPositionFile = "QNNDEF.POS";
int gWinposAutostore = 0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(GuiStartValues(), gWinposAutostore);

int gWinposRestore = 0;
int gWinposClear = 0;
KagFrameRect gMainWindowRect;
std::vector<KagWindowPlace> gWindowPlaces;
void (*gCaptureOpenWindowPlaces)() = nullptr;

namespace {

namespace fs = std::filesystem;

constexpr int kMsgNoPositionFile = 204;
constexpr int kMsgPositionFileRefused = 4202;
// Far above any real position file; a larger one, or one that is no regular
// file, is not read.
constexpr int kPositionFileMegabytes = 4;
constexpr std::uint64_t kPositionFileBytes = std::uint64_t(kPositionFileMegabytes) << 20;
constexpr int kMsgPositionsNotWritten = 219;
constexpr int kMsgPositionsSaved = 220;

struct ParsedPositions {
    int autostore = 0;
    KagFrameRect main;
    std::vector<KagWindowPlace> places;
};

// The range of each stored number: beyond it a value is damage, not a
// place (a window of 2^31 pixels cannot be drawn, nor one at -2^31).
struct NumberRange {
    long low, high;
};
constexpr NumberRange kAnyKind{INT_MIN, INT_MAX};
constexpr NumberRange kPosition{-kPlacePositionLimit, kPlacePositionLimit};
constexpr NumberRange kSize{0, kPlaceSizeLimit};
constexpr NumberRange kPlaceRanges[5] = {kAnyKind, kPosition, kPosition, kSize, kSize};

// Up to five decimal integers separated by single tabs; stops at the first
// that is missing (the values from there on keep theirs). False, with the
// fields unchanged, when a number lies outside its range.
bool ReadNumbers(const std::string& line, std::size_t at, int* const* fields, int count)
{
    const char* p = line.c_str() + std::min(at, line.size());
    int values[5] = {};
    int read = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (*p != '\t') break;
            ++p;
        }
        if (*p == '\0' || *p == ' ' || *p == '\t') break;
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(p, &end, 10);
        if (end == p) break;
        if (errno == ERANGE || v < kPlaceRanges[i].low || v > kPlaceRanges[i].high) return false;
        // places and sizes are kept in the design's pixels at 96 dots per
        // inch, so that the file holds at any scale of the desktop
        values[read] = read == 0 ? int(v) : plat::scaled(int(v));
        ++read;
        p = end;
    }
    for (int i = 0; i < read; ++i) *fields[i] = values[i];
    return true;
}

// The names of a list of places and where each lies in it, so that a long
// file is read in one pass.
class PlaceIndex {
public:
    explicit PlaceIndex(std::vector<KagWindowPlace>& places) : places_(places)
    {
        for (std::size_t i = 0; i < places.size(); ++i) at_.emplace(places[i].name, i);
    }
    KagWindowPlace* Find(const std::string& name)
    {
        const auto it = at_.find(name);
        return it == at_.end() ? nullptr : &places_[it->second];
    }
    // The entry of that name takes the place; a new name is appended.
    void Store(const KagWindowPlace& place)
    {
        if (KagWindowPlace* known = Find(place.name)) {
            *known = place;
            return;
        }
        at_.emplace(place.name, places_.size());
        places_.push_back(place);
    }

private:
    std::vector<KagWindowPlace>& places_;
    std::unordered_map<std::string, std::size_t> at_;
};

// Splits into lines (a final line without a line feed counts); false when
// the text cannot be a position file. A line with a number outside its
// range is skipped: that window keeps the place it had.
bool Parse(const std::string& text, ParsedPositions& out)
{
    if (text.find('\0') != std::string::npos) return false;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kPositionLineLimit) return false;
        lines.push_back(std::move(line));
        start = end + 1;
    }
    if (lines.empty() || lines[0].rfind("autostore", 0) != 0) return false;
    out.autostore = lines[0].rfind("autostore on", 0) == 0 ? 1 : 0;
    out.main = gMainWindowRect;
    PlaceIndex known(gWindowPlaces), parsed(out.places);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t close = line.find('"', 1);
        if (line.size() < 2 || close == std::string::npos) continue;
        const std::string name = line.substr(1, close - 1);
        if (name.size() > kWindowNameLimit) continue;
        if (name == "main") {
            int kind = 0;
            KagFrameRect main = out.main;
            int* fields[] = {&kind, &main.x, &main.y, &main.width, &main.height};
            if (ReadNumbers(line, close + 2, fields, 5)) out.main = main;
            continue;
        }
        // A name given again starts from its earlier line.
        KagWindowPlace place;
        if (const KagWindowPlace* earlier = parsed.Find(name)) place = *earlier;
        else if (const KagWindowPlace* stored = known.Find(name)) place = *stored;
        place.name = name;
        int* fields[] = {&place.kind, &place.x, &place.y, &place.width, &place.height};
        if (ReadNumbers(line, close + 2, fields, 5)) parsed.Store(place);
    }
    return true;
}

std::string PlaceLine(const std::string& name, int kind, int x, int y, int width, int height)
{
    x = plat::unscaled(x), y = plat::unscaled(y), width = plat::unscaled(width), height = plat::unscaled(height);
    return "\"" + name + "\"\t" + std::to_string(kind) + "\t" + std::to_string(x) + "\t" + std::to_string(y) + "\t" +
           std::to_string(width) + "\t" + std::to_string(height) + "\n";
}

std::string Format()
{
    std::string text = gWinposAutostore ? "autostore on\n" : "autostore off\n";
    const KagFrameRect& m = gMainWindowRect;
    text += PlaceLine("main", 0, m.x, m.y, m.width, m.height);
    for (const KagWindowPlace& p : gWindowPlaces) text += PlaceLine(p.name, p.kind, p.x, p.y, p.width, p.height);
    return text;
}

bool FolderWritable(const std::string& folder) { return !folder.empty() && ::access(folder.c_str(), W_OK) == 0; }

// The user's configuration folder of the program, made when missing; empty
// when there is none.
std::string UserConfigFolder()
{
    const std::string store = plat::registry_store_path();
    if (store.empty()) return {};
    const std::string folder = fs::path(store).parent_path().string();
    return plat::make_private_folders(folder) ? folder : std::string();
}

}  // namespace

void KagSetPositionFileNames(const std::string& programDir)
{
    const std::string dir = programDir.empty() ? std::string(".") : programDir;
    gDefaultPositionFile = (fs::path(dir) / "QNNDEF.POS").string();
    std::string folder = dir;
    // An installed program folder is never written, even by a user who could.
    if (gProgramDirInstalled || !FolderWritable(dir)) {
        const std::string config = UserConfigFolder();
        if (!config.empty()) folder = config;
    }
    gPositionFile = (fs::path(folder) / "QNN.POS").string();
}

void KagStoreWindowPlace(const KagWindowPlace& place)
{
    for (KagWindowPlace& p : gWindowPlaces)
        if (p.name == place.name) {
            p = place;
            return;
        }
    gWindowPlaces.push_back(place);
}

const KagWindowPlace* KagFindWindowPlace(const std::string& name)
{
    for (const KagWindowPlace& p : gWindowPlaces)
        if (p.name == name) return &p;
    return nullptr;
}

int ReadWindowPositions(const std::string& path)
{
    std::string text;
    const plat::RegularFileStatus status = plat::read_regular_file(path, kPositionFileBytes, text);
    if (status == plat::RegularFileStatus::not_regular || status == plat::RegularFileStatus::too_large)
        ShowWarningMsg(kMsgPositionFileRefused, {path, kPositionFileMegabytes});
    if (status != plat::RegularFileStatus::opened) return 0;
    ParsedPositions parsed;
    if (!Parse(text, parsed)) return 0;
    gWinposAutostore = parsed.autostore;
    gMainWindowRect = parsed.main;
    PlaceIndex places(gWindowPlaces);
    for (const KagWindowPlace& p : parsed.places) places.Store(p);
    return 1;
}

int LoadWindowPositions()
{
    return ReadWindowPositions(gPositionFile) || ReadWindowPositions(gDefaultPositionFile) ? 1 : 0;
}

void CaptureMainWindowRect()
{
    if (!plat::is_window(gMainWindow)) return;
    // On a desktop the frame is the window manager's window: its place and
    // size are those of the whole window with the manager's decorations.
    plat::Rect r;
    if (!plat::desktop_frame_rect(r)) r = plat::get_window_rect(gMainWindow);
    gMainWindowRect = {r.left, r.top, r.width(), r.height()};
}

int SaveWindowPositions(int capture)
{
    if (capture == 1) {
        CaptureMainWindowRect();
        if (gCaptureOpenWindowPlaces) gCaptureOpenWindowPlaces();
    }
    if (!plat::write_file_atomically(gPositionFile, Format(), 0644)) {
        ShowErrorMsg(kMsgPositionsNotWritten, {gPositionFile});
        return 0;
    }
    return 1;
}

int SaveWindowPositionsAtExit()
{
    if (gWinposClear) {
        std::error_code ec;
        fs::remove(gPositionFile, ec);
        return ec ? 0 : 1;
    }
    if (gWinposRestore) {
        if (!ReadWindowPositions(gDefaultPositionFile)) {
            ShowErrorMsg(kMsgNoPositionFile, {gDefaultPositionFile});
            return 0;
        }
        return SaveWindowPositions(0);
    }
    if (!gWinposAutostore) {
        // The stored places are kept (the defaults when none were stored),
        // and the switch is stored off again whatever the file said.
        if (!ReadWindowPositions(gPositionFile) && !ReadWindowPositions(gDefaultPositionFile)) {
            ShowErrorMsg(kMsgNoPositionFile, {gPositionFile});
            return 0;
        }
        gWinposAutostore = 0;
        return SaveWindowPositions(0);
    }
    return SaveWindowPositions(1);
}

int OnWinposSave(KaParameter*)
{
    if (SaveWindowPositions(1)) ShowInfoMsg(kMsgPositionsSaved, {gPositionFile});
    return 0;
}

int OnWinposRestore(KaParameter*)
{
    gWinposRestore = 1;
    gWinposClear = 0;
    return 0;
}

int OnWinposClear(KaParameter*)
{
    gWinposClear = 1;
    gWinposRestore = 0;
    return 0;
}
