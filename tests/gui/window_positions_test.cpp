/*
 * Checks how the frame's and the windows' places pass between globals and two text files, one for
 * the user's places and one for the defaults. The tests fill gWindowPlaces, gMainWindowRect and
 * the gWinpos switches or write a file by hand, then load, save or run the exit step, and compare
 * the globals and the file byte for byte. Because that state is global, the fixture resets it
 * around each of its tests and points the file names into a fresh folder. The last test stands
 * outside the fixture and reads the default file from the source tree.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "gui/binding_table.h"
#include "gui/window_positions.h"
#include "tests/support/sink_recorder.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR and NUL bytes as they are, so comparisons are exact. A file that can't be
// opened gives an empty string, not a failure.
std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The stream closes on return, so the text is on disk before the
// caller goes on to load it.
void WriteText(const fs::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// A folder of its own per test, standing for the program folder.
class WindowPositions : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        gInteractive = 1;
        // The process id and the test name together keep test processes running side by side out
        // of each other's folders.
        dir = fs::path(testing::TempDir()) / (std::string("sorvex-winpos-") + std::to_string(getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left; a stray QNN.POS would
        // change what the exit tests find.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Must follow create_directories: with a missing program folder the position file goes to
        // the user's configuration folder instead, and the tests would write outside dir.
        KagSetPositionFileNames(dir.string());
        gWindowPlaces.clear();
        gMainWindowRect = {};
        gWinposAutostore = 1;
        gWinposRestore = gWinposClear = 0;
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        gWindowPlaces.clear();
        gMainWindowRect = {};
        gWinposAutostore = 0;
        gWinposRestore = gWinposClear = 0;
    }
    // Runs a command through its row in the binding table, as the handler expects the row itself.
    // EXPECT_NE doesn't stop the function, so the row is tested again before use; a missing row or
    // handler gives -1.
    static int Run(const char* name)
    {
        KaParameter* row = KagBindingByName(name);
        EXPECT_NE(row, nullptr) << name;
        return row && row->handler ? row->handler(row) : -1;
    }
    fs::path dir;
};

// The exact text a save must produce: the switch, the frame under "main", then one line per window
// with name, kind, x, y, width and height, separated by tabs. The exit test relies on the first
// line being 13 characters long.
constexpr const char* kStored =
    "autostore off\n"
    "\"main\"\t0\t12\t-3\t640\t480\n"
    "\":WEB Page\"\t1\t100\t120\t300\t200\n"
    "\":Back Propagation\"\t0\t8\t9\t250\t150\n";

TEST_F(WindowPositions, WrittenReadBackAndReproducedInListOrder)
{
    EXPECT_EQ(fs::path(gPositionFile), dir / "QNN.POS");
    EXPECT_EQ(fs::path(gDefaultPositionFile), dir / "QNNDEF.POS");
    gWinposAutostore = 0;
    gMainWindowRect = {12, -3, 640, 480};
    KagStoreWindowPlace({":WEB Page", 1, 100, 120, 300, 200});
    KagStoreWindowPlace({":Back Propagation", 0, 8, 9, 250, 150});
    ASSERT_EQ(SaveWindowPositions(0), 1);
    EXPECT_EQ(ReadText(gPositionFile), kStored);

    // A new run: the list already knows one window (opened before the file
    // was read); the file's order is appended behind it.
    gWindowPlaces.clear();
    gMainWindowRect = {};
    // The opposite of what the file says, so that the 0 expected below can only come from the
    // load.
    gWinposAutostore = 1;
    KagStoreWindowPlace({":Back Propagation", 2, 0, 0, 1, 1});
    KagStoreWindowPlace({":Other", 1, 5, 5, 5, 5});
    ASSERT_EQ(LoadWindowPositions(), 1);
    EXPECT_EQ(gWinposAutostore, 0);
    EXPECT_EQ(gMainWindowRect.x, 12);
    EXPECT_EQ(gMainWindowRect.y, -3);
    EXPECT_EQ(gMainWindowRect.width, 640);
    // Three, not four: the line for ":Back Propagation" overwrites entry 0 in place, ":Other"
    // stays at 1 though the file lacks it, and ":WEB Page" is added at 2. The ASSERT guards the
    // indexing that follows.
    ASSERT_EQ(gWindowPlaces.size(), 3u);
    EXPECT_EQ(gWindowPlaces[0].name, ":Back Propagation");
    EXPECT_EQ(gWindowPlaces[0].kind, 0) << "the line replaces the kind too";
    EXPECT_EQ(gWindowPlaces[0].width, 250);
    EXPECT_EQ(gWindowPlaces[2].name, ":WEB Page");
    ASSERT_EQ(SaveWindowPositions(0), 1);
    EXPECT_EQ(ReadText(gPositionFile),
              "autostore off\n\"main\"\t0\t12\t-3\t640\t480\n\":Back Propagation\"\t0\t8\t9\t250\t150\n"
              "\":Other\"\t1\t5\t5\t5\t5\n\":WEB Page\"\t1\t100\t120\t300\t200\n");
}

TEST_F(WindowPositions, LinesReadLeniently)
{
    struct Case {
        const char* what;
        std::string text;
        int autostore;
        // Places looked up by name after the load. Further entries may exist, as ":Kept" does in
        // the ":Good" case; an empty vector means that ":Kept" alone may remain.
        std::vector<KagWindowPlace> places;
    };
    // A line is applied whole or not at all, except that missing trailing numbers leave the old
    // values: "1, 7" turns ":Kept" from 0, 20, 30, 40, 50 into 1, 7, 30, 40, 50. A number out of
    // range leaves even the kind at 0, although the line's kind 1 is valid. A skipped line doesn't
    // fail the load.
    const Case cases[] = {
        {"prefix test switches autostore on", "autostore online\n", 1, {}},
        {"the bare word is off", "autostore\n", 0, {}},
        {"no closing quote: skipped",
         "autostore on\n\":Broken\t1\t2\t3\t4\t5\n\":Good\"\t1\t2\t3\t4\t5",
         1,
         {{":Good", 1, 2, 3, 4, 5}}},
        {"missing numbers keep theirs", "autostore on\n\":Kept\"\t1\t7\n", 1, {{":Kept", 1, 7, 30, 40, 50}}},
        {"a number beyond int: the line is skipped",
         "autostore on\n\":Kept\"\t1\t99999999999\t1\t1\t1\n",
         1,
         {{":Kept", 0, 20, 30, 40, 50}}},
        {"a size no screen has: skipped",
         "autostore on\n\":Kept\"\t1\t1\t1\t2147483647\t1\n",
         1,
         {{":Kept", 0, 20, 30, 40, 50}}},
        {"a place far off every screen: skipped",
         "autostore on\n\":Kept\"\t1\t-2147483648\t1\t1\t1\n",
         1,
         {{":Kept", 0, 20, 30, 40, 50}}},
        {"a negative size: skipped", "autostore on\n\":Kept\"\t1\t1\t1\t10\t-1\n", 1, {{":Kept", 0, 20, 30, 40, 50}}},
        {"the limits themselves are places",
         "autostore on\n\":Kept\"\t1\t-32000\t32000\t10000\t0\n",
         1,
         {{":Kept", 1, -32000, 32000, 10000, 0}}},
        {"CR LF lines",
         "autostore on\r\n\":New\"\t2\t1\t2\t3\t4\r\n",
         1,
         {{":Kept", 0, 20, 30, 40, 50}, {":New", 2, 1, 2, 3, 4}}},
        {"a name beyond 499 characters: skipped",
         "autostore on\n\"" + std::string(500, 'n') + "\"\t1\t1\t1\t1\t1\n",
         1,
         {}},
    };
    for (const Case& c : cases) {
        gWindowPlaces.clear();
        KagStoreWindowPlace({":Kept", 0, 20, 30, 40, 50});
        WriteText(gPositionFile, c.text);
        ASSERT_EQ(LoadWindowPositions(), 1) << c.what;
        EXPECT_EQ(gWinposAutostore, c.autostore) << c.what;
        for (const KagWindowPlace& want : c.places) {
            const KagWindowPlace* got = KagFindWindowPlace(want.name);
            ASSERT_NE(got, nullptr) << c.what;
            EXPECT_EQ(got->kind, want.kind) << c.what;
            EXPECT_EQ(got->x, want.x) << c.what;
            EXPECT_EQ(got->y, want.y) << c.what;
            EXPECT_EQ(got->width, want.width) << c.what;
            EXPECT_EQ(got->height, want.height) << c.what;
        }
        if (c.places.empty()) {
            EXPECT_EQ(gWindowPlaces.size(), 1u) << c.what;
        }
    }
}

// A frame too large or too far off to draw keeps the place it had; the file
// then reads again on every start and is rewritten sound.
TEST_F(WindowPositions, FrameBeyondTheLimitsKeepsItsPlace)
{
    for (const char* line :
         {"\"main\"\t0\t10\t10\t2147483647\t600\n", "\"main\"\t0\t-2147483648\t-2147483648\t800\t600\n"}) {
        SCOPED_TRACE(line);
        gMainWindowRect = {};
        WriteText(gPositionFile, std::string("autostore off\n") + line);
        ASSERT_EQ(LoadWindowPositions(), 1);
        EXPECT_EQ(gMainWindowRect.x, KagFrameRect{}.x);
        EXPECT_EQ(gMainWindowRect.width, KagFrameRect{}.width);
        ASSERT_EQ(SaveWindowPositions(0), 1);
        // The expected line is built from a default KagFrameRect, so the test holds whatever those
        // defaults are.
        const KagFrameRect d{};
        EXPECT_EQ(ReadText(gPositionFile), "autostore off\n\"main\"\t0\t" + std::to_string(d.x) + "\t" +
                                               std::to_string(d.y) + "\t" + std::to_string(d.width) + "\t" +
                                               std::to_string(d.height) + "\n");
    }
}

TEST_F(WindowPositions, DamagedFileRefusedWhole)
{
    // In turn: an empty file, a first line without the switch, a NUL byte inside a name, and a
    // line lengthened by 2100 spaces. The explicit length 38 is needed because a plain literal
    // would end at the NUL: the first two lines take 14 + 17 characters, and the remaining 7 reach
    // past the NUL to the kind.
    const std::string cases[] = {
        "",
        "\"main\"\t0\t1\t2\t3\t4\n",
        std::string("autostore off\n\"main\"\t0\t1\t2\t3\t4\n\":A\0\"\t1\t1\t1\t1\t1\n", 38),
        "autostore off\n\"main\"\t0\t1\t2\t3\t4\n\":A\"\t1\t1\t1\t1\t1" + std::string(2100, ' ') + "\n",
    };
    for (const std::string& text : cases) {
        gWindowPlaces.clear();
        gMainWindowRect = {};
        gWinposAutostore = 1;
        WriteText(gPositionFile, text);
        EXPECT_EQ(LoadWindowPositions(), 0) << text.substr(0, 30);
        // The last two files begin with a valid "autostore off" and frame line, yet nothing of
        // them may show: the load has to accept the whole file before it changes a global.
        EXPECT_EQ(gWinposAutostore, 1);
        EXPECT_EQ(gMainWindowRect.x, KagFrameRect{}.x);
        EXPECT_TRUE(gWindowPlaces.empty());
    }
    fs::remove(gPositionFile);
    EXPECT_EQ(LoadWindowPositions(), 0) << "a missing file is silent";
}

TEST_F(WindowPositions, SaveCommandReportsOnlyAfterTheWholeFileIsThere)
{
    SinkRecorder rec;
    std::string seenWhenReported;
    // Reads the file at the moment message 220 arrives, which proves the order of writing and
    // reporting. This sink takes the place of the one set before, so it adds to rec.shown itself
    // for Numbers() to work.
    const MessageSink inner = SetMessageSink([&](const ShownMessage& m) {
        if (m.number == 220) seenWhenReported = ReadText(gPositionFile);
        rec.shown.push_back(m);
        return 3;
    });
    KagStoreWindowPlace({":WEB Page", 1, 100, 120, 300, 200});
    gMainWindowRect = {12, -3, 640, 480};
    Run("winpos_save");
    EXPECT_EQ(rec.Numbers(), std::vector<int>{220});
    EXPECT_EQ(seenWhenReported, "autostore on\n\"main\"\t0\t12\t-3\t640\t480\n\":WEB Page\"\t1\t100\t120\t300\t200\n");

    // A file that cannot be written: the error, never the success text.
    rec.shown.clear();
    // The parent folder doesn't exist, so opening the file for writing fails.
    gPositionFile = (dir / "no such folder" / "QNN.POS").string();
    Run("winpos_save");
    ASSERT_EQ(rec.Numbers(), std::vector<int>{219});
    EXPECT_EQ(rec.shown[0].kind, MessageKind::Error);
    EXPECT_NE(rec.shown[0].text.find(gPositionFile), std::string::npos);
    // The sink refers to locals of this test and must be gone before they are.
    SetMessageSink(inner);
}

TEST_F(WindowPositions, ExitClearsRestoresOrKeepsAsCommanded)
{
    SinkRecorder rec;
    // Differs from the saved file in the switch, the frame and the window, so the text found after
    // exit shows which source was used.
    WriteText(gDefaultPositionFile, "autostore on\n\"main\"\t0\t40\t30\t800\t600\n\":Default\"\t1\t1\t2\t3\t4\n");
    gWinposAutostore = 0;
    KagStoreWindowPlace({":WEB Page", 1, 100, 120, 300, 200});
    ASSERT_EQ(SaveWindowPositions(0), 1);

    // The last of restore and clear counts.
    Run("winpos_clear");
    Run("winpos_restore");
    // Restoring merges the defaults into the list: ":WEB Page" keeps its place in front,
    // ":Default" is added behind it, and switch and frame come from the default file.
    ASSERT_EQ(SaveWindowPositionsAtExit(), 1);
    EXPECT_EQ(ReadText(gPositionFile),
              "autostore on\n\"main\"\t0\t40\t30\t800\t600\n\":WEB Page\"\t1\t100\t120\t300\t200\n"
              "\":Default\"\t1\t1\t2\t3\t4\n");
    Run("winpos_restore");
    Run("winpos_clear");
    // Removing the file counts as success, hence 1 with no file left.
    ASSERT_EQ(SaveWindowPositionsAtExit(), 1);
    EXPECT_FALSE(fs::exists(gPositionFile));
    EXPECT_TRUE(rec.shown.empty());

    // Autostore off keeps what was stored, or the defaults when nothing
    // was; with neither file, message 204 and nothing written.
    gWinposClear = gWinposRestore = 0;
    gWinposAutostore = 0;
    gWindowPlaces.clear();
    // The clear above removed the position file, so the defaults are written, but with the current
    // switch: "off", although the default file says "on".
    ASSERT_EQ(SaveWindowPositionsAtExit(), 1);
    EXPECT_EQ(ReadText(gPositionFile), "autostore off\n\"main\"\t0\t40\t30\t800\t600\n\":Default\"\t1\t1\t2\t3\t4\n");
    EXPECT_TRUE(rec.shown.empty());
    fs::remove(gPositionFile);
    fs::remove(gDefaultPositionFile);
    EXPECT_EQ(SaveWindowPositionsAtExit(), 0);
    EXPECT_EQ(rec.Numbers(), std::vector<int>{204});
    EXPECT_FALSE(fs::exists(gPositionFile));
    // Skipping 13 characters drops "autostore off" and leaves its newline, so this is kStored with
    // the switch on.
    WriteText(gPositionFile, std::string("autostore on") + (kStored + 13));
    gWindowPlaces.clear();
    gWinposAutostore = 0;
    // A frame unlike the stored one, which would show in the file if exit wrote the current
    // places.
    gMainWindowRect = {1, 1, 1, 1};
    ASSERT_EQ(SaveWindowPositionsAtExit(), 1);
    EXPECT_EQ(ReadText(gPositionFile), kStored) << "the stored places kept, the switch stored off";
}

TEST_F(WindowPositions, UnwritableProgramFolderUsesTheUserConfigurationFolder)
{
    const fs::path store = dir / "config" / "registry";
    const char* old = std::getenv("SORVEX_REGISTRY");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards old serves only to
    // tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("SORVEX_REGISTRY", store.c_str(), 1);
    KagSetPositionFileNames((dir / "missing program folder").string());
    // The file goes beside the registry path, in its parent folder, while the defaults are still
    // looked for in the program folder. Neither folder exists yet; the save has to create
    // "config".
    EXPECT_EQ(fs::path(gPositionFile), dir / "config" / "QNN.POS");
    EXPECT_EQ(fs::path(gDefaultPositionFile), dir / "missing program folder" / "QNNDEF.POS");
    EXPECT_EQ(SaveWindowPositions(0), 1);
    EXPECT_TRUE(fs::exists(dir / "config" / "QNN.POS"));
    // The folder keeps the user's paths: made for the user alone.
    EXPECT_EQ(fs::status(dir / "config").permissions() & fs::perms::all, fs::perms::owner_all);
    if (old) setenv("SORVEX_REGISTRY", saved.c_str(), 1);
    else unsetenv("SORVEX_REGISTRY");
}

TEST(ShippedDefaults, DefaultPositionFileReads)
{
    // No fixture restores the name here, so it is put back by hand. The switch and the frame stay
    // as loaded; the fixture's SetUp sets both anew for its own tests.
    const std::string saved = gPositionFile;
    gPositionFile = SourceFile("resources/QNNDEF.POS");
    gWinposAutostore = 1;
    EXPECT_EQ(LoadWindowPositions(), 1);
    EXPECT_EQ(gWinposAutostore, 0) << "positions are stored at exit only once the user asks";
    EXPECT_GT(gMainWindowRect.width, 0);
    gPositionFile = saved;
}

}  // namespace
