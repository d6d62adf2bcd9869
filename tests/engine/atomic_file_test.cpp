#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

#include "platform/services/atomic_file.h"
#include "tests/support/io_test_support.h"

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
        plat::AtomicFileStream stream;
        ASSERT_EQ(stream.open(path), 1);
        std::fputs("new text", stream.file());
        std::fflush(stream.file());
        EXPECT_EQ(ReadFile(path), "old");
    }  // dropped without a commit
    EXPECT_EQ(ReadFile(path), "old");

    plat::AtomicFileStream stream;
    ASSERT_EQ(stream.open(path), 1);
    EXPECT_EQ(stream.open(path), 0);  // one file at a time
    std::fputs("new text", stream.file());
    EXPECT_EQ(stream.commit(), 1);
    EXPECT_EQ(ReadFile(path), "new text");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

TEST(AtomicFileStream, ASpoiltContentKeepsTheOldFile)
{
    iotest::ScratchFolder folder;
    const std::string path = folder / "set.bnt";
    WriteFile(path, "old");
    plat::AtomicFileStream stream;
    ASSERT_EQ(stream.open(path), 1);
    std::fputs("partial", stream.file());
    stream.mark_failed();
    EXPECT_EQ(stream.commit(), 0);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

TEST(AtomicFileStream, RefusesDestinationsThatCannotBeReplaced)
{
    iotest::ScratchFolder folder;
    plat::AtomicFileStream stream;
    EXPECT_EQ(stream.open(folder / "missing/x"), 0);
    EXPECT_EQ(stream.open(folder.Path()), 0);  // a folder
    EXPECT_EQ(stream.open(folder.Path() + "/"), 0);
    EXPECT_EQ(stream.open(""), 0);
}

// A save never puts a file in the place of a device, pipe or socket, named
// outright or through a link (as root it could replace a device in /dev). A
// pipe stands for them all here: a test must never risk a real device.
TEST(AtomicFileStream, RefusesToReplaceWhatIsNoRegularFile)
{
    iotest::ScratchFolder folder;
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(pipe.c_str(), (folder / "link-to-pipe").c_str()), 0);
    for (const char* name : {"pipe", "link-to-pipe"}) {
        EXPECT_FALSE(plat::write_file_atomically(folder / name, "text")) << name;
        plat::AtomicFileStream stream;
        EXPECT_FALSE(stream.open(folder / name)) << name;
    }
    struct stat info {};
    ASSERT_EQ(::stat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(EntriesIn(folder.Path()), 2);
}

TEST(AtomicFileStream, PermissionsOfTheReplacedFileAndOfANewOne)
{
    iotest::ScratchFolder folder;
    const std::string path = folder / "shared.txt";
    WriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    plat::AtomicFileStream stream;
    ASSERT_EQ(stream.open(path), 1);
    ASSERT_EQ(stream.commit(), 1);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    const mode_t mask = ::umask(022);
    ASSERT_EQ(stream.open(folder / "new.txt"), 1);
    ASSERT_EQ(stream.commit(), 1);
    ::umask(mask);
    ASSERT_EQ(::stat((folder / "new.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// The whole-content writer (registry, window positions, view exports,
// metafiles) is the same stream: the same refusals, the same permissions.
TEST(AtomicFileStream, WholeContentWritesFollowTheSamePolicy)
{
    iotest::ScratchFolder folder;
    const std::string path = folder / "positions.txt";
    WriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_TRUE(plat::write_file_atomically(path, "new", 0600));
    EXPECT_EQ(ReadFile(path), "new");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // the old file's, not the new-file mode

    EXPECT_TRUE(plat::write_file_atomically(folder / "fresh.txt", "x", 0600));
    ASSERT_EQ(::stat((folder / "fresh.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_FALSE(plat::write_file_atomically(folder.Path(), "x"));  // a folder
    EXPECT_FALSE(plat::write_file_atomically(folder / "missing/x", "x"));
    EXPECT_EQ(EntriesIn(folder.Path()), 2);  // no temporary file left behind

    if (::getuid() != 0) {  // root may write a read-only file anyway
        ASSERT_EQ(::chmod(path.c_str(), 0440), 0);
        EXPECT_FALSE(plat::write_file_atomically(path, "newer"));
        plat::AtomicFileStream stream;
        EXPECT_FALSE(stream.open(path));
        EXPECT_EQ(ReadFile(path), "new");
    }
}

}  // namespace

namespace {

// A folder deep enough that a file of `name` in it has a path of `length`
// characters (made of folders of 200 characters and one to make up the rest).
std::string DeepFolderFor(const std::string& root, std::size_t length, const std::string& name)
{
    std::string folder = root;
    const std::size_t want = length - name.size() - 1;
    while (folder.size() + 1 + 200 < want - 10) folder += "/" + std::string(200, 'd');
    folder += "/" + std::string(want - folder.size() - 1, 'e');
    std::filesystem::create_directories(folder);
    return folder;
}

// A target just inside the system's path limit is saved, though a temporary
// name beside it would pass the limit.
TEST(AtomicFileStream, SavesATargetWhosePathIsWithinAFewCharactersOfTheLimit)
{
    iotest::ScratchFolder folder;
    const long limit = ::pathconf(folder.Path().c_str(), _PC_PATH_MAX);  // counts the closing NUL
    ASSERT_GT(limit, 256);
    for (const char* name : {"n.net", "a"}) {
        const std::string path = DeepFolderFor(folder.Path(), static_cast<std::size_t>(limit) - 3, name) + "/" + name;
        ASSERT_EQ(path.size(), static_cast<std::size_t>(limit) - 3);
        WriteFile(path, "old");
        ASSERT_EQ(ReadFile(path), "old") << "the test's own path is valid";
        EXPECT_TRUE(plat::write_file_atomically(path, "new")) << name;
        EXPECT_EQ(ReadFile(path), "new") << name;
        const std::string folderOfPath = path.substr(0, path.rfind('/'));
        EXPECT_EQ(EntriesIn(folderOfPath), 1) << "no temporary file left beside " << name;
        plat::AtomicFileStream stream;
        ASSERT_TRUE(stream.open(path));
        std::fputs("newer", stream.file());
        EXPECT_TRUE(stream.commit());
        EXPECT_EQ(ReadFile(path), "newer");
    }
}

// A target whose path passes the limit could be made relative to its folder
// but never opened by its name again: the save is refused and leaves nothing.
TEST(AtomicFileStream, RefusesATargetWhosePathPassesTheLimit)
{
    iotest::ScratchFolder folder;
    const long limit = ::pathconf(folder.Path().c_str(), _PC_PATH_MAX);  // counts the closing NUL
    ASSERT_GT(limit, 256);
    for (const std::size_t length : {static_cast<std::size_t>(limit), static_cast<std::size_t>(limit) + 2}) {
        const std::string path = DeepFolderFor(folder.Path(), length, "n.net") + "/n.net";
        ASSERT_EQ(path.size(), length);
        EXPECT_FALSE(plat::write_file_atomically(path, "new")) << length;
        plat::AtomicFileStream stream;
        EXPECT_FALSE(stream.open(path)) << length;
        EXPECT_EQ(EntriesIn(path.substr(0, path.rfind('/'))), 0) << "nothing left beside a target of " << length;
    }
}

}  // namespace
