#pragma once
// The wizard's candidate trainers: each builds the current network of one
// kind from the new-network design with the given input selection (one int
// per variable of the current pattern set, 1 = input) and the settings the
// search chose, trains it with the engine's trainers, offers every trained
// network to the temporary set and returns the candidate's selection error:
// the verification error when the pattern set has verification cases, else
// the training error, of the network it leaves current.
#include <vector>

using KrySelection = std::vector<int>;

// The error of a radial candidate stopped before it was trained: never
// scored as an improvement.
inline constexpr double kKryStoppedError = 1.0e300;
// The error of a candidate whose network could not be built or does not fit
// the data: the worst of all, so it never counts as an improvement.
inline constexpr double kKryFailedError = 1.0e299;

double KryTrainMlpCandidate(const KrySelection& inputs, int hidden1, int hidden2, int steps, double decay);
double KryTrainRbfCandidate(const KrySelection& inputs, int steps, int neighbours, int units, double threshold);
double KryTrainLinearCandidate(const KrySelection& inputs, int steps);
double KryTrainPnnCandidate(const KrySelection& inputs, int steps, double smoothing);
double KryTrainGrnnCandidate(const KrySelection& inputs, int steps, double smoothing);

struct PatternSet;
// Input flags from the selection, output flags from gKryOutputFlags, and the
// counts with their fields.
void KryRestoreFlags(const KrySelection& inputs, PatternSet& set);
// The selection error of the current run results.
double KrySelectionError();
// Offers the current network to the temporary set (defined with the search).
void KryKeepNetwork();
