#include "files/qva_patterns.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/bin_file.h"
#include "engine/core/hooks.h"
#include "engine/core/message_format.h"
#include "engine/core/message_table.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/core/temp_files.h"
#include "files/pattern_file_path.h"
#include "platform/services/atomic_file.h"
#include "platform/services/regular_file.h"
#include "platform/services/text_utf8.h"
#include "platform/statpkg/qva_data_file.h"

int gQvaUnlabelledValues = 0;
int gQvaLabelsRenumbered = 0;
std::string gQvaImportedPath;

namespace {

// The data file cannot be made (its name and the system's reason).
constexpr int kMsgDataFileNotCreated = 217;

constexpr int kMaxInputLabels = 30;
constexpr std::size_t kShortNameLength = 8;
constexpr std::size_t kLongNameLength = 128;
constexpr const char* kSubsetName = "NNSET";
// Saving would change value texts: the question, its caption, one text as
// it will read, and the word between two of them.
constexpr int kMsgTextsChange = 4302;
constexpr int kMsgTextsChangeCaption = 4303;
constexpr int kMsgTextReads = 4304;
constexpr int kMsgTextsJoin = 4305;
constexpr const char* kSubsetLabels[] = {"Train", "Verify", "Test", "Ignore"};

// Closes the library's file and removes a temporary copy on every way out.
struct OpenDataFile {
    QvaHandle handle = 0;
    std::string copy;
    ~OpenDataFile()
    {
        if (handle) QvaCloseFile(handle);
        if (!copy.empty()) std::remove(copy.c_str());
    }
};

int ReadFailed(const char* what)
{
    ShowErrorMsg(183, {what});
    return 0;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string WithoutTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A short name or value text: its first 8 bytes, cut on a letter boundary.
std::string ShortName(const std::string& text) { return std::string(plat::utf8_prefix(text, kShortNameLength)); }

// The role prefix of a long name: 0 none, else the roles it gives.
struct Role {
    const char* prefix;
    int input, output;
};
constexpr Role kRoles[] = {{"!io", 1, 1}, {"!IO", 1, 1}, {"!o", 0, 1}, {"!O", 0, 1},
                           {"!x", 0, 0},  {"!X", 0, 0},  {"!i", 1, 0}};
constexpr std::size_t kPrefixLength = 3;

void TakeRoles(PatternSet& set, int v, const std::string& longName)
{
    set.inputFlags[v] = 1;
    set.outputFlags[v] = 0;
    set.variableInfo[v].longName = longName;
    for (const Role& role : kRoles) {
        if (longName.rfind(role.prefix, 0) != 0) continue;
        set.inputFlags[v] = role.input;
        set.outputFlags[v] = role.output;
        set.variableInfo[v].longName = longName.size() > kPrefixLength ? longName.substr(kPrefixLength) : "";
        break;
    }
    set.inputs += set.inputFlags[v];
    set.outputs += set.outputFlags[v];
}

// The long name with the prefix that gives the variable its roles back; an
// input needs none unless its name could be read as a prefix.
std::string LongNameWithRoles(const PatternSet& set, int v)
{
    const std::string& name = set.variableInfo[v].longName;
    std::string prefix;
    if (set.inputFlags[v] && set.outputFlags[v]) prefix = "!io";
    else if (set.outputFlags[v]) prefix = "!o ";
    else if (!set.inputFlags[v]) prefix = "!x ";
    else if (!name.empty() && name[0] == '!') prefix = "!i ";
    return (prefix + name).substr(0, kLongNameLength);
}

int SubsetFromValue(double v)
{
    // Codes outside the four subsets (also the missing-data code) are kept
    // out of training and testing.
    if (!(v >= 1 && v < 5)) return kSubsetIgnored;
    return static_cast<int>(std::trunc(v)) - 1;
}

// Labels become nominal values when they cover every value; values that
// are not 1..n are renumbered to the label's place.
void TakeLabels(PatternSet& set, QvaHandle h, int v, std::int16_t fileVariable, bool& tooMany)
{
    std::int16_t n = 0;
    QvaGetNumVarLabels(h, fileVariable, n);
    if (n <= 0) return;
    if (n > kMaxInputLabels) {
        set.inputs -= set.inputFlags[v];
        set.outputs -= set.outputFlags[v];
        set.inputFlags[v] = set.outputFlags[v] = 0;
        tooMany = true;
    }
    std::vector<double> values(static_cast<std::size_t>(n));
    std::vector<std::string> texts(static_cast<std::size_t>(n));
    std::string longText;
    for (int k = 0; k < n; ++k)
        QvaGetVarLabelByIndex(h, fileVariable, static_cast<std::int16_t>(k + 1), values[k], texts[k], longText);
    int covered = 0;
    for (int c = 0; c < set.cases; ++c) {
        const double x = set.rows[c][v];
        bool labelled = x == kMissingValue;
        for (int k = 0; k < n && !labelled; ++k) labelled = x == values[k];
        covered += labelled ? 1 : 0;
    }
    if (covered < set.cases) {
        gQvaUnlabelledValues = 1;
        return;
    }
    bool renumber = false;
    for (int k = 0; k < n; ++k)
        if (!(values[k] == std::floor(values[k]) && values[k] >= 1 && values[k] <= n)) renumber = true;
    if (renumber) {
        gQvaLabelsRenumbered = 1;
        // Each case's value goes straight to the place of its label, so a
        // label value that equals another label's place cannot be taken twice.
        for (int c = 0; c < set.cases; ++c) {
            double& x = set.rows[c][v];
            if (x == kMissingValue) continue;
            for (int k = 0; k < n; ++k)
                if (x == values[k]) {
                    x = k + 1;
                    break;
                }
        }
    }
    set.nominalLists[v].clear();
    for (int k = 0; k < n; ++k) set.nominalLists[v].push_back(WithoutTrailingBlanks(ShortName(texts[k])));
}

int OpenForImport(OpenDataFile& file)
{
    file.handle = QvaOpenFile(gPatternFilePath);
    if (file.handle) return 1;
    if (QvaLastOutOfMemory()) throw std::bad_alloc();
    if (!QvaLastOpenUnreadable()) return ReadFailed(QvaLastError().c_str());
    // Only a regular file is copied: a device would fill the temporary
    // folder, and a FIFO would block the copy.
    std::FILE* probe = plat::open_regular_file(gPatternFilePath).file;
    if (!probe) {
        ShowErrorMsg(143);
        return 0;
    }
    std::fclose(probe);
    ShowErrorMsg(207);
    if (!MakeTempFileName(file.copy, "QVA") || !BinCopyFile(gPatternFilePath, file.copy)) {
        ShowErrorMsg(143);
        return 0;
    }
    file.handle = QvaOpenFile(file.copy);
    if (file.handle) return 1;
    if (QvaLastOutOfMemory()) throw std::bad_alloc();
    ShowErrorMsg(143);
    return 0;
}

int ImportFrom(PatternSet& set, QvaHandle h)
{
    int variables = QvaGetNVars(h);
    const int cases = QvaGetNCases(h);
    std::string text;
    if (!QvaGetVarName(h, 1, text)) return ReadFailed("a variable name");
    const bool subsetVariable = text.rfind(kSubsetName, 0) == 0;
    if (subsetVariable) --variables;
    if (variables < 1 || cases < 1) return ReadFailed("the file holds no variables or no cases");
    const int first = subsetVariable ? 2 : 1;

    set.variables = variables;
    set.cases = cases;
    if (!PatAllocArrays(set)) return 0;
    if (!QvaGetFileHeader(h, text)) return ReadFailed("the header");
    set.header = text.substr(0, kHeaderMaxLength);
    set.inputs = set.outputs = set.training = set.verification = set.test = 0;

    for (int v = 0; v < variables; ++v) {
        const auto fv = static_cast<std::int16_t>(v + first);
        if (!QvaGetVarName(h, fv, text)) return ReadFailed("a variable name");
        set.names[v] = Trimmed(text);
        VariableInfo& info = set.variableInfo[v];
        if (!QvaGetVarFormat(h, fv, info.format) || !QvaGetVarMD(h, fv, info.missingCode))
            return ReadFailed("a display format or missing-data code");
        if (!QvaGetVarLongName(h, fv, text)) return ReadFailed("a long variable name");
        TakeRoles(set, v, text);
    }
    std::int16_t nameLength = 0;
    QvaGetCaseNameLength(h, nameLength);
    // One pass over the cases, in the file's order: the values are read from
    // the file as they are taken, never held twice.
    std::vector<double> row(static_cast<std::size_t>(variables + 1));
    for (int c = 0; c < cases; ++c) {
        if (!QvaGetCaseData(h, c + 1, row.data())) return ReadFailed("a case");
        set.subsetCodes[c] = SubsetFromValue(subsetVariable ? row[0] : 1);
        set.training += set.subsetCodes[c] == kSubsetTraining;
        set.verification += set.subsetCodes[c] == kSubsetVerification;
        set.test += set.subsetCodes[c] == kSubsetTest;
        for (int v = 0; v < variables; ++v) {
            const double x = row[static_cast<std::size_t>(v + first - 1)];
            // The package never writes a NaN or an infinity as a value.
            if (!std::isfinite(x)) return ReadFailed("a case");
            set.rows[c][v] = x == set.variableInfo[v].missingCode ? kMissingValue : x;
        }
        if (nameLength > 0) {
            if (!QvaGetCaseName(h, c + 1, text)) return ReadFailed("a case name");
            // Case names are padded to one length in the file; the padding is not the name's.
            set.caseNames[c] = WithoutTrailingBlanks(text);
        }
        ProgressUpdate(static_cast<int>((static_cast<long long>(c) * 100 + cases / 2) / cases));
    }
    bool tooMany = false;
    for (int v = 0; v < variables; ++v) TakeLabels(set, h, v, static_cast<std::int16_t>(v + first), tooMany);
    if (tooMany) ShowErrorMsg(464);
    return 1;
}

// A value text that the cut to 8 bytes made equal to another: its end gives
// way to "~" and a counter ("2024-02-01" becomes "2024-0~1"), so that it
// never reads as another value, as a digit put inside it would ("2024-001").
std::string TextApart(const std::string& cut, const std::unordered_map<std::string, int>& uses, int& next)
{
    for (;; ++next) {
        const std::string mark = "~" + std::to_string(next);
        const std::size_t room = kShortNameLength > mark.size() ? kShortNameLength - mark.size() : 0;
        std::string candidate = std::string(plat::utf8_prefix(cut, room)) + mark;
        if (uses.count(candidate) == 0) {
            ++next;
            return candidate;
        }
    }
}

// The value texts of a variable as the file holds them: their first 8
// bytes, and texts the cut makes equal ("temperature_in" and
// "temperature_out" both "temperat") numbered apart within those 8, so each
// case keeps its own value when the file is read back. Texts that fit go out as they are, also ones the
// set itself holds twice, as a file read in may have them.
std::vector<std::string> ValueTextsApart(const std::vector<std::string>& texts)
{
    std::vector<std::string> cut(texts.size());
    std::vector<bool> whole(texts.size());
    std::unordered_map<std::string, int> uses;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        cut[k] = ShortName(texts[k]);
        whole[k] = cut[k].size() == texts[k].size();
        ++uses[cut[k]];
    }
    std::unordered_map<std::string, int> next;  // the next counter to try per cut
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (whole[k] || uses[cut[k]] < 2) continue;
        int& n = next.emplace(cut[k], 1).first->second;
        cut[k] = TextApart(cut[k], uses, n);
        uses.emplace(cut[k], 1);
    }
    return cut;
}

// The value texts the file would hold otherwise than the set: how many, and
// the first two as "old" -> "new" in the message's words.
struct ChangedTexts {
    long count = 0;
    std::vector<std::string> firstTwo;
};

ChangedTexts ValueTextsChanged(const PatternSet& set)
{
    ChangedTexts changed;
    for (int v = 0; v < set.variables; ++v) {
        const std::vector<std::string>& texts = set.nominalLists[v];
        const std::vector<std::string> written = ValueTextsApart(texts);
        for (std::size_t k = 0; k < texts.size(); ++k) {
            if (written[k] == texts[k]) continue;
            ++changed.count;
            if (changed.firstTwo.size() < 2) changed.firstTwo.push_back(MsgFormat(kMsgTextReads, {texts[k], written[k]}));
        }
    }
    return changed;
}

// Asks before a save that would change value texts; true to go on.
bool TextChangesAccepted(const PatternSet& set)
{
    const ChangedTexts changed = ValueTextsChanged(set);
    if (changed.count == 0) return true;
    std::string examples = changed.firstTwo[0];
    if (changed.firstTwo.size() > 1) examples += MsgText(kMsgTextsJoin) + changed.firstTwo[1];
    const std::string question = MsgFormat(kMsgTextsChange, {changed.count, examples});
    return gEngineHooks.askOkCancel(MsgText(kMsgTextsChangeCaption), question.c_str()) == 3;
}

int WriteTo(const PatternSet& set, QvaHandle h)
{
    if (!set.header.empty()) QvaSetFileHeader(h, set.header);
    QvaSetVarName(h, 1, kSubsetName);
    for (int k = 0; k < 4; ++k) QvaAddLabel(h, 1, k + 1, kSubsetLabels[k], "");
    for (int v = 0; v < set.variables; ++v) {
        const auto fv = static_cast<std::int16_t>(v + 2);
        if (!set.names[v].empty()) QvaSetVarName(h, fv, ShortName(set.names[v]));
        QvaSetVarLongName(h, fv, LongNameWithRoles(set, v));
        const std::vector<std::string> texts = ValueTextsApart(set.nominalLists[v]);
        for (std::size_t k = 0; k < texts.size(); ++k) QvaAddLabel(h, fv, static_cast<double>(k + 1), texts[k], "");
        QvaSetVarFormat(h, fv, set.variableInfo[v].format);
        QvaSetVarMD(h, fv, set.variableInfo[v].missingCode);
    }
    std::size_t longest = 0;
    for (int c = 0; c < set.cases; ++c) longest = std::max(longest, set.caseNames[c].size());
    if (longest > 0) {
        QvaSetCaseNameLength(h, static_cast<std::int16_t>(std::min<std::size_t>(longest, INT16_MAX)));
        for (int c = 0; c < set.cases; ++c)
            if (!set.caseNames[c].empty()) QvaSetCaseName(h, c + 1, set.caseNames[c]);
    }
    std::vector<double> row(static_cast<std::size_t>(set.variables + 1));
    for (int c = 0; c < set.cases; ++c) {
        row[0] = set.subsetCodes[c] + 1;
        for (int v = 0; v < set.variables; ++v) {
            const double x = set.rows[c][v];
            row[static_cast<std::size_t>(v + 1)] = x == kMissingValue ? set.variableInfo[v].missingCode : x;
        }
        // The file goes out case by case: one that fails stops the save.
        if (!QvaSetCaseData(h, c + 1, row.data())) return 0;
        ProgressUpdate(static_cast<int>((static_cast<long long>(c) * 100 + set.cases / 2) / set.cases));
    }
    return 1;
}

}  // namespace

int QvaImportPatterns(PatternSet& set)
{
    gQvaUnlabelledValues = gQvaLabelsRenumbered = 0;
    try {
        OpenDataFile file;
        if (!OpenForImport(file)) return 0;
        ProgressScope progress;
        if (!ImportFrom(set, file.handle)) return 0;
        const QvaHandle h = file.handle;
        file.handle = 0;
        if (!QvaCloseFile(h)) {
            ShowErrorMsg(343);
            return 0;
        }
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
    gQvaImportedPath = gPatternFilePath;
    if (gQvaUnlabelledValues && gBadNomDisplay) return gEngineHooks.askLongNames(2012);
    if (gQvaLabelsRenumbered && gBadNomDisplay) return gEngineHooks.askLongNames(2016);
    return 1;
}

int QvaExportPatterns()
{
    const PatternSet* set = gCurrentPatternSet.get();
    if (!set) return 0;
    if (!gQvaImportedPath.empty() && gPatternFilePath == gQvaImportedPath) {
        if (gQvaUnlabelledValues && gBadNomDisplay && !gEngineHooks.askLongNames(2020)) return 0;
        if (gQvaLabelsRenumbered && gBadNomDisplay && !gEngineHooks.askLongNames(2024)) return 0;
    }
    if (set->variables + 1 > INT16_MAX) {
        ShowErrorMsg(kMsgDataFileNotCreated, {gPatternFilePath, std::strerror(EFBIG)});
        return 0;
    }
    // The format holds 8 bytes of a value text: the user decides, before
    // anything is written, whether the file may hold texts the set does not.
    try {
        if (!TextChangesAccepted(*set)) return 0;
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
    const QvaHandle h =
        QvaCreateStreamedFile(static_cast<std::int16_t>(set->variables + 1), set->cases, gPatternFilePath);
    if (!h) {
        if (QvaLastOutOfMemory()) ReportOutOfMemory();
        else ShowErrorMsg(kMsgDataFileNotCreated, {gPatternFilePath, plat::save_fault()});
        return 0;
    }
    try {
        ProgressScope progress;
        WriteTo(*set, h);
    } catch (const std::bad_alloc&) {
        QvaAbandonFile(h);
        ReportOutOfMemory();
        return 0;
    }
    if (!QvaCloseFile(h)) {
        if (QvaLastOutOfMemory()) ReportOutOfMemory();
        else ShowFileNotWritten(gPatternFilePath);
        return 0;
    }
    return 1;
}
