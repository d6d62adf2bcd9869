// Start-up meets what earlier sessions and the user left in the program's
// own places: the program starts, or ends with a clear message, and never
// hangs or runs out of memory over a file it did not expect.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "engine/core/program_folder.h"
#include "files/netbank_file.h"
#include "gui/event_road.h"
#include "gui/help_calls.h"
#include "gui/menu_tree.h"
#include "gui/startup.h"
#include "gui/window_positions.h"
#include "platform/dialogs/message_box.h"
#include "platform/message.h"
#include "platform/services/stale_files.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/alloc_probe.h"
#include "tests/support/child_process.h"
#include "tests/support/procedure_window.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;

namespace pt = plat::testing;

constexpr const char* kOutOfMemory = "Out of memory.";

// Answers every box with OK and keeps its text.
void AnswerBoxes(std::vector<std::string>& texts)
{
    pt::answer_modal([&texts](plat::Window box) {
        texts.push_back(pt::message_box_text(box));
        pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
    });
}

void Age(const fs::path& file, std::chrono::hours by)
{
    fs::last_write_time(file, fs::file_time_type::clock::now() - by);
}

// A folder of its own with the real program in it and, with data, the
// files it reads at start-up; standard error goes to said.txt there.
fs::path ProgramCopy(const char* name, bool data)
{
    const fs::path folder = fs::temp_directory_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(SORVEX_PROGRAM_DIR)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".so" || file == "sorvex" ||
            (data && (file == "qnn.msg" || file == "qnn.lay" || file == "QNNDEF.POS" || file == "icons")))
            fs::copy(entry.path(), folder / file, fs::copy_options::recursive);
    }
    return folder;
}

// Runs the copy headless with a settings store and a temporary folder of its
// own. A start that is refused ends by itself; one that goes through is
// ended by SIGTERM once it has written its first document, the empty network
// set in its working file, however long a loaded machine takes to get there
// (a hang fails, saying so). The wait status of the program.
int RunProgramCopy(const fs::path& folder, const std::string& before = "")
{
    const fs::path temp = folder / "tmp";
    fs::create_directories(temp);
    ChildProcess program({"/bin/sh", "-c",
                          "cd '" + folder.string() +
                              "' && exec env SORVEX_SCREEN=headless SORVEX_REGISTRY=registry TMPDIR='" + temp.string() +
                              "' " + before + "./sorvex >/dev/null 2>said.txt"});
    const auto started = [&temp] {
        for (const auto& entry : fs::directory_iterator(temp)) {
            std::error_code gone;
            const auto size = fs::file_size(entry.path(), gone);
            if (plat::is_made_name(entry.path().filename().string(), kNetbankWorkFilePrefix) && !gone && size > 0)
                return true;
        }
        return false;
    };
    int status = -1;
    if (!WaitUntil([&] { return program.Ended(&status) || started(); })) {
        ADD_FAILURE() << "the program neither ended nor started in " << kHangSeconds << " s";
        return -1;
    }
    if (!program.started()) return status;
    ::kill(program.pid(), SIGTERM);
    if (!WaitUntil([&] { return program.Ended(&status); })) {
        ADD_FAILURE() << "the program did not end in " << kHangSeconds << " s after SIGTERM";
        return -1;
    }
    return status;
}

std::string SaidBy(const fs::path& folder)
{
    std::ifstream in(folder / "said.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(StartupFiles, StartingRemovesTheWorkingFilesAKilledSessionLeftInTheTemporaryFolder)
{
    const fs::path temp = std::getenv("TMPDIR");
    const fs::path stale[] = {temp / "BNTk1lLed", temp / "nntk1lLed"};
    const fs::path young = temp / "BNTy0ung1";
    for (const fs::path& f : stale) {
        std::FILE* out = std::fopen(f.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fclose(out);
        Age(f, std::chrono::hours(49));
    }
    std::fclose(std::fopen(young.c_str(), "w"));
    Age(young, std::chrono::hours(2));

    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-startup-leftovers-", folder), 0);
    for (const fs::path& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists(young)) << "a session may still be using it";
    EXPECT_TRUE(fs::exists(gNetbankWorkFile));
    StopTestWorkbench(folder);
    fs::remove(young);
}

TEST(StartupFiles, MemoryThatCannotBeHadAtStartUpEndsTheStartWithMessage20)
{
    fs::path folder;
    PrepareTestProgramFolder("sorvex-startup-memory-", folder);
    pt::reset({1024, 768});
    const KagStartupSteps saved = gStartupSteps;
    gStartupSteps.installMenus = [] { throw std::bad_alloc(); };
    std::vector<std::string> shown;
    AnswerBoxes(shown);
    const int code = KagStartUp("");
    gStartupSteps = saved;
    EXPECT_EQ(code, kExitFatal);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind(kOutOfMemory, 0), 0u) << shown[0];
    EXPECT_TRUE(gNetbankWorkFile.empty()) << "the working files are removed";
    StopTestWorkbench(folder);
}

// A window whose every user message needs more memory than there is.
plat::Result Greedy(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    if (message == plat::msg::user) throw std::bad_alloc();
    return plat::default_window_proc(w, message, wparam, lparam);
}

TEST(StartupFiles, ACommandThatRunsOutOfMemoryEndsWithMessage20AndTheProgramGoesOn)
{
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-startup-command-memory-", folder), 0);
    const char* const greedy = "GreedyTestWindow";
    plat::Window w;
    ASSERT_NO_FATAL_FAILURE(MakeProcedureWindow(greedy, Greedy, w));
    std::vector<std::string> shown;
    AnswerBoxes(shown);
    plat::post_message(w, plat::msg::user, 0, 0);
    DriveWorkbench();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind(kOutOfMemory, 0), 0u) << shown[0];
    EXPECT_TRUE(plat::is_window(gMainWindow));
    plat::destroy_window(w);
    plat::unregister_class(greedy);
    StopTestWorkbench(folder);
}

// A heap exhausted for good in the middle of a command: the command ends
// with message 20 (on standard error when even its box cannot be had), the
// program goes on, and once memory returns the user's edit is saved.
TEST(StartupFiles, AHeapExhaustedForGoodInACommandEndsItWithMessage20AndTheSessionSavesAfter)
{
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-startup-heap-exhausted-", folder), 0);
    const fs::path patterns = folder / "iris.pat";
    fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", patterns);
    OpenPatternThroughDialog(patterns);
    ASSERT_TRUE(gCurrentPatternSet);
    gCurrentPatternSet->rows[0][0] = 9.75;
    gPatternsModified = 1;
    KagMenuNode* train = KagMenuFind("&Train/&Back Propagation...");
    ASSERT_NE(train, nullptr);
    plat::post_message(gMainWindow, plat::msg::command, plat::make_param(unsigned(train->id), 0), 0);
    testing::internal::CaptureStderr();
    {
        const allocprobe::Probe exhausted(allocprobe::FailFrom{1});
        KagRunUntilIdle();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(std::string("sorvex: ") + kOutOfMemory), std::string::npos) << "[" << said << "]";
    ASSERT_TRUE(plat::is_window(gMainWindow));
    DriveWorkbench();
    const fs::path saved = folder / "saved.pat";
    AnswerFileDialog(saved);
    std::vector<std::string> asked;
    pt::answer_modal([&asked](plat::Window box) {
        asked.push_back(pt::message_box_text(box));
        pt::click(pt::message_box_button(box, plat::answer_no), {5, 5});
    });
    ASSERT_TRUE(ChooseMenuItem("&File/Save Pattern Set A&s..."));
    EXPECT_EQ(pt::modal_answers_left(), 0) << (asked.empty() ? "" : asked[0]);
    std::ifstream in(saved);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("9.75"), std::string::npos) << "the edit made before memory ran out is saved";
    EXPECT_EQ(gPatternsModified, 0);
    StopTestWorkbench(folder);
}

// What may stand where the program expects one of its own files.
enum class Stand { fifo, folder, too_large, endless_device };

void PutInPlace(const fs::path& file, Stand stand)
{
    fs::remove_all(file);
    switch (stand) {
    case Stand::fifo: ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); break;
    case Stand::folder: fs::create_directory(file); break;
    case Stand::endless_device: fs::create_symlink("/dev/zero", file); break;
    case Stand::too_large:
        // Far beyond any real file of its kind (a sparse file: nothing is written).
        std::fclose(std::fopen(file.c_str(), "w"));
        fs::resize_file(file, 40u << 20);
        break;
    }
}

struct OwnFile {
    const char* name;    // in the program folder, or the settings store
    int code;            // what start-up answers
    const char* effect;  // what the box says comes of it
};

// Every file the program reads at start-up, as something that is no file to
// read or far too large: start-up never hangs or reads without end, the box
// names the file, and the program starts with its defaults where it can.
TEST(StartupFiles, AnOwnFileThatIsNoFileToReadIsRefusedByName)
{
    const OwnFile files[] = {
        {"qnn.lay", kExitNoLayoutFile, "cannot start"},
        {"qnn.msg", kExitNoMessageFile, "aborting"},
        {"QNN.POS", 0, "default positions"},
        {"registry", 0, "default settings"},
    };
    const Stand stands[] = {Stand::fifo, Stand::folder, Stand::too_large, Stand::endless_device};
    for (const OwnFile& own : files) {
        for (const Stand stand : stands) {
            SCOPED_TRACE(std::string(own.name) + " as kind " + std::to_string(int(stand)));
            fs::path folder;
            PrepareTestProgramFolder("sorvex-startup-own-files-", folder);
            const bool store = std::string(own.name) == "registry";
            PutInPlace(folder / own.name, stand);
            const fs::file_type put = fs::symlink_status(folder / own.name).type();
            pt::reset({1024, 768});
            std::vector<std::string> shown;
            for (int i = 0; i < 3; ++i) AnswerBoxes(shown);
            const int code = KagStartUp("");
            DriveWorkbench();
            // A refused store gives the defaults: the program folder is then the
            // program's own, which this test must not write into.
            gPositionFile = (folder / "QNN.POS").string();
            EXPECT_EQ(code, own.code) << "program folder " << gProgramDir;
            bool named = false;
            for (const std::string& text : shown)
                named = named || (text.find((folder / own.name).string()) != std::string::npos &&
                                  text.find(own.effect) != std::string::npos);
            std::string all;
            for (const std::string& text : shown) all += "[" + text + "] ";
            EXPECT_TRUE(named) << (shown.empty() ? std::string("no box") : all);
            if (own.code == 0) {
                EXPECT_TRUE(plat::is_window(gMainWindow));
                EXPECT_GT(gMainWindowRect.width, 0) << "the default positions hold";
            }
            if (store) {
                EXPECT_EQ(fs::symlink_status(folder / own.name).type(), put) << "the store is not replaced";
            }
            // What the program writes at exit must never go through a link to a device.
            fs::remove(folder / own.name);
            StopTestWorkbench(folder);
        }
    }
}

TEST(StartupFiles, TheRealProgramEndsWithANonZeroCodeWhenItsGuiDefinitionIsAPipe)
{
    const fs::path folder = fs::temp_directory_path() / "sorvex-layout-pipe";
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(SORVEX_PROGRAM_DIR))
        if (entry.path().extension() == ".so" || entry.path().filename() == "sorvex" ||
            entry.path().filename() == "qnn.msg" || entry.path().filename() == "QNNDEF.POS")
            fs::copy_file(entry.path(), folder / entry.path().filename());
    PutInPlace(folder / "qnn.lay", Stand::fifo);
    // Without a reader the pipe would hold the program for ever: a hang fails, saying so.
    const int status = RunProgramCopy(folder);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitNoLayoutFile);
    fs::remove_all(folder);
}

// Started from a script or a desktop entry nobody may see the box: a start
// that ends on one of the program's own files says why on standard error too.
TEST(StartupFiles, TheRealProgramSaysOnStandardErrorWhichOwnFileEndedItsStart)
{
    struct Refusal {
        const char* name;
        Stand stand;
        bool missing;  // not there at all rather than put in place as stand
        int code;
        const char* said;  // what standard error holds
    };
    const Refusal refusals[] = {
        {"qnn.lay", Stand::fifo, false, kExitNoLayoutFile, "qnn.lay"},
        {"qnn.lay", Stand::too_large, false, kExitNoLayoutFile, "qnn.lay"},
        {"qnn.msg", Stand::folder, false, kExitNoMessageFile, "qnn.msg"},
        {"qnn.msg", Stand::fifo, true, kExitNoMessageFile, "Cannot find Message file"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name + std::string(refusal.missing ? " missing" : " put in place"));
        const fs::path folder = ProgramCopy("sorvex-refusal-echo", true);
        if (refusal.missing) fs::remove(folder / refusal.name);
        else PutInPlace(folder / refusal.name, refusal.stand);
        const int status = RunProgramCopy(folder);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), refusal.code);
        const std::string said = SaidBy(folder);
        EXPECT_NE(said.find(refusal.said), std::string::npos) << "standard error: [" << said << "]";
        fs::remove_all(folder);
    }
}

// A GUI-definition file with more menu items than the menus hold is refused
// as any other: exit code 6, and standard error says why.
TEST(StartupFiles, TheRealProgramRefusesAGuiDefinitionWithTooManyMenuItemsOnStandardError)
{
    const fs::path folder = ProgramCopy("sorvex-menu-items", true);
    {
        std::ofstream lay(folder / "qnn.lay", std::ios::app);
        for (int i = 0; i < kMenuNodeLimit; ++i)
            lay << "define file_exit\n menu \"&Extra/Item " << i << "\"\nenddefine\n";
    }
    const int status = RunProgramCopy(folder);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitNoLayoutFile);
    const std::string said = SaidBy(folder);
    EXPECT_NE(said.find("GUI-definition file is refused"), std::string::npos) << "standard error: [" << said << "]";
    fs::remove_all(folder);
}

// A temporary folder the program cannot use ends the start, and both the box
// and standard error say which folder it was and why.
TEST(StartupFiles, TheRealProgramNamesTheTemporaryFolderItCannotUseAndWhy)
{
    const fs::path folder = ProgramCopy("sorvex-temp-fault", true);
    const fs::path missing = folder / "no-such-folder";
    const fs::path plainFile = folder / "a-file";
    const fs::path readOnly = folder / "read-only";
    std::ofstream(plainFile) << "x";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const struct {
        fs::path tmpdir;
        const char* reason;
        bool needsUser;  // root writes into a read-only folder all the same
    } faults[] = {
        {missing, "No such file or directory", false},
        {plainFile, "Not a directory", false},
        {readOnly, "Permission denied", true},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.tmpdir.string());
        if (fault.needsUser && ::geteuid() == 0) continue;
        const int status = RunProgramCopy(folder, "env TMPDIR='" + fault.tmpdir.string() + "' ");
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kExitNoTempFiles);
        const std::string said = SaidBy(folder);
        const std::string expected = "sorvex: Cannot create the temporary files in " + fault.tmpdir.string() + ": " +
                                     fault.reason + "; program aborting.";
        EXPECT_NE(said.find(expected), std::string::npos) << "standard error: [" << said << "]";
    }
    fs::permissions(readOnly, fs::perms::owner_all);
    fs::remove_all(folder);
}

// Under a tight address-space limit the program starts, or ends with
// message 20 when it cannot, and SIGTERM always ends it.
TEST(StartupFiles, TheRealProgramStartsUnderA256MegabyteLimitAndEndsOnSigterm)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves its shadow memory at start, far beyond a 256 MB address space";
#endif
    const fs::path folder = ProgramCopy("sorvex-memory-limit", true);
    const int status = RunProgramCopy(folder, "prlimit --as=268435456 ");
    const std::string said = SaidBy(folder);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    const int code = WEXITSTATUS(status);
    EXPECT_TRUE(code == kExitNormal || code == kExitFatal) << "exit code " << code << ", standard error [" << said
                                                           << "]";
    fs::remove_all(folder);
}

// Another program holds the settings store for good: the end on SIGTERM
// waits a few seconds for it, then names on standard error what it could
// not store, and the program ends.
TEST(StartupFiles, TheRealProgramEndsOnSigtermWhileAnotherProgramHoldsTheSettingsStore)
{
    const fs::path folder = ProgramCopy("sorvex-held-store", true);
    {
        std::ofstream store(folder / "registry");
        store << "# Sorvex v1.0 registry\n";
    }
    const int holder = ::open((folder / "registry").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const int status = RunProgramCopy(folder);
    ::close(holder);
    const std::string said = SaidBy(folder);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), kExitNormal) << said;
    EXPECT_NE(said.find("Software\\Sorvex\\StartupDir"), std::string::npos) << "standard error: [" << said << "]";
    fs::remove_all(folder);
}

TEST(StartupFiles, AHelpFileThatIsAPipeIsRefusedByName)
{
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-startup-help-pipe-", folder), 0);
    PutInPlace(folder / "qnn.hlp", Stand::fifo);
    std::vector<std::string> shown;
    AnswerBoxes(shown);
    ShowHelp(plat::HelpCommand::Contents);
    DriveWorkbench();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find((folder / "qnn.hlp").string()), std::string::npos) << shown[0];
    StopTestWorkbench(folder);
}

}  // namespace
