// Saves past the file-size limit and through symbolic links.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "engine/atomic_file.h"
#include "tests/engine/io_test_support.h"

namespace {

using iotest::ReadFile;
using iotest::WriteFile;

int EntriesIn(const std::string& folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

int SaveText(const std::string& path, const std::string& text)
{
    AtomicFileStream stream;
    if (!stream.Open(path)) return 0;
    std::fwrite(text.data(), 1, text.size(), stream.File());
    return stream.Commit();
}

// A save past the file-size limit, in a child process with the signal's
// default action: the save fails and the program goes on (1 = failed
// cleanly, 0 = the save claimed success; a kill shows as a signal).
int SaveBeyondTheLimitInAChild(const std::string& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 100;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(SaveText(path, std::string(5000, 'x')) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

} // namespace

// A save past the file-size limit fails like one to a full disk: the program
// is not killed, the old file stays and no scratch file is left.
TEST(AtomicFileStream, SaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    iotest::ScratchFolder folder;
    const std::string path = folder / "big.txt";
    WriteFile(path, "old");
    EXPECT_EQ(SaveBeyondTheLimitInAChild(path), 1);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

// A save through a symbolic link writes the file it leads to, in that file's
// folder, and leaves the link a link.
TEST(AtomicFileStream, SaveThroughASymbolicLinkReplacesItsTarget)
{
    iotest::ScratchFolder folder;
    std::filesystem::create_directories(folder / "data");
    WriteFile(folder / "data/set.txt", "old");
    std::filesystem::create_symlink("data/set.txt", folder / "link.txt");
    std::filesystem::create_symlink("link.txt", folder / "link2.txt");
    std::filesystem::create_symlink("data/new.txt", folder / "dangling.txt");
    ASSERT_EQ(SaveText(folder / "link2.txt", "new"), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link2.txt"));
    EXPECT_EQ(ReadFile(folder / "data/set.txt"), "new");
    ASSERT_EQ(SaveText(folder / "dangling.txt", "made"), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.txt"));
    EXPECT_EQ(ReadFile(folder / "data/new.txt"), "made");
    EXPECT_EQ(EntriesIn(folder / "data"), 2);
}
