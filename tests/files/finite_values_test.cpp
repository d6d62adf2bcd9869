// No file of the system holds a NaN, an infinity or a hexadecimal number,
// nor a nominal variable's value outside its list: every reader refuses them
// with its own message, as the delimited import does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/cases/pattern_set.h"
#include "engine/core/bin_file.h"
#include "files/binary_network_record.h"
#include "files/binary_pattern_file.h"
#include "files/pattern_file_path.h"
#include "files/qva_patterns.h"
#include "files/text_network_file.h"
#include "files/text_pattern_file.h"
#include "platform/statpkg/qva_data_file.h"
#include "tests/support/binary_samples.h"
#include "tests/support/design_support.h"
#include "tests/support/io_test_support.h"
#include "tests/support/sink_recorder.h"

namespace {

using iotest::ReadFile;
using iotest::ScratchFolder;
using iotest::ShownNumbers;
using iotest::WriteFile;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Replacement {
    const char* what;
    const char* from;
    const char* to;
    int message;
};

// Only the first match is replaced, so r.from carries neighbouring text to reach the intended
// number. A pattern that is not found fails the test and returns the text unchanged.
std::string Replaced(std::string text, const Replacement& r)
{
    const std::size_t at = text.find(r.from);
    EXPECT_NE(at, std::string::npos) << r.from;
    if (at != std::string::npos) text.replace(at, std::string(r.from).size(), r.to);
    return text;
}

TEST(FiniteValues, TextNetworkFile)
{
    const std::string good = ReadFile(SourceFile("tests/fuzz/corpus/fuzz_text_network_file/linear.net"));
    // A bad weight or threshold gives message 125, a bad factor or substitute 109. 0x1p-1 equals
    // the 0.5 it replaces, so that case is refused for its notation and not its value; 1e999 lies
    // beyond the largest double, about 1.8e308.
    const Replacement cases[] = {
        {"NaN weight", "0.5\t1.5", "nan\t1.5", 125},
        {"weight beyond double", "0.5\t1.5", "1e999\t1.5", 125},
        {"hexadecimal weight", "0.5\t1.5", "0x1p-1\t1.5", 125},
        {"infinite threshold", "\n-2\nweights", "\n-inf\nweights", 125},
        {"hexadecimal factor", "Minimax\tMean\t0\t1", "Minimax\tMean\t0x10\t1", 109},
        {"infinite substitute", "\n0.25\n0.5", "\ninfinity\n0.5", 109},
    };
    ScratchFolder folder;
    for (const Replacement& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(folder / "n.net", Replaced(good, c));
        ShownNumbers shown;
        EXPECT_EQ(NetLoadText(folder / "n.net"), nullptr);
        EXPECT_EQ(shown.numbers, std::vector<int>{c.message});
    }
    // The unchanged text has to load without a message, which ties the refusals above to the
    // replaced numbers.
    WriteFile(folder / "n.net", good);
    ShownNumbers shown;
    EXPECT_NE(NetLoadText(folder / "n.net"), nullptr);
    EXPECT_TRUE(shown.numbers.empty());
}

TEST(FiniteValues, TextPatternFile)
{
    const std::string good = ReadFile(SourceFile("tests/fuzz/corpus/fuzz_text_pattern_file/current.pat"));
    // Nominal codes count from 1 in whole steps, so 0, 1.5 and 7 each miss the list in a different
    // way. -1e400 overflows on the negative side, and 0x1p3 is a plain 8 in a refused notation.
    const Replacement cases[] = {
        {"NaN value", "0.5\t?", "nan\t?", 78},
        {"hexadecimal value", "0.5\t?", "0x1p3\t?", 78},
        {"value beyond double", "0.5\t?", "-1e400\t?", 78},
        {"nominal code past the list", "1\t2\t3\t4", "1\t2\t7\t4", 78},
        {"nominal code 0", "1\t2\t3\t4", "1\t2\t0\t4", 78},
        {"nominal code between two", "1\t2\t3\t4", "1\t2\t1.5\t4", 78},
    };
    ScratchFolder folder;
    gPatternFilePath = folder / "p.pat";
    for (const Replacement& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(gPatternFilePath, Replaced(good, c));
        ShownNumbers shown;
        PatternSet set;
        EXPECT_EQ(PatLoadTextFile(set), 0);
        EXPECT_EQ(shown.numbers, std::vector<int>{c.message});
    }
    WriteFile(gPatternFilePath, good);
    PatternSet set;
    EXPECT_EQ(PatLoadTextFile(set), 1);
}

// A small set of two variables, the second nominal with two values.
PatternSet TwoVariables(double first, double code)
{
    PatternSet set;
    set.variables = 2;
    set.cases = 2;
    // The counts are set before the allocation and the elements after it: the lines below index
    // nominalLists[1], rows[0] and rows[1] without resizing them.
    EXPECT_EQ(PatAllocArrays(set), 1);
    set.inputFlags = {1, 0};
    set.outputFlags = {0, 1};
    set.inputs = set.outputs = 1;
    set.training = 2;
    // Code 1 stands for "no" and code 2 for "yes", so the second case's code of 1 is valid
    // whatever the caller passes for the first.
    set.nominalLists[1] = {"no", "yes"};
    set.rows[0] = {first, code};
    set.rows[1] = {2, 1};
    return set;
}

TEST(FiniteValues, BinaryPatternFile)
{
    // The last case shows that kMissingValue is taken for a nominal variable although it is no
    // code of its list; message 0 means the file loads silently.
    struct Case {
        const char* what;
        double first, code;
        int message;
    } cases[] = {{"NaN value", kNaN, 1, 333},
                 {"infinite value", -kInf, 2, 333},
                 {"nominal code 3 of 2", 1, 3, 333},
                 {"sound", 1, kMissingValue, 0}};
    ScratchFolder folder;
    gPatternFilePath = folder / "p.bdf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PatternSet written = TwoVariables(c.first, c.code);
        // The writer stores the bad value without complaint, so the refusal below comes from the
        // reader.
        ASSERT_EQ(PatWriteBinary(&written, gPatternFilePath), 1);
        ShownNumbers shown;
        PatternSet set;
        EXPECT_EQ(PatReadBinary(set), c.message ? 0 : 1);
        EXPECT_EQ(shown.numbers, c.message ? std::vector<int>{c.message} : std::vector<int>{});
    }
}

TEST(FiniteValues, BinaryNetworkRecord)
{
    ScratchFolder folder;
    for (const double bad : {kNaN, kInf}) {
        std::unique_ptr<Network> net =
            binsample::BuildSample(kDesignLinear, designtest::Numeric(2), designtest::Numeric(1, "Y"), {2, 1});
        ASSERT_TRUE(net);
        // The network is damaged in memory after a sound build. weights[1] is the second of the
        // two weights into the output unit, so checking the first alone would not be enough.
        net->layers[1].connections[0].weights[1] = bad;
        const std::string path = folder / "n.bin";
        ASSERT_EQ(BinOpenWrite(path), 1);
        ASSERT_EQ(NetWriteBinary(net.get()), 1);
        ASSERT_EQ(BinClose(), 1);
        ASSERT_EQ(BinOpenRead(path), 1);
        ShownNumbers shown;
        EXPECT_EQ(NetReadBinary(0), nullptr);
        // The file is closed after the failed read as well, since the next pass opens the same
        // path for writing.
        BinClose();
        EXPECT_EQ(shown.numbers, std::vector<int>{323});
    }
}

TEST(FiniteValues, StatisticsPackageDataFile)
{
    ScratchFolder folder;
    gPatternFilePath = folder / "d.qva";
    for (const double bad : {kNaN, -kInf}) {
        // One variable with two cases, both numbered from 1. The first value is sound, so a check
        // of the first case alone would miss the bad one.
        const QvaHandle h = QvaCreateFile(1, 2, gPatternFilePath);
        ASSERT_NE(h, 0);
        QvaSetVarName(h, 1, "x");
        QvaSetData(h, 1, 1, 1.5);
        QvaSetData(h, 1, 2, bad);
        ASSERT_EQ(QvaCloseFile(h), 1);
        ShownNumbers shown;
        PatternSet set;
        EXPECT_EQ(QvaImportPatterns(set), 0);
        EXPECT_EQ(shown.numbers, std::vector<int>{183});
    }
}

}  // namespace
