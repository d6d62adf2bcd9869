// The statistics-package data files: the library's own round trip and its
// refusal of damaged files, and the pattern-set import and export over it
// (roles, subsets, labels, long names, case names, missing-data codes).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/cases/pattern_set.h"
#include "engine/core/message_table.h"
#include "files/pattern_file_path.h"
#include "files/qva_patterns.h"
#include "gui/long_var_panel.h"
#include "platform/statpkg/qva_data_file.h"
#include "tests/support/alloc_probe.h"
#include "tests/support/io_test_support.h"
#include "tests/support/sink_recorder.h"

namespace {

using iotest::ReadFile;
using iotest::ScratchFolder;
using iotest::WriteFile;

// The tests compare this with EXPECT_EQ, so it has to be a value equal to itself, which NaN is
// not.
constexpr double M = kMissingValue;

// A small file written through the library: 2 variables, 3 cases.
std::string WriteSample(const std::string& path)
{
    // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions that
    // return void, and this one returns the file's bytes.
    const QvaHandle h = QvaCreateFile(2, 3, path);
    EXPECT_NE(h, 0);
    QvaSetFileHeader(h, "sample");
    // The import takes a variable of this name as the subset of each case and not as data, so this
    // file of 2 variables gives a pattern set of 1.
    QvaSetVarName(h, 1, "NNSET");
    QvaSetVarName(h, 2, "weight");
    // The leading "!o" is the role: the import makes the variable an output and keeps only "body
    // weight" as its long name.
    QvaSetVarLongName(h, 2, "!o body weight");
    QvaSetVarMD(h, 2, -99);
    QvaAddLabel(h, 1, 1, "Train", "");
    // Names have a fixed width in the file, here 4, so "bob" is stored with one blank after it.
    QvaSetCaseNameLength(h, 4);
    QvaSetCaseName(h, 2, "bob");
    // Subsets are counted from 1 in the file and from 0 in a pattern set, so 1, 2, 4 are read as
    // 0, 1, 3. The -99 is the missing code set above and turns into a missing value on import.
    const double rows[3][2] = {{1, 70}, {2, -99}, {4, 80.5}};
    for (int c = 0; c < 3; ++c) QvaSetCaseData(h, c + 1, rows[c]);
    // The file has to be closed before its bytes are read for the return value.
    EXPECT_EQ(QvaCloseFile(h), 1);
    return ReadFile(path);
}

TEST(QvaLibrary, ReadsBackWhatItWrote)
{
    ScratchFolder folder;
    WriteSample(folder / "a.qva");
    const QvaHandle h = QvaOpenFile(folder / "a.qva");
    ASSERT_NE(h, 0);
    EXPECT_EQ(QvaGetNVars(h), 2);
    EXPECT_EQ(QvaGetNCases(h), 3);
    std::string text;
    QvaGetVarLongName(h, 2, text);
    EXPECT_EQ(text, "!o body weight");
    QvaGetCaseName(h, 2, text);
    // The library hands back the name with its padding; taking the blanks off is the work of the
    // pattern-set import.
    EXPECT_EQ(text, "bob ");
    double x = 0;
    EXPECT_EQ(QvaGetData(h, 2, 3, x), 1);
    EXPECT_EQ(x, 80.5);
    // Variables and cases are counted from 1, and one past the end is answered with 0: variable 3
    // of 2 here, case 4 of 3 below.
    EXPECT_EQ(QvaGetData(h, 3, 1, x), 0);
    EXPECT_EQ(QvaGetData(h, 1, 4, x), 0);
    EXPECT_EQ(QvaCloseFile(h), 1);
}

TEST(QvaLibrary, RefusesDamagedFilesWithTheirReason)
{
    ScratchFolder folder;
    const std::string good = WriteSample(folder / "a.qva");
    std::string error;
    // The undamaged bytes must pass first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_EQ(QvaCheckBytes(reinterpret_cast<const unsigned char*>(good.data()), good.size(), error), 1);
    // Overwrites four bytes of a copy, lowest byte first: 30000 is 0x7530 and becomes 30 75 00 00.
    // The cast to unsigned makes the shift well defined for -1, which gives four FF bytes.
    auto withInt = [&](std::size_t at, std::int32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
        return bytes;
    };
    // Offsets 4, 8 and 12 hold the version, the variable count and the case count. One byte too
    // few and one too many are both refused, so the size must match exactly.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"not a data file", "PK\x03\x04"},
        {"cut short", good.substr(0, good.size() - 1)},
        {"trailing bytes", good + "x"},
        {"a huge variable count", withInt(8, 30000)},
        {"a huge case count", withInt(12, 0x7FFFFFFF)},
        {"a negative case count", withInt(12, -1)},
        {"a header longer than the file", withInt(20, 1 << 30)},
        {"a later version", withInt(4, 2)},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        EXPECT_EQ(QvaCheckBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error), 0);
        EXPECT_FALSE(error.empty());
        WriteFile(folder / "bad.qva", bytes);
        // The import takes no path; it reads this global, which must be set before each call.
        gPatternFilePath = folder / "bad.qva";
        SinkRecorder sink;
        PatternSet set;
        EXPECT_EQ(QvaImportPatterns(set), 0);
        // Whatever the damage, the user sees one and the same message; the particular reason stays
        // in the library's error text.
        EXPECT_EQ(sink.Numbers(), (std::vector<int>{183}));
    }
}

// A save writes the values it holds straight to the file: the heap probe
// refuses any allocation beyond a budget far below the values' own size,
// which a second image of the file would need.
TEST(QvaLibrary, SavesWithoutASecondImageOfItsValues)
{
    ScratchFolder folder;
    constexpr std::int16_t variables = 8;
    constexpr std::int32_t cases = 100000;  // 6.4 MB of values
    const QvaHandle h = QvaCreateFile(variables, cases, folder / "big.qva");
    ASSERT_NE(h, 0);
    std::vector<double> row(variables);
    for (std::int32_t c = 1; c <= cases; ++c) {
        // Each value tells its own place: variable 8 of case 100000 is 100000 + 7 / 10.0, which is
        // the 100000.7 looked for after the file is read back.
        for (int v = 0; v < variables; ++v) row[v] = c + v / 10.0;
        QvaSetCaseData(h, c, row.data());
    }
    {
        // The budget is 1 MiB, about a sixth of the values. The probe starts only once they are
        // stored and ends before the file is opened again, so it watches nothing but the save.
        allocprobe::Probe probe(allocprobe::Budget{1u << 20});
        EXPECT_EQ(QvaCloseFile(h), 1) << QvaLastError();
        EXPECT_EQ(probe.Refused(), 0);
    }
    const QvaHandle back = QvaOpenFile(folder / "big.qva");
    ASSERT_NE(back, 0) << QvaLastError();
    double x = 0;
    EXPECT_EQ(QvaGetData(back, 8, cases, x), 1);
    EXPECT_EQ(x, cases + 0.7);
    QvaCloseFile(back);
}

// A large file is refused by its first bytes when they are no data file's
// head, or when its counts cannot describe a file that large: nothing of it
// is read or sized before.
TEST(QvaLibrary, RefusesALargeFileByItsHeadWithoutReadingIt)
{
    ScratchFolder folder;
    constexpr std::uintmax_t size = 256u << 20;
    // The head comes to 20 bytes: the four letters, then four integers of four bytes each, lowest
    // byte first.
    std::string head = "QVAD";
    for (std::int32_t count : {1, 1, 0, 0})  // version, variables, cases, case-name length
        for (int i = 0; i < 4; ++i) head.push_back(static_cast<char>((count >> (8 * i)) & 0xFF));
    // The empty start leaves nothing but zeros, so the file's first letters are wrong. The second
    // has a good head that declares one variable and no cases, which cannot account for 256 MiB.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"", "it is not a data file"},
        {head, "its cases do not fill the file as its head says"},
    };
    for (const auto& [start, why] : files) {
        const std::string path = folder / "zeros.qva";
        WriteFile(path, start);
        std::filesystem::resize_file(path, size);  // sparse: the rest reads as zeros
        // Started after the file has been made. Reading in even a small part of the 256 MiB would
        // break the 1 MiB budget.
        allocprobe::Probe probe(allocprobe::Budget{1u << 20});
        EXPECT_EQ(QvaOpenFile(path), 0);
        EXPECT_EQ(QvaLastError(), why);
        EXPECT_EQ(QvaLastOpenUnreadable(), 0);
        EXPECT_EQ(probe.Refused(), 0) << why;
    }
}

TEST(QvaImport, TakesSubsetsRolesMissingCodesAndCaseNames)
{
    ScratchFolder folder;
    WriteSample(folder / "a.qva");
    gPatternFilePath = folder / "a.qva";
    PatternSet set;
    ASSERT_EQ(QvaImportPatterns(set), 1);
    EXPECT_EQ(set.variables, 1);
    EXPECT_EQ(set.names[0], "weight");
    EXPECT_EQ(set.header, "sample");
    // The sample marks its one data variable as an output, so no input is left.
    EXPECT_EQ(set.inputs, 0);
    EXPECT_EQ(set.outputs, 1);
    EXPECT_EQ(set.variableInfo[0].longName, "body weight");
    EXPECT_EQ(set.subsetCodes, (std::vector<int>{0, 1, 3}));
    // Of the three cases one is for training and one for verification; the third, with code 3,
    // counts in neither.
    EXPECT_EQ(set.training, 1);
    EXPECT_EQ(set.verification, 1);
    EXPECT_EQ(set.rows[1][0], M);
    EXPECT_EQ(set.rows[2][0], 80.5);
    // The padding is gone from "bob", and cases that were never named come back as empty texts,
    // one for each case.
    EXPECT_EQ(set.caseNames, (std::vector<std::string>{"", "bob", ""}));
}

TEST(QvaImport, LabelsBecomeNominalValuesOrAreReported)
{
    ScratchFolder folder;
    struct Case {
        const char* what;
        std::vector<double> labels, data;
        std::vector<double> expected;
        bool nominal;
        int unlabelled, renumbered;
    };
    // Labels 0 and 5 are not 1..n, so they become 1 and 2 and the data 0, 5, 5, 0 follow as 1, 2,
    // 2, 1. In the last row the value 3 has no label, so the variable stays numeric and its values
    // are untouched.
    const std::vector<Case> cases = {
        {"1..n", {1, 2, 3}, {1, 2, 3, -1}, {1, 2, 3, M}, true, 0, 0},
        {"renumbered", {0, 5}, {0, 5, 5, 0}, {1, 2, 2, 1}, true, 0, 1},
        {"unlabelled value", {1, 2}, {1, 2, 3, 1}, {1, 2, 3, 1}, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QvaHandle h = QvaCreateFile(1, 4, folder / "l.qva");
        QvaSetVarName(h, 1, "x");
        // The same missing code is set for every row, but only the first row has a -1 in its data.
        QvaSetVarMD(h, 1, -1);
        for (std::size_t k = 0; k < c.labels.size(); ++k) QvaAddLabel(h, 1, c.labels[k], "lab" + std::to_string(k), "");
        for (int r = 0; r < 4; ++r) QvaSetData(h, 1, r + 1, c.data[r]);
        ASSERT_EQ(QvaCloseFile(h), 1);
        gPatternFilePath = folder / "l.qva";
        SinkRecorder sink;
        sink.answer = 3;
        PatternSet set;
        ASSERT_EQ(QvaImportPatterns(set), 1);
        EXPECT_EQ(set.IsNominal(0), c.nominal);
        for (int r = 0; r < 4; ++r) EXPECT_EQ(set.rows[r][0], c.expected[r]);
        EXPECT_EQ(gQvaUnlabelledValues, c.unlabelled);
        EXPECT_EQ(gQvaLabelsRenumbered, c.renumbered);
        // The condition groups as (unlabelled or renumbered) ? 1 : 0: one message if either
        // happened, none for plain labels.
        EXPECT_EQ(sink.shown.size(), c.unlabelled || c.renumbered ? 1u : 0u);
    }
}

PatternSet RoundTripSet()
{
    PatternSet set;
    set.variables = 4;
    set.cases = 4;
    // The counts must be set before this call, as the lines after it index straight into the lists
    // and rows.
    EXPECT_EQ(PatAllocArrays(set), 1);
    set.names = {"height", "COLOUR", "", "target"};
    set.nominalLists[1] = {"red", "green", "blue"};
    // The four variables cover the roles: two inputs, one with no role, and one that is both input
    // and output. Hence 3 inputs and 1 output, which must agree with the flags.
    set.inputFlags = {1, 1, 0, 1};
    set.outputFlags = {0, 0, 0, 1};
    set.inputs = 3;
    set.outputs = 1;
    set.variableInfo[0].longName = "height in cm";
    // In the file a "!" at the start of a long name introduces a role, so a name that begins with
    // one itself must still come back whole.
    set.variableInfo[1].longName = "!bang";
    set.variableInfo[2].longName = "ignored one";
    set.variableInfo[3].longName = std::string(125, 'L');
    set.variableInfo[0].missingCode = -9;
    set.variableInfo[0].format[0] = 12;
    // A third, 1e300 and 1e-300 would not survive a detour through short text or single precision.
    // The second column holds places in the colour list counted from 1, with one case missing.
    const double rows[4][4] = {{1.0 / 3.0, 1, M, 1e300}, {M, 3, 2, -0.0}, {170, M, 1e-300, 5}, {-9.5, 2, 7, 8}};
    for (int c = 0; c < 4; ++c)
        for (int v = 0; v < 4; ++v) set.rows[c][v] = rows[c][v];
    set.caseNames = {"first", "", "third one", ""};
    // One case for each code; code 3 belongs to none of the three counts set below.
    set.subsetCodes = {0, 1, 2, 3};
    set.training = set.verification = set.test = 1;
    set.header = "exported";
    return set;
}

TEST(QvaRoundTrip, ExportThenImportGivesTheSameSet)
{
    ScratchFolder folder;
    // The export has no arguments: it takes the set from this global and the path from the other,
    // so both must be set first.
    gCurrentPatternSet = std::make_unique<PatternSet>(RoundTripSet());
    gPatternFilePath = folder / "r.qva";
    ASSERT_EQ(QvaExportPatterns(), 1);
    PatternSet b;
    ASSERT_EQ(QvaImportPatterns(b), 1);
    // A reference into the global set, valid only until the reset at the end of the test.
    const PatternSet& a = *gCurrentPatternSet;
    EXPECT_EQ(b.variables, a.variables);
    EXPECT_EQ(b.names, a.names);
    EXPECT_EQ(b.nominalLists, a.nominalLists);
    EXPECT_EQ(b.inputFlags, a.inputFlags);
    EXPECT_EQ(b.outputFlags, a.outputFlags);
    EXPECT_EQ(b.inputs, a.inputs);
    EXPECT_EQ(b.outputs, a.outputs);
    EXPECT_EQ(b.subsetCodes, a.subsetCodes);
    EXPECT_EQ(b.training, a.training);
    EXPECT_EQ(b.verification, a.verification);
    EXPECT_EQ(b.test, a.test);
    EXPECT_EQ(b.header, a.header);
    for (int v = 0; v < a.variables; ++v) {
        EXPECT_EQ(b.variableInfo[v].longName, a.variableInfo[v].longName) << v;
        EXPECT_EQ(b.variableInfo[v].missingCode, a.variableInfo[v].missingCode) << v;
        // Copied into vectors because comparing the arrays themselves would compare their
        // addresses.
        EXPECT_EQ(std::vector<int>(b.variableInfo[v].format, b.variableInfo[v].format + 4),
                  std::vector<int>(a.variableInfo[v].format, a.variableInfo[v].format + 4));
    }
    for (int c = 0; c < a.cases; ++c) EXPECT_EQ(b.rows[c], a.rows[c]) << c;
    // Case names come back without the padding the file gives them.
    EXPECT_EQ(b.caseNames, a.caseNames);
    gCurrentPatternSet.reset();
}

// The questions a save asked about the value texts the file changes.
int TextChangeQuestions(const SinkRecorder& sink)
{
    int asked = 0;
    // A message counts only if it has both the OK/Cancel kind and this caption. Callers that want
    // no other message as well check the number shown separately.
    for (const ShownMessage& m : sink.shown) asked += m.kind == MessageKind::OkCancel && m.caption == MsgText(4303);
    return asked;
}

// Names and values longer than the file's 8 bytes are cut on a letter
// boundary, never inside a UTF-8 letter; case names lose only the padding.
TEST(QvaRoundTrip, LongNamesAreCutBetweenLetters)
{
    ScratchFolder folder;
    PatternSet set = RoundTripSet();
    // The first name is 1 + 4 * 2 = 9 bytes, and a cut at 8 would split the last letter, so 7
    // remain. Three letters of 3 bytes shrink to 6 in the same way, while the name of exactly 8
    // bytes is kept.
    set.names = {"a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "COLOUR", "12345678", "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"};
    set.nominalLists[1] = {"x\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", "green", "blue"};
    // The leading blanks belong to the name and must come back; only blanks at the end count as
    // padding.
    set.caseNames = {"  lead", "", "\xC3\xA9t\xC3\xA9", "x"};
    gCurrentPatternSet = std::make_unique<PatternSet>(set);
    gPatternFilePath = folder / "u.qva";
    {
        SinkRecorder sink;
        sink.answer = 3;  // OK to the question about the cut value text
        ASSERT_EQ(QvaExportPatterns(), 1);
        EXPECT_EQ(TextChangeQuestions(sink), 1);
    }
    PatternSet b;
    ASSERT_EQ(QvaImportPatterns(b), 1);
    EXPECT_EQ(b.names, (std::vector<std::string>{"a\xC3\xA9\xC3\xA9\xC3\xA9", "COLOUR", "12345678",
                                                 "\xE2\x82\xAC\xE2\x82\xAC"}));
    EXPECT_EQ(b.nominalLists[1], (std::vector<std::string>{"x\xE2\x82\xAC\xE2\x82\xAC", "green", "blue"}));
    EXPECT_EQ(b.caseNames, set.caseNames);
    gCurrentPatternSet.reset();
}

// The file holds 8 bytes of a value text: texts that agree in their first 8
// are told apart within them by a "~" and a number at their end (cut between
// letters), so every case keeps its own value when the file is read back and
// no text reads as another value; the save asks first when texts change.
TEST(QvaRoundTrip, ValueTextsTheCutMakesEqualAreNumberedApart)
{
    struct Case {
        const char* what;
        std::vector<std::string> texts;
        std::vector<std::string> back;
        int asks;  // the question about changed texts, and nothing else
    };
    const std::string e = "\xC3\xA9";  // two bytes
    // Both long texts of the first row begin "temperat", so each keeps 6 bytes and gets "~1" or
    // "~2", 8 in all. A cut text that clashes with nothing, as in the last row, takes no number.
    // With two-byte letters three of them, 6 bytes, stay before the number.
    const std::vector<Case> cases = {
        {"one cut", {"temperature_in", "temperature_out", "cold"}, {"temper~1", "temper~2", "cold"}, 1},
        {"a text whole beside its cut", {"warmth", "2024-01-15", "2024-01-16"}, {"warmth", "2024-0~1", "2024-0~2"}, 1},
        {"dates never gain a digit inside", {"2024-02-01", "2024-02-02"}, {"2024-0~1", "2024-0~2"}, 1},
        {"a whole text keeps its own", {"tempera1", "temperat", "temperature"}, {"tempera1", "temperat", "temper~1"}, 1},
        {"a number already taken is passed over", {"temper~1", "temperature_a", "temperature_b"}, {"temper~1", "temper~2", "temper~3"}, 1},
        {"letters of two bytes", {e + e + e + e + e + "a", e + e + e + e + e + "b"}, {e + e + e + "~1", e + e + e + "~2"}, 1},
        {"nothing cut", {"red", "green"}, {"red", "green"}, 0},
        {"a text the set holds twice stays as it is", {"Verify", "Verify", "temperature"}, {"Verify", "Verify", "temperat"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        PatternSet set = RoundTripSet();
        set.nominalLists[1] = c.texts;
        // Gives the cases the values 1, 2, 3, 1 for three texts and 1, 2, 1, 2 for two. The set's
        // own values would not do, as its 3 lies past the end of a list of two.
        for (int k = 0; k < set.cases; ++k) set.rows[k][1] = 1 + k % static_cast<int>(c.texts.size());
        gCurrentPatternSet = std::make_unique<PatternSet>(set);
        gPatternFilePath = folder / "t.qva";
        {
            SinkRecorder sink;
            sink.answer = 3;  // OK: save with the changed texts
            ASSERT_EQ(QvaExportPatterns(), 1);
            EXPECT_EQ(TextChangeQuestions(sink), c.asks);
            // Together with the check above, this shows that the save asked its question and
            // showed nothing else.
            EXPECT_EQ(sink.shown.size(), std::size_t(c.asks));
        }
        PatternSet b;
        ASSERT_EQ(QvaImportPatterns(b), 1);
        EXPECT_EQ(b.nominalLists[1], c.back);
        // Only the texts may change: each case still points at the same place in the list, so its
        // value is the same one as before.
        for (int k = 0; k < set.cases; ++k) EXPECT_EQ(b.rows[k][1], set.rows[k][1]) << k;
        gCurrentPatternSet.reset();
    }
}

// Cancel at the question writes nothing: an old file stays as it was.
TEST(QvaExport, CancelAtTheChangedTextsQuestionKeepsTheOldFile)
{
    ScratchFolder folder;
    PatternSet set = RoundTripSet();
    set.nominalLists[1] = {"temperature_in", "temperature_out"};
    for (int k = 0; k < set.cases; ++k) set.rows[k][1] = 1 + k % 2;
    gCurrentPatternSet = std::make_unique<PatternSet>(set);
    gPatternFilePath = folder / "t.qva";
    // The first round finds no file at that path, so the old one can be put there for the second.
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "over an old file" : "no old file");
        if (old) WriteFile(folder / "t.qva", "old");
        SinkRecorder sink;
        // 1 is Cancel and 3 is OK.
        sink.answer = 1;
        EXPECT_EQ(QvaExportPatterns(), 0);
        EXPECT_EQ(TextChangeQuestions(sink), 1);
        EXPECT_EQ(sink.shown.size(), 1u);
        // With no old file, cancelling must not leave even an empty one behind.
        EXPECT_EQ(std::filesystem::exists(folder / "t.qva"), old);
        if (old) {
            EXPECT_EQ(ReadFile(folder / "t.qva"), "old");
        }
    }
    gCurrentPatternSet.reset();
}

TEST(QvaExport, AsksBeforeWritingRenumberedLabelsBackAndKeepsTheOldFileOnFailure)
{
    ScratchFolder folder;
    const QvaHandle h = QvaCreateFile(1, 2, folder / "l.qva");
    // Labels 0 and 5 are renumbered to 1 and 2 on import, which is what the save must ask about
    // before it writes to this file.
    QvaAddLabel(h, 1, 0, "a", "");
    QvaAddLabel(h, 1, 5, "b", "");
    QvaSetData(h, 1, 2, 5);
    ASSERT_EQ(QvaCloseFile(h), 1);
    const std::string before = ReadFile(folder / "l.qva");
    gPatternFilePath = folder / "l.qva";
    PatternSet set;
    {
        SinkRecorder sink;
        sink.answer = 3;
        ASSERT_EQ(QvaImportPatterns(set), 1);
    }
    gCurrentPatternSet = std::make_unique<PatternSet>(set);
    {
        SinkRecorder sink;  // Cancel
        EXPECT_EQ(QvaExportPatterns(), 0);
        EXPECT_EQ(sink.shown.size(), 1u);
        // The question comes before the file is touched, so after Cancel it is the same byte for
        // byte.
        EXPECT_EQ(ReadFile(folder / "l.qva"), before);
    }
    {
        SinkRecorder sink;
        // Another path brings no question, even though the labels are still the renumbered ones;
        // asking is tied to writing over the file they came from.
        gPatternFilePath = folder / "other.qva";
        EXPECT_EQ(QvaExportPatterns(), 1);
        EXPECT_TRUE(sink.shown.empty());
        gPatternFilePath = folder / "no-such-folder/x.qva";
        EXPECT_EQ(QvaExportPatterns(), 0);
        // The recorder is shared with the save before it, which showed nothing, so the list holds
        // only the message for the folder that does not exist.
        EXPECT_EQ(sink.Numbers(), (std::vector<int>{144}));
    }
    gCurrentPatternSet.reset();
}

}  // namespace
