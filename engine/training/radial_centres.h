#pragma once
// Centres and spreads of the radial units of layer 1: sampled training
// cases or K-means cluster means as centres; the spread factors (thresholds,
// 1/(2 sigma^2)) given explicitly, from the largest centre distance, or from
// each centre's nearest neighbours. One-pass commands outside the driver.
#include "engine/network/network.h"
#include "engine/training/kmeans_distances.h"

struct KaParameter;

// Binding handlers of "sample_center", "kmeans_center", "explicit_deviation",
// "isotropic_deviation" and "knearest_deviation": 1 when the network changed.
int OnSampleCenter(KaParameter* row);
int OnKmeansCenter(KaParameter* row);
int OnExplicitDeviation(KaParameter* row);
int OnIsotropicDeviation(KaParameter* row);
int OnKnearestDeviation(KaParameter* row);

// The largest Euclidean distance between two centres of the current
// network's layer 1; 0.0 when there is none above 0.
double TrnMaxCentreDistance();

// (SquaredDistanceBelow and NearestCentre, the exact nearest-centre search
// that the K-means distance pass falls back on, are in kmeans_distances.h.)

// K-means over `cases` rows (pointers to n values each): centres (count x n,
// contiguous) start as given and become the cluster means, a centre without
// cases the zero vector; assignment (one per row) starts at -1. Iterates
// until no row changes its centre or after maxIterations; calls
// progress(iteration) after each update when given. The iterations made.
int KMeansCluster(const double* const* rows, int cases, int n, double* centres, int count, int* assignment,
                  int maxIterations, void (*progress)(int iteration));
