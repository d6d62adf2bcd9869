#include "files/text_pattern_file.h"

#include <climits>
#include <cstdio>
#include <new>
#include <string>

#include "engine/core/line_bound.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/core/search_path.h"
#include "engine/core/text_helpers.h"
#include "engine/core/text_lines.h"
#include "files/pattern_file_path.h"
#include "files/text_file_support.h"

namespace {

// The loader reads only this much of the first line; the rest of a longer
// one is read as the line after it.
constexpr std::size_t kHeaderReadLimit = 99;

// Splits the line in the buffer; both parts are empty for a blank line.
void SplitBufferLine(std::string& keyword, std::string& value)
{
    keyword.clear();
    value.clear();
    KaSplitNameValue(gTextBuffer.c_str(), keyword, value);
}

// Reads the next line and splits it; the keyword is empty at the end of the file.
void ReadKeywordLine(std::string& keyword, std::string& value)
{
    NetReadLine();
    SplitBufferLine(keyword, value);
}

// Every variable takes a line of the file, every value of a case at least a
// byte and every case a line of its own (the last may end the file without
// its line feed), so a head that promises more cannot be met, and nothing
// is sized from it.
int CheckSizesAgainstFile(int variables, int cases)
{
    const long long size = InputFileSize();
    if (variables > size) {
        ShowFatalMsg(77);
        return 0;
    }
    if ((static_cast<long long>(variables) + 1) * cases - 1 > size) {
        ShowFatalMsg(78);
        return 0;
    }
    return 1;
}

int AllocateSet(PatternSet& set, int variables, int inputs, int outputs, int cases)
{
    if (!CheckSizesAgainstFile(variables, cases)) return 0;
    set.variables = variables;
    set.inputs = inputs;
    set.outputs = outputs;
    set.cases = cases;
    set.training = set.verification = set.test = 0;
    return PatAllocArrays(set);
}

int ReadAttributesKeyword()
{
    std::string keyword, value;
    ReadKeywordLine(keyword, value);
    if (keyword == "attributes") return 1;
    ShowFatalMsg(77);
    return 0;
}

// One variable line of the current layout: the role column of three
// characters, then the name with its nominal values.
int ReadRoleLine(PatternSet& set, int v)
{
    std::string line = gTextBuffer.c_str();  // up to a NUL byte, like every name
    if (!line.empty() && line.back() == '\n') line.pop_back();
    const char first = line.empty() ? '\0' : line[0];
    const char second = line.size() > 1 ? line[1] : '\0';
    const bool input = first == 'I' || first == 'i';
    const bool output = first == 'O' || first == 'o' || (input && (second == 'O' || second == 'o'));
    set.inputFlags[v] = input ? 1 : 0;
    set.outputFlags[v] = output ? 1 : 0;
    set.inputs += input ? 1 : 0;
    set.outputs += output ? 1 : 0;
    if (line.size() < 3) return 1;
    return NetReadAttributesLine(line.substr(3), set.names[v], set.nominalLists[v]);
}

// The cases: for each, its marker line (when there is one) and its values,
// which may be spread over any number of lines.
int ReadCases(PatternSet& set)
{
    NetReadLine();
    for (int c = 0; c < set.cases; ++c) {
        ProgressUpdate(static_cast<int>(static_cast<long long>(c) * 100 / set.cases));
        PatReadCaseMarker(set, c);
        if (ReadValueStream(set.rows[c].data(), static_cast<std::size_t>(set.variables), true) != kValuesRead) {
            ProgressEnd();
            ShowFatalMsg(78);
            return 0;
        }
        // Whatever follows a case's last value on its line is not read.
        NetReadLine();
    }
    ProgressEnd();
    if (!PatNominalCodesFit(set)) {
        ShowFatalMsg(78);
        return 0;
    }
    return 1;
}

void CountInSubset(PatternSet& set, int code)
{
    if (code == kSubsetTraining) ++set.training;
    else if (code == kSubsetVerification) ++set.verification;
    else if (code == kSubsetTest) ++set.test;
}

const char* RoleColumn(const PatternSet& set, int v)
{
    const bool in = set.inputFlags[v] != 0;
    const bool out = set.outputFlags[v] != 0;
    if (in && out) return "io ";
    if (in) return "i  ";
    if (out) return "o  ";
    return "X  ";
}

char SubsetLetter(int code)
{
    switch (code) {
    case kSubsetTraining: return 'T';
    case kSubsetVerification: return 'V';
    case kSubsetTest: return 'S';
    default: return 'X';
    }
}

void WriteSet(const PatternSet& set)
{
    char line[64];
    WriteSectionHeader("Patterns");
    std::snprintf(line, sizeof line, "no_attributes %d\nno_patterns %d\nattributes\n", set.variables, set.cases);
    WriteCurrentOutput(line);
    for (int v = 0; v < set.variables; ++v) {
        WriteCurrentOutput(RoleColumn(set, v));
        WriteCurrentOutput(set.names[v]);
        WriteNominalList(set.nominalLists[v]);
    }
    for (int c = 0; c < set.cases; ++c) {
        std::snprintf(line, sizeof line, "!%02d %c", c + 1, SubsetLetter(set.subsetCodes[c]));
        WriteCurrentOutput(line);
        if (!set.caseNames[c].empty()) {
            WriteCurrentOutput(" ");
            WriteCurrentOutput(set.caseNames[c]);
        }
        WriteCurrentOutput("\n");
        WriteValueRows(set.rows[c].data(), set.variables, true, WriteExactNumber);
    }
    WriteCurrentOutput("\n\n");
}

}  // namespace

void PatReadCaseMarker(PatternSet& set, int c)
{
    set.subsetCodes[c] = kSubsetTraining;
    set.caseNames[c].clear();
    if (gTextBuffer.empty() || gTextBuffer[0] != '!') {
        ++set.training;
        return;
    }
    std::string line = gTextBuffer.c_str();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    std::size_t p = 0;
    while (p < line.size() && !blank(line[p])) ++p;  // "!" and the number, not read
    while (p < line.size() && blank(line[p])) ++p;
    if (p < line.size()) {
        const char letter = line[p];
        int code = kSubsetIgnored;
        if (letter == 'T' || letter == 't') code = kSubsetTraining;
        else if (letter == 'V' || letter == 'v') code = kSubsetVerification;
        else if (letter == 'S' || letter == 's') code = kSubsetTest;
        set.subsetCodes[c] = code;
        while (p < line.size() && !blank(line[p])) ++p;
        while (p < line.size() && blank(line[p])) ++p;
        set.caseNames[c] = line.substr(p);
    }
    CountInSubset(set, set.subsetCodes[c]);
    NetClearLine();
}

// The "no_patterns" line that both layouts share: the number of cases, or 0
// after message 89 when the line is missing or holds no positive count.
static int ReadCaseCount()
{
    std::string keyword, value;
    ReadKeywordLine(keyword, value);
    const int cases = ParseCount(value);
    if (keyword != "no_patterns" || cases < 1) {
        ShowErrorMsg(89);
        return 0;
    }
    return cases;
}

int PatReadText(PatternSet& set)
{
    std::string keyword, value;
    NetReadLine();  // the empty line after the header
    ReadKeywordLine(keyword, value);
    if (keyword == "no_inputs") return PatReadTextOld(set, ParseCount(value));
    const int variables = ParseCount(value);
    if (keyword != "no_attributes" || variables < 1) {
        ShowErrorMsg(87);
        return 0;
    }
    const int cases = ReadCaseCount();
    if (cases < 1) return 0;
    if (!AllocateSet(set, variables, 0, 0, cases)) return 0;
    if (!ReadAttributesKeyword()) return 0;
    for (int v = 0; v < variables; ++v) {
        if (!NetReadLine()) {
            ShowFatalMsg(77);
            return 0;
        }
        if (!ReadRoleLine(set, v)) return 0;
    }
    return ReadCases(set);
}

int PatReadTextOld(PatternSet& set, int inputs)
{
    std::string keyword, value;
    if (inputs < 0) {
        ShowErrorMsg(87);
        return 0;
    }
    ReadKeywordLine(keyword, value);
    const int outputs = ParseCount(value);
    if (keyword != "no_outputs" || outputs < 0 || outputs > INT_MAX - inputs || inputs + outputs < 1) {
        ShowErrorMsg(89);
        return 0;
    }
    const int cases = ReadCaseCount();
    if (cases < 1) return 0;
    const int variables = inputs + outputs;
    if (!AllocateSet(set, variables, inputs, outputs, cases)) return 0;
    int verification = 0;
    ReadKeywordLine(keyword, value);
    if (keyword == "no_verification") {
        verification = ParseCount(value);
        if (verification < 0 || verification > cases) {
            ShowErrorMsg(89);
            return 0;
        }
        ReadKeywordLine(keyword, value);
    }
    if (keyword != "attributes") {
        ShowFatalMsg(77);
        return 0;
    }
    for (int v = 0; v < variables; ++v) {
        set.inputFlags[v] = v < inputs ? 1 : 0;
        set.outputFlags[v] = v < inputs ? 0 : 1;
        if (!NetReadLine()) {
            ShowFatalMsg(77);
            return 0;
        }
        if (!NetReadAttributesLine(gTextBuffer, set.names[v], set.nominalLists[v])) return 0;
    }
    if (!ReadCases(set)) return 0;
    // Position decides in this layout: the last no_verification cases are
    // the verification cases, whatever their markers said, and the counts
    // are those of the codes.
    const int training = cases - verification;
    for (int c = 0; c < cases; ++c) set.subsetCodes[c] = c < training ? kSubsetTraining : kSubsetVerification;
    set.training = training;
    set.verification = verification;
    set.test = 0;
    return 1;
}

int PatLoadTextFile(PatternSet& set)
{
    int ok = 0;
    gInputFile = OpenSearchedFile(gPatternFilePath);
    if (!gInputFile) {
        ShowErrorMsg(143);
        set = PatternSet{};
        return 0;
    }
    try {
        int major = 0, minor = 0;
        if (!LinesWithinBound(gInputFile)) ShowErrorMsg(kMsgLineTooLong, {kMostLineMegabytes});
        else if (!ReadRawLine(kHeaderReadLimit) || ReadSectionHeader(gTextBuffer.c_str(), &major, &minor) != 2)
            ShowErrorMsg(44);
        else if (!SectionVersionAccepted(major, minor)) ShowErrorMsg(45);
        else ok = PatReadText(set);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        ok = 0;
    }
    std::fclose(gInputFile);
    gInputFile = nullptr;
    NetClearLine();
    if (!ok) set = PatternSet{};
    return ok;
}

namespace {

// Every name and value of the set as the file would hold it.
int PatTextWritable(const PatternSet& set)
{
    for (int v = 0; v < set.variables; ++v)
        if (!TextVariableWritable(kTextPatternVariableName, set.names[v], set.nominalLists[v])) return 0;
    for (int c = 0; c < set.cases; ++c)
        if (!TextNameWritable(kTextCaseName, set.caseNames[c])) return 0;
    return 1;
}

}  // namespace

int PatWriteText(const PatternSet* set)
{
    if (!set) return 0;
    if (!PatTextWritable(*set)) return 0;
    return SaveTextFile(gPatternFilePath, [set] { WriteSet(*set); });
}
