#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/line_bound.h"
#include "engine/core/text_helpers.h"
#include "engine/core/text_lines.h"
#include "tests/support/io_test_support.h"

namespace {

// Opens a temporary file holding `content` as the input file.
struct InputText {
    std::FILE* file;
    explicit InputText(const std::string& content)
    {
        file = std::tmpfile();
        std::fwrite(content.data(), 1, content.size(), file);
        std::rewind(file);
        gInputFile = file;
        NetClearLine();
    }
    ~InputText()
    {
        gInputFile = nullptr;
        std::fclose(file);
    }
};

std::vector<std::string> ReadAllLines()
{
    std::vector<std::string> lines;
    while (NetReadLine()) lines.push_back(gTextBuffer);
    return lines;
}

TEST(TextLines, CommentsEmptyLinesAndLineEnds)
{
    InputText in("# comment\n\n #not a comment\r\nlast without line feed\r");
    const auto lines = ReadAllLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\n");                 // an empty line counts
    EXPECT_EQ(lines[1], " #not a comment\n");  // only column 1 starts a comment; CR LF reads as LF
    EXPECT_EQ(lines[2], "last without line feed");
    EXPECT_TRUE(gTextBuffer.empty());  // end of file leaves the buffer empty
}

TEST(TextLines, LongLinesAreReadWhole)
{
    const std::string longLine(1500, 'x');
    InputText in(longLine + "\nnext\n");
    const auto lines = ReadAllLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longLine + "\n");
    EXPECT_EQ(lines[1], "next\n");
}

TEST(TextLines, NumberStreams)
{
    struct Case {
        const char* text;
        int n;
        int result;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"1 2 # 3\n4\n", 3, 1, {1, 2, 4}},  // "#" ends the rest of its line
        {"?\t7\n", 2, 1, {kMissingValue, 7}},
        {"?5\n", 2, 1, {kMissingValue, 5}},                 // "?" takes one character
        {"\n\n  -2.5e1\n\t0.125\r\n", 2, 1, {-25, 0.125}},  // values spread over lines, CR LF
        {"1 abc 3\n", 3, 1, {1, 0, 0}},                     // a bad token is not consumed
        {"1 2\n", 3, 0, {1, 2}},                            // the file ends first
    };
    for (const Case& c : cases) {
        InputText in(c.text);
        std::vector<double> got(static_cast<std::size_t>(c.n), -99.0);
        EXPECT_EQ(NetReadNumbers(got.data(), c.n), c.result) << c.text;
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(got[i], c.values[i]) << c.text << " #" << i;
    }
}

TEST(TextLines, NumbersContinueAfterTheLineJustRead)
{
    InputText in("count 3\n1 2 3\n");
    ASSERT_EQ(NetReadLine(), 1);
    std::string name, value;
    ASSERT_EQ(KaSplitNameValue(gTextBuffer.c_str(), name, value), 1);
    NetClearLine();
    double v[3];
    ASSERT_EQ(NetReadNumbers(v, 3), 1);
    EXPECT_EQ(v[2], 3.0);
}

TEST(TextLines, SectionHeaders)
{
    struct Case {
        const char* line;
        int kind, major, minor;
    };
    const Case cases[] = {
        {"# Sorvex v1.0 Network\n", 1, 1, 0},
        {"# Sorvex v2.1 PATTERNS\n", 2, 2, 1},
        {"# Sorvex v0.1 normalisation", 3, 0, 1},
        {"# Sorvex v1.0 other", 0, 1, 0},
        {"# Sorvex v1.0\n", 0, 1, 0},         // no kind word
        {"# sorvex v1.0 network", -1, 0, 0},  // the prefix is case-sensitive
        {"type MLP", -1, 0, 0},
    };
    for (const Case& c : cases) {
        int major = -5, minor = -5;
        EXPECT_EQ(ReadSectionHeader(c.line, &major, &minor), c.kind) << c.line;
        EXPECT_EQ(major, c.major) << c.line;
        EXPECT_EQ(minor, c.minor) << c.line;
    }
    const std::string longKind = "# Sorvex v1.0 " + std::string(84, 'k');
    int major, minor;
    EXPECT_EQ(ReadSectionHeader(longKind.c_str(), &major, &minor), 0);

    for (auto [mj, mn, ok] : {std::tuple{1, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1, 1}, {1, 5, 0}, {0, 9, 0}, {3, 0, 0}})
        EXPECT_EQ(SectionVersionAccepted(mj, mn), ok) << mj << "." << mn;
}

TEST(TextLines, WriterKeepsPercentAndWritesCrLf)
{
    std::FILE* out = std::tmpfile();
    gOutputFile = out;
    WriteSectionHeader("Patterns");
    WriteCurrentOutput("100% of %d\n");
    WriteCurrentOutput("already\r\n");
    gOutputFile = nullptr;
    std::rewind(out);
    std::string written;
    for (int c; (c = std::fgetc(out)) != EOF;) written.push_back(static_cast<char>(c));
    std::fclose(out);
    EXPECT_EQ(written, "# Sorvex v1.0 Patterns\r\n\r\n100% of %d\r\nalready\r\n");

    // What was written reads back line by line; the header is a comment line
    // to the line reader (loaders read it first, on their own).
    int major, minor;
    EXPECT_EQ(ReadSectionHeader(written.c_str(), &major, &minor), 2);
    InputText in(written);
    const auto lines = ReadAllLines();
    EXPECT_EQ(lines, (std::vector<std::string>{"\n", "100% of %d\n", "already\n"}));
}

TEST(TextHelpers, SplitNameValue)
{
    struct Case {
        const char* line;
        int result;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"name value more\n", 1, "name", "value"},
        {"  \t name   \"two words\" rest", 1, "name", "two words"},
        {"name \"to the end\n", 1, "name", "to the end"},
        {"name\n", 1, "name", ""},
        {" \t\n", 0, "keep", "keep"},  // nothing: both left unchanged
    };
    for (const Case& c : cases) {
        std::string name = "keep", value = "keep";
        EXPECT_EQ(KaSplitNameValue(c.line, name, value), c.result) << c.line;
        EXPECT_EQ(name, c.name) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
    // No length limit: a value far longer than any fixed buffer is kept whole.
    const std::string big = "n \"" + std::string(5000, 'v') + "\"";
    std::string name, value;
    ASSERT_EQ(KaSplitNameValue(big.c_str(), name, value), 1);
    EXPECT_EQ(value.size(), 5000u);
}

TEST(TextHelpers, FileExtensions)
{
    std::string a = "cases", b = "cases.txt", c = "abc";
    EnsureFileExtension(a, "pat");
    EnsureFileExtension(b, "pat");
    EnsureFileExtension(c, "pat");
    EXPECT_EQ(a, "cases.pat");
    EXPECT_EQ(b, "cases.txt");
    EXPECT_EQ(c, "abc");
    SetFileExtension(b, "bnt");
    SetFileExtension(a, "bnt");
    EXPECT_EQ(b, "cases.bnt");
    EXPECT_EQ(a, "cases.bnt");
    EXPECT_EQ(IdentifierChar('a'), 'A');
    EXPECT_EQ(IdentifierChar('-'), '_');
    EXPECT_EQ(IdentifierChar('7'), '7');
}

}  // namespace

namespace {

// The scan that guards the text readers: a line of exactly the bound passes,
// one byte more does not, wherever it lies; the file is left at its start.
TEST(LinesWithinBound, RefusesOnlyALineLongerThanTheBound)
{
    struct Case {
        std::string text;
        int within;
    };
    const std::string most(kMostLineBytes, 'x');
    const Case cases[] = {
        {"", 1},
        {"a\nb\n", 1},
        {most + "\n", 1},
        {"a\n" + most, 1},
        {most + "x\n", 0},
        {"a\nb\n" + most + "x", 0},
        {std::string(70000, '\n') + most + "xy\n", 0},
    };
    iotest::ScratchFolder folder;
    for (const Case& c : cases) {
        std::FILE* file = std::fopen((folder / "lines").c_str(), "w+b");
        ASSERT_NE(file, nullptr);
        std::fwrite(c.text.data(), 1, c.text.size(), file);
        EXPECT_EQ(LinesWithinBound(file), c.within) << c.text.size();
        EXPECT_EQ(std::ftell(file), 0);
        std::fclose(file);
    }
    EXPECT_EQ(LinesWithinBound(nullptr), 0);
}

}  // namespace
