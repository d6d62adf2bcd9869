#pragma once
// Starting weights and thresholds: four per-layer initialisers, four layer
// selections that apply the chosen initialiser, the defaults of both by
// network type, and the fixed starting values of probabilistic and
// generalized regression networks.
#include "engine/network/network.h"

// A per-layer initialiser: (layer, layers of its network) -> 0.
using LayerInitFn = int (*)(Layer& layer, int layerCount);
// A layer selection: applies gRandomiseInit to chosen layers -> 0. The layer
// index is read only by NetRandomiseOne.
using LayerSelectFn = int (*)(Network& net, int layer);

enum RandomiseTypeIndex { kInitUniform, kInitGaussian, kInitNormalised, kInitZero, kRandomiseTypeCount };
enum RandomiseWhichIndex { kSelectAll, kSelectOne, kSelectDot, kSelectRadial, kRandomiseWhichCount };

// Option tables of "net_randomise_type" and "net_randomise_which"; row i is
// named by item i of gRandomiseTypeNames (gRandomiseWhichNames).
extern const LayerInitFn gRandomiseTypeTable[kRandomiseTypeCount];
extern const LayerSelectFn gRandomiseWhichTable[kRandomiseWhichCount];

// "net_randomise_type": the chosen row and its initialiser.
extern int gRandomiseType;
extern LayerInitFn gRandomiseInit;
// "net_randomise_which": the chosen row and its selection.
extern int gRandomiseWhich;
extern LayerSelectFn gRandomiseSelector;
// "net_randomise_min", "net_randomise_max": the uniform range, or the
// gaussian mean and standard deviation.
extern double gRandomiseMin;
extern double gRandomiseMax;

// Choose a row of the tables (an index outside them is ignored).
void NetRandomiseSetType(int index);
void NetRandomiseSetWhich(int index);

// Blocks marked fixed (the context wiring of a simple recurrent network and
// its zero block) keep their weights under every initialiser. Radial layers'
// thresholds (their spreads) become 1.0.
int NetInitUniform(Layer& layer, int layerCount);
int NetInitGaussian(Layer& layer, int layerCount);
// As uniform, then every unit's weight vector of each block (with its
// threshold on a dot-product layer) scaled to unit length.
int NetInitNormalised(Layer& layer, int layerCount);
int NetInitZero(Layer& layer, int layerCount);

int NetRandomiseAll(Network& net, int layer);
int NetRandomiseOne(Network& net, int layer);
int NetRandomiseDot(Network& net, int layer);
int NetRandomiseRadial(Network& net, int layer);

double NetInitRandomUniform();
double NetInitRandomGaussian();

// The initialiser, selection and range that suit the network's type; null
// is ignored.
void NetRandomiseDefaults(const Network* net);
// Fixed starting weights: pattern and summation layers cleared, and the loss
// matrix (probabilistic, 4 layers) or the division wiring (regression).
void NetResetProbabilistic(Network* net);
void NetResetRegression(Network* net);
// Layer 1's outputs become each unit's distance to layer 0's outputs.
void NetKohonenDistances(Network* net);
