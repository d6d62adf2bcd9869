#pragma once
// What both automatic designers do alike to build and train a candidate from
// the new-network design: the layer table of a kind, and the one-pass
// trainings of the kernel networks on the current network.
#include <initializer_list>

// Layer count (also the count to build), widths 1.0, the middle layers'
// units (layer 1 on) and the design type.
void DesignSetLayers(int layers, int type, std::initializer_list<int> middle);
// A generalized regression design's summation layer: one unit more than the
// output layer (after the unit counts were derived).
void DesignSetSummationUnits();
// Trainings of a new probabilistic or generalized regression network with
// the smoothing.
void TrainProbabilisticNetwork(double smoothing);
void TrainRegressionNetwork(double smoothing);
