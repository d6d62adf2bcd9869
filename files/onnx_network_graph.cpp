#include "files/onnx_network_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/text_lines.h"
#include "files/onnx_graph.h"

namespace {

using Dims = std::vector<std::int64_t>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class NetworkGraph {
public:
    NetworkGraph(const Network& net, onnx::GraphProto& graph) : net_(net), io_(net.io), g_(graph) {}

    void Build()
    {
        const int last = net_.LayerCount() - 1;
        g_.Input(kOnnxInputName, {-1, io_.steps, io_.inputs});
        std::string h = InputNormalisation(EncodeInputs());
        std::string map;
        for (int l = 1; l <= last; ++l) {
            h = Layer(l, h);
            if (l == 1) map = h;
        }
        const std::string units = OutputNormalisation(h);
        if (last == 1) map = units;  // the decoding reads the map as normalised
        g_.Named(kOnnxUnitsName, "Identity", {units});
        g_.Named(kOnnxOutputName, "Identity", {Decode(units, map)});
        g_.Output(kOnnxOutputName, {-1, io_.outputs});
        g_.Output(kOnnxUnitsName, {-1, net_.layers[last].units});
    }

private:
    // ---- small pieces ----
    std::string Where(const std::string& c, const std::string& a, const std::string& b)
    {
        return g_.Op("Where", {c, a, b});
    }
    std::string Bin(const char* op, const std::string& a, const std::string& b) { return g_.Op(op, {a, b}); }
    std::string S(double v) { return g_.Scalar(v); }
    // Columns [from, to) of a [N, k] tensor.
    std::string Columns(const std::string& x, int from, int to)
    {
        return g_.Op("Slice", {x, g_.Ints({from}, {1}), g_.Ints({to}, {1}), g_.Ints({1}, {1})});
    }
    std::string SumOfRow(const std::string& x)
    {
        return g_.Op("ReduceSum", {x, g_.Ints({1}, {1})}, {{"keepdims", 1}});
    }
    std::string ToDouble(const std::string& x) { return g_.Op("Cast", {x}, {{"to", onnx::TensorProto::DOUBLE}}); }
    // 1 where every element of a boolean row is true.
    std::string AllOfRow(const std::string& b)
    {
        const std::string least = g_.Op("ReduceMin", {ToDouble(b)}, {OnnxInts("axes", {1}), {"keepdims", 1}});
        return Bin("Greater", least, S(0.0));
    }

    // ---- the inputs ----
    std::string EncodeInputs()
    {
        std::vector<std::string> pieces;
        const double* s = io_.substitutes.data();
        for (int v = 0; v < io_.inputs; ++v) {
            const std::string x = g_.Op("Gather", {kOnnxInputName, g_.IntScalar(v)}, {{"axis", 2}});  // [N, S]
            pieces.push_back(EncodeVariable(v, x, s));
            s += io_.VariableUnits(v);
        }
        return pieces.size() == 1 ? pieces[0] : g_.Op("Concat", pieces, {{"axis", 1}});
    }

    // The units of one input variable at every step: [N, S x units].
    std::string EncodeVariable(int v, const std::string& x, const double* s)
    {
        const double p1 = io_.parameter1[v];
        const double p2 = io_.parameter2[v];
        const int conversion = io_.ConversionOf(v);
        if (conversion == kConvOneOfN) {
            const int n = io_.NominalCount(v);
            std::vector<double> states(n), substitutes(n);
            for (int j = 0; j < n; ++j) {
                states[j] = j + 1.0;
                substitutes[j] = p1 + (p2 - p1) * s[j];
            }
            // A value that is not one of the states is coded like a missing one.
            const std::string wide = g_.Op("Unsqueeze", {x, g_.Ints({2}, {1})});  // [N, S, 1]
            const std::string hot = Bin("Equal", wide, g_.Doubles(states, {n}));  // [N, S, n]
            const std::string coded = Where(hot, S(p2), S(p1));
            const std::string any =
                g_.Op("ReduceMax", {ToDouble(hot)}, {OnnxInts("axes", {2}), {"keepdims", 1}});  // [N, S, 1]
            const std::string units = Where(Bin("Greater", any, S(0.0)), coded, g_.Doubles(substitutes, {n}));
            return g_.Op("Reshape", {units, g_.Ints({0, static_cast<std::int64_t>(io_.steps) * n}, {2})});
        }
        if (conversion == kConvTwoState) {
            const double other = p1 + (p2 - p1) * s[0];
            return Where(Bin("Equal", x, S(1.0)), S(p1), Where(Bin("Equal", x, S(2.0)), S(p2), S(other)));
        }
        const std::string value = Where(g_.Op("IsNaN", {x}), S(s[0]), x);
        return Bin("Add", Bin("Mul", value, S(io_.scale[v])), S(io_.shift[v]));
    }

    std::string InputNormalisation(const std::string& x)
    {
        return VectorNormalisation(x, VecNormIndexOf(io_.inputNormalisation), RowInputCount(net_));
    }
    // The normalisation covers the output units of the record; a Kohonen
    // map may have more units, which it leaves as they are.
    std::string OutputNormalisation(const std::string& x)
    {
        const int kind = VecNormIndexOf(io_.outputNormalisation);
        const int all = net_.layers.back().units;
        const int n = std::min(io_.outputUnits, all);
        if (kind == kVecNormNone || n == all) return VectorNormalisation(x, kind, n);
        if (n <= 0) return x;
        return g_.Op("Concat", {VectorNormalisation(Columns(x, 0, n), kind, n), Columns(x, n, all)}, {{"axis", 1}});
    }

    // A row of n values as the table's normalisation leaves it.
    std::string VectorNormalisation(const std::string& x, int kind, int n)
    {
        switch (kind) {
        case kVecNormUnitLength: {
            const std::string s = SumOfRow(Bin("Mul", x, x));
            const std::string f = Bin("Div", S(1.0), g_.Op("Sqrt", {s}));
            return Where(Bin("Greater", s, S(1e-10)), Bin("Mul", x, f), x);
        }
        case kVecNormUnitSum: {
            const std::string s = SumOfRow(x);
            const std::string small = g_.Op("And", {Bin("Greater", s, S(-1e-10)), Bin("Less", s, S(1e-10))});
            return Where(small, x, Bin("Mul", x, Bin("Div", S(1.0), s)));
        }
        case kVecNormMaximum:
        case kVecNormMinimum: {
            const std::string w = g_.Op(kind == kVecNormMaximum ? "ArgMax" : "ArgMin", {x}, {{"axis", 1}, {"keepdims", 1}});
            return ToDouble(Bin("Equal", w, UnitIndices(n)));
        }
        case kVecNormStep: return Where(Bin("Less", x, S(0.0)), S(0.0), S(1.0));
        default: return x;
        }
    }

    std::string UnitIndices(int n)
    {
        std::vector<std::int64_t> k(n);
        for (int i = 0; i < n; ++i) k[i] = i;
        return g_.Ints(k, {n});
    }

    // ---- the layers ----
    std::string Layer(int l, const std::string& in)
    {
        const ::Layer& layer = net_.layers[l];
        const std::string psp = Psp(layer, layer.connections[l - 1], in);
        return Activation(ActivationIndexOf(layer.activation), psp);
    }

    std::string Psp(const ::Layer& layer, const LayerConnection& conn, const std::string& in)
    {
        const int n = conn.sourceUnits;
        const int units = layer.units;
        const auto thresholds = [&] { return g_.Doubles(layer.thresholds, {units}); };
        switch (PspIndexOf(layer.psp)) {
        case kPspRadial: {
            // threshold x the sum of squared differences, each row apart.
            const std::string wide = g_.Op("Unsqueeze", {in, g_.Ints({1}, {1})});  // [N, 1, n]
            const std::string d = Bin("Sub", g_.Doubles(conn.weights, {units, n}), wide);
            const std::string sums = g_.Op("ReduceSum", {Bin("Mul", d, d), g_.Ints({2}, {1})}, {{"keepdims", 0}});
            return Bin("Mul", sums, thresholds());
        }
        case kPspDivision: return DivisionPsp(layer, conn, in);
        default: {
            std::vector<double> transposed(static_cast<std::size_t>(n) * units);
            for (int j = 0; j < units; ++j)
                for (int i = 0; i < n; ++i) transposed[static_cast<std::size_t>(i) * units + j] = conn.Row(j)[i];
            return Bin("Sub", g_.Op("MatMul", {in, g_.Doubles(transposed, {n, units})}), thresholds());
        }
        }
    }

    // A +1 weight picks its source (the last such one wins), a -1 weight after
    // it divides by its source unless that is 0; other weights are ignored.
    std::string DivisionPsp(const ::Layer& layer, const LayerConnection& conn, const std::string& in)
    {
        std::vector<std::string> units;
        for (int j = 0; j < layer.units; ++j) {
            const double* w = conn.Row(j);
            int numerator = -1;
            for (int i = 0; i < conn.sourceUnits; ++i)
                if (w[i] == 1.0) numerator = i;
            std::string r = numerator >= 0 ? Columns(in, numerator, numerator + 1) : ZeroColumn(in);
            for (int i = numerator + 1; i < conn.sourceUnits; ++i) {
                if (w[i] != -1.0) continue;
                const std::string d = Columns(in, i, i + 1);
                r = Where(Bin("Equal", d, S(0.0)), r, Bin("Div", r, d));
            }
            units.push_back(r);
        }
        return units.size() == 1 ? units[0] : g_.Op("Concat", units, {{"axis", 1}});
    }

    // A column of zeros as tall as the batch, whatever the values.
    std::string ZeroColumn(const std::string& in)
    {
        return g_.Op("Expand", {g_.Doubles({0.0}, {1, 1}), g_.Op("Shape", {Columns(in, 0, 1)})});
    }

    std::string Activation(int activation, const std::string& x)
    {
        switch (activation) {
        case kActLogistic: {
            // Guarded at +-100, beyond which the formula is 0 or rounds to 1.
            const std::string below = Bin("Less", x, S(-100.0));
            const std::string c = Where(below, S(-100.0), Where(Bin("Greater", x, S(100.0)), S(100.0), x));
            const std::string y = Bin("Div", S(1.0), Bin("Add", S(1.0), g_.Op("Exp", {g_.Op("Neg", {c})})));
            return Where(below, S(0.0), y);
        }
        case kActHyperbolic: return g_.Op("Tanh", {Bin("Mul", S(0.5), x)});
        case kActNegExponential:
            return Where(Bin("Greater", x, S(100.0)), S(0.0), g_.Op("Exp", {g_.Op("Neg", {x})}));
        case kActSoftmax: {
            // e^(x - max), the same ratios without overflow, then to a sum of 1.
            const std::string largest = g_.Op("ReduceMax", {x}, {OnnxInts("axes", {1}), {"keepdims", 1}});
            return Unitsum(g_.Op("Exp", {Bin("Sub", x, largest)}));
        }
        case kActUnitsum: return Unitsum(x);
        case kActSquareRoot: return Where(Bin("LessOrEqual", x, S(0.0)), S(0.0), g_.Op("Sqrt", {x}));
        case kActSine: return g_.Op("Sin", {x});
        case kActRamp:
            return Where(Bin("LessOrEqual", x, S(-1.0)), S(-1.0), Where(Bin("GreaterOrEqual", x, S(1.0)), S(1.0), x));
        case kActStep: return Where(Bin("Less", x, S(0.0)), S(0.0), S(1.0));
        default: return x;
        }
    }

    // Divides a row by its sum unless the sum is exactly 0.
    std::string Unitsum(const std::string& y)
    {
        const std::string s = SumOfRow(y);
        return Where(Bin("Equal", s, S(0.0)), y, Bin("Div", y, s));
    }

    // ---- the outputs ----
    std::string Decode(const std::string& units, const std::string& map)
    {
        std::vector<std::string> values;
        int u = 0;
        for (int o = 0; o < io_.outputs; ++o) {
            const int v = io_.inputs + o;
            const int conversion = io_.ConversionOf(v);
            if (conversion == kConvOneOfN) {
                const int n = io_.NominalCount(v);
                values.push_back(DecodeClass(Columns(units, u, u + n), n));
                u += n;
            } else if (conversion == kConvTwoState) {
                values.push_back(DecodeTwoState(Columns(units, u, u + 1)));
                u += 1;
            } else if (conversion == kConvKohonen) {
                values.push_back(DecodeKohonen(map));
            } else {
                values.push_back(DecodeNumeric(Columns(units, u, u + 1), v));
                u += 1;
            }
        }
        return values.size() == 1 ? values[0] : g_.Op("Concat", values, {{"axis", 1}});
    }

    // The accepted winner of n units as its 1-based number, else NaN.
    std::string DecodeClass(const std::string& y, int n)
    {
        const bool confidence = io_.classifyBy == 1;
        const std::string w = g_.Op(confidence ? "ArgMax" : "ArgMin", {y}, {{"axis", 1}, {"keepdims", 1}});
        const std::string best = g_.Op("GatherElements", {y, w}, {{"axis", 1}});
        const std::string taken = Bin(confidence ? "GreaterOrEqual" : "LessOrEqual", best, S(io_.accept));
        const std::string othersClear = g_.Op(
            "Or", {Bin("Equal", w, UnitIndices(n)), Bin(confidence ? "LessOrEqual" : "GreaterOrEqual", y, S(io_.reject))});
        const std::string accepted = g_.Op("And", {taken, AllOfRow(othersClear)});
        return Where(accepted, Bin("Add", ToDouble(w), S(1.0)), S(kNaN));
    }

    std::string DecodeTwoState(const std::string& y)
    {
        const char* beyond = io_.classifyBy == 1 ? "GreaterOrEqual" : "LessOrEqual";
        return Where(Bin(beyond, y, S(io_.accept)), S(2.0),
                     Where(Bin(beyond, y, S(io_.reject)), S(kNaN), S(1.0)));
    }

    // A unit's class as a whole number; 0 for none (0, the missing value, junk).
    static int ClassOfLabel(double label) { return label >= 1.0 && label < 1e9 ? static_cast<int>(label) : 0; }
    static int WholeSetting(double x)
    {
        if (!(x > 0.0)) return 0;
        return x >= 1e9 ? 1000000000 : static_cast<int>(x);
    }

    // The class of the nearest map unit (none beyond a positive accept
    // distance); or, when the output's scale and shift ask for it, the vote
    // of the k nearest units.
    std::string DecodeKohonen(const std::string& map)
    {
        const int v = io_.inputs;  // the Kohonen output is the first
        if (!(io_.scale[v] == 1.0 && io_.shift[v] == 0.0))
            return DecodeKohonenVote(map, WholeSetting(io_.scale[v]), WholeSetting(io_.shift[v]));
        const ::Layer& layer = net_.layers[1];
        std::vector<double> classes(layer.units);
        for (int j = 0; j < layer.units; ++j) {
            const int cls = ClassOfLabel(layer.classLabels[j]);
            classes[j] = cls ? cls : kNaN;
        }
        const std::string w = g_.Op("ArgMin", {map}, {{"axis", 1}, {"keepdims", 1}});
        const std::string cls = g_.Op("Gather", {g_.Doubles(classes, {layer.units}), w}, {{"axis", 0}});
        if (!(io_.accept > kNoRejectionDistance)) return cls;
        const std::string nearest = g_.Op("GatherElements", {map, w}, {{"axis", 1}});
        return Where(Bin("Greater", nearest, S(io_.accept)), S(kNaN), cls);
    }

    // The class most of the k nearest units have, when it has at least l of
    // their votes and no other class as many; units without a class count
    // among the k but vote for none.
    std::string DecodeKohonenVote(const std::string& map, int k, int l)
    {
        const ::Layer& layer = net_.layers[1];
        k = std::min(k, layer.units);
        l = std::min(l, k);
        // The classes the map holds, in their order: a tie of votes goes to none,
        // and the first class with the most votes is the lowest.
        std::vector<int> classes;
        for (int j = 0; j < layer.units; ++j)
            if (const int cls = ClassOfLabel(layer.classLabels[j])) classes.push_back(cls);
        std::sort(classes.begin(), classes.end());
        classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
        if (k <= 0 || classes.empty())
            return g_.Op("Expand", {g_.Doubles({kNaN}, {1, 1}), g_.Op("Shape", {Columns(map, 0, 1)})});
        const int c = static_cast<int>(classes.size());
        std::vector<std::int64_t> unitClass(layer.units), classIndices(c);
        std::vector<double> classValues(c);
        for (int j = 0; j < layer.units; ++j) {
            const int cls = ClassOfLabel(layer.classLabels[j]);
            unitClass[j] = cls ? std::lower_bound(classes.begin(), classes.end(), cls) - classes.begin() : -1;
        }
        for (int i = 0; i < c; ++i) {
            classIndices[i] = i;
            classValues[i] = classes[i];
        }
        const std::string nearest =
            g_.Op("TopK", {map, g_.Ints({k}, {1})}, {{"axis", 1}, {"largest", 0}, {"sorted", 1}});
        // TopK's second output, the units' indices.
        const std::string units = g_.OutputOf(nearest, 1);
        const std::string labels = g_.Op("Gather", {g_.Ints(unitClass, {layer.units}), units}, {{"axis", 0}});
        const std::string hot =
            Bin("Equal", g_.Op("Unsqueeze", {labels, g_.Ints({2}, {1})}), g_.Ints(classIndices, {c}));  // [N, k, c]
        const std::string votes = g_.Op("ReduceSum", {ToDouble(hot), g_.Ints({1}, {1})}, {{"keepdims", 0}});
        const std::string most = g_.Op("ReduceMax", {votes}, {OnnxInts("axes", {1}), {"keepdims", 1}});
        const std::string winner = g_.Op("ArgMax", {votes}, {{"axis", 1}, {"keepdims", 1}});
        const std::string alike = SumOfRow(ToDouble(Bin("Equal", votes, most)));
        const std::string taken = g_.Op("And", {Bin("Equal", alike, S(1.0)),
                                                g_.Op("And", {Bin("GreaterOrEqual", most, S(static_cast<double>(l))),
                                                              Bin("Greater", most, S(0.0))})});
        const std::string cls = g_.Op("Gather", {g_.Doubles(classValues, {c}), winner}, {{"axis", 0}});
        return Where(taken, cls, S(kNaN));
    }

    std::string DecodeNumeric(const std::string& y, int v)
    {
        const double scale = io_.scale[v];
        const double shift = io_.shift[v];
        // A scale of 0 maps every value onto the shift; decode to it.
        const std::string x = scale == 0.0 ? g_.Op("Expand", {g_.Doubles({shift}, {1, 1}), g_.Op("Shape", {y})})
                                           : Bin("Div", Bin("Sub", y, S(shift)), S(scale));
        const int n = io_.NominalCount(v);
        if (n == 0) return x;
        // A nominal variable takes the whole number within the tolerance.
        const double tol = (io_.accept >= 0.0 && io_.accept <= 0.5) ? io_.accept : 0.5;
        const std::string inRange =
            g_.Op("And", {Bin("GreaterOrEqual", x, S(1.0 - tol)), Bin("LessOrEqual", x, S(n + tol))});
        const std::string k = g_.Op("Floor", {Bin("Add", x, S(tol))});
        const std::string low = Bin("Add", g_.Op("Floor", {Bin("Sub", x, S(tol))}), S(1.0));
        const std::string whole = g_.Op("And", {Bin("Equal", low, k), Bin("LessOrEqual", k, S(n))});
        return Where(g_.Op("And", {inRange, whole}), k, S(kNaN));
    }

    const Network& net_;
    const IoRecord& io_;
    OnnxGraph g_;
};

}  // namespace

void OnnxBuildNetworkGraph(const Network& net, onnx::GraphProto& graph) { NetworkGraph(net, graph).Build(); }
