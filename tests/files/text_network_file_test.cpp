/*
 * Checks the text form of networks in both directions: networks built by the design creators are
 * saved and loaded again, and hand-made or damaged texts are loaded directly. Build fills a
 * network with awkward numbers, the fixture moves it through a scratch folder, and
 * ExpectSameNetwork compares the outcome after rounding with Printed, since the file keeps just
 * six digits. Creators leave their result in the global gCurrentNetwork, which Build empties
 * again, whereas the loader hands back its own network and must leave the global alone. A refused
 * load gives null and one message, whose number ShownNumbers records.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "files/text_network_file.h"
#include "tests/support/design_support.h"
#include "tests/support/text_file_test_support.h"

namespace {

using namespace designtest;
using iotest::ReadFile;
using iotest::ScratchFolder;
using iotest::ShownNumbers;
using iotest::WriteFile;
using textfile::Printed;

// Builds a network with the creator of a design type, then gives every
// weight, threshold and factor a value that needs rounding to 6 digits.
std::unique_ptr<Network> Build(int designType, const std::vector<DesignVar>& inputs,
                               const std::vector<DesignVar>& outputs, const std::vector<double>& units, int steps = 1)
{
    SetDesign(designType, inputs, outputs, units, {}, steps);
    ShownNumbers quiet;
    if (!gNetCreatorsByDesignType[designType]()) return nullptr;
    std::unique_ptr<Network> net = std::move(gCurrentNetwork);
    double k = 0.1;
    // Each call feeds the last value back in, so the sequence is the same on every run: from 0.1
    // the first value is sin(1.1) * 3.1415926, about 2.8, and none lies outside plus or minus
    // 3.1415926.
    auto next = [&k] { return k = std::sin(k * 7.3 + 0.37) * 3.1415926; };
    for (Layer& layer : net->layers) {
        for (int u = 0; u < layer.units; ++u) layer.thresholds[u] = next();
        // Fixed blocks keep the values the creator gave them; only connected blocks that are not
        // fixed get new ones.
        for (LayerConnection& conn : layer.connections)
            if (conn.Connected() && !conn.fixed)
                for (double& w : conn.weights) w = next();
    }
    IoRecord& io = net->io;
    for (int v = 0; v < io.Variables(); ++v) {
        io.scale[v] = next();
        io.shift[v] = next();
        io.parameter1[v] = next();
        io.parameter2[v] = next();
        io.missingPolicy[v] = v % kMissingPolicyCount;
    }
    for (double& s : io.substitutes) s = next();
    // Seven digits: to six this becomes 0.912346, so a comparison with the unrounded value would
    // fail.
    io.accept = 0.9123456;
    io.reject = 0.0123456;
    return net;
}

// The arguments are not interchangeable: written is the side rounded with Printed, and read must
// hold exactly those rounded numbers. Counts are checked with ASSERT before the loops that index
// by them; a failed ASSERT leaves just this function, and the calling test goes on.
void ExpectSameNetwork(const Network& read, const Network& written)
{
    ASSERT_EQ(read.type, written.type);
    ASSERT_EQ(read.LayerCount(), written.LayerCount());
    EXPECT_EQ(read.errorFunction, written.errorFunction);
    EXPECT_EQ(read.errorDerivative, written.errorDerivative);
    EXPECT_EQ(read.outputDelta, written.outputDelta);
    for (int l = 0; l < written.LayerCount(); ++l) {
        SCOPED_TRACE("layer " + std::to_string(l));
        const Layer& a = read.layers[l];
        const Layer& b = written.layers[l];
        ASSERT_EQ(a.units, b.units);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.psp, b.psp);
        // The input layer passes its inputs on: it is read as Linear.
        EXPECT_EQ(a.activation, l == 0 ? &gActivationTable[kActLinear] : b.activation);
        EXPECT_EQ(a.unitNames, b.unitNames);
        EXPECT_EQ(a.classLabels, b.classLabels);
        for (int u = 0; u < b.units; ++u) EXPECT_EQ(a.thresholds[u], Printed(b.thresholds[u]));
        // Outputs are not stored in the file, so a loaded network starts with zeros whatever the
        // written one held.
        for (int u = 0; u < b.units; ++u) EXPECT_EQ(a.outputs[u], 0.0);
        // A layer has one connection entry for each layer of the network, itself and later ones
        // included, so a missing or surplus block shows up too.
        for (int j = 0; j < written.LayerCount(); ++j) {
            const LayerConnection& x = a.connections[j];
            const LayerConnection& y = b.connections[j];
            EXPECT_EQ(x.sourceUnits, y.sourceUnits);
            EXPECT_EQ(x.destinationUnits, y.destinationUnits);
            EXPECT_EQ(x.fixed, y.fixed);
            ASSERT_EQ(x.weights.size(), y.weights.size());
            for (std::size_t i = 0; i < y.weights.size(); ++i) EXPECT_EQ(x.weights[i], Printed(y.weights[i]));
        }
    }
    const IoRecord& p = read.io;
    const IoRecord& q = written.io;
    EXPECT_EQ(p.inputs, q.inputs);
    EXPECT_EQ(p.outputs, q.outputs);
    EXPECT_EQ(p.inputUnits, q.inputUnits);
    EXPECT_EQ(p.outputUnits, q.outputUnits);
    EXPECT_EQ(p.inputNormalisation, q.inputNormalisation);
    EXPECT_EQ(p.outputNormalisation, q.outputNormalisation);
    EXPECT_EQ(p.steps, q.steps);
    EXPECT_EQ(p.lookahead, q.lookahead);
    EXPECT_EQ(p.classifyBy, q.classifyBy);
    EXPECT_EQ(p.accept, Printed(q.accept));
    EXPECT_EQ(p.reject, Printed(q.reject));
    EXPECT_EQ(p.names, q.names);
    EXPECT_EQ(p.nominalValues, q.nominalValues);
    EXPECT_EQ(p.conversion, q.conversion);
    EXPECT_EQ(p.missingPolicy, q.missingPolicy);
    for (int v = 0; v < q.Variables(); ++v) {
        EXPECT_EQ(p.scale[v], Printed(q.scale[v]));
        EXPECT_EQ(p.shift[v], Printed(q.shift[v]));
        EXPECT_EQ(p.parameter1[v], Printed(q.parameter1[v]));
        EXPECT_EQ(p.parameter2[v], Printed(q.parameter2[v]));
    }
    ASSERT_EQ(p.substitutes.size(), q.substitutes.size());
    for (std::size_t u = 0; u < q.substitutes.size(); ++u) EXPECT_EQ(p.substitutes[u], Printed(q.substitutes[u]));
}

struct NetworkFiles : ::testing::Test {
    ScratchFolder folder;

    std::unique_ptr<Network> SaveAndLoad(const Network& net)
    {
        const std::string path = folder / "net.net";
        EXPECT_EQ(NetSaveTextFile(net, path), 1);
        return NetLoadText(path);
    }
    // The carriage returns are taken out so that expected texts and the search strings of the
    // damage cases can use plain line feeds.
    std::string TextOf(const Network& net)
    {
        const std::string path = folder / "text.net";
        EXPECT_EQ(NetSaveTextFile(net, path), 1);
        return textfile::WithoutCarriageReturns(ReadFile(path));
    }
    std::unique_ptr<Network> LoadText(const std::string& text)
    {
        const std::string path = folder / "given.net";
        WriteFile(path, text);
        return NetLoadText(path);
    }
};

const DesignVar kClassOutput{"Class", {"A", "B", "C"}, kConvOneOfN};

struct TypeCase {
    const char* what;
    int designType;
    std::vector<DesignVar> inputs, outputs;
    std::vector<double> units;
    int steps = 1;
};

TEST_F(NetworkFiles, EveryTypeAndConversionReadsBackEqual)
{
    // Inputs of every conversion kind: 1 + 3 + 1 + 1 + 1 + 1 units per step.
    const std::vector<DesignVar> everyInput = {{"minimax", {}, kConvMinimax},
                                               {"colour", {"red", "green", "blue"}, kConvOneOfN},
                                               {"flag", {"no", "yes"}, kConvTwoState},
                                               {"mean sd", {}, kConvMeanSd},
                                               {"", {}, kConvExplicit},
                                               {"raw", {}, kConvNone}};
    const std::vector<DesignVar> outputs = {{"Kind", {"p", "q"}, kConvOneOfN},
                                            {"y", {}, kConvMeanSd},
                                            {"z", {}, kConvExplicit},
                                            {"t", {"off", "on"}, kConvTwoState},
                                            {"n", {}, kConvNone}};
    // The sizes in braces run from input to output layer. The perceptron sees 8 input units in
    // each of 2 steps, hence 16, and its outputs give 2 + 1 + 1 + 1 + 1 = 6. The recurrent network
    // has 2 inputs and 3 hidden units, hence 5 in its first layer. The linear network of one layer
    // has the same 2 units as input and output.
    const std::vector<TypeCase> cases = {
        {"multilayer perceptron, two steps", kDesignMlp, everyInput, outputs, {16, 5, 6}, 2},
        {"radial basis function", kDesignRbf, Numeric(2), Numeric(1, "Y"), {2, 4, 1}},
        {"kohonen", kDesignKohonen, Numeric(2), {{"Class", {"A", "B", "C"}, kConvKohonen}}, {2, 6}},
        {"linear", kDesignLinear, Numeric(2), Numeric(1, "Y"), {2, 1}},
        {"linear of one layer", kDesignLinear, Numeric(2), Numeric(2, "Y"), {2}},
        {"probabilistic", kDesignProbabilistic, Numeric(2), {kClassOutput}, {2, 5, 3}},
        {"probabilistic with loss", kDesignProbabilistic, Numeric(2), {kClassOutput}, {2, 5, 3, 3}},
        {"generalized regression", kDesignRegression, Numeric(2), Numeric(2, "Y"), {2, 5, 3, 2}},
        {"simple recurrent", kDesignRecurrent, Numeric(2), Numeric(1, "Y"), {5, 3, 1}},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Network> net = Build(c.designType, c.inputs, c.outputs, c.units, c.steps);
        ASSERT_TRUE(net);
        net->io.lookahead = c.steps - 1;
        net->io.inputNormalisation = &gVecNormTable[kVecNormUnitLength];
        net->io.outputNormalisation = &gVecNormTable[c.designType == kDesignMlp ? kVecNormStep : kVecNormUnitSum];
        // In the network of one layer both names go to the same unit, and the second replaces the
        // first.
        net->layers[0].unitNames[0] = "first input";
        net->OutputLayer().unitNames[0] = "an output";
        if (c.designType == kDesignKohonen) {
            // Classes named by the output's values, and codes it cannot name.
            net->layers[1].classLabels = {1, 3, 0, -1, 7, 2};
            net->layers[1].unitNames[2] = "plain";
            net->layers[1].unitNames[4] = "odd";
            // Takes back the name given above: unit 0 now has class 1 and is saved with the class
            // alone, while units 2 and 4 have a name beside the codes 0 and 7.
            net->OutputLayer().unitNames[0] = "";
        }
        if (c.designType == kDesignRbf) net->layers[1].classLabels[2] = 2;  // no nominal output to name it
        ShownNumbers shown;
        const std::unique_ptr<Network> read = SaveAndLoad(*net);
        ASSERT_TRUE(read) << (shown.numbers.empty() ? 0 : shown.numbers[0]);
        EXPECT_TRUE(shown.numbers.empty());
        ExpectSameNetwork(*read, *net);
    }
}

// Saving and loading is not symmetric here. Label 2 means the second value of Class, so unit 1 is
// written with the text B; outside a Kohonen network the reader takes that text for a unit name
// and leaves the label at 0. Without a nominal output, as in the radial basis case above, the
// number itself is kept.
TEST_F(NetworkFiles, ClassOfANonKohonenUnitReadsBackAsItsName)
{
    std::unique_ptr<Network> net = Build(kDesignRbf, Numeric(2), {kClassOutput}, {2, 4, 3});
    ASSERT_TRUE(net);
    net->layers[1].classLabels[1] = 2;
    const std::unique_ptr<Network> read = SaveAndLoad(*net);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->layers[1].unitNames[1], "B");
    EXPECT_EQ(read->layers[1].classLabels[1], 0.0);
}

// Pins the file format down character by character, so the numbers that Build made up are first
// replaced by short ones.
TEST_F(NetworkFiles, LayoutAsWritten)
{
    std::unique_ptr<Network> net =
        Build(kDesignLinear, {{"x", {}, kConvMinimax}, {"Class", {"A", "B", "C"}, kConvOneOfN}}, {{"", {}, kConvNone}},
              {4, 1});
    ASSERT_TRUE(net);
    // Layers are counted from 1 in the file, so connections[0] appears there as "weights 1".
    for (int i = 0; i < 4; ++i) net->layers[1].connections[0].weights[i] = i + 0.5;
    net->layers[1].thresholds[0] = -2;
    net->layers[0].thresholds = {0, 0, 0, 0};
    net->layers[0].unitNames[1] = "in two";
    // One entry per unit: x has the first, A, B and C have the next three, and the output has the
    // last.
    net->io.substitutes = {0, 0.25, 0.5, 0.25, 0};
    net->io.scale = {1, 1, 1};
    net->io.shift = {0, 0, 0};
    net->io.parameter1 = {0, 0, 0};
    net->io.parameter2 = {1, 1, 1};
    // Indices 0, 1 and 2 appear in the factors as Mean, Median and Zero.
    net->io.missingPolicy = {0, 1, 2};
    net->io.accept = 0.95;
    net->io.reject = 0.05;
    // Each unit of a layer has a line with its threshold and, if it has one, its name in quotes.
    // The empty line after Class={A,B,C} is the name of the unnamed output, not a separator, so it
    // counts as the third variable. The tab after the last weight and the empty lines at the end
    // belong to the format too.
    EXPECT_EQ(
        TextOf(*net),
        "# Sorvex v1.0 Network\n\n"
        "type Linear\nerror_fn \"Sum-squared\"\nno_layers 2 (4,1)\n"
        "\nlayer 1\nno_units 4\nwidth 1\nact_fn \"Linear\"\npsp_fn \"Linear\"\n0\n0 \"in two\"\n0\n0\n"
        "\nlayer 2\nno_units 1\nwidth 1\nact_fn \"Linear\"\npsp_fn \"Linear\"\n-2\nweights 1\n0.5\t1.5\t2.5\t3.5\t\n"
        "\nnormalisation\nclassify_by confidence\naccept 0.95\nreject 0.05\nsteps 1\nlookahead 0\n"
        "input_normalisation \"None\"\noutput_normalisation \"None\"\n"
        "no_inputs 2\nno_outputs 1\nno_normed_inputs 4\nno_normed_outputs 1\nattributes\n"
        "x\nClass={A,B,C}\n\n"
        "factors\nMinimax\tMean\t0\t1\t0\t1\nOne-of-N\tMedian\t0\t1\t0\t1\nNone\tZero\t0\t1\t0\t1\n"
        "missing values\n0\n0.25\n0.5\n0.25\n0\n\n\n");
}

TEST_F(NetworkFiles, UnitTextsLaterSourceLayersAndSimpleRecurrent)
{
    // Feeds the reader looser spellings than the layout above: a later version with NETWORK in
    // capitals, extra blanks around the type, a layer without its number, a comment inside a
    // weight block, and weights split by line ends or blanks alike.
    const std::unique_ptr<Network> net = LoadText(
        "# Sorvex v2.1 NETWORK\n\ntype  Simple recurrent \nerror_fn \"Sum-squared\"\nno_layers 2 (3,1)\n"
        "\nlayer\nno_units 3\nwidth 3\nact_fn \"anything at all\"\npsp_fn \"Linear\"\n"
        "0.5 \"name:2\"\n1 \":3\"\n1.5 \"just a name\"\n"
        "fixed_weights 2\n0\n0\n1\n"
        "fixed_weights 1\n# the zero block\n0 0 0 0 0 0 0 0 0\n"
        "\nlayer 2\nno_units 1\nwidth 1\nact_fn \"Logistic\"\npsp_fn \"Linear\"\n0\nweights 1\n1\n2\n3\n\n"
        "normalisation\nclassify_by error\naccept 0.5\nreject 0.25\nsteps 1\nlookahead 0\n"
        "input_normalisation \"None\"\noutput_normalisation \"None\"\n"
        "no_inputs 2\nno_outputs 1\nno_normed_inputs 2\nno_normed_outputs 1\nattributes\na\nb\nc\n"
        "factors\nMinimax\tMean\t0\t1\t0\t1\nMinimax\tMean\t0\t1\t0\t1\nMinimax\tMean\t0\t1\t0\t1\n"
        "missing values\n0\n0\n0\n\n\n");
    ASSERT_TRUE(net);
    EXPECT_EQ(net->type, kNetRecurrent);
    const Layer& input = net->layers[0];
    // The input layer's act_fn names no known function, yet the file loads: for the first layer
    // the text is not held against the table.
    EXPECT_EQ(input.activation, &gActivationTable[kActLinear]);
    // The text before the colon is the name and the number behind it the class: name:2 gives
    // "name" and 2, :3 gives no name and 3. A text without a colon leaves the class at 0.
    EXPECT_EQ(input.unitNames, (std::vector<std::string>{"name", "", "just a name"}));
    EXPECT_EQ(input.classLabels, (std::vector<double>{2, 3, 0}));
    EXPECT_EQ(input.connections[1].fixed, 1);
    // "fixed_weights 2" is a block from layer 2 into layer 1: 1 source unit times 3 destination
    // units makes 3 weights, and the last one passes the output to the third input unit.
    EXPECT_EQ(input.connections[1].weights, (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(net->layers[1].connections[0].weights, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(net->io.classifyBy, 0);
}

TEST_F(NetworkFiles, OlderNormalisationLayout)
{
    const std::unique_ptr<Network> net = NetLoadText(textfile::Fixture("old_normalisation.net"));
    ASSERT_TRUE(net);
    const IoRecord& io = net->io;
    EXPECT_EQ(io.steps, 1);
    EXPECT_EQ(io.lookahead, 0);
    EXPECT_EQ(io.inputs, 2);
    EXPECT_EQ(io.outputs, 1);
    EXPECT_EQ(io.inputUnits, 2);
    EXPECT_EQ(io.outputUnits, 1);
    EXPECT_EQ(io.inputNormalisation, &gVecNormTable[kVecNormUnitSum]);
    EXPECT_EQ(io.outputNormalisation, &gVecNormTable[kVecNormMaximum]);
    // The two inputs come first and the output last, so 2 is the shift of the output.
    EXPECT_EQ(io.shift, (std::vector<double>{-1, 0.5, 2}));
    EXPECT_EQ(io.scale, (std::vector<double>{0.5, 0.25, 4}));
    EXPECT_EQ(io.conversion, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(io.parameter2, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(io.substitutes, (std::vector<double>{0, 0, 0}));
}

TEST_F(NetworkFiles, CrLfAndLfFilesReadAlike)
{
    std::unique_ptr<Network> net = Build(kDesignMlp, Numeric(2), {kClassOutput}, {2, 3, 3});
    ASSERT_TRUE(net);
    const std::string text = TextOf(*net);
    const std::unique_ptr<Network> lf = LoadText(text);
    const std::unique_ptr<Network> crlf = LoadText(textfile::WithCrLf(text));
    ASSERT_TRUE(lf);
    ASSERT_TRUE(crlf);
    // lf takes the place of the written network: its numbers are already rounded to six digits,
    // and rounding them again changes nothing.
    ExpectSameNetwork(*crlf, *lf);
}

// Damaged files, each made from a good one: refused with its message, and
// nothing of it comes back; the current network is not touched.
struct DamagedNetworkFile {
    const char* what;
    std::function<void(std::string&)> text;  // damage of the file's text
    int message;
    MessageKind kind = MessageKind::Error;
    std::function<void(Network&)> net = {};  // or of the network before it is saved
};

// Replaces the first match only. A missing match fails the test, since otherwise an undamaged text
// would be loaded. The strings are captured by copy because the returned function outlives the
// parameters.
auto Text(std::string from, std::string to)
{
    return [from, to](std::string& text) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
}
// Drops everything from the first match on, apart from its first "after" characters. With "weights
// 2" and 14, as used below, the 10 characters of that line and 4 of the weights behind it stay, so
// the text ends inside the block.
auto CutAt(std::string from, std::size_t after = 0)
{
    return [from, after](std::string& text) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.resize(at + after);
    };
}
const auto kAsSaved = [](std::string&) {};

TEST_F(NetworkFiles, DamagedFilesAreRefused)
{
    // The first match counts: "no_units 4" hits the input layer, while "width 1" is searched
    // together with the line after it to reach a layer with the Logistic activation. The network
    // has 3 layers, so "weights 4" names a source that does not exist. Numbers must be plain
    // finite decimals: 0x1p-1 is 0.5 to strtod but is refused here. Number 91 is an Error when the
    // text ends before a layer, but a Stop when it ends inside a weight block.
    const std::vector<DamagedNetworkFile> cases = {
        {"no header", Text("# Sorvex v1.0 Network\n", "type MLP\n"), 110},
        {"header of a pattern file", Text("v1.0 Network", "v1.0 Patterns"), 110},
        {"newer version", Text("v1.0 Network", "v2.2 Network"), 111},
        {"no type line", Text("type MLP", "kind MLP"), 113},
        {"no error function", Text("error_fn", "err_fn"), 114},
        {"unknown error function", Text("\"Sum-squared\"", "\"Squares\""), 115},
        {"no layer count", Text("no_layers 3", "layers 3"), 116},
        {"layer count 0", Text("no_layers 3", "no_layers 0"), 116},
        {"more layers than the file can hold", Text("no_layers 3", "no_layers 2000000000"), 116},
        {"ends before a layer", CutAt("\nlayer 3"), 91},
        {"no unit count", Text("no_units 4", "units 4"), 117},
        {"unit count 0", Text("no_units 4", "no_units 0"), 118},
        {"more units than the file can hold", Text("no_units 4", "no_units 99999999"), 118},
        {"no width", Text("width 1\nact_fn \"Logistic", "wide 1\nact_fn \"Logistic"), 119},
        {"width 0", Text("width 1\nact_fn \"Logistic", "width 0\nact_fn \"Logistic"), 120},
        {"no activation", Text("act_fn \"Logistic", "fn \"Logistic"), 121},
        {"unknown activation", Text("act_fn \"Logistic", "act_fn \"Logistics"), 122},
        {"no PSP function", Text("psp_fn \"Linear\"", "psp \"Linear\""), 123},
        {"unknown PSP function", Text("psp_fn \"Linear\"", "psp_fn \"Linears\""), 124},
        {"a line that is no weight block", Text("weights 1", "weight 1"), 125},
        {"a weight that is no number", Text("weights 1\n", "weights 1\nx "), 125},
        {"ends inside a weight block", CutAt("weights 2\n", 14), 91, MessageKind::Stop},
        {"a source layer the network lacks", Text("weights 1", "weights 4"), 126},
        {"a block from a layer that is no source", kAsSaved, 126, MessageKind::Error,
         [](Network& n) { ConnSetBlock(n.layers[1].connections[1], 2, 2); }},
        {"a layer without weights", kAsSaved, 126, MessageKind::Error,
         [](Network& n) { ConnClear(n.layers[2].connections[1]); }},
        {"no normalisation section", Text("normalisation\n", "norms\n"), 112},
        {"no classify_by", Text("classify_by", "classify"), 92},
        {"classify_by neither way", Text("classify_by confidence", "classify_by maybe"), 93},
        {"no accept", Text("accept", "take"), 94},
        {"no reject", Text("reject", "refuse"), 95},
        {"accept not a number", Text("\naccept ", "\naccept nan "), 94},
        {"accept in hexadecimal", Text("\naccept ", "\naccept 0x1p-1 "), 94},
        {"reject infinite", Text("\nreject ", "\nreject -inf "), 95},
        {"reject beyond the range of double", Text("\nreject ", "\nreject 1e999 "), 95},
        {"no steps", Text("steps 1", "step 1"), 165},
        {"steps 0", Text("steps 1", "steps 0"), 165},
        {"no lookahead", Text("lookahead", "ahead"), 166},
        {"negative lookahead", Text("lookahead 0", "lookahead -1"), 166},
        {"no input normalisation", Text("input_normalisation", "in_normalisation"), 96},
        {"unknown input normalisation", Text("input_normalisation \"None\"", "input_normalisation \"Max\""), 97},
        {"no output normalisation", Text("output_normalisation", "out_normalisation"), 98},
        {"unknown output normalisation", Text("output_normalisation \"None\"", "output_normalisation \"Max\""), 99},
        {"keywords out of order", Text("no_outputs", "no_output"), 109},
        {"ends within the factors", CutAt("One-of-N\tMedian"), 109},
        {"no missing values", Text("missing values", "missing data"), 109},
        {"input units that the conversions do not give", Text("no_normed_inputs 4", "no_normed_inputs 5"), 109},
        {"Kohonen conversion of an input", Text("\nMinimax\tMean", "\nKohonen\tMean"), 162},
        {"unknown conversion", Text("\nMinimax\tMean", "\nMinimum\tMean"), 162},
        {"unknown missing-value policy", Text("\nMinimax\tMean", "\nMinimax\tAverage"), 164},
        {"input layer that the inputs do not fill", kAsSaved, 118, MessageKind::Error,
         [](Network& n) {
             // Takes the input x, which has a single unit, out of the section but leaves the input
             // layer as it is. The section stays consistent in itself, with one One-of-N input of
             // 3 units, so the refusal comes from the comparison with the layer of 4 units.
             IoRecord& io = n.io;
             io.inputs = 1;
             io.inputUnits = 3;
             for (auto* a : {&io.conversion, &io.scale, &io.shift, &io.missingPolicy, &io.parameter1, &io.parameter2,
                             &io.substitutes})
                 a->erase(a->begin());
             io.names.erase(io.names.begin());
             io.nominalValues.erase(io.nominalValues.begin());
         }},
        {"output layer that the outputs do not fill", kAsSaved, 118, MessageKind::Error,
         [](Network& n) {
             // A fourth class makes 4 output units, with a substitute for the new one, against an
             // output layer of 3.
             n.io.nominalValues.back().push_back("D");
             n.io.outputUnits = 4;
             n.io.substitutes.push_back(0);
         }},
    };
    for (const DamagedNetworkFile& c : cases) {
        SCOPED_TRACE(c.what);
        // A multilayer perceptron: inputs Minimax and One-of-N (1 + 3 units), 3 output classes.
        std::unique_ptr<Network> net = Build(kDesignMlp, {{"x", {}, kConvMinimax}, {"c", {"a", "b", "d"}, kConvOneOfN}},
                                             {kClassOutput}, {4, 2, 3});
        ASSERT_TRUE(net);
        // Damage to the network has to come before TextOf saves it, damage to the text after. The
        // function is empty unless the case supplies one.
        if (c.net) c.net(*net);
        std::string text = TextOf(*net);
        c.text(text);
        // Puts an empty network in the global, so that a load that replaced or cleared it would be
        // noticed by its address.
        gCurrentNetwork = std::make_unique<Network>();
        Network* const current = gCurrentNetwork.get();
        ShownNumbers shown;
        EXPECT_EQ(LoadText(text), nullptr);
        EXPECT_EQ(shown.numbers, std::vector<int>{c.message});
        ASSERT_EQ(shown.kinds.size(), 1u);
        EXPECT_EQ(shown.kinds[0], c.kind);
        EXPECT_EQ(gCurrentNetwork.get(), current);
    }
    gCurrentNetwork.reset();
}

TEST_F(NetworkFiles, MissingFileIsRefused)
{
    ShownNumbers shown;
    EXPECT_EQ(NetLoadText(folder / "absent.net"), nullptr);
    EXPECT_EQ(shown.numbers, std::vector<int>{90});
}

TEST_F(NetworkFiles, FailedSaveKeepsTheOldFile)
{
    std::unique_ptr<Network> net = Build(kDesignLinear, Numeric(2), Numeric(1, "Y"), {2, 1});
    ASSERT_TRUE(net);
    ShownNumbers shown;
    const std::string sub = folder / "locked";
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    WriteFile(sub + "/old.net", "old network\n");
    // The old file itself stays writable and just its folder is locked, so a save that opened it
    // in place would succeed. The expected failure means that saving needs to make an entry in the
    // folder.
    ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
    if (::access(sub.c_str(), W_OK) != 0) {  // not so for root
        EXPECT_EQ(NetSaveTextFile(*net, sub + "/old.net"), 0);
        EXPECT_EQ(shown.numbers, std::vector<int>{144});
        EXPECT_EQ(ReadFile(sub + "/old.net"), "old network\n");
        shown.numbers.clear();
    }
    ::chmod(sub.c_str(), 0755);
    EXPECT_EQ(NetSaveTextFile(*net, sub), 0);
    EXPECT_EQ(shown.numbers, std::vector<int>{144});
}

}  // namespace
