#pragma once
// The pattern cache: each case converted into unit values once per run, so
// that an epoch does no conversion work. When the conversion is the identity
// the pattern set's own rows serve; when memory does not suffice for a row
// per case, rows are made on demand in one buffer.
//
// A supervised row holds the input units of every step of the window, step
// by step, then the target units; an input-only row the input part alone.
#include <vector>

#include "engine/cases/pattern_set.h"
#include "engine/core/io_record.h"
#include "engine/network/network.h"

using CaseRowAccessor = double* (*)(const IoRecord* io, PatternSet* set, int c);

// The installed accessor; null while no cache is built.
extern CaseRowAccessor gCaseRowAccessor;
// Full cache: the rows of the cases from the lead on, one after another in
// one block; on demand: one row. Empty when the raw rows serve.
extern std::vector<double> gPatternCache;
// One case's gathered values before conversion.
extern std::vector<double> gCaseBuffer;

// 1, or 0 after message 20 with nothing left allocated.
int PatCacheBuild(IoRecord* io, PatternSet* set);
int PatInputCacheBuild(IoRecord* io, PatternSet* set);
// Releases whatever is installed; the accessor becomes null.
void PatCacheFree();

double* PatRawRow(const IoRecord* io, PatternSet* set, int c);
double* PatCacheRow(const IoRecord* io, PatternSet* set, int c);
double* PatCacheRowOnDemand(const IoRecord* io, PatternSet* set, int c);
double* PatInputCacheRow(const IoRecord* io, PatternSet* set, int c);
double* PatInputRowOnDemand(const IoRecord* io, PatternSet* set, int c);

// All weights and thresholds of the fully connected chain of layers.
int NetWeightCount(const Network* net);
// The layer and the index inside it of a global unit index (counted over all
// layers); beyond the last unit, layer 0 and unit 0.
void NetLocateUnit(const Network* net, int index, int* layer, int* unit);

// Weight elimination (lambda = weigend_lambda, s = weigend_scale): lambda x
// the sum of w^2 / (s + w^2) over the weights from the layer before of every
// layer from 1 whose PSP is Linear (thresholds excluded).
double NetWeightDecayPenalty(const Network* net);
// Adds the derivative of n times the penalty (n training cases of the
// current pattern set) to gGradient.
void NetWeightDecayGradient(const Network* net);
// The weight-elimination term of one weight's gradient:
// 2 x lambda x s x w / (w^2 + s)^2, with the denominator s^2 for |w| < 3e-8.
double WeightDecayTerm(double w, double lambda, double s);
