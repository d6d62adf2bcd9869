/*
 * Checks the order in which OpenSearchedFile looks for a file: the name as given, then the user
 * folder, then the system folder. The fixture puts different text in same-named files, so the
 * content read back reveals which copy was opened. The folders are passed through environment
 * variables set for the length of a test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdio>
#include <string>

#include "engine/core/search_path.h"
#include "tests/support/io_test_support.h"

namespace {

// What the opened file holds, "" when none was opened.
std::string OpenedContent(const char* name)
{
    std::FILE* file = OpenSearchedFile(name);
    if (!file) return "";
    char line[64] = {};
    if (!std::fgets(line, sizeof line, file)) line[0] = '\0';
    std::fclose(file);
    return line;
}

class SearchPath : public ::testing::Test {
protected:
    // Must be declared before user and sys, whose initialisers use it.
    iotest::ScratchFolder folder;
    std::string user = folder / "user";
    std::string sys = folder / "sys";
    void SetUp() override
    {
        ::mkdir(user.c_str(), 0700);
        ::mkdir(sys.c_str(), 0700);
        // One file exists only in the system folder, to show the fall-through; the other is in
        // both, to show precedence.
        iotest::WriteFile(sys + "/only-sys.lay", "system copy");
        iotest::WriteFile(sys + "/both.lay", "system copy");
        iotest::WriteFile(user + "/both.lay", "user copy");
    }
};

TEST_F(SearchPath, TriesTheNameThenTheUserThenTheSystemFolder)
{
    iotest::ScopedEnv u("SORVEX_USERDIR", user);
    iotest::ScopedEnv s("SORVEX_SYSDIR", sys);
    EXPECT_EQ(OpenedContent("only-sys.lay"), "system copy");
    EXPECT_EQ(OpenedContent("both.lay"), "user copy");
    EXPECT_EQ(OpenedContent((sys + "/both.lay").c_str()), "system copy");  // as given first
    EXPECT_EQ(OpenedContent("nowhere.lay"), "");
    EXPECT_EQ(OpenSearchedFile(nullptr), nullptr);
}

TEST_F(SearchPath, UnsetOrEmptyFoldersAreSkipped)
{
    iotest::ScopedEnv u("SORVEX_USERDIR", "");
    iotest::ScopedEnv s("SORVEX_SYSDIR", std::nullopt);
    EXPECT_EQ(OpenedContent("both.lay"), "");
    // Only the system folder is set now; the empty user folder must not stop the search from
    // reaching it.
    iotest::ScopedEnv s2("SORVEX_SYSDIR", sys);
    EXPECT_EQ(OpenedContent("both.lay"), "system copy");
}

}  // namespace
