// Names and values in the text files: every one the writers accept reads
// back exactly, the others are refused with a message that names them; and
// a type word that names no type reads as a multilayer perceptron.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "files/pattern_file_path.h"
#include "files/text_network_file.h"
#include "files/text_pattern_file.h"
#include "tests/support/design_support.h"
#include "tests/support/text_file_test_support.h"

namespace {

using namespace designtest;
using iotest::ReadFile;
using iotest::ScratchFolder;
using iotest::ShownNumbers;
using iotest::WriteFile;

// Makes a 1-2-2 perceptron with one Minimax input x and a One-of-N output Class whose values A and
// B fill the two output units. The creator leaves its result in gCurrentNetwork; moving it out
// empties that global and gives the caller sole ownership.
std::unique_ptr<Network> SmallNetwork()
{
    SetDesign(kDesignMlp, {{"x", {}, kConvMinimax}}, {{"Class", {"A", "B"}, kConvOneOfN}}, {1, 2, 2});
    // Holds the messages of the creation, so they do not reach a list that the caller already
    // keeps; that list takes over again when this one goes out of scope.
    ShownNumbers quiet;
    EXPECT_EQ(NetCreateMlp(), 1);
    return std::move(gCurrentNetwork);
}

// The pattern counterpart, with x as the input and Class as the output. A nominal cell holds the
// position of its value counted from 1, so the 1 and 2 in the last column stand for A and B.
PatternSet SmallSet()
{
    PatternSet set;
    set.variables = 2;
    set.cases = 2;
    EXPECT_EQ(PatAllocArrays(set), 1);
    set.names = {"x", "Class"};
    set.nominalLists[1] = {"A", "B"};
    set.inputFlags = {1, 0};
    set.outputFlags = {0, 1};
    set.inputs = set.outputs = 1;
    set.rows[0] = {0.5, 1};
    set.rows[1] = {1.5, 2};
    set.subsetCodes = {kSubsetTraining, kSubsetTraining};
    set.training = 2;
    return set;
}

// Where a text goes: a network's or a pattern set's variable name, a nominal
// value, a unit name or a case name.
enum Place { kNetName, kNetValue, kUnitName, kPatName, kPatValue, kCaseName };

// writable is the expected outcome: true means the text is saved and read back unchanged, false
// means message 137 and no file.
struct NameCase {
    Place place;
    std::string text;
    bool writable;
};

// What a place refuses follows from how its line is read. A network variable name stands at the
// start of its line, where # opens a comment, but a pattern variable name follows its role
// letters, so #weight is fine there. In both, ={ would begin a value list and a carriage return at
// the end would be stripped. A comma or closing brace would split or end a value list, a quote
// would close a unit name and a colon would split off its class. Blanks before a case name merge
// with those after the subset letter.
const NameCase kNameCases[] = {
    {kNetName, "#weight", false},      {kNetName, "a={b", false},          {kNetName, "two\nlines", false},
    {kNetName, "ends in CR\r", false}, {kNetName, " blank # first", true}, {kNetName, "x,y}: \"q\"", true},
    {kNetName, "mid\rdle", true},      {kNetValue, "1,5", false},          {kNetValue, "a}", false},
    {kNetValue, "a={b:\"c\"", true},   {kNetValue, " #x ", true},          {kUnitName, "say \"hi\"", false},
    {kUnitName, "a:b", false},         {kUnitName, "  #lead, {x}", true},  {kPatName, "#weight", true},
    {kPatName, "a={b", false},         {kPatName, "ends in CR\r", false},  {kPatName, "  lead", true},
    {kPatValue, "1,5", false},         {kPatValue, "x: \"y\"", true},      {kCaseName, " lead", false},
    {kCaseName, "\tlead", false},      {kCaseName, "a\nb", false},         {kCaseName, "two  words ", true},
    {kCaseName, "x={y},\"z\":", true},
};

struct TextNames : ::testing::Test {
    ScratchFolder folder;
};

TEST_F(TextNames, WritableNamesReadBackExactlyAndOthersAreRefused)
{
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(std::to_string(c.place) + " [" + c.text + "]");
        ShownNumbers shown;
        if (c.place == kNetName || c.place == kNetValue || c.place == kUnitName) {
            std::unique_ptr<Network> net = SmallNetwork();
            if (c.place == kNetName) net->io.names[0] = c.text;
            if (c.place == kNetValue) net->io.nominalValues[1][0] = c.text;
            if (c.place == kUnitName) net->layers[1].unitNames[0] = c.text;
            const std::string path = folder / "names.net";
            // The network cases share one path, so the file of an earlier writable case must go
            // first; otherwise the check that a refusal leaves no file would find it.
            std::remove(path.c_str());
            ASSERT_EQ(NetSaveTextFile(*net, path), c.writable ? 1 : 0);
            if (!c.writable) {
                EXPECT_EQ(shown.numbers, std::vector<int>{137});
                EXPECT_FALSE(iotest::FileExists(path));
                continue;
            }
            const std::unique_ptr<Network> read = NetLoadText(path);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->io.names, net->io.names);
            EXPECT_EQ(read->io.nominalValues, net->io.nominalValues);
            EXPECT_EQ(read->layers[1].unitNames, net->layers[1].unitNames);
        } else {
            PatternSet set = SmallSet();
            if (c.place == kPatName) set.names[0] = c.text;
            if (c.place == kPatValue) set.nominalLists[1][1] = c.text;
            if (c.place == kCaseName) set.caseNames[0] = c.text;
            // Writer and reader both take the path from this global, so it has to be set before
            // either call.
            gPatternFilePath = folder / "names.pat";
            std::remove(gPatternFilePath.c_str());
            ASSERT_EQ(PatWriteText(&set), c.writable ? 1 : 0);
            if (!c.writable) {
                EXPECT_EQ(shown.numbers, std::vector<int>{137});
                EXPECT_FALSE(iotest::FileExists(gPatternFilePath));
                continue;
            }
            PatternSet read;
            ASSERT_EQ(PatLoadTextFile(read), 1);
            EXPECT_EQ(read.names, set.names);
            EXPECT_EQ(read.nominalLists, set.nominalLists);
            EXPECT_EQ(read.caseNames[0], set.caseNames[0]);
        }
        // Reached for writable texts only: neither the save nor the load may have shown a message.
        EXPECT_TRUE(shown.numbers.empty());
    }
}

TEST_F(TextNames, TheRefusalNamesTheText)
{
    PatternSet set = SmallSet();
    set.nominalLists[1][0] = "1,5";
    gPatternFilePath = folder / "named.pat";
    std::string text;
    // The sink keeps a reference to the local text, so the old sink must be back in place before
    // text goes out of scope.
    MessageSink old = SetMessageSink([&text](const ShownMessage& m) {
        text = m.text;
        return 1;
    });
    ASSERT_EQ(MsgLoadFileFrom(std::string(SORVEX_SOURCE_DIR) + "/resources/qnn.msg"), 1);
    EXPECT_EQ(PatWriteText(&set), 0);
    SetMessageSink(std::move(old));
    EXPECT_NE(text.find("'1,5'"), std::string::npos) << text;
}

// Carriage returns before a line end never stay in a variable name.
TEST_F(TextNames, CarriageReturnsBeforeTheLineEndAreStripped)
{
    // Two or three carriage returns stand before the line feed here, so removing just one would
    // leave some in height or after the closing brace of Class.
    const std::string pat =
        "# Sorvex v1.0 Patterns\r\n\r\nno_attributes 2\r\nno_patterns 1\r\nattributes\r\n"
        "i  height\r\r\n"
        "o  Class={A,B}\r\r\r\n"
        "!01 T\r\n1\t2\t\r\n";
    gPatternFilePath = folder / "cr.pat";
    WriteFile(gPatternFilePath, pat);
    PatternSet set;
    ASSERT_EQ(PatLoadTextFile(set), 1);
    EXPECT_EQ(set.names, (std::vector<std::string>{"height", "Class"}));

    std::unique_ptr<Network> net = SmallNetwork();
    const std::string path = folder / "cr.net";
    ASSERT_EQ(NetSaveTextFile(*net, path), 1);
    std::string text = ReadFile(path);
    const std::size_t at = text.find("\nx");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 2, "\r\r");
    WriteFile(path, text);
    const std::unique_ptr<Network> read = NetLoadText(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->io.names[0], "x");
}

TEST_F(TextNames, AnUnknownTypeWordReadsAsAMultilayerPerceptron)
{
    std::unique_ptr<Network> net = SmallNetwork();
    const std::string path = folder / "type.net";
    ASSERT_EQ(NetSaveTextFile(*net, path), 1);
    std::string text = ReadFile(path);
    const std::size_t at = text.find("type MLP");
    ASSERT_NE(at, std::string::npos);
    // The 8 is the length of "type MLP"; the rest of the file still describes the 1-2-2 perceptron
    // and so loads as three layers.
    text.replace(at, 8, "type Perceptron");
    WriteFile(path, text);
    ShownNumbers shown;
    const std::unique_ptr<Network> read = NetLoadText(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, kNetMlp);
    EXPECT_TRUE(shown.numbers.empty());
    EXPECT_EQ(read->LayerCount(), 3);

    // The blocks of a simple recurrent network do not fit a multilayer
    // perceptron: the structure checks still refuse them.
    SetDesign(kDesignRecurrent, Numeric(1), Numeric(1, "Y"), {3, 2, 1});
    {
        ShownNumbers quiet;
        // The input layer has 3 units: 1 for the input variable and 2 that match the hidden layer,
        // which feeds them back through a block a perceptron may not have.
        ASSERT_EQ(NetCreateRecurrent(), 1);
    }
    ASSERT_EQ(NetSaveTextFile(*gCurrentNetwork, path), 1);
    gCurrentNetwork.reset();
    text = ReadFile(path);
    const std::size_t word = text.find("type Simple recurrent");
    ASSERT_NE(word, std::string::npos);
    text.replace(word, 21, "type Recurrent");
    WriteFile(path, text);
    shown.numbers.clear();
    EXPECT_EQ(NetLoadText(path), nullptr);
    EXPECT_EQ(shown.numbers, std::vector<int>{126});
}

}  // namespace
