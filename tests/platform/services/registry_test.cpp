/*
 * Exercises a registry whose store is a plain text file: a title line, then one line per setting
 * with root word, key path and value parted by tabs. The fixture tests point SORVEX_REGISTRY at a
 * file in a fresh scratch folder, then compare what reads return with the bytes on disk. The path
 * tests set the environment themselves, and the last test covers escaping with no store at all.
 * Environment, current folder and file size limit belong to the whole process, so these tests must
 * not run side by side in threads.
 */
#include "platform/services/registry.h"
#include "platform/services/registry_format.h"
#include "tests/platform/services/test_support.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

using plat::RegistryRoot;
using plat_test::ScopedEnv;
using plat_test::ScratchFolder;

namespace {

constexpr RegistryRoot kClasses = RegistryRoot::ClassesRoot;
constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;

// The order of the members matters: the path in store is built from folder, and env takes that
// path. Destruction runs the other way, so the variable is restored before the folder is removed.
// No store file exists until a test writes one.
class RegistryTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string store = folder / "registry";
    ScopedEnv env{"SORVEX_REGISTRY", store};
};

TEST_F(RegistryTest, MissingStoreAndKeysGiveEmptyValues)
{
    // Starts non-empty to show that a failed read clears the output instead of leaving the
    // caller's old text.
    std::string value = "old";
    EXPECT_FALSE(plat::registry_read_default(kClasses, "Software\\Sorvex\\LongVarMess", value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(plat::registry_read_string(kUser, "Software\\Sorvex\\StartupDir"), "");

    // From here the store exists but lacks the key asked for, which must look the same to a reader
    // as having no store.
    ASSERT_TRUE(plat::registry_write_string(kClasses, "Software\\Sorvex\\ColorUnits", "off"));
    EXPECT_EQ(plat::registry_read_string(kClasses, "Software\\Sorvex\\DetailShown"), "");
    EXPECT_FALSE(plat::registry_read_default(kClasses, "Software\\Sorvex\\DetailShown", value));
}

TEST_F(RegistryTest, ValuesRoundTripAndRootsAreApart)
{
    ASSERT_TRUE(plat::registry_write_string(kClasses, "Software\\Sorvex\\LongVarMess", "off"));
    ASSERT_TRUE(plat::registry_write_string(kClasses, "QUANTIVERA\\IniDir", "/opt/qva"));
    ASSERT_TRUE(plat::registry_write_string(kUser, "Software\\Sorvex\\StartupDir", "/home/ann/my data"));
    // Writes the first key a second time. The new value has to replace the old line where it
    // stands, which the file comparison below shows: LongVarMess stays first although it was
    // written last.
    ASSERT_TRUE(plat::registry_write_string(kClasses, "Software\\Sorvex\\LongVarMess", "on"));

    EXPECT_EQ(plat::registry_read_string(kClasses, "Software\\Sorvex\\LongVarMess"), "on");
    EXPECT_EQ(plat::registry_read_string(kClasses, "QUANTIVERA\\IniDir"), "/opt/qva");
    EXPECT_EQ(plat::registry_read_string(kUser, "Software\\Sorvex\\StartupDir"), "/home/ann/my data");
    // A key written under one root must not be found under the other, so each of these two reads
    // swaps the root of a setting written above.
    EXPECT_EQ(plat::registry_read_string(kClasses, "Software\\Sorvex\\StartupDir"), "");
    EXPECT_EQ(plat::registry_read_string(kUser, "Software\\Sorvex\\LongVarMess"), "");
    // Key names match as the platform's do, without regard to case.
    EXPECT_EQ(plat::registry_read_string(kClasses, "quantivera\\inidir"), "/opt/qva");

    // Pins the format on disk byte for byte. Key paths keep the spelling they were written with,
    // even though look-ups ignore case, and a space in a value needs no escape.
    EXPECT_EQ(plat_test::read_file(store),
              "# Sorvex v1.0 registry\n"
              "classes\tSoftware\\Sorvex\\LongVarMess\ton\n"
              "classes\tQUANTIVERA\\IniDir\t/opt/qva\n"
              "user\tSoftware\\Sorvex\\StartupDir\t/home/ann/my data\n");
}

TEST_F(RegistryTest, CreatedKeysExistWithAnEmptyValueAndSoDoTheirParents)
{
    // Only the deepest key is created, yet each path above it must count as existing too. A key
    // that exists with no value reads as true with an empty string, which read_string alone could
    // not tell from a missing key.
    ASSERT_TRUE(plat::registry_create_key(kClasses, ".htm\\shell\\open\\command"));
    std::string value = "x";
    EXPECT_TRUE(plat::registry_read_default(kClasses, ".htm\\shell\\open\\command", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(plat::registry_read_default(kClasses, ".htm", value));
    EXPECT_TRUE(plat::registry_read_default(kClasses, ".HTM\\shell", value));
    // Parents match by whole path parts: \"she\" is a prefix of the text \"shell\" but names no
    // key.
    EXPECT_FALSE(plat::registry_read_default(kClasses, ".htm\\she", value));
    EXPECT_FALSE(plat::registry_read_default(kUser, ".htm", value));

    // Creating an existing key keeps its value.
    ASSERT_TRUE(plat::registry_write_string(kClasses, ".htm", "webpage"));
    ASSERT_TRUE(plat::registry_create_key(kClasses, ".htm"));
    EXPECT_EQ(plat::registry_read_string(kClasses, ".htm"), "webpage");
}

TEST_F(RegistryTest, OddKeysAndValuesStayInsideTheirLine)
{
    // Each pair holds something that could break a line-based format: line breaks, tabs, the
    // escape sign, a comment sign, a null byte, bytes beyond ASCII. If '%' were stored as it is,
    // \"percent%41\" would come back as \"percentA\". The strings with a null byte give their
    // length, since a plain literal would end at the null.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Software\\Sorvex\\line\nbreak", "value\nwith\r\nbreaks"},
        {"Software\\tab\there", "tab\tvalue"},
        {"Software\\percent%41", "100%"},
        {"..\\..\\etc\\passwd", "/etc/passwd"},
        {"Software\\Sorvex\\=#[section]", "# not a comment"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"Software\\Größe\\日本", "Wert äöü"},
        {"Software\\Sorvex\\Empty", ""},
    };
    // All cases are written before the first is read back, so an entry that damaged a neighbour's
    // line would show up in the second loop.
    for (const auto& [key, value] : cases) ASSERT_TRUE(plat::registry_write_string(kClasses, key, value)) << key;
    for (const auto& [key, value] : cases) EXPECT_EQ(plat::registry_read_string(kClasses, key), value) << key;

    const std::string text = plat_test::read_file(store);
    // Eight cases and the title line make nine line ends. One more would mean that a break inside
    // a key or value had reached the file unescaped.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(cases.size()) + 1);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    // Nothing but the store itself was written.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"registry"});
}

TEST_F(RegistryTest, InvalidKeyPathsAreRefused)
{
    // Each of these has an empty part: the whole path, the part before a leading backslash, the
    // one after a trailing backslash, or the one between two backslashes.
    for (const char* key : {"", "\\Software", "Software\\", "Software\\\\Sorvex"}) {
        EXPECT_FALSE(plat::registry_write_string(kClasses, key, "v")) << key;
        EXPECT_FALSE(plat::registry_create_key(kClasses, key)) << key;
        std::string value;
        EXPECT_FALSE(plat::registry_read_default(kClasses, key, value)) << key;
    }
    // A refused key must be turned down before the store is touched, so not even an empty store
    // file may appear.
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(RegistryTest, ForeignLinesAndCommentsSurviveARewrite)
{
    // Mixes lines the service has no use for (a comment, an unknown root, a key with a cut-off
    // escape) with two lines for one key that differ only in case.
    plat_test::write_file(store,
                          "# Sorvex v1.0 registry\n"
                          "# kept by hand\n"
                          "machine\tSomething\tx\n"
                          "classes\tSoftware\\Sorvex\\BadNomMess\toff\n"
                          "classes\tbroken%4\tx\n"
                          "classes\tsoftware\\sorvex\\badnommess\tstale copy\n");
    // Of two lines for the same key the first one counts, so \"stale copy\" is never seen.
    EXPECT_EQ(plat::registry_read_string(kClasses, "Software\\Sorvex\\BadNomMess"), "off");
    ASSERT_TRUE(plat::registry_write_string(kClasses, "Software\\Sorvex\\BadNomMess", "on"));
    // The rewrite changes the first match in place, drops its later duplicate and copies the
    // unknown lines as they were. Were the duplicate kept, a later removal of the first line would
    // bring the stale value back.
    EXPECT_EQ(plat_test::read_file(store),
              "# Sorvex v1.0 registry\n"
              "# kept by hand\n"
              "machine\tSomething\tx\n"
              "classes\tSoftware\\Sorvex\\BadNomMess\ton\n"
              "classes\tbroken%4\tx\n");
}

// A line ending in CR CR LF is not a setting when read, nor after a rewrite.
TEST_F(RegistryTest, ALineTheReaderIgnoresStaysIgnoredAfterARewrite)
{
    // One CR before the LF belongs to the line end, as Kept shows. Late has two, so a CR is left
    // over and the line is no setting. A rewrite that trimmed one CR would turn \"yes\" into a
    // live value.
    plat_test::write_file(store,
                          "# Sorvex v1.0 registry\r\n"
                          "user\tSoftware\\Sorvex\\Late\tyes\r\r\n"
                          "user\tSoftware\\Sorvex\\Kept\tone\r\n");
    EXPECT_EQ(plat::registry_read_string(kUser, "Software\\Sorvex\\Late"), "");
    EXPECT_EQ(plat::registry_read_string(kUser, "Software\\Sorvex\\Kept"), "one");
    ASSERT_TRUE(plat::registry_write_string(kUser, "Software\\Sorvex\\Kept", "two"));
    EXPECT_EQ(plat::registry_read_string(kUser, "Software\\Sorvex\\Late"), "");
    EXPECT_EQ(plat::registry_read_string(kUser, "Software\\Sorvex\\Kept"), "two");
    // The ignored line must still be there byte for byte; a rewrite that simply dropped it would
    // also pass the reads above.
    EXPECT_NE(plat_test::read_file(store).find("\tyes\r\r\n"), std::string::npos);
}

TEST_F(RegistryTest, AFailedWriteLeavesTheOldStore)
{
    ASSERT_TRUE(plat::registry_write_string(kClasses, "Software\\Sorvex\\ColorUnits", "on"));
    const std::string before = plat_test::read_file(store);

    // Files may not grow beyond the old store's size: the new store cannot be written.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error that the service can report.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The old store takes 61 bytes: 23 for the title line and 38 for the setting. Replacing \"on\"
    // by the 19 characters below would need 78, so the new store cannot be completed. Only the
    // soft limit is lowered, which lets the process raise it again.
    small.rlim_cur = before.size();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal handler are back, since a
    // failing check may itself have to write its report to a file.
    const bool written = plat::registry_write_string(kClasses, "Software\\Sorvex\\ColorUnits", "a much longer value");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(written);
    EXPECT_EQ(plat_test::read_file(store), before);
    EXPECT_EQ(plat::registry_read_string(kClasses, "Software\\Sorvex\\ColorUnits"), "on");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"registry"});  // no temporary file left
}

TEST_F(RegistryTest, AStoreThatCannotBeReadIsNotOverwritten)
{
    // An unreadable store must not be taken for a missing one: a write that started from an empty
    // store here would throw away whatever is in its place. Reads still fall back to the empty
    // value.
    std::filesystem::create_directory(store);  // the store's name is taken by a folder
    EXPECT_FALSE(plat::registry_write_string(kClasses, "Software\\Sorvex\\ColorUnits", "on"));
    EXPECT_EQ(plat::registry_read_string(kClasses, "Software\\Sorvex\\ColorUnits"), "");
    EXPECT_TRUE(std::filesystem::is_directory(store));
}

// Settings are read far more often than written: the store is read once
// and again only when a write (of this program or another) changed it.
TEST_F(RegistryTest, ReadingSettingsReadsTheStoreOnlyAfterItChanged)
{
    ASSERT_TRUE(plat::registry_write_string(kClasses, "Software\\Sorvex\\ColorUnits", "on"));
    // The count runs on for the whole process, so only its growth from this point says anything.
    const long before = plat::registry_store_loads();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(plat::registry_read_string(kClasses, "Software\\Sorvex\\ColorUnits"), "on");
        EXPECT_EQ(plat::registry_read_string(kUser, "Software\\Sorvex\\Missing"), "");
    }
    // The loop makes 200 reads, half of them for a missing key, and a miss must not cause a fresh
    // load either. One load is allowed because the kept copy may be out of date after the write
    // above.
    EXPECT_LE(plat::registry_store_loads() - before, 1);

    // Another instance replaces the store: the next read sees its settings.
    plat_test::write_file(folder / "other", "# Sorvex v1.0 registry\nclasses\tSoftware\\Sorvex\\ColorUnits\toff\n");
    // The rename puts a different file under the store's name in one step, so a reader never meets
    // a half-written store. The write that follows must start from this new content, or ColorUnits
    // would fall back to \"on\".
    ASSERT_EQ(std::rename((folder / "other").c_str(), store.c_str()), 0);
    EXPECT_EQ(plat::registry_read_string(kClasses, "Software\\Sorvex\\ColorUnits"), "off");
    ASSERT_TRUE(plat::registry_write_string(kClasses, "Software\\Sorvex\\DetailShown", "on"));
    EXPECT_EQ(plat::registry_read_string(kClasses, "Software\\Sorvex\\DetailShown"), "on");
    EXPECT_EQ(plat::registry_read_string(kClasses, "Software\\Sorvex\\ColorUnits"), "off");
}

// Two programs writing at once each read, change and replace the store in
// turn: no setting of either is lost. However slow the machine, which may
// keep either waiting for the other past the bound of one write: a third
// program holds the store at the start until each writer has had a write
// given up for it, and the settings given up are written later.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNoSetting)
{
    constexpr int kEach = 300;
    // Creates the store, since the open below has no O_CREAT and needs an existing file to lock.
    ASSERT_TRUE(plat::registry_write_string(kClasses, "Software\\Sorvex\\ColorUnits", "on"));
    const int holder = ::open(store.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // Pipe on which each writer sends one byte after its first write that was given up. The parent
    // lets go of the store only after hearing from both.
    int givenUp[2];
    ASSERT_EQ(::pipe(givenUp), 0);
    pid_t writers[2] = {};
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            ::close(holder);  // the lock stays with the parent's open store
            ::close(givenUp[0]);
            bool told = false;
            // Each writer has a key folder of its own, W0 or W1, so a missing setting can only
            // come from one writer replacing the store without the other's change.
            for (int i = 0; i < kEach; ++i) {
                const bool written = plat::registry_write_string(
                    kUser, "Software\\Sorvex\\W" + std::to_string(w) + "\\" + std::to_string(i), std::to_string(i));
                // A false result means the setting is kept in this process for later, not lost.
                // Only the first one is reported, so two bytes in the pipe stand for two different
                // writers.
                if (!written && !told) told = ::write(givenUp[1], "x", 1) == 1;
            }
            // What is still kept goes out once the store is free, however
            // long the other writer holds it.
            while (!plat::registry_write_pending(plat::kRegistryWriteWaitMs).empty()) {
            }
            ::_exit(told ? 0 : 2);
        }
    }
    ::close(givenUp[1]);
    char mark[2];
    std::size_t heard = 0;
    while (heard < sizeof mark) {
        // The bytes may arrive one at a time or together, hence the loop and the offset into mark.
        const ssize_t n = ::read(givenUp[0], mark + heard, sizeof mark - heard);
        // Zero means that no write end is open any more. As the parent has closed its own, this
        // happens once both writers are gone, so a writer that dies early ends the wait instead of
        // hanging the test.
        if (n <= 0) break;
        heard += static_cast<std::size_t>(n);
    }
    ::close(givenUp[0]);
    EXPECT_EQ(heard, sizeof mark) << "each writer had a write given up while the store was held";
    ::close(holder);
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        // Exit code 2 marks a writer that never had a write given up. The writers leave through
        // _exit, which skips destructors, so they do not remove the scratch folder the parent
        // still uses.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Counts the settings that read back with their own number as value; 300 from each writer make
    // 600.
    int found = 0;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kEach; ++i)
            found += plat::registry_read_string(kUser, "Software\\Sorvex\\W" + std::to_string(w) + "\\" +
                                                           std::to_string(i)) == std::to_string(i);
    EXPECT_EQ(found, 2 * kEach);
    EXPECT_EQ(plat::registry_read_string(kClasses, "Software\\Sorvex\\ColorUnits"), "on");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"registry"});
}

// Another program may hold the store's lock for as long as it likes: a
// write gives up after a bounded wait, keeps its setting and writes it with
// the next write that gets through, or when the kept ones are written.
TEST_F(RegistryTest, ASettingNotWrittenWhileTheStoreIsHeldIsWrittenLater)
{
    ASSERT_TRUE(plat::registry_write_string(kClasses, "Software\\Sorvex\\ColorUnits", "on"));
    struct Later {
        const char* how;
        bool byAnotherWrite;
    };
    // Both passes run the same steps and differ only in what finally gets the kept settings out.
    // The text in how doubles as the value of StartupDir, so the second pass cannot succeed on
    // what the first one left in the store.
    for (const Later later : {Later{"by the next write", true}, Later{"by writing the kept ones", false}}) {
        SCOPED_TRACE(later.how);
        const int holder = ::open(store.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        EXPECT_FALSE(plat::registry_write_string(kClasses, "Software\\Sorvex\\ColorUnits", "off"));
        EXPECT_FALSE(plat::registry_write_string(kUser, "Software\\Sorvex\\StartupDir", later.how));
        // A wait of 0 tries without staying for the lock. The keys still unwritten come back in
        // the order they were given.
        EXPECT_EQ(plat::registry_write_pending(0),
                  (std::vector<std::string>{"Software\\Sorvex\\ColorUnits", "Software\\Sorvex\\StartupDir"}));
        EXPECT_EQ(plat::registry_read_string(kClasses, "Software\\Sorvex\\ColorUnits"), "on") << "the store is as it was";
        ::close(holder);

        if (later.byAnotherWrite) {
            // Writes an unrelated key: the two kept settings have to go out along with it.
            ASSERT_TRUE(plat::registry_write_string(kClasses, "Software\\Sorvex\\DetailShown", "on"));
        }
        // In the first pass nothing is left to write at this point; in the second this very call
        // writes both settings.
        EXPECT_TRUE(plat::registry_write_pending(0).empty());
        EXPECT_EQ(plat::registry_read_string(kClasses, "Software\\Sorvex\\ColorUnits"), "off");
        EXPECT_EQ(plat::registry_read_string(kUser, "Software\\Sorvex\\StartupDir"), later.how);
        // Puts ColorUnits back, because the next pass expects to read \"on\" while the store is
        // held.
        ASSERT_TRUE(plat::registry_write_string(kClasses, "Software\\Sorvex\\ColorUnits", "on"));
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"registry"});
}

TEST(RegistryPath, DefaultsToTheUsersConfigurationFolder)
{
    ScratchFolder folder;
    ScopedEnv no_store("SORVEX_REGISTRY", nullptr);
    {
        ScopedEnv config("XDG_CONFIG_HOME", folder / "config");
        // Neither config nor the folder below it exists yet, so the write that follows must create
        // them for the default path.
        EXPECT_EQ(plat::registry_store_path(), folder / "config/sorvex/registry");
        ASSERT_TRUE(plat::registry_write_string(kUser, "Software\\Sorvex\\StartupDir", "/data"));
        EXPECT_EQ(plat::registry_read_string(kUser, "Software\\Sorvex\\StartupDir"), "/data");
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "config/sorvex/registry"));
    }
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");  // not absolute: ignored
    ScopedEnv home("HOME", folder.path());
    EXPECT_EQ(plat::registry_store_path(), folder / ".config/sorvex/registry");
    // An empty variable counts as unset, so the default path applies again.
    ScopedEnv empty_store("SORVEX_REGISTRY", "");
    EXPECT_EQ(plat::registry_store_path(), folder / ".config/sorvex/registry");
}

TEST(RegistryPath, ARelativeStoreStaysPutWhenTheCurrentFolderChanges)
{
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "elsewhere");
    plat_test::ScopedCurrentFolder here(folder.path());
    ScopedEnv env("SORVEX_REGISTRY", "relative-store");
    // The first use happens while the scratch folder is current, and the relative name must stay
    // bound to that place. Resolved anew at each call, it would lead to elsewhere/relative-store
    // after the move.
    ASSERT_TRUE(plat::registry_write_string(kUser, "Software\\Sorvex\\StartupDir", "elsewhere"));
    plat_test::ScopedCurrentFolder moved(folder / "elsewhere");
    EXPECT_EQ(plat::registry_read_string(kUser, "Software\\Sorvex\\StartupDir"), "elsewhere");
    ASSERT_TRUE(plat::registry_write_string(kUser, "Software\\Sorvex\\StartupDir", "back"));
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere/relative-store"));
    EXPECT_NE(plat_test::read_file(folder / "relative-store").find("\tback\n"), std::string::npos);
}

TEST(RegistryPath, AStoreInAMissingFolderCannotBeWritten)
{
    ScratchFolder folder;
    // Unlike the default path, a store named by the variable does not get its folders created: the
    // write fails and leaves nothing behind.
    ScopedEnv env("SORVEX_REGISTRY", folder / "no/such/registry");
    EXPECT_FALSE(plat::registry_write_string(kClasses, "Software\\Sorvex\\ColorUnits", "on"));
    EXPECT_FALSE(std::filesystem::exists(folder / "no"));
}

TEST(RegistryFormat, EveryByteSurvivesEscaping)
{
    // Runs all 256 byte values through escaping and back, the null byte included, which is why the
    // text is built in a std::string.
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    const std::string escaped = plat::registry_escape(all);
    // No control byte may remain in the escaped text, since tab and line feed part the fields and
    // lines of the store. The cast keeps bytes from 0x80 up from counting as negative where char
    // is signed.
    for (const char c : escaped) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F);
    std::string back;
    ASSERT_TRUE(plat::registry_unescape(escaped, back));
    EXPECT_EQ(back, all);
    // An escape needs two hex digits after the '%', and a bare control byte is refused as well.
    for (const char* bad : {"%", "%4", "%G0", "a\tb"}) EXPECT_FALSE(plat::registry_unescape(bad, back)) << bad;
}

}  // namespace
