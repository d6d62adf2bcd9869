// The template file: the build tool that writes it, the loader that
// restores it, and the pieces the program ships with.
#include <gtest/gtest.h>

#include <cstdlib>

#include "files/codegen_key.h"
#include "files/codegen_template.h"
#include "tests/support/codegen_test_support.h"
#include "tests/support/io_test_support.h"

namespace {

// One run of the build tool: its exit code, or -1 when it did not end by a normal exit, and what
// it wrote to stderr.
struct ToolRun {
    int status;
    std::string errors;
};

// Writes the source into the scratch folder and runs the tool on it through the shell, with stderr
// sent to errors.txt. The result stays behind as ctemplate.bin in the same folder, where the tests
// load it or check that it is absent.
ToolRun RunTool(const iotest::ScratchFolder& dir, const std::string& source)
{
    iotest::WriteFile(dir / "template_source.txt", source);
    const std::string command = std::string("'") + SORVEX_CTEMPLATE_TOOL + "' '" + (dir / "template_source.txt") +
                                "' '" + (dir / "ctemplate.bin") + "' 2> '" + (dir / "errors.txt") + "'";
    const int status = std::system(command.c_str());
    // system returns a wait status, not an exit code, so it has to be unpacked. A tool ended by a
    // signal gives -1, which matches neither status the tests expect, 0 or 1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, iotest::ReadFile(dir / "errors.txt")};
}

// A source with every piece: piece k holds "piece k" and a line feed,
// except those given.
std::string Source(const std::map<int, std::string>& given)
{
    std::string text = "Commentary before the first piece.\n";
    for (int k = 0; k < kCodegenPieceCount; ++k) {
        // Piece 1 has no title line at all: the tool accepts the gap and the loader restores an
        // empty string in its place.
        if (k == 1) continue;
        text += "@@ " + std::to_string(k) + " title\n";
        auto it = given.find(k);
        text += it != given.end() ? it->second : "piece " + std::to_string(k) + "\n";
    }
    return text;
}

TEST(CodegenTemplateTool, WritesPiecesTheLoaderRestores)
{
    iotest::ScratchFolder dir;
    // Piece 16 has a title line but no text and must come back empty as well.
    std::string source = Source({{0, "/* $00 */\n#include <math.h>\n"}, {2, "{$c00}\n"}, {16, ""}});
    source += "@@ -- a remark\n";
    // Piece 52 shares the text of piece 51.
    source.replace(source.find("@@ 52 title\npiece 52\n"), std::string("@@ 52 title\npiece 52\n").size(),
                   "@@ 52 = 51 shared\n");
    const ToolRun run = RunTool(dir, source);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(CodegenLoadTemplates(dir / "ctemplate.bin"), 1);
    ASSERT_EQ(gCodegenTemplateCount, kCodegenPieceCount);
    EXPECT_EQ(gCodegenTemplates[0], "/* $00 */\n#include <math.h>\n");
    EXPECT_EQ(gCodegenTemplates[1], "");
    EXPECT_EQ(gCodegenTemplates[2], "{$c00}\n");
    EXPECT_EQ(gCodegenTemplates[16], "");
    EXPECT_EQ(gCodegenTemplates[51], "piece 51\n");
    EXPECT_EQ(gCodegenTemplates[52], "piece 51\n");
    // Stored disguised: the file does not hold the plain text.
    EXPECT_EQ(iotest::ReadFile(dir / "ctemplate.bin").find("#include"), std::string::npos);
    // The pieces sit in globals, so they are released here rather than left for the next test.
    CodegenFreeTemplates();
}

TEST(CodegenTemplateTool, RefusesAByteThatWouldBeStoredAsZero)
{
    iotest::ScratchFolder dir;
    // Byte 3 of piece 6 is the one that the key's fourth byte turns into 0.
    std::string bad = "abc";
    // Storing adds the key byte, and a sum of 256 wraps to 0 in one byte: a key byte of 10 would
    // need the plain byte 246. Restoring stops at the first zero, so the piece would come back as
    // "abc"; hence the refusal.
    bad.push_back(static_cast<char>(256 - CodegenKeyByte(3)));
    const ToolRun run = RunTool(dir, Source({{6, bad + "\n"}}));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("piece 6: byte 3"), std::string::npos) << run.errors;
    EXPECT_FALSE(iotest::FileExists(dir / "ctemplate.bin"));
}

TEST(CodegenTemplateTool, RefusesBadReferencesAndMissingPieces)
{
    const struct {
        const char* what;
        std::map<int, std::string> given;
        const char* complaint;
    } cases[] = {
        {"a slot of one digit", {{33, "x = $1;\n"}}, "\"$\" must be followed by two digits"},
        {"a slot beyond the per-piece ones", {{33, "$18\n"}}, "slots above 17"},
        {"a callback in a piece without one", {{5, "$c00\n"}}, "merged without callback"},
        {"a \"$\" at the end", {{33, "cost $"}}, "\"$\" must be followed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        iotest::ScratchFolder dir;
        const ToolRun run = RunTool(dir, Source(c.given));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.complaint), std::string::npos) << run.errors;
    }
    iotest::ScratchFolder dir;
    std::string source = Source({});
    // Cuts the title line and the text of piece 40 together, 12 + 9 = 21 characters.
    source.erase(source.find("@@ 40 title\n"), std::string("@@ 40 title\npiece 40\n").size());
    const ToolRun run = RunTool(dir, source);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("piece 40 is missing"), std::string::npos) << run.errors;
}

TEST(CodegenTemplate, RestoringStopsAtTheFirstZeroByte)
{
    std::string piece = "int x;";
    CodegenScramblePiece(piece);
    // Six scrambled bytes, a zero and four more: restoring ends at index 6 and drops the zero
    // along with "junk".
    std::string stored = piece + std::string(1, '\0') + "junk";
    CodegenUnscrambleTemplate(stored);
    EXPECT_EQ(stored, "int x;");
}

TEST(CodegenTemplate, ShippedTemplateHasEveryPiece)
{
    ASSERT_EQ(CodegenLoadTemplates(std::string(SORVEX_PROGRAM_DIR) + "/" + kCodegenTemplateFile), 1);
    EXPECT_EQ(gCodegenTemplateCount, kCodegenPieceCount);
    // The slot stands directly before _run, so what fills it must be able to begin a C identifier.
    EXPECT_NE(gCodegenTemplates[kPieceOpening].find("int $00_run(const double inputs[]"), std::string::npos);
    EXPECT_NE(gCodegenTemplates[kPieceThresholds].find("$c00"), std::string::npos);
    EXPECT_NE(gCodegenTemplates[kPieceHarness].find("int main(void)"), std::string::npos);
    CodegenFreeTemplates();
}

TEST(CodegenTemplate, UnreadableFilesAreRefused)
{
    iotest::ScratchFolder dir;
    EXPECT_EQ(CodegenLoadTemplates(dir / "none.bin"), 0);
    // The length 6 is needed because the bytes include zeros; built from the pointer alone, the
    // string would end after its first byte.
    iotest::WriteFile(dir / "short.bin", std::string("\x35\x00\x00\x00\x01\x00", 6));
    EXPECT_EQ(CodegenLoadTemplates(dir / "short.bin"), 0);
    EXPECT_EQ(gCodegenTemplateCount, 0);
    EXPECT_TRUE(gCodegenTemplates.empty());
}

}  // namespace
