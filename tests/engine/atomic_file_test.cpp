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

TEST(AtomicFileWriter, ReplacesOnlyOnCommit)
{
    iotest::ScratchFolder folder;
    const std::string path = folder / "net.txt";
    WriteFile(path, "old");
    {
        AtomicFileWriter writer;
        ASSERT_EQ(writer.Open(path), 1);
        EXPECT_EQ(writer.Write("new text"), 1);
        EXPECT_EQ(ReadFile(path), "old");
    }  // dropped without a commit
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);

    AtomicFileWriter writer;
    ASSERT_EQ(writer.Open(path), 1);
    EXPECT_EQ(writer.Open(path), 0);  // one file at a time
    std::fputs("via the stream", writer.File());
    EXPECT_EQ(writer.Commit(), 1);
    EXPECT_EQ(ReadFile(path), "via the stream");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

TEST(AtomicFileWriter, AFailedWriteKeepsTheOldFile)
{
    iotest::ScratchFolder folder;
    const std::string path = folder / "set.bnt";
    WriteFile(path, "old");
    AtomicFileWriter writer;
    ASSERT_EQ(writer.Open(path), 1);
    writer.Write("partial");
    writer.MarkFailed();
    EXPECT_EQ(writer.Write("more"), 0);
    EXPECT_EQ(writer.Commit(), 0);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
    EXPECT_EQ(writer.Open(folder / "missing/x"), 0);
}

TEST(AtomicFileWriter, KeepsTheReplacedFilesPermissions)
{
    iotest::ScratchFolder folder;
    const std::string path = folder / "shared.txt";
    WriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    AtomicFileWriter writer;
    ASSERT_EQ(writer.Open(path), 1);
    writer.Write("new");
    ASSERT_EQ(writer.Commit(), 1);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

} // namespace
