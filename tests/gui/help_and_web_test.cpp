/*
 * Checks how a browser's command line and a web address become an argument list, and how the help
 * commands find their file or report that it cannot be read. The help tests share a fixture with a
 * scratch folder: each sets gProgramDir, passes it to KagSetHelpFileName, calls a help command and
 * reads plat::help_state(). The current folder and the help globals belong to the whole process,
 * so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/help_commands.h"
#include "gui/shell_globals.h"
#include "gui/web_page.h"
#include "platform/dialogs/help_window.h"
#include "platform/dialogs/message_box.h"
#include "platform/services/help.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using Words = std::vector<std::string>;

TEST(BrowserCommand, CutsAtThePlaceholderAndKeepsTheAddressOneWord)
{
    const std::string address = "https://x.example/a b;$(rm -rf ~)";
    struct Case {
        const char* line;
        Words argv;
    };
    // Everything from %1 on is dropped, so --tail vanishes; without %1 the address is added last.
    // A line that leaves no program word gives an empty list, not the address alone.
    const Case cases[] = {
        {"\"/opt/web browser/run\" -new \"%1\"", {"/opt/web browser/run", "-new", address}},
        {"/usr/bin/browse %1 --tail", {"/usr/bin/browse", address}},
        {"/usr/bin/browse", {"/usr/bin/browse", address}},
        {"  browse   -a\t-b  ", {"browse", "-a", "-b", address}},
        {"", {}},
        {"\"%1\"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(BrowserCommandFor(c.line, address), c.argv) << c.line;
}

class HelpCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        pt::reset();
        plat::help_window_connect({});
        folder = fs::temp_directory_path() / ("sorvex-help-" + std::to_string(getpid()));
        fs::create_directories(folder / "elsewhere");
        before = fs::current_path();
    }
    void TearDown() override
    {
        // Leaves the scratch folder before it is removed, since a test may have made it the
        // current one.
        fs::current_path(before);
        gProgramDir.clear();
        KagSetHelpFileName("");
        std::error_code ec;
        fs::remove_all(folder, ec);
        plat::close_screen();  // later tests without a screen expect their messages in the sink
    }
    void WriteHelp(const fs::path& where)
    {
        std::FILE* f = std::fopen((where / "qnn.hlp").c_str(), "wb");
        std::fputs("# Sorvex v1.0 help\n@topic 1 Contents\nThe contents.\n@topic 88 Glossary\nWords.\n", f);
        std::fclose(f);
    }
    fs::path folder, before;
};

TEST_F(HelpCalls, TheTopicComesFromTheProgramFolderAndTheCurrentFolderStays)
{
    WriteHelp(folder);
    gProgramDir = folder.string();
    KagSetHelpFileName(gProgramDir);
    // No help file lies here, so only the name built from gProgramDir can find it.
    fs::current_path(folder / "elsewhere");
    HelpGlossary(nullptr);
    EXPECT_EQ(fs::current_path(), folder / "elsewhere");
    EXPECT_TRUE(plat::help_state().open);
    EXPECT_EQ(plat::help_state().topic, kGlossaryTopic);
}

TEST_F(HelpCalls, WithoutAProgramFolderTheBareNameIsReadFromTheCurrentFolder)
{
    WriteHelp(folder / "elsewhere");
    gProgramDir.clear();
    KagSetHelpFileName(gProgramDir);
    EXPECT_EQ(gHelpFile, "qnn.hlp");
    // Changed after the name is set: the bare name is resolved when help opens.
    fs::current_path(folder / "elsewhere");
    HelpContents(nullptr);
    EXPECT_EQ(fs::current_path(), folder / "elsewhere");
    EXPECT_TRUE(plat::help_state().open);
    EXPECT_EQ(plat::help_state().topic, 1);
}

TEST_F(HelpCalls, AHelpFileThatCannotBeReadSaysSoInABox)
{
    gProgramDir = (folder / "elsewhere").string();  // no help file there
    KagSetHelpFileName(gProgramDir);
    int boxes = 0;
    // Queued before the call, because the box is modal and HelpOnHelp waits for its answer.
    pt::answer_modal([&](plat::Window box) {
        ++boxes;
        pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
    });
    HelpOnHelp(nullptr);
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(plat::help_state().open);
}

}  // namespace
