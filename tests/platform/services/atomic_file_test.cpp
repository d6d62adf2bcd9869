#include "platform/services/atomic_file.h"
#include "tests/platform/services/test_support.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>

namespace {

// A save past the file-size limit, in a child process with the signal's
// default action: 1 when the save failed and the child went on, 0 when it
// claimed success, minus the signal when one ended the child.
int SaveBeyondTheLimitInAChild(const std::string& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 100;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(plat::write_file_atomically(path, std::string(5000, 'x')) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A save past the file-size limit fails like one to a full disk: the program
// is not killed, the old file stays and no scratch file is left.
TEST(WriteFileAtomically, SaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    plat_test::ScratchFolder folder;
    const std::string path = folder / "store";
    plat_test::write_file(path, "old");
    EXPECT_EQ(SaveBeyondTheLimitInAChild(path), 1);
    EXPECT_EQ(plat_test::read_file(path), "old");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"store"});
}

// A save through a symbolic link writes the file it leads to, in that file's
// folder, and leaves the link a link.
TEST(WriteFileAtomically, SaveThroughASymbolicLinkReplacesItsTarget)
{
    plat_test::ScratchFolder folder;
    std::filesystem::create_directories(folder / "data");
    plat_test::write_file(folder / "data/store", "old");
    std::filesystem::create_symlink("data/store", folder / "link");
    std::filesystem::create_symlink(folder / "link", folder / "absolute");
    ASSERT_TRUE(plat::write_file_atomically(folder / "absolute", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "absolute"));
    EXPECT_EQ(plat_test::read_file(folder / "data/store"), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "data"), {}), 1);

    // A link to a file not there yet makes that file.
    std::filesystem::create_symlink("data/new", folder / "dangling");
    ASSERT_TRUE(plat::write_file_atomically(folder / "dangling", "made"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling"));
    EXPECT_EQ(plat_test::read_file(folder / "data/new"), "made");
}

// The stream every writer saves through follows the link the same way.
TEST(AtomicFileStream, StreamThroughASymbolicLinkReplacesItsTarget)
{
    plat_test::ScratchFolder folder;
    plat_test::write_file(folder / "target", "old");
    std::filesystem::create_symlink("target", folder / "link");
    plat::AtomicFileStream stream;
    ASSERT_TRUE(stream.open(folder / "link"));
    std::fputs("new", stream.file());
    ASSERT_TRUE(stream.commit());
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link"));
    EXPECT_EQ(plat_test::read_file(folder / "target"), "new");
}

}  // namespace
