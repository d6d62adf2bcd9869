#include "platform/services/programs.h"
#include "tests/platform/services/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>

using plat_test::ScopedEnv;
using plat_test::ScratchFolder;

namespace {

// A program that writes each of its arguments followed by a NUL byte.
constexpr const char* kRecordArgs = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\000' \"$a\"; done\n";

void write_program(const std::string& path, const std::string& text)
{
    plat_test::write_file(path, text);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Each argument ends with a NUL, so empty ones survive: "a\0\0" gives "a" and "". Anything after
// the last NUL is dropped.
std::vector<std::string> split_at_nul(const std::string& text)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0, end;
    while ((end = text.find('\0', start)) != std::string::npos) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

class ProgramsTest : public ::testing::Test {
protected:
    ScratchFolder folder;

    // Runs the program with its output into a file and gives that output.
    std::string run(const std::vector<std::string>& argv, plat::ProgramStart how = {})
    {
        const std::string out = folder / "output";
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // The checks here are EXPECT and not ASSERT because ASSERT returns without a value, which
        // a function returning a string does not allow.
        EXPECT_GE(fd, 0);
        how.output_fd = fd;
        pid_t pid = 0;
        const bool started = plat::start_program(argv, how, &pid);
        ::close(fd);
        EXPECT_TRUE(started);
        // Starts as a failure, so a program that never ran cannot pass the check for 0 below.
        int status = -1;
        if (started) {
            EXPECT_TRUE(plat::wait_program(pid, status));
        }
        EXPECT_EQ(status, 0);
        return plat_test::read_file(out);
    }
};

TEST_F(ProgramsTest, ArgumentsReachTheProgramVerbatim)
{
    const std::string program = folder / "record args";
    write_program(program, kRecordArgs);
    // Each of these would be changed, split, run or lost if a shell were to read the command line.
    const std::vector<std::string> args = {
        "two words", "$(touch pwned)", "`id`", "a;b|c&d", "> out",        "'quoted' \"double\"",
        "*",         "line\nbreak",    "",     "-n",      "\\back\\slash"};
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(split_at_nul(run(argv)), args);
    // Had the substitution been run, the file would appear in the working folder of the test or of
    // the program, so two places are checked.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST_F(ProgramsTest, TheProgramRunsInTheFolderAsked)
{
    std::filesystem::create_directory(folder / "work dir");
    plat::ProgramStart how;
    how.folder = folder / "work dir";
    // The expected path is made canonical because the scratch folder may itself lie behind a
    // symbolic link, which pwd resolves.
    EXPECT_EQ(run({"pwd"}, how), std::filesystem::canonical(folder / "work dir").string() + "\n");
}

TEST_F(ProgramsTest, ProgramsThatCannotStartAreReported)
{
    EXPECT_FALSE(plat::start_program({folder / "missing"}));
    EXPECT_FALSE(plat::start_program({"sorvex-no-such-program"}));
    plat_test::write_file(folder / "not executable", "#!/bin/sh\n");
    EXPECT_FALSE(plat::start_program({folder / "not executable"}));
    EXPECT_FALSE(plat::start_program({}));
    // Program arguments end at their first NUL, so this one would arrive cut to "nul"; it is
    // refused instead.
    EXPECT_FALSE(plat::start_program({"echo", std::string("nul\0inside", 10)}));
    plat::ProgramStart how;
    how.folder = folder / "no such folder";
    // The program itself exists, so the failure can come from the folder alone.
    EXPECT_FALSE(plat::start_program({"true"}, how));
}

TEST_F(ProgramsTest, ExitCodesAreCollected)
{
    pid_t pid = 0;
    ASSERT_TRUE(plat::start_program({"sh", "-c", "exit 7"}, {}, &pid));
    int status = 0;
    ASSERT_TRUE(plat::wait_program(pid, status));
    EXPECT_EQ(status, 7);
    // An ended program can be waited for once; its process is already collected here.
    EXPECT_FALSE(plat::wait_program(pid, status));
}

class OpenDocumentTest : public ProgramsTest {
protected:
    // A stand-in for xdg-open on PATH that records its arguments and ends with the code given.
    void install_opener(int code)
    {
        // The script writes beside itself, to its own path plus ".args", and starts that file anew
        // on each run, so opened() gives the latest call.
        write_program(folder / "xdg-open",
                      "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\000' \"$a\"; done > \"$0.args\"\nexit " +
                          std::to_string(code) + "\n");
    }
    std::vector<std::string> opened() { return split_at_nul(plat_test::read_file(folder / "xdg-open.args")); }
    ScopedEnv path{"PATH", folder.path() + ":/usr/bin:/bin"};
};

TEST_F(OpenDocumentTest, PassesTheDocumentAsOneArgument)
{
    install_opener(0);
    EXPECT_TRUE(plat::open_document("https://example.org/a b?x=1&y=$(id)"));
    EXPECT_EQ(opened(), std::vector<std::string>{"https://example.org/a b?x=1&y=$(id)"});
    EXPECT_TRUE(plat::open_document("-report.txt"));
    // The added "./" keeps a name with a leading dash from being taken for an option.
    EXPECT_EQ(opened(), std::vector<std::string>{"./-report.txt"});
}

TEST_F(OpenDocumentTest, FailureAndAbsenceOfTheOpenerAreReported)
{
    install_opener(3);  // xdg-open's code when no program can open the document
    EXPECT_FALSE(plat::open_document("page.htm"));
    std::filesystem::remove(folder / "xdg-open");
    // Without the system folders on PATH, an installed xdg-open cannot step in for the removed
    // one.
    ScopedEnv bare("PATH", folder.path());
    EXPECT_FALSE(plat::open_document("page.htm"));
    EXPECT_FALSE(plat::open_document(""));
}

}  // namespace
