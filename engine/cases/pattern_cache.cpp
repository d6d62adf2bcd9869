/*
 * Turns the cases of a pattern set into rows of unit values and installs an accessor that finds a
 * row by case number. A build tries three ways in turn: the set's own rows when conversion would
 * change nothing, a block with one row per case, and a single row remade at each visit. The
 * buffers, row length and first case are shared state, so one cache exists at a time and a new
 * build drops the last. The weight helpers at the end walk the network's layers and use none of
 * that state.
 */
#include "engine/cases/pattern_cache.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "engine/cases/case_pipeline.h"
#include "engine/core/report.h"
#include "engine/numerics/column_kernels.h"
#include "engine/training/train_arrays.h"
#include "engine/training/training_params.h"

CaseRowAccessor gCaseRowAccessor = nullptr;
std::vector<double> gPatternCache;
std::vector<double> gCaseBuffer;

namespace {

int gRowLength = 0;  // doubles per cached row
int gFirstRow = 0;   // the case of the first cached row (the lead)

int InputRowLength(const IoRecord& io) { return io.inputUnits * io.steps; }

bool IdentityVariable(const IoRecord& io, int v)
{
    return io.ConversionOf(v) != kConvTwoState && io.shift[v] == 0.0 && io.scale[v] == 1.0;
}

bool NoMissingInFirst(const PatternSet& set, int r)
{
    for (int c = 0; c < set.cases; ++c) {
        const std::vector<double>& row = set.rows[c];
        // A row shorter than r rules out raw use, since callers would read past its end.
        if (static_cast<int>(row.size()) < r) return false;
        if (KernelRowHolds(row.data(), r, kMissingValue)) return false;
    }
    return true;
}

bool FirstFlagged(const std::vector<int>& flags, int from, int count)
{
    for (int v = from; v < from + count; ++v)
        if (v >= static_cast<int>(flags.size()) || !flags[v]) return false;
    return true;
}

bool PlainWindow(const IoRecord& io)
{
    // Under these conditions column v of a case is also unit v of its row, with no other case
    // mixed in.
    return io.inputNormalisation == &gVecNormTable[kVecNormNone] && io.steps == 1 && io.lookahead == 0 &&
           io.inputUnits == io.inputs && io.outputUnits == io.outputs;
}

// The set's own rows serve when the conversion of every variable used is the
// identity and the set's columns are the network's inputs then outputs.
bool RawRowsServe(const IoRecord& io, const PatternSet& set)
{
    if (!PlainWindow(io)) return false;
    if (set.variables != io.inputs + io.outputs || set.inputs != io.inputs || set.outputs != io.outputs) return false;
    if (!FirstFlagged(set.inputFlags, 0, io.inputs) || !FirstFlagged(set.outputFlags, io.inputs, io.outputs))
        return false;
    const int r = io.inputs + io.outputs;
    for (int v = 0; v < r; ++v)
        if (!IdentityVariable(io, v)) return false;
    return NoMissingInFirst(set, r);
}

bool RawInputRowsServe(const IoRecord& io, const PatternSet& set)
{
    if (!PlainWindow(io)) return false;
    for (int v = 0; v < io.inputs + io.outputs; ++v)
        if (io.shift[v] != 0.0 || io.scale[v] != 1.0) return false;
    if (!FirstFlagged(set.inputFlags, 0, io.inputs)) return false;
    for (int v = 0; v < io.inputs; ++v)
        if (io.ConversionOf(v) == kConvTwoState) return false;
    // Only the inputs are searched, so a missing target does not prevent raw use here.
    return NoMissingInFirst(set, io.inputs);
}

using GatherFn = int (*)(const PatternSet&, int, double*, const IoRecord&);
using EncodeFn = void (*)(const double*, double*, const IoRecord&);

void EncodeAllRows(const IoRecord& io, PatternSet& set, GatherFn gather, EncodeFn encode)
{
    for (int c = gFirstRow; c < set.cases; ++c) {
        double* row = gPatternCache.data() + static_cast<std::size_t>(c - gFirstRow) * gRowLength;
        // A case that cannot be gathered keeps the zeros its row was filled with, so later rows
        // stay at their computed offsets.
        if (gather(set, c, gCaseBuffer.data(), io)) encode(gCaseBuffer.data(), row, io);
    }
}

int Build(IoRecord& io, PatternSet& set, bool supervised)
{
    // Dropping the old cache first frees its memory for the new one and leaves no stale accessor
    // if the build fails.
    PatCacheFree();
    const int r = InputRowLength(io) + (supervised ? io.outputUnits : 0);
    if (supervised ? RawRowsServe(io, set) : RawInputRowsServe(io, set)) {
        gCaseRowAccessor = &PatRawRow;
        return 1;
    }
    // Large enough for both the gathered values and the coded row: 2 inputs over 2 steps with 1
    // output gather 5 values, while 4 input units and 1 output unit make a row of 9, so 9 is
    // taken.
    const std::size_t work =
        std::max<std::size_t>(static_cast<std::size_t>(io.inputs) * io.steps + io.outputs, static_cast<std::size_t>(r));
    try {
        gCaseBuffer.assign(work, 0.0);
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return 0;
    }
    gRowLength = r;
    // Clamped to 0..cases so the row count below cannot go negative: a lead of 3 in 10 cases
    // leaves 7 rows, a lead of 12 leaves none.
    gFirstRow = std::min(std::max(io.Lead(), 0), set.cases);
    const GatherFn gather = supervised ? &CaseGatherLagged : &CaseGatherLaggedInputs;
    const EncodeFn encode = supervised ? &CaseEncodeAll : &CaseEncodeInputs;
    try {
        gPatternCache.assign(static_cast<std::size_t>(set.cases - gFirstRow) * static_cast<std::size_t>(r), 0.0);
        gCaseRowAccessor = supervised ? &PatCacheRow : &PatInputCacheRow;
        EncodeAllRows(io, set, gather, encode);
        return 1;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Not enough memory for a row per case: one row, made at each visit.
    try {
        // The swap gives back any large block already held; assign alone would keep its capacity.
        std::vector<double>().swap(gPatternCache);
        gPatternCache.assign(static_cast<std::size_t>(r), 0.0);
    } catch (const std::bad_alloc&) {
        PatCacheFree();
        ShowFatalMsg(20);
        return 0;
    }
    // Replaces the full-cache accessor, which may already be installed when the first attempt
    // fails.
    gCaseRowAccessor = supervised ? &PatCacheRowOnDemand : &PatInputRowOnDemand;
    return 1;
}

}  // namespace

int PatCacheBuild(IoRecord* io, PatternSet* set) { return Build(*io, *set, true); }
int PatInputCacheBuild(IoRecord* io, PatternSet* set) { return Build(*io, *set, false); }

void PatCacheFree()
{
    // Swapping with an empty vector releases the storage, which clear() would keep; row pointers
    // handed out earlier are invalid from here on.
    std::vector<double>().swap(gPatternCache);
    std::vector<double>().swap(gCaseBuffer);
    gCaseRowAccessor = nullptr;
    gRowLength = 0;
    gFirstRow = 0;
}

// Points into the set itself, so writing through it changes the case.
double* PatRawRow(const IoRecord*, PatternSet* set, int c) { return set->rows[c].data(); }

double* PatCacheRow(const IoRecord*, PatternSet*, int c)
{
    if (c < gFirstRow) return nullptr;  // the warm-up window has no rows
    // With gFirstRow 3 and rows of 5 values, case 4 starts at offset 5.
    return gPatternCache.data() + static_cast<std::size_t>(c - gFirstRow) * gRowLength;
}

double* PatInputCacheRow(const IoRecord* io, PatternSet* set, int c) { return PatCacheRow(io, set, c); }

double* PatCacheRowOnDemand(const IoRecord* io, PatternSet* set, int c)
{
    // Every case shares the one row, so a returned pointer holds its case only until the next
    // call; null means the case could not be gathered.
    if (!CaseGatherLagged(*set, c, gCaseBuffer.data(), *io)) return nullptr;
    CaseEncodeAll(gCaseBuffer.data(), gPatternCache.data(), *io);
    return gPatternCache.data();
}

double* PatInputRowOnDemand(const IoRecord* io, PatternSet* set, int c)
{
    if (!CaseGatherLaggedInputs(*set, c, gCaseBuffer.data(), *io)) return nullptr;
    CaseEncodeInputs(gCaseBuffer.data(), gPatternCache.data(), *io);
    return gPatternCache.data();
}

int NetWeightCount(const Network* net)
{
    int count = 0;
    // The extra 1 is each unit's threshold: layers of 3, 4 and 2 units give 4 x 4 + 2 x 5 = 26.
    for (int l = 1; l < net->LayerCount(); ++l) count += net->layers[l].units * (net->layers[l - 1].units + 1);
    return count;
}

void NetLocateUnit(const Network* net, int index, int* layer, int* unit)
{
    for (int l = 0; l < net->LayerCount(); ++l) {
        if (index < net->layers[l].units) {
            *layer = l;
            *unit = index;
            return;
        }
        // What remains counts from the next layer's first unit: in layers of 3, 4 and 2 units,
        // index 5 becomes 2, which is unit 2 of layer 1.
        index -= net->layers[l].units;
    }
    *layer = 0;
    *unit = 0;
}

namespace {

// Calls f(l, j, i, w) for every decayed weight: from the layer before, into
// every layer from 1 whose PSP is Linear.
template <class F>
void ForEachDecayedWeight(const Network& net, F&& f)
{
    for (int l = 1; l < net.LayerCount(); ++l) {
        const Layer& layer = net.layers[l];
        if (layer.psp != &gPspTable[kPspLinear]) continue;
        const LayerConnection& conn = layer.connections[l - 1];
        if (!conn.Connected()) continue;
        for (int j = 0; j < layer.units; ++j) {
            const double* w = conn.Row(j);
            for (int i = 0; i < conn.sourceUnits; ++i) f(l, j, i, w[i]);
        }
    }
}

}  // namespace

double WeightDecayTerm(double w, double lambda, double s)
{
    const double d = std::fabs(w) < 3e-8 ? s : w * w + s;
    // The derivative of lambda x w^2 / (s + w^2): w = 1, lambda = 0.5 and s = 1 give 1 / 4 = 0.25.
    return 2.0 * lambda * s * w / (d * d);
}

double NetWeightDecayPenalty(const Network* net)
{
    const double lambda = gWeigendLambda;
    if (lambda == 0.0) return 0.0;
    const double s = gWeigendScale;
    double sum = 0.0;
    // Each term levels off towards 1 for weights large against s, and is one half where w^2 equals
    // s.
    ForEachDecayedWeight(*net, [&](int, int, int, double w) { sum += w * w / (s + w * w); });
    return lambda * sum;
}

void NetWeightDecayGradient(const Network* net)
{
    const double lambda = gWeigendLambda;
    if (lambda == 0.0 || gGradient.Empty()) return;
    // Without a current pattern set n is 0 and the gradient keeps its values; otherwise the term
    // is added on top, so a second call would count the decay twice.
    const int n = gCurrentPatternSet ? gCurrentPatternSet->training : 0;
    const double s = gWeigendScale;
    ForEachDecayedWeight(
        *net, [&](int l, int j, int i, double w) { gGradient.Row(l, j)[i] += n * WeightDecayTerm(w, lambda, s); });
}
