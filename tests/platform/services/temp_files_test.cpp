/*
 * Checks where temporary files are made and how failures show, by pointing TMPDIR at a different
 * place in each test. The service must follow the variable as it is now, because these tests share
 * one process and a folder remembered from an earlier test would be gone. The last test covers
 * reading environment variables on their own.
 */
#include "platform/services/temp_files.h"
#include "platform/services/environment.h"
#include "tests/platform/services/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using plat_test::ScopedEnv;
using plat_test::ScratchFolder;

namespace {

TEST(TempFiles, AreCreatedUniqueAndPrivateInTheTemporaryFolder)
{
    ScratchFolder folder;
    // The trailing slash must be dropped from the folder, or the names below would begin with a
    // double slash before BNT.
    ScopedEnv tmp("TMPDIR", folder.path() + "/");
    std::string dir;
    ASSERT_TRUE(plat::temp_folder(dir));
    EXPECT_EQ(dir, folder.path());

    std::string first, second;
    ASSERT_TRUE(plat::make_temp_file("BNT", first));
    ASSERT_TRUE(plat::make_temp_file("BNT", second));
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        EXPECT_EQ(path.rfind(folder.path() + "/BNT", 0), 0u) << path;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_size, 0);
        // The file already exists, is empty, and may be read and written by its owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

TEST(TempFiles, FailuresAreReported)
{
    ScratchFolder folder;
    // Must be emptied by the failed call, so that a caller cannot go on with an old name.
    std::string path = "stale";
    {
        ScopedEnv tmp("TMPDIR", folder / "missing");
        std::string dir;
        EXPECT_FALSE(plat::temp_folder(dir));
        EXPECT_FALSE(plat::make_temp_file("BNT", path));
        EXPECT_EQ(path, "");
    }
    ScopedEnv tmp("TMPDIR", folder.path());
    // The folder is good this time; the prefix is refused because its slash would lead out of it.
    EXPECT_FALSE(plat::make_temp_file("../BNT", path));
    plat_test::write_file(folder / "file", "x");
    ScopedEnv not_a_folder("TMPDIR", folder / "file");
    EXPECT_FALSE(plat::make_temp_file("BNT", path));
}

TEST(TempFiles, ARelativeTmpdirGivesAbsoluteNames)
{
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "tmp");
    plat_test::ScopedCurrentFolder here(folder.path());
    // A name that stayed relative would point elsewhere once the current folder changed.
    ScopedEnv tmp("TMPDIR", "tmp");
    std::string path;
    ASSERT_TRUE(plat::make_temp_file("nnt", path));
    EXPECT_EQ(path.rfind(std::filesystem::current_path().string() + "/tmp/nnt", 0), 0u) << path;
}

TEST(TempFiles, WithoutTmpdirTheSystemFolderIsUsed)
{
    ScopedEnv tmp("TMPDIR", nullptr);
    std::string dir;
    ASSERT_TRUE(plat::temp_folder(dir));
    EXPECT_EQ(dir, "/tmp");
}

TEST(Environment, UnsetVariablesAreEmpty)
{
    ScopedEnv set("SORVEX_TEST_VALUE", "a b=c");
    ScopedEnv unset("SORVEX_TEST_UNSET", nullptr);
    EXPECT_EQ(plat::env_value("SORVEX_TEST_VALUE"), "a b=c");
    EXPECT_EQ(plat::env_value("SORVEX_TEST_UNSET"), "");
}

}  // namespace
