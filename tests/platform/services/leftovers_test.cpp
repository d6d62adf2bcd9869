// What a killed save or a killed session leaves behind (a partial save beside
// its target, working files in the temporary folder) is swept up later: only
// names of the program's own pattern, older than a day and open in no
// session, ever go.
#include "platform/services/atomic_file.h"
#include "platform/services/temp_files.h"
#include "tests/platform/services/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

using plat_test::ScopedEnv;
using plat_test::ScratchFolder;

namespace {

constexpr long kDay = 24L * 60 * 60;

// Gives the file (or folder) a last change that many seconds ago.
void Age(const std::string& path, long seconds)
{
    timespec times[2] = {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

bool Has(const ScratchFolder& folder, const std::string& name)
{
    const auto names = folder.entries();
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct Leftover {
    const char* name;
    long age;
    bool folder;  // a folder of that name rather than a file
    bool goes;
};

void Plant(const ScratchFolder& folder, const Leftover& c)
{
    const std::string path = folder / c.name;
    if (c.folder) ASSERT_TRUE(std::filesystem::create_directory(path));
    else plat_test::write_file(path, "partial");
    Age(path, c.age);
}

TEST(Leftovers, ASaveSweepsOnlyStalePartialSavesOfItsOwnPattern)
{
    ScratchFolder folder;
    const Leftover cases[] = {
        {".sorvex-save-Ab12Cd", 2 * kDay, false, true},
        {".sorvex-save-zzzzzz", kDay + 60, false, true},
        {".sorvex-save-Young1", kDay - 600, false, false},  // a save may still be under way
        {".sorvex-save-Ab12C", 2 * kDay, false, false},     // not the pattern's length
        {".sorvex-save-Ab12Cd.net", 2 * kDay, false, false},
        {".sorvex-save-Ab-2Cd", 2 * kDay, false, false},  // not a character the pattern uses
        {"sorvex-save-Ab12Cd", 2 * kDay, false, false},   // not hidden: the user's
        {".sorvex-save-Folder", 2 * kDay, true, false},
        {"notes.txt", 2 * kDay, false, false},
    };
    for (const Leftover& c : cases) Plant(folder, c);
    // A save of another session in progress: its partial file is open, however old.
    plat::AtomicFileStream busy;
    ASSERT_TRUE(busy.open(folder / "busy.net"));
    std::string busyTemp;
    for (const std::string& name : folder.entries())
        if (name.rfind(".sorvex-save-", 0) == 0 &&
            std::none_of(std::begin(cases), std::end(cases), [&](const Leftover& c) { return name == c.name; }))
            busyTemp = name;
    ASSERT_FALSE(busyTemp.empty());
    Age(folder / busyTemp, 3 * kDay);

    ASSERT_TRUE(plat::write_file_atomically(folder / "target.net", "whole"));
    for (const Leftover& c : cases) EXPECT_EQ(Has(folder, c.name), !c.goes) << c.name;
    EXPECT_TRUE(Has(folder, busyTemp));
    EXPECT_TRUE(busy.commit());
    EXPECT_EQ(plat_test::read_file(folder / "busy.net"), "");
    EXPECT_EQ(plat_test::read_file(folder / "target.net"), "whole");
}

TEST(Leftovers, TheTemporaryFolderLosesAKilledSessionsWorkingFilesButNotALiveOnes)
{
    ScratchFolder folder;
    ScopedEnv tmp("TMPDIR", folder.path());
    const Leftover cases[] = {
        {"BNTq1W2e3", 2 * kDay, false, true},
        {"nntR4t5Y6", 2 * kDay, false, true},
        {"BNTyoung1", kDay - 600, false, false},
        {"BNTq1W2e", 2 * kDay, false, false},
        {"BNTq1W2e3.bak", 2 * kDay, false, false},
        {"bntq1W2e3", 2 * kDay, false, false},  // names are matched as they are made
        {"XYZq1W2e3", 2 * kDay, false, false},
        {"BNTfolder", 2 * kDay, true, false},
    };
    for (const Leftover& c : cases) Plant(folder, c);
    // This session's own working file stays however old it is.
    std::string live;
    ASSERT_TRUE(plat::make_temp_file("BNT", live));
    Age(live, 3 * kDay);

    plat::remove_stale_temp_files("BNT");
    plat::remove_stale_temp_files("nnt");
    for (const Leftover& c : cases) EXPECT_EQ(Has(folder, c.name), !c.goes) << c.name;
    EXPECT_TRUE(std::filesystem::exists(live));
}

// A working file is made anew under its name whenever its user starts
// afresh (a save replaces it, or it is removed and written again): the
// session holds the new file as it did the first, so no sweep takes it.
TEST(Leftovers, AWorkingFileMadeAnewUnderItsNameStaysHeld)
{
    ScratchFolder folder;
    ScopedEnv tmp("TMPDIR", folder.path());
    struct Anew {
        const char* how;
        bool removedFirst;
        int times;
    };
    const Anew ways[] = {{"replaced by a save", false, 1}, {"removed, then saved", true, 1}, {"replaced thrice", false, 3}};
    for (const Anew& way : ways) {
        SCOPED_TRACE(way.how);
        std::string live;
        ASSERT_TRUE(plat::make_temp_file("BNT", live));
        for (int i = 0; i < way.times; ++i) {
            if (way.removedFirst) {
                ASSERT_EQ(std::remove(live.c_str()), 0);
            }
            ASSERT_TRUE(plat::write_file_atomically(live, "networks " + std::to_string(i)));
        }
        // Another working file made meanwhile lets go of removed files only.
        std::string other;
        ASSERT_TRUE(plat::make_temp_file("BNT", other));
        Age(live, 2 * kDay);
        plat::remove_stale_temp_files("BNT");
        EXPECT_EQ(plat_test::read_file(live), "networks " + std::to_string(way.times - 1));
    }
    // A file that was not made as a working file is not held by a save.
    const std::string plain = folder / "BNTplain1";
    ASSERT_TRUE(plat::write_file_atomically(plain, "x"));
    Age(plain, 2 * kDay);
    plat::remove_stale_temp_files("BNT");
    EXPECT_FALSE(Has(folder, "BNTplain1"));
}

}  // namespace
