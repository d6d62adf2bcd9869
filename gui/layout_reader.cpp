#include "gui/layout_reader.h"

#include <sys/stat.h>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/file_header_kind.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/core/search_path.h"
#include "engine/core/text_helpers.h"
#include "gui/binding_table.h"
#include "gui/parameter_values.h"
#include "gui/prompt_text.h"
#include "gui/shell_globals.h"
#include "gui/shell_texts.h"
#include "platform/services/regular_file.h"

std::string gLayoutFileName = "qnn.lay";
int gSectionLineNumber = 0;

namespace {

// The parser's state across lines.
bool gBlockOpen = false;
bool gBlockSkipped = false;
KagParameter* gBlockRecord = nullptr;
// The values of the file's "value" lines, set when the whole file is read.
std::vector<std::pair<KaParameter*, std::string>> gPendingValues;

// A damaged file would otherwise show a box for every line: the first few
// faults of one file are shown, the rest are counted and told in one box.
constexpr int kFaultBoxesPerFile = 10;
constexpr int kMsgLayoutFaultsSkipped = 4200;
constexpr int kMsgLayoutRefused = 4201;

// Far above any real GUI definition.
constexpr int kLayoutFileMegabytes = 16;
constexpr std::uint64_t kLayoutFileBytes = std::uint64_t(kLayoutFileMegabytes) << 20;

bool TooLarge(std::FILE* file)
{
    struct stat info {};
    return ::fstat(::fileno(file), &info) != 0 || std::uint64_t(info.st_size) > kLayoutFileBytes;
}

// The file at path, else the one the search path finds; null when there is
// none to read, with refused set when the one there was refused.
std::FILE* OpenLayoutFile(const std::string& path, bool& refused)
{
    const plat::RegularFile opened = plat::open_regular_file(path, kLayoutFileBytes);
    refused =
        opened.status == plat::RegularFileStatus::not_regular || opened.status == plat::RegularFileStatus::too_large;
    if (opened.file || opened.status != plat::RegularFileStatus::missing) return opened.file;
    std::FILE* file = OpenSearchedFile(path);
    if (file && TooLarge(file)) {
        std::fclose(file);
        refused = true;
        return nullptr;
    }
    return file;
}
int gFaultsShown = 0;
int gFaultsSkipped = 0;

void ShowLineFault(int number, std::initializer_list<MsgArg> args)
{
    if (gFaultsShown < kFaultBoxesPerFile) {
        ++gFaultsShown;
        ShowInfoMsg(number, args);
    } else {
        ++gFaultsSkipped;
    }
}

int HeaderKind(const std::string& line)
{
    int major = 0, minor = 0;
    const char* kind = nullptr;
    return ParseFileHeaderKind(line.c_str(), &major, &minor, &kind);
}

int ToInt(const std::string& text)
{
    const long long v = KaLeadingInteger(text.c_str());
    return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
}

double ToReal(const std::string& text)
{
    bool outOfRange = false;
    return KaLeadingReal(text.c_str(), outOfRange);
}

int StyleOf(const std::string& word, int current)
{
    if (word == "radio") return kStyleRadio;
    if (word == "list") return kStyleList;
    if (word == "read_only") return kStyleReadOnly;
    if (word == "banner") return kStyleBanner;
    return current;
}

// The places and sizes a record may have, in layout units, and its anchors:
// beyond them a value is damage (a control of 2^31 units cannot be drawn),
// and its line is refused like an unknown one.
constexpr int kLayoutExtentLimit = 20000;
constexpr double kLayoutAnchorLimit = 10.0;

// Sets a field of the record being defined; false for an unknown keyword or
// a place, size or anchor beyond its limit.
bool SetRecordField(KagParameter& r, const std::string& key, const std::string& value)
{
    struct IntField {
        const char* key;
        int KagParameter::*field;
        bool extent;
    };
    static const IntField ints[] = {
        {"left", &KagParameter::left, true},
        {"right", &KagParameter::right, true},
        {"top", &KagParameter::top, true},
        {"bottom", &KagParameter::bottom, true},
        {"width", &KagParameter::width, true},
        {"prompt_width", &KagParameter::promptWidth, true},
        {"height", &KagParameter::height, true},
        {"help_topic", &KagParameter::helpTopic, false},
        {"window_type", &KagParameter::windowType, false},
        {"action_message", &KagParameter::actionMessage, false},
    };
    struct RealField {
        const char* key;
        double KagParameter::*field;
        bool anchor;
    };
    static const RealField reals[] = {
        {"left_anchor", &KagParameter::leftAnchor, true}, {"right_anchor", &KagParameter::rightAnchor, true},
        {"top_anchor", &KagParameter::topAnchor, true},   {"bottom_anchor", &KagParameter::bottomAnchor, true},
        {"increment", &KagParameter::increment, false},
    };
    struct TextField {
        const char* key;
        std::string KagParameter::*field;
    };
    static const TextField texts[] = {
        {"menu", &KagParameter::location},
        {"window", &KagParameter::windowCaption},
        {"tip", &KagParameter::tip},
        {"description", &KagParameter::description},
    };
    for (const auto& f : ints) {
        if (key != f.key) continue;
        const int v = ToInt(value);
        if (f.extent && (v < -kLayoutExtentLimit || v > kLayoutExtentLimit)) return false;
        return r.*f.field = v, true;
    }
    for (const auto& f : reals) {
        if (key != f.key) continue;
        const double v = ToReal(value);
        if (f.anchor && !(v >= -kLayoutAnchorLimit && v <= kLayoutAnchorLimit)) return false;
        return r.*f.field = v, true;
    }
    for (const auto& f : texts)
        if (key == f.key) return r.*f.field = value, true;
    if (key == "prompt") {
        r.prompt = value;
        r.hotKey = PromptHotKey(value);
        return true;
    }
    if (key == "style") {
        r.style = StyleOf(value, r.style);
        return true;
    }
    return false;
}

void ResetParser()
{
    gBlockOpen = false;
    gBlockSkipped = false;
    gBlockRecord = nullptr;
}

// Reads a file whose first layout header may still lie ahead.
void ReadLayoutSections(std::FILE* file)
{
    std::string line;
    bool haveHeader = false;  // `line` holds a header not yet acted on
    for (;;) {
        if (!haveHeader && !KaReadTextLine(file, line)) return;
        haveHeader = false;
        if (HeaderKind(line) != kHeaderLayout) continue;  // before the first section, or a skipped one
        if (!KaReadFileSection(file, line, KagParseLayoutKey)) return;
        haveHeader = true;
    }
}

}  // namespace

int KaReadTextLine(std::FILE* file, std::string& line)
{
    line.clear();
    if (!file) return 0;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!any) return 0;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return 1;
}

int KaReadFileSection(std::FILE* file, std::string& line,
                      void (*callback)(const std::string& name, const std::string& value))
{
    std::string name, value;
    while (KaReadTextLine(file, line)) {
        ++gSectionLineNumber;
        if (!line.empty() && line[0] == '#') {
            if (HeaderKind(line) != kHeaderNone) return 1;
            continue;  // a comment
        }
        if (KaSplitNameValue(line.c_str(), name, value)) callback(name, value);
    }
    return 0;
}

void KagParseLayoutKey(const std::string& name, const std::string& value)
{
    if (!gBlockOpen) {
        if (name != "define") {
            ShowLineFault(406, {gSectionLineNumber, name});
            return;
        }
        gBlockOpen = true;
        gBlockSkipped = false;
        gBlockRecord = nullptr;
        if (value.empty()) {
            gBlockRecord = KagiAllocKagParameter();
            return;
        }
        KaParameter* row = KagBindingByName(value.c_str());
        if (!row) {
            ShowLineFault(405, {gSectionLineNumber, value});
            gBlockSkipped = true;
            return;
        }
        gBlockRecord = KagiAllocKagParameter();
        gBlockRecord->binding = row;
        return;
    }
    if (name == "enddefine") {
        ResetParser();
        return;
    }
    if (gBlockSkipped || !gBlockRecord) return;
    KagParameter& record = *gBlockRecord;
    if (name == "value") {
        // A value line sets a parameter; a command or view has none, and
        // running its handler here would act (even exit) during start-up.
        if (!record.binding) ShowLineFault(402, {gSectionLineNumber});
        else if (!record.binding->storage) ShowLineFault(404, {gSectionLineNumber, value, record.binding->name});
        else gPendingValues.push_back({record.binding, value});
        return;
    }
    if (SetRecordField(record, name, value)) return;
    if (record.binding) ShowLineFault(404, {gSectionLineNumber, value, record.binding->name});
    else ShowLineFault(403, {gSectionLineNumber, name});
}

int KagLoadLayout()
{
    // "config" with two blanks before the name names no file: the program
    // goes on as without its file, on the built-in records alone.
    if (gLayoutFileName.empty()) {
        KagFreeAllParameters();
        ResetParser();
        KagAppendBuiltinRecords();
        return 0;
    }
    const std::string path = gProgramDir.empty() ? gLayoutFileName : gProgramDir + "/" + gLayoutFileName;
    return KagLoadLayoutFrom(path);
}

int KagLoadLayoutFrom(const std::string& path)
{
    KagFreeAllParameters();
    ResetParser();
    bool refused = false;
    std::FILE* file = OpenLayoutFile(path, refused);
    if (!file) {
        if (refused) ShowErrorMsg(kMsgLayoutRefused, {path, kLayoutFileMegabytes});
        KagAppendBuiltinRecords();
        return refused ? -1 : 0;
    }
    // Read whole within the bound first: a file that grows while it is read
    // is refused at the bound instead of being followed without end.
    std::string bytes;
    const plat::RegularFileStatus read = plat::read_open_file(file, kLayoutFileBytes, bytes);
    std::fclose(file);
    if (read == plat::RegularFileStatus::unreadable) {
        KagAppendBuiltinRecords();
        return 0;
    }
    if (read != plat::RegularFileStatus::opened) {
        ShowErrorMsg(kMsgLayoutRefused, {path, kLayoutFileMegabytes});
        KagAppendBuiltinRecords();
        return -1;
    }
    gPendingValues.clear();
    gFaultsShown = gFaultsSkipped = 0;
    if (!bytes.empty()) {
        std::FILE* contents = ::fmemopen(bytes.data(), bytes.size(), "rb");
        if (!contents) {  // a stream over memory fails only for want of it
            ReportOutOfMemory();
            KagAppendBuiltinRecords();
            return -1;
        }
        ReadLayoutSections(contents);
        std::fclose(contents);
    }
    ResetParser();  // a block left open ends with the file
    if (gFaultsSkipped > 0) ShowInfoMsg(kMsgLayoutFaultsSkipped, {gFaultsSkipped, path});
    KagAppendBuiltinRecords();
    // The values run their parameters' handlers only once the records are
    // complete: a handler may look records up or change them.
    std::vector<std::pair<KaParameter*, std::string>> values;
    values.swap(gPendingValues);
    for (const auto& [row, text] : values) KaSetParameterFromText(row, text.c_str());
    return 1;
}

namespace {

struct BuiltinRecord {
    const char* name;
    int left, top, bottom, width, height;
    int style;
    double rightAnchor, bottomAnchor;
    char hotKey;
    int windowType, helpTopic;
};

std::string Part(const std::vector<std::string>& parts, std::size_t i)
{
    return i < parts.size() ? parts[i] : std::string();
}

// The record appended, or null when the window is left out.
KagParameter* AppendBuiltin(const BuiltinRecord& b, const std::string& prompt, const std::string& location,
                            const std::string& caption)
{
    // A built-in window whose parameter is not bound yet is left out rather
    // than shown as an empty label.
    KaParameter* row = KagBindingByName(b.name);
    if (!row) return nullptr;
    KagParameter* r = KagiAllocKagParameter();
    r->binding = row;
    r->left = b.left;
    r->top = b.top;
    r->bottom = b.bottom;
    r->width = b.width;
    r->height = b.height;
    r->style = b.style;
    r->rightAnchor = b.rightAnchor;
    r->bottomAnchor = b.bottomAnchor;
    r->prompt = prompt;
    r->hotKey = b.hotKey ? b.hotKey : PromptHotKey(prompt);
    r->location = location;
    r->windowCaption = caption;
    r->windowType = b.windowType;
    r->helpTopic = b.helpTopic;
    return r;
}

}  // namespace

void KagAppendBuiltinRecords()
{
    const std::string web = ":WEB Page";
    const std::string webCaption = MsgText(400);
    const std::string longVar = ":Long Var";
    const std::string longVarCaption = Part(gLongVarTexts, 0);
    // clang-format off
    AppendBuiltin({"close",             580, 0, 30,  120, 0,   0, 0.0, 0.0, 'c', 1, -1}, gAboutButtonText, gAboutMenuPath, gAboutCaption);
    // The panel leaves a column on its right for the Close button.
    if (KagParameter* about = AppendBuiltin({"zzz_about", 0, 0, 0, 560, 355, kStylePlainCanvas, 1.0, 1.0, 0, 1, -1}, "",
                                            gAboutMenuPath, gAboutCaption))
        about->right = -140;
    AppendBuiltin({"webpage_clipboard", 100, 0, 100, 250, 0,   0, 0.0, 0.0, 0, 1, -1}, MsgText(401), web, webCaption);
    AppendBuiltin({"webpage_address",   100, 0, 75,  250, 0,   kStyleReadOnly, 0.0, 0.0, 0, 1, -1}, MsgText(4094), web, webCaption);
    AppendBuiltin({"webpage_descrip",   10,  10, 0,  580, 50,  kStylePlainCanvas, 0.0, 0.0, 0, 1, -1}, "", web, webCaption);
    AppendBuiltin({"longvar_ok",        150, 0, 94,  120, 0,   0, 0.0, 0.0, 0, 2, 67}, Part(gLongVarTexts, 1), longVar, longVarCaption);
    AppendBuiltin({"longvar_cancel",    350, 0, 94,  120, 0,   0, 0.0, 0.0, 0, 2, 67}, Part(gLongVarTexts, 2), longVar, longVarCaption);
    AppendBuiltin({"longvar_options",   550, 0, 94,  120, 0,   0, 0.0, 0.0, 0, 2, 67}, Part(gLongVarTexts, 3), longVar, longVarCaption);
    AppendBuiltin({"longvar_suppress",  150, 0, 110, 300, 0,   0, 0.0, 0.0, 0, 2, 67}, Part(gLongVarTexts, 4), longVar, longVarCaption);
    AppendBuiltin({"longvar_message",   10,  10, 0,  930, 60,  kStylePlainCanvas, 0.0, 0.0, 0, 2, 67}, "", longVar, longVarCaption);
    // clang-format on
}
