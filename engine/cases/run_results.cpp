/*
 * Holds the results of the last run as globals and derives classification rates from the confusion
 * matrices. A matrix is reached by its subset code through SubsetConfusion, and
 * ClassificationRates reads all three.
 */
#include "engine/cases/run_results.h"

#include "engine/cases/pattern_set.h"
#include "engine/core/engine_settings.h"

double gTrainingError = 0.0;
double gVerificationError = 0.0;
double gTestError = 0.0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(EngineStartValues(), gTestError, gTrainingError, gVerificationError);

std::vector<double> gTrainSdRatio;
std::vector<double> gVerifySdRatio;
std::vector<double> gTestSdRatio;
std::vector<double> gRunAllCaseErrors;
std::vector<double> gClassPriors;
ConfusionMatrix gConfusionTrain, gConfusionVerify, gConfusionTest;

namespace {

// Divides the diagonal by the sum of the last column. Rows {8, 2, 10} and {1, 4, 5} give (8 + 4) /
// (10 + 5) = 0.8. A matrix that is empty or has no cases yields 0.
double SubsetRate(const ConfusionMatrix& m)
{
    if (m.empty()) return 0.0;
    const int classes = static_cast<int>(m.size());
    double right = 0.0, total = 0.0;
    for (int i = 0; i < classes; ++i) {
        right += m[i][i];
        total += m[i][classes];
    }
    return total > 0.0 ? right / total : 0.0;
}

}  // namespace

// Any code other than training or verification, the ignored code included, selects the test
// matrix.
ConfusionMatrix& SubsetConfusion(int subset)
{
    return subset == kSubsetTraining       ? gConfusionTrain
           : subset == kSubsetVerification ? gConfusionVerify
                                           : gConfusionTest;
}

void ClassificationRates(double* training, double* verification, double* test)
{
    *training = SubsetRate(gConfusionTrain);
    *verification = SubsetRate(gConfusionVerify);
    *test = SubsetRate(gConfusionTest);
}
