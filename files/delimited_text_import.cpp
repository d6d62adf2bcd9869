#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/hooks.h"
#include "engine/core/line_bound.h"
#include "engine/core/progress.h"
#include "engine/core/pumps.h"
#include "engine/core/report.h"
#include "engine/core/search_path.h"
#include "engine/core/text_helpers.h"
#include "files/delimited_cell_reader.h"
#include "files/delimited_text.h"
#include "files/files_settings.h"
#include "files/pattern_file_path.h"
#include "files/text_encoding.h"
#include "files/variable_names.h"

TextImportChoices gTextImportChoices;
TextExportChoices gTextExportChoices;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(FilesStartValues(), gTextExportChoices.caseNames, gTextExportChoices.subsetColumn,
                                      gTextExportChoices.variableNames, gTextImportChoices.caseNames,
                                      gTextImportChoices.missingMark, gTextImportChoices.variableNames);

char gTextSeparator = '\t';

namespace {

constexpr int kMaxNameLength = 8;
constexpr int kMaxInputNominals = 30;
constexpr int kLargestOfferedCode = 15;
constexpr int kLinesPerPump = 4096;
// A cell of a dense file costs at least one byte (its separator); a ragged
// one may leave cells out. Sets up to this many cells per byte of the file,
// or this many cells in all, are read.
constexpr double kMostCellsPerByte = 64;
constexpr double kCellsAlwaysAllowed = 1 << 20;
constexpr int kMsgTooManyColumns = 4181;
constexpr int kMsgMakeThemNominal = 4182;
constexpr int kMsgNumbersTakenAsCodes = 4187;
constexpr int kMsgAndOthers = 4188;
// A file may hold thousands of columns: the report names the first few.
constexpr std::size_t kColumnsNamedAtMost = 5;

struct FileCloser {
    std::FILE* file;
    ~FileCloser()
    {
        if (file) std::fclose(file);
    }
};

// The length of an open file in bytes, its position kept; 0 when unknown.
long long FileBytes(std::FILE* file)
{
    const long at = std::ftell(file);
    if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    return end < 0 ? 0 : end;
}

// The number a whole cell spells (blanks around it allowed), or false.
bool CellNumber(const std::string& cell, double& value)
{
    const char* first = cell.data();
    const char* last = first + cell.size();
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    if (first < last && *first == '+') ++first;
    if (first == last) return false;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && std::isfinite(value);
}

// A variable name from a header cell, whole: identifier characters, leading
// underscores and digits dropped. The import keeps its first 8.
std::string NameFromCell(const std::string& cell, bool& dropped)
{
    std::string name;
    bool leading = true;
    for (char c : cell) {
        const char mapped = IdentifierChar(c);
        if (leading && (mapped == '_' || (mapped >= '0' && mapped <= '9'))) {
            dropped = true;
            continue;
        }
        leading = false;
        name.push_back(mapped);
    }
    return name;
}

// The name of variable k (from 0) when no header cell gives it one.
std::string UnnamedVariable(std::size_t k) { return "VAR" + std::to_string(k + 1); }

int SubsetFromCell(const std::string& cell)
{
    std::string word = cell.substr(0, 10);
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word == "VERIFY") return kSubsetVerification;
    if (word == "TEST") return kSubsetTest;
    if (word == "IGNORE") return kSubsetIgnored;
    return kSubsetTraining;
}

bool WholeInRange(double x, double low, double high) { return x == std::floor(x) && x >= low && x <= high; }

// Whole numbers from 0 to 15 only (missing values aside): a coded category
// the user may want as nominal values.
bool OfferedForConversion(const PatternSet& set, int v, int& largest, bool& hasZero)
{
    largest = 0;
    hasZero = false;
    for (int c = 0; c < set.cases; ++c) {
        const double x = set.rows[c][v];
        if (x == kMissingValue) continue;
        if (!WholeInRange(x, 0, kLargestOfferedCode)) return false;
        largest = std::max(largest, static_cast<int>(x));
        if (x == 0) hasZero = true;
    }
    return true;
}

struct ImportReports {
    bool tooManyValues = false;   // 464
    bool namesShortened = false;  // 461
    bool listsDropped = false;    // 214
    bool converted = false;       // 332
    std::vector<int> numbersAsCodes;  // kMsgNumbersTakenAsCodes: the variables
};

// Offers small whole-number columns as nominal, completes one-value lists
// and drops lists the values do not fit; `textCases` lists, per variable,
// the cases whose cell was text. The offer is one question for all the
// columns it concerns: a wide file may hold thousands of them.
void DecideNominals(PatternSet& set, const std::vector<std::vector<int>>& textCases, ImportReports& reports)
{
    struct Offer {
        int variable;
        int largest;
        bool hasZero;
    };
    std::vector<Offer> offers;
    for (int v = 0; v < set.variables; ++v) {
        if (!set.IsNominal(v)) {
            Offer offer{v, 0, false};
            if (OfferedForConversion(set, v, offer.largest, offer.hasZero)) offers.push_back(offer);
            continue;
        }
        const int n = set.NominalCount(v);
        bool fits = true;
        std::size_t values = 0;
        for (int c = 0; c < set.cases && fits; ++c) {
            const double x = set.rows[c][v];
            if (x == kMissingValue) continue;
            ++values;
            if (!WholeInRange(x, 1, n)) fits = false;
        }
        // The list stays, and every number of the column now stands for one
        // of its texts: the user is told which columns, as a column of
        // numbers written with a decimal comma ("3,9" a text, 20 a number)
        // would otherwise change its numbers without a word.
        if (fits && values > textCases[v].size()) reports.numbersAsCodes.push_back(v);
        if (!fits) {
            // The numbers stay; the texts had meaning only through the list.
            set.nominalLists[v].clear();
            for (int c : textCases[v]) set.rows[c][v] = kMissingValue;
            reports.listsDropped = true;
        } else if (n == 1) {
            PatAddNominalLabel(set, v, "v2");
        }
    }
    if (offers.empty()) return;
    const int v0 = offers.front().variable;
    const std::string& first = set.names[v0];  // the import names every variable
    const std::string text = offers.size() == 1
                                 ? MsgFormat(331, {first})
                                 : MsgFormat(kMsgMakeThemNominal, {static_cast<int>(offers.size()), first});
    if (gEngineHooks.askYesNoCancel(MsgText(408), text.c_str()) != 3) return;
    for (const Offer& offer : offers) {
        int largest = offer.largest;
        if (offer.hasZero) {
            ++largest;
            for (int c = 0; c < set.cases; ++c)
                if (set.rows[c][offer.variable] != kMissingValue) set.rows[c][offer.variable] += 1;
        }
        for (int k = 1; k <= largest; ++k) PatAddNominalLabel(set, offer.variable, "v" + std::to_string(k));
    }
    reports.converted = true;
}

void SetRoles(PatternSet& set, ImportReports& reports)
{
    set.inputs = 0;
    set.outputs = 0;
    for (int v = 0; v < set.variables; ++v) {
        const bool input = set.NominalCount(v) <= kMaxInputNominals;
        set.inputFlags[v] = input ? 1 : 0;
        set.outputFlags[v] = 0;
        set.inputs += input ? 1 : 0;
        if (!input) reports.tooManyValues = true;
    }
}

void ShowReports(const PatternSet& set, const ImportReports& reports)
{
    if (reports.tooManyValues) ShowErrorMsg(464);
    if (reports.namesShortened) ShowErrorMsg(461);
    if (reports.listsDropped) ShowErrorMsg(214);
    if (reports.converted) ShowErrorMsg(332);
    if (!reports.numbersAsCodes.empty()) {
        std::string names;
        const std::size_t named = std::min(reports.numbersAsCodes.size(), kColumnsNamedAtMost);
        for (std::size_t i = 0; i < named; ++i) {
            const int v = reports.numbersAsCodes[i];
            names += (i > 0 ? ", " : "") + set.names[static_cast<std::size_t>(v)];
        }
        if (reports.numbersAsCodes.size() > named)
            names += MsgFormat(kMsgAndOthers, {static_cast<int>(reports.numbersAsCodes.size() - named)});
        ShowErrorMsg(kMsgNumbersTakenAsCodes, {names});
    }
}

int ReadFile(PatternSet& set, char separator, std::FILE* file, long long fileBytes)
{
    const TextImportChoices& choices = gTextImportChoices;
    DelimitedCellReader reader(file, separator, kMostImportedCellsPerLine);
    std::vector<std::string> cells;
    int count = 0;

    // First pass: the shape.
    reader.Rewind();
    int lines = 0, columns = 0;
    bool ragged = false;
    while (reader.ReadLine(cells, count)) {
        if (lines > 0 && count != columns) ragged = true;
        columns = std::max(columns, count);
        ++lines;
    }
    // The whole file is looked at before anything is made of it: damage far
    // into it (a zeroed tail, a lost byte) refuses it as a whole.
    if (reader.NotText()) {
        ShowNotText(reader.Finding());
        return 0;
    }
    if (reader.Failed()) {
        ShowErrorMsg(143);
        return 0;
    }
    if (reader.LineTooLong()) {
        ShowErrorMsg(kMsgLineTooLong, {kMostLineMegabytes});
        return 0;
    }
    const int skip = choices.caseNames ? 1 : 0;
    int variables = columns - skip;
    if (reader.TooManyCells()) {
        ShowErrorMsg(kMsgTooManyColumns, {kMostImportedVariables});
        return 0;
    }
    if (ragged) ShowErrorMsg(330);
    const int cases = lines - (choices.variableNames ? 1 : 0);
    if (variables < 1 || cases < 1) {
        ShowErrorMsg(46);
        return 0;
    }
    // The set is the longest line by the number of lines: one long line over
    // many short ones would make a small file claim gigabytes of missing
    // cells. A set far beyond what the file's bytes can describe is refused.
    if (static_cast<double>(variables) * cases >
        kMostCellsPerByte * static_cast<double>(fileBytes) + kCellsAlwaysAllowed) {
        ShowErrorMsg(20);
        return 0;
    }

    // The header decides whether a subset column is there.
    reader.Rewind();
    std::vector<std::string> names(static_cast<std::size_t>(variables));
    for (std::size_t k = 0; k < names.size(); ++k) names[k] = UnnamedVariable(k);
    ImportReports reports;
    bool subsetColumn = false;
    if (choices.variableNames) {
        reader.ReadLine(cells, count);
        names = ImportedVariableNames(cells, count, skip, variables, subsetColumn, reports.namesShortened);
    }
    if (subsetColumn) {
        if (variables == 1) {
            ShowErrorMsg(46);
            return 0;
        }
        --variables;
    }
    if (variables > kMostImportedVariables) {
        ShowErrorMsg(kMsgTooManyColumns, {kMostImportedVariables});
        return 0;
    }
    gTextExportChoices.subsetColumn = subsetColumn;

    set.variables = set.inputs = variables;
    set.outputs = 0;
    set.cases = set.training = cases;
    set.verification = set.test = 0;
    if (!PatAllocArrays(set)) return 0;
    set.names = std::move(names);

    std::vector<std::vector<int>> textCases(static_cast<std::size_t>(variables));
    // A column of many different texts (names, codes) must not cost a
    // search of its list per cell.
    std::vector<std::unordered_map<std::string, int>> textIndex(static_cast<std::size_t>(variables));
    const int first = skip + (subsetColumn ? 1 : 0);
    const bool markOn = !choices.missingMark.empty();
    int done = 0;
    for (int r = 0; r < cases; ++r) {
        if (!reader.ReadLine(cells, count)) count = 0;  // cannot happen: counted above
        if (choices.caseNames && count > 0) {
            const std::string& cell = cells[0];
            if (std::atoi(cell.c_str()) != r + 1) set.caseNames[r] = cell;
        }
        set.subsetCodes[r] = subsetColumn && count > skip ? SubsetFromCell(cells[skip]) : kSubsetTraining;
        std::vector<double>& row = set.rows[r];
        for (int v = 0; v < variables; ++v) {
            const int at = v + first;
            if (at >= count) {
                row[v] = kMissingValue;
                continue;
            }
            const std::string& cell = cells[at];
            if (cell.empty() || cell == " " || (markOn && cell == choices.missingMark)) {
                row[v] = kMissingValue;
                continue;
            }
            double x = 0;
            if (CellNumber(cell, x)) {
                row[v] = x;
                continue;
            }
            auto& index = textIndex[v];
            auto found = index.find(cell);
            if (found == index.end()) {
                found = index.emplace(cell, set.NominalCount(v)).first;
                set.nominalLists[v].push_back(cell);
            }
            row[v] = found->second + 1;
            textCases[v].push_back(r);
        }
        if (++done == kLinesPerPump) {
            done = 0;
            ProgressUpdate(static_cast<int>((static_cast<long long>(r) * 100 + cases / 2) / cases));
            if (PumpMessages()) return 0;
        }
    }
    if (reader.Failed()) {
        ShowErrorMsg(143);
        return 0;
    }
    if (subsetColumn) {
        set.training = set.verification = set.test = 0;
        for (int r = 0; r < cases; ++r) {
            if (set.subsetCodes[r] == kSubsetTraining) ++set.training;
            if (set.subsetCodes[r] == kSubsetVerification) ++set.verification;
            if (set.subsetCodes[r] == kSubsetTest) ++set.test;
        }
    }
    DecideNominals(set, textCases, reports);
    SetRoles(set, reports);
    ShowReports(set, reports);
    return 1;
}

}  // namespace

std::vector<std::string> ImportedVariableNames(const std::vector<std::string>& cells, int count, int first,
                                               int variables, bool& subsetColumn, bool& shortened)
{
    std::vector<std::string> wholes(static_cast<std::size_t>(std::max(variables, 0)));
    std::vector<std::string> written(wholes.size());
    subsetColumn = false;
    for (int k = 0; k < variables; ++k) {
        const int cell = k + first;
        if (cell >= count || cell >= static_cast<int>(cells.size())) continue;
        wholes[k] = NameFromCell(cells[cell], shortened);
        written[k] = cells[cell];
        if (k == 0 && wholes[k] == "NNTYPE") subsetColumn = true;
    }
    if (subsetColumn && !wholes.empty()) {
        wholes.erase(wholes.begin());
        written.erase(written.begin());
    }
    std::vector<std::string> names(wholes.size());
    std::vector<bool> keepers(wholes.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        names[k] = wholes[k].substr(0, kMaxNameLength);
        // Numbered as the variables are, so a set exported and read again
        // names its unnamed variables by their places.
        keepers[k] = names[k].empty() || written[k] == names[k];
        if (names[k].empty()) names[k] = UnnamedVariable(k);
    }
    // The cut to 8 capitals may make names of one set equal ("mean concavity"
    // and "mean concave points" both MEAN_CON); a name a header cell gave as
    // it stands, or one made for an unnamed variable, keeps it.
    KeepNamesApart(names, wholes, keepers, kMaxNameLength);
    return names;
}

int PatAddNominalLabel(PatternSet& set, int variable, const std::string& text)
{
    try {
        auto& list = set.nominalLists[variable];
        // Most cells repeat the value just before; look from the back.
        for (std::size_t i = list.size(); i-- > 0;)
            if (list[i] == text) return static_cast<int>(i);
        list.push_back(text);
        return static_cast<int>(list.size()) - 1;
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return -1;
    }
}

char GuessTextSeparator(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = OpenSearchedFile(path)) {
        TextEncoding encoding = TextEncoding::Utf8;
        bytes = DecodedTextSample(file, encoding);
        std::fclose(file);
    }
    const std::size_t n = bytes.size();
    int tabs = 0, commas = 0, blanks = 0, semicolons = 0;
    for (std::size_t i = 0; i < n && bytes[i] != '\0'; ++i) {
        tabs += bytes[i] == '\t';
        commas += bytes[i] == ',';
        blanks += bytes[i] == ' ';
        semicolons += bytes[i] == ';';
    }
    char choice = '\t';
    int best = tabs;
    if (commas > best) {
        choice = ',';
        best = commas;
    }
    if (blanks > best) choice = ' ';
    if (semicolons > best) choice = ';';
    return choice;
}

int PatImportTextFile(PatternSet& set, char separator)
{
    gTextExportChoices.caseNames = gTextImportChoices.caseNames;
    gTextExportChoices.variableNames = gTextImportChoices.variableNames;
    gTextExportChoices.subsetColumn = false;
    FileCloser file{OpenSearchedFile(gPatternFilePath)};
    if (!file.file) {
        ShowErrorMsg(143);
        return 0;
    }
    ProgressScope progress;
    try {
        return ReadFile(set, separator, file.file, FileBytes(file.file));
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
}
