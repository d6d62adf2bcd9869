// The arrays the generated code holds: thresholds, weights, class labels of
// the map and the substitutes of one input variable.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/network/network.h"
#include "files/codegen.h"

int gCodegenVariable = 0;
int gCodegenFirstUnit = 0;

namespace {

// Writes "%.40g" of value into text (room for 64), returns the length.
std::size_t FormatNumber(double value, char* text)
{
    if (std::isnan(value)) return std::snprintf(text, 64, "NAN");
    if (std::isinf(value)) return std::snprintf(text, 64, value > 0 ? "HUGE_VAL" : "-HUGE_VAL");
    // As printf's "%.40g" writes it, without its cost.
    const auto result = std::to_chars(text, text + 64, value, std::chars_format::general, 40);
    return static_cast<std::size_t>(result.ptr - text);
}

// Writes the values of one array row by row: ", " between values, a line
// feed after every fourth value of a row and after the last value of a row,
// and a line feed alone after the very last value of the array.
class ArrayWriter {
public:
    explicit ArrayWriter(CodegenOutput& out) : out_(out) {}

    void Row(const double* values, int n, bool lastRow)
    {
        for (int i = 0; i < n; ++i) Value(FormatNumber(values[i], text_), i, n, lastRow);
    }
    void Row(const int* values, int n, bool lastRow)
    {
        for (int i = 0; i < n; ++i)
            Value(static_cast<std::size_t>(std::to_chars(text_, text_ + 64, values[i]).ptr - text_), i, n, lastRow);
    }
    void LayerComment(int l)
    {
        const int n = std::snprintf(text_, sizeof text_, "\n/* layer %d */\n", l);
        out_.Put(text_, static_cast<std::size_t>(n));
    }
    bool Wrote() const { return wrote_; }

private:
    void Value(std::size_t length, int i, int n, bool lastRow)
    {
        out_.Put(text_, length);
        wrote_ = true;
        if (lastRow && i == n - 1) out_.Put('\n');
        else out_.Put((i % 4 == 3 || i == n - 1) ? ",\n" : ", ", 2);
    }

    CodegenOutput& out_;
    char text_[64];
    bool wrote_ = false;
};

// Layer after layer from layer 1: its thresholds as one row, its weights as
// one row per unit (the weights from each unit of the layer before).
void WriteThresholds(ArrayWriter& writer, const Network& net)
{
    const int last = net.LayerCount() - 1;
    for (int l = 1; l <= last; ++l) {
        const Layer& layer = net.layers[l];
        writer.LayerComment(l);
        writer.Row(layer.thresholds.data(), layer.units, l == last);
    }
}

void WriteWeights(ArrayWriter& writer, const Network& net)
{
    const int last = net.LayerCount() - 1;
    for (int l = 1; l <= last; ++l) {
        const Layer& layer = net.layers[l];
        const LayerConnection& conn = layer.connections[l - 1];
        writer.LayerComment(l);
        for (int j = 0; j < layer.units; ++j)
            writer.Row(conn.Row(j), conn.sourceUnits, l == last && j == layer.units - 1);
    }
}

// A unit's class as the generated code reads it: 0 for none (0, the
// missing value, anything below 1 or too large to be a class).
int ClassOf(double label) { return (label >= 1.0 && label < 1e9) ? static_cast<int>(label) : 0; }

void WriteClassLabels(CodegenOutput& out, const Network& net)
{
    const IoRecord& io = net.io;
    if (io.outputs < 1 || net.LayerCount() < 2 || io.ConversionOf(io.inputs) != kConvKohonen) return;
    const Layer& map = net.layers[1];
    std::vector<int> labels(map.units);
    for (int j = 0; j < map.units; ++j) labels[j] = ClassOf(map.classLabels[j]);
    out.Put("\nstatic int ");
    out.Put(gCodegenBaseName);
    out.Put("ClassLabels[]={\n");
    ArrayWriter writer(out);
    writer.Row(labels.data(), map.units, true);
    out.Put("};\n");
}

}  // namespace

std::string CodegenNumber(double value)
{
    char text[64];
    return std::string(text, FormatNumber(value, text));
}

void CodegenMergeWeights(CodegenOutput& out, int number)
{
    const Network* net = gCurrentNetwork.get();
    if (!net) return;
    if (number == 2) {
        WriteClassLabels(out, *net);
        return;
    }
    if (number != 0 && number != 1) return;
    ArrayWriter writer(out);
    if (number == 0) WriteThresholds(writer, *net);
    else WriteWeights(writer, *net);
    // C has no empty array: a network of one layer holds a single 0.
    if (!writer.Wrote()) out.Put("0\n");
}

void CodegenMergeVector(CodegenOutput& out, int number)
{
    const Network* net = gCurrentNetwork.get();
    if (!net || number != 0) return;
    const IoRecord& io = net->io;
    const int v = gCodegenVariable;
    if (v < 0 || v >= io.inputs) return;
    // The substitutes of the variable's own units: a nominal count may be
    // larger than the units of a Two-state or numeric variable.
    const int conversion = io.ConversionOf(v);
    const int count = conversion == kConvOneOfN || conversion == kConvTwoState ? io.VariableUnits(v) : 0;
    char text[64];
    for (int j = 0; j < count; ++j) {
        const int unit = gCodegenFirstUnit + j;
        if (unit < 0 || unit >= static_cast<int>(io.substitutes.size())) break;
        if (j > 0) out.Put(", ", 2);
        out.Put(text, FormatNumber(io.substitutes[unit], text));
    }
}
