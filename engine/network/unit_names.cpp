/*
 * Builds display names for network units and reads simple facts from the layers' stored outputs. A
 * name request first looks for a stored name, then falls to a rule picked by the layer's position:
 * hidden units by number, map units by grid place, input and output units by walking the variables
 * of the conversion record. The winner functions search outputs that are already in the layers, so
 * a forward pass has to come first.
 */
#include "engine/network/unit_names.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string First3(const std::string& s) { return s.substr(0, 3); }

// A prefix and a number ("a2", "C1", "-3"); formatted in place, since joining
// a literal and a temporary string trips a false warning of some compilers
// at -O3.
std::string Numbered(const char* prefix, int number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", prefix, number);
    return text;
}

// "-k" counting back from the target (oldest step of three is -3); empty for one step.
std::string LagSuffix(int steps, int stepFromOldest)
{
    // With three steps, stepFromOldest 0 gives "-3" and 2 gives "-1".
    return steps > 1 ? Numbered("-", steps - stepFromOldest) : std::string();
}

std::string ValueName(const IoRecord& io, int v, int j)
{
    const auto& values = io.nominalValues[v];
    // A value without a nominal name yields an empty string, so a named variable still shows its
    // "Var=" part.
    return j < static_cast<int>(values.size()) ? values[j] : std::string();
}

// Var=Val for a named variable, the whole value name otherwise.
std::string OneOfNName(const IoRecord& io, int v, int j)
{
    if (!io.names[v].empty()) return First3(io.names[v]) + "=" + First3(ValueName(io, v, j));
    return ValueName(io, v, j);
}

std::string HiddenName(int layer, int unit)
{
    char text[32];
    // The number is padded to at least two digits: unit 0 of layer 1 is "h1#01", unit 100 is
    // "h1#101".
    std::snprintf(text, sizeof text, "h%d#%02d", layer, unit + 1);
    return text;
}

std::string OutputName(const Network& net, int unit)
{
    const IoRecord& io = net.io;
    int first = 0;
    for (int j = 0; j < io.outputs; ++j) {
        const int v = io.inputs + j;
        const int n = io.VariableUnits(v);
        // Variables own consecutive runs of units; first is where the current run starts, so unit
        // - first is the value's index within it.
        if (unit < first + n) {
            if (io.ConversionOf(v) == kConvOneOfN) return OneOfNName(io, v, unit - first);
            return io.names[v].empty() ? Numbered("a", j + 1) : io.names[v];
        }
        first += n;
    }
    return std::string();
}

std::string InputName(const Network& net, int unit)
{
    const IoRecord& io = net.io;
    const int steps = io.steps;
    // Units after the whole input window count from C1: with 4 input units and 3 steps, unit 12 is
    // C1.
    if (unit >= io.inputUnits * steps) return Numbered("C", unit - io.inputUnits * steps + 1);
    int first = 0;
    for (int v = 0; v < io.inputs; ++v) {
        const int perStep = io.VariableUnits(v);
        const int owned = perStep * steps;
        if (unit < first + owned) {
            const int r = unit - first;
            // One-of-N units lie step by step, all values of the oldest step first: with 3 values
            // and 2 steps, r = 4 is value 1 at lag -1.
            if (io.ConversionOf(v) == kConvOneOfN)
                return OneOfNName(io, v, r % perStep) + LagSuffix(steps, r / perStep);
            const std::string suffix = LagSuffix(steps, r % steps);
            return (io.names[v].empty() ? Numbered("a", v + 1) : io.names[v]) + suffix;
        }
        first += owned;
    }
    return std::string();
}

}  // namespace

std::string NetUnitName(const Network* net, int layer, int unit)
{
    if (!net || layer < 0 || layer >= net->LayerCount()) return std::string();
    const Layer& l = net->layers[layer];
    if (unit >= 0 && unit < static_cast<int>(l.unitNames.size()) && !l.unitNames[unit].empty())
        return l.unitNames[unit];
    const int last = net->LayerCount() - 1;
    if (layer > 0 && layer < last) return HiddenName(layer, unit);
    if (layer == last && net->type == kNetKohonen) {
        // The floor of 1 keeps the division below defined when width is 0. With width 4, unit 5
        // becomes "o(2,2)".
        const int width = std::max(1, l.width);
        char text[32];
        std::snprintf(text, sizeof text, "o(%d,%d)", unit % width + 1, unit / width + 1);
        return text;
    }
    if (layer == last) return OutputName(*net, unit);
    return InputName(*net, unit);
}

int NetUnitCount(const Network* net)
{
    if (!net) return 0;
    int n = 0;
    for (const Layer& l : net->layers) n += l.units;
    return n;
}

void NetWinnerNumber(const Network& net, double* result)
{
    if (net.LayerCount() < 2 || net.layers[1].units <= 1) {
        *result = 1.0;
        return;
    }
    const auto& out = net.layers[1].outputs;
    *result = static_cast<double>(std::min_element(out.begin(), out.end()) - out.begin() + 1);
}

void NetWinnerWeights(const Network& net, double* destination)
{
    if (net.LayerCount() < 2) return;
    const Layer& o = net.OutputLayer();
    const auto& out = o.outputs;
    const auto winner =
        net.io.classifyBy == 1 ? std::max_element(out.begin(), out.end()) : std::min_element(out.begin(), out.end());
    const int w = static_cast<int>(winner - out.begin());
    // Connections are indexed by source layer, so this is the block from the layer just before the
    // output. The destination needs room for its sourceUnits values.
    const LayerConnection& conn = o.connections[net.LayerCount() - 2];
    std::copy(conn.Row(w), conn.Row(w) + conn.sourceUnits, destination);
}

void NetZeroOutputs(Network& net)
{
    for (Layer& l : net.layers) std::fill(l.outputs.begin(), l.outputs.end(), 0.0);
}
