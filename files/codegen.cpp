#include "files/codegen.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "engine/cases/pattern_cache.h"
#include "engine/core/report.h"
#include "engine/network/network.h"
#include "files/codegen_template.h"
#include "files/files_settings.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/services/atomic_file.h"

std::string gCodegenFileName;
std::string gCodegenBaseName;
int gCodegenHarness = 1;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(FilesStartValues(), gCodegenHarness);

CodegenClock gCodegenClock = CodegenLocalTime;

namespace {

// Shown when a simple recurrent network is to be written.
constexpr int kMsgRecurrentRefused = 138;
// The file cannot be written; an old one is unchanged.

std::string Int(int value) { return std::to_string(value); }

// A failure of the run: the fixed text on standard output, as it always
// was, and in an error box, so the user sees it.
int Fail(const char* text)
{
    std::fputs(text, stdout);
    std::fputs("\n", stdout);
    ShowErrorMessage(text);
    return 0;
}

// The output range of an activation, as the decoders of class outputs rely
// on; lo = hi = 0 for the functions without a bounded range.
void ActivationRange(int activation, double& lo, double& hi)
{
    switch (activation) {
    case kActLogistic:
    case kActNegExponential:
    case kActSoftmax:
    case kActUnitsum:
    case kActStep:
        lo = 0.0;
        hi = 1.0;
        break;
    case kActHyperbolic:
    case kActSine:
    case kActRamp:
        lo = -1.0;
        hi = 1.0;
        break;
    default: lo = hi = 0.0;
    }
}

// The piece code of an input variable for steps 1 (4 is added for more).
int InputCode(const IoRecord& io, int v)
{
    switch (io.ConversionOf(v)) {
    case kConvOneOfN: return 3;
    case kConvTwoState: return 2;
    case kConvNone: return 0;
    default: return io.scale[v] == 1.0 && io.shift[v] == 0.0 ? 0 : 1;
    }
}

// The piece code of output variable o.
int OutputCode(const IoRecord& io, int o, double lo, double hi)
{
    const int v = io.inputs + o;
    const bool confidence = io.classifyBy == 1;
    const double accept = io.accept;
    const double reject = io.reject;
    switch (io.ConversionOf(v)) {
    case kConvOneOfN:
        if (confidence) return lo != hi && accept <= lo && reject >= hi ? 6 : 7;
        return lo != hi && accept >= hi && reject <= lo ? 8 : 9;
    case kConvTwoState:
        if (confidence) return reject < accept ? 3 : 2;
        return accept < reject ? 5 : 4;
    case kConvKohonen:
        if (io.scale[v] == 1.0) return 10;
        return io.shift[v] > 1.0 ? 12 : 11;
    default:
        if (io.NominalCount(v) > 0) return 13;
        if (io.ConversionOf(v) == kConvNone) return 0;
        return io.shift[v] == 0.0 && io.scale[v] == 1.0 ? 0 : 1;
    }
}

// Units an output variable takes in the output layer, as the decoder steps
// over them: a Kohonen output reads the map and takes none.
int OutputVariableUnits(const IoRecord& io, int o)
{
    const int v = io.inputs + o;
    switch (io.ConversionOf(v)) {
    case kConvOneOfN: return io.NominalCount(v);
    case kConvKohonen: return 0;
    default: return 1;
    }
}

// The unit value a missing input gets in its first unit: a numeric
// substitute coded like a value, a nominal one between the off and on values.
double CodedSubstitute(const IoRecord& io, int v, int unit)
{
    const double s = unit < static_cast<int>(io.substitutes.size()) ? io.substitutes[unit] : 0.0;
    if (io.ConversionOf(v) == kConvTwoState) return io.parameter1[v] + (io.parameter2[v] - io.parameter1[v]) * s;
    return s * io.scale[v] + io.shift[v];
}

// The merge of every piece, in order, into `out`.
void MergeNetwork(CodegenOutput& out, const Network& net, CodegenSubstitutions& slot)
{
    const IoRecord& io = net.io;
    const int last = net.LayerCount() - 1;
    std::vector<int> first(net.LayerCount() + 1, 0);  // first[l]: index of layer l's first unit
    for (int l = 0; l <= last; ++l) first[l + 1] = first[l] + net.layers[l].units;
    const int layerOneUnits = last >= 1 ? net.layers[1].units : 0;

    slot[0] = gCodegenBaseName;
    slot[1] = Int(io.inputs);
    slot[2] = Int(io.outputs);
    slot[3] = Int(net.layers[0].units);
    slot[4] = Int(net.layers[last].units);
    slot[5] = Int(first[last + 1]);
    slot[6] = Int(NetWeightCount(&net));
    slot[7] = Int(io.steps);
    slot[8] = CodegenNumber(io.accept);
    slot[9] = CodegenNumber(io.reject);
    slot[10] = "QNN";
    slot[11] = CodegenAsctime(gCodegenClock());

    CodegenMergeTemplate(out, kPieceOpening, slot, nullptr);
    CodegenMergeTemplate(out, kPieceThresholds, slot, CodegenMergeWeights);
    CodegenMergeTemplate(out, kPieceWeights, slot, CodegenMergeWeights);
    CodegenMergeTemplate(out, kPieceClassLabels, slot, CodegenMergeWeights);

    int u = 0;
    for (int v = 0; v < io.inputs; ++v) {
        int code = InputCode(io, v);
        if (code == 3) slot[15] = Int(io.NominalCount(v));
        slot[10] = Int(v);
        slot[11] = Int(io.steps * u);
        slot[12] = CodegenNumber(CodedSubstitute(io, v, u));
        // A nominal variable is coded with its off and on values, which the
        // conversion's set-up also copies into its shift and scale.
        const bool nominal = code == 2 || code == 3;
        slot[13] = CodegenNumber(nominal ? io.parameter1[v] : io.shift[v]);
        slot[14] = CodegenNumber(nominal ? io.parameter2[v] : io.scale[v]);
        slot[16] = Int(io.steps * v);
        if (io.steps > 1) code += 4;
        gCodegenVariable = v;
        gCodegenFirstUnit = u;
        CodegenMergeTemplate(out, kPieceInputFirst + code, slot, CodegenMergeVector);
        u += io.VariableUnits(v);
    }
    CodegenMergeTemplate(out, kPieceInputNormFirst + VecNormIndexOf(io.inputNormalisation), slot, nullptr);

    for (int l = 1; l <= last; ++l) {
        const Layer& layer = net.layers[l];
        slot[10] = Int(l);
        slot[11] = Int(layer.units);
        slot[12] = Int(net.layers[l - 1].units);
        slot[13] = Int(first[l]);
        slot[14] = Int(first[l - 1]);
        const int activation = ActivationIndexOf(layer.activation);
        CodegenMergeTemplate(out, kPiecePspFirst + PspIndexOf(layer.psp), slot, nullptr);
        CodegenMergeTemplate(out, kPieceActivationFirst + activation, slot, nullptr);
        if (activation == kActSoftmax || activation == kActUnitsum)
            CodegenMergeTemplate(out, kPieceLayerFunction, slot, nullptr);
    }
    CodegenMergeTemplate(out, kPieceOutputNormFirst + VecNormIndexOf(io.outputNormalisation), slot, nullptr);
    CodegenMergeTemplate(out, kPieceAfterLayers, slot, nullptr);

    slot[12] = CodegenNumber(io.accept);
    slot[13] = CodegenNumber(io.reject);
    slot[15] = Int(layerOneUnits);
    double lo = 0.0, hi = 0.0;
    ActivationRange(ActivationIndexOf(net.layers[last].activation), lo, hi);
    int unit = first[last];
    for (int o = 0; o < io.outputs; ++o) {
        const int v = io.inputs + o;
        const int code = OutputCode(io, o, lo, hi);
        slot[10] = Int(o);
        // The first unit of this variable: earlier One-of-N outputs take several.
        slot[11] = Int(unit);
        slot[14] = Int(io.NominalCount(v));
        slot[16] = CodegenNumber(io.scale[v]);
        slot[17] = CodegenNumber(io.shift[v]);
        // The tolerance of a rounded class: the accept threshold when it lies
        // in [0, 0.5], else 0.5.
        if (code == 13 && !(io.accept >= 0.0 && io.accept <= 0.5)) slot[12] = "0.5";
        CodegenMergeTemplate(out, kPieceOutputFirst + code, slot, nullptr);
        unit += OutputVariableUnits(io, o);
    }

    slot[10] = Int(first[last]);
    slot[11] = Int(layerOneUnits);
    CodegenMergeTemplate(out, kPieceClosing, slot, nullptr);
    if (gCodegenHarness) {
        slot[10] = Int(std::max({io.outputs, net.layers[0].units, net.layers[last].units}));
        CodegenMergeTemplate(out, kPieceHarness, slot, nullptr);
    }
    out.Flush();
}

int Generate()
{
    const Network* net = gCurrentNetwork.get();
    if (!net || net->layers.empty()) {
        ShowErrorMessage("Internal error: code generator enabled with no current network");
        return 0;
    }
    if (gCodegenFileName.empty()) {
        ShowErrorMessage("Internal error: code generator enabled with no file name");
        return 0;
    }
    if (gCodegenBaseName.empty()) {
        ShowErrorMessage("Internal error: code generator enabled with no prefix");
        return 0;
    }
    // Its context units copy the hidden layer's last outputs, which the
    // pieces of a feed-forward chain cannot express.
    if (net->type == kNetRecurrent) {
        ShowErrorMsg(kMsgRecurrentRefused);
        return 0;
    }
    // The template comes first, so that a missing one leaves no file behind.
    if (!CodegenLoadTemplates(CodegenTemplatePath())) return Fail("Processing failed");
    plat::AtomicFileStream file;
    if (!file.open(gCodegenFileName)) return Fail("Can't create dump file");
    CodegenSubstitutions slots;
    CodegenOutput out(file.file());
    MergeNetwork(out, *net, slots);
    if (out.Failed()) file.mark_failed();
    if (!file.commit()) {
        ShowFileNotWritten(gCodegenFileName);
        return 0;
    }
    return 1;
}

}  // namespace

std::tm CodegenLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string CodegenAsctime(const std::tm& time)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* day = time.tm_wday >= 0 && time.tm_wday < 7 ? kDays[time.tm_wday] : "???";
    const char* month = time.tm_mon >= 0 && time.tm_mon < 12 ? kMonths[time.tm_mon] : "???";
    char text[80];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", day, month, time.tm_mday, time.tm_hour,
                  time.tm_min, time.tm_sec, 1900 + time.tm_year);
    return text;
}

std::string CodegenIdentifier(const std::string& text)
{
    std::string id;
    for (const char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        id.push_back(ok ? c : '_');
    }
    if (!id.empty() && id[0] >= '0' && id[0] <= '9') id.insert(id.begin(), '_');
    return id;
}

void CodegenSetFileName(const std::string& chosen)
{
    gCodegenFileName = chosen;
    // Only the file's own name counts: a point in a folder's name is no extension.
    std::string title = plat::file_title_of(chosen);
    if (!title.empty() && title.find('.') >= title.size() - 1) {
        gCodegenFileName += ".c";
        title += ".c";
    }
    const std::size_t point = title.size() > 1 ? title.find('.', 1) : std::string::npos;
    gCodegenBaseName = CodegenIdentifier(title.substr(0, point));
}

int GenerateNetworkCode()
{
    try {
        return Generate();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
}
