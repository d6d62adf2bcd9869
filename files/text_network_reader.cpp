#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/core/line_bound.h"
#include "engine/core/report.h"
#include "engine/core/search_path.h"
#include "engine/core/text_helpers.h"
#include "engine/core/text_lines.h"
#include "engine/network/lag_bounds.h"
#include "engine/network/net_types.h"
#include "files/network_checks.h"
#include "files/text_file_support.h"
#include "files/text_network_file.h"

namespace {

// The size of the file being read: every layer, unit, weight, variable and
// substitute takes at least one byte of it, so no count read from the file
// may exceed it before anything is sized from that count.
long long gFileSize = 0;
// Unit counts of the layers as far as they are known (the list of the
// no_layers line, then each layer's own count), so that a weight block may
// come from a layer later in the file.
std::vector<int> gKnownUnits;

// The least text of a layer: its "layer", "no_units", "width", "act_fn"
// and "psp_fn" lines, one unit line and the line that ends its weights.
constexpr long long kLeastLayerBytes = 40;
// Each layer holds a connection record for every layer, so a network costs
// the square of its layer count before any weight is read: up to this many
// records are always allowed, beyond it one per byte of the file.
constexpr long long kConnectionRecordsAllowed = 1 << 20;

bool LayerCountFits(int count)
{
    const long long n = count;
    return n >= 1 && n * kLeastLayerBytes <= gFileSize && n * n <= kConnectionRecordsAllowed + gFileSize;
}

struct KeywordLine {
    std::string keyword;
    std::string value;
};

KeywordLine SplitBuffer()
{
    KeywordLine line;
    KaSplitNameValue(gTextBuffer.c_str(), line.keyword, line.value);
    return line;
}

KeywordLine NextKeywordLine()
{
    NetReadLine();
    return SplitBuffer();
}

bool IsBlankOrCr(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text of the buffer after its first word, without surrounding blanks:
// a type keyword may be two words.
std::string RestAfterKeyword()
{
    const std::string& line = gTextBuffer;
    std::size_t p = 0;
    while (p < line.size() && IsBlankOrCr(line[p])) ++p;
    while (p < line.size() && !IsBlankOrCr(line[p])) ++p;
    while (p < line.size() && IsBlankOrCr(line[p])) ++p;
    std::size_t end = line.size();
    while (end > p && IsBlankOrCr(line[end - 1])) --end;
    return line.substr(p, end - p);
}

// Refusal with a numbered message; the loader then drops the network.
int Refuse(int number)
{
    ShowErrorMsg(number);
    return 0;
}
int RefuseLayer(int number, int layer)
{
    ShowErrorMsg(number, {layer + 1});
    return 0;
}
int RefuseFatal(int number)
{
    ShowFatalMsg(number);
    return 0;
}

// The unit counts given in brackets after the layer count: "(2,4,1)".
void ReadUnitList(int count)
{
    gKnownUnits.assign(count, 0);
    const std::size_t open = gTextBuffer.find('(');
    if (open == std::string::npos) return;
    const char* p = gTextBuffer.c_str() + open + 1;
    for (int l = 0; l < count && p; ++l) {
        const int units = ParseCount(p);
        gKnownUnits[l] = units > 0 ? units : 0;
        p = std::strchr(p, ',');
        if (p) ++p;
    }
}

// One unit line: the threshold, then optionally a quoted text that is the
// unit's name, its class code after a colon, or both. A threshold that is
// no number reads as 0; a NaN, infinity or hexadecimal one is refused.
int ReadUnitLine(Layer& layer, int u)
{
    const KeywordLine line = SplitBuffer();
    const char* end = nullptr;
    double threshold = 0.0;
    if (ReadDecimal(line.keyword.c_str(), &end, threshold) == kNumberRefused) return Refuse(125);
    layer.thresholds[u] = threshold;
    std::string text = line.value;
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) {
        layer.classLabels[u] = ParseCount(text.c_str() + colon + 1);
        text.resize(colon);
    }
    layer.unitNames[u] = text;
    return 1;
}

// The weight blocks of layer l, up to a line that splits to nothing.
int ReadWeightBlocks(Network& net, int l)
{
    Layer& layer = net.layers[l];
    for (;;) {
        NetReadLine();
        KeywordLine line;
        if (!KaSplitNameValue(gTextBuffer.c_str(), line.keyword, line.value)) return 1;
        const bool fixed = line.keyword == "fixed_weights";
        if (!fixed && line.keyword != "weights") return Refuse(125);
        const int source = ParseCount(line.value);
        if (source < 1 || source > net.LayerCount()) return Refuse(126);
        const int sourceUnits = gKnownUnits[source - 1];
        if (sourceUnits < 1) return Refuse(126);  // a later layer whose size is not known yet
        const long long weights = static_cast<long long>(sourceUnits) * layer.units;
        if (weights > gFileSize) return RefuseFatal(91);
        LayerConnection& conn = layer.connections[source - 1];
        ConnSetBlock(conn, sourceUnits, layer.units);
        conn.fixed = fixed ? 1 : 0;
        NetClearLine();
        const ValueStreamResult read = ReadValueStream(conn.weights.data(), static_cast<std::size_t>(weights), false);
        if (read == kValuesEnded) return RefuseFatal(91);
        if (read == kValueNotANumber) return Refuse(125);
    }
}

int ReadLayer(Network& net, int l)
{
    for (;;) {
        if (!NetReadLine()) return Refuse(91);
        if (SplitBuffer().keyword == "layer") break;
    }
    KeywordLine line = NextKeywordLine();
    if (line.keyword != "no_units") return RefuseLayer(117, l);
    const int units = ParseCount(line.value);
    if (units < 1 || units > gFileSize) return RefuseLayer(118, l);
    line = NextKeywordLine();
    if (line.keyword != "width") return RefuseLayer(119, l);
    // A row of the layer's grid shows no more units than the layer has (a
    // layer that lost units keeps its wider width), so a width beyond them
    // is read as the units: sums of a width and the units stay in range.
    const int width = std::min(ParseCount(line.value), units);
    if (width < 1) return RefuseLayer(120, l);
    line = NextKeywordLine();
    if (line.keyword != "act_fn") return RefuseLayer(121, l);
    // The input layer passes its inputs on, whatever the file says.
    const ActivationEntry* activation = &gActivationTable[kActLinear];
    if (l > 0) activation = TableFindByName(gActivationTable, line.value.c_str());
    if (!activation) return RefuseLayer(122, l);
    line = NextKeywordLine();
    if (line.keyword != "psp_fn") return RefuseLayer(123, l);
    const PspEntry* psp = TableFindByName(gPspTable, line.value.c_str());
    if (!psp) return RefuseLayer(124, l);

    Layer& layer = net.layers[l];
    LayerSetUnits(layer, units, width, net.LayerCount());
    layer.activation = activation;
    layer.psp = psp;
    gKnownUnits[l] = units;
    for (int u = 0; u < units; ++u) {
        if (!NetReadLine()) return Refuse(91);
        if (!ReadUnitLine(layer, u)) return 0;
    }
    return ReadWeightBlocks(net, l);
}

int RefuseStructure(const NetCheck& check)
{
    switch (check.fault) {
    case NetFault::kNone: return 1;
    case NetFault::kWeightBlocks: return Refuse(126);
    case NetFault::kConversionUnits: return Refuse(109);
    case NetFault::kInputLayerSize:
    case NetFault::kOutputLayerSize: return RefuseLayer(118, check.layer);
    }
    return 0;
}

// A count of the normalisation section: not below 0, and not more than the
// file can hold.
int ReadSectionCount(const char* keyword, int& count)
{
    const KeywordLine line = NextKeywordLine();
    count = ParseCount(line.value);
    return line.keyword == keyword && count >= 0 && count <= gFileSize;
}

// Reads the numbers of a line the way the C conversion "%lf ..." does: as
// many as parse, in order; the rest stay as they were. False for a NaN,
// infinity or hexadecimal number among them.
bool ReadLineNumbers(const char* p, std::initializer_list<double*> targets)
{
    for (double* target : targets) {
        const char* end = nullptr;
        double value = 0.0;
        const DecimalRead read = ReadDecimal(p, &end, value);
        if (read != kDecimalRead) return read == kNoNumber;
        *target = value;
        p = end;
    }
    return true;
}

// One word of a factors line; empty when the line has no more.
std::string NextWord(const char*& p)
{
    while (*p && IsBlankOrCr(*p)) ++p;
    const char* start = p;
    while (*p && !IsBlankOrCr(*p)) ++p;
    return std::string(start, p);
}

int ReadFactorsLine(IoRecord& io, int v)
{
    const char* p = gTextBuffer.c_str();
    const std::string conversionWord = NextWord(p);
    const std::string policyWord = NextWord(p);
    int conversion = 0;
    if (!conversionWord.empty()) {
        const ConversionEntry* entry = v < io.inputs ? InputConversionByName(conversionWord.c_str())
                                                     : OutputConversionByName(conversionWord.c_str());
        if (!entry) return Refuse(162);
        conversion = static_cast<int>(entry - gConversionTable);
    }
    int policy = 0;
    if (!policyWord.empty()) {
        const MissingPolicyEntry* entry = MissingPolicyByName(policyWord.c_str());
        if (!entry) return Refuse(164);
        policy = static_cast<int>(entry - gMissingPolicyTable);
    }
    io.conversion[v] = conversion;
    io.missingPolicy[v] = policy;
    if (!ReadLineNumbers(p, {&io.parameter1[v], &io.parameter2[v], &io.shift[v], &io.scale[v]})) return Refuse(109);
    return 1;
}

int ReadVariables(IoRecord& io)
{
    if (NextKeywordLine().keyword != "attributes") return Refuse(109);
    for (int v = 0; v < io.Variables(); ++v) {
        if (!NetReadLine()) return Refuse(109);
        if (!NetReadAttributesLine(gTextBuffer, io.names[v], io.nominalValues[v])) return 0;
    }
    if (NextKeywordLine().keyword != "factors") return Refuse(109);
    for (int v = 0; v < io.Variables(); ++v) {
        if (!NetReadLine()) return Refuse(109);
        if (!ReadFactorsLine(io, v)) return 0;
    }
    const KeywordLine missing = NextKeywordLine();
    if (missing.keyword != "missing" || missing.value != "values") return Refuse(109);
    for (std::size_t u = 0; u < io.substitutes.size(); ++u) {
        if (!NetReadLine()) return Refuse(109);
        if (!ReadLineNumbers(gTextBuffer.c_str(), {&io.substitutes[u]})) return Refuse(109);
    }
    return 1;
}

// A Kohonen map's units are written with the names of their classes; the
// names become class codes again.
void RestoreKohonenClasses(Network& net)
{
    const IoRecord& io = net.io;
    if (net.type != kNetKohonen || io.outputs < 1 || net.LayerCount() < 2) return;
    const std::vector<std::string>& classes = io.nominalValues[io.inputs];
    Layer& map = net.layers[1];
    for (int u = 0; u < map.units; ++u) {
        for (std::size_t k = 0; k < classes.size(); ++k) {
            if (!map.unitNames[u].empty() && map.unitNames[u] == classes[k]) {
                map.classLabels[u] = static_cast<double>(k + 1);
                map.unitNames[u].clear();
                break;
            }
        }
    }
}

int ReadNetwork(Network& net)
{
    if (!NetReadTextBody(net)) return 0;
    ReadRawLine();
    if (gTextBuffer.compare(0, 13, "normalisation") != 0) return Refuse(112);
    if (!NetReadNormalisationSection(net)) return 0;
    if (!RefuseStructure(NetCheckConversion(net))) return 0;
    RestoreKohonenClasses(net);
    return 1;
}

}  // namespace

int NetReadTextBody(Network& net)
{
    NetReadLine();  // the empty line after the header
    KeywordLine line = NextKeywordLine();
    if (line.keyword != "type") return Refuse(113);
    // A word that names no type reads as a multilayer perceptron; the
    // structure checks refuse blocks that do not fit one.
    net.type = NetTypeFromKeyword(RestAfterKeyword().c_str());

    line = NextKeywordLine();
    if (line.keyword != "error_fn") return Refuse(114);
    const ErrorEntry* error = TableFindByName(gErrorTable, line.value.c_str());
    if (!error) return Refuse(115);
    NetSetErrorFunction(net, error);

    line = NextKeywordLine();
    const int count = ParseCount(line.value);
    if (line.keyword != "no_layers" || !LayerCountFits(count)) return Refuse(116);
    ReadUnitList(count);
    net.layers.assign(count, Layer{});
    for (int l = 0; l < count; ++l)
        if (!ReadLayer(net, l)) return 0;
    if (!RefuseStructure(NetCheckConnections(net))) return 0;
    NetSelectOutputDelta(net);
    return 1;
}

int NetReadNormalisationSection(Network& net)
{
    IoRecord& io = net.io;
    NetClearLine();
    KeywordLine line = NextKeywordLine();
    if (line.keyword != "classify_by") return Refuse(92);
    if (line.value == "confidence") io.classifyBy = 1;
    else if (line.value == "error") io.classifyBy = 0;
    else {
        ShowErrorMsg(93, {line.value});
        return 0;
    }
    // A threshold that is no number reads as 0, as a unit's threshold does;
    // a NaN, infinity or hexadecimal one is refused.
    const char* end = nullptr;
    line = NextKeywordLine();
    if (line.keyword != "accept" || ReadDecimal(line.value.c_str(), &end, io.accept) == kNumberRefused)
        return Refuse(94);
    line = NextKeywordLine();
    if (line.keyword != "reject" || ReadDecimal(line.value.c_str(), &end, io.reject) == kNumberRefused)
        return Refuse(95);

    line = NextKeywordLine();
    if (line.keyword == "input_normalisation") return NetReadNormalisationOld(net);
    if (line.keyword != "steps" || !LagFits(io.steps = ParseCount(line.value), 0)) return Refuse(165);
    line = NextKeywordLine();
    if (line.keyword != "lookahead" || !LagFits(io.steps, io.lookahead = ParseCount(line.value))) return Refuse(166);
    line = NextKeywordLine();
    if (line.keyword != "input_normalisation") return Refuse(96);
    if (!(io.inputNormalisation = InputVecNormByName(line.value.c_str()))) return Refuse(97);
    line = NextKeywordLine();
    if (line.keyword != "output_normalisation") return Refuse(98);
    if (!(io.outputNormalisation = OutputVecNormByName(line.value.c_str()))) return Refuse(99);

    if (!ReadSectionCount("no_inputs", io.inputs) || !ReadSectionCount("no_outputs", io.outputs) ||
        !ReadSectionCount("no_normed_inputs", io.inputUnits) || !ReadSectionCount("no_normed_outputs", io.outputUnits))
        return Refuse(109);
    const long long variables = static_cast<long long>(io.inputs) + io.outputs;
    const long long units = static_cast<long long>(io.inputUnits) + io.outputUnits;
    if (variables < 1 || units < 1 || variables > gFileSize || units > gFileSize) return Refuse(109);
    if (!NetIoAllocArrays(io)) return 0;
    return ReadVariables(io);
}

int NetReadNormalisationOld(Network& net)
{
    IoRecord& io = net.io;
    const KeywordLine first = SplitBuffer();
    if (!(io.inputNormalisation = InputVecNormByName(first.value.c_str()))) return Refuse(97);
    const KeywordLine line = NextKeywordLine();
    if (line.keyword != "output_normalisation") return Refuse(98);
    if (!(io.outputNormalisation = OutputVecNormByName(line.value.c_str()))) return Refuse(99);
    io.steps = 1;
    io.lookahead = 0;
    io.inputs = io.inputUnits = net.layers.front().units;
    io.outputs = io.outputUnits = net.OutputLayer().units;
    if (!NetIoAllocArrays(io)) return 0;
    for (int skip = 0; skip < 7; ++skip)
        if (!NetReadLine()) return Refuse(109);
    for (int v = 0; v < io.Variables(); ++v) {
        if (!NetReadLine()) return Refuse(109);
        // "<unused integer> <shift> <scale>"
        char* end = nullptr;
        std::strtol(gTextBuffer.c_str(), &end, 10);
        if (end != gTextBuffer.c_str() && !ReadLineNumbers(end, {&io.shift[v], &io.scale[v]})) return Refuse(109);
        io.conversion[v] = kConvMinimax;
        io.missingPolicy[v] = kMissMean;
        io.parameter1[v] = 0.0;
        io.parameter2[v] = 1.0;
    }
    return 1;
}

std::unique_ptr<Network> NetLoadText(const char* fileName)
{
    std::unique_ptr<Network> net;
    gInputFile = OpenSearchedFile(fileName);
    if (!gInputFile) {
        ShowFatalMsg(90);
        return nullptr;
    }
    int ok = 0;
    try {
        net = std::make_unique<Network>();
        gFileSize = InputFileSize();
        int major = 0, minor = 0;
        if (!LinesWithinBound(gInputFile)) ShowErrorMsg(kMsgLineTooLong, {kMostLineMegabytes});
        else if (!ReadRawLine() || ReadSectionHeader(gTextBuffer.c_str(), &major, &minor) != 1) Refuse(110);
        else if (!SectionVersionAccepted(major, minor)) Refuse(111);
        else ok = ReadNetwork(*net);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        ok = 0;
    }
    std::fclose(gInputFile);
    gInputFile = nullptr;
    NetClearLine();
    std::vector<int>().swap(gKnownUnits);
    if (!ok) net.reset();
    return net;
}
