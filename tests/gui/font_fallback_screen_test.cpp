// Text on a machine whose fonts lie elsewhere: a start with the program's
// font folder absent draws its text in the font fontconfig offers in its
// place; with no font to be had at all it ends at once with its own exit
// status, saying why, instead of showing windows of empty boxes. Each start
// runs in a child of this test program, whose fonts are read afresh.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fonts.h"
#include "platform/gdi.h"
#include "tests/support/child_process.h"
#include "tests/support/xvfb_child.h"
#include "tests/support/io_test_support.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;

const char* const kInside = "SORVEX_FONT_FALLBACK_CHILD";

std::string Said(const fs::path& log)
{
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The child's start; its outcome is the child's exit status.
TEST(FontFallbackChild, Start)
{
    if (!std::getenv(kInside)) GTEST_SKIP() << "runs as the child of the tests below";
    fs::path folder;
    const int code = StartTestWorkbench("font_fallback", folder);
    if (code == 0) {
        // The menus' font measures as text does.
        const plat::TextMetrics m = plat::font_metrics(plat::stock_font(plat::StockFont::system));
        EXPECT_GT(m.average_width, 0);
        EXPECT_GT(m.height, 0);
        StopTestWorkbench(folder);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    std::exit(HasFailure() ? 100 : code);
}

int StartWithout(const std::vector<std::string>& variables, const fs::path& log)
{
    std::vector<std::string> all = variables;
    all.push_back(std::string(kInside) + "=1");
    ChildProcess child = StartThisTestProgram("FontFallbackChild.Start", all, log.string());
    const int status = child.Wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FontFallback, AStartWithTheFontFolderAbsentDrawsInTheFontFontconfigOffers)
{
    if (!xvfb_child::installed("fc-match")) GTEST_SKIP() << "fontconfig is not installed (scripts/install-deps)";
    iotest::ScratchFolder scratch;
    const fs::path log = scratch / "said.txt";
    EXPECT_EQ(StartWithout({"SORVEX_FONT_DIR=" + (scratch / "no-fonts")}, log), 0) << Said(log);
    const std::string said = Said(log);
    EXPECT_NE(said.find("cannot read the font file " + (scratch / "no-fonts")), std::string::npos) << said;
    EXPECT_NE(said.find("; using /"), std::string::npos) << said;
}

TEST(FontFallback, WithNoFontToBeHadTheStartEndsSayingWhy)
{
    iotest::ScratchFolder scratch;
    const fs::path log = scratch / "said.txt";
    // fontconfig's program is not found on an empty path.
    EXPECT_EQ(StartWithout({"SORVEX_FONT_DIR=" + (scratch / "no-fonts"), "PATH=" + (scratch / "none")},
                           log),
              kExitNoFonts);
    EXPECT_NE(Said(log).find("Cannot read the font files"), std::string::npos) << Said(log);
}

TEST(FontFallback, TheFontFilesLieInTheBuildsFontFolder)
{
    const std::vector<std::string> files = plat::font_files();
    ASSERT_EQ(files.size(), 4u);
    for (const std::string& file : files) EXPECT_TRUE(fs::is_regular_file(file)) << file;
}

}  // namespace
