/*
 * Reads and writes the text files through one shared input, output and line buffer. NetReadLine
 * refills gTextBuffer and rewinds gReadPos; NetReadNumbers moves gReadPos along and calls
 * NetReadLine when the line is used up, so a run of numbers can continue across calls. Code that
 * replaces the buffer by itself leaves gReadPos pointing into the old line. LinesWithinBound has
 * to run before loading, because the reader cannot tell an overlong line from the end of the file.
 */
#include "engine/core/text_lines.h"

#include <array>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/core/line_bound.h"

std::string gTextBuffer;
std::FILE* gInputFile = nullptr;
std::FILE* gOutputFile = nullptr;

namespace {

// Position of the next unread character of gTextBuffer for NetReadNumbers.
std::size_t gReadPos = 0;

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Reads one physical line into gTextBuffer; false at end of file. A line
// past the bound (which the loaders check before they read) ends the
// reading as the end of the file would.
bool ReadPhysicalLine()
{
    gTextBuffer.clear();
    if (!gInputFile) return false;
    int c;
    bool any = false;
    while ((c = std::fgetc(gInputFile)) != EOF) {
        any = true;
        if (c == '\n') {
            if (!gTextBuffer.empty() && gTextBuffer.back() == '\r') gTextBuffer.pop_back();
            gTextBuffer.push_back('\n');
            return true;
        }
        // Tested before the append, so a line of exactly kMostLineBytes bytes still reads, a
        // carriage return counted and the line feed not. LinesWithinBound draws the same limit.
        if (gTextBuffer.size() >= kMostLineBytes) {
            gTextBuffer.clear();
            return false;
        }
        gTextBuffer.push_back(static_cast<char>(c));
    }
    if (!gTextBuffer.empty() && gTextBuffer.back() == '\r') gTextBuffer.pop_back();
    // True for a last line without a line feed, even one that held just a carriage return and is
    // now empty.
    return any;
}

}  // namespace

// Returns 1 when every line fits the bound, and 0 for a null file, a failed seek or a read error.
// Blocks of 65536 bytes are scanned for line feeds, and `line` carries the length of an unfinished
// line into the next block: 60000 bytes at the end of one and 10000 at the start of the next count
// as 70000.
int LinesWithinBound(std::FILE* file)
{
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) return 0;
    std::array<char, 1 << 16> block;
    std::size_t line = 0;
    std::size_t n = 0;
    int within = 1;
    while (within && (n = std::fread(block.data(), 1, block.size(), file)) > 0) {
        const char* at = block.data();
        const char* const end = at + n;
        while (at < end) {
            const void* feed = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
            const char* stop = feed ? static_cast<const char*>(feed) : end;
            line += static_cast<std::size_t>(stop - at);
            if (line > kMostLineBytes) {
                within = 0;
                break;
            }
            if (!feed) break;
            line = 0;
            at = stop + 1;
        }
    }
    // The error mark has to be read before clearerr wipes it. The rewind then leaves the file at
    // its start for the loader.
    if (std::ferror(file)) within = 0;
    std::clearerr(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return 0;
    return within;
}

int NetReadLine()
{
    gReadPos = 0;
    while (ReadPhysicalLine()) {
        if (gTextBuffer.empty() || gTextBuffer[0] != '#') return 1;
    }
    gTextBuffer.clear();
    return 0;
}

void NetClearLine()
{
    gTextBuffer.clear();
    gReadPos = 0;
}

int NetReadNumbers(double* values, int n)
{
    for (int i = 0; i < n; ++i) {
        for (;;) {
            while (gReadPos < gTextBuffer.size() && IsBlankChar(gTextBuffer[gReadPos])) ++gReadPos;
            if (gReadPos < gTextBuffer.size() && gTextBuffer[gReadPos] != '#') break;
            // NetReadLine sets gReadPos back to 0, so the search resumes at the start of the new
            // line. When the file ends here, the values before index i are already stored.
            if (!NetReadLine()) return 0;
        }
        const char* start = gTextBuffer.c_str() + gReadPos;
        if (*start == '?') {
            values[i] = kMissingValue;
            ++gReadPos;
            continue;
        }
        char* end = nullptr;
        values[i] = std::strtod(start, &end);
        // A token that is not a number is not consumed; it reads as 0.
        gReadPos += static_cast<std::size_t>(end - start);
    }
    return 1;
}

void WriteCurrentOutput(const char* text)
{
    if (!text) return;
    if (!gOutputFile) {
        std::fputs(text, stdout);
        return;
    }
    // The system's text files end their lines with CR LF on disk; the C
    // library here does not translate, so the writer does.
    const char* run = text;
    for (const char* p = text; *p; ++p) {
        // A line feed that already follows a carriage return stays in the run, so "\r\n" does not
        // become "\r\r\n". For "a\nb" the loop writes "a" and CR LF, and the final fputs writes
        // "b".
        if (*p != '\n' || (p > text && p[-1] == '\r')) continue;
        std::fwrite(run, 1, static_cast<std::size_t>(p - run), gOutputFile);
        std::fputs("\r\n", gOutputFile);
        run = p + 1;
    }
    std::fputs(run, gOutputFile);
}

// Reads "# Sorvex v1.0 Patterns" as version 1 and 0 and returns 2, since the kind word is compared
// in lower case. A line with the prefix but a malformed version gives 0 and leaves both numbers 0.
int ReadSectionHeader(const char* line, int* major, int* minor)
{
    static const char kPrefix[] = "# Sorvex v";
    *major = 0;
    *minor = 0;
    if (!line || std::strncmp(line, kPrefix, sizeof kPrefix - 1) != 0) return -1;
    const char* p = line + sizeof kPrefix - 1;
    char* end = nullptr;
    // strtol alone would accept a sign or leading blanks, so the digit test is what refuses
    // "v-1.0".
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
    long mj = std::strtol(p, &end, 10);
    if (*end != '.') return 0;
    p = end + 1;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
    long mn = std::strtol(p, &end, 10);
    *major = static_cast<int>(mj);
    *minor = static_cast<int>(mn);
    p = end;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    std::string kind;
    while (*p && !std::isspace(static_cast<unsigned char>(*p)))
        kind.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p++))));
    if (kind.empty() || kind.size() > 83) return 0;
    if (kind == "network") return 1;
    if (kind == "patterns") return 2;
    if (kind == "normalisation") return 3;
    return 0;
}

void WriteSectionHeader(const char* kind)
{
    WriteCurrentOutput("# Sorvex v1.0 ");
    WriteCurrentOutput(kind);
    WriteCurrentOutput("\n\n");
}

// The two parts are tested separately: 2.1 is accepted, while 1.2 is refused for its minor number.
int SectionVersionAccepted(int major, int minor) { return major <= 2 && minor <= 1 ? 1 : 0; }
