// The code generator against a tracing template: each piece names itself
// and the slots it reads, so the order and choice of the pieces, the slot
// values and the callbacks' texts can be read off the output.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <cmath>
#include <csignal>
#include <map>
#include <regex>

#include "files/codegen.h"
#include "files/codegen_merge.h"
#include "files/codegen_template.h"
#include "gui/shell_globals.h"
#include "tests/support/codegen_test_support.h"
#include "tests/support/io_test_support.h"
#include "tests/support/sink_recorder.h"

using designtest::DesignVar;
using designtest::Numeric;

namespace {

// Collects the number after each "<" in order of appearance, repeats included: "<8 0><19 1><8 1>"
// gives 8, 19, 8. This relies on slot and callback texts holding no "<" followed by a digit.
std::vector<int> PiecesIn(const std::string& text)
{
    std::vector<int> pieces;
    static const std::regex mark("<([0-9]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), mark); it != std::sregex_iterator(); ++it)
        pieces.push_back(std::stoi((*it)[1]));
    return pieces;
}

// The text between "<piece " and the next ">" of the n-th merge of a piece.
std::string PieceText(const std::string& text, int piece, int occurrence = 0)
{
    // The blank after the number keeps piece 1 from matching "<15 ". It also means that a piece
    // whose marker has no slots, such as "<5>", is reported as not merged.
    const std::string open = "<" + std::to_string(piece) + " ";
    std::size_t at = 0;
    for (int i = 0; i <= occurrence; ++i) {
        // Later rounds start one character past the last hit, or the same merge would be found
        // again.
        at = text.find(open, i == 0 ? 0 : at + 1);
        if (at == std::string::npos) return "(not merged)";
    }
    const std::size_t start = at + open.size();
    // The text ends at the first ">", so a slot value or callback text holding that character
    // would be cut short.
    return text.substr(start, text.find('>', start) - start);
}

// Fixture whose template makes the generator describe itself. A test creates a network, changes
// its fields, calls Generate and takes the output apart with PiecesIn and PieceText; sink_ records
// the messages shown for the failure tests.
class CodegenTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::map<int, std::string> pieces;
        // The brackets and the bar set slots 10 and 11 apart, since the time stamp in slot 11
        // holds blanks of its own.
        pieces[0] = "<0 $00 $01 $02 $03 $04 $05 $06 $07 $08 $09 [$10|$11]>";
        pieces[2] = "<2 $c00>";
        pieces[3] = "<3 $c01>";
        pieces[4] = "<4 $c02>";
        for (int k = 8; k <= 15; ++k) pieces[k] = "<" + std::to_string(k) + " $10 $11 $12 $13 $14 $15 $16 [$c00]>";
        for (int k = 19; k <= 21; ++k) pieces[k] = "<" + std::to_string(k) + " $10 $11 $12 $13 $14>";
        // Slot 13 is not traced for the output pieces, so their texts run 10, 11, 12, 14 and on.
        for (int k = 33; k <= 46; ++k) pieces[k] = "<" + std::to_string(k) + " $10 $11 $12 $14 $15 $16 $17>";
        pieces[6] = "<6 $10 $11>";
        pieces[7] = "<7 $10>";
        // The remaining pieces get a bare marker, which shows that they were merged and where.
        for (int k = 0; k < kCodegenPieceCount; ++k)
            if (!pieces.count(k)) pieces[k] = "<" + std::to_string(k) + ">";
        // A map is walked in ascending key order, and the loop above has filled the gaps, so
        // element k of trace_ is piece k.
        for (auto& [k, text] : pieces) trace_.push_back(text);
        ASSERT_TRUE(codegentest::WriteTemplateFile(dir_ / kCodegenTemplateFile, trace_));
    }
    // Generates net.c for the current network and returns its text.
    std::string Generate()
    {
        // The name has no extension: the generator writes net.c and takes "net" as the prefix.
        CodegenSetFileName(dir_ / "net");
        EXPECT_EQ(GenerateNetworkCode(), 1);
        return codegentest::GeneratedText(dir_ / "net.c");
    }

    // dir_ has to be declared before state_, which is constructed from its path.
    iotest::ScratchFolder dir_;
    codegentest::GeneratorState state_{dir_.Path()};
    SinkRecorder sink_;
    std::vector<std::string> trace_;
};

TEST_F(CodegenTrace, WholeNetworkSlotsAndTimeStamp)
{
    Network* net = codegentest::Create(kDesignMlp, Numeric(4), Numeric(3, "Y"), {4, 6, 3});
    ASSERT_NE(net, nullptr);
    net->io.accept = 0.75;
    net->io.reject = 0.25;
    // 13 is the number of units, 4 + 6 + 3. 51 counts weights and thresholds: 4 x 6 + 6 x 3 = 42
    // weights and 6 + 3 = 9 thresholds. The time stamp brings its own line feed, and can be
    // compared because the test state fixes the time.
    EXPECT_EQ(PieceText(Generate(), 0), "net 4 3 4 3 13 51 1 0.75 0.25 [QNN|Mon Dec 14 11:28:37 2026\n]");
}

TEST_F(CodegenTrace, PiecesInOrderWithLayerSlots)
{
    Network* net = codegentest::Create(kDesignMlp, Numeric(2), Numeric(1, "Y"), {2, 3, 1});
    ASSERT_NE(net, nullptr);
    net->layers[1].activation = &gActivationTable[kActHyperbolic];
    net->io.scale[0] = 2.0;  // scaled: code 1; the second input as it stands: code 0
    net->io.inputNormalisation = &gVecNormTable[kVecNormUnitSum];
    net->io.outputNormalisation = &gVecNormTable[kVecNormStep];
    const std::string text = Generate();
    // After 0, 2, 3 and 4 come one piece per input (9 scaled, 8 not), the input normalisation
    // (18), then 19 and an activation piece for each layer after the first (24 for hyperbolic),
    // the output normalisation (52), 5, the output (33), and 6 and 7 to close.
    EXPECT_EQ(PiecesIn(text), (std::vector<int>{0, 2, 3, 4, 9, 8, 18, 19, 24, 19, 22, 52, 5, 33, 6, 7}));
    // Layer, units, units before, first unit, first unit before.
    EXPECT_EQ(PieceText(text, 19, 0), "1 3 2 2 0");
    // Layer 2 starts at unit 5, after 2 inputs and 3 hidden units; the layer before it starts at
    // unit 2.
    EXPECT_EQ(PieceText(text, 19, 1), "2 1 3 5 2");
    EXPECT_EQ(PieceText(text, 6), "5 3");
    EXPECT_EQ(PieceText(text, 7), "2");
}

TEST_F(CodegenTrace, OneOfNInputOverTwoStepsTakesPiece15AndThreeUnits)
{
    // Three units for the colour and one for the size make 4 per time step, and two steps make the
    // 8 units of the first layer.
    std::vector<DesignVar> inputs = {{"colour", {"red", "green", "blue"}, kConvOneOfN}, {"size", {}, kConvMinimax}};
    Network* net = codegentest::Create(kDesignMlp, inputs, Numeric(1, "Y"), {8, 2, 1}, 2);
    ASSERT_NE(net, nullptr);
    net->io.parameter1[0] = -1.0;  // off and on values
    net->io.parameter2[0] = 2.0;
    // Substitutes are indexed by unit within a step, unlike scale and shift, which are indexed by
    // variable: the colour takes entries 0 to 2, so the size finds its 7 at entry 3.
    net->io.substitutes = {0.25, 0.5, 0.25, 7.0, 0.0};
    net->io.scale[1] = 1.0;
    net->io.shift[1] = 0.0;
    const std::string text = Generate();
    const std::vector<int> pieces = PiecesIn(text);
    // Guards the two lookups below. Pieces 0, 2, 3 and 4 come first, so the input variables start
    // at index 4.
    ASSERT_GE(pieces.size(), 6u);
    EXPECT_EQ(pieces[4], 15);
    EXPECT_EQ(pieces[5], 12);
    // Variable, first unit, coded substitute, off, on, values, first input; substitutes.
    EXPECT_EQ(PieceText(text, 15), "0 0 0.25 -1 2 3 0 [0.25, 0.5, 0.25]");
    // The size starts at unit 6 because the colour takes 3 units in each of 2 steps, and at input
    // 2 because the colour takes one input value per step.
    EXPECT_EQ(PieceText(text, 12), "1 6 7 0 1 3 2 []");
}

TEST_F(CodegenTrace, TwoStateInputCodedWithItsOffAndOnValues)
{
    std::vector<DesignVar> inputs = {{"flag", {"no", "yes"}, kConvTwoState}, {"x", {}, kConvMinimax}};
    Network* net = codegentest::Create(kDesignMlp, inputs, Numeric(1, "Y"), {2, 2, 1});
    ASSERT_NE(net, nullptr);
    net->io.parameter1[0] = 0.5;
    net->io.parameter2[0] = 1.5;
    net->io.substitutes[0] = 0.25;
    net->io.substitutes[1] = 99.0;  // the next variable's: never written for the first
    // The missing value's unit: off + (on - off) x substitute; one substitute only.
    EXPECT_EQ(PieceText(Generate(), 10), "0 0 0.75 0.5 1.5  0 [0.25]");
}

TEST_F(CodegenTrace, SoftmaxLayerFollowedByTheLayerPiece)
{
    Network* net = codegentest::Create(kDesignMlp, Numeric(2), Numeric(3, "Y"), {2, 3});
    ASSERT_NE(net, nullptr);
    net->layers[1].activation = &gActivationTable[kActSoftmax];
    const std::vector<int> pieces = PiecesIn(Generate());
    // Softmax needs the sum over the layer, so piece 32 follows the activation piece 26. With
    // neither normalisation set, 16 and 47 stand where another test has 18 and 52.
    EXPECT_EQ(pieces, (std::vector<int>{0, 2, 3, 4, 8, 8, 16, 19, 26, 32, 47, 5, 33, 33, 33, 6, 7}));
}

TEST_F(CodegenTrace, HarnessLeftOutWhenSwitchedOff)
{
    Network* net = codegentest::Create(kDesignMlp, Numeric(1), Numeric(1, "Y"), {1, 1});
    ASSERT_NE(net, nullptr);
    gCodegenHarness = 0;
    const std::vector<int> pieces = PiecesIn(Generate());
    // Piece 7 is the harness; without it the output ends with piece 6.
    EXPECT_EQ(pieces.back(), 6);
}

TEST_F(CodegenTrace, ThresholdsAndWeightsFourToALine)
{
    Network* net = codegentest::Create(kDesignMlp, Numeric(2), Numeric(1, "Y"), {2, 8, 1});
    ASSERT_NE(net, nullptr);
    for (int j = 0; j < 8; ++j) net->layers[1].thresholds[j] = j + 0.5;
    net->layers[2].thresholds[0] = -1.0;
    // A row belongs to a unit of the layer and a column to a unit of the layer before.
    for (int j = 0; j < 8; ++j) net->layers[1].connections[0].Row(j)[0] = j;
    net->layers[1].connections[0].Row(7)[1] = 0.1;
    const std::string text = Generate();
    // Lines break after four values and at the end of a layer. The comma is left out after the
    // last value of the whole array, not after the last of a layer.
    EXPECT_EQ(PieceText(text, 2), "\n/* layer 1 */\n0.5, 1.5, 2.5, 3.5,\n4.5, 5.5, 6.5, 7.5,\n\n/* layer 2 */\n-1\n");
    const std::string weights = PieceText(text, 3);
    // The 39 characters are the layer heading with its line feeds, 15, and four rows of 6. With
    // two units before it, each unit's row ends its line after two weights.
    EXPECT_EQ(weights.substr(0, 39), "\n/* layer 1 */\n0, 0,\n1, 0,\n2, 0,\n3, 0,\n");
    // Every digit of a double, as "%.40g" writes it.
    EXPECT_NE(weights.find("7, 0.1000000000000000055511151231257827021182,\n"), std::string::npos);
    // The single unit of layer 2 has 8 weights, which fill two lines of four.
    EXPECT_EQ(weights.substr(weights.find("/* layer 2 */")), "/* layer 2 */\n0, 0, 0, 0,\n0, 0, 0, 0\n");
}

TEST_F(CodegenTrace, CallbackRequestedInAPieceWithoutOne)
{
    trace_[0] = "<0 $c00>";
    // Replaces the template that SetUp wrote. The build tool refuses a callback request in a piece
    // merged without one, but this helper accepts it.
    ASSERT_TRUE(codegentest::WriteTemplateFile(dir_ / kCodegenTemplateFile, trace_));
    Network* net = codegentest::Create(kDesignMlp, Numeric(1), Numeric(1, "Y"), {1, 1});
    ASSERT_NE(net, nullptr);
    // The complaint goes into the generated text itself, and generation still counts as
    // successful: Generate expects 1.
    EXPECT_EQ(PieceText(Generate(), 0), std::string("\n$$$$\nERROR: Merge callback requested but not provided\n$$$\n"));
}

TEST(CodegenMerge, SlotNumbersAreExactlyTwoDigits)
{
    CodegenSubstitutions slots;
    slots[1] = "one";
    slots[12] = "twelve";
    slots[99] = "last";
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    {
        // The inner block ends the output object before the file is read back. Its destructor must
        // leave f open, since the test still rewinds and closes it.
        CodegenOutput out(f);
        // A "$" without two digits, or "$c" without two, is copied as it stands. "$123" is slot 12
        // followed by a plain 3. No complete callback request occurs, so the null callback is not
        // needed.
        CodegenMergeText(out, "$01|$1x|$123|$99|$-1|$c1|$c1x|$c|$", slots, nullptr);
    }
    std::rewind(f);
    char text[200] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(text, n), "one|$1x|twelve3|last|$-1|$c1|$c1x|$c|$");
}

TEST(CodegenMerge, CallbackGetsTheNumberAfterWhatCameBefore)
{
    // Static, so that the lambda can reach it without a capture; it outlives the test body and is
    // therefore cleared first.
    static std::vector<int> numbers;
    numbers.clear();
    CodegenSubstitutions slots;
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    {
        CodegenOutput out(f);
        CodegenMergeText(out, "a$c07b$c42", slots, [](CodegenOutput& o, int number) {
            numbers.push_back(number);
            o.Put("[" + std::to_string(number) + "]");
        });
    }
    std::rewind(f);
    char text[64] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    // The "a" and "b" come out before the callbacks' texts, so a callback writes at its own place
    // in the output. "07" arrives as the decimal number 7.
    EXPECT_EQ(std::string(text, n), "a[7]b[42]");
    EXPECT_EQ(numbers, (std::vector<int>{7, 42}));
}

// One output variable with its settings and the piece expected for it. nominalValues is the number
// of value names to invent; classifyBy is 1 for confidence and 0 for error.
struct OutputCodeCase {
    const char* what;
    int conversion;
    int nominalValues;
    int activation;
    int classifyBy;
    double accept, reject, scale, shift;
    int piece;
    const char* tolerance;  // slot 12 as the piece sees it
};

TEST_F(CodegenTrace, OutputCodesByConversionThresholdsAndRange)
{
    // Two-state outputs leave room for doubt when accept lies above reject by confidence, or below
    // it by error: 0.75 and 0.25 give 36, equal thresholds 35. For One-of-N, thresholds at the
    // ends of the activation's range, 0 and 1 for logistic or 1 and -1 for hyperbolic, choose 39
    // or 41. Linear has no such range, so even -5 and 5 give 40. Piece 46 replaces an accept of
    // 0.875 or -0.125 by 0.5.
    const OutputCodeCase cases[] = {
        {"None, numeric", kConvNone, 0, kActLinear, 1, 0.875, 0.125, 2.0, 1.0, 33, "0.875"},
        {"Minimax as it stands", kConvMinimax, 0, kActLinear, 1, 0.875, 0.125, 1.0, 0.0, 33, "0.875"},
        {"Minimax scaled", kConvMinimax, 0, kActLinear, 1, 0.875, 0.125, 1.0, 0.5, 34, "0.875"},
        {"Mean-SD scaled", kConvMeanSd, 0, kActLinear, 1, 0.875, 0.125, 3.0, 0.0, 34, "0.875"},
        {"Two-state by confidence, no doubt", kConvTwoState, 2, kActLogistic, 1, 0.5, 0.5, 1.0, 0.0, 35, "0.5"},
        {"Two-state by confidence", kConvTwoState, 2, kActLogistic, 1, 0.75, 0.25, 1.0, 0.0, 36, "0.75"},
        {"Two-state by error, no doubt", kConvTwoState, 2, kActLogistic, 0, 0.625, 0.375, 1.0, 0.0, 37, "0.625"},
        {"Two-state by error", kConvTwoState, 2, kActLogistic, 0, 0.25, 0.75, 1.0, 0.0, 38, "0.25"},
        {"One-of-N by confidence, beyond the range", kConvOneOfN, 3, kActLogistic, 1, 0.0, 1.0, 1.0, 0.0, 39, "0"},
        {"One-of-N by confidence", kConvOneOfN, 3, kActLogistic, 1, 0.625, 0.375, 1.0, 0.0, 40, "0.625"},
        {"One-of-N by confidence, no known range", kConvOneOfN, 3, kActLinear, 1, -5.0, 5.0, 1.0, 0.0, 40, "-5"},
        {"One-of-N by error, beyond the range", kConvOneOfN, 3, kActHyperbolic, 0, 1.0, -1.0, 1.0, 0.0, 41, "1"},
        {"One-of-N by error", kConvOneOfN, 3, kActHyperbolic, 0, 0.5, -0.5, 1.0, 0.0, 42, "0.5"},
        {"Minimax with nominal values", kConvMinimax, 3, kActLinear, 1, 0.25, 0.125, 1.0, 0.0, 46, "0.25"},
        {"None with nominal values, accept too large", kConvNone, 3, kActLinear, 1, 0.875, 0.125, 1.0, 0.0, 46, "0.5"},
        {"Explicit with nominal values, accept below 0", kConvExplicit, 2, kActLinear, 1, -0.125, 0.125, 1.0, 0.0, 46,
         "0.5"},
    };
    for (const OutputCodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> values;
        for (int k = 0; k < c.nominalValues; ++k) values.push_back("v" + std::to_string(k + 1));
        std::vector<DesignVar> outputs = {{"out", values, static_cast<double>(c.conversion)}};
        // One-of-N takes a unit per value, the other conversions in the table a single unit.
        const double outputUnits = c.conversion == kConvOneOfN ? c.nominalValues : 1;
        Network* net = codegentest::Create(kDesignMlp, Numeric(1), outputs, {1, 2, outputUnits});
        ASSERT_NE(net, nullptr);
        net->OutputLayer().activation = &gActivationTable[c.activation];
        net->io.classifyBy = c.classifyBy;
        net->io.accept = c.accept;
        net->io.reject = c.reject;
        // Index 1 is the output variable, which follows the one input.
        net->io.scale[1] = c.scale;
        net->io.shift[1] = c.shift;
        const std::string text = Generate();
        const std::vector<int> pieces = PiecesIn(text);
        ASSERT_GE(pieces.size(), 3u);
        // The list ends with the output's piece, then 6 and 7, so the output is third from the
        // end; this needs the harness switched on.
        EXPECT_EQ(pieces[pieces.size() - 3], c.piece);
        const std::string slots = PieceText(text, c.piece);
        // "0 3 " is variable 0 and first unit 3, after 1 + 2 units. Searching for a blank from
        // index 4 skips these four characters and finds the end of the tolerance.
        EXPECT_EQ(slots.substr(0, slots.find(' ', 4)), std::string("0 3 ") + c.tolerance);
    }
}

TEST_F(CodegenTrace, OutputAfterAOneOfNOutputStartsBeyondItsUnits)
{
    std::vector<DesignVar> outputs = {{"class", {"a", "b", "c"}, kConvOneOfN}, {"level", {}, kConvMinimax}};
    Network* net = codegentest::Create(kDesignMlp, Numeric(2), outputs, {2, 3, 4});
    ASSERT_NE(net, nullptr);
    // Variables are numbered through inputs and outputs together: two inputs, then class at 2 and
    // level at 3.
    net->io.scale[3] = 2.0;
    net->io.shift[3] = 1.0;
    net->io.accept = 0.75;
    const std::string text = Generate();
    // Variable, first unit (after 2 + 3 units), tolerance, values, map units, scale, shift.
    EXPECT_EQ(PieceText(text, 40), "0 5 0.75 3 3 1 0");
    // The class takes units 5 to 7, so the level starts at 5 + 3 = 8.
    EXPECT_EQ(PieceText(text, 34), "1 8 0.75 0 3 2 1");
}

TEST_F(CodegenTrace, KohonenClassLabelsAndVotes)
{
    std::vector<DesignVar> outputs = {{"class", {"a", "b"}, kConvKohonen}};
    Network* net = codegentest::Create(kDesignKohonen, Numeric(2), outputs, {2, 6});
    ASSERT_NE(net, nullptr);
    net->layers[1].classLabels = {1.0, 2.0, 0.0, kMissingValue, 2.7, -3.0};
    // For a Kohonen class output, scale and shift carry the vote settings instead of a scaling.
    net->io.scale[2] = 3.0;  // three nearest units vote, at least 2 votes
    net->io.shift[2] = 2.0;
    net->io.accept = 0.25;
    const std::string text = Generate();
    // Labels become whole numbers: 2.7 is cut to 2, while the missing value and -3 become 0.
    EXPECT_EQ(PieceText(text, 4), "\nstatic int netClassLabels[]={\n1, 2, 0, 0,\n2, 0\n};\n");
    EXPECT_EQ(PieceText(text, 45), "0 2 0.25 2 6 3 2");
}

TEST_F(CodegenTrace, OneLayerNetworkHoldsPlaceholderArrays)
{
    std::vector<DesignVar> outputs = Numeric(2, "Y");
    Network* net = codegentest::Create(kDesignLinear, Numeric(2), outputs, {2});
    ASSERT_NE(net, nullptr);
    const std::string text = Generate();
    // With one layer there are no thresholds to list. A single 0 keeps the array valid, as C
    // before C23 has no empty initializer.
    EXPECT_EQ(PieceText(text, 2), "0\n");
    // The input layer is also the output layer, so no layer piece 19 appears.
    EXPECT_EQ(PiecesIn(text), (std::vector<int>{0, 2, 3, 4, 8, 8, 16, 47, 5, 33, 33, 6, 7}));
}

TEST(CodegenNames, FileNameAndPrefix)
{
    // An extension is kept and a missing one becomes ".c". A dot at the very end does not count as
    // an extension, nor does one in a folder name. In the prefix, characters that C identifiers
    // cannot hold become "_", and a leading digit gets a "_" before it.
    const struct {
        const char* chosen;
        const char* file;
        const char* prefix;
    } cases[] = {
        {"/tmp/net1", "/tmp/net1.c", "net1"},
        {"/tmp/net1.cpp", "/tmp/net1.cpp", "net1"},
        {"/tmp/net1.", "/tmp/net1..c", "net1"},
        {"/tmp/my.folder/net2", "/tmp/my.folder/net2.c", "net2"},
        {"/tmp/9 lives-b.c", "/tmp/9 lives-b.c", "_9_lives_b"},
        {"/tmp/.hidden.c", "/tmp/.hidden.c", "_hidden"},
        {"/tmp/", "/tmp/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        CodegenSetFileName(c.chosen);
        EXPECT_EQ(gCodegenFileName, c.file);
        EXPECT_EQ(gCodegenBaseName, c.prefix);
    }
    gCodegenFileName.clear();
    gCodegenBaseName.clear();
}

TEST(CodegenNames, AsctimeForm)
{
    std::tm t = codegentest::FixedTime();
    EXPECT_EQ(CodegenAsctime(t), "Mon Dec 14 11:28:37 2026\n");
    t.tm_mday = 5;
    t.tm_hour = 9;
    // The weekday is set by hand because the function prints the fields as given and does not work
    // it out from the date. Day 5 is padded with a blank, hour 9 with a zero.
    t.tm_wday = 6;
    t.tm_mon = 0;
    EXPECT_EQ(CodegenAsctime(t), "Sat Jan  5 09:28:37 2026\n");
}

TEST(CodegenNames, NumbersAsTheGeneratedCodeWritesThem)
{
    for (double x : {0.1, -2.5e-300, 1.0 / 3.0, 123456789.0, 5e-324, -0.0}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.40g", x);
        EXPECT_EQ(CodegenNumber(x), expected);
    }
    // printf would write inf or nan here, which are not C constants; HUGE_VAL and NAN are macros
    // of math.h.
    EXPECT_EQ(CodegenNumber(HUGE_VAL), "HUGE_VAL");
    EXPECT_EQ(CodegenNumber(-HUGE_VAL), "-HUGE_VAL");
    EXPECT_EQ(CodegenNumber(std::nan("")), "NAN");
}

// Failures: every one shown in an error box, and no file written.
TEST_F(CodegenTrace, RefusalsShowAnErrorBoxAndWriteNothing)
{
    const std::string file = dir_ / "net.c";
    // Clears the recorder first so that one call accounts for the one message. An empty text means
    // that just the message number is compared.
    auto expectRefused = [&](const std::string& text, int number) {
        sink_.shown.clear();
        EXPECT_EQ(GenerateNetworkCode(), 0);
        ASSERT_EQ(sink_.shown.size(), 1u);
        EXPECT_EQ(sink_.shown[0].kind, MessageKind::Error);
        EXPECT_EQ(sink_.shown[0].number, number);
        if (!text.empty()) {
            EXPECT_EQ(sink_.shown[0].text, text);
        }
        EXPECT_FALSE(iotest::FileExists(file));
    };
    CodegenSetFileName(dir_ / "net");
    expectRefused("Internal error: code generator enabled with no current network", 0);
    ASSERT_NE(codegentest::Create(kDesignRecurrent, Numeric(2), Numeric(1, "Y"), {4, 2, 1}), nullptr);
    expectRefused("", 138);
    // A design that can be generated replaces the refused one, so that the check of the file name
    // is reached.
    ASSERT_NE(codegentest::Create(kDesignMlp, Numeric(2), Numeric(1, "Y"), {2, 2, 1}), nullptr);
    gCodegenFileName.clear();
    expectRefused("Internal error: code generator enabled with no file name", 0);
    // Sets both names again, so that the prefix cleared next is the one thing missing.
    CodegenSetFileName(dir_ / "net");
    gCodegenBaseName.clear();
    expectRefused("Internal error: code generator enabled with no prefix", 0);
}

TEST_F(CodegenTrace, NoTemplateLeavesTheOldFileAlone)
{
    ASSERT_NE(codegentest::Create(kDesignMlp, Numeric(2), Numeric(1, "Y"), {2, 2, 1}), nullptr);
    const std::string file = dir_ / "net.c";
    iotest::WriteFile(file, "old text");
    // SetUp wrote a template; without it the generator must give up before it touches the target
    // file.
    std::remove((dir_ / kCodegenTemplateFile).c_str());
    CodegenSetFileName(file);
    EXPECT_EQ(GenerateNetworkCode(), 0);
    ASSERT_EQ(sink_.shown.size(), 1u);
    EXPECT_EQ(sink_.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(sink_.shown[0].text, "Processing failed");
    EXPECT_EQ(iotest::ReadFile(file), "old text");

    // A template of too few pieces is no template either.
    ASSERT_TRUE(codegentest::WriteTemplateFile(dir_ / kCodegenTemplateFile, {"<0>", "", "<2>"}));
    EXPECT_EQ(GenerateNetworkCode(), 0);
    EXPECT_EQ(iotest::ReadFile(file), "old text");
}

TEST_F(CodegenTrace, FileThatCannotBeCreated)
{
    ASSERT_NE(codegentest::Create(kDesignMlp, Numeric(2), Numeric(1, "Y"), {2, 2, 1}), nullptr);
    CodegenSetFileName(dir_ / "no such folder/net");
    EXPECT_EQ(GenerateNetworkCode(), 0);
    ASSERT_EQ(sink_.shown.size(), 1u);
    EXPECT_EQ(sink_.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(sink_.shown[0].text, "Can't create dump file");
}

// A write that fails half way (the file size limit stands in for a full
// disk) keeps the old file and says so.
TEST_F(CodegenTrace, FailedWriteKeepsTheOldFile)
{
    // In this style the child runs the test again from its start, so it has a scratch folder and
    // network of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 30 x 60 + 60 x 3 = 1980 weights, each at least a digit, a comma and a separator, give over
    // 5900 characters, well past the limit of 4096 bytes set below.
    Network* net = codegentest::Create(kDesignMlp, Numeric(30), Numeric(3, "Y"), {30, 60, 3});
    ASSERT_NE(net, nullptr);
    const std::string file = dir_ / "net.c";
    iotest::WriteFile(file, "old text");
    CodegenSetFileName(file);
    const std::string folder = dir_.Path();
    auto generateWithLimit = [&file, &folder]() {
        // The default action of this signal would kill the process at the limit; ignored, it lets
        // the write fail with an error that the generator can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        // Lowers the soft limit and keeps the hard one, so the old value can be set again.
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        SinkRecorder sink;
        const int result = GenerateNetworkCode();
        const bool told =
            sink.shown.size() == 1 && sink.shown[0].number == 144 && sink.shown[0].kind == MessageKind::Error;
        const bool kept = iotest::ReadFile(file) == "old text";
        // The child ends without destructors: it clears its own folder.
        limit.rlim_cur = unlimited;
        setrlimit(RLIMIT_FSIZE, &limit);
        const int removed = std::system(("rm -rf '" + folder + "'").c_str());
        // Exit code 0 needs the refusal, the one message, the untouched file and the cleanup
        // together.
        std::_Exit(result == 0 && told && kept && removed == 0 ? 0 : 1);
    };
    EXPECT_EXIT(generateWithLimit(), ::testing::ExitedWithCode(0), "");
    // The limit was set in the child alone, so the same call succeeds here and replaces the old
    // text.
    EXPECT_EQ(GenerateNetworkCode(), 1);
    EXPECT_NE(iotest::ReadFile(file), "old text");
}

}  // namespace
