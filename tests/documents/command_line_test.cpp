// The program's command line as a user types it (or the desktop passes it):
// the forms that answer without a screen, run as the real program with no
// display, and the files it is given, opened at start-up as the File menu
// opens one of their kind, with the message File > Open shows for one that
// cannot be opened and the workbench staying up.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/given_files.h"
#include "documents/network_commands.h"
#include "engine/core/message_format.h"
#include "engine/core/message_table.h"
#include "gui/layout_reader.h"
#include "gui/menu_tree.h"
#include "gui/shell_globals.h"
#include "gui/window_list.h"
#include "platform/dialogs/message_box.h"
#include "platform/program_version.h"
#include "platform/testing.h"
#include "tests/support/alloc_probe.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

fs::path Scratch(const char* stem)
{
    const fs::path folder = fs::temp_directory_path() / (std::string(stem) + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Answer {
    int exitCode = -1;
    std::string out, err;
};

// The real program, started from a scratch folder without any display.
Answer RunProgram(const fs::path& folder, const std::string& arguments)
{
    const std::string command = "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SORVEX_SCREEN '" +
                                SORVEX_PROGRAM_DIR + "/sorvex' " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    Answer a;
    a.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    a.out = ReadAll(folder / "out.txt");
    a.err = ReadAll(folder / "err.txt");
    return a;
}

TEST(CommandLine, TheFormsWithoutAScreenAnswerOnTheirStreams)
{
    const fs::path folder = Scratch("sorvex-cmdline-");
    struct Case {
        const char* arguments;
        int exitCode;
        std::string out;  // what standard output begins with; "" for nothing
        std::string err;  // what standard error holds; "" for nothing
    };
    const std::string usage = "Usage: sorvex [config LAYOUT-FILE] [FILE...]\n";
    const Case cases[] = {
        {"--help", 0, usage, ""},
        {"-h", 0, usage, ""},
        {"--version", 0, std::string("sorvex ") + kProgramVersion + "\n", ""},
        {"--bogus", 2, "", "sorvex: unknown option --bogus\n" + usage},
        {"iris.pat -x", 2, "", "sorvex: unknown option -x\n" + usage},
        {"config", 2, "", "sorvex: config needs the name of a GUI-definition file\n" + usage},
        {"config other.lay --help", 0, usage, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Answer a = RunProgram(folder, c.arguments);
        EXPECT_EQ(a.exitCode, c.exitCode);
        EXPECT_EQ(a.out.substr(0, c.out.size()), c.out);
        if (c.out.empty()) {
            EXPECT_EQ(a.out, "");
        }
        EXPECT_EQ(a.err.substr(0, c.err.size()), c.err);
        if (c.err.empty()) {
            EXPECT_EQ(a.err, "");
        }
    }
    // The usage names both forms and the options, and only the usage.
    const Answer help = RunProgram(folder, "--help");
    EXPECT_NE(help.out.find("--help | --version"), std::string::npos);
    // The export's single precision, and the digits a text network file keeps.
    EXPECT_NE(help.out.find("--export-onnx [--float32]"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("keeps 6 significant digits: for the workbench's exact numbers export the network-set entry"),
              std::string::npos)
        << help.out;
    fs::remove_all(folder);
}

TEST(CommandLine, WordsAreParsedIntoTheLayoutAndTheFiles)
{
    const std::string here = fs::current_path().string();
    struct Case {
        std::vector<const char*> words;
        SorvexCommandLine::Kind kind;
        std::string layout;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{"sorvex"}, SorvexCommandLine::kRun, "", {}},
        {{"sorvex", "config", "other.lay"}, SorvexCommandLine::kRun, "other.lay", {}},
        {{"sorvex", "config", "other.lay", "a.pat"}, SorvexCommandLine::kRun, "other.lay", {here + "/a.pat"}},
        {{"sorvex", "/data/with blank.pat", "b.net"}, SorvexCommandLine::kRun, "",
         {"/data/with blank.pat", here + "/b.net"}},
        // "config" names the layout only as the first word.
        {{"sorvex", "a.pat", "config"}, SorvexCommandLine::kRun, "", {here + "/a.pat", here + "/config"}},
        {{"sorvex", "--", "-odd.pat"}, SorvexCommandLine::kRun, "", {here + "/-odd.pat"}},
        {{"sorvex", "-"}, SorvexCommandLine::kRun, "", {here + "/-"}},
        {{"sorvex", "a.pat", "--version"}, SorvexCommandLine::kVersion, "", {here + "/a.pat"}},
        {{"sorvex", "--help", "--bogus"}, SorvexCommandLine::kHelp, "", {}},
        {{"sorvex", "--bogus", "--help"}, SorvexCommandLine::kBadUsage, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.size() > 1 ? c.words[1] : "(none)");
        const SorvexCommandLine line = SorvexParseCommandLine(int(c.words.size()), c.words.data());
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.layoutFile, c.layout);
        EXPECT_EQ(line.files, c.files);
        const std::vector<std::string> startup =
            c.layout.empty() ? std::vector<std::string>{"sorvex"} : std::vector<std::string>{"sorvex", "config", c.layout};
        EXPECT_EQ(SorvexStartupWords(line), startup);
    }
}

// The workbench started on the headless screen from a program folder of its
// own with a command line, as the program's entry starts it.
class GivenFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = Scratch("sorvex-given-");
        fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", data / "iris.pat");
        fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/sine.pat", data / "sine.pat");
        fs::copy_file(fs::path(SORVEX_FIXTURES) / "iris.csv", data / "iris.csv");
        fs::create_directories(data / "a folder.pat");
    }
    void TearDown() override
    {
        gGivenFiles.clear();
        if (started) StopTestWorkbench(folder);
        fs::remove_all(data);
    }
    // Starts with the words after the program's name; answers start-up's code.
    int Start(std::vector<std::string> words, bool openAtStart = false,
              const std::function<void(const fs::path&)>& inProgramFolder = {})
    {
        PrepareTestProgramFolder("sorvex-given-program-", folder);
        if (inProgramFolder) inProgramFolder(folder);
        if (openAtStart) RegWriteString("Software\\Sorvex\\StartupOpen", "on", plat::RegistryRoot::ClassesRoot);
        words.insert(words.begin(), "sorvex");
        std::vector<const char*> argv;
        for (const std::string& w : words) argv.push_back(w.c_str());
        const SorvexCommandLine line = SorvexParseCommandLine(int(argv.size()), argv.data());
        gGivenFiles = line.files;
        pt::reset({1024, 768});
        pt::answer_modal([this](plat::Window box) {
            boxes.push_back(pt::message_box_text(box));
            pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
        });
        const int code = KagStartUp(SorvexStartupWords(line));
        DriveWorkbench();
        started = code == 0;
        return code;
    }
    // Saves the iris network as a text network and, alone, as a network set.
    void MakeNetworkFiles()
    {
        ASSERT_EQ(Start({}), 0);
        OpenIrisWithPerceptron(data / "made", 3);
        ASSERT_TRUE(gCurrentNetbank);
        gNetworkFileType = 1;
        ASSERT_EQ(NetworkSaveFile((data / "iris3.net").string()), 1);
        ASSERT_EQ(NetbankAddCurrent("Add"), 1);
        gNetworkFileType = 0;
        ASSERT_EQ(NetworkSaveFile((data / "nets.bnt").string()), 1);
        gPatternsModified = gNetworkModified = gNetbankModified = 0;
        StopTestWorkbench(folder);
        started = false;
        gCurrentPatternSet.reset();
        gCurrentNetbank.reset();
        boxes.clear();
    }
    fs::path folder, data;
    bool started = false;
    std::vector<std::string> boxes;
};

TEST_F(GivenFiles, EachOpensAsTheFileMenuOpensItsKind)
{
    fs::create_directories(data / "made");
    MakeNetworkFiles();
    if (HasFatalFailure()) return;
    struct Case {
        std::vector<std::string> files;
        std::function<void()> check;
        std::string box;  // the box File > Open shows; "" for none; "named:" the one naming the file
    };
    const Case cases[] = {
        {{"iris.pat"},
         [] {
             ASSERT_TRUE(gCurrentPatternSet);
             EXPECT_EQ(gCurrentPatternSet->cases, 150);
             EXPECT_NE(plat::get_window_text(gMainWindow).find("iris"), std::string::npos);
         },
         ""},
        {{"iris3.net"},
         [] {
             ASSERT_TRUE(gCurrentNetwork);
             EXPECT_FALSE(gCurrentPatternSet);
             EXPECT_EQ(gCurrentNetwork->io.inputs, 4);
         },
         ""},
        {{"nets.bnt"},
         [] {
             ASSERT_TRUE(gCurrentNetbank);
             EXPECT_EQ(gCurrentNetbank->count, 1);
             EXPECT_NE(gNetbankFileName.find("nets.bnt"), std::string::npos);
         },
         ""},
        // A delimited text goes through the import, as File > Open Pattern Set takes it.
        {{"iris.csv"},
         [] {
             EXPECT_FALSE(gCurrentPatternSet) << "read only when the import is finished";
             EXPECT_TRUE(plat::is_window(KagWindowHandleByName(":Import Wizard")));
         },
         ""},
        // The second pattern set replaces the first.
        {{"iris.pat", "sine.pat"},
         [] {
             ASSERT_TRUE(gCurrentPatternSet);
             EXPECT_EQ(gCurrentPatternSet->cases, 200);
             EXPECT_NE(plat::get_window_text(gMainWindow).find("sine"), std::string::npos);
         },
         ""},
        // Opening a network puts it into a new network set: the pattern set
        // after it asks the usual question about that set first.
        {{"iris3.net", "iris.pat"},
         [] { EXPECT_TRUE(gCurrentPatternSet); },
         "The network set has been changed but has no file name, so it cannot be saved here. Give up its changes?"},
        {{"missing.pat"}, [] { EXPECT_FALSE(gCurrentPatternSet); }, "named:missing.pat"},
        {{"a folder.pat"}, [] { EXPECT_FALSE(gCurrentPatternSet); }, "named:a folder.pat"},
        {{"missing.net"}, [] { EXPECT_FALSE(gCurrentNetwork); }, "named:missing.net"},
    };
    fs::current_path(data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.front() + (c.files.size() > 1 ? " ..." : ""));
        ASSERT_EQ(Start(c.files), 0);
        c.check();
        EXPECT_TRUE(plat::is_window(gMainWindow)) << "the workbench stays up";
        if (c.box.empty()) {
            EXPECT_EQ(pt::modal_answers_left(), 1) << (boxes.empty() ? "" : boxes.front());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            // A file that cannot be opened is named in the box.
            const bool named = c.box.rfind("named:", 0) == 0;
            EXPECT_EQ(boxes.front(), named ? MsgFormat(4348, {(data / c.box.substr(6)).string()}) : c.box);
        }
        gPatternsModified = gNetworkModified = gNetbankModified = 0;
        StopTestWorkbench(folder);
        started = false;
        gCurrentPatternSet.reset();
        gCurrentNetbank.reset();
        boxes.clear();
    }
    fs::current_path(fs::temp_directory_path());
}

// Many names that cannot be opened (a desktop handing over a thousand) are
// told in one box that names each; the files that can be opened still open.
TEST_F(GivenFiles, ManyMissingNamesAreToldInOneBox)
{
    std::vector<std::string> words;
    for (int i = 0; i < 1000; ++i) words.push_back((data / ("gone" + std::to_string(i) + ".pat")).string());
    words.push_back((data / "iris.pat").string());
    ASSERT_EQ(Start(words), 0);
    ASSERT_EQ(boxes.size(), 1u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_NE(boxes[0].find("gone" + std::to_string(i) + ".pat"), std::string::npos) << i << " is not named";
    EXPECT_NE(boxes[0].find("1000"), std::string::npos) << boxes[0].substr(0, 200);
    EXPECT_TRUE(gCurrentPatternSet) << "the file that is there was not opened";
    gPatternsModified = 0;
}

// A desktop may name a file as a URI of this machine.
TEST_F(GivenFiles, FileUrisNameTheirFiles)
{
    fs::copy_file(data / "iris.pat", data / "with blank%.pat");
    const std::string uris[] = {"file://" + (data / "iris.pat").string(),
                                "file://localhost" + (data / "iris.pat").string()};
    for (const std::string& uri : uris) {
        SCOPED_TRACE(uri);
        ASSERT_EQ(Start({uri}), 0);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_TRUE(gCurrentPatternSet);
        gPatternsModified = 0;
        StopTestWorkbench(folder);
        started = false;
        gCurrentPatternSet.reset();
        boxes.clear();
    }
    const char* words[] = {"sorvex", nullptr, "file://other.host/x.pat"};
    const std::string escaped = "file://" + data.string() + "/with%20blank%25.pat";
    words[1] = escaped.c_str();
    const SorvexCommandLine line = SorvexParseCommandLine(3, words);
    ASSERT_EQ(line.files.size(), 2u);
    EXPECT_EQ(line.files[0], (data / "with blank%.pat").string());
    EXPECT_NE(line.files[1].find("file:"), std::string::npos) << "another host's URI is a name: " << line.files[1];
}

// A pattern file named on the command line that does not fit in memory is
// refused with message 20; the workbench stays up and the next file opens.
TEST_F(GivenFiles, AFileThatDoesNotFitIsRefusedAndTheNextOpens)
{
    ASSERT_EQ(Start({}), 0);
    gGivenFiles = {(data / "iris.pat").string(), (data / "sine.pat").string()};
    long total = 0;
    {
        const allocprobe::Probe count;
        OpenGivenFile(gGivenFiles[0]);
        total = count.Allocations();
    }
    ASSERT_GT(total, 0);
    gPatternsModified = 0;
    gCurrentPatternSet.reset();
    for (const long failing : {1L, total / 3, total / 2, total - 1}) {
        SCOPED_TRACE(failing);
        boxes.clear();
        pt::answer_modal([this](plat::Window box) {
            boxes.push_back(pt::message_box_text(box));
            pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
        });
        {
            const allocprobe::Probe fail(allocprobe::FailOnly{failing});
            EXPECT_NO_THROW(OpenGivenFiles());
        }
        DriveWorkbench();
        ASSERT_EQ(boxes.size(), 1u) << "the refusal was not told";
        EXPECT_EQ(boxes[0], MsgText(20));
        EXPECT_TRUE(plat::is_window(gMainWindow)) << "the workbench stays up";
        ASSERT_TRUE(gCurrentPatternSet) << "the file after it was not opened";
        EXPECT_EQ(gCurrentPatternSet->cases, 200) << "the second file is the one open";
        gPatternsModified = 0;
        gCurrentPatternSet.reset();
    }
    gGivenFiles.clear();
}

// The words of the command line reach start-up whole: an empty layout name
// starts on the built-in records, a name with a blank is that file.
TEST_F(GivenFiles, ConfigWordsReachStartUpWhole)
{
    ASSERT_EQ(Start({"config", "", (data / "iris.pat").string()}), 0);
    EXPECT_EQ(gLayoutFileName, "");
    EXPECT_FALSE(KagMenuFind("&Train/&Back Propagation...")) << "the layout file was read";
    EXPECT_TRUE(gCurrentPatternSet) << "the file after the empty name was not opened";
    gPatternsModified = 0;
    StopTestWorkbench(folder);
    started = false;
    gCurrentPatternSet.reset();

    const auto withBlankName = [](const fs::path& program) { fs::copy_file(program / "qnn.lay", program / "my layout.lay"); };
    ASSERT_EQ(Start({"config", "my layout.lay"}, false, withBlankName), 0);
    EXPECT_EQ(gLayoutFileName, "my layout.lay");
    EXPECT_TRUE(KagMenuFind("&Train/&Back Propagation...")) << "the layout file was not read";
}

// With files given the start-up setting's Open dialog is not shown: the user
// has chosen already. Without them it is.
TEST_F(GivenFiles, FilesGivenTakeThePlaceOfTheOpenDialogAtStart)
{
    ASSERT_EQ(Start({(data / "iris.pat").string()}, true), 0);
    EXPECT_TRUE(gCurrentPatternSet);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
    EXPECT_EQ(pt::modal_answers_left(), 1);
    gPatternsModified = 0;
    StopTestWorkbench(folder);
    started = false;
    gCurrentPatternSet.reset();

    gGivenFiles.clear();
    ASSERT_EQ(Start({}, true), 0);
    EXPECT_EQ(pt::modal_answers_left(), 0) << "the Open dialog took the answer";
    EXPECT_FALSE(gCurrentPatternSet);
}

// "config FILE" keeps naming the GUI-definition file of the program folder,
// with files after it.
TEST_F(GivenFiles, ConfigNamesAnotherLayoutFile)
{
    const auto withOtherLayout = [](const fs::path& program) { fs::copy_file(program / "qnn.lay", program / "other.lay"); };
    ASSERT_EQ(Start({"config", "other.lay", (data / "iris.pat").string()}, false, withOtherLayout), 0);
    EXPECT_EQ(gLayoutFileName, "other.lay");
    EXPECT_TRUE(gCurrentPatternSet);
    gPatternsModified = 0;
}

}  // namespace
