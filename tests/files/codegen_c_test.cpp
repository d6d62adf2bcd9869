// The generated C against the engine: for one network of each kind (every
// type but simple recurrent, every activation and PSP, every input and
// output code, more than one step, the vector normalisations and missing
// inputs), the file compiles as strict C99, and its harness and its
// function give the outputs and unit outputs of the engine's encode,
// forward pass and decode on the same cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cases/case_pipeline.h"
#include "files/codegen.h"
#include "files/codegen_template.h"
#include "gui/shell_globals.h"
#include "tests/support/codegen_test_support.h"
#include "tests/support/io_test_support.h"
#include "tests/support/network_rows_support.h"
#include "tests/support/sink_recorder.h"

using designtest::DesignVar;
using designtest::Numeric;

namespace {

using namespace netrows;

// Also the stride by which the driver's output lines are found again at the end of the big test.
constexpr int kCasesPerNetwork = 16;
// With -Werror a single warning in the generated file makes the compile command, and so the test,
// fail.
constexpr const char* kStrictC = "cc -std=c99 -Wall -Wextra -Werror -pedantic";

// One network of the table. The builder is run only when its turn comes, because gCurrentNetwork
// holds one network at a time. A failed build gives null, which each builder passes on untouched
// for the test to catch.
struct Row {
    const char* what;
    std::function<Network*()> build;  // leaves the network in gCurrentNetwork
    // When false, the file is generated without a main function and is only compiled to an object,
    // not run on its own. The shared driver still calls its function.
    bool harness = true;
};

std::vector<Row> Rows()
{
    std::vector<Row> rows;
    rows.push_back({"MLP: logistic hidden, linear outputs; numeric inputs scaled and as they stand", [] {
                        Network* n =
                            Build(kDesignMlp, {Var("a", kConvMinimax), Var("b", kConvNone), Var("c", kConvMeanSd)},
                                  {Var("y", kConvMinimax), Var("z", kConvNone)}, {3, 5, 2}, 1);
                        if (!n) return n;
                        // Variables are numbered with the inputs first and the outputs after them:
                        // 0 and 2 are a and c, 3 is y. The variables b and z use kConvNone, so
                        // they get no factors.
                        Factors(*n, 0, 0.4, -0.2);
                        Factors(*n, 2, 0.7, 0.1);
                        Factors(*n, 3, 0.5, 0.2);
                        return n;
                    }});
    rows.push_back({"MLP: hyperbolic, -exponential One-of-N by confidence; Two-state, One-of-N, Explicit inputs", [] {
                        // The width of the first layer has to match the input codes: 1 unit for
                        // the Two-state variable, 3 for One-of-N and 1 for the explicit one make
                        // 5.
                        Network* n = Build(
                            kDesignMlp,
                            {Nominal("t", 2, kConvTwoState), Nominal("c", 3, kConvOneOfN), Var("e", kConvExplicit)},
                            {Nominal("k", 3, kConvOneOfN)}, {5, 4, 3}, 2);
                        if (!n) return n;
                        // One activation for each layer after the input layer, in order.
                        Functions(*n, {kActHyperbolic, kActNegExponential});
                        Gain(*n, 3.0);
                        OffOn(*n, 0, 0.1, 0.9);
                        OffOn(*n, 1, -0.5, 1.0);
                        Factors(*n, 2, 2.0, -1.0);
                        // Equal thresholds: a winner below them is refused on its own.
                        Classify(*n, 1, 3.0, 3.0);
                        return n;
                    }});
    rows.push_back({"MLP: square root, softmax One-of-N beyond the range; input unit length", [] {
                        Network* n = Build(kDesignMlp, Numeric(3), {Nominal("k", 4, kConvOneOfN)}, {3, 4, 4}, 3);
                        if (!n) return n;
                        Functions(*n, {kActSquareRoot, kActSoftmax});
                        Gain(*n, 4.0);
                        // A normalisation is chosen by pointing into the shared table, after the
                        // build has set up the network's io part.
                        n->io.inputNormalisation = &gVecNormTable[kVecNormUnitLength];
                        Classify(*n, 1, 0.0, 1.0);
                        return n;
                    }});
    rows.push_back({"MLP: sine, unitsum One-of-N by error beyond the range; input unit sum, output unit length", [] {
                        Network* n = Build(kDesignMlp, Numeric(2), {Nominal("k", 3, kConvOneOfN)}, {2, 3, 3}, 4);
                        if (!n) return n;
                        Functions(*n, {kActSine, kActUnitsum});
                        n->io.inputNormalisation = &gVecNormTable[kVecNormUnitSum];
                        n->io.outputNormalisation = &gVecNormTable[kVecNormUnitLength];
                        Classify(*n, 0, 1.0, 0.0);
                        return n;
                    }});
    rows.push_back({"MLP: ramp, step Two-state by confidence without doubt; output minimum", [] {
                        Network* n =
                            Build(kDesignMlp, Numeric(2),
                                  {Nominal("p", 2, kConvTwoState), Nominal("q", 2, kConvTwoState)}, {2, 3, 2}, 5);
                        if (!n) return n;
                        Functions(*n, {kActRamp, kActStep});
                        n->io.outputNormalisation = &gVecNormTable[kVecNormMinimum];
                        Classify(*n, 1, 0.5, 0.5);
                        return n;
                    }});
    rows.push_back({"MLP: Two-state by confidence with a band of doubt; output unit sum", [] {
                        Network* n =
                            Build(kDesignMlp, Numeric(3),
                                  {Nominal("p", 2, kConvTwoState), Nominal("q", 2, kConvTwoState)}, {3, 4, 2}, 6);
                        if (!n) return n;
                        n->io.outputNormalisation = &gVecNormTable[kVecNormUnitSum];
                        // By confidence, an output from 0.625 up is one class, one down to 0.375
                        // is the other, and what lies between is in doubt. The row before uses 0.5
                        // twice, which leaves no such gap.
                        Classify(*n, 1, 0.625, 0.375);
                        return n;
                    }});
    rows.push_back({"MLP: Two-state by error without doubt; output maximum", [] {
                        Network* n = Build(kDesignMlp, Numeric(2),
                                           {Nominal("p", 2, kConvTwoState), Var("y", kConvMinimax)}, {2, 3, 2}, 7);
                        if (!n) return n;
                        n->io.outputNormalisation = &gVecNormTable[kVecNormMaximum];
                        // By error the thresholds work the other way round: with 0.625 and 0.375
                        // the two ranges overlap, so no value is left in doubt. The next row uses
                        // 0.25 and 0.75, which opens a gap between them.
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
                        // Needs exactly one value for each of the 2 output units.
                        n->layers[2].thresholds = {1.0, 2.0};
                        n->io.outputNormalisation = &gVecNormTable[kVecNormStep];
                        Classify(*n, 0, 0.25, 0.75);
                        return n;
                    }});
    rows.push_back({"MLP: radial hidden layer, hyperbolic One-of-N by error", [] {
                        Network* n = Build(kDesignMlp, Numeric(2), {Nominal("k", 3, kConvOneOfN)}, {2, 4, 3}, 9);
                        if (!n) return n;
                        Functions(*n, {kActLogistic, kActHyperbolic}, {kPspRadial});
                        // Filled again with the seed that Build was given, and after the PSP has
                        // changed, so that the fill sees the layer as radial.
                        codegentest::FillWeights(*n, 9);
                        Gain(*n, 4.0);
                        Classify(*n, 0, 0.2, 0.2);
                        return n;
                    }});
    rows.push_back({"MLP: division PSP in the output layer", [] {
                        Network* n = Build(kDesignMlp, Numeric(3), Numeric(2, "Y"), {3, 3, 2}, 10);
                        if (!n) return n;
                        // The -1 keeps the hidden layer's PSP as it was built; only the output
                        // layer changes to division.
                        Functions(*n, {kActLogistic, kActLinear}, {-1, kPspDivision});
                        codegentest::FillWeights(*n, 10);
                        return n;
                    }});
    rows.push_back({"MLP: classes rounded from numeric outputs, tolerance from the accept threshold", [] {
                        Network* n = Build(kDesignMlp, Numeric(2),
                                           {Nominal("k", 3, kConvMinimax), Nominal("m", 2, kConvNone)}, {2, 4, 2}, 11);
                        if (!n) return n;
                        Gain(*n, 4.0);
                        Factors(*n, 2, 0.25, -0.25);
                        // The first threshold, 0.375, is the tolerance used when an output is
                        // rounded to a class. The next row has 0.875 there and works with 0.5
                        // instead.
                        Classify(*n, 1, 0.375, 0.125);
                        return n;
                    }});
    rows.push_back({"MLP: classes rounded from numeric outputs, tolerance 0.5", [] {
                        Network* n =
                            Build(kDesignMlp, Numeric(2),
                                  {Nominal("k", 4, kConvExplicit), Nominal("m", 2, kConvMeanSd)}, {2, 4, 2}, 12);
                        if (!n) return n;
                        Gain(*n, 4.0);
                        Factors(*n, 2, 0.5, -1.0);
                        Factors(*n, 3, 0.0, 1.5);  // a scale of 0 decodes to the shift
                        Classify(*n, 1, 0.875, 0.125);
                        return n;
                    }});
    rows.push_back({"MLP over three steps: numeric as it stands and scaled, Two-state, One-of-N", [] {
                        // One step takes 1 + 1 + 1 + 3 = 6 input units, so the 3 steps of the last
                        // argument need a first layer of 18.
                        Network* n = Build(kDesignMlp,
                                           {Var("a", kConvMinimax), Var("b", kConvMinimax),
                                            Nominal("t", 2, kConvTwoState), Nominal("c", 3, kConvOneOfN)},
                                           Numeric(1, "Y"), {18, 4, 1}, 13, 3);
                        if (!n) return n;
                        Factors(*n, 1, 0.3, 0.6);
                        OffOn(*n, 2, 0.2, 0.8);
                        OffOn(*n, 3, 0.0, 1.0);
                        return n;
                    }});
    rows.push_back({"Radial basis function network", [] {
                        Network* n = Build(kDesignRbf, Numeric(2), Numeric(2, "Y"), {2, 5, 2}, 14);
                        if (!n) return n;
                        Factors(*n, 3, 2.0, 0.5);
                        return n;
                    }});
    // The three Kohonen rows differ only in the scale and shift of the output variable. The scale
    // is the number of nearest units that vote, and the shift is the number of votes a class
    // needs: 4 and 2 let four units vote and ask for two votes.
    auto kohonen = [](double scale, double shift, std::uint64_t seed) {
        Network* n = Build(kDesignKohonen, Numeric(2), {Nominal("k", 3, kConvKohonen)}, {2, 9}, seed);
        if (!n) return n;
        // Together with the next line this labels the units 0 1 2 3 0 1 2 missing 0, so a vote can
        // meet units without a class and a unit with a missing label, and class 3 is held by unit
        // 3 alone.
        for (int j = 0; j < 9; ++j) n->layers[1].classLabels[j] = j % 4;  // 0: no class
        n->layers[1].classLabels[7] = kMissingValue;
        Factors(*n, 2, scale, shift);
        Classify(*n, 0, 0.75, 0.0);
        return n;
    };
    // The row copies the lambda, because the builders are called after Rows has returned and its
    // locals are gone.
    rows.push_back({"Kohonen network: class of the nearest unit", [=] { return kohonen(1.0, 0.0, 15); }});
    rows.push_back({"Kohonen network: vote of three units", [=] { return kohonen(3.0, 0.0, 16); }});
    rows.push_back({"Kohonen network: vote of four units, two votes needed", [=] { return kohonen(4.0, 2.0, 17); }});
    rows.push_back({"Linear network of two layers", [] {
                        return Build(kDesignLinear, Numeric(3), Numeric(2, "Y"), {3, 2}, 18);
                    }});
    rows.push_back({"Linear network of one layer", [] {
                        // A single layer is both input and output, so the 2 input and the 2 output
                        // variables share the same units. Variable 3 is the second output.
                        Network* n = Build(kDesignLinear, Numeric(2), Numeric(2, "Y"), {2}, 19);
                        if (!n) return n;
                        Factors(*n, 0, 0.5, 1.0);
                        Factors(*n, 3, 2.0, 0.0);
                        return n;
                    }});
    rows.push_back({"Probabilistic network of three layers", [] {
                        return Build(kDesignProbabilistic, Numeric(2), {Nominal("k", 2, kConvOneOfN)}, {2, 6, 2}, 20);
                    }});
    rows.push_back(
        {"Probabilistic network of four layers, by error", [] {
             Network* n = Build(kDesignProbabilistic, Numeric(2), {Nominal("k", 3, kConvOneOfN)}, {2, 6, 3, 3}, 21);
             if (!n) return n;
             // The seeded weights can be negative. Taking their absolute value in the summation
             // and the loss layer keeps the class sums, and the errors worked out from them, from
             // going below zero.
             for (int l = 2; l < 4; ++l)
                 for (double& w : n->layers[l].connections[l - 1].weights) w = std::fabs(w);
             Classify(*n, 0, 0.25, 0.375);
             return n;
         }});
    rows.push_back({"Generalized regression network", [] {
                        return Build(kDesignRegression, Numeric(2), Numeric(1, "Y"), {2, 5, 2, 1}, 22);
                    }});
    rows.push_back({"MLP without the test harness",
                    [] {
                        return Build(kDesignMlp, Numeric(2), Numeric(1, "Y"), {2, 2, 1}, 23);
                    },
                    false});
    return rows;
}

// Writes a number in the form the generated harness and the driver read. 17 significant digits
// bring a double back exactly, and the longest such text has 24 characters, so 40 are enough. A
// missing value becomes a question mark, since as a number it would be taken for data.
std::string Word(double x)
{
    if (x == kMissingValue) return "?";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// The reverse of Word, for the programs' output. strtod also reads the text printed for NaN, which
// Close can then compare.
double Parse(const std::string& word) { return word == "?" ? kMissingValue : std::strtod(word.c_str(), nullptr); }

// Equal values and two NaNs agree at once; otherwise the difference may be 1e-12 of the larger
// magnitude, so 1000 may be off by 1e-9. There is no absolute allowance: a result of 0 has to be
// matched by 0.
bool Close(double a, double b)
{
    if (a == b || (std::isnan(a) && std::isnan(b))) return true;
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// What the engine gave for one network, indexed by case and then by value. The units run through
// the layers in order, input layer first, which is the order the generated function has to use.
struct Expected {
    std::vector<std::vector<double>> inputs, outputs, units;
};

// Splits on runs of white space, so the blank after the last number of a line adds no empty word.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The newline that ends the text does not add an empty line, so the number of lines equals the
// number of cases.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The redirection is added at the end, so where a command already sends its output to a file, its
// error messages land in that file too. Callers compare the status with 0 only.
int Shell(const std::string& command) { return std::system((command + " 2>&1").c_str()); }

class CodegenCompiled : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so a machine without a compiler
        // reports a skip and not a failure.
        if (std::system("cc --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no C compiler (cc) on this machine";
    }

    codegentest::GeneratorState state_{SORVEX_PROGRAM_DIR};
    iotest::ScratchFolder dir_;
    SinkRecorder sink_;
};

// The pieces a network merges, read from a template whose pieces name themselves.
std::set<int> PiecesMerged(const iotest::ScratchFolder& dir)
{
    const std::string folder = dir / "trace";
    std::vector<std::string> pieces;
    // Piece 12 is the text <12>, so the generated file lists the numbers of the pieces that went
    // into it.
    for (int k = 0; k < kCodegenPieceCount; ++k) pieces.push_back("<" + std::to_string(k) + ">");
    if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0) return {};
    // The generator looks for its template in gProgramDir, so the folder is switched for one run.
    // Both this and the file name are put back before the return, because the real generation of
    // the same network follows.
    const std::string saved = gProgramDir;
    gProgramDir = folder;
    std::set<int> merged;
    if (codegentest::WriteTemplateFile(folder + "/" + kCodegenTemplateFile, pieces)) {
        const std::string savedName = gCodegenFileName;
        gCodegenFileName = folder + "/trace.c";
        // Works on the network in gCurrentNetwork and under the present gCodegenHarness, so the
        // caller has to set both first.
        if (GenerateNetworkCode()) {
            const std::string text = codegentest::GeneratedText(gCodegenFileName);
            // atoi stops at the closing bracket, and the set drops repeats of a piece that is
            // merged more than once.
            for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
                merged.insert(std::atoi(text.c_str() + at + 1));
        }
        gCodegenFileName = savedName;
    }
    gProgramDir = saved;
    return merged;
}

// Each network is built, run by the engine, generated, compiled and run through its own harness.
// Afterwards a single driver calls the functions of all networks again, because the harness prints
// the outputs but not the outputs of the units.
TEST_F(CodegenCompiled, AgreesWithTheEngineForEveryKindOfNetwork)
{
    const std::vector<Row> rows = Rows();
    std::set<int> merged;
    // Kept for the whole table: the driver's results are compared after the last network has been
    // released.
    std::vector<Expected> expected(rows.size());
    std::string driverIncludes, runTable, driverInput;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k].what);
        const std::string base = "row" + std::to_string(k);
        Network* net = rows[k].build();
        ASSERT_NE(net, nullptr);
        // A seed of its own for each row gives every network different cases that are the same in
        // every run.
        codegentest::Numbers r(100 + k);
        std::string harnessInput;
        for (int c = 0; c < kCasesPerNetwork; ++c) {
            std::vector<double> in = CaseInputs(net->io, c, r);
            std::vector<double> caseVector = in;
            // The engine's case vector holds the inputs followed by the output variables, so it is
            // padded with zeros for these. The unpadded copy is what the generated code is given.
            caseVector.resize(in.size() + net->io.outputs, 0.0);
            std::vector<double> values(net->io.outputs);
            NetRunCase(*net, caseVector.data(), values.data());
            std::vector<double> units;
            // The layers hold the outputs of the latest case only, so they are collected before
            // the next one runs.
            for (const Layer& layer : net->layers)
                units.insert(units.end(), layer.outputs.begin(), layer.outputs.end());
            expected[k].inputs.push_back(in);
            expected[k].outputs.push_back(values);
            expected[k].units.push_back(units);
            // A line for the driver starts with the row number and the count of inputs, because
            // the driver serves networks of different widths. The harness knows its network and
            // gets the inputs alone.
            driverInput += std::to_string(k) + " " + std::to_string(in.size());
            for (double x : in) {
                harnessInput += Word(x) + " ";
                driverInput += " " + Word(x);
            }
            harnessInput += "\n";
            driverInput += "\n";
        }
        gCodegenHarness = rows[k].harness ? 1 : 0;
        CodegenSetFileName(dir_ / base);
        // Runs once the network and the harness setting are in place, and before the real
        // generation, whose file it leaves alone by writing to a folder of its own.
        const std::set<int> pieces = PiecesMerged(dir_);
        merged.insert(pieces.begin(), pieces.end());
        ASSERT_EQ(GenerateNetworkCode(), 1);
        const std::string source = dir_ / (base + ".c");
        const std::string program = dir_ / base;
        if (!rows[k].harness) {
            // Without a main function there is nothing to link, so -c stops after the object file.
            ASSERT_EQ(Shell(std::string(kStrictC) + " -c -o '" + program + ".o' '" + source + "'"), 0);
            EXPECT_EQ(codegentest::GeneratedText(source).find("main("), std::string::npos);
        } else {
            // The maths library comes after the source, since many linkers look for symbols in the
            // order of the arguments.
            ASSERT_EQ(Shell(std::string(kStrictC) + " -o '" + program + "' '" + source + "' -lm"), 0);
            iotest::WriteFile(program + ".in", harnessInput);
            ASSERT_EQ(Shell("'" + program + "' < '" + program + ".in' > '" + program + ".out'"), 0);
            const std::vector<std::string> lines = Lines(iotest::ReadFile(program + ".out"));
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(kCasesPerNetwork));
            for (int c = 0; c < kCasesPerNetwork; ++c) {
                const std::vector<std::string> words = Words(lines[c]);
                ASSERT_EQ(words.size(), expected[k].outputs[c].size()) << "case " << c;
                for (std::size_t j = 0; j < words.size(); ++j)
                    EXPECT_PRED2(Close, Parse(words[j]), expected[k].outputs[c][j]) << "case " << c << " output " << j;
            }
        }
        // The driver includes every generated source in one program. Defining the row's
        // _NO_HARNESS name first leaves out its main, which would otherwise clash with the
        // driver's; the functions stay apart because their names start with the row's base name.
        driverIncludes += "#define " + base + "_NO_HARNESS\n#include \"" + source + "\"\n";
        runTable += "    {" + base + "_run, " + base + "_OUTPUTS, " + base + "_UNITS},\n";
        // The generated file and the expected values no longer need the network, so it is released
        // before the next row builds its own.
        gCurrentNetwork.reset();
    }

    // The table reaches every piece of the template.
    for (int k = 0; k < kCodegenPieceCount; ++k)
        if (k != 1) {
            // Uses EXPECT, so one run names every piece that no row reaches. A row taken out of
            // the table may have been the only one to merge its piece.
            EXPECT_TRUE(merged.count(k)) << "piece " << k << " is merged by no network of the table";
        }

    // One program calls every generated function and prints its unit outputs.
    const std::string driver = driverIncludes + R"(
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static const struct { int (*run)(const double *, double *, double *); int outputs, units; } nets[] = {
)" + runTable + R"(};
int main(void)
{
    static double in[4096], out[256], units[8192];
    char word[128];
    int row, n, j;
    while (scanf("%d %d", &row, &n) == 2) {
        for (j = 0; j < n; ++j) {
            if (scanf("%127s", word) != 1) return 1;
            in[j] = strcmp(word, "?") == 0 ? (double)FLT_MIN : strtod(word, NULL);
        }
        nets[row].run(in, out, units);
        for (j = 0; j < nets[row].outputs; ++j)
            if (out[j] == (double)FLT_MIN) printf("? "); else printf("%.17g ", out[j]);
        printf("|");
        for (j = 0; j < nets[row].units; ++j) printf(" %.17g", units[j]);
        printf("\n");
    }
    return 0;
}
)";
    // The driver reads a question mark as FLT_MIN, which stands for a missing value in the
    // generated code, and prints the outputs, a bar and the unit outputs on one line per case. Its
    // buffers hold 4096 inputs, 256 outputs and 8192 units, which a network added to the table has
    // to fit.
    iotest::WriteFile(dir_ / "driver.c", driver);
    iotest::WriteFile(dir_ / "driver.in", driverInput);
    // The strict flags are not repeated here, as each generated file has already passed them on
    // its own.
    ASSERT_EQ(Shell("cc -std=c99 -o '" + (dir_ / "driver") + "' '" + (dir_ / "driver.c") + "' -lm"), 0);
    ASSERT_EQ(Shell("'" + (dir_ / "driver") + "' < '" + (dir_ / "driver.in") + "' > '" + (dir_ / "driver.out") + "'"),
              0);
    const std::vector<std::string> lines = Lines(iotest::ReadFile(dir_ / "driver.out"));
    // Checked with ASSERT because the loop below indexes the lines without a further test.
    ASSERT_EQ(lines.size(), rows.size() * kCasesPerNetwork);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k].what);
        for (int c = 0; c < kCasesPerNetwork; ++c) {
            const std::string& line = lines[k * kCasesPerNetwork + c];
            const std::size_t bar = line.find('|');
            const std::vector<std::string> outputs = Words(line.substr(0, bar));
            const std::vector<std::string> units = Words(line.substr(bar + 1));
            ASSERT_EQ(outputs.size(), expected[k].outputs[c].size());
            ASSERT_EQ(units.size(), expected[k].units[c].size());
            // The outputs are compared a second time because here the function is called directly,
            // without the harness, and for the row without a harness this is the only comparison.
            for (std::size_t j = 0; j < outputs.size(); ++j)
                EXPECT_PRED2(Close, Parse(outputs[j]), expected[k].outputs[c][j]) << "case " << c << " output " << j;
            for (std::size_t j = 0; j < units.size(); ++j)
                EXPECT_PRED2(Close, Parse(units[j]), expected[k].units[c][j]) << "case " << c << " unit " << j;
        }
    }
}

// The stamped text is the clock's, so two runs give the same file.
TEST_F(CodegenCompiled, OpeningStampedByTheClock)
{
    ASSERT_NE(Build(kDesignMlp, Numeric(1), Numeric(1, "Y"), {1, 1}, 1), nullptr);
    CodegenSetFileName(dir_ / "stamp");
    ASSERT_EQ(GenerateNetworkCode(), 1);
    const std::string text = codegentest::GeneratedText(dir_ / "stamp.c");
    // The search includes the line end and the start of the next comment line, so extra text after
    // the time would fail as well.
    EXPECT_NE(text.find("written by QNN on Mon Dec 14 11:28:37 2026\n *\n"), std::string::npos);
    // Writes over the same file, which is why the first text was copied before this call.
    ASSERT_EQ(GenerateNetworkCode(), 1);
    EXPECT_EQ(codegentest::GeneratedText(dir_ / "stamp.c"), text);
}

}  // namespace
