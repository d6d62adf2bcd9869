// Two tool buttons of one name in a layout file: each click opens the
// window its own record names, not the first record's.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "gui/window_list.h"
#include "tests/support/test_workbench.h"

namespace {

namespace pt = plat::testing;

// Writes a layout file with two windows and two tool_ga records, starts the workbench on it and
// clicks each button in turn. The buttons share a name and differ only in their prompt, so a
// lookup by name could not tell them apart. The test therefore holds the records themselves and
// checks which window each click leaves open.
TEST(ToolRecordPrompt, EachButtonRunsThePromptOfItsOwnRecord)
{
    std::filesystem::path folder;
    PrepareTestProgramFolder("sorvex-tool-prompt-", folder);
    {
        std::FILE* f = std::fopen((folder / "two-tools.lay").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("# Sorvex v2.1 layout\n"
                   "define epochs\n menu \"&Only/&First...\"\n window \"First\"\n window_type 0\n"
                   " prompt \"&Epochs\"\n left 20\n bottom 20\n width 80\nenddefine\n"
                   "define stop_error_window\n menu \"&Only/&Second...\"\n window \"Second\"\n window_type 0\n"
                   " prompt \"&Window\"\n left 20\n bottom 20\n width 80\nenddefine\n"
                   "define tool_ga\n prompt \"&Only/&First...\"\n left 10\n bottom 26\n width 24\n height 24\nenddefine\n"
                   "define tool_ga\n prompt \"&Only/&Second...\"\n left 40\n bottom 26\n width 24\n height 24\nenddefine\n",
                   f);
        std::fclose(f);
    }
    pt::reset({1024, 768});
    // Kept in a variable, as a failed ASSERT returns at once and must not do so before the Stop
    // guard exists.
    const int started = KagStartUp("config two-tools.lay");
    // The workbench stops however the test ends, so that no window of it meets the next test.
    struct Stop {
        const std::filesystem::path& folder;
        ~Stop() { StopTestWorkbench(folder); }
    } stop{folder};
    ASSERT_EQ(started, 0);
    DriveWorkbench();
    std::vector<KagParameter*> tools;
    for (const auto& r : gKagParameters)
        if (r->binding && std::string(r->binding->name) == "tool_ga") tools.push_back(r.get());
    ASSERT_EQ(tools.size(), 2u);
    // The later record goes first: were the name resolved to the first match, this click would
    // open First and fail at once.
    const struct {
        int tool;
        const char* window;
    } clicks[] = {{1, "&Only/&Second..."}, {0, "&Only/&First..."}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(plat::is_window(tools[std::size_t(c.tool)]->control));
        // Both windows are closed before each click, so a window found afterwards was opened by
        // that click.
        for (const char* w : {"&Only/&First...", "&Only/&Second..."})
            if (plat::Window open = KagWindowHandleByName(w)) KagCloseWindow(open);
        DriveWorkbench();
        pt::click(tools[std::size_t(c.tool)]->control, {12, 12});
        DriveWorkbench();
        EXPECT_TRUE(KagWindowHandleByName(c.window)) << "the clicked record's window opened";
    }
}

}  // namespace
