#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/report.h"
#include "engine/core/text_lines.h"
#include "engine/network/net_types.h"
#include "files/text_file_support.h"
#include "files/text_network_file.h"

namespace {

void WriteKeywordLine(const char* keyword, int value)
{
    char line[64];
    std::snprintf(line, sizeof line, "%s %d\n", keyword, value);
    WriteCurrentOutput(line);
}

void WriteKeywordNumber(const char* keyword, double value)
{
    WriteCurrentOutput(keyword);
    WriteCurrentOutput(" ");
    WriteNumber(value);
    WriteCurrentOutput("\n");
}

void WriteQuotedLine(const char* keyword, const char* value)
{
    WriteCurrentOutput(keyword);
    WriteCurrentOutput(" \"");
    WriteCurrentOutput(value);
    WriteCurrentOutput("\"\n");
}

// The whole class code of a unit, or 0 for none (0, the missing value, or a
// value that is no whole number an int can hold).
int ClassCodeOf(double label)
{
    if (label == kMissingValue || !std::isfinite(label) || label != std::trunc(label) ||
        std::fabs(label) > 2147483647.0)
        return 0;
    return static_cast<int>(label);
}

// The text of a unit line: the label of its class (the nominal value of the
// first output variable) when there is one; a class the variable cannot name
// is written "name:code", which reads back as the same name and code.
// The label of a unit's class, or null when it has none the first output
// variable can name.
const std::string* ClassLabelOf(const Network& net, const Layer& layer, int u)
{
    const int code = ClassCodeOf(layer.classLabels[u]);
    const IoRecord& io = net.io;
    if (code == 0 || io.outputs < 1 || static_cast<int>(io.nominalValues.size()) <= io.inputs) return nullptr;
    const std::vector<std::string>& classes = io.nominalValues[io.inputs];
    return code >= 1 && code <= static_cast<int>(classes.size()) ? &classes[code - 1] : nullptr;
}

std::string UnitText(const Network& net, const Layer& layer, int u)
{
    const int code = ClassCodeOf(layer.classLabels[u]);
    const std::string& name = layer.unitNames[u];
    if (code == 0) return name;
    if (const std::string* label = ClassLabelOf(net, layer, u)) return *label;
    return name + ":" + std::to_string(code);
}

void WriteLayer(const Network& net, int l)
{
    const Layer& layer = net.layers[l];
    char line[96];
    std::snprintf(line, sizeof line, "\nlayer %d\nno_units %d\nwidth %d\n", l + 1, layer.units, layer.width);
    WriteCurrentOutput(line);
    WriteQuotedLine("act_fn", layer.activation->name);
    WriteQuotedLine("psp_fn", layer.psp->name);
    for (int u = 0; u < layer.units; ++u) {
        WriteNumber(layer.thresholds[u]);
        const std::string text = UnitText(net, layer, u);
        if (!text.empty()) {
            WriteCurrentOutput(" \"");
            WriteCurrentOutput(text);
            WriteCurrentOutput("\"");
        }
        WriteCurrentOutput("\n");
    }
    for (std::size_t j = 0; j < layer.connections.size(); ++j) {
        const LayerConnection& conn = layer.connections[j];
        if (!conn.Connected()) continue;
        WriteKeywordLine(conn.fixed ? "fixed_weights" : "weights", static_cast<int>(j) + 1);
        for (int row = 0; row < conn.destinationUnits; ++row) WriteValueRows(conn.Row(row), conn.sourceUnits, false);
    }
}

// The keyword of a vector normalisation; one outside its table is written as
// "None" after an internal-error box.
const char* VecNormKeyword(const VecNormEntry* entry, int count, const char* fixedError)
{
    const int index = VecNormIndexOf(entry);
    if (index < 0 || index >= count) {
        ShowFatalMessage(fixedError);
        return gVecNormTable[kVecNormNone].name;
    }
    return gVecNormTable[index].name;
}

// Table keywords of a variable's factors; an index outside its table (which
// no network of the system holds) is written as the table's first entry.
const char* ConversionKeyword(const IoRecord& io, int v)
{
    const int count = v < io.inputs ? kInputConversionCount : kOutputConversionCount;
    const ConversionEntry* entry = TableEntryAt(gConversionTable, io.ConversionOf(v), count);
    return entry ? entry->name : gConversionTable[0].name;
}

const char* PolicyKeyword(const IoRecord& io, int v)
{
    const MissingPolicyEntry* entry = TableEntryAt(gMissingPolicyTable, static_cast<int>(io.missingPolicy[v]));
    return entry ? entry->name : gMissingPolicyTable[0].name;
}

}  // namespace

void NetWriteTextSection(const Network* net)
{
    if (!net) return;
    WriteSectionHeader("Network");
    WriteCurrentOutput("type ");
    WriteCurrentOutput(NetTypeKeyword(net->type));
    WriteCurrentOutput("\n");
    WriteQuotedLine("error_fn", net->errorFunction->name);
    // The unit counts follow the layer count: "no_layers 3 (2,4,1)".
    WriteCurrentOutput("no_layers " + std::to_string(net->LayerCount()) + " (");
    for (int l = 0; l < net->LayerCount(); ++l) {
        if (l) WriteCurrentOutput(",");
        WriteCurrentOutput(std::to_string(net->layers[l].units));
    }
    WriteCurrentOutput(")\n");
    for (int l = 0; l < net->LayerCount(); ++l) WriteLayer(*net, l);
    WriteCurrentOutput("\n");
}

void NetWriteNormalisationSection(const Network& net)
{
    const IoRecord& io = net.io;
    WriteCurrentOutput("normalisation\n");
    WriteCurrentOutput(io.classifyBy ? "classify_by confidence\n" : "classify_by error\n");
    WriteKeywordNumber("accept", io.accept);
    WriteKeywordNumber("reject", io.reject);
    WriteKeywordLine("steps", io.steps);
    WriteKeywordLine("lookahead", io.lookahead);
    WriteQuotedLine(
        "input_normalisation",
        VecNormKeyword(io.inputNormalisation, kInputVecNormCount,
                       "Internal error recognising input_normalisation function: reverting to default function"));
    WriteQuotedLine(
        "output_normalisation",
        VecNormKeyword(io.outputNormalisation, kOutputVecNormCount,
                       "Internal error recognising output_normalisation function: reverting to default function"));
    WriteKeywordLine("no_inputs", io.inputs);
    WriteKeywordLine("no_outputs", io.outputs);
    WriteKeywordLine("no_normed_inputs", io.inputUnits);
    WriteKeywordLine("no_normed_outputs", io.outputUnits);
    WriteCurrentOutput("attributes\n");
    for (int v = 0; v < io.Variables(); ++v) {
        WriteCurrentOutput(io.names[v]);
        WriteNominalList(io.nominalValues[v]);
    }
    WriteCurrentOutput("factors\n");
    for (int v = 0; v < io.Variables(); ++v) {
        WriteCurrentOutput(ConversionKeyword(io, v));
        WriteCurrentOutput("\t");
        WriteCurrentOutput(PolicyKeyword(io, v));
        for (double value : {io.parameter1[v], io.parameter2[v], io.shift[v], io.scale[v]}) {
            WriteCurrentOutput("\t");
            WriteNumber(value);
        }
        WriteCurrentOutput("\n");
    }
    WriteCurrentOutput("missing values\n");
    for (double substitute : io.substitutes) {
        WriteNumber(substitute);
        WriteCurrentOutput("\n");
    }
    WriteCurrentOutput("\n\n");
}

namespace {

// Every name and value of the network as the file would hold it.
int NetTextWritable(const Network& net)
{
    const IoRecord& io = net.io;
    for (int v = 0; v < io.Variables(); ++v) {
        const std::string& name = v < static_cast<int>(io.names.size()) ? io.names[v] : std::string();
        static const std::vector<std::string> kNone;
        const std::vector<std::string>& values =
            v < static_cast<int>(io.nominalValues.size()) ? io.nominalValues[v] : kNone;
        if (!TextVariableWritable(kTextNetworkVariableName, name, values)) return 0;
    }
    // A unit line quotes the label of the unit's class, or its name (with
    // ":code" after it for a class no label names).
    for (const Layer& layer : net.layers) {
        for (int u = 0; u < layer.units; ++u) {
            const std::string* label = ClassLabelOf(net, layer, u);
            if (!TextNameWritable(kTextUnitName, label ? *label : layer.unitNames[u])) return 0;
        }
    }
    return 1;
}

}  // namespace

int NetSaveTextFile(const Network& net, const std::string& path)
{
    if (!NetTextWritable(net)) return 0;
    return SaveTextFile(path, [&net] {
        NetWriteTextSection(&net);
        NetWriteNormalisationSection(net);
    });
}
