#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/atomic_file.h"
#include "io_test_support.h"

namespace {

using iotest::ReadFile;
using iotest::WriteFile;

int EntriesIn(const std::string& folder)
{
    return std::system(("exit $(ls -A '" + folder + "' | wc -l)").c_str()) >> 8;
}

TEST(AtomicFileStream, ReplacesOnlyOnCommit)
{
    iotest::ScratchFolder folder;
    const std::string path = folder / "net.txt";
    WriteFile(path, "old");
    {
        AtomicFileStream stream;
        ASSERT_EQ(stream.Open(path), 1);
        std::fputs("new text", stream.File());
        std::fflush(stream.File());
        EXPECT_EQ(ReadFile(path), "old");
    }  // dropped without a commit
    EXPECT_EQ(ReadFile(path), "old");

    AtomicFileStream stream;
    ASSERT_EQ(stream.Open(path), 1);
    EXPECT_EQ(stream.Open(path), 0);  // one file at a time
    std::fputs("new text", stream.File());
    EXPECT_EQ(stream.Commit(), 1);
    EXPECT_EQ(ReadFile(path), "new text");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

TEST(AtomicFileStream, ASpoiltContentKeepsTheOldFile)
{
    iotest::ScratchFolder folder;
    const std::string path = folder / "set.bnt";
    WriteFile(path, "old");
    AtomicFileStream stream;
    ASSERT_EQ(stream.Open(path), 1);
    std::fputs("partial", stream.File());
    stream.MarkFailed();
    EXPECT_EQ(stream.Commit(), 0);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

TEST(AtomicFileStream, RefusesDestinationsThatCannotBeReplaced)
{
    iotest::ScratchFolder folder;
    AtomicFileStream stream;
    EXPECT_EQ(stream.Open(folder / "missing/x"), 0);
    EXPECT_EQ(stream.Open(folder.Path()), 0);  // a folder
    EXPECT_EQ(stream.Open(folder.Path() + "/"), 0);
    EXPECT_EQ(stream.Open(""), 0);
}

TEST(AtomicFileStream, PermissionsOfTheReplacedFileAndOfANewOne)
{
    iotest::ScratchFolder folder;
    const std::string path = folder / "shared.txt";
    WriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    AtomicFileStream stream;
    ASSERT_EQ(stream.Open(path), 1);
    ASSERT_EQ(stream.Commit(), 1);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    const mode_t mask = ::umask(022);
    ASSERT_EQ(stream.Open(folder / "new.txt"), 1);
    ASSERT_EQ(stream.Commit(), 1);
    ::umask(mask);
    ASSERT_EQ(::stat((folder / "new.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

} // namespace
