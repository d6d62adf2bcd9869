// The refresh's comparison of shown texts with stored values, the enable
// predicates and the anchored layout's sizes, without a screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/cases/pattern_set.h"
#include "engine/core/choice_storage.h"
#include "engine/network/network.h"
#include "gui/anchored_layout.h"
#include "gui/binding_table.h"
#include "gui/enable_predicates.h"
#include "gui/refresh.h"
#include "tests/support/net_builder.h"
#include "views/shell_window.h"

namespace {

// Covers each kind of row against texts that match, differ or are missing. Numbers are parsed
// before they are compared, so " 5 apples" equals 5 and "5e-1" equals 0.5, while strings, choices
// and switches must match the shown word exactly: "On" does not equal a switch that shows "on".
TEST(ValueEquals, ComparesTheShownTextWithTheStoredValueByType)
{
    int integer = 5, zero = 0, on = 1;
    // A third has no short decimal form, so "0.3333" parses to a different double; a half is exact
    // and can be matched by its text.
    double third = 1.0 / 3.0, half = 0.5;
    std::string text = "abc", empty;
    const std::vector<std::string> names{"Alpha", "Beta"};
    // Index 1, so "Beta" is the current label and "Alpha" is a valid label that must still compare
    // as different.
    ChoiceStorage choice{1, &names};
    KaParameter intRow{"i", &integer, nullptr, kKaInteger, nullptr};
    // Stored as zero on purpose: an integer text out of range is set as zero, but comparing it
    // with a stored zero must still say that they differ.
    KaParameter minRow{"m", &zero, nullptr, kKaInteger, nullptr};
    KaParameter longRow{"l", &integer, nullptr, kKaIntegerNoRange, nullptr};
    KaParameter thirdRow{"t", &third, nullptr, kKaDouble, nullptr};
    KaParameter halfRow{"h", &half, nullptr, kKaDouble, nullptr};
    KaParameter textRow{"s", &text, nullptr, kKaString, nullptr};
    // An absent text counts as equal to an empty stored string.
    KaParameter emptyRow{"e", &empty, nullptr, kKaString, nullptr};
    KaParameter choiceRow{"c", &choice, nullptr, kKaChoice, nullptr};
    KaParameter onRow{"on", &on, nullptr, kKaSwitch, nullptr};
    KaParameter offRow{"off", &zero, nullptr, kKaSwitch, nullptr};
    // A row without storage: even an empty text does not equal it, whereas having no row at all
    // counts as equal.
    KaParameter button{"b", nullptr, nullptr, kKaButton, nullptr};
    struct Case {
        const char* text;
        const KaParameter* row;
        int equal;
    } cases[] = {
        {"5", &intRow, 1},           {" 5 apples", &intRow, 1}, {"6", &intRow, 0},
        {"-2147483647", &minRow, 0},                            // below the integer's range: never equal
        {"5", &longRow, 1},          {"0.3333", &thirdRow, 0},  // a shortened real is another value
        {"0.5", &halfRow, 1},        {"5e-1", &halfRow, 1},     {"abc", &textRow, 1},
        {"", &textRow, 0},           {nullptr, &emptyRow, 1},   {"x", &emptyRow, 0},
        {"Beta", &choiceRow, 1},     {"Alpha", &choiceRow, 0},  {"", &choiceRow, 0},
        {"on", &onRow, 1},           {"off", &onRow, 0},        {"off", &offRow, 1},
        {"On", &onRow, 0},           {"", &button, 0},          {"anything", nullptr, 1},
    };
    // Null texts and null rows are valid cases, so the failure message puts words in their place
    // before printing them.
    for (const Case& c : cases)
        EXPECT_EQ(KagValueEquals(c.text, c.row), c.equal)
            << (c.text ? c.text : "(none)") << " / " << (c.row ? c.row->name : "no row");
}

// A network of the given layers (input layer first), kind and output variables.
struct NetSpec {
    // Describes the network and its output variables separately: the layers build the chain, and
    // the other members fill the input and output record afterwards.
    std::vector<LayerSpec> layers;
    int type = kNetMlp;
    // The length of this list sets the number of output variables, so the default gives one
    // numeric output.
    std::vector<int> outputConversions{kConvMinimax};  // one per output variable
    // Applies to each output alike; a case that needs different outputs edits the record after
    // building.
    int nominalValues = 0;                             // of each output variable
    int steps = 1, lookahead = 0;
};

// Builds a network with one input variable and the outputs of the given description, complete
// enough for the enable predicates to read.
std::unique_ptr<Network> MakeNet(const NetSpec& spec)
{
    auto net = std::make_unique<Network>(BuildChain(spec.layers, spec.type));
    IoRecord& io = net->io;
    // The counts come before the allocation because the arrays it prepares are indexed by them
    // just below.
    io.inputs = io.inputUnits = 1;
    io.outputs = io.outputUnits = int(spec.outputConversions.size());
    EXPECT_EQ(NetIoAllocArrays(io), 1);
    for (int v = 0; v < io.outputs; ++v) {
        // Output variables follow the inputs in these arrays. With one input, output 0 is at index
        // 1 and output 1 at index 2.
        io.conversion[std::size_t(io.inputs + v)] = spec.outputConversions[std::size_t(v)];
        // The predicates need a number of class names and not their wording, so the same word is
        // repeated; a count of 0 leaves the list empty.
        io.nominalValues[std::size_t(io.inputs + v)].assign(std::size_t(spec.nominalValues), "class");
    }
    io.steps = spec.steps;
    io.lookahead = spec.lookahead;
    return net;
}

TEST(EnablePredicates, EachGivesOneExactlyForTheDocumentsItNames)
{
    using Predicate = int (*)();
    // The order of this table fixes the meaning of the digits in the expected strings. A predicate
    // added in the middle shifts the digits after it in each case.
    const struct {
        const char* name;
        Predicate predicate;
    } predicates[] = {
        {"NetworkLoaded", NetworkLoaded},
        {"PatternSetLoaded", PatternSetLoaded},
        {"IsGradientNetwork", IsGradientNetwork},
        {"IsRadialNetwork", IsRadialNetwork},
        {"IsPcaNetwork", IsPcaNetwork},
        {"IsProbabilisticNetwork", IsProbabilisticNetwork},
        {"IsRegressionNetwork", IsRegressionNetwork},
        {"HasNominalOutput", HasNominalOutput},
        {"HasNumericOutput", HasNumericOutput},
        {"IsTimeSeriesNetwork", IsTimeSeriesNetwork},
        {"IsTwoClassNetwork", IsTwoClassNetwork},
        {"IsLinearNetwork", IsLinearNetwork},
    };
    // The layers shared by the cases. The load functions capture them by reference, which holds
    // because they run inside this test.
    const LayerSpec in{1}, sum{3, kPspLinear, kActLogistic}, radial{3, kPspRadial, kActLinear},
        linearOut{1, kPspLinear, kActLinear}, logisticOut{1, kPspLinear, kActLogistic};
    struct Case {
        const char* what;
        std::function<void()> load;
        // Read from the left: "101010001000" sets digits 1, 3, 5 and 9, which are NetworkLoaded,
        // IsGradientNetwork, IsPcaNetwork and HasNumericOutput.
        const char* expected;  // one digit per predicate, in the order above
    } cases[] = {
        {"nothing loaded", [] {}, "000000000000"},
        {"pattern set only", [] { gCurrentPatternSet = std::make_unique<PatternSet>(); }, "010000000000"},
        {"perceptron, numeric output",
         [&] {
             gCurrentNetwork = MakeNet({{in, sum, logisticOut}});
         },
         "101010001000"},
        {"one layer", [&] { gCurrentNetwork = MakeNet({{in}}); }, "101000001001"},
        {"radial basis",
         [&] {
             gCurrentNetwork = MakeNet({{in, radial, linearOut}, kNetRbf});
         },
         "101100001001"},
        {"probabilistic",
         [&] {
             // Same layers as the radial basis case, with another type: digit 6 is added and digit
             // 4 stays set, so a probabilistic network also counts as radial.
             gCurrentNetwork = MakeNet({{in, radial, linearOut}, kNetProbabilistic});
         },
         "101101001001"},
        {"regression",
         [&] {
             gCurrentNetwork = MakeNet({{in, radial, linearOut}, kNetRegression});
         },
         "101100101001"},
        {"two-state class output",
         [&] {
             // One two-state output with two class names sets digits 8 and 11 and clears digit 9,
             // since no numeric output is left.
             gCurrentNetwork = MakeNet({{in, sum, logisticOut}, kNetMlp, {kConvTwoState}, 2});
         },
         "101010010010"},
        {"two outputs, one two-state",
         [&] {
             gCurrentNetwork = MakeNet({{in, sum, logisticOut}, kNetMlp, {kConvTwoState, kConvMinimax}, 0});
             // Index 1 is the first output, after the single input. Class names for it alone give
             // a mixed network, so digits 8 and 9 are both set, and the second output keeps digit
             // 11 at 0.
             gCurrentNetwork->io.nominalValues[1] = {"no", "yes"};
         },
         "101010011000"},
        {"time series",
         [&] {
             // Two steps with lookahead 1 set digit 10; the next case differs in the lookahead
             // alone and must clear it again.
             gCurrentNetwork = MakeNet({{in, sum, logisticOut}, kNetMlp, {kConvMinimax}, 0, 2, 1});
         },
         "101010001100"},
        {"window without lookahead 1",
         [&] {
             gCurrentNetwork = MakeNet({{in, sum, logisticOut}, kNetMlp, {kConvMinimax}, 0, 2, 0});
         },
         "101010001000"},
    };
    for (const Case& c : cases) {
        // Both documents are globals, so the one left by the previous case has to go first; the
        // pattern set of the second case would otherwise set digit 2 in the cases after it.
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        c.load();
        std::string got;
        // Each result becomes a character, so a predicate returning 2 would give '2' and fail,
        // though it would pass as true in a condition.
        for (const auto& p : predicates) got += char('0' + p.predicate());
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // Leaves no document loaded for the tests that run afterwards.
    gCurrentNetwork.reset();
    gCurrentPatternSet.reset();
}

TEST(EnablePredicates, TheBindingRowsCarryThePredicatesOfTheirCommands)
{
    // A null predicate is expected for rows that carry no condition. Several rows may share one
    // predicate, as the toolbar and menu rows do here.
    const struct {
        const char* row;
        KaEnablePredicate predicate;
    } rows[] = {
        {"tool_bp", IsGradientNetwork},
        {"backprop_train", IsGradientNetwork},
        {"tool_graph", NetworkLoaded},
        {"training_graph", NetworkLoaded},
        {"file_save_pattern", PatternSetLoaded},
        {"shuffle_all", PatternSetLoaded},
        {"best_remember", NetworkLoaded},
        {"epochs", nullptr},
        {"stop", nullptr},
    };
    for (const auto& r : rows) {
        // Searches the table gBindingTable points to, so it must be the program's table at this
        // point.
        KaParameter* row = KagBindingByName(r.row);
        ASSERT_NE(row, nullptr) << r.row;
        // Compares function addresses: a different function with the same results would not pass.
        EXPECT_EQ(row->enabled, r.predicate) << r.row;
    }
}

// Fixes the size of a character at 6 pixels and a line at 15, so the expected places do not depend
// on a font. The old sizes are saved and restored because they are globals.
class AnchoredPlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedWidth = gCharWidth, savedHeight = gLineHeight;
        gCharWidth = 6, gLineHeight = 15;
    }
    void TearDown() override { gCharWidth = savedWidth, gLineHeight = savedHeight; }
    int savedWidth = 0, savedHeight = 0;
};

// Offsets are in tenths of a character or line, and an anchor is a share of the window. For the
// first case, left is 10 x 0.6 = 6 and right is 400 - 6 = 394, giving width 388; top is 30 x 1.5 =
// 45 and bottom is 300 - 15 = 285, giving height 240.
TEST_F(AnchoredPlace, ViewsFollowTheirAnchorsAndNoSizeGoesBelowZero)
{
    // The rows differ in type alone, since the type decides how the same numbers are treated. With
    // unset anchors, a bar chart still follows the window and a canvas is left where it is.
    KaParameter graph{"g", nullptr, nullptr, kKaGraph, nullptr}, matrix{"m", nullptr, nullptr, kKaMatrix, nullptr},
        bars{"b", nullptr, nullptr, kKaBarChart, nullptr}, text{"t", nullptr, nullptr, kKaTextWindow, nullptr},
        canvas{"c", nullptr, nullptr, kKaCanvas, nullptr}, field{"f", nullptr, nullptr, kKaDouble, nullptr};
    struct Case {
        const char* what;
        KaParameter* row;
        // In the case of the matrix in units, left is 1.8 and right is 106, so the width is 104.2,
        // cut to 104. Rounding the left edge first would give 105.
        int left, right, top, bottom;
        double la, ra, ta, ba;
        int W, H;
        bool placed;
        // A size that does not follow the window is expected as 0 with its flag at 0. In the
        // window of 5 by 20, the width of -7 and the height of -40 are raised to 0 but the flags
        // stay 1, so the flag tells the two apart.
        KagViewPlace expected;
    } cases[] = {
        {"graph stretched both ways", &graph, 10, -10, 30, -10, 0, 1, 0, 1, 400, 300, true, {6, 45, 388, 240, 1, 1}},
        {"graph on the left half", &graph, 0, 20, 0, 0, 0, 0.5, 0, 1, 401, 300, true, {0, 0, 212, 300, 1, 1}},
        {"matrix keeps its width", &matrix, 10, 50, 20, 30, 0, 0, 0, 1, 500, 300, true, {6, 30, 0, 315, 0, 1}},
        {"matrix in units, not rounded per edge",
         &matrix,
         3,
         10,
         0,
         0,
         0,
         1,
         0,
         0,
         100,
         50,
         true,
         {1, 0, 104, 0, 1, 0}},
        {"bar chart with the window", &bars, 10, -10, 20, -20, 0, 0, 0, 0, 300, 200, true, {6, 30, 288, 140, 1, 1}},
        // The text window's place and offsets are pixels, as its creator takes them.
        {"text window placed in pixels", &text, 10, -10, 20, -20, 0, 0, 0, 0, 300, 200, true, {10, 20, 280, 160, 1, 1}},
        {"a window too small gives size 0", &graph, 10, -10, 30, -10, 0, 1, 0, 1, 5, 20, true, {6, 45, 0, 0, 1, 1}},
        {"an unanchored built-in canvas stays", &canvas, 10, 0, 10, 0, 0, 0, 0, 0, 300, 200, false, {}},
        {"a field never moves", &field, 10, 0, 10, 0, 0, 1, 0, 1, 300, 200, false, {}},
    };
    for (const Case& c : cases) {
        KagParameter r;
        r.binding = c.row;
        r.left = c.left, r.right = c.right, r.top = c.top, r.bottom = c.bottom;
        r.leftAnchor = c.la, r.rightAnchor = c.ra, r.topAnchor = c.ta, r.bottomAnchor = c.ba;
        KagViewPlace got;
        // The result must be known before the place is read: a false return means that the view is
        // not to be moved.
        ASSERT_EQ(KagAnchoredPlace(r, c.W, c.H, got), c.placed) << c.what;
        if (!c.placed) continue;
        EXPECT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_EQ(got.y, c.expected.y) << c.what;
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
        EXPECT_EQ(got.widthFollows, c.expected.widthFollows) << c.what;
        EXPECT_EQ(got.heightFollows, c.expected.heightFollows) << c.what;
    }
}

// The three buttons stand 19 pixels apart, counted from the right edge of a canvas 300 wide.
// Scrolling sideways moves each one 16 pixels to the left, for example from 276 to 260, and keeps
// the spacing.
TEST(CanvasButtons, KeepClearOfTheScrollBarWhenTheCanvasScrollsSideways)
{
    const KagCanvasButtonsX plain = KagCanvasButtonPositions(300, 0), scrolling = KagCanvasButtonPositions(300, 1);
    EXPECT_EQ(plain.stat, 238);
    EXPECT_EQ(plain.file, 257);
    EXPECT_EQ(plain.clip, 276);
    EXPECT_EQ(scrolling.stat, 222);
    EXPECT_EQ(scrolling.file, 241);
    EXPECT_EQ(scrolling.clip, 260);
}

}  // namespace
