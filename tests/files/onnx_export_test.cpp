// The ONNX export's file: what travels with the model (its interface, the
// metadata a viewer shows), and the networks and targets it refuses with a
// numbered message, leaving nothing written and an old file as it was.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <onnx/onnx_pb.h>

#include "engine/network/net_types.h"
#include "files/onnx_export.h"
#include "tests/support/codegen_test_support.h"
#include "tests/support/io_test_support.h"
#include "tests/support/sink_recorder.h"

using designtest::DesignVar;
using designtest::Numeric;

namespace {

// The values keep their order here, and that order is what the export writes out, as in
// "red\ngreen\nblue". The conversion code is cast because the field that takes it is a double.
DesignVar Nominal(const char* name, std::vector<std::string> values, int conversion)
{
    return {name, std::move(values), static_cast<double>(conversion)};
}

// Names come in the order readdir gives them, which is not sorted, so compare the result with a
// listing of the same unchanged folder or with a single name. A folder that cannot be opened gives
// an empty list, the same as an empty folder.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

// False covers both a file that cannot be opened and bytes that do not parse. Binary mode matters
// because a protobuf stream is not text.
bool ReadModel(const std::string& path, onnx::ModelProto& model)
{
    std::ifstream in(path, std::ios::binary);
    return in && model.ParseFromIstream(&in);
}

// A named dimension gives its name and a fixed one its number, so a free case count and two sizes
// of 2 read as "N", "2", "2". A dimension with neither set would read as "0", protobuf's default.
std::vector<std::string> Dims(const onnx::ValueInfoProto& info)
{
    std::vector<std::string> dims;
    for (const auto& d : info.type().tensor_type().shape().dim())
        dims.push_back(d.has_dim_param() ? d.dim_param() : std::to_string(d.dim_value()));
    return dims;
}

// gtest builds a new fixture for each test, so the folder starts empty and the recorder holds no
// messages from another test. Members are destroyed in reverse order: the recorder goes first, the
// generator state last.
class OnnxExportFile : public ::testing::Test {
protected:
    codegentest::GeneratorState state_{SORVEX_PROGRAM_DIR};
    iotest::ScratchFolder dir_;
    SinkRecorder sink_;
};

TEST_F(OnnxExportFile, CarriesItsInterfaceAndWhatAViewerNeedsToFeedIt)
{
    // The first layer has 8 units because one step needs 1 for the number and 3 for the three
    // colours, and there are two steps: (1 + 3) * 2. The two-state output needs a single unit.
    Network* net = codegentest::Create(kDesignMlp,
                                       {Numeric(1, "Length")[0], Nominal("Colour", {"red", "green", "blue"}, kConvOneOfN)},
                                       {Nominal("Kind", {"small", "large"}, kConvTwoState)}, {8, 3, 1}, 2);
    ASSERT_NE(net, nullptr);
    codegentest::FillWeights(*net, 3);
    net->io.lookahead = 1;
    // 0.75 and 0.25 are exact in binary, so the metadata can be compared as the plain texts "0.75"
    // and "0.25" without a rounding tail.
    net->io.accept = 0.75;
    net->io.reject = 0.25;
    const std::string path = dir_ / "model.onnx";
    ASSERT_EQ(OnnxExportNetwork(net, path), 1);
    EXPECT_TRUE(sink_.shown.empty());

    onnx::ModelProto model;
    ASSERT_TRUE(ReadModel(path, model));
    EXPECT_EQ(model.producer_name(), "sorvex");
    ASSERT_EQ(model.opset_import_size(), 1);
    // This is a ceiling, not a fixed version: a model that asks for an older operator set still
    // passes.
    EXPECT_LE(model.opset_import(0).version(), 17);
    const onnx::GraphProto& g = model.graph();
    EXPECT_FALSE(g.doc_string().empty());
    ASSERT_EQ(g.input_size(), 1);
    EXPECT_EQ(g.input(0).name(), "inputs");
    EXPECT_EQ(g.input(0).type().tensor_type().elem_type(), onnx::TensorProto::DOUBLE);
    // The model takes the variables as the user knows them, not the 8 units they are converted to.
    // After the free case count come only the 2 steps and the 2 variables.
    EXPECT_EQ(Dims(g.input(0)), (std::vector<std::string>{"N", "2", "2"}));
    ASSERT_EQ(g.output_size(), 2);
    EXPECT_EQ(g.output(0).name(), "outputs");
    EXPECT_EQ(Dims(g.output(0)), (std::vector<std::string>{"N", "1"}));
    EXPECT_EQ(g.output(1).name(), "units");
    EXPECT_EQ(g.output(1).type().tensor_type().elem_type(), onnx::TensorProto::DOUBLE);
    EXPECT_EQ(Dims(g.output(1)), (std::vector<std::string>{"N", "1"}));

    std::map<std::string, std::string> meta;
    for (const auto& e : model.metadata_props()) meta[e.key()] = e.value();
    // Value lists are keyed by the variable's place counted from 1: Colour is input 2 and Kind is
    // output 1, while the numeric input has no list. The type's text comes from the display name,
    // or is "MLP" where that name is empty.
    const std::map<std::string, std::string> expected = {
        {kOnnxKeyNetworkType, NetTypeDisplayName(kNetMlp)[0] ? NetTypeDisplayName(kNetMlp) : "MLP"},
        {kOnnxKeyShape, "s2 2:8-3-1:1"},
        {kOnnxKeyInputNames, "Length1\nColour"},
        {kOnnxKeyOutputNames, "Kind"},
        {std::string(kOnnxKeyInputValues) + "2", "red\ngreen\nblue"},
        {std::string(kOnnxKeyOutputValues) + "1", "small\nlarge"},
        {kOnnxKeySteps, "2"},
        {kOnnxKeyLookahead, "1"},
        {kOnnxKeyAccept, "0.75"},
        {kOnnxKeyReject, "0.25"},
        {kOnnxKeyClassifyBy, "confidence"},
    };
    // The maps are compared whole, so a key too many fails as surely as a missing one. A new
    // metadata entry that this network would carry has to be added to the expected list.
    EXPECT_EQ(meta, expected);
    EXPECT_NE(g.doc_string().find("checks no input"), std::string::npos) << g.doc_string();
    EXPECT_NE(g.input(0).doc_string().find("checks no input"), std::string::npos);
    EXPECT_NE(g.output(0).doc_string().find("Classes by confidence"), std::string::npos) << g.output(0).doc_string();
    EXPECT_NE(g.output(1).doc_string().find("activations"), std::string::npos);
}

// Each type says what its units are; a Kohonen map carries its units' names
// and a network classifying by error says so.
TEST_F(OnnxExportFile, SaysWhatTheUnitsAreForEachType)
{
    struct Type {
        const char* what;
        // The network is built inside the loop, after the trace is set, so a failed build is
        // reported under its type.
        std::function<Network*()> build;
        const char* units;  // a part of the units' doc string
    };
    const std::vector<Type> types = {
        {"perceptron",
         [] {
             return codegentest::Create(kDesignMlp, Numeric(2), Numeric(1, "Y"), {2, 3, 1});
         },
         "activations of the output layer"},
        {"Kohonen",
         [] {
             Network* n =
                 codegentest::Create(kDesignKohonen, Numeric(2), {Nominal("K", {"a", "b"}, kConvKohonen)}, {2, 3});
             // The middle unit has no name on purpose: the export must keep its place as an empty
             // line, "north\n\nsouth", or the names after it would belong to the wrong units. A
             // null network is left for the loop's ASSERT_NE to report.
             if (n) n->layers[1].unitNames = {"north", "", "south"};
             return n;
         },
         "distance of the case from each unit"},
        {"probabilistic",
         [] {
             Network* n = codegentest::Create(kDesignProbabilistic, Numeric(2), {Nominal("K", {"a", "b"}, kConvOneOfN)},
                                              {2, 4, 2});
             // 0 makes the network classify by error and 1 by confidence; this row sets it to 0 so
             // that the check of the metadata can meet the "error" text.
             if (n) n->io.classifyBy = 0;
             return n;
         },
         "sum of the kernels"},
        {"generalized regression",
         [] {
             return codegentest::Create(kDesignRegression, Numeric(2), Numeric(1, "Y"), {2, 4, 2, 1});
         },
         "estimate of each output"},
    };
    for (const Type& t : types) {
        SCOPED_TRACE(t.what);
        Network* net = t.build();
        ASSERT_NE(net, nullptr);
        codegentest::FillWeights(*net, 4);
        const std::string path = dir_ / "model.onnx";
        ASSERT_EQ(OnnxExportNetwork(net, path), 1);
        onnx::ModelProto model;
        ASSERT_TRUE(ReadModel(path, model));
        // The same words must stand in two places, the description of the units output and that of
        // the whole graph.
        EXPECT_NE(model.graph().output(1).doc_string().find(t.units), std::string::npos)
            << model.graph().output(1).doc_string();
        EXPECT_NE(model.graph().doc_string().find(t.units), std::string::npos);
        std::map<std::string, std::string> meta;
        for (const auto& e : model.metadata_props()) meta[e.key()] = e.value();
        // Indexing the map gives an empty text for a missing key, which equals neither word, so an
        // absent entry fails here too.
        EXPECT_EQ(meta[kOnnxKeyClassifyBy], net->io.classifyBy == 1 ? "confidence" : "error");
        if (net->type == kNetKohonen) {
            EXPECT_EQ(meta[kOnnxKeyUnitNames], "north\n\nsouth");
        } else {
            // Counting the key, where indexing would create it, tells an absent entry from an
            // empty one: other types must not write the key at all.
            EXPECT_EQ(meta.count(kOnnxKeyUnitNames), 0u);
        }
    }
}

// A network of many variables makes a graph no larger than one of a few of
// the same kinds: the variables of a kind are converted as one block.
TEST_F(OnnxExportFile, TheGraphDoesNotGrowWithTheVariables)
{
    struct Shape {
        const char* what;
        std::function<Network*(int)> build;  // with that many of each kind of variable
        // Both are numbers of copies handed to build, not numbers of variables: 2 copies in the
        // mixed network are 8 inputs and 10 outputs.
        int few, many;
    };
    // One copy adds one variable of each kind on both sides, so few and many copies differ in
    // number but not in kinds, which is what makes their graphs comparable.
    const auto mixed = [](int copies, int steps) {
        std::vector<DesignVar> in, out;
        int units = 0;
        for (int i = 0; i < copies; ++i) {
            in.push_back(Numeric(1, ("N" + std::to_string(i)).c_str())[0]);
            in.push_back(Nominal(("T" + std::to_string(i)).c_str(), {"x", "y"}, kConvTwoState));
            in.push_back(Nominal(("C" + std::to_string(i)).c_str(), {"r", "g", "b"}, kConvOneOfN));
            in.push_back(Nominal(("D" + std::to_string(i)).c_str(), {"u", "v", "w", "z"}, kConvOneOfN));
            // One copy takes 9 input units per step: 1 for the number, 1 for the two-state value,
            // 3 and 4 for the one-of-N values. Two copies over three steps need 2 * 9 * 3 = 54.
            // Keep this sum in step with the variables pushed above.
            units += 1 + 1 + 3 + 4;
            out.push_back(Numeric(1, ("Y" + std::to_string(i)).c_str())[0]);
            out.push_back(Nominal(("P" + std::to_string(i)).c_str(), {"no", "yes"}, kConvTwoState));
            out.push_back(Nominal(("K" + std::to_string(i)).c_str(), {"a", "b", "c"}, kConvOneOfN));
            out.push_back(Nominal(("L" + std::to_string(i)).c_str(), {"a", "b"}, kConvOneOfN));
            out.push_back(Nominal(("M" + std::to_string(i)).c_str(), {"a", "b", "c"}, kConvMinimax));
        }
        // The 8 output units of a copy are 1 numeric, 1 two-state, 3 and 2 one-of-N, and 1
        // minimax. The cast is needed because braces do not allow a non-constant int to narrow to
        // double; 8.0 * copies is a double already.
        return codegentest::Create(kDesignMlp, in, out, {static_cast<double>(units * steps), 6, 8.0 * copies}, steps);
    };
    const std::vector<Shape> shapes = {
        {"numeric inputs and outputs, 300 hidden units",
         [](int n) {
             return codegentest::Create(kDesignMlp, Numeric(n), Numeric(10, "Y"), {static_cast<double>(n), 300, 10});
         },
         8, 784},
        {"every kind of input and output", [&](int n) { return mixed(n, 1); }, 2, 100},
        {"every kind over three steps", [&](int n) { return mixed(n, 3); }, 2, 30},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        int nodes[2] = {}, initializers[2] = {};
        for (int k = 0; k < 2; ++k) {
            const int n = k == 0 ? shape.few : shape.many;
            Network* net = shape.build(n);
            ASSERT_NE(net, nullptr) << n;
            codegentest::FillWeights(*net, 6);
            const std::string path = dir_ / "model.onnx";
            ASSERT_EQ(OnnxExportNetwork(net, path), 1) << n;
            onnx::ModelProto model;
            ASSERT_TRUE(ReadModel(path, model));
            nodes[k] = model.graph().node_size();
            initializers[k] = model.graph().initializer_size();
        }
        std::printf("%s: %d nodes, %d initializers\n", shape.what, nodes[1], initializers[1]);
        // Only the number of nodes and tensors must stay equal; the tensors themselves may grow.
        // From 8 to 784 inputs the weights into 300 hidden units go from 2400 to 235200, still
        // within as many initializers.
        EXPECT_EQ(nodes[1], nodes[0]);
        EXPECT_EQ(initializers[1], initializers[0]);
    }
}

// The single-precision model is float throughout, and neither model asks
// for an operator some runtimes lack (IsNaN) or fail on for no case (TopK).
TEST_F(OnnxExportFile, TheSinglePrecisionModelIsFloatThroughout)
{
    Network* net = codegentest::Create(kDesignKohonen, Numeric(2), {Nominal("K", {"a", "b"}, kConvKohonen)}, {2, 5});
    ASSERT_NE(net, nullptr);
    codegentest::FillWeights(*net, 7);
    // One label for each of the five units. Both values occur, so the units that vote together can
    // disagree.
    net->layers[1].classLabels = {1, 2, 1, 2, 1};
    net->io.scale[2] = 3.0;  // the vote of the three nearest units
    for (const OnnxPrecision precision : {OnnxPrecision::kDouble, OnnxPrecision::kSingle}) {
        const bool single = precision == OnnxPrecision::kSingle;
        SCOPED_TRACE(single ? "single" : "double");
        const std::string path = dir_ / "model.onnx";
        ASSERT_EQ(OnnxExportNetwork(net, path, precision), 1);
        onnx::ModelProto model;
        ASSERT_TRUE(ReadModel(path, model));
        const int real = single ? onnx::TensorProto::FLOAT : onnx::TensorProto::DOUBLE;
        const int other = single ? onnx::TensorProto::DOUBLE : onnx::TensorProto::FLOAT;
        const onnx::GraphProto& g = model.graph();
        EXPECT_EQ(g.input(0).type().tensor_type().elem_type(), real);
        for (const auto& out : g.output()) EXPECT_EQ(out.type().tensor_type().elem_type(), real) << out.name();
        // Integer tensors are allowed among the constants, so the check bars only the other
        // floating-point type and does not demand the model's own.
        for (const auto& c : g.initializer()) EXPECT_NE(c.data_type(), other) << c.name();
        for (const auto& node : g.node()) {
            EXPECT_NE(node.op_type(), "IsNaN");
            EXPECT_NE(node.op_type(), "TopK");
            for (const auto& a : node.attribute()) {
                if (node.op_type() == "Cast") {
                    // Cast names its target type in an integer attribute, so each cast must lead
                    // to the model's own real type. A cast to the other precision fails, and so
                    // does one to an integer or a boolean.
                    EXPECT_EQ(a.i(), real) << node.name();
                }
            }
        }
    }
}

struct Refusal {
    const char* what;
    std::function<Network*()> build;  // null: no network
    const char* target;               // the file within the scratch folder
    // The number the recorder must hold after the export, and the only one.
    int message;
    // Rows leave this out unless the target rules out an old file: one lies in a folder that is
    // missing, the other is itself a folder.
    bool oldFile = true;  // an old file lies at the target beforehand
};

// A complete 2-3-1 network that exports without complaint. The refusal rows start from it and
// spoil one thing each, so the message number points at that one thing.
Network* Mlp()
{
    Network* net = codegentest::Create(kDesignMlp, Numeric(2), Numeric(1, "Y"), {2, 3, 1});
    if (net) codegentest::FillWeights(*net, 5);
    return net;
}

std::vector<Refusal> Refusals()
{
    // The rows with a bad network aim at a good target, and the rows with a bad target use a good
    // network. Swapping the two would leave it open which check answered.
    return {
        {"no network", nullptr, "model.onnx", 4380},
        {"a simple recurrent network",
         [] { return codegentest::Create(kDesignRecurrent, Numeric(2), Numeric(1, "Y"), {4, 2, 1}); }, "model.onnx",
         4381},
        {"no conversion record",
         [] {
             Network* n = Mlp();
             if (n) NetIoFree(n->io);
             return n;
         },
         "model.onnx", 4382},
        {"a weight that is not a number",
         [] {
             Network* n = Mlp();
             // A single bad weight in the output layer is enough to refuse the whole network. NaN
             // here and infinity in a threshold share one message number.
             if (n) n->layers[2].connections[1].weights[1] = NAN;
             return n;
         },
         "model.onnx", 4383},
        {"an infinite threshold",
         [] {
             Network* n = Mlp();
             if (n) n->layers[1].thresholds[0] = INFINITY;
             return n;
         },
         "model.onnx", 4383},
        {"a weight block of the wrong size",
         [] {
             Network* n = Mlp();
             // The values left are still finite, so this reaches the check of the block's size,
             // which has its own number, and not the one for bad values.
             if (n) n->layers[2].connections[1].weights.pop_back();
             return n;
         },
         "model.onnx", 4386},
        {"a folder that does not exist", Mlp, "missing/model.onnx", 4384, false},
        {"a folder where the file should be", Mlp, "folder", 4384, false},
    };
}

TEST_F(OnnxExportFile, RefusesWithAMessageAndWritesNothing)
{
    for (const Refusal& r : Refusals()) {
        SCOPED_TRACE(r.what);
        // Each row has its own folder, not the fixture's, so a file left by one row cannot slip
        // into the listing of the next.
        iotest::ScratchFolder dir;
        const std::string target = dir / r.target;
        const std::string old = "an old file";
        if (r.oldFile) iotest::WriteFile(target, old);
        if (std::string(r.target) == "folder") {
            ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
        }
        // Taken after the old file or folder is in place and before the export, so any entry the
        // export leaves behind, a partly written file included, shows up as a difference.
        const std::vector<std::string> before = Entries(dir.Path());
        // No network is current when a row starts, so the row without one really runs with none.
        gCurrentNetwork.reset();
        Network* net = r.build ? r.build() : nullptr;
        if (r.build) {
            ASSERT_NE(net, nullptr);
        }
        // The recorder lives as long as the test. Clearing it after the build leaves only what the
        // export itself shows.
        sink_.shown.clear();
        EXPECT_EQ(OnnxExportNetwork(net, target), 0);
        EXPECT_EQ(sink_.Numbers(), std::vector<int>{r.message});
        EXPECT_EQ(Entries(dir.Path()), before);
        if (r.oldFile) {
            EXPECT_EQ(iotest::ReadFile(target), old);
        }
    }
}

TEST_F(OnnxExportFile, ReplacesAnOldFileWhole)
{
    const std::string target = dir_ / "model.onnx";
    // The old content is long, so writing only over its start would leave a tail behind the new
    // model.
    iotest::WriteFile(target, std::string(100000, 'x'));
    // If the network could not be built, null goes in and the export returns 0, as the first
    // refusal row shows, so this line catches that too.
    ASSERT_EQ(OnnxExportNetwork(Mlp(), target), 1);
    onnx::ModelProto model;
    EXPECT_TRUE(ReadModel(target, model));
    // The model must be the only entry: a helper file used while writing may not stay beside it.
    EXPECT_EQ(Entries(dir_.Path()), std::vector<std::string>{"model.onnx"});
}

}  // namespace
