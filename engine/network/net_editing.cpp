/*
 * Changes the shape of a network that already holds weights, by turning a position among variables
 * or units into matching changes of lists, weight blocks and counts. Edits of variables first work
 * out unit ranges from the conversion record, then change the record, and last pass the ranges to
 * ResizeLayer, which keeps a layer's unit lists, weight rows and weight columns in step. The
 * record counts units for one time step while layer 0 holds them times `steps`, so input ranges
 * are multiplied on the way. Pruning scans weights and then calls the ordinary edits with a count
 * of -1.
 */
#include "engine/network/net_editing.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/hooks.h"
#include "engine/core/report.h"
#include "engine/core/vector_edit.h"
#include "engine/training/training_driver.h"

namespace {

// The function is recognised by its address, so a layer's psp has to point into gPspTable itself;
// a copy of the table entry would not match.
bool IsRadial(const Layer& layer) { return layer.psp == &gPspTable[kPspRadial]; }
bool IsDotProduct(const Layer& layer) { return layer.psp == &gPspTable[kPspLinear]; }

// The trainers' work arrays and the best copy are shaped like the network,
// and the next run must take the start path of an untrained network.
void EndTrainingForEdit(const Network* net)
{
    // Networks other than the current one pass through untouched, so NetDeleteLayer can call this
    // for whatever network it was given.
    if (!net || net != gCurrentNetwork.get()) return;
    TrnEndAlgorithm(gCurrentNetwork.get());
    gEpochCount = 0;
}

// Accepts p equal to the unit count for an insertion, which appends. For a deletion p - n is the
// end of the range: with 5 units, p = 3 and n = -2 end at 5 and leave 3 units, so the call is
// allowed, while p = 4 and n = -2 end at 6 and are refused.
bool UnitRangeValid(const std::vector<Layer>& layers, int l, int p, int n)
{
    if (l < 0 || l >= static_cast<int>(layers.size())) return false;
    const int units = layers[l].units;
    if (n >= 0) return p >= 0 && p <= units;
    // A layer keeps at least one unit: a block of 0 source units would read
    // as no connection at all.
    return p >= 0 && p - n <= units && units + n >= 1;
}

// Columns p .. p+n-1 of every row become n zeros (n > 0) or are removed (n < 0).
void ResizeColumns(LayerConnection& conn, int p, int n)
{
    // Weights are stored row by row, so a new row length moves every later row and the block is
    // rebuilt rather than edited in place. With 3 columns, p = 1 and n = -1, column 0 is copied,
    // column 2 lands at index 1 and the new row length is 2. The caller guarantees that the range
    // lies within the old columns.
    const int oldCols = conn.sourceUnits;
    const int newCols = oldCols + n;
    std::vector<double> resized(static_cast<std::size_t>(conn.destinationUnits) * newCols, 0.0);
    for (int j = 0; j < conn.destinationUnits; ++j) {
        const double* from = conn.Row(j);
        double* to = resized.data() + static_cast<std::size_t>(j) * newCols;
        if (n > 0) {
            std::copy(from, from + p, to);
            std::copy(from + p, from + oldCols, to + p + n);
        } else {
            std::copy(from, from + p, to);
            std::copy(from + p - n, from + oldCols, to + p);
        }
    }
    conn.weights.swap(resized);
    conn.sourceUnits = newCols;
}

// Inserts (n > 0) or deletes (-n) units of layer l at p in a layer array,
// with the weight rows into the layer and the weight columns out of it.
// Throws std::bad_alloc; the caller works on a copy.
void ResizeLayer(std::vector<Layer>& layers, int l, int p, int n)
{
    // No range is checked here: p and n must already fit the layer. The conversion record is not
    // touched either, so callers that resize the first or last layer have to bring its counts into
    // line themselves.
    if (n == 0) return;
    Layer& layer = layers[l];
    const int count = static_cast<int>(layers.size());
    if (n > 0) {
        InsertAt(layer.classLabels, p, n, 0.0);
        InsertAt(layer.unitNames, p, n, std::string());
        InsertAt(layer.outputs, p, n, 0.0);
        InsertAt(layer.thresholds, p, n, IsRadial(layer) ? 1.0 : 0.0);
    } else {
        EraseAt(layer.classLabels, p, -n);
        EraseAt(layer.unitNames, p, -n);
        EraseAt(layer.outputs, p, -n);
        EraseAt(layer.thresholds, p, -n);
    }
    // Rows first (with the old row length), then columns, so that a block
    // from the layer into itself gets both.
    for (LayerConnection& conn : layer.connections) {
        if (!conn.Connected()) continue;
        // One destination unit owns one row of sourceUnits weights, so unit p starts at p times
        // that length. Inserting 1 unit at p = 2 with 3 source units puts 3 zeros at index 6.
        const std::size_t stride = conn.sourceUnits;
        auto at = conn.weights.begin() + static_cast<std::ptrdiff_t>(p * stride);
        if (n > 0) conn.weights.insert(at, n * stride, 0.0);
        else conn.weights.erase(at, at + static_cast<std::ptrdiff_t>(-n * stride));
        // Must be up to date before the column pass, because ResizeColumns takes its number of
        // rows from it when a layer feeds itself.
        conn.destinationUnits += n;
    }
    // Entry l of a layer's connections is the block coming from layer l. Lists may be shorter than
    // the layer count, hence the size test before the entry is used.
    for (int d = 0; d < count; ++d) {
        if (static_cast<int>(layers[d].connections.size()) <= l) continue;
        LayerConnection& conn = layers[d].connections[l];
        if (conn.Connected()) ResizeColumns(conn, p, n);
    }
    layer.units += n;
}

// What a variable gets when it is made without a pattern set to learn from.
struct NewVariable {
    int conversion;
};

// Keeps the per-variable lists equal in length. Substitutes are held per unit and not per
// variable, so they and the variable and unit counts are left to the caller. Scale 1 and shift 0
// leave a value unchanged, and an empty nominal list marks the variable as numeric.
void InsertVariables(IoRecord& io, int at, int n, NewVariable fresh)
{
    InsertAt(io.scale, at, n, 1.0);
    InsertAt(io.shift, at, n, 0.0);
    InsertAt(io.conversion, at, n, static_cast<double>(fresh.conversion));
    InsertAt(io.missingPolicy, at, n, 0.0);
    InsertAt(io.parameter1, at, n, 0.0);
    InsertAt(io.parameter2, at, n, 1.0);
    InsertAt(io.names, at, n, std::string());
    InsertAt(io.nominalValues, at, n, std::vector<std::string>());
}

// Like InsertVariables, this leaves substitutes and counts alone. Unit ranges that depend on the
// erased variables have to be computed before the call.
void EraseVariables(IoRecord& io, int at, int n)
{
    EraseAt(io.scale, at, n);
    EraseAt(io.shift, at, n);
    EraseAt(io.conversion, at, n);
    EraseAt(io.missingPolicy, at, n);
    EraseAt(io.parameter1, at, n);
    EraseAt(io.parameter2, at, n);
    EraseAt(io.names, at, n);
    EraseAt(io.nominalValues, at, n);
}

// The one-step units of variables from .. to-1.
int UnitsOf(const IoRecord& io, int from, int to)
{
    // An empty range gives 0. The result is not multiplied by the time steps, so it fits the
    // substitutes and the output layer directly, but layer 0 only after multiplying by io.steps.
    int units = 0;
    for (int v = from; v < to; ++v) units += io.VariableUnits(v);
    return units;
}

// The record's variables on one side replaced by `count` numeric variables
// with conversion None, one unit each: what a layer that lost its variables
// gets in their place.
void ReplaceSideWithPlainVariables(IoRecord& io, bool inputs, int count)
{
    if (inputs) {
        EraseVariables(io, 0, io.inputs);
        InsertVariables(io, 0, count, {kConvNone});
        // Input substitutes come first in the list, so this range ends where those of the outputs
        // begin. It needs the old inputUnits, which is overwritten just below.
        EraseAt(io.substitutes, 0, io.inputUnits);
        InsertAt(io.substitutes, 0, count, 0.0);
        io.inputs = io.inputUnits = count;
        io.inputNormalisation = &gVecNormTable[kVecNormNone];
        // The count passed in is the full size of the new input layer, so there must be a single
        // step for inputUnits times steps to equal that size.
        io.steps = 1;
        io.lookahead = 0;
    } else {
        EraseVariables(io, io.inputs, io.outputs);
        InsertVariables(io, io.inputs, count, {kConvNone});
        // Cutting the list to the input units drops the old output substitutes before the new ones
        // are appended.
        io.substitutes.resize(io.inputUnits);
        InsertAt(io.substitutes, io.inputUnits, count, 0.0);
        io.outputs = io.outputUnits = count;
        io.outputNormalisation = &gVecNormTable[kVecNormNone];
    }
}

int FailForMemory()
{
    ReportOutOfMemory();
    return 0;
}

// Runs an edit on copies of the conversion record and the layers and
// installs them only when it finished, so that running out of memory half
// way leaves the network as it was. 0 after message 20 (an error box, or
// the fatal box when `fatal`).
template <class Edit>
int EditOnCopies(Network& net, bool fatal, Edit edit)
{
    // The edit sees only the copies, and the network is assigned after it returns. Only running
    // out of memory is handled here; the edit has to rule out bad positions beforehand.
    try {
        IoRecord io = net.io;
        std::vector<Layer> layers = net.layers;
        edit(io, layers);
        net.io = std::move(io);
        net.layers = std::move(layers);
    } catch (const std::bad_alloc&) {
        if (fatal) return FailForMemory();
        ShowErrorMsg(20);
        return 0;
    }
    return 1;
}

int InsertVariablesInto(Network& net, int position, int n)
{
    const IoRecord& old = net.io;
    if (position < 0 || position > old.Variables()) return 0;
    // A position equal to the input count adds inputs at the end of the input side, not outputs
    // before the first output. With 3 inputs and 1 output, positions 0 to 3 insert inputs and
    // position 4 appends an output.
    const bool outputs = position > old.inputs;
    if (outputs && (net.type == kNetKohonen || net.type == kNetProbabilistic)) {
        ShowErrorMsg(185);
        return 0;
    }
    return EditOnCopies(net, false, [&](IoRecord& io, std::vector<Layer>& layers) {
        // The offsets are taken while the lists still hold the old variables, since `position`
        // refers to the old numbering.
        const int unitsBefore = UnitsOf(io, outputs ? io.inputs : 0, position);
        const int substituteAt = io.SubstituteOffset(position);
        const bool meanSd = outputs && (net.type == kNetRbf || net.type == kNetRegression);
        InsertVariables(io, position, n, {meanSd ? kConvMeanSd : kConvMinimax});
        InsertAt(io.substitutes, substituteAt, n, 0.0);
        if (outputs) {
            io.outputs += n;
            // The new variables are numeric and count one unit each, so n variables add n units.
            io.outputUnits += n;
            ResizeLayer(layers, static_cast<int>(layers.size()) - 1, unitsBefore, n);
        } else {
            io.inputs += n;
            io.inputUnits += n;
            // With 2 steps and two one-unit variables before the position, one new input becomes 2
            // units inserted at unit 4 of layer 0.
            ResizeLayer(layers, 0, io.steps * unitsBefore, io.steps * n);
        }
    });
}

int DeleteVariablesFrom(Network& net, int position, int m)
{
    const IoRecord& old = net.io;
    // The tests for losing a whole side come before the general range test, so a range that starts
    // at 0 and runs too far still gets message 167.
    if (position == 0 && m >= old.inputs) {
        ShowErrorMsg(167);
        return 0;
    }
    if (position <= old.inputs && position + m >= old.Variables()) {
        ShowErrorMsg(168);
        return 0;
    }
    if (position < 0 || position + m > old.Variables()) return 0;
    return EditOnCopies(net, false, [&](IoRecord& io, std::vector<Layer>& layers) {
        // A range may cross from inputs into outputs and is split at the border. With 3 inputs and
        // 2 outputs, position 2 and m = 2 give end 4, inputEnd 3 and outputStart 3: one input and
        // one output go. The max with 0 covers ranges that lie on one side only.
        const int end = position + m;
        const int inputEnd = std::min(end, io.inputs);
        const int outputStart = std::max(position, io.inputs);
        const int deletedInputs = std::max(0, inputEnd - position);
        const int deletedOutputs = std::max(0, end - outputStart);
        const int deletedInputUnits = deletedInputs > 0 ? UnitsOf(io, position, inputEnd) : 0;
        const int deletedOutputUnits = deletedOutputs > 0 ? UnitsOf(io, outputStart, end) : 0;
        const int inputUnitsBefore = UnitsOf(io, 0, std::min(position, io.inputs));
        const int outputUnitsBefore = UnitsOf(io, io.inputs, outputStart);

        // One erase serves both sides because the output substitutes directly follow the input
        // ones. It comes before EraseVariables so that the offset is still that of the old
        // variables.
        EraseAt(io.substitutes, io.SubstituteOffset(position), deletedInputUnits + deletedOutputUnits);
        EraseVariables(io, position, m);
        io.inputs -= deletedInputs;
        io.inputUnits -= deletedInputUnits;
        io.outputs -= deletedOutputs;
        io.outputUnits -= deletedOutputUnits;
        const int last = static_cast<int>(layers.size()) - 1;
        if (deletedInputUnits > 0) ResizeLayer(layers, 0, io.steps * inputUnitsBefore, -io.steps * deletedInputUnits);
        if (deletedOutputUnits > 0) ResizeLayer(layers, last, outputUnitsBefore, -deletedOutputUnits);
    });
}

// The combined network: a's layers, then b's from its layer 1, b's layer 0
// merged into a's output layer; a's inputs and b's outputs.
Network Appended(const Network& a, Network& b)
{
    // With 3 layers each the result has 5: layer 1 of b becomes layer 3, and its block from b's
    // layer 0 moves to index 2, the output layer of a. That index shift of na - 1 is applied to
    // all source layers of b.
    const int na = a.LayerCount(), nb = b.LayerCount();
    const int total = na + nb - 1;
    Network joined;
    joined.type = a.type;
    joined.layers.reserve(total);
    for (int l = 0; l < na; ++l) {
        joined.layers.push_back(a.layers[l]);
        // Pads the list with unconnected entries, so that each layer of the result has an entry
        // for every possible source layer.
        joined.layers.back().connections.resize(total);
    }
    for (int j = 1; j < nb; ++j) {
        Layer layer = b.layers[j];
        std::vector<LayerConnection> connections(total);
        for (int i = 0; i < nb && i < static_cast<int>(layer.connections.size()); ++i)
            connections[na - 1 + i] = std::move(layer.connections[i]);
        layer.connections = std::move(connections);
        joined.layers.push_back(std::move(layer));
    }
    joined.errorFunction = b.errorFunction;
    joined.errorDerivative = b.errorDerivative;

    IoRecord& io = joined.io;
    const IoRecord& ai = a.io;
    const IoRecord& bi = b.io;
    io = ai;
    EraseVariables(io, ai.inputs, ai.outputs);
    io.substitutes.resize(ai.inputUnits);
    auto appendFrom = [&](auto& to, const auto& from) {
        to.insert(to.end(), from.begin() + bi.inputs, from.begin() + bi.Variables());
    };
    appendFrom(io.scale, bi.scale);
    appendFrom(io.shift, bi.shift);
    appendFrom(io.conversion, bi.conversion);
    appendFrom(io.missingPolicy, bi.missingPolicy);
    appendFrom(io.parameter1, bi.parameter1);
    appendFrom(io.parameter2, bi.parameter2);
    appendFrom(io.names, bi.names);
    appendFrom(io.nominalValues, bi.nominalValues);
    io.substitutes.insert(io.substitutes.end(), bi.substitutes.begin() + bi.inputUnits,
                          bi.substitutes.begin() + bi.inputUnits + bi.outputUnits);
    io.outputs = bi.outputs;
    io.outputUnits = bi.outputUnits;
    io.outputNormalisation = bi.outputNormalisation;
    // The classification settings follow the outputs, so they come from b, as do the output
    // conversions.
    io.classifyBy = bi.classifyBy;
    io.accept = bi.accept;
    io.reject = bi.reject;
    NetSelectOutputDelta(joined);
    return joined;
}

// All weights from `count` units of layer `from` starting at `first` into
// layer `into` lie within [-t, t].
bool WeightsNegligible(const Network& net, int into, int from, int first, int count, double t)
{
    // An unconnected block counts as not negligible, so units without weights into that layer are
    // never pruned for it. The limits are inclusive: with t = 0.05, weights 0.03 and -0.05 pass
    // and 0.06 does not.
    const LayerConnection& conn = net.layers[into].connections[from];
    if (!conn.Connected()) return false;
    for (int k = 0; k < conn.destinationUnits; ++k) {
        const double* w = conn.Row(k);
        for (int i = first; i < first + count; ++i)
            if (w[i] < -t || w[i] > t) return false;
    }
    return true;
}

}  // namespace

// Changes layers only. When the first or last layer is resized this way, the caller has to keep
// the conversion record's unit counts in agreement.
int NetInsertUnitsIn(Network& net, int layer, int position, int n)
{
    if (n == 0) return 1;
    if (!UnitRangeValid(net.layers, layer, position, n)) return 0;
    try {
        std::vector<Layer> layers = net.layers;
        ResizeLayer(layers, layer, position, n);
        net.layers = std::move(layers);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int NetInsertUnits(int layer, int position, int n)
{
    if (!gCurrentNetwork) return 0;
    EndTrainingForEdit(gCurrentNetwork.get());
    return NetInsertUnitsIn(*gCurrentNetwork, layer, position, n);
}

int NetInsertInputs(int position, int n)
{
    if (!gCurrentNetwork) {
        ShowErrorMsg(1);
        return 0;
    }
    EndTrainingForEdit(gCurrentNetwork.get());
    if (n == 0) return 1;
    return n > 0 ? InsertVariablesInto(*gCurrentNetwork, position, n)
                 : DeleteVariablesFrom(*gCurrentNetwork, position, -n);
}

int NetAppend(std::unique_ptr<Network> second)
{
    EndTrainingForEdit(gCurrentNetwork.get());
    if (!second) return 0;
    if (!gCurrentNetwork) {
        ShowErrorMsg(1);
        return 0;
    }
    Network& first = *gCurrentNetwork;
    if (first.layers.empty() || second->layers.empty() || first.OutputLayer().units != second->layers[0].units) {
        ShowErrorMsg(50);
        return 0;
    }
    try {
        // The joined network is complete before it is assigned, so a failed allocation leaves the
        // first one whole. The assignment replaces the contents of the current network object, and
        // gCurrentNetwork keeps pointing to it.
        first = Appended(first, *second);
    } catch (const std::bad_alloc&) {
        return FailForMemory();
    }
    return 1;
}

int NetDeleteLayer(Network* net, int layer)
{
    if (!net || layer < 0 || layer >= net->LayerCount() || net->LayerCount() < 2) return 0;
    EndTrainingForEdit(net);
    const int last = net->LayerCount() - 1;
    const int done = EditOnCopies(*net, true, [&](IoRecord& io, std::vector<Layer>& layers) {
        LayerConnection bridge;
        const bool hidden = layer >= 1 && layer < last;
        // The neighbours of a deleted hidden layer get a fresh block between them: removing the
        // middle of 4-3-2 units needs one from 4 to 2. It is sized before the erase, while the
        // layer numbers are still the old ones.
        if (hidden) ConnSetBlock(bridge, layers[layer - 1].units, layers[layer + 1].units);
        layers.erase(layers.begin() + layer);
        // Each remaining layer also loses its entry for the deleted source, otherwise the later
        // entries would refer to the wrong layers.
        for (Layer& other : layers)
            if (static_cast<int>(other.connections.size()) > layer)
                other.connections.erase(other.connections.begin() + layer);
        // After the erase, index `layer` is the layer that used to follow. The bridge replaces any
        // direct block it already had from the layer before.
        if (hidden) layers[layer].connections[layer - 1] = std::move(bridge);
        // Deleting an end layer makes its neighbour the new end, and the old variables no longer
        // match its units. `last` is still the index from before the erase.
        if (layer == 0) ReplaceSideWithPlainVariables(io, true, layers[0].units);
        if (layer == last) ReplaceSideWithPlainVariables(io, false, layers.back().units);
    });
    if (done) NetSelectOutputDelta(*net);
    return done;
}

void NetPruneHiddenUnits(double threshold)
{
    if (!gCurrentNetwork || gCurrentNetwork->LayerCount() < 3) return;
    for (int l = 1; l <= gCurrentNetwork->LayerCount() - 2; ++l) {
        const Network& net = *gCurrentNetwork;
        // The weights into a radial layer are its centres' coordinates: a
        // coordinate near 0 says nothing about the unit's use.
        if (!IsDotProduct(net.layers[l]) || IsRadial(net.layers[l + 1])) continue;
        // Runs from the last unit down, so that a deletion shifts only units already examined.
        for (int j = net.layers[l].units - 1; j >= 0; --j) {
            if (!WeightsNegligible(*gCurrentNetwork, l + 1, l, j, 1, threshold)) continue;
            // Tested ahead of the call, because NetInsertUnits refuses to empty a layer and its 0
            // is taken below to mean lack of memory.
            if (gCurrentNetwork->layers[l].units == 1) return;
            if (!NetInsertUnits(l, j, -1)) {
                ReportOutOfMemory();
                return;
            }
        }
    }
}

void NetPruneInputs(double threshold)
{
    if (!gCurrentNetwork || gCurrentNetwork->LayerCount() < 3) return;
    if (IsRadial(gCurrentNetwork->layers[1])) return;
    for (int v = gCurrentNetwork->io.inputs - 1; v >= 0; --v) {
        const IoRecord& io = gCurrentNetwork->io;
        // For an input variable the substitute offset is the number of one-step units before it.
        // With 3 steps, 2 units before it and 4 of its own, the variable covers 12 units from unit
        // 6, and its weights at every step must be negligible.
        const int first = io.steps * io.SubstituteOffset(v);
        const int count = io.steps * io.VariableUnits(v);
        if (!WeightsNegligible(*gCurrentNetwork, 1, 0, first, count, threshold)) continue;
        // The last input stays, and stopping here avoids message 167 from the deletion.
        if (io.inputs == 1) return;
        // No report is needed on failure, since the deletion shows its own message.
        if (!NetInsertInputs(v, -1)) return;
    }
}

// Relies on the record being half updated: the variable's conversion is new, but inputUnits and
// outputUnits still hold the old totals. Their difference from a fresh count is put down to this
// one variable, so call it after each single change. If a one-unit variable now needs 3 units,
// delta is 2.
void NetResizeIoLayer(int variable)
{
    if (!gCurrentNetwork) return;
    EndTrainingForEdit(gCurrentNetwork.get());
    Network& net = *gCurrentNetwork;
    IoRecord& io = net.io;
    if (variable < 0 || variable >= io.Variables()) return;
    const bool input = variable < io.inputs;
    // A Kohonen output layer is the map, whose size does not follow from the output variable's
    // values.
    if (!input && net.type == kNetKohonen) return;
    const int start = input ? UnitsOf(io, 0, variable) : UnitsOf(io, io.inputs, variable);
    const int units = input ? UnitsOf(io, 0, io.inputs) : UnitsOf(io, io.inputs, io.Variables());
    const int delta = units - (input ? io.inputUnits : io.outputUnits);
    if (delta == 0) return;
    try {
        std::vector<Layer> layers = net.layers;
        std::vector<double> substitutes = io.substitutes;
        // Units are added or removed at the front of the variable's own range, so the units of its
        // neighbours keep their weights and substitutes.
        const int substituteAt = input ? start : io.inputUnits + start;
        if (delta > 0) InsertAt(substitutes, substituteAt, delta, 0.0);
        else EraseAt(substitutes, substituteAt, -delta);
        if (input) ResizeLayer(layers, 0, io.steps * start, io.steps * delta);
        else ResizeLayer(layers, static_cast<int>(layers.size()) - 1, start, delta);
        // The resizing that can run out of memory is finished by now, so layers, substitutes and
        // unit count change together.
        net.layers = std::move(layers);
        io.substitutes = std::move(substitutes);
        (input ? io.inputUnits : io.outputUnits) = units;
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return;
    }
    NotifyChanged(EngineChange::NetworkReplaced);
}
