#pragma once
// One case through a network: gather its values from the pattern set (with
// the time window), code them into input units, run the network and decode
// the output units back into variable values.
//
// The case vector: for each input variable, its values at the steps of the
// window, oldest first (inputs x steps values), then one target value per
// output variable. Nominal values are 1-based state numbers; a missing value
// is kMissingValue.
#include <cstddef>

#include "engine/cases/case_block.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/io_record.h"
#include "engine/network/network.h"

// The network whose outputs are being decoded (the Kohonen decoders read its
// map); set by NetRunCase and NetRunCaseError.
extern const Network* gDecodeNetwork;

// Write the full case vector (inputs x steps, then the targets) or its input
// part only. Step t of case c comes from row c - (steps + lookahead - 1) + t,
// the targets from row c. Return 0 (the destination is then not to be used)
// for a case inside the lead (c < steps + lookahead - 1), beyond the last
// case, or when the set has fewer input or output variables than the record;
// else 1.
int CaseGatherLagged(const PatternSet& set, int c, double* destination, const IoRecord& io);
int CaseGatherLaggedInputs(const PatternSet& set, int c, double* destination, const IoRecord& io);

// Codes the input part into inputUnits x steps values, then applies the input
// vector normalisation to all of them.
void CaseEncodeInputs(const double* caseVector, double* destination, const IoRecord& io);
// Codes one value per output variable into outputUnits target values.
void CaseEncodeTargets(const double* outputValues, double* destination, const IoRecord& io);
// The coded inputs (normalised) followed by the coded targets.
void CaseEncodeAll(const double* caseVector, double* destination, const IoRecord& io);

// Applies the output vector normalisation in place to the output units and
// writes one value per output variable (nominal ones as state numbers, or the
// missing value when no state is accepted).
void CaseDecodeOutputs(double* outputs, double* values, const IoRecord& io);

// 1-based index of the accepted winner among n values, or the missing value.
double ClassWinnerByConfidence(double accept, double reject, const double* values, int n);
double ClassWinnerByError(double accept, double reject, const double* values, int n);
double ClassWinnerOfIo(const IoRecord& io, const double* values, int n);
double CaseDecodeTwoState(const IoRecord& io, double y);
// The state within the tolerance of x for output variable j, or missing.
double CaseDecodeRounded(const IoRecord& io, double x, int outputVariable);
// The class of the winning map unit of gDecodeNetwork, or of a k-nearest vote.
double CaseDecodeKohonen(const IoRecord& io, const double* outputs);
// Vote of the k map units nearest the case; at least l votes are needed.
double CaseDecodeNominalGroup(int k, int l);
// The numeric decoding (unit - shift) / scale; the shift when the scale is 0.
double DecodeNumeric(double unit, double scale, double shift);

// Encodes the inputs into layer 0, runs the network and decodes into values
// (one per output variable). Returns 1, or 0 after message 128 when a unit
// output is not finite (the values are then still written).
int NetRunCase(Network& net, const double* caseVector, double* values);
// As NetRunCase, then stores the case's error (the error function's squared
// quantity, measured after the output normalisation) in *error. Returns 1,
// or 0 after message 128 when an output or the error is not finite, or after
// message 20 (error 0) when the target vector cannot be had.
int NetRunCaseError(Network& net, const double* caseVector, double* values, double* error);

// The same for many cases at once: NetRunCaseBlock encodes the inputs of
// `count` case vectors (one every `stride` values) into the block's layer-0
// rows and runs the block; then NetFinishBlockCase and
// NetFinishBlockCaseError finish case b as NetRunCase and NetRunCaseError
// would have, with the same results and messages. The block must be shaped
// for the network (CaseBlockFit).
void NetRunCaseBlock(Network& net, CaseBlock& block, const double* caseVectors, std::size_t stride, int count);
int NetFinishBlockCase(Network& net, const CaseBlock& block, int b, double* values);
int NetFinishBlockCaseError(Network& net, const CaseBlock& block, int b, const double* caseVector, double* values,
                            double* error);
