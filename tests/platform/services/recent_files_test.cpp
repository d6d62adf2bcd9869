// The desktop's recently used files: the program's files join the list in
// the user's data folder, private to the user; other programs' entries stay
// as they were, a file used again is brought up to date rather than listed
// twice, and a file that is no such list is never rewritten.
#include "platform/services/recent_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "tests/support/io_test_support.h"

namespace {

// The order of the members matters: the folder must exist before the paths built from it. The data
// folder is only named here, not created, so a test that needs it beforehand makes it itself.
struct RecentFiles : ::testing::Test {
    iotest::ScratchFolder scratch;
    iotest::ScopedEnv data{"XDG_DATA_HOME", scratch / "data/share"};
    std::string list = scratch / "data/share/recently-used.xbel";
};

// Counts occurrences that do not overlap, stepping past each match: "aaaa" holds "aa" twice. The
// part must not be empty, since the search would then never move on.
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
    return n;
}

TEST_F(RecentFiles, AFreshListIsMadeInTheUsersPrivateDataFolder)
{
    EXPECT_EQ(plat::recent_files_path(), list);
    ASSERT_TRUE(plat::note_recent_file("/data/iris & co.pat", "text/x-sorvex-patterns"));
    const std::string text = iotest::ReadFile(list);
    EXPECT_NE(text.find("<xbel version=\"1.0\""), std::string::npos) << text;
    // In the address the space becomes %20 and the ampersand %26, so no bare & is left to upset
    // the XML.
    EXPECT_NE(text.find("href=\"file:///data/iris%20%26%20co.pat\""), std::string::npos) << text;
    EXPECT_NE(text.find("<mime:mime-type type=\"text/x-sorvex-patterns\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<bookmark:application name=\"sorvex\" exec=\"&apos;sorvex %u&apos;\""), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(list.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // This parent folder did not exist before the call either, so its mode shows how missing
    // folders are made.
    ASSERT_EQ(::stat((scratch / "data").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RecentFiles, OtherProgramsEntriesStayAndAFileUsedAgainIsListedOnce)
{
    // The fixed 2020 times and the count of 3 make it visible which parts of the foreign entry are
    // changed later.
    const std::string others =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
        "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <bookmark href=\"file:///home/u/letter.txt\" added=\"2020-01-01T00:00:00Z\" "
        "modified=\"2020-01-01T00:00:00Z\" visited=\"2020-01-01T00:00:00Z\">\n"
        "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>\n"
        "      <bookmark:applications>\n"
        "        <bookmark:application name=\"editor\" exec=\"&apos;editor %u&apos;\" "
        "modified=\"2020-01-01T00:00:00Z\" count=\"3\"/>\n"
        "      </bookmark:applications></metadata></info>\n"
        "  </bookmark>\n"
        "</xbel>\n";
    // mkdir makes one level at a time, so the parent comes first.
    ASSERT_EQ(::mkdir((scratch / "data").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((scratch / "data/share").c_str(), 0700), 0);
    iotest::WriteFile(list, others);
    ASSERT_TRUE(plat::note_recent_file("/d/a.net", "text/x-sorvex-network"));
    ASSERT_TRUE(plat::note_recent_file("/d/a.net", "text/x-sorvex-network"));
    // The other program's file, opened here too: its entry gains ours.
    ASSERT_TRUE(plat::note_recent_file("/home/u/letter.txt", "text/plain"));
    const std::string text = iotest::ReadFile(list);
    EXPECT_EQ(Count(text, "href=\"file:///d/a.net\""), 1) << text;
    EXPECT_EQ(Count(text, "href=\"file:///home/u/letter.txt\""), 1) << text;
    // The editor's own record inside the shared entry keeps its time and its count.
    EXPECT_NE(text.find("name=\"editor\" exec=\"&apos;editor %u&apos;\" modified=\"2020-01-01T00:00:00Z\" count=\"3\""),
              std::string::npos)
        << text;
    // One record belongs to a.net and one to the letter; a third would mean that the second use of
    // a.net was added instead of merged.
    EXPECT_EQ(Count(text, "<bookmark:application name=\"sorvex\""), 2) << text;
    // Comes from noting a.net twice; the editor's count is 3 and cannot match.
    EXPECT_NE(text.find("count=\"2\""), std::string::npos) << text;
    // Only the letter's bookmark had these two attributes side by side; the editor's record has no
    // "added", so its unchanged time does not match.
    EXPECT_EQ(text.find("added=\"2020-01-01T00:00:00Z\" modified=\"2020-01-01T00:00:00Z\""), std::string::npos)
        << "the letter's times are brought up to now: " << text;
}

TEST_F(RecentFiles, AFileThatIsNoSuchListIsLeftAlone)
{
    ASSERT_EQ(::mkdir((scratch / "data").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((scratch / "data/share").c_str(), 0700), 0);
    iotest::WriteFile(list, "not a list\n");
    // The refusal is reported, and the comparison below covers the whole content, so even an
    // addition at the end would be noticed.
    EXPECT_FALSE(plat::note_recent_file("/d/a.pat", "text/x-sorvex-patterns"));
    EXPECT_EQ(iotest::ReadFile(list), "not a list\n");
}

}  // namespace
