#include "files/onnx_network_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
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
    NetworkGraph(const Network& net, onnx::GraphProto& graph, int realType)
        : net_(net), io_(net.io), g_(graph, realType)
    {
    }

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
    std::string ToDouble(const std::string& x) { return g_.Op("Cast", {x}, {{"to", g_.RealType()}}); }
    // Not IsNaN, which older runtimes lack for some types: only NaN differs from itself.
    std::string IsNaN(const std::string& x) { return g_.Op("Not", {Bin("Equal", x, x)}); }
    // The columns `positions` of a [N, k] tensor, in that order; the tensor itself when they are all in order.
    std::string Pick(const std::string& x, const std::vector<std::int64_t>& positions, int width)
    {
        bool same = static_cast<int>(positions.size()) == width;
        for (std::size_t i = 0; same && i < positions.size(); ++i) same = positions[i] == static_cast<std::int64_t>(i);
        if (same) return x;
        return g_.Op("Gather", {x, g_.Ints(positions, {static_cast<std::int64_t>(positions.size())})}, {{"axis", 1}});
    }
    std::string Join(const std::vector<std::string>& pieces, int axis)
    {
        return pieces.size() == 1 ? pieces[0] : g_.Op("Concat", pieces, {{"axis", axis}});
    }
    // 1 where every element of a boolean tensor along `axis` is true (kept as a dimension of 1).
    std::string AllAlong(const std::string& b, std::int64_t axis)
    {
        const std::string least = g_.Op("ReduceMin", {ToDouble(b)}, {OnnxInts("axes", {axis}), {"keepdims", 1}});
        return Bin("Greater", least, S(0.0));
    }

    // ---- the inputs ----
    // The variables of each kind of conversion are converted as one block
    // [N, S, units of the kind], the blocks are joined and laid out as the
    // engine's input units: variable after variable, step after step.
    std::string EncodeInputs()
    {
        struct Unit {
            int variable, unit;  // the unit of its variable
        };
        std::vector<Unit> numeric, twoState, oneOfN;
        std::vector<std::int64_t> firstSubstitute(io_.inputs);
        int s = 0;
        for (int v = 0; v < io_.inputs; ++v) {
            firstSubstitute[v] = s;
            const int conversion = io_.ConversionOf(v);
            if (conversion == kConvOneOfN) {
                for (int j = 0; j < io_.NominalCount(v); ++j) oneOfN.push_back({v, j});
            } else {
                (conversion == kConvTwoState ? twoState : numeric).push_back({v, 0});
            }
            s += io_.VariableUnits(v);
        }
        const auto gather = [&](const std::vector<Unit>& units) {
            std::vector<std::int64_t> variables;
            for (const Unit& u : units) variables.push_back(u.variable);
            return g_.Op("Gather", {kOnnxInputName, g_.Ints(variables, {static_cast<std::int64_t>(variables.size())})},
                         {{"axis", 2}});  // [N, S, units]
        };
        const auto values = [&](const std::vector<Unit>& units, const std::function<double(const Unit&)>& f) {
            std::vector<double> v;
            for (const Unit& u : units) v.push_back(f(u));
            return g_.Doubles(v, {static_cast<std::int64_t>(v.size())});
        };
        const auto substitute = [&](const Unit& u) { return io_.substitutes[firstSubstitute[u.variable] + u.unit]; };
        const auto p1 = [&](const Unit& u) { return io_.parameter1[u.variable]; };
        const auto p2 = [&](const Unit& u) { return io_.parameter2[u.variable]; };
        // Off plus the substitute's share of the way to on.
        const auto between = [&](const Unit& u) { return p1(u) + (p2(u) - p1(u)) * substitute(u); };

        std::vector<std::string> blocks;
        std::vector<Unit> order;  // the blocks' units, one step
        if (!numeric.empty()) {
            const std::string x = gather(numeric);
            const std::string value = Where(IsNaN(x), values(numeric, substitute), x);
            blocks.push_back(
                Bin("Add", Bin("Mul", value, values(numeric, [&](const Unit& u) { return io_.scale[u.variable]; })),
                    values(numeric, [&](const Unit& u) { return io_.shift[u.variable]; })));
            order.insert(order.end(), numeric.begin(), numeric.end());
        }
        if (!twoState.empty()) {
            const std::string x = gather(twoState);
            blocks.push_back(Where(Bin("Equal", x, S(1.0)), values(twoState, p1),
                                   Where(Bin("Equal", x, S(2.0)), values(twoState, p2), values(twoState, between))));
            order.insert(order.end(), twoState.begin(), twoState.end());
        }
        if (!oneOfN.empty()) {
            // Each unit compares its variable's value with its own state; a
            // value that is none of the variable's states (not a whole number
            // from 1 to the count) is coded like a missing one.
            const std::string x = gather(oneOfN);
            const std::string hot = Bin("Equal", x, values(oneOfN, [](const Unit& u) { return u.unit + 1.0; }));
            const std::string coded = Where(hot, values(oneOfN, p2), values(oneOfN, p1));
            const std::string count = values(oneOfN, [&](const Unit& u) { return io_.NominalCount(u.variable); });
            const std::string state =
                g_.Op("And", {g_.Op("And", {Bin("GreaterOrEqual", x, S(1.0)), Bin("LessOrEqual", x, count)}),
                              Bin("Equal", g_.Op("Floor", {x}), x)});
            blocks.push_back(Where(state, coded, values(oneOfN, between)));
            order.insert(order.end(), oneOfN.begin(), oneOfN.end());
        }
        const int width = static_cast<int>(order.size());
        const std::int64_t all = static_cast<std::int64_t>(io_.steps) * width;
        const std::string steps = g_.Op("Reshape", {Join(blocks, 2), g_.Ints({0, all}, {2})});  // [N, S x units]
        // Column t x width + i holds unit order[i] at step t.
        std::vector<std::vector<int>> ofVariable(io_.inputs);
        for (int i = 0; i < width; ++i) ofVariable[order[i].variable].push_back(i);
        std::vector<std::int64_t> positions;
        for (int v = 0; v < io_.inputs; ++v)
            for (int t = 0; t < io_.steps; ++t)
                for (const int i : ofVariable[v]) positions.push_back(static_cast<std::int64_t>(t) * width + i);
        return Pick(steps, positions, static_cast<int>(all));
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
        return Join(units, 1);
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
    // As the inputs, the outputs of each kind are decoded as one block
    // [N, outputs of the kind]; the blocks are joined in the outputs' order.
    std::string Decode(const std::string& units, const std::string& map)
    {
        std::vector<int> numeric, twoState, classes, classUnits;  // classUnits: the first unit of each
        std::vector<int> numericUnits, twoStateUnits;
        int kohonen = -1;
        int u = 0;
        for (int o = 0; o < io_.outputs; ++o) {
            const int v = io_.inputs + o;
            const int conversion = io_.ConversionOf(v);
            if (conversion == kConvOneOfN) {
                classes.push_back(o);
                classUnits.push_back(u);
                u += io_.NominalCount(v);
            } else if (conversion == kConvTwoState) {
                twoState.push_back(o);
                twoStateUnits.push_back(u++);
            } else if (conversion == kConvKohonen) {
                kohonen = o;
            } else {
                numeric.push_back(o);
                numericUnits.push_back(u++);
            }
        }
        std::vector<std::string> blocks;
        std::vector<int> order;
        if (!numeric.empty()) {
            blocks.push_back(DecodeNumeric(Pick(units, Positions(numericUnits), UnitCount()), numeric));
            order.insert(order.end(), numeric.begin(), numeric.end());
        }
        if (!twoState.empty()) {
            blocks.push_back(DecodeTwoState(Pick(units, Positions(twoStateUnits), UnitCount())));
            order.insert(order.end(), twoState.begin(), twoState.end());
        }
        if (!classes.empty()) {
            blocks.push_back(DecodeClasses(units, classes, classUnits));
            order.insert(order.end(), classes.begin(), classes.end());
        }
        if (kohonen >= 0) {
            blocks.push_back(DecodeKohonen(map));
            order.push_back(kohonen);
        }
        std::vector<std::int64_t> positions(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) positions[order[i]] = static_cast<std::int64_t>(i);
        return Pick(Join(blocks, 1), positions, static_cast<int>(order.size()));
    }

    int UnitCount() const { return net_.layers.back().units; }

    static bool AnyTrue(const std::vector<bool>& b) { return std::find(b.begin(), b.end(), true) != b.end(); }

    static std::vector<std::int64_t> Positions(const std::vector<int>& columns)
    {
        return std::vector<std::int64_t>(columns.begin(), columns.end());
    }

    // The accepted winner of each One-of-N output as its 1-based number,
    // else NaN. The outputs' units are laid out [N, outputs, most units],
    // a shorter output's row filled with a value that never wins and never
    // stands in the winner's way.
    std::string DecodeClasses(const std::string& units, const std::vector<int>& outputs, const std::vector<int>& first)
    {
        const bool confidence = io_.classifyBy == 1;
        const std::int64_t count = static_cast<std::int64_t>(outputs.size());
        int widest = 0;
        for (const int o : outputs) widest = std::max(widest, io_.NominalCount(io_.inputs + o));
        std::vector<std::int64_t> columns;
        std::vector<bool> filler;
        for (std::size_t g = 0; g < outputs.size(); ++g) {
            const int n = io_.NominalCount(io_.inputs + outputs[g]);
            for (int j = 0; j < widest; ++j) {
                columns.push_back(j < n ? first[g] + j : first[g]);
                filler.push_back(j >= n);
            }
        }
        std::string y = g_.Op("Reshape", {Pick(units, columns, UnitCount()), g_.Ints({0, count, widest}, {3})});
        if (AnyTrue(filler)) y = Where(g_.Bools(filler, {count, widest}), S(confidence ? -INFINITY : INFINITY), y);
        const std::string w = g_.Op(confidence ? "ArgMax" : "ArgMin", {y}, {{"axis", 2}, {"keepdims", 1}});
        const std::string best = g_.Op("GatherElements", {y, w}, {{"axis", 2}});
        const std::string taken = Bin(confidence ? "GreaterOrEqual" : "LessOrEqual", best, S(io_.accept));
        const std::string othersClear =
            g_.Op("Or", {Bin("Equal", w, UnitIndices(widest)),
                         Bin(confidence ? "LessOrEqual" : "GreaterOrEqual", y, S(io_.reject))});
        const std::string accepted = g_.Op("And", {taken, AllAlong(othersClear, 2)});
        const std::string cls = Where(accepted, Bin("Add", ToDouble(w), S(1.0)), S(kNaN));  // [N, outputs, 1]
        return g_.Op("Reshape", {cls, g_.Ints({0, count}, {2})});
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
        std::vector<std::int64_t> unitClass(layer.units);
        std::vector<double> classValues(c);
        for (int j = 0; j < layer.units; ++j) {
            const int cls = ClassOfLabel(layer.classLabels[j]);
            unitClass[j] = cls ? std::lower_bound(classes.begin(), classes.end(), cls) - classes.begin() : -1;
        }
        for (int i = 0; i < c; ++i) classValues[i] = classes[i];
        // The k nearest units without TopK, which fails on an empty batch in
        // some runtimes: a unit is among them when fewer than k units are
        // nearer, or as near and before it.
        const std::int64_t u = layer.units;
        std::vector<bool> before(static_cast<std::size_t>(u * u));
        for (std::int64_t j = 0; j < u; ++j)
            for (std::int64_t i = 0; i < j; ++i) before[static_cast<std::size_t>(j * u + i)] = true;
        const std::string mine = g_.Op("Unsqueeze", {map, g_.Ints({2}, {1})});    // [N, U, 1]
        const std::string others = g_.Op("Unsqueeze", {map, g_.Ints({1}, {1})});  // [N, 1, U]
        const std::string ahead = g_.Op(
            "Or", {Bin("Less", others, mine), g_.Op("And", {Bin("Equal", others, mine), g_.Bools(before, {u, u})})});
        const std::string rank = g_.Op("ReduceSum", {ToDouble(ahead), g_.Ints({2}, {1})}, {{"keepdims", 0}});  // [N, U]
        const std::string chosen = ToDouble(Bin("Less", rank, S(static_cast<double>(k))));
        std::vector<double> member(static_cast<std::size_t>(u) * c, 0.0);
        for (std::int64_t j = 0; j < u; ++j)
            if (unitClass[j] >= 0) member[static_cast<std::size_t>(j) * c + unitClass[j]] = 1.0;
        const std::string votes = g_.Op("MatMul", {chosen, g_.Doubles(member, {u, c})});  // [N, c]
        const std::string most = g_.Op("ReduceMax", {votes}, {OnnxInts("axes", {1}), {"keepdims", 1}});
        const std::string winner = g_.Op("ArgMax", {votes}, {{"axis", 1}, {"keepdims", 1}});
        const std::string alike = SumOfRow(ToDouble(Bin("Equal", votes, most)));
        const std::string taken = g_.Op("And", {Bin("Equal", alike, S(1.0)),
                                                g_.Op("And", {Bin("GreaterOrEqual", most, S(static_cast<double>(l))),
                                                              Bin("Greater", most, S(0.0))})});
        const std::string cls = g_.Op("Gather", {g_.Doubles(classValues, {c}), winner}, {{"axis", 0}});
        return Where(taken, cls, S(kNaN));
    }

    // The numeric outputs `outputs`, their units y [N, outputs].
    std::string DecodeNumeric(const std::string& y, const std::vector<int>& outputs)
    {
        std::vector<double> scale, shift, count;
        std::vector<bool> flat, nominal;
        for (const int o : outputs) {
            const int v = io_.inputs + o;
            scale.push_back(io_.scale[v]);
            shift.push_back(io_.shift[v]);
            count.push_back(io_.NominalCount(v));
            flat.push_back(io_.scale[v] == 0.0);
            nominal.push_back(io_.NominalCount(v) > 0);
        }
        const std::int64_t n = static_cast<std::int64_t>(outputs.size());
        const std::string shifts = g_.Doubles(shift, {n});
        std::string x = Bin("Div", Bin("Sub", y, shifts), g_.Doubles(scale, {n}));
        // A scale of 0 maps every value onto the shift; decode to it.
        if (AnyTrue(flat)) x = Where(g_.Bools(flat, {n}), shifts, x);
        if (!AnyTrue(nominal)) return x;
        // A nominal variable takes the whole number within the tolerance.
        const double tol = (io_.accept >= 0.0 && io_.accept <= 0.5) ? io_.accept : 0.5;
        std::vector<double> highest(count);
        for (double& h : highest) h += tol;
        const std::string counts = g_.Doubles(count, {n});
        const std::string inRange =
            g_.Op("And", {Bin("GreaterOrEqual", x, S(1.0 - tol)), Bin("LessOrEqual", x, g_.Doubles(highest, {n}))});
        const std::string k = g_.Op("Floor", {Bin("Add", x, S(tol))});
        const std::string low = Bin("Add", g_.Op("Floor", {Bin("Sub", x, S(tol))}), S(1.0));
        const std::string whole = g_.Op("And", {Bin("Equal", low, k), Bin("LessOrEqual", k, counts)});
        const std::string rounded = Where(g_.Op("And", {inRange, whole}), k, S(kNaN));
        if (std::all_of(nominal.begin(), nominal.end(), [](bool b) { return b; })) return rounded;
        return Where(g_.Bools(nominal, {n}), rounded, x);
    }

    const Network& net_;
    const IoRecord& io_;
    OnnxGraph g_;
};

}  // namespace

void OnnxBuildNetworkGraph(const Network& net, onnx::GraphProto& graph, int realType)
{
    NetworkGraph(net, graph, realType).Build();
}
