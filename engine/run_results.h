#pragma once
// Run results of the last pass over all cases, which the training driver
// updates as it goes and the run-all statistics recompute: the errors of
// each subset and per case, and the class priors.
#include <vector>

// Error ratios of the subsets (RMS error over the data's S.D.).
extern double gTrainingError;
extern double gVerificationError;
extern double gTestError;
extern std::vector<double> gTrainSdRatio;   // per output: error S.D. / data S.D.
extern std::vector<double> gVerifySdRatio;
extern std::vector<double> gTestSdRatio;
// Square root of each case's last error; empty when released.
extern std::vector<double> gRunAllCaseErrors;
// Class priors of a current probabilistic network, one per class.
extern std::vector<double> gClassPriors;
