#pragma once
// Run results of the last pass over all cases, which the training driver
// updates as it goes and the run-all statistics recompute: the errors of
// each subset and per case, and the class priors.
#include <vector>

// Error ratios of the subsets (RMS error over the data's S.D.).
extern double gTrainingError;
extern double gVerificationError;
extern double gTestError;
extern std::vector<double> gTrainSdRatio;  // per output: error S.D. / data S.D.
extern std::vector<double> gVerifySdRatio;
extern std::vector<double> gTestSdRatio;
// Square root of each case's last error; empty when released.
extern std::vector<double> gRunAllCaseErrors;
// Class priors of a current probabilistic network, one per class.
extern std::vector<double> gClassPriors;

// Per subset: gClassCount rows of gClassCount + 1 counts. Row i is target
// class i + 1; column j < C counts the cases decoded as class j + 1, column
// C every case of that target class. Empty when the subset has no matrix.
using ConfusionMatrix = std::vector<std::vector<double>>;
extern ConfusionMatrix gConfusionTrain, gConfusionVerify, gConfusionTest;
ConfusionMatrix& SubsetConfusion(int subset);
// Share of the cases with a known target class that were decoded as it, per subset.
void ClassificationRates(double* training, double* verification, double* test);
