#include "files/text_file_support.h"

#include <sys/stat.h>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/core/line_bound.h"
#include "engine/core/report.h"
#include "engine/core/text_helpers.h"
#include "engine/core/text_lines.h"
#include "platform/services/atomic_file.h"

int ReadRawLine(std::size_t limit)
{
    gTextBuffer.clear();
    if (!gInputFile) return 0;
    int c;
    bool any = false;
    // The loaders refuse a file with a line past the bound before reading.
    const std::size_t most = limit == 0 ? kMostLineBytes : limit;
    while (gTextBuffer.size() < most && (c = std::fgetc(gInputFile)) != EOF) {
        any = true;
        if (c == '\n') {
            if (!gTextBuffer.empty() && gTextBuffer.back() == '\r') gTextBuffer.pop_back();
            gTextBuffer.push_back('\n');
            return 1;
        }
        gTextBuffer.push_back(static_cast<char>(c));
    }
    if (!gTextBuffer.empty() && gTextBuffer.back() == '\r') {
        // A carriage return cut off by the limit may still end the line.
        c = std::fgetc(gInputFile);
        if (c == '\n') gTextBuffer.back() = '\n';
        else if (c != EOF) std::ungetc(c, gInputFile);
    }
    return any ? 1 : 0;
}

long long InputFileSize()
{
    struct stat info {};
    // Only regular files are opened; anything else bounds no count at all.
    if (!gInputFile || ::fstat(::fileno(gInputFile), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return static_cast<long long>(info.st_size);
}

int ParseCount(const char* text)
{
    if (!text) return 0;
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

ValueStreamResult ReadValueStream(double* values, std::size_t n, bool allowMissing)
{
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (;;) {
            while (pos < gTextBuffer.size() && IsBlank(gTextBuffer[pos])) ++pos;
            if (pos < gTextBuffer.size() && gTextBuffer[pos] != '#') break;
            if (!NetReadLine()) return kValuesEnded;
            pos = 0;
        }
        const char* start = gTextBuffer.c_str() + pos;
        if (allowMissing && *start == '?') {
            values[i] = kMissingValue;
            ++pos;
            continue;
        }
        const char* end = nullptr;
        if (ReadDecimal(start, &end, values[i]) != kDecimalRead) return kValueNotANumber;
        pos += static_cast<std::size_t>(end - start);
    }
    return kValuesRead;
}

void WriteNumber(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%lg", value);
    WriteCurrentOutput(text);
}

std::string ExactNumberText(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void WriteExactNumber(double value) { WriteCurrentOutput(ExactNumberText(value)); }

void WriteValueRows(const double* values, int n, bool markMissing, void (*write)(double))
{
    for (int i = 0; i < n; ++i) {
        if (markMissing && values[i] == kMissingValue) WriteCurrentOutput("?");
        else write(values[i]);
        WriteCurrentOutput((i + 1) % 8 == 0 || i + 1 == n ? "\t\n" : "\t");
    }
}

void WriteNominalList(const std::vector<std::string>& values)
{
    if (values.empty()) {
        WriteCurrentOutput("\n");
        return;
    }
    WriteCurrentOutput("={");
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) WriteCurrentOutput(",");
        WriteCurrentOutput(values[i]);
    }
    WriteCurrentOutput("}\n");
}

int NetReadAttributesLine(const std::string& line, std::string& name, std::vector<std::string>& values)
{
    try {
        // Names are texts up to a NUL byte, as everywhere else. Every
        // carriage return before the line end goes with it, so no name ends
        // in one (the writers refuse such a name).
        std::string text = line.c_str();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        while (!text.empty() && text.back() == '\r') text.pop_back();
        values.clear();
        const std::size_t open = text.size() > 3 ? text.find("={") : std::string::npos;
        if (open == std::string::npos) {
            name = text;
            return 1;
        }
        name = text.substr(0, open);
        // The values run to the closing brace (or the end of the line).
        std::size_t start = open + 2;
        for (;;) {
            const std::size_t stop = text.find_first_of(",}", start);
            values.push_back(text.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
            if (stop == std::string::npos || text[stop] == '}') break;
            start = stop + 1;
        }
        return 1;
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
}

namespace {

struct TextNameRule {
    TextNameKind kind;
    const char* cannotHold;  // characters that may stand nowhere in the text
    bool noNominalMark;      // "={" would start the nominal values
    bool noLeadingHash;      // the line would be a comment
    bool noLeadingBlank;     // the reader skips blanks before the text
    bool noTrailingCr;       // the reader strips carriage returns before the line end
};

// A line feed ends every line, so no text holds one; names are texts up to a
// NUL byte, so none holds that either (checked apart).
const TextNameRule kTextNameRules[] = {
    {kTextNetworkVariableName, "\n", true, true, false, true},
    {kTextPatternVariableName, "\n", true, false, false, true},
    {kTextNominalValue, "\n,}", false, false, false, false},
    {kTextUnitName, "\n\":", false, false, false, false},
    {kTextCaseName, "\n", false, false, true, false},
};

bool Fits(const TextNameRule& rule, const std::string& text)
{
    if (text.find('\0') != std::string::npos || text.find_first_of(rule.cannotHold) != std::string::npos) return false;
    if (rule.noNominalMark && text.find("={") != std::string::npos) return false;
    if (text.empty()) return true;
    if (rule.noLeadingHash && text.front() == '#') return false;
    if (rule.noLeadingBlank && (text.front() == ' ' || text.front() == '\t')) return false;
    if (rule.noTrailingCr && text.back() == '\r') return false;
    return true;
}

}  // namespace

int TextNameWritable(TextNameKind kind, const std::string& text)
{
    for (const TextNameRule& rule : kTextNameRules) {
        if (rule.kind != kind || Fits(rule, text)) continue;
        ShowErrorMsg(137, {text});
        return 0;
    }
    return 1;
}

int TextVariableWritable(TextNameKind nameKind, const std::string& name, const std::vector<std::string>& values)
{
    if (!TextNameWritable(nameKind, name)) return 0;
    for (const std::string& value : values)
        if (!TextNameWritable(kTextNominalValue, value)) return 0;
    return 1;
}

int SaveTextFile(const std::string& path, const std::function<void()>& write)
{
    plat::AtomicFileStream out;
    int ok = out.open(path);
    if (ok) {
        std::FILE* const saved = gOutputFile;
        gOutputFile = out.file();
        try {
            write();
        } catch (const std::bad_alloc&) {
            out.mark_failed();
        }
        gOutputFile = saved;
        ok = out.commit();
    }
    if (!ok) ShowFileNotWritten(path);
    return ok;
}
