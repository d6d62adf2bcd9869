// One creator per network type: the common steps in BuildNetwork, the
// type's layer rules in its own function.
#include <new>

#include "engine/core/report.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "engine/network/net_types.h"
#include "engine/training/training_driver.h"

const NetCreatorFn gNetCreatorsByDesignType[kNetCreatorCount] = {
    NetCreateMlp,           NetCreateKohonen,    NetCreateRbf,       NetCreateLinear,
    NetCreateProbabilistic, NetCreateRegression, NetCreateRecurrent,
};

namespace {

int Whole(double x) { return static_cast<int>(x); }
int DesignUnitsOf(int layer) { return Whole(gNewnetLayerUnits[layer]); }

// The network a creator replaces goes with its training state: the work
// arrays of the algorithm that trained it are shaped like it.
void ReleaseCurrentNetwork()
{
    if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
    gCurrentNetwork.reset();
}

// Shows the type's message, leaves no current network and fails.
int Refuse(int message, std::initializer_list<MsgArg> args = {})
{
    ReleaseCurrentNetwork();
    ShowErrorMsg(message, args);
    return 0;
}

// The layer tables are absent only when they could not be allocated.
bool LayerTablesExist()
{
    return gNewnetLayerUnits.size() >= static_cast<std::size_t>(kDesignMaxLayers) &&
           gNewnetLayerWidths.size() >= static_cast<std::size_t>(kDesignMaxLayers);
}

int RefuseWithoutTables()
{
    ReleaseCurrentNetwork();
    ReportOutOfMemory();
    return 0;
}

bool LayerTableHolds(int layerCount) { return layerCount >= 1 && layerCount <= kDesignMaxLayers; }

bool FitsALayer(double x) { return x >= 1.0 && x <= kMaxLayerUnits; }  // false for NaN too

// The rows to be built hold unit counts and widths a layer can take; checked
// before any of them is made an int or sizes anything. 1, or 0 after
// message 133 or 134.
int LayerRowsFit(int layerCount)
{
    for (int l = 0; l < layerCount; ++l) {
        if (!FitsALayer(gNewnetLayerUnits[l])) return Refuse(133);
        if (!FitsALayer(gNewnetLayerWidths[l])) return Refuse(134);
    }
    return 1;
}

// The first layer holds the coded inputs of every step (and, for a simple
// recurrent network, the context units), the last one the coded outputs
// (a Kohonen map excepted, which the user sizes): else the conversion record
// would code more or fewer values than the layers hold. 1, or 0 after
// message 131.
int LayersFitVariables(int type, int layerCount)
{
    int inputUnits = NetDesignInputLayerUnits();
    if (type == kNetRecurrent) inputUnits += DesignUnitsOf(1);
    const int outputUnits = NetDesignOutputLayerUnits();
    const bool outputsFit = type == kNetKohonen || DesignUnitsOf(layerCount - 1) == outputUnits;
    if (DesignUnitsOf(0) == inputUnits && outputsFit) return 1;
    return Refuse(131, {inputUnits, outputUnits});
}

void SetFunctions(Layer& layer, int psp, int activation, double threshold = 0.0)
{
    layer.psp = &gPspTable[psp];
    layer.activation = &gActivationTable[activation];
    layer.thresholds.assign(layer.units, threshold);
}

struct Classification {
    int classifyBy;  // 1 by confidence, 0 by error
    double accept;
    double reject;
};
constexpr Classification kByConfidence{1, 0.95, 0.05};

using ShapeFn = void (*)(Network& net);

// The common steps: the record, its type, error function and layers, the
// type's functions and wiring, the conversion record and the thresholds of
// classification. Every allocation failure ends in message 20 and no
// current network.
int BuildNetwork(int type, int layerCount, int error, ShapeFn shape, Classification classification)
{
    if (!LayersFitVariables(type, layerCount)) return 0;
    ReleaseCurrentNetwork();
    try {
        gCurrentNetwork = std::make_unique<Network>();
    } catch (const std::bad_alloc&) {
        gCurrentNetwork.reset();
        ReportOutOfMemory();
        return 0;
    }
    Network& net = *gCurrentNetwork;
    gCurrentNetworkType = type;
    net.type = type;
    net.errorFunction = &gErrorTable[error];
    net.errorDerivative = gErrorTable[error].derivative;
    if (!NetAllocLayers(layerCount)) return 0;
    try {
        shape(net);
    } catch (const std::bad_alloc&) {
        NetFree(gCurrentNetwork);
        ReportOutOfMemory();
        return 0;
    }
    if (!NetIoFromDesign(net.io)) {
        NetFree(gCurrentNetwork);
        return 0;
    }
    if (type == kNetMlp) NetChooseOutputActivation(net);
    net.io.classifyBy = classification.classifyBy;
    net.io.accept = classification.accept;
    net.io.reject = classification.reject;
    NetSelectOutputDelta(net);
    return 1;
}

void ShapeMlp(Network& net)
{
    SetFunctions(net.layers[0], kPspLinear, kActLinear);
    for (int l = 1; l < net.LayerCount(); ++l) SetFunctions(net.layers[l], kPspLinear, kActLogistic);
}

void ShapeKohonen(Network& net)
{
    SetFunctions(net.layers[0], kPspLinear, kActLinear);
    SetFunctions(net.layers[1], kPspRadial, kActSquareRoot, 1.0);
}

void ShapeRbf(Network& net)
{
    SetFunctions(net.layers[0], kPspLinear, kActLinear);
    SetFunctions(net.layers[1], kPspRadial, kActNegExponential, 1.0);
    SetFunctions(net.layers[2], kPspLinear, kActLinear);
}

void ShapeLinear(Network& net)
{
    for (Layer& layer : net.layers) SetFunctions(layer, kPspLinear, kActLinear);
}

void ShapeProbabilistic(Network& net)
{
    SetFunctions(net.layers[0], kPspLinear, kActLinear);
    SetFunctions(net.layers[1], kPspRadial, kActNegExponential, 1.0);
    for (int l = 2; l < net.LayerCount(); ++l) SetFunctions(net.layers[l], kPspLinear, kActUnitsum);
}

void ShapeRegression(Network& net)
{
    SetFunctions(net.layers[0], kPspLinear, kActLinear);
    SetFunctions(net.layers[1], kPspRadial, kActNegExponential, 1.0);
    SetFunctions(net.layers[2], kPspLinear, kActLinear);
    SetFunctions(net.layers[3], kPspDivision, kActLinear);
}

// The last H units of the input layer are context units: unit N - H + j
// copies hidden unit j through a fixed 1.0, and the input layer carries a
// fixed all-zero block from itself.
void ShapeRecurrent(Network& net)
{
    for (Layer& layer : net.layers) SetFunctions(layer, kPspLinear, kActLogistic);
    Layer& input = net.layers[0];
    const int n = input.units;
    const int h = net.layers[1].units;
    LayerConnection& context = input.connections[1];
    ConnSetBlock(context, h, n);
    context.fixed = 1;
    for (int k = n - h; k < n; ++k)
        if (k >= 0) context.Row(k)[k - (n - h)] = 1.0;
    LayerConnection& self = input.connections[0];
    ConnSetBlock(self, n, n);
    self.fixed = 1;
}

}  // namespace

int NetAllocLayers(int layerCount)
{
    Network& net = *gCurrentNetwork;
    try {
        net.layers.assign(layerCount, Layer{});
        for (int l = 0; l < layerCount; ++l) {
            Layer& layer = net.layers[l];
            LayerSetUnits(layer, DesignUnitsOf(l), Whole(gNewnetLayerWidths[l]), layerCount);
            if (l > 0) ConnSetBlock(layer.connections[l - 1], net.layers[l - 1].units, layer.units);
        }
    } catch (const std::bad_alloc&) {
        NetFree(gCurrentNetwork);
        ReportOutOfMemory();
        return 0;
    }
    return 1;
}

void NetChooseOutputActivation(Network& net)
{
    const IoRecord& io = net.io;
    bool classes = false;
    if (io.outputs < 2) {
        // With no output variable at all there is nothing to classify.
        if (io.outputs == 1 && static_cast<int>(io.conversion.size()) > io.inputs) {
            const int conversion = io.ConversionOf(io.inputs);
            classes = conversion == kConvTwoState || conversion == kConvOneOfN;
        }
    } else {
        for (int v = io.inputs; v < io.Variables() && v < static_cast<int>(io.nominalValues.size()); ++v)
            if (!io.nominalValues[v].empty()) classes = true;
    }
    net.OutputLayer().activation = &gActivationTable[classes ? kActLogistic : kActLinear];
    NetSetErrorFunction(net, &gErrorTable[kErrSumSquared]);
}

int NetCreateMlp()
{
    if (!LayerTablesExist()) return RefuseWithoutTables();
    if (!LayerTableHolds(gCreateLayerCount)) return Refuse(4);
    if (!LayerRowsFit(gCreateLayerCount)) return 0;
    return BuildNetwork(kNetMlp, gCreateLayerCount, kErrSumSquared, ShapeMlp, kByConfidence);
}

int NetCreateKohonen()
{
    if (!LayerTablesExist()) return RefuseWithoutTables();
    if (gCreateLayerCount != 2) return Refuse(75);
    if (!LayerRowsFit(2)) return 0;
    return BuildNetwork(kNetKohonen, 2, kErrKohonen, ShapeKohonen, {0, kNoRejectionDistance, 0.0});
}

int NetCreateRbf()
{
    if (!LayerTablesExist()) return RefuseWithoutTables();
    if (gCreateLayerCount != 3) return Refuse(81);
    if (!LayerRowsFit(3)) return 0;
    return BuildNetwork(kNetRbf, 3, kErrSumSquared, ShapeRbf, kByConfidence);
}

int NetCreateLinear()
{
    if (!LayerTablesExist()) return RefuseWithoutTables();
    if (gCreateLayerCount >= 3 || !LayerTableHolds(gCreateLayerCount)) return Refuse(79);
    if (!LayerRowsFit(gCreateLayerCount)) return 0;
    if (gCreateLayerCount == 1) {
        // One layer is both the input and the output layer, so it must be
        // the size of both.
        const int units = DesignUnitsOf(0);
        if (NetDesignInputLayerUnits() != units || NetDesignOutputLayerUnits() != units) return Refuse(79);
        ShowInfoMsg(80);
    }
    return BuildNetwork(kNetLinear, gCreateLayerCount, kErrSumSquared, ShapeLinear, kByConfidence);
}

int NetCreateProbabilistic()
{
    if (!LayerTablesExist()) return RefuseWithoutTables();
    const int layers = gCreateLayerCount;
    if (layers != 3 && layers != 4) return Refuse(82);
    if (!LayerRowsFit(layers)) return 0;
    if (layers == 4 && DesignUnitsOf(2) != DesignUnitsOf(3)) return Refuse(83);
    const Classification classification = layers == 4 ? Classification{0, 0.05, 0.95} : kByConfidence;
    return BuildNetwork(kNetProbabilistic, layers, kErrSumSquared, ShapeProbabilistic, classification);
}

int NetCreateRegression()
{
    if (!LayerTablesExist()) return RefuseWithoutTables();
    if (gCreateLayerCount != 4) return Refuse(84);
    if (!LayerRowsFit(4)) return 0;
    if (DesignUnitsOf(2) != DesignUnitsOf(3) + 1) return Refuse(85);
    return BuildNetwork(kNetRegression, 4, kErrSumSquared, ShapeRegression, kByConfidence);
}

int NetCreateRecurrent()
{
    if (!LayerTablesExist()) return RefuseWithoutTables();
    // The context wiring needs a hidden layer to copy.
    if (gCreateLayerCount < 2 || !LayerTableHolds(gCreateLayerCount)) return Refuse(4);
    if (!LayerRowsFit(gCreateLayerCount)) return 0;
    return BuildNetwork(kNetRecurrent, gCreateLayerCount, kErrSumSquared, ShapeRecurrent, kByConfidence);
}
