/*
 * Makes temporary files under different TMPDIR settings and checks their names, their permissions
 * and the result on failure. The environment variable is replaced for the length of one test
 * through ScopedEnv.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/core/temp_files.h"
#include "tests/support/io_test_support.h"

namespace {

TEST(TempFiles, MadeInTheTemporaryFolderAndCreated)
{
    iotest::ScratchFolder folder;
    iotest::ScopedEnv tmp("TMPDIR", folder.Path());
    std::string first, second;
    ASSERT_EQ(MakeTempFileName(first, "txt"), 1);
    ASSERT_EQ(MakeTempFileName(second, "txt"), 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(folder.Path() + "/nnt", 0), 0u) << first;
    struct stat info {};
    ASSERT_EQ(::stat(first.c_str(), &info), 0);  // the name is taken: the file exists
    EXPECT_EQ(info.st_size, 0);
    // The mask 0077 covers the group and other bits, so one of them being set fails the test.
    EXPECT_EQ(info.st_mode & 0077, 0u);  // for the owner only
}

TEST(TempFiles, FallsBackToTmp)
{
    iotest::ScopedEnv empty("TMPDIR", "");
    std::string name;
    ASSERT_EQ(MakeTempFileName(name, nullptr), 1);
    EXPECT_EQ(name.rfind("/tmp/nnt", 0), 0u);
    // Nothing else removes a file made in /tmp itself.
    std::remove(name.c_str());
}

TEST(TempFiles, AFolderThatCannotTakeFilesIsAFailure)
{
    iotest::ScopedEnv tmp("TMPDIR", "/nonexistent-sorvex-folder");
    // The old text shows that a failure clears the name instead of leaving it.
    std::string name = "stale";
    EXPECT_EQ(MakeTempFileName(name, "txt"), 0);
    EXPECT_EQ(name, "");
}

}  // namespace
