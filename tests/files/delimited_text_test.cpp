// The delimited text reader and writer: the files users have (separators,
// quotes, line ends, byte-order mark, accented texts), the type decisions,
// the subset and name columns, and the round trip through both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "engine/core/pumps.h"
#include "files/delimited_text.h"
#include "files/pattern_file_path.h"
#include "files/text_encoding.h"
#include "tests/support/io_test_support.h"
#include "tests/support/sink_recorder.h"

namespace {

using iotest::ReadFile;
using iotest::ScratchFolder;
using iotest::WriteFile;

// Carries what a test can still look at once the sink and the scratch folder are gone: the set,
// the return value and the message numbers in the order shown, where 0 stands for a question.
struct Import {
    PatternSet set;
    int result = 0;
    std::vector<int> messages;
};

// Runs one import with a sink that gives the same answer to each question. In the tests below 3
// accepts an offer, 2 declines it and 1, the default, cancels, so a test that passes no answer
// gets its columns as the file has them.
Import ImportText(const std::string& path, char separator, TextImportChoices choices = {}, int answer = 1)
{
    // The import takes its choices and its path from globals, not from parameters. Setting both on
    // each call keeps the choices of an earlier test out of this one.
    gTextImportChoices = choices;
    gPatternFilePath = path;
    // The recorder has to exist before the import starts, and its numbers are copied out before it
    // goes out of scope.
    SinkRecorder sink;
    sink.answer = answer;
    Import out;
    out.result = PatImportTextFile(out.set, separator);
    out.messages = sink.Numbers();
    return out;
}

// Writes the bytes to a file first, so the whole path from disk to set is tested. On return
// gPatternFilePath still names this scratch file; a test that exports afterwards must set the path
// again.
Import ImportBytes(const std::string& bytes, char separator, TextImportChoices choices = {}, int answer = 1)
{
    ScratchFolder folder;
    WriteFile(folder / "in.csv", bytes);
    return ImportText(folder / "in.csv", separator, choices, answer);
}

// Copies one variable over all cases. Rows are indexed by case first and variable second, so a
// column isn't contiguous in the set.
std::vector<double> Column(const PatternSet& set, int v)
{
    std::vector<double> out;
    for (int c = 0; c < set.cases; ++c) out.push_back(set.rows[c][v]);
    return out;
}

// Short, so that expected columns stay readable as lists. The tests compare it with plain
// equality, which works only because the missing value equals itself; a NaN would fail each of
// these comparisons.
constexpr double M = kMissingValue;

// The numbered messages shown, without the questions (which have no number).
std::vector<int> Reports(const Import& in)
{
    std::vector<int> out;
    for (int n : in.messages)
        if (n != 0) out.push_back(n);
    return out;
}

// The public tables are kept among the fixtures.
std::string DataFile(const std::string& name) { return std::string(SORVEX_FIXTURES) + "/" + name; }

TEST(DelimitedImport, ReadsTheSeparatorsLineEndsAndQuotesUsersHave)
{
    // Each entry spells the same table in another way, so one block of expectations serves them
    // all.
    struct Case {
        const char* what;
        std::string bytes;
        char separator;
    };
    // The byte-order mark stands in a literal of its own because a hex escape takes in every hex
    // digit that follows: with the header joined on, its "a" would become part of the last escape.
    const std::vector<Case> cases = {
        {"comma, LF", "a,b,c\n1.5,2.5,30\n4.5,5.5,60\n", ','},
        {"comma, CR LF, byte-order mark",
         "\xEF\xBB\xBF"
         "a,b,c\r\n1.5,2.5,30\r\n4.5,5.5,60\r\n",
         ','},
        {"semicolon, last line unterminated", "a;b;c\n1.5;2.5;30\n4.5;5.5;60", ';'},
        {"tab, trailing empty line", "a\tb\tc\n1.5\t2.5\t30\n4.5\t5.5\t60\n\n", '\t'},
        {"blank runs and padding", "  a   b c  \n1.5 2.5   30\n 4.5 5.5 60\n", ' '},
        {"quoted header and numbers", "\"a\",\"b\",\"c\"\n1.5,\"2.5\",30\n4.5,5.5,\"60\"\n", ','},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Import in = ImportBytes(c.bytes, c.separator);
        ASSERT_EQ(in.result, 1);
        // Questions count here too, so this also shows that a column of 30 and 60 isn't offered as
        // nominal, unlike the small codes in a later test.
        EXPECT_TRUE(in.messages.empty());
        EXPECT_EQ(in.set.variables, 3);
        EXPECT_EQ(in.set.inputs, 3);
        EXPECT_EQ(in.set.outputs, 0);
        EXPECT_EQ(in.set.cases, 2);
        EXPECT_EQ(in.set.training, 2);
        EXPECT_EQ(in.set.names, (std::vector<std::string>{"A", "B", "C"}));
        // The last column is the one that a leftover carriage return, a closing quote or a missing
        // final line end would spoil.
        EXPECT_EQ(Column(in.set, 2), (std::vector<double>{30, 60}));
    }
}

TEST(DelimitedImport, KeepsWholeTextsWithSeparatorsQuotesLineEndsAndAccents)
{
    // Inside quotes a doubled quote stands for one quote, and separators and line ends belong to
    // the text. The first and the fourth case hold the same text, so the list gets three entries
    // for four cases.
    const Import in = ImportBytes(
        "name,x\n\"Smith, \"\"Jo\"\"\",1\n\"two\nlines\",2\nCaf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
        ",3\n"
        "\"Smith, \"\"Jo\"\"\",4\n",
        ',');
    ASSERT_EQ(in.result, 1);
    ASSERT_EQ(in.set.cases, 4);
    EXPECT_EQ(in.set.nominalLists[0], (std::vector<std::string>{"Smith, \"Jo\"", "two\nlines",
                                                                "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"}));
    // A nominal cell holds the position of its text in the list, counted from 1 in order of first
    // appearance; the repeated name gets 1 again.
    EXPECT_EQ(Column(in.set, 0), (std::vector<double>{1, 2, 3, 1}));
}

TEST(DelimitedImport, MissingMarkMatchesWholeCellsOnly)
{
    // Three ways to be missing: a cell of just the mark in the first case, an empty cell after
    // "?x" in the second and a cell of one blank in the third.
    const Import in = ImportBytes("x,y\n?,1\n?x,\n ,2\n", ',');
    ASSERT_EQ(in.result, 1);
    EXPECT_EQ(Column(in.set, 1), (std::vector<double>{1, M, 2}));
    // "?x" is a text, not a missing value; the only text, so it gets "v2".
    EXPECT_EQ(Column(in.set, 0), (std::vector<double>{M, 1, M}));
    EXPECT_EQ(in.set.nominalLists[0], (std::vector<std::string>{"?x", "v2"}));
}

TEST(DelimitedImport, DroppedValueListTurnsItsTextsMissing)
{
    // The column mixes a number with a text. The 3 is no position in the short list that "abc"
    // would give, so the list is dropped: the number stays, the text turns missing and message 214
    // reports it.
    const Import in = ImportBytes("x\n3\nabc\n", ',');
    ASSERT_EQ(in.result, 1);
    EXPECT_EQ(in.messages, (std::vector<int>{214}));
    EXPECT_FALSE(in.set.IsNominal(0));
    EXPECT_EQ(Column(in.set, 0), (std::vector<double>{3, M}));
}

// A column of numbers written with a decimal comma reads its "3,9" as texts
// and its whole numbers as numbers; the numbers that fit the list stand for
// its texts then, and the import names every such column so the user knows.
TEST(DelimitedImport, NamesTheColumnsWhoseNumbersBecameTheNumbersOfTheirTexts)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<int> reports;
        std::string named;  // in the report, when it is shown
    };
    // In the first entry the texts "3,9" and "1,5" become numbers 1 and 2, so the plain 2 in the
    // file now stands for "1,5". In the second entry this happens to A through its 2 and to B
    // through its 1, while C holds only true numbers and must stay out of the report.
    const std::vector<Case> cases = {
        {"decimal commas beside a whole number", "qsec,w\n\"3,9\",1.5\n2,1.5\n\"1,5\",2.5\n", {4187}, "QSEC"},
        {"two such columns", "a;b;c\n3,9;1,5;7.5\n2;1;8.5\n1,5;2,5;9.5\n", {4187}, "A, B"},
        {"texts only", "x\nred\ngreen\nred\n", {}, ""},
        {"numbers outside the list keep their list dropped", "x\n3\nabc\n", {214}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The entries with semicolons use the comma as decimal sign, so a semicolon anywhere in
        // the bytes decides the separator.
        const char separator = c.bytes.find(';') != std::string::npos ? ';' : ',';
        ScratchFolder folder;
        WriteFile(folder / "in.csv", c.bytes);
        gTextImportChoices = {};
        gPatternFilePath = folder / "in.csv";
        SinkRecorder sink;
        // ImportText isn't used here because it keeps only the numbers. This test needs the
        // wording, so the message file is loaded before the import and the sink stays in reach.
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        PatternSet set;
        const int result = PatImportTextFile(set, separator);
        // Freed before the result is asserted, so a failed import doesn't leave the message file
        // loaded for the tests that follow.
        MsgFreeFile();
        ASSERT_EQ(result, 1);
        EXPECT_EQ(sink.Numbers(), c.reports);
        // The report is the last message shown; an entry without a name expects no wording to be
        // checked.
        if (!c.named.empty()) {
            ASSERT_FALSE(sink.shown.empty());
            EXPECT_NE(sink.shown.back().text.find(c.named), std::string::npos) << sink.shown.back().text;
        }
    }
}

TEST(DelimitedImport, SmallWholeNumbersAreOfferedAsNominal)
{
    // Both columns hold three different small whole numbers, A from 0 to 2 and B from 1 to 3, and
    // A has one empty cell. Accepting turns A's 0, 1, 2 into 1, 2, 3, while B's values keep their
    // numbers because they already start at 1.
    const std::string bytes = "a,b\n0,1\n1,1\n2,3\n,2\n";
    {
        const Import yes = ImportBytes(bytes, ',', {}, 3);
        ASSERT_EQ(yes.result, 1);
        EXPECT_EQ(Column(yes.set, 0), (std::vector<double>{1, 2, 3, M}));
        EXPECT_EQ(yes.set.nominalLists[0], (std::vector<std::string>{"v1", "v2", "v3"}));
        EXPECT_EQ(yes.set.nominalLists[1], (std::vector<std::string>{"v1", "v2", "v3"}));
        EXPECT_EQ(Column(yes.set, 1), (std::vector<double>{1, 1, 3, 2}));
        // The 0 is the question and 332 the report that follows an accepted offer.
        EXPECT_EQ(yes.messages, (std::vector<int>{0, 332})) << "one question for both columns";
    }
    {
        const Import no = ImportBytes(bytes, ',', {}, 2);
        // Declined, the column keeps the numbers of the file, with 0 still 0 and not moved up to
        // 1.
        EXPECT_EQ(Column(no.set, 0), (std::vector<double>{0, 1, 2, M}));
        EXPECT_FALSE(no.set.IsNominal(1));
    }
    {
        // Cancel keeps the columns as they are.
        const Import cancel = ImportBytes(bytes, ',', {}, 1);
        // Just the question was shown: without a change there is nothing to report.
        EXPECT_EQ(cancel.messages.size(), 1u);
        EXPECT_FALSE(cancel.set.IsNominal(0));
        EXPECT_FALSE(cancel.set.IsNominal(1));
    }
}

// Columns without any value are asked about once, however many there are.
TEST(DelimitedImport, EmptyColumnsAreAskedAboutOnce)
{
    // B, C and D have no value at all, and A holds small whole numbers. The single question covers
    // both kinds, so accepting makes A nominal as well.
    const std::string bytes = "a,b,c,d\n1,,,\n2,,,\n";
    const Import no = ImportBytes(bytes, ',', {}, 2);
    ASSERT_EQ(no.result, 1);
    EXPECT_EQ(no.messages, (std::vector<int>{0}));
    const Import yes = ImportBytes(bytes, ',', {}, 3);
    ASSERT_EQ(yes.result, 1);
    EXPECT_EQ(yes.messages, (std::vector<int>{0, 332}));
    EXPECT_EQ(yes.set.nominalLists[0], (std::vector<std::string>{"v1", "v2"}));
    // Accepting gives an empty column no values; its cells stay missing.
    EXPECT_EQ(Column(yes.set, 3), (std::vector<double>{M, M}));
}

// One long line over many short ones would make a small file a set of
// millions of missing cells: a set far beyond what the file's bytes can
// describe is refused as too large; a ragged file of the usual kind is read.
TEST(DelimitedImport, SetIsBoundedByWhatTheFileHolds)
{
    // 3,000 separators make 3,001 columns, and 3,000 lines of one digit follow. That is about
    // 9,000 bytes of file for about 9 million cells, nearly all of them missing.
    std::string bytes = std::string(3000, ',') + "\n";
    for (int i = 0; i < 3000; ++i) bytes += "1\n";
    const Import huge = ImportBytes(bytes, ',');
    EXPECT_EQ(huge.result, 0);
    EXPECT_EQ(huge.messages, (std::vector<int>{330, 20}));

    std::string ragged = "a,b,c,d,e,f,g,h\n";
    // Every second line stops after two of the eight cells. The 16,000 cells of the set are still
    // in proportion to the file, so the short lines are filled with missing values and the import
    // succeeds.
    for (int i = 0; i < 2000; ++i) ragged += i % 2 ? "1.5,2\n" : "1.5,2,3,4,5,6,7,8\n";
    const Import usual = ImportBytes(ragged, ',', {}, 2);
    ASSERT_EQ(usual.result, 1);
    EXPECT_EQ(usual.set.variables, 8);
    EXPECT_EQ(usual.set.cases, 2000);
}

// A wide file of small codes asks one question for all its columns, naming
// how many there are and the first.
TEST(DelimitedImport, ManyCodedColumnsAreOfferedInOneQuestion)
{
    std::string bytes;
    for (int line = 0; line < 3; ++line) {
        // The shift by line and column gives each column the codes 0, 1 and 2 once, in one of
        // three orders. Column 499, for example, reads 1, 2, 0 down the lines, so each of the 500
        // columns qualifies for the offer.
        for (int v = 0; v < 500; ++v) bytes += (v ? "," : "") + std::to_string((line + v) % 3);
        bytes += "\n";
    }
    gTextImportChoices = {};
    // The first line is data here; the names must then be made up, which is why the question is
    // searched for VAR1 below.
    gTextImportChoices.variableNames = 0;
    ScratchFolder folder;
    WriteFile(folder / "wide.csv", bytes);
    gPatternFilePath = folder / "wide.csv";
    SinkRecorder sink;
    sink.answer = 3;
    ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
    PatternSet set;
    const int result = PatImportTextFile(set, ',');
    MsgFreeFile();
    ASSERT_EQ(result, 1);
    // Exactly the question and the report, however many columns they cover. The test stops here on
    // any other count, because the lines below index both messages.
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_NE(sink.shown[0].text.find("500"), std::string::npos) << sink.shown[0].text;
    EXPECT_NE(sink.shown[0].text.find("VAR1"), std::string::npos) << sink.shown[0].text;
    EXPECT_EQ(sink.shown[1].number, 332);
    EXPECT_EQ(set.nominalLists[499], (std::vector<std::string>{"v1", "v2", "v3"}));
    // The choices are global, so the switched-off header is put back for whatever test runs next.
    gTextImportChoices = {};
}

// A line of more cells than an import makes variables is refused as having
// too many columns, before anything is sized from it.
TEST(DelimitedImport, AFileOfTooManyColumnsSaysSo)
{
    std::string line;
    line.reserve(2u * kMostImportedVariables + 8);
    // The loop includes its upper bound, so the line has one cell more than the most variables an
    // import makes: the smallest line that must be refused.
    for (int v = 0; v <= kMostImportedVariables; ++v) line += v ? ",1" : "1";
    const Import wide = ImportBytes(line + "\n" + line + "\n", ',');
    EXPECT_EQ(wide.result, 0);
    EXPECT_EQ(wide.messages, (std::vector<int>{4181}));
    // Past the case names and subset cells a line may also hold.
    const Import longer = ImportBytes(line + ",1,1\n1\n", ',');
    EXPECT_EQ(longer.messages, (std::vector<int>{4181}));
}

// Names the cut to 8 capitals makes equal are kept apart within the same 8
// characters; a name that stood so in the file keeps it, and a number never
// gives a name another variable has.
TEST(DelimitedImport, NamesCutToTheSameEightCapitalsAreKeptApart)
{
    // Both "mean con..." names cut to MEAN_CON and need a number; MEAN_CO1 belongs to the sixth
    // cell, so they get 2 and 3. "1st value" loses its leading digit and meets ST_VALUE, which the
    // file spells out and which therefore keeps its name. In the same way "x" gives way to "X" and
    // becomes X1.
    const Import in = ImportBytes(
        "mean concavity,mean concave points,radius,ST_VALUE,1st value,mean_co1,x,X\n"
        "1,2,3,4,5,6,7,8\n",
        ',');
    ASSERT_EQ(in.result, 1);
    EXPECT_EQ(in.set.names, (std::vector<std::string>{"MEAN_CO2", "MEAN_CO3", "RADIUS", "ST_VALUE", "ST_VALU1",
                                                      "MEAN_CO1", "X1", "X"}));
}

// Every variable gets a name, and the names kept apart after the cut read
// as the names they came from: a number the name ends in stays its number,
// a counter never runs on from a digit of the name.
TEST(DelimitedImport, EveryVariableIsNamedAndNamesKeptApartReadAsTheirOwn)
{
    struct Case {
        const char* what;
        std::string header;
        std::vector<std::string> names;
    };
    // The feature names all cut to FEATURE_, so letters are given up to keep their own endings, as
    // in FEATU_01. PIXEL_2_ meets no other name and stays a plain cut. A counter behind PIXEL_1
    // would read as 11, so the digit goes and PIXEL__1 results. value_123 can't become VALU_123,
    // which another cell already has, and falls back to a counter, while value_124 can keep its
    // number.
    const std::vector<Case> cases = {
        {"numbers, empty and blank cells", "2001,,_,x", {"VAR1", "VAR2", "VAR3", "X"}},
        {"numbered features", "feature_00,feature_01,feature_10",
         {"FEATU_00", "FEATU_01", "FEATU_10"}},
        {"two numbers at the end", "pixel_1_0,pixel_1_1,pixel_2_0", {"PIXE_1_0", "PIXE_1_1", "PIXEL_2_"}},
        {"no number of their own after a digit", "pixel_1_a,pixel_1_b", {"PIXEL__1", "PIXEL__2"}},
        {"an own number another has as written", "value_123,VALU_123,value_124",
         {"VALUE__1", "VALU_123", "VALU_124"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = c.header + "\n";
        // One data line of ones, as wide as the header, is enough for the import to succeed; the
        // names come from the header alone.
        for (std::size_t k = 0; k < c.names.size(); ++k) bytes += (k ? ",1" : "1");
        const Import in = ImportBytes(bytes + "\n", ',');
        ASSERT_EQ(in.result, 1);
        EXPECT_EQ(in.set.names, c.names);
    }
    // With the header switched off, the first line counts as data and the names come from the
    // position of the variable.
    TextImportChoices noNames;
    noNames.variableNames = false;
    const Import in = ImportBytes("1,2,3\n4,5,6\n", ',', noNames);
    ASSERT_EQ(in.result, 1);
    EXPECT_EQ(in.set.names, (std::vector<std::string>{"VAR1", "VAR2", "VAR3"}));
}

TEST(DelimitedImport, CaseNamesSubsetColumnAndHeaderNames)
{
    TextImportChoices choices;
    choices.caseNames = true;
    // Of the five columns the first gives case names and the one headed "nntype", in any mix of
    // capitals, gives the subsets, which leaves three variables. "2001" has no letter to make a
    // name of and becomes VAR2, counted among the variables and not among the columns of the file.
    const Import in = ImportBytes(
        "name;nntype;1st value;2001;x\n1;verify;1;2;3\nP2;Test;4;5;6\n3;IGNORE;7;8;9\nq;train;1;1;1\n", ';', choices);
    ASSERT_EQ(in.result, 1);
    EXPECT_EQ(Reports(in), (std::vector<int>{461}));
    EXPECT_EQ(in.set.variables, 3);
    EXPECT_EQ(in.set.names, (std::vector<std::string>{"ST_VALUE", "VAR2", "X"}));
    // A case name that only repeats the number of its case is stored as empty: "1" in the first
    // case and "3" in the third.
    EXPECT_EQ(in.set.caseNames, (std::vector<std::string>{"", "P2", "", "q"}));
    // The codes are 0 for train, 1 for verify, 2 for test and 3 for ignore. The ignored case
    // enters none of the three counts below, so these add up to 3 of 4 cases.
    EXPECT_EQ(in.set.subsetCodes, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(in.set.training, 1);
    EXPECT_EQ(in.set.verification, 1);
    EXPECT_EQ(in.set.test, 1);
    // The import also sets the global export choices to the layout it found. A test that exports
    // must therefore set them itself and not rely on defaults.
    EXPECT_TRUE(gTextExportChoices.subsetColumn);
    EXPECT_TRUE(gTextExportChoices.caseNames);
}

TEST(DelimitedImport, RefusesFilesWithoutData)
{
    // A header without a data line gives message 46, while a file that can't be opened gives 143.
    EXPECT_EQ(ImportBytes("a,b\n", ',').messages, (std::vector<int>{46}));
    EXPECT_EQ(ImportBytes("", ',').result, 0);
    const Import missing = ImportText("/nonexistent/x.csv", ',');
    EXPECT_EQ(missing.result, 0);
    EXPECT_EQ(missing.messages, (std::vector<int>{143}));
}

TEST(DelimitedImportAndExport, EscStopsThemAndLeavesTheOldFile)
{
    std::string bytes = "x,y\n";
    // The fractions keep both columns from being offered as nominal, so no question mixes with the
    // message expected below.
    for (int i = 0; i < 10000; ++i) bytes += std::to_string(i) + ".5,1.25\n";
    // Esc is queued before the import starts, so it is waiting when the import looks for input
    // during its run.
    PumpQueueInput({PumpInputKind::EscKey, {}});
    const Import in = ImportBytes(bytes, ',');
    EXPECT_EQ(in.result, 0);
    EXPECT_EQ(in.messages, (std::vector<int>{73}));
    // Any Esc still queued would also stop the complete import below, which the export needs for
    // its set.
    PumpClearInput();

    ScratchFolder folder;
    WriteFile(folder / "old.csv", "old");
    const Import whole = ImportBytes(bytes, ',');
    ASSERT_EQ(whole.result, 1);
    gCurrentPatternSet = std::make_unique<PatternSet>(whole.set);
    // This must come after ImportBytes, which points the path at its own scratch file.
    gPatternFilePath = folder / "old.csv";
    PumpQueueInput({PumpInputKind::EscKey, {}});
    SinkRecorder sink;
    EXPECT_EQ(PatExportTextFile(','), 0);
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{73}));
    // The stopped export must leave the earlier contents complete, not an empty or half-written
    // file.
    EXPECT_EQ(ReadFile(folder / "old.csv"), "old");
    PumpClearInput();
    // The current set is a global that owns its set; it is released so that later tests start
    // without one.
    gCurrentPatternSet.reset();
}

TEST(DelimitedImport, ManyWordsMakeNeitherInputNorOutput)
{
    std::string bytes = "w,x\n";
    // Each of the 31 words is different, so the list grows with every case. The column is still
    // read, but its input flag is 0 and it doesn't count among the inputs; message 464 reports it.
    for (int i = 0; i < 31; ++i) bytes += "word" + std::to_string(i) + ",1.5\n";
    const Import in = ImportBytes(bytes, ',');
    ASSERT_EQ(in.result, 1);
    EXPECT_EQ(in.messages, (std::vector<int>{464}));
    EXPECT_EQ(in.set.inputFlags, (std::vector<int>{0, 1}));
    EXPECT_EQ(in.set.inputs, 1);
}

TEST(DelimitedImport, GuessesTheSeparator)
{
    ScratchFolder folder;
    // Blanks are by far the most frequent here, yet they lose to a real separator; between comma
    // and semicolon the higher count decides, 12 against 10.
    WriteFile(folder / "a.txt", std::string(10, ',') + std::string(40, ' ') + std::string(12, ';'));
    EXPECT_EQ(GuessTextSeparator(folder / "a.txt"), ';');
    // Ten of each: on a tie the tab is preferred to the comma.
    WriteFile(folder / "b.txt", std::string(10, '\t') + std::string(10, ','));
    EXPECT_EQ(GuessTextSeparator(folder / "b.txt"), '\t');
    EXPECT_EQ(GuessTextSeparator(DataFile("iris.csv")), ',');
}

TEST(DelimitedImport, PublicTablesComeInWithTheTypesExpected)
{
    const Import iris = ImportText(DataFile("iris.csv"), ',');
    ASSERT_EQ(iris.result, 1);
    // Only numbered messages are ruled out; a question would be left out by Reports.
    EXPECT_TRUE(Reports(iris).empty());
    EXPECT_EQ(iris.set.variables, 5);
    EXPECT_EQ(iris.set.cases, 150);
    for (int v = 0; v < 4; ++v) EXPECT_FALSE(iris.set.IsNominal(v));
    // The species names are listed in the order in which the file first shows them.
    EXPECT_EQ(iris.set.nominalLists[4], (std::vector<std::string>{"setosa", "versicolor", "virginica"}));
    EXPECT_EQ(iris.set.names[0], "SEPAL_LE");
    EXPECT_DOUBLE_EQ(iris.set.rows[0][0], 5.1);

    // The coded sex column is offered; Cancel leaves every column numeric.
    const Import diabetes = ImportText(DataFile("diabetes.csv"), ',');
    ASSERT_EQ(diabetes.result, 1);
    EXPECT_EQ(diabetes.set.variables, 11);
    EXPECT_GT(diabetes.set.cases, 400);
    for (int v = 0; v < 11; ++v) EXPECT_FALSE(diabetes.set.IsNominal(v));
    EXPECT_EQ(diabetes.set.rows[0][10], 151);
    // The last column holds the target of the table, but the import makes every variable an input
    // and leaves the choice of outputs to the user.
    EXPECT_EQ(diabetes.set.inputs, 11);
}

// A set no 8-character name, nominal text or number can lose on the way.
PatternSet RoundTripSet()
{
    PatternSet set;
    set.variables = set.inputs = 3;
    set.cases = 5;
    // The counts must be set first because the arrays are sized from them. The check is an EXPECT
    // because an ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(PatAllocArrays(set), 1);
    set.names = {"X", "COLOUR", "Z"};
    // Each text breaks a writer that doesn't quote: a separator within it, quotes, a line end and
    // a leading blank that a reader would otherwise trim.
    set.nominalLists[1] = {"red, dark", "say \"hi\"", "two\nlines", " lead"};
    set.inputFlags = {1, 1, 1};
    // 2/3 and 0.1 have no exact binary form and come back equal only if enough digits are written;
    // 1e300 and -1e-300 test the exponents. The middle column holds positions in the list above,
    // and each column has a missing cell except where all of its values matter.
    const double rows[5][3] = {{2.0 / 3.0, 1, -1e-300}, {1e300, 2, M}, {M, 3, 0.1}, {-0.5, M, 1234.56789}, {7, 4, 3}};
    for (int c = 0; c < 5; ++c)
        for (int v = 0; v < 3; ++v) set.rows[c][v] = rows[c][v];
    set.caseNames = {"", "P2", "a,b", "", "\"q\""};
    set.subsetCodes = {0, 1, 2, 3, 0};
    set.training = 2;
    // Two training cases, one for verification and one for test; the fifth case has code 3 and is
    // counted nowhere.
    set.verification = set.test = 1;
    return set;
}

TEST(DelimitedRoundTrip, ExportThenImportGivesTheSameSet)
{
    // The blank is the hardest of the four, since runs of blanks count as one separator and an
    // unquoted empty cell would vanish.
    for (char separator : {',', ';', '\t', ' '}) {
        SCOPED_TRACE(separator);
        ScratchFolder folder;
        gCurrentPatternSet = std::make_unique<PatternSet>(RoundTripSet());
        gTextExportChoices = {true, true, true};
        gPatternFilePath = folder / "out.csv";
        ASSERT_EQ(PatExportTextFile(separator), 1);
        TextImportChoices choices;
        // The reader has to be told that the first column holds case names; the subset column is
        // recognised by its header.
        choices.caseNames = true;
        const Import in = ImportText(folder / "out.csv", separator, choices);
        ASSERT_EQ(in.result, 1);
        const PatternSet& a = *gCurrentPatternSet;
        const PatternSet& b = in.set;
        EXPECT_EQ(b.variables, a.variables);
        EXPECT_EQ(b.cases, a.cases);
        EXPECT_EQ(b.names, a.names);
        EXPECT_EQ(b.nominalLists, a.nominalLists);
        EXPECT_EQ(b.caseNames, a.caseNames);
        EXPECT_EQ(b.subsetCodes, a.subsetCodes);
        EXPECT_EQ(b.training, a.training);
        EXPECT_EQ(b.verification, a.verification);
        EXPECT_EQ(b.test, a.test);
        // Compares whole rows exactly, without a tolerance: the text written must give back the
        // very same doubles, missing values included.
        for (int c = 0; c < a.cases; ++c) EXPECT_EQ(b.rows[c], a.rows[c]) << "case " << c;
    }
    gCurrentPatternSet.reset();
}

TEST(DelimitedExport, WritesTheLayoutChosen)
{
    ScratchFolder folder;
    PatternSet set;
    set.variables = set.inputs = 2;
    set.cases = 2;
    ASSERT_EQ(PatAllocArrays(set), 1);
    set.names = {"X", "Y"};
    set.nominalLists[1] = {"a"};
    set.rows[0] = {1.5, 1};
    set.rows[1] = {2, M};
    set.caseNames = {"", "P2"};
    set.subsetCodes = {0, 3};
    gCurrentPatternSet = std::make_unique<PatternSet>(set);
    gPatternFilePath = folder / "o.csv";
    gTextExportChoices = {true, true, true};
    ASSERT_EQ(PatExportTextFile(','), 1);
    // The corner above the case names is empty, the unnamed first case is written by its number as
    // 01, Y's value 1 appears as its text and the missing cell as a question mark. Lines end in CR
    // LF.
    EXPECT_EQ(ReadFile(folder / "o.csv"), ",NNTYPE,X,Y\r\n01,TRAIN,1.5,a\r\nP2,IGNORE,2,?\r\n");
    gTextExportChoices = {false, false, false};
    // Writes over the same file, so this also shows that nothing of the longer first version is
    // left.
    ASSERT_EQ(PatExportTextFile(','), 1);
    EXPECT_EQ(ReadFile(folder / "o.csv"), "1.5,a\r\n2,?\r\n");
    gCurrentPatternSet.reset();

    // Created only now, so it records the failing export and nothing else.
    SinkRecorder sink;
    gCurrentPatternSet = std::make_unique<PatternSet>(set);
    gPatternFilePath = folder / "missing-folder/o.csv";
    EXPECT_EQ(PatExportTextFile(','), 0);
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{144}));
    gCurrentPatternSet.reset();
}

}  // namespace

namespace {

TEST(DelimitedImportPreview, ShowsTheFirstCellsAsTheyWillBeRead)
{
    ScratchFolder folder;
    // Five header cells, then a full line and a short one: the preview must cope with more columns
    // than it shows and with fewer cells than the header has.
    WriteFile(folder / "p.csv",
              "case,NNTYPE,\"a long header name\",,c\n"
              "r1,train,1,?,3\n"
              "r2,test,4\n");
    ImportPreview cells;
    ASSERT_EQ(BuildImportPreview(folder / "p.csv", ',', cells), 1);
    // Three lines of four cells, so the fifth column is left out. Texts are cut to 11 characters,
    // and the short last line is filled up with an empty cell.
    EXPECT_EQ(cells.cells, (std::vector<std::string>{"case", "NNTYPE", "a long head", "", "r1", "train", "1", "?",
                                                     "r2", "test", "4", ""}));
    gTextImportChoices = {};
    // The functions below read the global choices on each call, so one preview can be shown in
    // different ways without being built again. With case names on and the NNTYPE column set
    // aside, two of the four columns remain as variables.
    gTextImportChoices.caseNames = true;
    EXPECT_EQ(ImportPreviewColumnName(cells, 0), "A_LONG_H") << "names as the import makes them";
    EXPECT_EQ(ImportPreviewColumnName(cells, 1), "VAR2") << "the name the import gives an empty header cell";
    EXPECT_EQ(ImportPreviewRowName(cells, 1), "r2");
    // Cells are numbered along the rows, two to a row: 0 and 1 belong to r1, 2 and 3 to r2. Cell 3
    // was never in the file and shows the missing mark.
    EXPECT_EQ(ImportPreviewCellText(cells, 0), "1");
    EXPECT_EQ(ImportPreviewCellText(cells, 1), "?");
    EXPECT_EQ(ImportPreviewCellText(cells, 2), "4");
    EXPECT_EQ(ImportPreviewCellText(cells, 3), "?");
    gTextImportChoices = {};
    gTextImportChoices.variableNames = false;
    EXPECT_EQ(ImportPreviewColumnName(cells, 0), "VAR1");
    EXPECT_EQ(ImportPreviewRowName(cells, 0), "01");
    // Without names the header line becomes the first row and its first column a variable, so cell
    // 0 is "case" and cell 2 starts the second line.
    EXPECT_EQ(ImportPreviewCellText(cells, 0), "case");
    EXPECT_EQ(ImportPreviewCellText(cells, 2), "r1");
    gTextImportChoices = {};
}

}  // namespace

namespace {

TEST(TextTableCount, CountsPastedTables)
{
    struct Case {
        const char* text;
        int result, lines, columns;
    };
    // Lines of unequal width are refused, and so is a text mixed with a number. In the third entry
    // a blank parts numbers as well as the tab, and a line without its end gives three columns but
    // zero lines. A line of texts alone is accepted.
    const std::vector<Case> cases = {
        {"1\t2\t3\n4\t5\t6\n", 1, 2, 3},
        {"1\t2\n3\n", 0, -1, -1},
        {"1.5 -2e3\t+4", 1, 0, 3},
        {"1\tx", 0, -1, -1},
        {"a\tb\n", 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t at = 0;
        const std::string text = c.text;
        // Starts from a value that no entry expects, so a count the function didn't write shows up
        // as a failure.
        int lines = 7, columns = 7;
        // The first callback goes back to the start of the text, and the second hands out one
        // character per call, then 0 once the text is used up.
        const int result =
            CountTextTable([&] { at = 0; }, [&] { return at < text.size() ? text[at++] : 0; }, &lines, &columns, '\t');
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(columns, c.columns);
    }
}

}  // namespace

namespace {

// The UTF-16 form of a UTF-8 text, as a spreadsheet program or a data tool
// writes "Unicode text": either byte order, with or without the mark.
std::string Utf16Of(const std::string& utf8, bool bigEndian, bool mark)
{
    std::string out;
    // Takes one 16-bit unit; the byte order matters here and nowhere else, so the mark itself
    // comes out in the right order too.
    auto put = [&](unsigned unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    if (mark) put(0xFEFF);
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the length of the character. Nothing checks the bytes after
        // it, so the input must be well-formed UTF-8.
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four. For E2 82 AC this starts with 2, and the loop adds six bits at a
        // time to reach 0x20AC.
        unsigned code = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        // Characters past U+FFFF need two units. For U+1D11E the rest after the subtraction is
        // 0xD11E: its upper bits give D834 and its lower ten bits DD1E.
        if (code >= 0x10000) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(code);
        }
    }
    return out;
}

// A table long enough to be read in many pieces, whose first kilobyte holds
// only Latin letters (as most tables' headers do) and whose later rows hold
// a three-byte and a four-byte character.
std::string UnicodeTable()
{
    std::string text = "town,temp,kind\r\n";
    for (int r = 0; r < 9000; ++r) {
        // The first hundred lines have at least 15 characters each, so the other towns start after
        // 1,500 bytes, well past the first kilobyte.
        const std::string town = r < 100 ? "Lyon" : r % 3 == 0 ? "K\xC3\xB6ln \xE2\x82\xAC" : "Clef \xF0\x9D\x84\x9E";
        text += town + "," + std::to_string(r % 17) + "." + std::to_string(r % 10) + "," +
                (r % 2 ? "warm" : "cold") + "\r\n";
    }
    return text;
}

// A table whose first kilobyte already holds Greek, Cyrillic and CJK
// letters (characters above U+00FF), in its names and its cells.
std::string NonLatinTable()
{
    std::string text = "\xCE\xB8\xCE\xB5\xCF\x81\xCE\xBC,\xD0\xB3\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB4,\xE5\x80\xA4\n";
    const char* towns[] = {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "\xE6\x9D\xB1\xE4\xBA\xAC",
                           "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"};
    // The three remainders have different periods, so a row that is lost or read twice would show
    // in the comparison of the columns.
    for (int r = 0; r < 400; ++r)
        text += std::to_string(r % 23) + "." + std::to_string(r % 7) + "," + towns[r % 3] + "," +
                std::to_string(r * 13 % 101) + "\n";
    return text;
}

// A wide table as a data tool writes it with its index column: 30 measures
// whose names hold blanks, then the class, with five-digit numbers; its
// first kilobyte holds more blanks than commas until its first data lines.
std::string WideMeasuresTable()
{
    const char* measures[] = {"radius", "texture", "perimeter", "area", "smoothness", "compactness", "concavity",
                              "concave points", "symmetry", "fractal dimension"};
    std::string text;
    // The comma comes before each name, which leaves the first header cell empty for the index
    // column.
    for (const char* measure : measures) text += std::string(",mean ") + measure;
    for (const char* measure : measures) text += std::string(",") + measure + " error";
    for (const char* measure : measures) text += std::string(",worst ") + measure;
    text += ",target\n";
    for (int r = 0; r < 569; ++r) {
        text += std::to_string(r);
        for (int c = 0; c < 30; ++c) {
            // Adding 10000 and then dropping the first digit keeps leading zeros, so the fraction
            // has four digits in every cell: a remainder of 29 would be written as 0029.
            const std::string fraction = std::to_string(10000 + (r * 7919 + c * 104729) % 10000);
            text += "," + std::to_string((r * 31 + c * 17) % 997) + "." + fraction.substr(1);
        }
        text += std::string(",") + (r % 3 ? "1" : "0") + "\n";
    }
    return text;
}

// The UTF-32 form of an ASCII text, with its byte-order mark.
std::string Utf32Of(const std::string& ascii, bool bigEndian)
{
    // The lengths are given because the marks contain NUL bytes. Without them the big-endian mark
    // would be empty, and the little-endian one would shrink to FF FE, which is the mark of
    // UTF-16.
    std::string out = bigEndian ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4);
    for (char c : ascii) out += bigEndian ? std::string{'\0', '\0', '\0', c} : std::string{c, '\0', '\0', '\0'};
    return out;
}

// Each table in every encoding the import reads: the separator it guesses,
// the set it reads and the preview it shows are those of the UTF-8 twin.
TEST(DelimitedImport, UnicodeTextFilesReadAsTheirUtf8Twins)
{
    const struct {
        const char* name;
        std::string utf8;
    } tables[] = {
        {"Latin first kilobyte", UnicodeTable()},
        {"letters above U+00FF from the start", NonLatinTable()},
        {"wide table with blanks in its names", WideMeasuresTable()},
    };
    ScratchFolder folder;
    for (const auto& table : tables) {
        SCOPED_TRACE(table.name);
        const std::string& utf8 = table.utf8;
        // The plain UTF-8 file is read first and sets the expectation for the five other forms;
        // utf8.csv is overwritten for each table.
        WriteFile(folder / "utf8.csv", utf8);
        ASSERT_EQ(GuessTextSeparator(folder / "utf8.csv"), ',');
        const Import twin = ImportText(folder / "utf8.csv", ',');
        ASSERT_EQ(twin.result, 1);
        ImportPreview twinPreview;
        ASSERT_EQ(BuildImportPreview(folder / "utf8.csv", ',', twinPreview), 1);

        const struct {
            const char* name;
            std::string bytes;
        } forms[] = {
            {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8},
            {"UTF-16 LE with its mark", Utf16Of(utf8, false, true)},
            {"UTF-16 LE without a mark", Utf16Of(utf8, false, false)},
            {"UTF-16 BE with its mark", Utf16Of(utf8, true, true)},
            {"UTF-16 BE without a mark", Utf16Of(utf8, true, false)},
        };
        for (const auto& form : forms) {
            SCOPED_TRACE(form.name);
            WriteFile(folder / "in.txt", form.bytes);
            EXPECT_EQ(GuessTextSeparator(folder / "in.txt"), ',');
            const Import in = ImportText(folder / "in.txt", ',');
            EXPECT_EQ(in.result, 1) << ::testing::PrintToString(Reports(in));
            EXPECT_EQ(Reports(in), Reports(twin));
            EXPECT_EQ(in.set.names, twin.set.names);
            EXPECT_EQ(in.set.nominalLists, twin.set.nominalLists);
            // The shapes are compared first because Column takes its index from the twin: in a set
            // with fewer variables it would read past the end of a row.
            if (in.set.cases == twin.set.cases && in.set.variables == twin.set.variables) {
                for (int v = 0; v < twin.set.variables; ++v) EXPECT_EQ(Column(in.set, v), Column(twin.set, v)) << v;
            } else {
                ADD_FAILURE() << in.set.cases << " cases of " << in.set.variables << " variables read, "
                              << twin.set.cases << " of " << twin.set.variables << " in the twin";
            }
            ImportPreview preview;
            EXPECT_EQ(BuildImportPreview(folder / "in.txt", ',', preview), 1);
            EXPECT_EQ(preview.cells, twinPreview.cells);
            EXPECT_EQ(preview.header, twinPreview.header);
        }
    }
    // The file still holds the last table of the loop, the wide one: an index column, 30 measures
    // and the target make 32.
    EXPECT_EQ(ImportText(folder / "utf8.csv", ',').set.variables, 32);
}

// A file the import does not read is refused with one message that says
// what was found there, by the import and by the preview alike.
TEST(DelimitedImport, Utf32IsRefusedByName)
{
    ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
    ScratchFolder folder;
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        WriteFile(folder / "in.csv", Utf32Of("x,y\n1,2\n3,4\n", bigEndian));
        // A new recorder for each byte order, kept over both calls, so it shows one message from
        // the import and one from the preview.
        SinkRecorder sink;
        gTextImportChoices = {};
        gPatternFilePath = folder / "in.csv";
        PatternSet set;
        EXPECT_EQ(PatImportTextFile(set, ','), 0);
        EXPECT_EQ(set.cases, 0);
        ImportPreview preview;
        EXPECT_EQ(BuildImportPreview(folder / "in.csv", ',', preview), 0);
        ASSERT_EQ(sink.Numbers(), (std::vector<int>{4420, 4420})) << "the import's, then the preview's";
        for (const ShownMessage& shown : sink.shown) {
            EXPECT_NE(shown.text.find("UTF-32"), std::string::npos) << shown.text;
            // The message quotes the mark in the byte order found in the file, so the two forms
            // must be told apart and not just both be refused.
            EXPECT_NE(shown.text.find(bigEndian ? "00 00 FE FF" : "FF FE 00 00"), std::string::npos) << shown.text;
        }
    }
}

// Damage past the first kilobyte: a logger that crashed, a download cut
// short, a byte lost. The file is refused, and the message says where the
// damage was found, rather than a part of the cases read as a success.
TEST(DelimitedImport, DamageAnywhereInTheFileIsRefusedAndSaysWhereItIs)
{
    ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
    std::string table;
    {
        const std::string iris = ReadFile(DataFile("iris.csv"));
        std::size_t at = 0;
        // Each turn moves just past the next line end, so 121 turns take the header and 120 cases,
        // and the cut falls between two lines.
        for (int line = 0; line < 121; ++line) at = iris.find('\n', at) + 1;
        table = iris.substr(0, at);
    }
    // Makes sure that the last kilobyte lies clearly beyond the first one, so that the damage
    // isn't found by a look at the start alone.
    ASSERT_GT(table.size(), 3000u);
    std::string zeroedTail = table;
    std::fill(zeroedTail.end() - 1024, zeroedTail.end(), '\0');
    std::string randomTail = table;
    // A fixed seed makes the same bytes on every run and platform, so a failure can be repeated.
    std::mt19937 random(72);
    for (int i = 0; i < 4096; ++i) randomTail.push_back(static_cast<char>(random() & 0xFF));
    // The table itself has no NUL, so the first one found lies in the random part and is the place
    // the message must name.
    const std::size_t firstRandomNul = randomTail.find('\0');
    ASSERT_NE(firstRandomNul, std::string::npos);
    std::string lostByte = Utf16Of(table, false, true);
    // From here on each unit is made of halves of two neighbours, and the file has an odd length.
    // The expected place is therefore the end of the file and not byte 1,001.
    lostByte.erase(1001, 1);
    std::string utf16Zeroed = Utf16Of(table, false, true);
    // 1024 bytes are 512 whole units, so the zeros start on a unit boundary and their offset is
    // the size less 1024.
    std::fill(utf16Zeroed.end() - 1024, utf16Zeroed.end(), '\0');
    std::string bigEndianZeroed = Utf16Of(table, true, false);
    std::fill(bigEndianZeroed.end() - 1024, bigEndianZeroed.end(), '\0');
    // Places are counted in bytes of the file as it lies on disk, not in characters after
    // decoding; the UTF-16 entries therefore use their own sizes.
    const struct {
        const char* what;
        std::string bytes;
        std::string named;  // what the message says of the place found
    } damaged[] = {
        {"its last kilobyte zeroed", zeroedTail, std::to_string(table.size() - 1024)},
        {"ASCII then 4 KB of random bytes", randomTail, std::to_string(firstRandomNul)},
        {"UTF-16 with one byte lost at 1,001", lostByte, std::to_string(lostByte.size())},
        {"UTF-16 with its last kilobyte zeroed", utf16Zeroed, std::to_string(utf16Zeroed.size() - 1024)},
        {"unmarked UTF-16 BE with its last kilobyte zeroed", bigEndianZeroed,
         std::to_string(bigEndianZeroed.size() - 1024)},
    };
    ScratchFolder folder;
    for (const auto& file : damaged) {
        SCOPED_TRACE(file.what);
        WriteFile(folder / "in.csv", file.bytes);
        SinkRecorder sink;
        gTextImportChoices = {};
        gPatternFilePath = folder / "in.csv";
        PatternSet set;
        const int result = PatImportTextFile(set, ',');
        EXPECT_EQ(result, 0) << set.cases << " of 120 cases read";
        EXPECT_EQ(sink.Numbers(), (std::vector<int>{4420}));
        // The count was only an EXPECT, so the test goes on without a message; front() on an empty
        // list would be undefined.
        if (!sink.shown.empty()) {
            EXPECT_NE(sink.shown.front().text.find(file.named), std::string::npos) << sink.shown.front().text;
        }
    }
}

TEST(DelimitedImport, FilesWithNulBytesThatAreNotUtf16AreRefusedAsNotText)
{
    // The lengths are given because the literals contain NUL bytes and would otherwise end at the
    // first one. The NULs stand in the middle, after a readable table and at the very start.
    const std::string binaries[] = {
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        std::string("x,y\n1,2\n\0\0\0\0", 12),
        std::string("\0\0\0\x01x,y\n", 8),
    };
    ScratchFolder folder;
    for (const std::string& bytes : binaries) {
        WriteFile(folder / "b.csv", bytes);
        const Import in = ImportText(folder / "b.csv", ',');
        EXPECT_EQ(in.result, 0);
        EXPECT_EQ(Reports(in), (std::vector<int>{4420}));
        ImportPreview preview;
        // ImportText had a recorder of its own, so this one sees only the message of the preview.
        SinkRecorder sink;
        EXPECT_EQ(BuildImportPreview(folder / "b.csv", ',', preview), 0);
        EXPECT_EQ(sink.Numbers(), (std::vector<int>{4420}));
    }
}

// Feeds the text in pieces of a fixed size to a single decoder, which must carry a split unit or a
// waiting high half from one call to the next.
std::string DecodedInPieces(const std::string& utf16, bool bigEndian, std::size_t piece)
{
    Utf16Decoder decoder(bigEndian);
    std::string out;
    // Sized for the largest output of one piece, with some bytes to spare; the same buffer then
    // takes what Finish writes.
    std::vector<char> buffer(Utf16Decoder::MostDecodedBytes(piece) + 8);
    for (std::size_t at = 0; at < utf16.size(); at += piece) {
        const std::size_t n = std::min(piece, utf16.size() - at);
        out.append(buffer.data(),
                   decoder.Decode(reinterpret_cast<const unsigned char*>(utf16.data()) + at, n, buffer.data()));
    }
    // Without this call a half or an odd byte still waiting at the end would be lost without a
    // trace.
    out.append(buffer.data(), decoder.Finish(buffer.data()));
    return out;
}

TEST(Utf16Decoder, CarriesSplitUnitsAndPairsAndReplacesLoneHalves)
{
    // One character each of one, two, three and four bytes, then a letter. The "b" stands apart
    // because it is a hex digit and would be taken into the escape before it.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E" "b";
    // The text is 12 bytes long in UTF-16. Pieces of 1, 3 and 5 bytes cut through units, pieces of
    // 2 cut the pair between its halves, and 64 takes everything at once.
    for (bool bigEndian : {false, true})
        for (std::size_t piece : {1u, 2u, 3u, 5u, 64u})
            EXPECT_EQ(DecodedInPieces(Utf16Of(text, bigEndian, false), bigEndian, piece), text)
                << bigEndian << " " << piece;
    const std::string replacement = "\xEF\xBF\xBD";
    // A high half followed by a letter, a low half alone, a high half at the
    // end, and an odd last byte.
    EXPECT_EQ(DecodedInPieces(std::string("\x3D\xD8" "a\0" "\x1E\xDD" "b\0" "\x3D\xD8", 10), false, 3),
              replacement + "a" + replacement + "b" + replacement);
    // The last byte has no partner. It is the letter b, but it must come out as a replacement
    // character and not as a letter.
    EXPECT_EQ(DecodedInPieces(std::string("a\0b", 3), false, 2), "a" + replacement);
}

}  // namespace
