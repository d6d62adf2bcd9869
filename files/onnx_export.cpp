/*
 * Turns a network into a serialised ONNX model and saves it. Control runs in one line: the network
 * is first tested for everything that would stop an export, then the graph is built and described,
 * then the ONNX checker and shape inference go over the model, and only then is the output file
 * opened. Each stage shows its own message and ends the export with 0. Running out of memory is
 * the exception: it travels as std::bad_alloc to the public function, which reports it once.
 */
#include "files/onnx_export.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include <onnx/checker.h>
#include <onnx/onnx_pb.h>
#include <onnx/shape_inference/implementation.h>

#include "engine/core/report.h"
#include "engine/network/net_types.h"
#include "engine/network/network.h"
#include "engine/network/network_shape_text.h"
#include "files/network_checks.h"
#include "files/onnx_network_graph.h"
#include "platform/services/atomic_file.h"

#ifndef SORVEX_VERSION
#define SORVEX_VERSION ""
#endif

namespace {

constexpr int kMsgNoNetwork = 4380;
constexpr int kMsgRecurrent = 4381;
constexpr int kMsgNoConversion = 4382;
constexpr int kMsgNotFinite = 4383;
constexpr int kMsgCannotWrite = 4384;
constexpr int kMsgCheckerRefused = 4385;
constexpr int kMsgLayersDamaged = 4386;

// The highest operator set the ONNX 1.12 checker knows, and its format version.
constexpr int kOpset = 17;
constexpr int kIrVersion = 8;

constexpr const char* kProducer = "sorvex";

// What the model's inputs, outputs and units are, for a reader of the model
// who has not seen the workbench; the units' meaning depends on the type.
constexpr const char* kInputsDoc =
    "[N, steps, input variables]: each value in the variable's own terms, oldest step first (a nominal "
    "value's number from 1, NaN for a missing value). The model checks no input: an infinite or huge "
    "value gives an answer where a run in the workbench refuses the case with an arithmetic fault.";
constexpr const char* kOutputsDoc =
    "[N, output variables]: the outputs decoded as a run decodes them: a number in the variable's own "
    "terms, or a class's number from 1, NaN where no class is accepted.";

// The text has to follow the network type because the same output carries distances, class
// estimates, means or activations; for distances the smallest value marks the nearest unit, so a
// reader cannot assume that high is good.
std::string UnitsDoc(const Network& net)
{
    switch (net.type) {
    case kNetKohonen:
        return "[N, map units]: the distance of the case from each unit of the map (its squared Euclidean "
               "distance; the nearest unit has the smallest), after the output normalisation.";
    case kNetProbabilistic:
        return "[N, classes]: each class's estimate of the case (the sum of the kernels of its training "
               "cases), after the output normalisation.";
    case kNetRegression:
        return "[N, output units]: the network's estimate of each output unit, the kernel-weighted mean of "
               "the training cases' values, after the output normalisation.";
    default: return "[N, output units]: the activations of the output layer, after the output normalisation.";
    }
}

// What the accept and reject thresholds do to the output decoding.
std::string ThresholdsDoc(const IoRecord& io)
{
    const bool confidence = io.classifyBy == 1;
    bool classes = false, kohonen = false;
    // Only the output variables count, from io.inputs on; a nominal input has no say in how
    // outputs are decoded.
    for (int v = io.inputs; v < io.Variables(); ++v) {
        const int c = io.ConversionOf(v);
        classes = classes || c == kConvOneOfN || c == kConvTwoState;
        kohonen = kohonen || c == kConvKohonen;
    }
    // Tested before the other class conversions, so a network that has both kinds gets the map's
    // wording, where accept is a distance.
    if (kohonen)
        return "Classes: the class of the nearest map unit, or the vote of the k nearest; sorvex.accept is the "
               "greatest distance of the nearest unit that still gives a class (0: any distance).";
    // Purely numeric outputs use no thresholds; callers test for the empty text and leave the
    // sentence out.
    if (!classes) return "";
    return confidence ? "Classes by confidence: a class is taken when its unit is at least sorvex.accept and every "
                        "other unit at most sorvex.reject; a two-state output is 2 at or above accept, 1 at or "
                        "below reject, unknown between."
                      : "Classes by error: a class is taken when its unit is at most sorvex.accept and every other "
                        "unit at least sorvex.reject; a two-state output is 2 at or below accept, 1 at or above "
                        "reject, unknown between.";
}

std::string GraphDoc(const Network& net, OnnxPrecision precision)
{
    // A type without a display name falls back to its keyword, so that the sentence still names
    // something.
    std::string type = NetTypeDisplayName(net.type);
    if (type.empty()) type = NetTypeKeyword(net.type);
    std::string doc = "A " + type + " network with its conversion of the inputs and decoding of the outputs. ";
    doc += std::string("inputs ") + kInputsDoc + " outputs " + kOutputsDoc + " units " + UnitsDoc(net);
    const std::string thresholds = ThresholdsDoc(net.io);
    if (!thresholds.empty()) doc += " " + thresholds;
    doc += precision == OnnxPrecision::kSingle
               ? " Single precision: computed in float, to about 6 significant digits of the workbench's numbers."
               : " Computed in double, with the workbench's numbers.";
    return doc;
}

bool Finite(const std::vector<double>& values)
{
    for (const double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The first layer (from 1) holding a weight or threshold that is not finite; 0 for none.
int NonFiniteLayer(const Network& net)
{
    // Starts at 1 because layer 0 holds the inputs; that also leaves 0 free to mean that all
    // values are finite.
    for (int l = 1; l < net.LayerCount(); ++l) {
        const Layer& layer = net.layers[l];
        if (!Finite(layer.thresholds)) return l;
        for (const LayerConnection& c : layer.connections)
            if (!Finite(c.weights)) return l;
    }
    return 0;
}

// The description and the checks index these lists by variable number, so each must have at least
// one element per variable. Longer lists are accepted. The substitutes are counted in units, not
// variables: 2 variables that take 3 units each need 6 of them.
bool HasConversionRecord(const IoRecord& io)
{
    const std::size_t n = static_cast<std::size_t>(io.Variables());
    return io.inputs > 0 && io.outputs > 0 && io.steps >= 1 && io.scale.size() >= n && io.shift.size() >= n &&
           io.conversion.size() >= n && io.parameter1.size() >= n && io.parameter2.size() >= n &&
           io.names.size() >= n && io.nominalValues.size() >= n &&
           io.substitutes.size() >= static_cast<std::size_t>(io.inputUnits + io.outputUnits);
}

// Every function a layer or the record names is one of the tables' entries.
bool KnownFunctions(const Network& net)
{
    const IoRecord& io = net.io;
    // A negative index means that the table has no such function.
    if (VecNormIndexOf(io.inputNormalisation) < 0 || VecNormIndexOf(io.outputNormalisation) < 0) return false;
    for (int v = 0; v < io.Variables(); ++v)
        if (io.ConversionOf(v) < 0 || io.ConversionOf(v) >= kOutputConversionCount) return false;
    for (int l = 1; l < net.LayerCount(); ++l)
        if (PspIndexOf(net.layers[l].psp) < 0 || ActivationIndexOf(net.layers[l].activation) < 0) return false;
    return true;
}

// 1 when the network can be written; 0 after the message that says why not.
int Refusal(const Network* net)
{
    // The comma expression shows the message and then yields 0, so each refusal is a single
    // statement.
    if (!net || net->layers.size() < 2) return ShowErrorMsg(kMsgNoNetwork), 0;
    // Its context units carry the hidden layer from one case into the next.
    if (net->type == kNetRecurrent) return ShowErrorMsg(kMsgRecurrent), 0;
    // Has to come before the two checks and KnownFunctions, which go through the record variable
    // by variable and rely on its lists being long enough.
    if (!HasConversionRecord(net->io)) return ShowErrorMsg(kMsgNoConversion), 0;
    const NetCheck connections = NetCheckConnections(*net);
    const NetCheck conversion = NetCheckConversion(*net);
    if (connections.fault != NetFault::kNone || conversion.fault != NetFault::kNone || !KnownFunctions(*net))
        return ShowErrorMsg(kMsgLayersDamaged), 0;
    // The layer number is at least 1 when something was found, so it serves as the condition and
    // as the number shown in the message.
    if (const int layer = NonFiniteLayer(*net)) return ShowErrorMsg(kMsgNotFinite, {layer}), 0;
    return 1;
}

std::string Lines(const std::vector<std::string>& items)
{
    std::string text;
    // The break goes between items, not after the last, and empty items keep their line: "a", ""
    // and "c" give "a\n\nc". A reader can therefore match lines to units or values by position.
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? "\n" : "") + items[i];
    return text;
}

std::string Number(double x)
{
    char text[40];
    // Seventeen significant digits bring a double back exactly when it is read again; 0.1 becomes
    // 0.10000000000000001. The longest such text, with sign, point and exponent, is 24 characters
    // and fits the buffer.
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

void Meta(onnx::ModelProto& model, const std::string& key, const std::string& value)
{
    onnx::StringStringEntryProto& e = *model.add_metadata_props();
    e.set_key(key);
    e.set_value(value);
}

void Describe(onnx::ModelProto& model, const Network& net)
{
    const IoRecord& io = net.io;
    std::string type = NetTypeDisplayName(net.type);
    if (type.empty()) type = NetTypeKeyword(net.type);
    Meta(model, kOnnxKeyNetworkType, type);
    Meta(model, kOnnxKeyShape, NetworkShapeText(net));
    // The names lie in one list, inputs first: the first io.inputs of them are the inputs and the
    // rest up to Variables() the outputs.
    Meta(model, kOnnxKeyInputNames,
         Lines(std::vector<std::string>(io.names.begin(), io.names.begin() + io.inputs)));
    Meta(model, kOnnxKeyOutputNames,
         Lines(std::vector<std::string>(io.names.begin() + io.inputs, io.names.begin() + io.Variables())));
    for (int v = 0; v < io.Variables(); ++v) {
        // Only variables with nominal values get a key, so a missing number means a numeric
        // variable and the numbers can have gaps.
        if (io.nominalValues[v].empty()) continue;
        const bool input = v < io.inputs;
        // Counted from 1 within its own side: with 3 inputs, v = 2 is input 3 and v = 4 is output
        // 2.
        const int number = (input ? v : v - io.inputs) + 1;
        Meta(model, std::string(input ? kOnnxKeyInputValues : kOnnxKeyOutputValues) + std::to_string(number),
             Lines(io.nominalValues[v]));
    }
    Meta(model, kOnnxKeySteps, std::to_string(io.steps));
    Meta(model, kOnnxKeyLookahead, std::to_string(io.lookahead));
    Meta(model, kOnnxKeyAccept, Number(io.accept));
    Meta(model, kOnnxKeyReject, Number(io.reject));
    Meta(model, kOnnxKeyClassifyBy, io.classifyBy == 1 ? "confidence" : "error");
    if (net.type == kNetKohonen && net.LayerCount() >= 2)
        Meta(model, kOnnxKeyUnitNames, Lines(net.layers[1].unitNames));
}

void DescribeValues(onnx::GraphProto& graph, const Network& net)
{
    const std::string thresholds = ThresholdsDoc(net.io);
    const std::string outputs = thresholds.empty() ? kOutputsDoc : kOutputsDoc + (" " + thresholds);
    for (onnx::ValueInfoProto& in : *graph.mutable_input()) in.set_doc_string(kInputsDoc);
    // The units output is told apart by its name; every other output gets the decoding text, with
    // the thresholds where they apply.
    for (onnx::ValueInfoProto& out : *graph.mutable_output())
        out.set_doc_string(out.name() == kOnnxUnitsName ? UnitsDoc(net) : outputs);
}

// The model's text, or a message and false when the checker refuses it.
bool BuildModel(const Network& net, OnnxPrecision precision, std::string& bytes)
{
    onnx::ModelProto model;
    model.set_ir_version(kIrVersion);
    model.set_producer_name(kProducer);
    model.set_producer_version(SORVEX_VERSION);
    onnx::OperatorSetIdProto& opset = *model.add_opset_import();
    opset.set_domain("");
    opset.set_version(kOpset);
    onnx::GraphProto& graph = *model.mutable_graph();
    graph.set_name("network");
    graph.set_doc_string(GraphDoc(net, precision));
    OnnxBuildNetworkGraph(net, graph,
                          precision == OnnxPrecision::kSingle ? onnx::TensorProto::FLOAT : onnx::TensorProto::DOUBLE);
    // Needs the inputs and outputs that the graph builder has just added; earlier, there would be
    // nothing to describe.
    DescribeValues(graph, net);
    Describe(model, net);
    try {
        onnx::checker::check_model(model);
        // Shapes and types through every node, refusing any node they do not fit.
        onnx::ModelProto inferred = model;
        // The options switch on type checking and strict mode, which turns a mismatch into an
        // exception instead of a silently missing shape; data propagation stays off.
        onnx::shape_inference::InferShapes(inferred, onnx::OpSchemaRegistry::Instance(),
                                           onnx::ShapeInferenceOptions(true, 1, false));
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is itself a std::exception, so without this handler a lack of memory
        // would be shown as a refusal by the checker.
        throw;
    } catch (const std::exception& e) {
        ShowErrorMsg(kMsgCheckerRefused, {e.what()});
        return false;
    }
    // Serialising can fail even for a valid model, since Protocol Buffers limits a message to 2
    // GB.
    if (!model.SerializeToString(&bytes)) {
        ShowErrorMsg(kMsgCheckerRefused, {"the model could not be serialised"});
        return false;
    }
    return true;
}

// Why `path` could not be written, `error` the errno of the failure.
std::string WriteFailure(const std::string& path, int error)
{
    const std::size_t slash = path.rfind('/');
    // "net.onnx" gives ".", "/net.onnx" gives "/" and "/data/net.onnx" gives "/data".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat info {};
    // The stat calls here overwrite errno, which is why the original error comes in as an
    // argument.
    if (::stat(folder.c_str(), &info) != 0)
        return (errno == ENOENT ? std::string("the folder does not exist") : std::strerror(errno)) + std::string(": ") +
               folder;
    if (!S_ISDIR(info.st_mode)) return "not a folder: " + folder;
    // Looked at only once the folder is known to exist; a path that does not exist yet is no fault
    // and falls through to the errno text.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return "a folder of that name is in the way";
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return "it is not a regular file";
    // An error of 0 would read as success, so a general input/output error stands in for it.
    return std::strerror(error ? error : EIO);
}

int Export(const Network* net, const std::string& path, OnnxPrecision precision)
{
    if (!Refusal(net)) return 0;
    std::string bytes;
    if (!BuildModel(*net, precision, bytes)) return 0;
    plat::AtomicFileStream file;
    // Cleared so that a value left by an earlier call is not taken for the reason of this failure.
    errno = 0;
    if (!file.open(path)) {
        // Saved at once, before building the message can change errno.
        const int error = errno;
        // The temporary string behind c_str() lives until the whole expression ends, so it is
        // still valid while the message is shown.
        return ShowErrorMsg(kMsgCannotWrite, {path.c_str(), WriteFailure(path, error).c_str()}), 0;
    }
    // A short write does not return here; it is noted on the stream, and the result of the commit
    // below decides between message and success.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.file()) != bytes.size()) file.mark_failed();
    errno = 0;
    if (!file.commit()) {
        const int error = errno;
        return ShowErrorMsg(kMsgCannotWrite, {path.c_str(), WriteFailure(path, error).c_str()}), 0;
    }
    return 1;
}

}  // namespace

int OnnxExportNetwork(const Network* net, const std::string& path, OnnxPrecision precision)
{
    // Catches memory failures from every stage, including the graph building, which lies outside
    // the try block of BuildModel.
    try {
        return Export(net, path, precision);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
}
