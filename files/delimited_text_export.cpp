/*
 * Writes the current pattern set as delimited text, one line for each case, in a form the text
 * import can read back. PatExportTextFile opens the target and points gOutputFile at it; WriteSet
 * then builds each line in one reused string, and EndLine sends it there. Which names and extra
 * columns appear comes from gTextExportChoices, which an import also sets to match the file it
 * read. Success is returned only after the commit went through.
 */
#include <cstdio>
#include <new>
#include <string>

#include "engine/cases/pattern_ops.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/progress.h"
#include "engine/core/pumps.h"
#include "engine/core/report.h"
#include "engine/core/text_lines.h"
#include "files/delimited_text.h"
#include "files/pattern_file_path.h"
#include "files/text_file_support.h"
#include "platform/services/atomic_file.h"

namespace {

// Indexed by the subset code, so the order of the words must follow the codes.
constexpr const char* kSubsetWords[] = {"TRAIN", "VERIFY", "TEST", "IGNORE"};
constexpr int kCasesPerUpdate = 4096;

// A cell the reader would split, merge or trim is quoted, inner quotes
// doubled; so is an empty one between blank separators, which would vanish
// in the run of blanks.
void AppendCell(std::string& line, const std::string& text, char separator)
{
    bool quote = text.empty() ? separator == ' ' : text.front() == '"' || text.front() == ' ';
    for (char c : text)
        if (c == separator || c == '"' || c == '\n' || c == '\r') quote = true;
    if (!quote) {
        line += text;
        return;
    }
    line.push_back('"');
    for (char c : text) {
        if (c == '"') line.push_back('"');
        line.push_back(c);
    }
    line.push_back('"');
}

// Lines end in CR LF like the system's other text files; line ends inside
// quoted cells are written as they are, so they read back unchanged.
void EndLine(std::string& line)
{
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), gOutputFile);
}

void AppendNumber(std::string& line, double value) { line += ExactNumberText(value); }

void AppendValue(std::string& line, const PatternSet& set, int v, double x, char separator)
{
    // Tested before the label lookup, as the missing value is stored in the row as an ordinary
    // number. The mark reads back as missing when the import's missing mark is "?".
    if (x == kMissingValue) {
        line.push_back('?');
        return;
    }
    if (const std::string* label = PatNominalText(set, v, x)) {
        AppendCell(line, *label, separator);
        return;
    }
    AppendNumber(line, x);
}

// False when the user stopped it with Esc.
bool WriteSet(const PatternSet& set, char separator, std::string& line)
{
    const TextExportChoices& choices = gTextExportChoices;
    if (choices.variableNames) {
        line.clear();
        if (choices.caseNames) {
            // The case-name column has no heading, but its cell must be there to keep the names
            // above their columns.
            AppendCell(line, "", separator);
            line.push_back(separator);
        }
        if (choices.subsetColumn) (line += "NNTYPE").push_back(separator);
        for (int v = 0; v < set.variables; ++v) {
            if (v > 0) line.push_back(separator);
            AppendCell(line, set.names[v], separator);
        }
        EndLine(line);
    }
    for (int r = 0; r < set.cases; ++r) {
        line.clear();
        if (choices.caseNames) {
            if (set.caseNames[r].empty()) {
                char number[16];
                // Case 7 is written as 07; the import compares the number with the row and leaves
                // such a case unnamed.
                std::snprintf(number, sizeof number, "%02d", r + 1);
                line += number;
            } else {
                AppendCell(line, set.caseNames[r], separator);
            }
            line.push_back(separator);
        }
        if (choices.subsetColumn) {
            const int code = set.subsetCodes[r];
            // A code outside 0 to 3 becomes TRAIN; the import likewise takes a word it does not
            // know as training.
            line += kSubsetWords[code >= 0 && code <= 3 ? code : 0];
            line.push_back(separator);
        }
        for (int v = 0; v < set.variables; ++v) {
            if (v > 0) line.push_back(separator);
            AppendValue(line, set, v, set.rows[r][v], separator);
        }
        EndLine(line);
        if ((r + 1) % kCasesPerUpdate == 0) {
            ProgressUpdate(static_cast<int>(static_cast<long long>(r) * 100 / set.cases));
            if (PumpMessages()) return false;
        }
    }
    return true;
}

}  // namespace

int PatExportTextFile(char separator)
{
    const PatternSet* set = gCurrentPatternSet.get();
    if (!set) return 0;
    plat::AtomicFileStream out;
    if (!out.open(gPatternFilePath)) {
        ShowFileNotWritten(gPatternFilePath);
        return 0;
    }
    std::FILE* const saved = gOutputFile;
    // EndLine writes to this global, so it is redirected only while the set is written and put
    // back before the file is committed or discarded.
    gOutputFile = out.file();
    bool stopped = false;
    ProgressStart(0);
    try {
        std::string line;
        stopped = !WriteSet(*set, separator, line);
    } catch (const std::bad_alloc&) {
        out.mark_failed();
    }
    ProgressEnd();
    gOutputFile = saved;
    if (stopped) {
        // The old file stays; the stop has been reported by the pump.
        out.discard();
        return 0;
    }
    if (!out.commit()) {
        ShowFileNotWritten(gPatternFilePath);
        return 0;
    }
    return 1;
}
