#pragma once
// The unit of a radial layer whose centre (weight row) lies nearest a point.
#include "engine/network/network.h"

struct NearestCentre {
    int unit = -1;          // -1 when the layer has no rows
    double distance = 0.0;  // squared Euclidean distance
};

// The squared Euclidean distance between two points of n coordinates.
double SquaredDistance(const double* a, const double* b, int n);
// The first row of the block with the smallest squared distance to x over
// its first n coordinates (a later row only when strictly nearer).
NearestCentre FindNearestCentre(const LayerConnection& centres, const double* x, int n);
// FindNearestCentre for `count` points at once (xs[b], n coordinates each),
// each result as FindNearestCentre finds it: the centres are taken four at a
// time against every point, so that they stay in cache while the points pass.
void FindNearestCentres(const LayerConnection& centres, const double* const* xs, int count, int n,
                        NearestCentre* nearest);
