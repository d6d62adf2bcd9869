#pragma once
// Principal components: layer 1 of the current network becomes a layer of
// principal axes of the training cases' coded inputs, in order of
// decreasing variance, so that its outputs are the projections of the
// inputs on the axes.
#include <vector>

#include "engine/network/network.h"

struct KaParameter;
struct PatternSet;

// The eigenvalues of the last principal-components pass, largest first:
// the scatter (not divided by the number of cases) along each axis.
extern std::vector<double> gPcaValues;

// Handler of "pca_train": 1 when layer 1 was set; 0 when refused (1, 2,
// 198, 17, 4, 29), out of memory or when the decomposition failed, with
// layer 1 as it was.
int OnPcaTrain(KaParameter* row);

// The scatter matrix sum over the training cases of (x - mean)(x - mean)^T
// of the rows the installed cache serves (d values each), in a d x d block
// row after row, and the mean; work holds a block of centred cases (a
// multiple of d doubles, at least d). Reports progress
// from 0 to 25.
void PcaScatterMatrix(const IoRecord& io, PatternSet& set, int d, std::vector<double>& scatter,
                      std::vector<double>& mean, std::vector<double>& work);
