// The exported ONNX models against the engine: for one network of each kind
// (every type but simple recurrent, every activation and PSP, every input
// conversion with missing and nominal values, one and three steps with a
// lookahead, the vector normalisations, classes the thresholds leave
// unknown, Kohonen maps with named units and their votes), ONNX Runtime gives every case the
// outputs and unit values of the engine's run, and the ONNX checker in C++
// and in Python accepts the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/cases/case_pipeline.h"
#include "files/onnx_export.h"
#include "tests/support/codegen_test_support.h"
#include "tests/support/io_test_support.h"
#include "tests/support/network_rows_support.h"
#include "tests/support/onnx_test_support.h"
#include "tests/support/sink_recorder.h"

using designtest::DesignVar;
using designtest::Numeric;

namespace {

using namespace netrows;

// Cases run through each network. The jobs pass the same number to the runtimes, which need it to
// shape the input.
constexpr int kCases = 24;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A row holds a function rather than a network because the builders share gCurrentNetwork: a
// network is made when its turn comes, and its results are stored before the next one is built.
struct Row {
    const char* what;
    std::function<Network*()> build;  // leaves the network in gCurrentNetwork
    // How near the single-precision model comes: float's rounding, grown
    // where a network amplifies it by design (sums that nearly cancel, the
    // exponential of sums in the hundreds).
    double singleTolerance = 1e-5;
};

// A Kohonen map of nine units, some named and labelled with a class, some not.
Network* Kohonen(std::uint64_t seed, double rejection, double scale = 1.0, double shift = 0.0)
{
    // The sizes are two input units and a map of nine, which serves a single output variable, so
    // unit values and output values differ in number here.
    Network* n = Build(kDesignKohonen, Numeric(2), {Nominal("k", 3, kConvKohonen)}, {2, 9}, seed);
    if (!n) return n;
    const char* names[] = {"north", "", "east", "south", "", "west", "centre", "", "edge"};
    for (int j = 0; j < 9; ++j) {
        // Units 1 and 5 get class 1, units 2 and 6 class 2, units 3 and 7 class 3, and units 0, 4
        // and 8 none. The names leave units 1, 4 and 7 blank, so named and unnamed units occur
        // both with and without a class.
        n->layers[1].classLabels[j] = j % 4;  // 0: no class
        n->layers[1].unitNames[j] = names[j];
    }
    // Replaces the class 3 given in the loop by a missing label, which leaves unit 3 as the only
    // one of that class.
    n->layers[1].classLabels[7] = kMissingValue;
    // A scale and shift other than 1 and 0 ask for the vote of the k = scale
    // nearest units, l = shift votes needed.
    Factors(*n, 2, scale, shift);
    // The rejection distance goes in as the accept threshold; at 0.0, the value most of the map
    // rows pass, no winner is expected to be turned down for its distance.
    Classify(*n, 0, rejection, 0.0);
    return n;
}

// The table of networks. The numbers in braces after the variables are layer sizes and must fit
// the conversions, and the number after them seeds the weights. Variables are numbered inputs
// first and then outputs, which is how Factors and OffOn address them. A builder that gets no
// network hands the null on, and the test stops there.
std::vector<Row> Rows()
{
    std::vector<Row> rows;
    rows.push_back({"MLP: logistic hidden, linear outputs; Minimax, None and Mean/S.D. inputs", [] {
                        Network* n =
                            Build(kDesignMlp, {Var("a", kConvMinimax), Var("b", kConvNone), Var("c", kConvMeanSd)},
                                  {Var("y", kConvMinimax), Var("z", kConvNone)}, {3, 5, 2}, 1);
                        if (!n) return n;
                        // Variables 0 to 2 are a, b and c, and 3 and 4 are y and z. The factors
                        // set here are those of a, c and y; b and z use the conversion None.
                        Factors(*n, 0, 0.4, -0.2);
                        Factors(*n, 2, 0.7, 0.1);
                        Factors(*n, 3, 0.5, 0.2);
                        return n;
                    }});
    rows.push_back({"MLP: hyperbolic, -exponential One-of-N by confidence; Two-state, One-of-N, Explicit inputs", [] {
                        // Five input units: one for the Two-state variable, three for the One-of-N
                        // variable with three classes, and one for e. The three output units are
                        // the classes of k.
                        Network* n = Build(
                            kDesignMlp,
                            {Nominal("t", 2, kConvTwoState), Nominal("c", 3, kConvOneOfN), Var("e", kConvExplicit)},
                            {Nominal("k", 3, kConvOneOfN)}, {5, 4, 3}, 2);
                        if (!n) return n;
                        // One activation for each layer after the input layer, the hidden layer's
                        // first.
                        Functions(*n, {kActHyperbolic, kActNegExponential});
                        Gain(*n, 3.0);
                        OffOn(*n, 0, 0.1, 0.9);
                        OffOn(*n, 1, -0.5, 1.0);
                        Factors(*n, 2, 2.0, -1.0);
                        // 1 selects the decision by confidence, 0 in other rows the one by error;
                        // then come the accept and the reject threshold.
                        Classify(*n, 1, 0.5, 1.5);
                        return n;
                    }});
    rows.push_back({"MLP: logistic and -exponential beyond their guards at 100",
                    [] {
                        Network* n = Build(kDesignMlp, Numeric(3), Numeric(3, "Y"), {3, 6, 3}, 24);
                        if (!n) return n;
                        Functions(*n, {kActLogistic, kActNegExponential});
                        // Hidden sums far beyond 100 either way, output sums on both sides of 100.
                        for (double& w : n->layers[1].connections[0].weights) w *= 400.0;
                        // Connections are indexed by the layer they come from, so connections[1]
                        // of layer 2 holds the weights from the hidden layer.
                        for (double& w : n->layers[2].connections[1].weights) w *= 100.0;
                        n->layers[2].thresholds = {-120.0, 0.0, 60.0};
                        // The row allows 1e-4 in single precision, ten times the usual, because
                        // sums this large magnify the rounding of float before the exponential is
                        // taken.
                        return n;
                    },
                    1e-4});
    rows.push_back({"MLP: square root, softmax One-of-N; input unit length", [] {
                        Network* n = Build(kDesignMlp, Numeric(3), {Nominal("k", 4, kConvOneOfN)}, {3, 4, 4}, 3);
                        if (!n) return n;
                        Functions(*n, {kActSquareRoot, kActSoftmax});
                        Gain(*n, 4.0);
                        // The record points at an entry of the shared table, so choosing another
                        // normalisation means pointing elsewhere, not changing the entry.
                        n->io.inputNormalisation = &gVecNormTable[kVecNormUnitLength];
                        Classify(*n, 1, 0.4, 0.3);
                        return n;
                    }});
    rows.push_back({"MLP: sine, unitsum One-of-N by error; input unit sum, output unit length",
                    [] {
                        Network* n = Build(kDesignMlp, Numeric(2), {Nominal("k", 3, kConvOneOfN)}, {2, 3, 3}, 4);
                        if (!n) return n;
                        Functions(*n, {kActSine, kActUnitsum});
                        n->io.inputNormalisation = &gVecNormTable[kVecNormUnitSum];
                        n->io.outputNormalisation = &gVecNormTable[kVecNormUnitLength];
                        Classify(*n, 0, 0.6, 0.2);
                        // With 1e-3 this row has the widest single-precision tolerance of the
                        // table. Dividing by a sum that nearly cancels enlarges the rounding
                        // error, and both the input unit sum and the unitsum activation divide by
                        // sums.
                        return n;
                    },
                    1e-3});
    rows.push_back({"MLP: ramp, step Two-state by confidence; output minimum", [] {
                        Network* n =
                            Build(kDesignMlp, Numeric(2),
                                  {Nominal("p", 2, kConvTwoState), Nominal("q", 2, kConvTwoState)}, {2, 3, 2}, 5);
                        if (!n) return n;
                        Functions(*n, {kActRamp, kActStep});
                        Gain(*n, 2.0);
                        n->io.outputNormalisation = &gVecNormTable[kVecNormMinimum];
                        Classify(*n, 1, 0.5, 0.5);
                        return n;
                    }});
    rows.push_back({"MLP: ramp output, Two-state by confidence with a band of doubt; output unit sum", [] {
                        Network* n =
                            Build(kDesignMlp, Numeric(3),
                                  {Nominal("p", 2, kConvTwoState), Nominal("q", 2, kConvTwoState)}, {3, 4, 2}, 6);
                        if (!n) return n;
                        Functions(*n, {kActLogistic, kActRamp});
                        Gain(*n, 3.0);
                        n->io.outputNormalisation = &gVecNormTable[kVecNormUnitSum];
                        // The accept threshold 0.625 and the reject threshold 0.375 leave a band
                        // between them in which an output has no class.
                        Classify(*n, 1, 0.625, 0.375);
                        return n;
                    }});
    rows.push_back({"MLP: Two-state by error; output maximum", [] {
                        Network* n = Build(kDesignMlp, Numeric(2),
                                           {Nominal("p", 2, kConvTwoState), Var("y", kConvMinimax)}, {2, 3, 2}, 7);
                        if (!n) return n;
                        n->io.outputNormalisation = &gVecNormTable[kVecNormMaximum];
                        Classify(*n, 0, 0.625, 0.375);
                        return n;
                    }});
    rows.push_back({"MLP: hyperbolic output, Two-state by error with doubt; output step", [] {
                        Network* n =
                            Build(kDesignMlp, Numeric(2),
                                  {Nominal("p", 2, kConvTwoState), Nominal("q", 2, kConvTwoState)}, {2, 3, 2}, 8);
                        if (!n) return n;
                        Functions(*n, {kActLogistic, kActHyperbolic});
                        Gain(*n, 4.0);
                        // One threshold for each of the two output units; a list of another length
                        // would no longer match the layer.
                        n->layers[2].thresholds = {1.0, 2.0};
                        n->io.outputNormalisation = &gVecNormTable[kVecNormStep];
                        Classify(*n, 0, 0.25, 0.75);
                        return n;
                    }});
    rows.push_back({"MLP: radial hidden layer, hyperbolic One-of-N by error", [] {
                        Network* n = Build(kDesignMlp, Numeric(2), {Nominal("k", 3, kConvOneOfN)}, {2, 4, 3}, 9);
                        if (!n) return n;
                        // The second list gives the PSP functions in the same order as the
                        // activations. It names only the hidden layer's here.
                        Functions(*n, {kActLogistic, kActHyperbolic}, {kPspRadial});
                        codegentest::FillWeights(*n, 9);
                        Gain(*n, 4.0);
                        Classify(*n, 0, 0.2, 0.2);
                        return n;
                    }});
    rows.push_back({"MLP: division PSP in the output layer", [] {
                        Network* n = Build(kDesignMlp, Numeric(3), Numeric(2, "Y"), {3, 3, 2}, 10);
                        if (!n) return n;
                        // The -1 holds the hidden layer's place in the list, so that the division
                        // PSP lands on the output layer.
                        Functions(*n, {kActLogistic, kActLinear}, {-1, kPspDivision});
                        // The weights are filled before unit 1's first weight is set by hand; a
                        // fill after that would overwrite the -1.0.
                        codegentest::FillWeights(*n, 10);
                        // Unit 1 divides first and then picks its numerator, which undoes the division.
                        n->layers[2].connections[1].Row(1)[0] = -1.0;
                        return n;
                    }});
    rows.push_back({"MLP: classes rounded from numeric outputs, tolerance from the accept threshold", [] {
                        Network* n = Build(kDesignMlp, Numeric(2),
                                           {Nominal("k", 3, kConvMinimax), Nominal("m", 2, kConvNone)}, {2, 4, 2}, 11);
                        if (!n) return n;
                        Gain(*n, 4.0);
                        Factors(*n, 2, 0.25, -0.25);
                        // An accept threshold from 0 to 0.5 is itself the rounding tolerance. With
                        // 0.375, class 1 of k reaches from 0.625 to 1.375, which the scale 0.25
                        // and the shift -0.25 turn into unit values from -0.09375 to 0.09375.
                        Classify(*n, 1, 0.375, 0.125);
                        return n;
                    }});
    rows.push_back({"MLP: classes rounded from numeric outputs, tolerance 0.5, a scale of 0", [] {
                        Network* n =
                            Build(kDesignMlp, Numeric(2),
                                  {Nominal("k", 4, kConvExplicit), Nominal("m", 2, kConvMeanSd)}, {2, 4, 2}, 12);
                        if (!n) return n;
                        Gain(*n, 4.0);
                        Factors(*n, 2, 0.5, -1.0);
                        Factors(*n, 3, 0.0, 1.5);  // a scale of 0 decodes to the shift
                        // 0.875 lies above 0.5, so the tolerance falls back to 0.5 and
                        // neighbouring classes meet: classes 1 and 2 of k share the border 1.5, a
                        // unit value of 1.5 * 0.5 - 1.0 = -0.25.
                        Classify(*n, 1, 0.875, 0.125);
                        return n;
                    }});
    rows.push_back({"MLP over three steps with a lookahead: numeric, Two-state, One-of-N", [] {
                        // One step takes 1 + 1 + 1 + 3 = 6 input units, and three steps make the
                        // 18 of the first layer. The last argument is the number of steps.
                        Network* n = Build(kDesignMlp,
                                           {Var("a", kConvMinimax), Var("b", kConvMinimax),
                                            Nominal("t", 2, kConvTwoState), Nominal("c", 3, kConvOneOfN)},
                                           Numeric(1, "Y"), {18, 4, 1}, 13, 3);
                        if (!n) return n;
                        n->io.lookahead = 2;
                        Factors(*n, 1, 0.3, 0.6);
                        OffOn(*n, 2, 0.2, 0.8);
                        OffOn(*n, 3, 0.0, 1.0);
                        return n;
                    }});
    rows.push_back({"MLP over one step with a lookahead", [] {
                        // One step and a lookahead: the input layer keeps one unit for each
                        // variable, as the lookahead adds no inputs.
                        Network* n = Build(kDesignMlp, Numeric(2), Numeric(1, "Y"), {2, 3, 1}, 25);
                        if (!n) return n;
                        n->io.lookahead = 1;
                        return n;
                    }});
    rows.push_back({"Radial basis function network", [] {
                        Network* n = Build(kDesignRbf, Numeric(2), Numeric(2, "Y"), {2, 5, 2}, 14);
                        if (!n) return n;
                        Factors(*n, 3, 2.0, 0.5);
                        return n;
                    }});
    rows.push_back({"Kohonen network: class of the winning unit, named units", [] { return Kohonen(15, 0.0); }});
    rows.push_back({"Kohonen network: winners beyond the accept distance have no class",
                    [] { return Kohonen(16, 0.75); }});
    rows.push_back({"Kohonen network: vote of the three nearest units", [] { return Kohonen(17, 0.0, 3.0, 0.0); }});
    rows.push_back({"Kohonen network: vote of the four nearest units, two votes needed",
                    [] { return Kohonen(18, 0.0, 4.0, 2.0); }});
    rows.push_back({"Kohonen network: vote of seven of the nine units, two votes needed",
                    [] { return Kohonen(20, 0.0, 7.0, 2.0); }});
    rows.push_back({"Kohonen network: output unit length over the record's output units of the map", [] {
                        Network* n = Kohonen(21, 0.0);
                        // The null check matters because the map's builder returns null when the
                        // network cannot be made.
                        if (n) n->io.outputNormalisation = &gVecNormTable[kVecNormUnitLength];
                        return n;
                    }});
    rows.push_back({"Kohonen network: output maximum over the record's output units of the map", [] {
                        Network* n = Kohonen(22, 0.0);
                        if (n) n->io.outputNormalisation = &gVecNormTable[kVecNormMaximum];
                        return n;
                    }});
    // Every unit votes: two classes always tie, no case has a class.
    rows.push_back({"Kohonen network: vote of more units than the map has", [] { return Kohonen(19, 0.0, 12.0, 5.0); }});
    rows.push_back({"Linear network of two layers", [] {
                        return Build(kDesignLinear, Numeric(3), Numeric(2, "Y"), {3, 2}, 18);
                    }});
    rows.push_back({"Probabilistic network of three layers", [] {
                        return Build(kDesignProbabilistic, Numeric(2), {Nominal("k", 2, kConvOneOfN)}, {2, 6, 2}, 20);
                    }});
    rows.push_back(
        {"Probabilistic network of four layers, by error", [] {
             Network* n = Build(kDesignProbabilistic, Numeric(2), {Nominal("k", 3, kConvOneOfN)}, {2, 6, 3, 3}, 21);
             if (!n) return n;
             // Layers 2 and 3 lose the signs of their weights, so sums over values that are not
             // negative cannot cancel.
             for (int l = 2; l < 4; ++l)
                 for (double& w : n->layers[l].connections[l - 1].weights) w = std::fabs(w);
             Classify(*n, 0, 0.25, 0.375);
             return n;
         }});
    rows.push_back({"Generalized regression network", [] {
                        return Build(kDesignRegression, Numeric(2), Numeric(1, "Y"), {2, 5, 2, 1}, 22);
                    }});
    return rows;
}

// The difference of two results: 0 when both are unknown (the engine's
// missing value, the model's NaN), infinite when only one is; relative
// above 1, absolute below.
double Difference(double engine, double model)
{
    // Equality is tested before anything else because two equal infinities would otherwise give
    // infinity minus infinity, a NaN. An infinity against a finite number does end as NaN, which
    // fails the later checks as it should. Example: 200 against 200.001 gives 0.001 / 200.001,
    // about 5e-6, inside 1e-5.
    const bool engineMissing = engine == kMissingValue || std::isnan(engine);
    if (engine == model) return 0.0;
    if (engineMissing || std::isnan(model)) return engineMissing && std::isnan(model) ? 0.0 : INFINITY;
    return std::fabs(engine - model) / std::max({1.0, std::fabs(engine), std::fabs(model)});
}

// Puts the messages the exporter showed into the failure text, so a refused export explains
// itself.
std::string Shown(const SinkRecorder& sink)
{
    std::string text;
    for (const ShownMessage& m : sink.shown) text += std::to_string(m.number) + " " + m.text + "\n";
    return text;
}

// What the engine gave for one row, kept after its network has been replaced. For case c and
// output o the value stands at c * outputs + o in outputValues, and unitValues is laid out
// likewise with units.
struct Expected {
    std::string model[2];  // the exact and the single-precision model
    std::string input;
    int steps = 1, inputs = 0, outputs = 0, units = 0;
    std::vector<double> outputValues, unitValues;  // case after case
    std::vector<bool> classOutput;                 // per output: a class, compared exactly
    // Held on the scale of the units, not of the decoded classes, so that they compare directly
    // with unitValues.
    std::vector<double> boundaries;                // unit values where a class changes
};

// These arrays and Expected::model share one index, 0 for double and 1 for single; a change of
// order has to be made in all of them.
constexpr OnnxPrecision kPrecisions[2] = {OnnxPrecision::kDouble, OnnxPrecision::kSingle};
constexpr const char* kPrecisionNames[2] = {"double", "single"};
constexpr const char* kTensorTypes[2] = {"float64", "float32"};
// How near the model's numbers come to the engine's: relative above 1, absolute below.
constexpr double kTolerance[2] = {1e-12, 1e-5};

// A class output of the single-precision model may differ where a unit of
// the case lies within the tolerance of a boundary or of another unit.
bool Borderline(const Expected& e, std::size_t c)
{
    // First unit of case c; the case's units follow one another from here.
    const double* u = e.unitValues.data() + c * e.units;
    // A unit at 0.500003 is near a boundary at 0.5, since 3e-6 is below 1e-5; one at 0.5001 is
    // not. Above 1 the margin grows with the numbers.
    const auto near = [](double a, double b) {
        return std::fabs(a - b) <= 1e-5 * std::max({1.0, std::fabs(a), std::fabs(b)});
    };
    for (int i = 0; i < e.units; ++i) {
        for (const double b : e.boundaries)
            if (near(u[i], b)) return true;
        // Two units this close may swap places in float, which changes a class chosen by comparing
        // units with each other.
        for (int j = 0; j < i; ++j)
            if (near(u[i], u[j])) return true;
    }
    return false;
}

// Appends one classOutput flag for each output, so it must run once for each Expected; a second
// call would add flags that belong to no output.
void NoteBoundaries(const Network& net, Expected& e)
{
    const IoRecord& io = net.io;
    e.boundaries = {io.accept, io.reject, 0.0};
    // An accept threshold outside 0 to 0.5 counts as 0.5, the widest tolerance at which
    // neighbouring classes do not overlap.
    const double tol = (io.accept >= 0.0 && io.accept <= 0.5) ? io.accept : 0.5;
    for (int o = 0; o < io.outputs; ++o) {
        const int v = io.inputs + o;
        const int conversion = io.ConversionOf(v);
        // 0 for a numeric variable, which therefore adds no class boundaries in the loop below.
        const int n = io.NominalCount(v);
        e.classOutput.push_back(conversion == kConvOneOfN || conversion == kConvTwoState ||
                                conversion == kConvKohonen || n > 0);
        // These conversions do not round a number to a class, so the boundaries put in at the top
        // and the comparison of units in Borderline serve them.
        if (conversion == kConvOneOfN || conversion == kConvTwoState || conversion == kConvKohonen) continue;
        for (int k = 1; k <= n; ++k)
            for (const double x : {k - tol, k + tol}) e.boundaries.push_back(x * io.scale[v] + io.shift[v]);
    }
}

class OnnxRuntimeAgreement : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so a runtime that is not installed is
    // reported once by name instead of as a failure of each network.
    void SetUp() override
    {
        for (const onnxtest::Runtime& r : onnxtest::Runtimes())
            ASSERT_TRUE(onnxtest::Installed(r))
                << r.name << " is not installed in " << r.folder << ": run scripts/install-deps";
    }

    codegentest::GeneratorState state_{SORVEX_PROGRAM_DIR};
    iotest::ScratchFolder dir_;
    // Collects the messages shown during the exports, for Shown to print when one fails.
    SinkRecorder sink_;
};

// Every model runs in every runtime it is made for, with the engine's
// numbers to the precision's tolerance and the same classes, and gives no
// rows for an empty batch.
TEST_F(OnnxRuntimeAgreement, EveryKindOfNetworkGivesTheEnginesResults)
{
    // Works in three passes: every network is exported and run by the engine, then one call of the
    // checker takes all the models, and last each runtime gets one job list for each precision.
    // The engine's results have to be stored because the networks no longer exist in the later
    // passes.
    const std::vector<Row> rows = Rows();
    std::vector<Expected> expected(rows.size());
    std::string models;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k].what);
        Network* net = rows[k].build();
        ASSERT_NE(net, nullptr);
        Expected& e = expected[k];
        for (int p = 0; p < 2; ++p) {
            e.model[p] = dir_ / ("row" + std::to_string(k) + "." + kPrecisionNames[p] + ".onnx");
            ASSERT_EQ(OnnxExportNetwork(net, e.model[p], kPrecisions[p]), 1) << Shown(sink_);
            // The checker answers in this order, double before single for each row, which is why
            // its answer i belongs to row i / 2.
            models += " " + onnxtest::Quoted(e.model[p]);
        }
        const IoRecord& io = net->io;
        e.steps = io.steps;
        e.inputs = io.inputs;
        e.outputs = io.outputs;
        e.units = net->OutputLayer().units;
        NoteBoundaries(*net, e);
        // The model's input is [case, step, variable]; the engine's case vector is variable after variable.
        std::vector<double> feed;
        // Seeded from the row's position, so a row gets the same cases on every run whatever the
        // other rows draw.
        codegentest::Numbers r(k + 77);
        for (int c = 0; c < kCases; ++c) {
            std::vector<double> vector = CaseInputs(io, c, r);
            for (int t = 0; t < io.steps; ++t)
                for (int v = 0; v < io.inputs; ++v) {
                    // For variable 1 at step 2 of three steps the engine's position is 1 * 3 + 2 =
                    // 5. With four variables the model has the same value at 2 * 4 + 1 = 9 within
                    // the case.
                    const double x = vector[static_cast<std::size_t>(v) * io.steps + t];
                    // The model knows a missing value as NaN, the engine as its own number, so the
                    // value is translated on the way out.
                    feed.push_back(x == kMissingValue ? kNaN : x);
                }
            // The engine's case vector has room for the outputs after the inputs. They are marked
            // missing, so no target value goes into the run.
            vector.resize(vector.size() + io.outputs, kMissingValue);
            std::vector<double> values(io.outputs);
            EXPECT_EQ(NetRunCase(*net, vector.data(), values.data()), 1) << "case " << c;
            e.outputValues.insert(e.outputValues.end(), values.begin(), values.end());
            // A reference to the layer's own values, which the next case overwrites; they are
            // copied out at once.
            const std::vector<double>& units = net->OutputLayer().outputs;
            e.unitValues.insert(e.unitValues.end(), units.begin(), units.end());
        }
        // One file of doubles serves both precisions; the tensor type in the job tells the runtime
        // what to feed.
        e.input = dir_ / ("row" + std::to_string(k) + ".in");
        onnxtest::WriteDoubles(e.input, feed);
    }

    int code = 0;
    // Error output is joined to the answers, so anything the script says beyond one line for each
    // model shows up in the count below.
    const std::vector<std::string> checked =
        onnxtest::RunLines(std::string(onnxtest::kDebianPython) + " " + onnxtest::Quoted(onnxtest::CheckScript()) +
                               models + " 2>&1",
                           &code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(checked.size(), 2 * rows.size());
    for (std::size_t i = 0; i < checked.size(); ++i) EXPECT_EQ(checked[i], "ok") << rows[i / 2].what;

    for (const onnxtest::Runtime& runtime : onnxtest::Runtimes()) {
        for (int p = 0; p < 2; ++p) {
            // The double model goes only to runtimes that can run it; the single-precision model
            // goes to each of them.
            if (kPrecisions[p] == OnnxPrecision::kDouble && !runtime.runsDouble) continue;
            SCOPED_TRACE(runtime.name + ", " + kPrecisionNames[p] + " precision");
            // One line for each row, with tab-separated fields: model, input, cases, steps,
            // variables, the two result files and the tensor type. The row with three steps and
            // four variables has 24, 3 and 4 in the middle.
            std::string jobs;
            for (const Expected& e : expected)
                jobs += e.model[p] + "\t" + e.input + "\t" + std::to_string(kCases) + "\t" + std::to_string(e.steps) +
                        "\t" + std::to_string(e.inputs) + "\t" + e.model[p] + ".outputs\t" + e.model[p] + ".units\t" +
                        kTensorTypes[p] + "\n";
            iotest::WriteFile(dir_ / "jobs.txt", jobs);
            // The result files are named after the model alone, so the next runtime writes to the
            // same names; each run has to be compared before the next begins.
            const std::vector<std::string> ran = onnxtest::RunJobs(runtime, dir_ / "jobs.txt", &code);
            ASSERT_EQ(code, 0);
            ASSERT_EQ(ran.size(), rows.size());
            for (std::size_t k = 0; k < rows.size(); ++k) {
                SCOPED_TRACE(rows[k].what);
                const Expected& e = expected[k];
                EXPECT_EQ(ran[k], "ok");
                // Without an "ok" the result files may be absent or left from the runtime before,
                // so they are not read.
                if (ran[k] != "ok") continue;
                const std::vector<double> outputs = onnxtest::ReadDoubles(e.model[p] + ".outputs");
                const std::vector<double> units = onnxtest::ReadDoubles(e.model[p] + ".units");
                // The loops below index the engine's values by the length of the model's, so the
                // lengths must agree first.
                ASSERT_EQ(outputs.size(), e.outputValues.size());
                ASSERT_EQ(units.size(), e.unitValues.size());
                double largestAbsolute = 0.0, largestRelative = 0.0;
                int borderline = 0;
                // Gathers figures for the printed summary and decides nothing. The relative figure
                // leaves out engine values below 1e-6, where 1e-9 against 2e-9 would show as a
                // difference of 100 percent.
                const auto note = [&](double engine, double model) {
                    if (std::isfinite(engine) && std::isfinite(model) && engine != kMissingValue) {
                        largestAbsolute = std::max(largestAbsolute, std::fabs(engine - model));
                        if (std::fabs(engine) >= 1e-6)
                            largestRelative = std::max(largestRelative, std::fabs(engine - model) / std::fabs(engine));
                    }
                };
                // The double model is held to 1e-12 in each row, the single-precision model to
                // what its row allows.
                const double tolerance =
                    kPrecisions[p] == OnnxPrecision::kSingle ? rows[k].singleTolerance : kTolerance[p];
                // Beyond float's range the single-precision model overflows as float does.
                const auto inPrecision = [&](double engine) {
                    // An engine value of 1e39 is expected as infinity, since float ends near
                    // 3.4e38; copysign keeps the sign. Difference then finds the two infinities
                    // equal. A NaN compares false here and passes through unchanged.
                    const bool beyond = std::fabs(engine) > std::numeric_limits<float>::max();
                    return kPrecisions[p] == OnnxPrecision::kSingle && beyond ? std::copysign(INFINITY, engine) : engine;
                };
                for (std::size_t i = 0; i < outputs.size(); ++i) {
                    const std::size_t c = i / e.outputs;
                    const bool cls = e.classOutput[i % e.outputs];
                    const double engine = inPrecision(e.outputValues[i]);
                    const double d = Difference(engine, outputs[i]);
                    // Only a class that differs in single precision can be excused, and only when
                    // the engine's own units show the case to be close. It is counted, and the
                    // continue keeps it out of the summary's differences.
                    if (kPrecisions[p] == OnnxPrecision::kSingle && cls && d > 0.0 && Borderline(e, c)) {
                        ++borderline;
                        continue;
                    }
                    if (cls) {
                        // Classes are whole numbers or unknown, so a tolerance has no meaning:
                        // engine 1 against model 2 gives 0.5, and a class against unknown gives
                        // infinity.
                        EXPECT_EQ(d, 0.0) << "case " << c << " output " << i % e.outputs << ": engine "
                                          << e.outputValues[i] << ", model " << outputs[i];
                    } else {
                        EXPECT_LE(d, tolerance) << "case " << c << " output " << i % e.outputs << ": engine "
                                                << e.outputValues[i] << ", model " << outputs[i];
                    }
                    note(engine, outputs[i]);
                }
                // The unit values are held to the tolerance without exception, so a case excused
                // above must still have the right numbers beneath its class.
                for (std::size_t i = 0; i < units.size(); ++i) {
                    const double engine = inPrecision(e.unitValues[i]);
                    EXPECT_LE(Difference(engine, units[i]), tolerance)
                        << "case " << i / e.units << " unit " << i % e.units << ": engine " << e.unitValues[i]
                        << ", model " << units[i];
                    note(engine, units[i]);
                }
                // Printed for passing rows as well, to show how much of the tolerance a network
                // uses and how many classes were excused.
                std::printf("%s, %s: largest difference %.3g absolute, %.3g relative, %d borderline classes: %s\n",
                            runtime.name.c_str(), kPrecisionNames[p], largestAbsolute, largestRelative, borderline,
                            rows[k].what);
            }
        }
    }
}

}  // namespace
