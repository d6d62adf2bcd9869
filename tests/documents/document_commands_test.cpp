#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "documents/document_views.h"
#include "documents/network_commands.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/message_sink.h"
#include "engine/training/training_params.h"
#include "files/delimited_text.h"
#include "files/document_texts.h"
#include "files/pattern_file_path.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/netbank_fixture.h"
#include "tests/support/sink_recorder.h"

namespace {

// Answers the questions in the order given and records every message by
// number (without a message file each text names its number).
struct ScriptedAnswers {
    std::deque<int> answers;
    std::vector<int> numbers;
    std::vector<int> questions;
    MessageSink old;
    explicit ScriptedAnswers(std::deque<int> a = {}) : answers(std::move(a))
    {
        old = SetMessageSink([this](const ShownMessage& m) {
            const int n = ShownNumber(m);
            numbers.push_back(n);
            if (m.kind != MessageKind::YesNoCancel && m.kind != MessageKind::OkCancel) return 0;
            questions.push_back(n);
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected question " << n;
                return 1;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~ScriptedAnswers()
    {
        SetMessageSink(std::move(old));
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers left";
    }
};

constexpr int kYes = 3, kOk = 3, kNo = 2, kCancel = 1;

std::string ReadWhole(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct DocumentCommands : NetbankFixture {
    void SetUp() override
    {
        NetbankFixture::SetUp();
        gNetbankFileName.clear();
        gNetworkName.clear();
        gNetworkFileType = 0;
        gPatternFileName.clear();
        gPatternsModified = 0;
        gCurrentPatternSet.reset();
    }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        gPatternFileName.clear();
        gPatternsModified = 0;
        gNetbankFileName.clear();
        NetbankFixture::TearDown();
    }

    // A copy of an example pattern file in the scratch folder, opened.
    void OpenExample(const char* example)
    {
        const std::string copy = folder / example;
        std::filesystem::copy_file(SourceFile((std::string("examples/") + example).c_str()), copy);
        gPatternFilePath = copy;
        ScriptedAnswers none;
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        ASSERT_TRUE(gCurrentPatternSet);
    }
};

TEST(DocumentNames, ExtensionsAndBaseNames)
{
    struct Case {
        const char* name;
        const char* extension;
        const char* base;
    } cases[] = {
        {"data.csv", "CSV", "data"},
        {"DATA.CSV", "CSV", "DATA"},
        {"/a/b/iris.pat", "PAT", "iris"},
        {"c:\\x\\set.Bdf", "BDF", "set"},
        {"noextension", "ION", "noextension"},
        {"a.b/file.text", "EXT", "file"},
        {".hidden", "DEN", ".hidden"},  // a leading point is kept
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetFileExtensionUpper(c.name), c.extension);
        EXPECT_EQ(DocumentBaseName(c.name), c.base);
    }
}

// Save as, close, open and new of a network set, and the titles that follow.
TEST_F(DocumentCommands, NetworkSetSavedClosedAndOpenedAgain)
{
    Add(2, 3, 0.1, 0.0);
    Add(3, 4, 0.2, 0.0);
    gNetworkFromNetbank = 1;
    Set().current = 2;
    gNetbankModified = 1;
    gNetworkModified = 0;
    EXPECT_EQ(FormatNetworkTitle(), gUntitledText + ", 02");

    gNetworkFilePath = folder / "two.bnt";
    {
        ScriptedAnswers none;
        EXPECT_EQ(SaveNetworkAsCommand(), 1);
        EXPECT_EQ(none.numbers, std::vector<int>{211});
    }
    EXPECT_EQ(gNetbankFileName, gNetworkFilePath);
    EXPECT_EQ(gNetworkName, "two");
    EXPECT_EQ(gNetbankModified, 0);
    EXPECT_EQ(FormatNetworkTitle(), "two, 02");

    // Saving over it again asks first; cancel writes nothing.
    {
        ScriptedAnswers answers({kCancel});
        EXPECT_EQ(SaveNetworkAsCommand(), 0);
        EXPECT_EQ(answers.questions, std::vector<int>{437});
    }

    NetworkCloseAll();
    EXPECT_FALSE(gCurrentNetbank);
    EXPECT_FALSE(gCurrentNetwork);
    EXPECT_TRUE(gNetbankFileName.empty());

    gNetworkFilePath = folder / "two.bnt";
    gNetworkFileType = 0;
    {
        ScriptedAnswers none;
        EXPECT_EQ(OnOpenNetworkSet(), 1);
    }
    ASSERT_TRUE(gCurrentNetbank);
    EXPECT_EQ(Set().count, 2);
    ASSERT_TRUE(gCurrentNetwork);
    EXPECT_EQ(gCurrentNetwork->io.inputs, 3);  // the entry marked current
    EXPECT_EQ(gNetworkFromNetbank, 1);
    EXPECT_EQ(gNetbankReplaceNo, 2);
    EXPECT_EQ(FormatNetworkShape(), "3:3-4-1:1");

    // A new set replaces it; nothing was changed, so nothing is asked.
    {
        ScriptedAnswers none;
        OnFileNewNetbank(nullptr);
    }
    EXPECT_EQ(Set().count, 0);
    EXPECT_EQ(Set().capacity, 30);
    EXPECT_FALSE(gCurrentNetwork);
    EXPECT_TRUE(gNetbankFileName.empty());
}

// A text network saved and opened again: the set stays changed and grows by
// one when full.
TEST_F(DocumentCommands, TextNetworkSavedAndAddedToAFullSet)
{
    MakeSet(1);
    Add(2, 3, 0.1, 0.0);
    gNetbankModified = 1;
    gNetworkFileType = 1;
    gNetworkFilePath = folder / "one.net";
    {
        ScriptedAnswers none;
        EXPECT_EQ(SaveNetworkAsCommand(), 1);
    }
    EXPECT_EQ(gNetworkFileType, 0);
    EXPECT_EQ(gNetbankModified, 1);
    EXPECT_TRUE(gNetbankFileName.empty());

    gNetworkModified = 0;
    gNetworkFileType = 1;
    {
        ScriptedAnswers none;
        EXPECT_EQ(OnOpenNetworkSet(), 1);
    }
    EXPECT_EQ(Set().count, 2);
    EXPECT_EQ(Set().capacity, 2);
    EXPECT_EQ(gNetworkFileType, 0);
    EXPECT_EQ(gNetbankModified, 1);
}

// The network set's question: a set without a file name is only given up or
// kept; a failed save stops the command and keeps the changed mark.
TEST_F(DocumentCommands, NetworkSetQuestionNeverLosesAFailedSave)
{
    Add(2, 3, 0.1, 0.0);
    gNetbankModified = 1;
    gNetworkModified = 0;
    {
        ScriptedAnswers answers({kCancel, kOk});
        EXPECT_EQ(ConfirmSaveNetworkSet("c"), 0);
        EXPECT_EQ(ConfirmSaveNetworkSet("c"), 1);
        EXPECT_EQ(answers.questions, (std::vector<int>{411, 411}));
    }
    gNetbankFileName = folder / "missing-folder/set.bnt";
    {
        ScriptedAnswers answers({kYes});
        EXPECT_EQ(ConfirmSaveNetworkSet("c"), 0);
        EXPECT_EQ(answers.numbers, (std::vector<int>{412, 144}));
    }
    EXPECT_EQ(gNetbankModified, 1);
}

// Yes to putting a changed network into the set replaces its own entry, adds
// a new one otherwise, and an entry number outside the set stops the command.
TEST_F(DocumentCommands, CommittingAChangedNetwork)
{
    Add(2, 3, 0.1, 0.0);
    Add(2, 3, 0.2, 0.0);
    MakeCurrent(4, 5, 0.3, 0.0);
    gNetworkFromNetbank = 0;
    {
        ScriptedAnswers answers({kYes});
        EXPECT_EQ(ConfirmSaveNetwork("c"), 1);
    }
    EXPECT_EQ(Set().count, 3);
    EXPECT_EQ(gNetworkModified, 0);

    gNetworkModified = 1;
    gNetworkFromNetbank = 1;
    gNetbankReplaceNo = 1;
    {
        ScriptedAnswers answers({kYes});
        EXPECT_EQ(ConfirmSaveNetwork("c"), 1);
    }
    EXPECT_EQ(Set().count, 3);
    EXPECT_EQ(Set().inputs[0], 4);

    gNetworkModified = 1;
    gNetbankReplaceNo = 7;
    {
        ScriptedAnswers answers({kYes});
        EXPECT_EQ(ConfirmSaveNetwork("c"), 0);
        EXPECT_EQ(answers.numbers.back(), 366);
    }
    EXPECT_EQ(gNetworkModified, 1);
    {
        ScriptedAnswers answers({kNo});
        EXPECT_EQ(ConfirmSaveNetwork("c"), 1);
    }
    EXPECT_EQ(gNetworkModified, 1);  // kept in the network, uncommitted
}

// Opening a pattern file starts the network set beside it; saving both as
// binary and opening again finds them as saved.
TEST_F(DocumentCommands, PatternSetAndItsNetworkSetTravelTogether)
{
    OpenExample("iris.pat");
    EXPECT_EQ(gPatternFileName, folder / "iris.pat");
    EXPECT_EQ(gPatternBaseName, "iris");
    EXPECT_EQ(gNetbankFileName, folder / "iris.bnt");
    EXPECT_EQ(gNetworkName, "iris");
    EXPECT_EQ(gPatternMatrixModel.rows, gCurrentPatternSet->cases);
    EXPECT_EQ(gPatternMatrixModel.columns, gCurrentPatternSet->variables);
    const int cases = gCurrentPatternSet->cases;

    Add(4, 2, 0.1, 0.0);
    gNetbankModified = 1;
    gNetworkModified = 0;
    gPatternFilePath = folder / "copy.bdf";
    {
        ScriptedAnswers answers({kYes});
        EXPECT_EQ(SavePatternAsCommand(), 1);
        EXPECT_EQ(answers.questions, std::vector<int>{441});
    }
    EXPECT_EQ(gPatternFileName, folder / "copy.bdf");
    EXPECT_EQ(gNetbankFileName, folder / "copy.bnt");
    EXPECT_EQ(gPatternsModified, 0);
    EXPECT_EQ(gNetbankModified, 0);

    {
        ScriptedAnswers none;
        OnFileClosePattern(nullptr);
    }
    EXPECT_FALSE(gCurrentPatternSet);
    EXPECT_FALSE(gCurrentNetbank);

    gPatternFilePath = folder / "copy.bdf";
    {
        ScriptedAnswers none;
        EXPECT_EQ(OpenPatternFileCommand(), 1);
    }
    ASSERT_TRUE(gCurrentPatternSet);
    EXPECT_EQ(gCurrentPatternSet->cases, cases);
    ASSERT_TRUE(gCurrentNetbank);
    EXPECT_EQ(Set().count, 1);
}

// A set file beside the pattern file that cannot be read (newer, or with a
// damaged index) is not taken: the pattern save leaves it alone, and a save
// of a set there asks first.
TEST_F(DocumentCommands, UnreadableSetBesideAPatternFileIsNeverOverwritten)
{
    struct Case {
        const char* name;
        int offset;  // of the byte changed; -1 = inside the index block
        unsigned char value;
        int message;
    } cases[] = {{"newer version", 16, 31, 111}, {"damaged index", -1, 0x40, 323}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeSet(30);
        Add(4, 2, 0.1, 0.0);
        const std::string setFile = folder / "iris.bnt";
        ASSERT_GT(NetbankWriteFile(Set(), setFile, work), 0);
        std::string bytes = ReadWhole(setFile);
        const std::size_t at = c.offset >= 0 ? static_cast<std::size_t>(c.offset)
                                             : static_cast<std::size_t>(static_cast<unsigned char>(bytes[128])) +
                                                   256u * static_cast<unsigned char>(bytes[129]) + 4;  // the count
        bytes[at] = static_cast<char>(c.offset >= 0 ? c.value : bytes[at] ^ c.value);
        std::ofstream(setFile, std::ios::binary | std::ios::trunc) << bytes;
        std::filesystem::remove(folder / "iris.pat");
        gNetbankModified = gNetworkModified = 0;

        const std::string pat = folder / "iris.pat";
        std::filesystem::copy_file(SourceFile("examples/iris.pat"), pat);
        gPatternFilePath = pat;
        {
            ScriptedAnswers none;
            ASSERT_EQ(OpenPatternFileCommand(), 1);
            EXPECT_NE(std::find(none.numbers.begin(), none.numbers.end(), c.message), none.numbers.end());
        }
        EXPECT_TRUE(gNetbankFileName.empty());
        gPatternsModified = 1;
        {
            ScriptedAnswers none;
            OnFileSavePattern(nullptr);
        }
        EXPECT_EQ(ReadWhole(setFile), bytes);

        // Saving the pattern set there again with its set asks about the set
        // file; no keeps it.
        Add(4, 2, 0.1, 0.0);
        gNetworkModified = 0;
        gPatternFilePath = pat;
        {
            ScriptedAnswers answers({kYes, kOk, kCancel});
            EXPECT_EQ(SavePatternAsCommand(), 0);
            EXPECT_EQ(answers.questions, (std::vector<int>{441, 437, 437}));
        }
        EXPECT_EQ(ReadWhole(setFile), bytes);
        gPatternsModified = gNetbankModified = gNetworkModified = 0;
        NetworkCloseAll();
        PatClose();
    }
}

// A save that fails shows the error box whatever the file's type, then the
// status line's report.
TEST_F(DocumentCommands, FailedSaveOfEveryTypeShowsTheErrorBox)
{
    OpenExample("iris.pat");
    for (const char* name : {"x.pat", "x.bdf", "x.qva", "x.csv"}) {
        SCOPED_TRACE(name);
        // The data file holds 8 characters of the species' names: OK to that first.
        const bool cuts = std::string(name) == "x.qva";
        ScriptedAnswers answers(cuts ? std::deque<int>{kOk} : std::deque<int>{});
        EXPECT_EQ(PatSaveByExtension(folder / ("missing-folder/" + std::string(name))), 0);
        EXPECT_EQ(answers.numbers, cuts ? (std::vector<int>{4302, 144, 442}) : (std::vector<int>{144, 442}));
    }
}

// Save as asks about every file it would replace before it writes any.
TEST_F(DocumentCommands, SaveAsAsksAboutEveryFileBeforeWritingAny)
{
    OpenExample("sine.pat");
    const std::string target = folder / "old.pat", targetSet = folder / "old.bnt";
    std::ofstream(target) << "old pattern";
    std::ofstream(targetSet) << "old set";
    gPatternsModified = 1;
    gPatternFilePath = target;
    {
        ScriptedAnswers answers({kYes, kOk, kCancel});
        EXPECT_EQ(SavePatternAsCommand(), 0);
        EXPECT_EQ(answers.questions, (std::vector<int>{441, 437, 437}));
    }
    EXPECT_EQ(ReadWhole(target), "old pattern");
    EXPECT_EQ(ReadWhole(targetSet), "old set");
    EXPECT_EQ(gPatternsModified, 1);
    EXPECT_EQ(gPatternFileName, folder / "sine.pat");
}

// The exit's questions answered yes (with the save failing once), cancel,
// no and yes: a failed or cancelled path keeps every change.
TEST_F(DocumentCommands, ExitQuestionsLoseNothing)
{
    OpenExample("iris.pat");
    Add(4, 2, 0.1, 0.0);
    gNetworkModified = 0;
    gNetbankModified = 1;
    gPatternsModified = 1;
    const std::string goodName = gPatternFileName;
    const std::string before = ReadWhole(goodName);

    // Yes, but the pattern file cannot be written: the exit stops.
    gPatternFileName = folder / "missing-folder/iris.pat";
    {
        ScriptedAnswers answers({kYes});
        EXPECT_EQ(ConfirmExitSaves(), 0);
        EXPECT_EQ(answers.questions, std::vector<int>{421});
        EXPECT_EQ(answers.numbers.back(), 442);
    }
    EXPECT_EQ(gPatternsModified, 1);
    EXPECT_EQ(gPatternFileName, folder / "missing-folder/iris.pat");
    gPatternFileName = goodName;

    // Cancel at the pattern set, then at the network set.
    {
        ScriptedAnswers answers({kCancel, kNo, kCancel});
        EXPECT_EQ(ConfirmExitSaves(), 0);
        EXPECT_EQ(ConfirmExitSaves(), 0);
        EXPECT_EQ(answers.questions, (std::vector<int>{421, 421, 412}));
        EXPECT_EQ(answers.numbers[1], 422);
    }
    EXPECT_EQ(gPatternsModified, 1);
    EXPECT_EQ(gNetbankModified, 1);
    EXPECT_EQ(ReadWhole(goodName), before);

    // No to both: the exit goes on, nothing written.
    {
        ScriptedAnswers answers({kNo, kNo});
        EXPECT_EQ(ConfirmExitSaves(), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "iris.bnt"));

    // Yes to both: both are written before the exit goes on.
    {
        ScriptedAnswers answers({kYes, kYes});
        EXPECT_EQ(ConfirmExitSaves(), 1);
    }
    EXPECT_EQ(gPatternsModified, 0);
    EXPECT_EQ(gNetbankModified, 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "iris.bnt"));
}

// Delimited text opens with the separator guessed from the file, then the
// set may be kept as a data file beside it; a data file that exists is only
// replaced when the user says so.
TEST_F(DocumentCommands, DelimitedFileOpenedAndKeptAsDataFile)
{
    const std::string csv = folder / "table.csv", qva = folder / "table.QVA";
    std::ofstream(csv) << "name;x;y\r\n1.5;2.5;red\r\n30;4;green\r\n";
    gTextImportChoices.caseNames = false;
    gPatternFilePath = csv;
    {
        ScriptedAnswers answers({kCancel});
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        EXPECT_EQ(answers.questions, std::vector<int>{430});
    }
    ASSERT_TRUE(gCurrentPatternSet);
    EXPECT_EQ(gTextSeparator, ';');
    EXPECT_EQ(gCurrentPatternSet->variables, 3);
    EXPECT_EQ(gCurrentPatternSet->cases, 2);
    EXPECT_EQ(gCurrentPatternSet->names[2], "Y");
    EXPECT_EQ(gCurrentPatternSet->nominalLists[2], (std::vector<std::string>{"red", "green"}));
    EXPECT_EQ(gPatternFileName, csv);
    EXPECT_EQ(gNetbankFileName, folder / "table.bnt");
    EXPECT_FALSE(std::filesystem::exists(qva));

    {
        ScriptedAnswers answers({kOk});
        ASSERT_EQ(OpenPatternFileCommand(), 1);
    }
    EXPECT_EQ(gPatternFileName, qva);
    EXPECT_EQ(gPatternBaseName, "table");
    EXPECT_EQ(gPatternsModified, 0);
    ASSERT_TRUE(std::filesystem::exists(qva));
    const std::string written = ReadWhole(qva);

    // Again, but the data file is there now: cancel keeps it and the set
    // goes by the text file's name.
    gPatternFilePath = csv;
    {
        ScriptedAnswers answers({kOk, kCancel});
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        EXPECT_EQ(answers.questions, (std::vector<int>{430, 437}));
    }
    EXPECT_EQ(gPatternFileName, csv);
    EXPECT_EQ(ReadWhole(qva), written);

    // The data file reads back as the set that was imported.
    gPatternFilePath = qva;
    {
        ScriptedAnswers none;
        ASSERT_EQ(OpenPatternFileCommand(), 1);
    }
    ASSERT_TRUE(gCurrentPatternSet);
    const PatternSet& set = *gCurrentPatternSet;
    EXPECT_EQ(set.cases, 2);
    EXPECT_EQ(set.names, (std::vector<std::string>{"NAME", "X", "Y"}));
    EXPECT_EQ(set.rows[0][1], 2.5);
    EXPECT_EQ(set.rows[1][2], 2.0);
    EXPECT_EQ(set.nominalLists[2], (std::vector<std::string>{"red", "green"}));
}

// A data file that cannot be written beside the text (a folder has its name)
// leaves the set going by the text file's name, as when the user declines.
TEST_F(DocumentCommands, ADataFileThatCannotBeWrittenLeavesTheTextsName)
{
    const std::string csv = folder / "cells.csv", qva = folder / "cells.QVA";
    std::ofstream(csv) << "name;x\r\n1.5;2.5\r\n30;4\r\n";
    std::filesystem::create_directory(qva);
    gTextImportChoices.caseNames = false;
    gPatternFilePath = csv;
    {
        ScriptedAnswers answers({kOk, kOk});
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        EXPECT_EQ(answers.questions, (std::vector<int>{430, 437}));
        EXPECT_NE(std::find(answers.numbers.begin(), answers.numbers.end(), 442), answers.numbers.end());
    }
    ASSERT_TRUE(gCurrentPatternSet);
    EXPECT_EQ(gPatternFileName, csv);
    EXPECT_EQ(gPatternFilePath, csv);
    EXPECT_EQ(gPatternBaseName, "cells");
    EXPECT_TRUE(std::filesystem::is_directory(qva));
}

// Save as writes each type by its extension, and each file opens again as
// the set that was saved; a file that cannot be read leaves no set.
TEST_F(DocumentCommands, SavedAsEachTypeAndOpenedAgain)
{
    OpenExample("iris.pat");
    const PatternSet original = *gCurrentPatternSet;
    gNetbankModified = 0;
    // Delimited files written with case names and subsets are read back so
    // (the wizards would choose this; here the choices are set).
    const TextImportChoices importBefore = gTextImportChoices;
    const TextExportChoices exportBefore = gTextExportChoices;
    gTextImportChoices.caseNames = gTextImportChoices.variableNames = true;
    struct Case {
        const char* name;
        char separator;  // of a delimited file; 0 for the others
    } cases[] = {{"copy.csv", ','}, {"copy.prn", ' '}, {"copy.txt", '\t'}, {"copy.qva", 0}, {"copy.bdf", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        gCurrentPatternSet = std::make_unique<PatternSet>(original);
        gTextExportChoices = {.caseNames = true, .variableNames = true, .subsetColumn = true};
        gPatternFilePath = path;
        {
            // The data file holds 8 characters of the species' names: OK to that too.
            const bool cuts = std::string(c.name) == "copy.qva";
            ScriptedAnswers answers(cuts ? std::deque<int>{kNo, kOk} : std::deque<int>{kNo});
            ASSERT_EQ(SavePatternAsCommand(), 1);
            EXPECT_EQ(answers.questions, cuts ? (std::vector<int>{441, 4302}) : std::vector<int>{441});
            EXPECT_EQ(answers.numbers.back(), 210);
        }
        EXPECT_EQ(gPatternFileName, path);
        if (c.separator) {
            const std::string text = ReadWhole(path);
            const std::string firstLine = text.substr(0, text.find('\n'));
            EXPECT_NE(firstLine.find(c.separator), std::string::npos) << firstLine;
        }

        gPatternFilePath = path;
        {
            // A delimited file asks whether to keep a data file beside it: no.
            ScriptedAnswers answers(c.separator ? std::deque<int>{kCancel} : std::deque<int>{});
            ASSERT_EQ(OpenPatternFileCommand(), 1);
        }
        ASSERT_TRUE(gCurrentPatternSet);
        const PatternSet& back = *gCurrentPatternSet;
        ASSERT_EQ(back.cases, original.cases);
        ASSERT_EQ(back.variables, original.variables);
        for (int r = 0; r < back.cases; ++r) ASSERT_EQ(back.rows[r], original.rows[r]) << "case " << r;
        // The data file's value labels hold 8 characters.
        const std::size_t labelLength = std::string(c.name) == "copy.qva" ? 8 : std::string::npos;
        ASSERT_EQ(back.nominalLists.size(), original.nominalLists.size());
        for (std::size_t v = 0; v < back.nominalLists.size(); ++v) {
            ASSERT_EQ(back.nominalLists[v].size(), original.nominalLists[v].size());
            for (std::size_t k = 0; k < back.nominalLists[v].size(); ++k)
                EXPECT_EQ(back.nominalLists[v][k], original.nominalLists[v][k].substr(0, labelLength));
        }
        EXPECT_EQ(back.subsetCodes, original.subsetCodes);
        if (!c.separator) {
            EXPECT_EQ(back.outputFlags, original.outputFlags);  // delimited text keeps no roles
        }
    }
    gTextImportChoices = importBefore;
    gTextExportChoices = exportBefore;

    std::ofstream(folder / "broken.qva") << "not a data file";
    gPatternFilePath = folder / "broken.qva";
    {
        ScriptedAnswers answers;
        EXPECT_EQ(OpenPatternFileCommand(), 0);
        EXPECT_EQ(answers.numbers.back(), 152);
    }
    EXPECT_FALSE(gCurrentPatternSet);
}

TEST_F(DocumentCommands, NewPatternSet)
{
    gPatternNewInputs = 536870912;
    gPatternNewOutputs = 1;
    {
        ScriptedAnswers answers;
        OnPatternCreate(nullptr);
        EXPECT_EQ(answers.numbers, std::vector<int>{140});
    }
    EXPECT_FALSE(gCurrentPatternSet);

    Add(2, 3, 0.1, 0.0);
    gNetworkModified = gNetbankModified = 0;
    gPatternNewInputs = 2;
    gPatternNewOutputs = 1;
    {
        ScriptedAnswers none;
        OnPatternCreate(nullptr);
    }
    ASSERT_TRUE(gCurrentPatternSet);
    EXPECT_EQ(gCurrentPatternSet->cases, 1);
    EXPECT_EQ(gPatternNoInputs, 2);
    EXPECT_EQ(gPatternMatrixModel.columns, 3);
    EXPECT_EQ(Set().count, 0);
    EXPECT_FALSE(gCurrentNetwork);
    EXPECT_EQ(gPatternBaseName, gUntitledText);
}

// With "att_unit_match" on (as the program starts), a new set that the
// current network fits takes the network's variable names; one with no
// outputs needs only the inputs to fit. The set still counts as unchanged.
TEST_F(DocumentCommands, NewPatternSetTakesTheNamesOfANetworkThatFitsIt)
{
    EXPECT_EQ(gAttUnitMatch, 1);
    struct Case {
        const char* what;
        int match, inputs, outputs, networkInputs;
        bool named;
    };
    const std::vector<Case> cases = {
        {"a network that fits", 1, 2, 1, 2, true},
        {"inputs that fit, no outputs", 1, 2, 0, 2, true},
        {"the switch off", 0, 2, 1, 2, false},
        {"a network with other inputs", 1, 3, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPatternNewInputs = c.inputs;
        gPatternNewOutputs = c.outputs;
        gAttUnitMatch = 0;
        ASSERT_EQ(PatCreateNew(), 1);
        const std::vector<std::string> unnamed = gCurrentPatternSet->names;
        MakeCurrent(c.networkInputs, 3, 0.1, 0.0);
        gNetworkModified = 0;
        gAttUnitMatch = c.match;
        {
            ScriptedAnswers none;
            ASSERT_EQ(PatCreateNew(), 1);
        }
        std::vector<std::string> expected = unnamed;
        if (c.named) {
            expected = {"X1", "X2"};
            if (c.outputs) expected.push_back("Y1");
        }
        EXPECT_EQ(gCurrentPatternSet->names, expected);
        EXPECT_EQ(gPatternsModified, 0);
    }
    gAttUnitMatch = 1;
}

}  // namespace

namespace {

namespace pt = plat::testing;

// The dialogs themselves, on the headless screen: the typed name is taken,
// and a cancel only says so. Without a frame the status texts come as boxes,
// which go unanswered.
struct DocumentDialogs : DocumentCommands {
    void SetUp() override
    {
        DocumentCommands::SetUp();
        // Without the message file there are no filter texts; a workbench run
        // earlier in the process leaves those it loaded.
        gPatternFileFilters.clear();
        pt::reset({640, 480});
    }
    void TearDown() override
    {
        pt::reset({640, 480});
        plat::close_screen();
        // The dialogs remember the filter chosen; the next test meets the program's first choice.
        gPatternOpenFilterIndex = -1;
        gPatternSaveFilterIndex = 1;
        DocumentCommands::TearDown();
    }
    static void TypeAndEnter(plat::Window dlg, const std::string& text)
    {
        plat::Window name = plat::dialog_item(dlg, plat::file_dialog_name);
        plat::edit::set_selection(name, 0, -1);
        pt::type_text(name, text);
        pt::key(name, plat::key::enter);
    }
};

TEST_F(DocumentDialogs, OpenAndSaveAsThroughTheDialogs)
{
    const std::string copy = folder / "iris.pat";
    std::filesystem::copy_file(SourceFile("examples/iris.pat"), copy);
    pt::answer_modal([&](plat::Window dlg) { TypeAndEnter(dlg, copy); });
    FileOpenPattern(nullptr);
    ASSERT_TRUE(gCurrentPatternSet);
    EXPECT_EQ(gPatternFileName, copy);

    // Saved as a name without extension: the first filter's type is added.
    // The network set is empty and unchanged, so only its question is asked.
    pt::answer_modal([&](plat::Window dlg) { TypeAndEnter(dlg, folder / "saved"); });
    pt::answer_modal([](plat::Window box) { pt::click(pt::message_box_button(box, plat::answer_no), {5, 5}); });
    FileSaveAsPattern(nullptr);
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(gPatternFileName, folder / "saved.BDF");
    EXPECT_TRUE(std::filesystem::exists(folder / "saved.BDF"));

    pt::answer_modal([](plat::Window dlg) { pt::click(plat::dialog_item(dlg, plat::file_dialog_cancel), {5, 5}); });
    gPatternsModified = 1;
    FileSaveAsPattern(nullptr);
    EXPECT_EQ(gPatternsModified, 1);
    EXPECT_EQ(pt::modal_answers_left(), 0);
}

}  // namespace
