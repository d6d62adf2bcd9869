#pragma once
// The results store of the last pass over all cases: the per-case results
// in the chosen result kind, the regression statistics of every output per
// subset and the confusion matrices of the selected class output. The
// per-case errors and the subset errors it shares with the training driver
// are declared with the engine and the analysis services.
#include <vector>

#include "analysis/matrix_sizing.h"
#include "engine/cases/run_results.h"
#include "engine/network/network.h"
#include "views/matrix_model.h"

struct KaParameter;

// ReleaseStorage and SetMatrixSize, which the views of the results share,
// are in matrix_sizing.h.

// Result kinds of a pass or a single run.
enum ResultKind { kResultOutputs = 0, kResultActivations = 1, kResultWinnerWeights = 2, kResultWinnerNumber = 3 };

// Values of one run in a result kind: the decoded outputs, the last layer's
// unit outputs, the winner's weight row or the winning unit's number.
int ResultKindColumns(const Network& net, int kind);
// Writes ResultKindColumns values; `decoded` holds one value per output variable.
void FillResultRow(const Network& net, int kind, const double* decoded, double* destination);

// The per-case results, gRunResultRows rows of gRunResultColumns values,
// row after row; empty when there are none.
extern std::vector<double> gRunResults;
extern int gRunResultRows;
extern int gRunResultColumns;
// The result kind the table was filled in.
extern int gRunResultKind;
inline double RunResult(int row, int column)
{
    return gRunResults[static_cast<std::size_t>(row) * gRunResultColumns + column];
}

// Regression statistics, one value per output variable, for the training,
// verification and test cases; empty unless the last pass knew its targets.
extern std::vector<double> gTrainDataMean, gVerifyDataMean, gTestDataMean;
extern std::vector<double> gTrainDataSd, gVerifyDataSd, gTestDataSd;
extern std::vector<double> gTrainErrorMean, gVerifyErrorMean, gTestErrorMean;
extern std::vector<double> gTrainErrorSd, gVerifyErrorSd, gTestErrorSd;
extern std::vector<double> gTrainAbsErrorMean, gVerifyAbsErrorMean, gTestAbsErrorMean;
extern std::vector<double> gTrainCorrelation, gVerifyCorrelation, gTestCorrelation;
// (gTrainSdRatio, gVerifySdRatio and gTestSdRatio are with the analysis services.)

// The statistics by row of the regression view (target mean, target S.D.,
// error mean, error S.D., absolute error mean, S.D. ratio, correlation) and subset.
inline constexpr int kRegressionRows = 7;
std::vector<double>& RegressionStatistic(int row, int subset);

// The selected class output (1-based, on a nominal output, 0 for none), its
// number of classes, and the selected regression output (on a numeric one).
extern int gClassOutput;
extern int gClassCount;
extern int gRegOutput;

// (The confusion matrices of the subsets are kept by the engine, with the
// classification rates read off them.)

// One pass over all cases of the current pattern set. 1 when the store is
// filled; 0 after a refusal (messages 1, 2, 17) or a failure, the store then empty.
int RunAllStatistics();
void FreeRunAllResults();
// Error of output k on case i against pattern-set variable v: output minus
// target for a numeric variable, 1.0 (agreement) or 0.0 for a nominal one;
// missing when either side is missing.
double CaseOutputError(int i, int k, int v);
void ClampClassOutput();
void ClampRegressionOutput();

// Handlers: the run-all choice and buttons; the class and regression output choices.
int OnRunAll(KaParameter* row);
int OnClassOutput(KaParameter* row);
int OnRegOutput(KaParameter* row);
