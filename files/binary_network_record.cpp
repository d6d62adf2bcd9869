/*
 * Stores one network as an unlabelled run of blocks and arrays and rebuilds it from them: type and
 * error function, conversion record, then layers, connection matrix and weights. Both directions
 * share the position of the current binary file, so each read must mirror its write in order and
 * length. The writers hand a success value down the chain and stop at the first failure. The
 * readers check a value before using it, and a failed check ends in ReadGuarded, which drops the
 * half-built network and reports.
 */
#include "files/binary_network_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "engine/core/bin_file.h"
#include "engine/core/report.h"
#include "engine/network/lag_bounds.h"
#include "engine/network/net_types.h"
#include "files/binary_file_support.h"
#include "files/netbank_file.h"
#include "files/network_checks.h"

namespace {

// Connection codes of the record's matrix.
enum ConnectionCode { kNoConnection = 0, kFixedWeights = 1, kTrainableWeights = 2 };

int ConnectionCodeOf(const LayerConnection& conn)
{
    if (!conn.Connected()) return kNoConnection;
    return conn.fixed ? kFixedWeights : kTrainableWeights;
}

// A table index as the record stores it: a function outside its table is
// stored as the table's length, which no reader accepts.
template <class Entry, std::size_t N>
std::int32_t StoredIndex(const Entry (&table)[N], const Entry* entry)
{
    const int index = TableIndexOf(table, entry);
    return index < 0 ? static_cast<std::int32_t>(N) : index;
}

int WriteStringArrayOf(const std::vector<std::string>& texts) { return BinWriteStringArray(texts); }

// Arrays go out without their lengths, so ReadConversionRecord has to work each one out from the
// counts in the leading block. A new field needs a free word or a place in the sequence here and
// the same place there.
int WriteConversionRecord(const IoRecord& io)
{
    BinBlock b = NewBinBlock();
    b[0] = io.inputs;
    b[1] = io.outputs;
    b[2] = io.inputUnits;
    b[3] = io.outputUnits;
    b[4] = io.classifyBy;
    b[5] = io.steps;
    b[6] = io.lookahead;
    b[7] = StoredIndex(gVecNormTable, io.inputNormalisation);
    b[8] = StoredIndex(gVecNormTable, io.outputNormalisation);
    const double thresholds[2] = {io.accept, io.reject};
    int ok = BinWriteBlock(b) && BinWriteDoubles(thresholds, 2);
    // The reader takes inputs + outputs as this number, and each of the six arrays must hold at
    // least that many values.
    const int nv = io.Variables();
    for (const std::vector<double>* values :
         {&io.conversion, &io.missingPolicy, &io.parameter1, &io.parameter2, &io.shift, &io.scale})
        ok = ok && BinWriteDoubles(values->data(), nv);
    // The vector's own size is used here, while the reader expects inputUnits + outputUnits
    // values, so the two must agree or all later items shift.
    ok = ok && BinWriteDoubles(io.substitutes.data(), static_cast<int>(io.substitutes.size()));
    ok = ok && WriteStringArrayOf(io.names);
    // The counts precede the lists because they tell the reader which lists exist: counts of 0, 3,
    // 0 are followed by a single array of three strings.
    std::vector<std::int32_t> counts(static_cast<std::size_t>(nv));
    for (int v = 0; v < nv; ++v) counts[v] = io.NominalCount(v);
    ok = ok && BinWriteInts(counts.data(), nv);
    for (int v = 0; v < nv && ok; ++v)
        if (counts[v] > 0) ok = WriteStringArrayOf(io.nominalValues[v]);
    return ok;
}

int WriteLayers(const Network& net)
{
    const int count = net.LayerCount();
    BinBlock c = NewBinBlock();
    c[0] = count;
    int ok = BinWriteBlock(c);
    for (int l = 0; l < count && ok; ++l) {
        const Layer& layer = net.layers[l];
        BinBlock b = NewBinBlock();
        b[0] = layer.units;
        b[1] = layer.width;
        b[2] = StoredIndex(gActivationTable, layer.activation);
        b[3] = StoredIndex(gPspTable, layer.psp);
        ok = BinWriteBlock(b) && BinWriteDoubles(layer.thresholds.data(), layer.units) &&
             BinWriteDoubles(layer.classLabels.data(), layer.units) && WriteStringArrayOf(layer.unitNames);
    }
    // Row i is the receiving layer and column j the source layer. With three layers, the link into
    // layer 2 from layer 1 is item 2 * 3 + 1 = 7. Each layer must have a connection entry for
    // every layer, linked or not.
    std::vector<std::int32_t> matrix(static_cast<std::size_t>(count) * count);
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
            matrix[static_cast<std::size_t>(i) * count + j] = ConnectionCodeOf(net.layers[i].connections[j]);
    ok = ok && BinWriteInts(matrix.data(), count * count);
    // Weights follow in the matrix's row order, for connected pairs only and with no lengths. The
    // reader finds which blocks are there from the matrix and their sizes from the units of the
    // two layers.
    for (int i = 0; i < count && ok; ++i)
        for (int j = 0; j < count && ok; ++j) {
            const LayerConnection& conn = net.layers[i].connections[j];
            if (conn.Connected()) ok = BinWriteDoubles(conn.weights.data(), static_cast<int>(conn.weights.size()));
        }
    return ok;
}

// The caller's buffer must already have room for n values. The test is made on the 64-bit count,
// before it is narrowed to int.
void ReadInts(std::int32_t* values, std::int64_t n)
{
    BinRequire(BinCanHold(n, 4) && BinReadInts(values, static_cast<int>(n)));
}

// The test comes before assign, so a damaged count is refused instead of causing a huge
// allocation.
void ReadDoubles(std::vector<double>& values, std::int64_t n)
{
    BinRequire(BinCanHold(n, 8));
    values.assign(static_cast<std::size_t>(n), 0.0);
    BinReadFiniteDoubles(values.data(), static_cast<int>(n));
}

void ReadStrings(std::vector<std::string>& texts, std::int64_t n)
{
    BinRequire(BinCanHold(n, 4) && BinReadStringArray(texts, static_cast<int>(n)));
}

BinBlock ReadBlock()
{
    BinBlock block;
    BinRequire(BinReadBlock(block));
    return block;
}

// A count of items the rest of the file must hold, each at least `width` bytes.
int Count(std::int32_t n, std::int64_t width, int least)
{
    // The lower bound also turns away negative counts, so callers can use the result as a size. A
    // least of 1 makes zero an error too, as for steps, layers and units.
    BinRequire(n >= least && BinCanHold(n, width));
    return n;
}

// A table index stored as a double (the per-variable arrays): a whole number
// inside the table.
bool WholeIndex(double value, int count) { return value >= 0.0 && value < count && value == std::floor(value); }

void ReadConversionRecord(IoRecord& io)
{
    const BinBlock b = ReadBlock();
    io.inputs = Count(b[0], 8, 0);
    io.outputs = Count(b[1], 8, 0);
    io.inputUnits = Count(b[2], 8, 0);
    io.outputUnits = Count(b[3], 8, 0);
    BinRequire(b[4] == 0 || b[4] == 1);
    io.classifyBy = b[4];
    io.steps = Count(b[5], 8, 1);
    // This needs steps to be known as at least 1, so it follows the check of that word.
    BinRequire(LagFits(io.steps, b[6]));
    io.lookahead = b[6];
    io.inputNormalisation = InputVecNormAt(b[7]);
    io.outputNormalisation = OutputVecNormAt(b[8]);
    BinRequire(io.inputNormalisation && io.outputNormalisation);
    std::vector<double> thresholds;
    ReadDoubles(thresholds, 2);
    io.accept = thresholds[0];
    io.reject = thresholds[1];

    // The sums are made in 64 bits because two large 32-bit counts could overflow an int. With nv
    // = 3 and nu = 5 the check below asks for 6 * 3 + 5 = 23 doubles, or 184 bytes.
    const std::int64_t nv = static_cast<std::int64_t>(io.inputs) + io.outputs;
    const std::int64_t nu = static_cast<std::int64_t>(io.inputUnits) + io.outputUnits;
    // Six arrays of nv doubles and nu substitutes follow.
    BinRequire(nv >= 1 && nu >= 1 && BinCanHold(6 * nv + nu, 8));
    for (std::vector<double>* values :
         {&io.conversion, &io.missingPolicy, &io.parameter1, &io.parameter2, &io.shift, &io.scale})
        ReadDoubles(*values, nv);
    // Inputs come first in the per-variable arrays. With 2 inputs and 1 output, variables 0 and 1
    // are held against the input conversions and variable 2 against the output conversions.
    // Fractions such as 1.5 are refused.
    for (std::int64_t v = 0; v < nv; ++v) {
        BinRequire(WholeIndex(io.conversion[v], v < io.inputs ? kInputConversionCount : kOutputConversionCount));
        BinRequire(WholeIndex(io.missingPolicy[v], kMissingPolicyCount));
    }
    ReadDoubles(io.substitutes, nu);
    ReadStrings(io.names, nv);
    std::vector<std::int32_t> counts(static_cast<std::size_t>(nv));
    ReadInts(counts.data(), nv);
    io.nominalValues.assign(static_cast<std::size_t>(nv), {});
    for (std::int64_t v = 0; v < nv; ++v) {
        BinRequire(counts[v] >= 0);
        if (counts[v] > 0) ReadStrings(io.nominalValues[v], counts[v]);
    }
}

// Works in stages: the layers, the matrix, a count of the weights it asks for, the sizing of the
// blocks, and last the weights themselves. Later stages use the unit counts of all layers, so the
// stages can't be merged into one loop.
void ReadLayers(Network& net)
{
    // A layer is reckoned at 128 bytes or more, so a count of 10 needs at least 1280 bytes still
    // to come.
    const int count = Count(ReadBlock()[0], 4 * 32, 1);
    // Each layer has a record of every source layer: the connection matrix
    // of count x count codes must be in the file before they are made.
    BinRequire(BinCanHold(static_cast<std::int64_t>(count) * count, 4));
    net.layers.assign(count, Layer{});
    for (int l = 0; l < count; ++l) {
        const BinBlock b = ReadBlock();
        const int units = Count(b[0], 8, 1);
        // A width below 1 is refused, but one that is too large is only cut down: 12 for a layer
        // of 8 units becomes 8.
        BinRequire(b[1] >= 1);
        Layer& layer = net.layers[l];
        layer.activation = ActivationAt(b[2]);
        layer.psp = PspAt(b[3]);
        BinRequire(layer.activation && layer.psp);
        // Two arrays of doubles and the name lengths follow.
        BinRequire(BinCanHold(static_cast<std::int64_t>(units) * 2 + units / 2, 8));
        // As in the text file: a grid row shows no more units than the layer has.
        LayerSetUnits(layer, units, std::min(b[1], units), count);
        // These reads take at least 20 bytes a unit, two doubles and a 4-byte name length. For 8
        // units the check above therefore asks for 8 * 2 + 8 / 2 = 20 doubles, or 160 bytes.
        ReadDoubles(layer.thresholds, units);
        ReadDoubles(layer.classLabels, units);
        ReadStrings(layer.unitNames, units);
    }
    std::vector<std::int32_t> matrix;
    // The same test as before the layers, made again because they have since used up part of the
    // file.
    BinRequire(BinCanHold(static_cast<std::int64_t>(count) * count, 4));
    matrix.resize(static_cast<std::size_t>(count) * count);
    ReadInts(matrix.data(), static_cast<std::int64_t>(count) * count);
    // Every weight row the matrix asks for must be in the rest of the file
    // before any of them is sized.
    std::int64_t weights = 0;
    // Nothing is sized in this pass. A source of 4 units feeding a layer of 3 adds 12 weights, or
    // 96 bytes. Testing after each addition stops the sum as soon as it passes what the file can
    // hold.
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) {
            const std::int32_t code = matrix[static_cast<std::size_t>(i) * count + j];
            BinRequire(code >= kNoConnection && code <= kTrainableWeights);
            if (code != kNoConnection) weights += static_cast<std::int64_t>(net.layers[j].units) * net.layers[i].units;
            BinRequire(BinCanHold(weights, 8));
        }
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) {
            const std::int32_t code = matrix[static_cast<std::size_t>(i) * count + j];
            if (code == kNoConnection) continue;
            LayerConnection& conn = net.layers[i].connections[j];
            ConnSetBlock(conn, net.layers[j].units, net.layers[i].units);
            conn.fixed = code == kFixedWeights ? 1 : 0;
        }
    // The blocks now have their sizes, so weights.size() is the length to read. The loops must run
    // in the same order as those in WriteLayers.
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) {
            LayerConnection& conn = net.layers[i].connections[j];
            if (conn.Connected()) BinReadFiniteDoubles(conn.weights.data(), static_cast<int>(conn.weights.size()));
        }
}

// The record from its counts on (block B onwards), for a network whose type
// and error function are set.
void ReadRecordBody(Network& net)
{
    // The two checks take the whole network, so both parts must be read first. The output delta is
    // selected last, on a network that has passed them.
    ReadConversionRecord(net.io);
    ReadLayers(net);
    BinRequire(NetCheckConnections(net).fault == NetFault::kNone);
    BinRequire(NetCheckConversion(net).fault == NetFault::kNone);
    NetSelectOutputDelta(net);
}

// Shared by both file forms, which keep these two values in different words. The type is tested
// before it is stored in the network.
void SetTypeAndError(Network& net, std::int32_t type, std::int32_t error)
{
    BinRequire(type >= 0 && type < kNetTypeCount);
    net.type = type;
    const ErrorEntry* entry = ErrorAt(error);
    BinRequire(entry != nullptr);
    NetSetErrorFunction(net, entry);
}

// Runs a reader; the network, or null after message 323 or 20.
template <class Read>
std::unique_ptr<Network> ReadGuarded(Read read)
{
    // The network belongs to the try block, so an exception from any depth of the reader destroys
    // it before the message is shown.
    try {
        auto net = std::make_unique<Network>();
        read(*net);
        return net;
    } catch (const BinDamaged&) {
        ShowErrorMsg(323);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
    }
    return nullptr;
}

}  // namespace

int NetWriteBinary(const Network* net)
{
    if (!net) return 1;
    try {
        BinBlock a = NewBinBlock();
        a[0] = net->type;
        a[1] = StoredIndex(gErrorTable, net->errorFunction);
        return BinWriteBlock(a) && WriteConversionRecord(net->io) && WriteLayers(*net);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
}

std::unique_ptr<Network> NetReadBinary(std::int64_t offset)
{
    return ReadGuarded([offset](Network& net) {
        // The seek is made inside the guarded reader, so a bad offset is reported in the same way
        // as a damaged record.
        BinRequire(BinSeek(offset));
        const BinBlock a = ReadBlock();
        SetTypeAndError(net, a[0], a[1]);
        ReadRecordBody(net);
    });
}

std::unique_ptr<Network> NetReadBinaryFileOld(const std::string& fileName)
{
    if (!BinOpenRead(fileName)) {
        ShowErrorMsg(90);
        return nullptr;
    }
    BinBlock header;
    std::unique_ptr<Network> net;
    // The order matters: the version word means something only once the magic words match.
    // Versions up to kNetbankVersion are accepted.
    if (!BinReadBlock(header)) ShowErrorMsg(323);
    else if (!NetbankMagicMatches(header)) ShowErrorMsg(110);
    else if (header[4] > kNetbankVersion) ShowErrorMsg(111);
    else
        net = ReadGuarded([&header](Network& n) {
            SetTypeAndError(n, header[5], header[6]);
            ReadRecordBody(n);
        });
    // Reached from every branch above, since ReadGuarded turns damage and lack of memory into a
    // null result.
    BinClose();
    return net;
}

void DumpNetworkDescription(const Network& net)
{
    std::printf("Network description\n");
    std::printf("No layers: %d\n", net.LayerCount());
    // Starts at 1 because each layer is listed with the weights from the layer before it.
    // Connections that skip a layer are not shown, and values are rounded to six significant
    // digits.
    for (int l = 1; l < net.LayerCount(); ++l) {
        const Layer& layer = net.layers[l];
        std::printf("\nThresholds:\t");
        for (double t : layer.thresholds) std::printf("%lg\t", t);
        std::printf("\nWeights:\t");
        for (double w : layer.connections[l - 1].weights) std::printf("%lg\t", w);
    }
    std::printf("\n");
}
