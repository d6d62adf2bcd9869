/*
 * Checks that pattern sets survive the trip to their text file and back, that the reader also
 * takes older and looser layouts, and that it turns away damaged files. The path is not a
 * parameter: PatWriteText and PatLoadTextFile both use the global gPatternFilePath, which a test
 * must set before calling them. SampleSet supplies a varied set and ExpectSameSet compares two
 * sets, while the fixture's Load puts given text into a scratch file and reads it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <string>
#include <vector>

#include "engine/cases/pattern_set.h"
#include "files/pattern_file_path.h"
#include "files/text_pattern_file.h"
#include "tests/support/text_file_test_support.h"

namespace {

using iotest::ReadFile;
using iotest::ScratchFolder;
using iotest::ShownNumbers;
using iotest::WriteFile;

// A set with every kind of variable role, a nominal variable, missing
// values, named and unnamed cases in every subset, and values with more
// digits than six, which the file keeps all of.
PatternSet SampleSet()
{
    PatternSet set;
    set.variables = 4;
    set.cases = 5;
    // The allocation sizes the arrays from variables and cases, so both must be set before it.
    EXPECT_EQ(PatAllocArrays(set), 1);
    set.names = {"height", "Class", "", "weight in kg"};
    set.nominalLists[1] = {"A", "B", "C"};
    // Read down the columns of the two flag lists: height is an input, Class is both input and
    // output, the unnamed variable is an output and "weight in kg" is neither. That makes the 2
    // inputs and 2 outputs below.
    set.inputFlags = {1, 1, 0, 0};
    set.outputFlags = {0, 1, 1, 0};
    set.inputs = 2;
    set.outputs = 2;
    // 1/3 and 12345.678 would change if just six digits were written. The Class column holds
    // positions in its value list, counted from 1.
    const double rows[5][4] = {{1.0 / 3.0, 1, -2, 12345.678},
                               {kMissingValue, 3, 1e-7, 0},
                               {2.5, kMissingValue, 7, -0.000123456789},
                               {100, 2, kMissingValue, 1e300},
                               {-1, 1, 2, 3}};
    for (int c = 0; c < 5; ++c)
        for (int v = 0; v < 4; ++v) set.rows[c][v] = rows[c][v];
    set.subsetCodes = {kSubsetTraining, kSubsetVerification, kSubsetTest, kSubsetIgnored, kSubsetTraining};
    set.caseNames = {"first", "", "two  words ", "", "last"};
    // The ignored case counts in no subset, so the three counts add up to 4 of the 5 cases.
    set.training = 2;
    set.verification = 1;
    set.test = 1;
    return set;
}

void ExpectSameSet(const PatternSet& read, const PatternSet& written)
{
    ASSERT_EQ(read.variables, written.variables);
    ASSERT_EQ(read.cases, written.cases);
    // The reader leaves no spare room: capacity is the number of cases in the file.
    EXPECT_EQ(read.capacity, written.cases);
    EXPECT_EQ(read.inputs, written.inputs);
    EXPECT_EQ(read.outputs, written.outputs);
    EXPECT_EQ(read.training, written.training);
    EXPECT_EQ(read.verification, written.verification);
    EXPECT_EQ(read.test, written.test);
    EXPECT_EQ(read.names, written.names);
    EXPECT_EQ(read.nominalLists, written.nominalLists);
    EXPECT_EQ(read.inputFlags, written.inputFlags);
    EXPECT_EQ(read.outputFlags, written.outputFlags);
    for (int c = 0; c < written.cases; ++c) {
        EXPECT_EQ(read.subsetCodes[c], written.subsetCodes[c]) << c;
        EXPECT_EQ(read.caseNames[c], written.caseNames[c]) << c;
        for (int v = 0; v < written.variables; ++v) {
            // Compared for exact equality, without the rounding that network files need. This
            // works for missing cells too because kMissingValue equals itself, which a NaN would
            // not.
            const double w = written.rows[c][v];
            EXPECT_EQ(read.rows[c][v], w) << c << "," << v;
        }
    }
}

struct PatternFiles : ::testing::Test {
    ScratchFolder folder;
    // Collects messages for the whole test; a further ShownNumbers inside a test takes them over
    // while it exists.
    ShownNumbers shown;

    // Writes `content` and loads it.
    int Load(const std::string& content, PatternSet& set)
    {
        gPatternFilePath = folder / "set.pat";
        WriteFile(gPatternFilePath, content);
        return PatLoadTextFile(set);
    }
};

TEST_F(PatternFiles, WrittenSetReadsBackEqual)
{
    const PatternSet written = SampleSet();
    gPatternFilePath = folder / "round.pat";
    ASSERT_EQ(PatWriteText(&written), 1);
    PatternSet read;
    ASSERT_EQ(PatLoadTextFile(read), 1);
    EXPECT_TRUE(shown.numbers.empty());
    ExpectSameSet(read, written);
}

TEST_F(PatternFiles, LayoutAsWritten)
{
    PatternSet set;
    set.variables = 2;
    set.cases = 2;
    ASSERT_EQ(PatAllocArrays(set), 1);
    set.names = {"x", "Class"};
    set.nominalLists[1] = {"A", "B"};
    set.inputFlags = {1, 0};
    set.outputFlags = {0, 1};
    // The file holds the position 2 and not the text B; the missing value in the next row is
    // written as a question mark.
    set.rows[0] = {0.5, 2};
    set.rows[1] = {kMissingValue, 1};
    set.subsetCodes = {kSubsetTraining, kSubsetVerification};
    set.caseNames = {"first", ""};
    gPatternFilePath = folder / "layout.pat";
    ASSERT_EQ(PatWriteText(&set), 1);
    // On disk every line ends with a carriage return and a line feed.
    EXPECT_EQ(ReadFile(gPatternFilePath),
              textfile::WithCrLf("# Sorvex v1.0 Patterns\n\nno_attributes 2\nno_patterns 2\nattributes\n"
                                 "i  x\no  Class={A,B}\n!01 T first\n0.5\t2\t\n!02 V\n?\t1\t\n\n\n"));
}

TEST_F(PatternFiles, LongCasesWrapAfterEveryEighthValue)
{
    PatternSet set;
    set.variables = 20;
    set.cases = 1;
    ASSERT_EQ(PatAllocArrays(set), 1);
    // The 20 values fall into lines of 8, 8 and 4, and each value equals its column, so a lost or
    // swapped one shows.
    for (int v = 0; v < 20; ++v) set.rows[0][v] = v;
    gPatternFilePath = folder / "wide.pat";
    ASSERT_EQ(PatWriteText(&set), 1);
    const std::string text = textfile::WithoutCarriageReturns(ReadFile(gPatternFilePath));
    EXPECT_NE(text.find("!01 T\n0\t1\t2\t3\t4\t5\t6\t7\t\n8\t9\t10\t11\t12\t13\t14\t15\t\n16\t17\t18\t19\t\n"),
              std::string::npos);
    PatternSet read;
    ASSERT_EQ(PatLoadTextFile(read), 1);
    EXPECT_EQ(read.rows[0], set.rows[0]);
}

TEST_F(PatternFiles, CrLfAndLfFilesReadAlike)
{
    const std::string text =
        "# Sorvex v1.0 Patterns\n\nno_attributes 2\nno_patterns 2\nattributes\n"
        "i  x\no  Class={A,B}\n!01 T first one\n0.5\t2\t\n!02 V\n?\t1\t\n\n\n";
    PatternSet lf, crlf;
    ASSERT_EQ(Load(text, lf), 1);
    ASSERT_EQ(Load(textfile::WithCrLf(text), crlf), 1);
    ExpectSameSet(crlf, lf);
    EXPECT_EQ(crlf.caseNames[0], "first one");
    // The carriage return behind the closing brace must not end up in the last value.
    EXPECT_EQ(crlf.nominalLists[1], (std::vector<std::string>{"A", "B"}));
}

TEST_F(PatternFiles, RolesMarkersAndNames)
{
    PatternSet set;
    // Role letters count in either case and are followed by one blank or more; X gives no role,
    // and Ox still reads as output. The number after the exclamation mark is not matched with the
    // position: the first case is marked 07.
    ASSERT_EQ(Load("# Sorvex v1.0 Patterns\n\nno_attributes 4\nno_patterns 5\nattributes\n"
                   "X  none\nIO both\niO also both\nOx out\n"
                   "!07 v\n1 2 3 4\n"
                   "!7 Verify  a  named case \n5 6 7 8 9 10\n"
                   "!03 q\n# a comment line\n9 ? 11\n12\n"
                   "!04\n13 14 15 16\n"
                   "17 18 19 20\n",
                   set),
              1);
    EXPECT_EQ(set.inputFlags, (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(set.outputFlags, (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(set.names, (std::vector<std::string>{"none", "both", "also both", "out"}));
    // A small v and the whole word Verify both give 1. The unknown q gives 3, which counts in no
    // subset, and a marker without a letter gives 0.
    EXPECT_EQ(set.subsetCodes, (std::vector<int>{1, 1, 3, 0, 0}));
    // The name starts after the blanks behind the subset word; blanks inside it and at its end are
    // kept.
    EXPECT_EQ(set.caseNames[1], "a  named case ");
    EXPECT_EQ(set.verification, 2);
    EXPECT_EQ(set.training, 2);
    EXPECT_EQ(set.test, 0);
    // Values after a case's last one on its line are not read.
    EXPECT_EQ(set.rows[1], (std::vector<double>{5, 6, 7, 8}));
    // A case goes on over line ends and comment lines until it has its 4 values.
    EXPECT_EQ(set.rows[2], (std::vector<double>{9, kMissingValue, 11, 12}));
    // A case without a marker line is a training case.
    EXPECT_EQ(set.rows[4], (std::vector<double>{17, 18, 19, 20}));
}

TEST_F(PatternFiles, FirstLineLongerThanTheHeaderReadTakesItsRestAsTheNextLine)
{
    PatternSet set;
    // 113 characters before the line feed, more than the reader takes in its first read.
    const std::string header = "# Sorvex v1.0 Patterns " + std::string(90, 'x') + "\n";
    // The rest of the first line stands where the empty line would be.
    ASSERT_EQ(Load(header + "no_attributes 1\nno_patterns 1\nattributes\ni  x\n3\n", set), 1);
    EXPECT_EQ(set.rows[0][0], 3);
}

TEST_F(PatternFiles, HeaderVersions)
{
    const std::string body = "\nno_attributes 1\nno_patterns 1\nattributes\ni  x\n3\n";
    // Acceptance does not follow a plain range: 0.1 is taken while 0.9 is refused, and so is 1.5
    // although it lies between 1.0 and 2.0.
    for (const char* version : {"1.0", "2.0", "2.1", "0.1"}) {
        PatternSet set;
        EXPECT_EQ(Load(std::string("# Sorvex v") + version + " PATTERNS\n" + body, set), 1) << version;
    }
    for (const char* version : {"1.5", "0.9", "3.0"}) {
        ShownNumbers refused;
        PatternSet set;
        EXPECT_EQ(Load(std::string("# Sorvex v") + version + " Patterns\n" + body, set), 0) << version;
        EXPECT_EQ(refused.numbers, std::vector<int>{45}) << version;
    }
}

TEST_F(PatternFiles, OlderLayoutTakesSubsetsFromPositions)
{
    gPatternFilePath = textfile::Fixture("old_layout.pat");
    PatternSet set;
    ASSERT_EQ(PatLoadTextFile(set), 1);
    EXPECT_EQ(set.variables, 3);
    EXPECT_EQ(set.inputFlags, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(set.outputFlags, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(set.names[2], "Kind");
    EXPECT_EQ(set.nominalLists[2], (std::vector<std::string>{"yes", "no"}));
    ASSERT_EQ(set.cases, 10);
    EXPECT_EQ(set.training, 7);
    EXPECT_EQ(set.verification, 3);
    EXPECT_EQ(set.test, 0);
    // The first 7 cases are training and the last 3 verification, by their order in the file.
    for (int c = 0; c < 10; ++c) EXPECT_EQ(set.subsetCodes[c], c < 7 ? 0 : 1) << c;
    // The 2 is the position of "no" in the list yes, no.
    EXPECT_EQ(set.rows[9], (std::vector<double>{10, 0.5, 2}));
}

TEST_F(PatternFiles, OlderLayoutWithoutVerificationCount)
{
    PatternSet set;
    // The attribute lines have no role letters here, and with no_verification left out both cases
    // are training.
    ASSERT_EQ(Load("# Sorvex v1.0 Patterns\n\nno_inputs 1\nno_outputs 1\nno_patterns 2\nattributes\nx\ny\n"
                   "1 2\n3 4\n",
                   set),
              1);
    EXPECT_EQ(set.training, 2);
    EXPECT_EQ(set.subsetCodes, (std::vector<int>{0, 0}));
    EXPECT_EQ(set.rows[1], (std::vector<double>{3, 4}));
}

// Damaged files: each is refused with its message, and the set is left empty.
struct DamagedPatternFile {
    const char* what;
    std::string content;
    int message;
    MessageKind kind;
};

TEST_F(PatternFiles, DamagedFilesAreRefused)
{
    const std::string head = "# Sorvex v1.0 Patterns\n\n";
    // The message tells how far the reader got: 44 and 45 for the header, 87 and 89 for the
    // counts, 77 for the variables and 78 for the values. The last two are of kind Stop, the
    // others Error. Counts are held against the size of the file, so 2000000000 variables are
    // refused with 77, and 10 times 2000000 values with 78. The product word must have its
    // capital, although PATTERNS in capitals is accepted.
    const std::vector<DamagedPatternFile> cases = {
        {"no header", "no_attributes 1\n", 44, MessageKind::Error},
        {"header of a network file", "# Sorvex v1.0 Network\n\n", 44, MessageKind::Error},
        {"product word in small letters", "# sorvex v1.0 Patterns\n\n", 44, MessageKind::Error},
        {"newer version", "# Sorvex v3.0 Patterns\n\n", 45, MessageKind::Error},
        {"unknown first keyword", head + "no_cases 3\n", 87, MessageKind::Error},
        {"no variables", head + "no_attributes 0\nno_patterns 1\nattributes\n", 87, MessageKind::Error},
        {"negative inputs", head + "no_inputs -1\nno_outputs 2\nno_patterns 1\n", 87, MessageKind::Error},
        {"no_patterns missing", head + "no_attributes 1\nattributes\n", 89, MessageKind::Error},
        {"no cases", head + "no_attributes 1\nno_patterns 0\nattributes\ni  x\n", 89, MessageKind::Error},
        {"older layout without outputs", head + "no_inputs 1\nno_patterns 1\n", 89, MessageKind::Error},
        {"more verification cases than cases",
         head + "no_inputs 1\nno_outputs 0\nno_patterns 2\nno_verification 3\nattributes\nx\n1\n2\n", 89,
         MessageKind::Error},
        {"attributes missing", head + "no_attributes 1\nno_patterns 1\ni  x\n1\n", 77, MessageKind::Stop},
        {"ends within the variables", head + "no_attributes 3\nno_patterns 1\nattributes\ni  x\n", 77,
         MessageKind::Stop},
        {"more variables than the file can hold", head + "no_attributes 2000000000\nno_patterns 1\n", 77,
         MessageKind::Stop},
        {"more values than the file can hold", head + "no_attributes 10\nno_patterns 2000000\nattributes\n", 78,
         MessageKind::Stop},
        {"ends within the cases",
         head + "no_attributes 2\nno_patterns 2\nattributes\ni  x\no  y\n!01 T\n1 2\n!02 T\n3\n", 78,
         MessageKind::Stop},
        {"a value that is no number",
         head + "no_attributes 2\nno_patterns 2\nattributes\ni  x\no  y\n!01 T\n1 NA\n!02 T\n3 4\n", 78,
         MessageKind::Stop},
    };
    for (const auto& c : cases) {
        ShownNumbers refused;
        PatternSet set;
        EXPECT_EQ(Load(c.content, set), 0) << c.what;
        EXPECT_EQ(refused.numbers, std::vector<int>{c.message}) << c.what;
        ASSERT_EQ(refused.kinds.size(), 1u) << c.what;
        EXPECT_EQ(refused.kinds[0], c.kind) << c.what;
        // The set is empty even when the fault comes late, as in the text that breaks off in its
        // second case after a complete first one.
        EXPECT_EQ(set.variables, 0) << c.what;
        EXPECT_EQ(set.cases, 0) << c.what;
        EXPECT_TRUE(set.rows.empty()) << c.what;
    }
}

TEST_F(PatternFiles, MissingFileIsRefused)
{
    gPatternFilePath = folder / "absent.pat";
    PatternSet set;
    EXPECT_EQ(PatLoadTextFile(set), 0);
    EXPECT_EQ(shown.numbers, std::vector<int>{143});
}

TEST_F(PatternFiles, FailedSaveKeepsTheOldFile)
{
    const PatternSet set = SampleSet();
    const std::string sub = folder / "locked";
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    gPatternFilePath = sub + "/set.pat";
    WriteFile(gPatternFilePath, "old content\n");
    // The file keeps its own write permission; locking the folder alone is enough to make the save
    // fail, and the old content must come through whole.
    ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
    const bool folderLocked = ::access(sub.c_str(), W_OK) != 0;  // not so for root
    if (folderLocked) {
        EXPECT_EQ(PatWriteText(&set), 0);
        EXPECT_EQ(shown.numbers, std::vector<int>{144});
        EXPECT_EQ(ReadFile(gPatternFilePath), "old content\n");
    }
    ::chmod(sub.c_str(), 0755);
    // A name that is a folder cannot be written either.
    ShownNumbers refused;
    gPatternFilePath = sub;
    EXPECT_EQ(PatWriteText(&set), 0);
    EXPECT_EQ(refused.numbers, std::vector<int>{144});
    // A null set gives 0 without a message, so the list still holds the single 144 from the call
    // before.
    EXPECT_EQ(PatWriteText(nullptr), 0);
    EXPECT_EQ(refused.numbers, std::vector<int>{144});
}

}  // namespace
