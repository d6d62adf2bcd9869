/*
 * Checks the text log and the parser that recognises a file by its header line. The log writes to
 * whatever file gOutputLog points to, so the test lends it a temporary file and reads that back.
 * The parser cases list the code, version and kind word expected for a line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/file_header_kind.h"
#include "engine/core/output_log.h"

namespace {

std::string LogContent(std::FILE* file)
{
    // Repositioning is required between writing and reading the same stream.
    std::rewind(file);
    std::string out;
    for (int c; (c = std::fgetc(file)) != EOF;) out.push_back(static_cast<char>(c));
    return out;
}

TEST(OutputLog, WritesTextsAsTheyAreAfterItsHeader)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    gOutputLog = file;
    WriteOutputLogHeader("output");
    // The percent signs must come out unchanged, so the text must not be used as a format.
    WriteOutputLog("100% of %s and %d\n");
    // Only detaches the log; the file stays open for reading and is closed by the test.
    gOutputLog = nullptr;
    WriteOutputLog("not written\n");  // a closed log writes nothing
    EXPECT_EQ(LogContent(file), "# Sorvex v2.1 output\n\n100% of %s and %d\n");
    std::fclose(file);
}

TEST(FileHeaderKind, KindsAndVersions)
{
    struct Case {
        const char* line;
        int code;
        int major, minor;
        const char* kind;
    };
    // The kind comes back in lower case and ends at white space. An unknown word gives code 0 but
    // is still reported, while a line that is no header gives -1 and version 0.0.
    const Case cases[] = {
        {"# Sorvex v2.1 configuration\n", 1, 2, 1, "configuration"},
        {"# Sorvex v1.0 Statistics\r\n", 2, 1, 0, "statistics"},
        {"# Sorvex v3.7 pool", 3, 3, 7, "pool"},
        {"# Sorvex v2.1 layout", 4, 2, 1, "layout"},
        {"# Sorvex v2.1 Screen", 4, 2, 1, "screen"},
        {"# Sorvex v2.1 configuration_layout", 5, 2, 1, "configuration_layout"},
        {"# Sorvex v2.1 output", 6, 2, 1, "output"},
        {"# Sorvex v2.1 OUTPUT.", 6, 2, 1, "output."},
        {"# Sorvex v2.1 scalefactors", 7, 2, 1, "scalefactors"},
        {"# Sorvex v2.1   network  trailing", 0, 2, 1, "network"},
        {"# Sorvex v2.1", 0, 2, 1, ""},
        {"# Sorvex v2", 0, 2, -5, ""},  // the minor is not carried
        {"# Sorvex vx.1 layout", 0, -5, -5, ""},
        {"# a comment", -1, 0, 0, ""},
        {"# Sorvex 2.1 layout", -1, 0, 0, ""},
    };
    for (const auto& c : cases) {
        // The start value -5 tells a number left untouched from one set to 0.
        int major = -5, minor = -5;
        const char* kind = nullptr;
        EXPECT_EQ(ParseFileHeaderKind(c.line, &major, &minor, &kind), c.code) << c.line;
        EXPECT_EQ(major, c.major) << c.line;
        EXPECT_EQ(minor, c.minor) << c.line;
        ASSERT_NE(kind, nullptr);
        EXPECT_STREQ(kind, c.kind) << c.line;
    }
}

TEST(FileHeaderKind, LongKindWordIsCut)
{
    const std::string line = "# Sorvex v2.1 " + std::string(120, 'K');
    int major = 0, minor = 0;
    const char* kind = nullptr;
    EXPECT_EQ(ParseFileHeaderKind(line.c_str(), &major, &minor, &kind), 0);
    // Of the 120 letters 83 remain, in lower case.
    EXPECT_EQ(std::string(kind), std::string(83, 'k'));
}

}  // namespace
