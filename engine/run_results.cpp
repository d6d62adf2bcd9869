/*
 * Defines the shared run results: the errors start at 0, the lists empty.
 */
#include "engine/run_results.h"

double gTrainingError = 0.0;
double gVerificationError = 0.0;
double gTestError = 0.0;
std::vector<double> gTrainSdRatio;
std::vector<double> gVerifySdRatio;
std::vector<double> gTestSdRatio;
std::vector<double> gRunAllCaseErrors;
std::vector<double> gClassPriors;
