#pragma once
// Building a new network of each type from the new-network design: its
// layers with the functions, thresholds and fixed wiring that make the type,
// its conversion record and its classification thresholds.
#include "engine/network/network.h"

// The creators. Each builds from gCreateLayerCount and the design's layer
// table and variables, puts the network into gCurrentNetwork (releasing the
// one there; a caller that keeps it moves it out first) and returns 1; or
// shows why not and returns 0 with gCurrentNetwork null.
int NetCreateMlp();
int NetCreateRbf();
int NetCreateKohonen();
int NetCreateLinear();
int NetCreateProbabilistic();
int NetCreateRegression();
int NetCreateRecurrent();

using NetCreatorFn = int (*)();
// The creators in design type order (NetDesignType).
inline constexpr int kNetCreatorCount = 7;
extern const NetCreatorFn gNetCreatorsByDesignType[kNetCreatorCount];

// Builds the layer array of gCurrentNetwork: layerCount layers sized from the
// layer table, layer l connected from layer l - 1 with all weights 0 and
// every other connection record empty; the functions are the creator's.
// Returns 1, or 0 after message 20 with gCurrentNetwork released.
int NetAllocLayers(int layerCount);
// Fills a conversion record from the design's variables, steps and
// lookahead. Returns 1, or 0 after message 20 with the record's arrays
// released.
int NetIoFromDesign(IoRecord& io);
// The sizes of the input layer (units of all steps, without context units)
// and of the output layer that NetIoFromDesign's record implies; 0 when the
// design's lists do not hold its variables.
int NetDesignInputLayerUnits();
int NetDesignOutputLayerUnits();
// A multilayer perceptron's output activation from its output variables
// (Logistic for class outputs, else Linear) with the Sum-squared error.
void NetChooseOutputActivation(Network& net);
