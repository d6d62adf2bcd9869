#pragma once
// Running the network on one case of the pattern set, or on an input vector
// the user typed (the one-off inputs), and showing the result in one of the
// result kinds.
#include <vector>

struct KaParameter;

// Storage of "runone_error": the square root of the last run-one case error.
extern double gRunoneError;
// The gathered run-one case (inputs x steps lagged values, then the targets)
// and its result; the one-off inputs (inputs x steps, missing allowed) and
// their result. Inputs are ordered by variable, then step, oldest first.
extern std::vector<double> gRunoneInputs;
extern std::vector<double> gRunoneOutputs;
extern std::vector<double> gOneoffInputs;
extern std::vector<double> gOneoffOutputs;

// Sizes the run-one vectors and matrices for the run-one result kind. 1, or
// 0 after message 20 with both vectors released.
int RunOutputsShownCount();

// Handlers: "runone_pattern", "runone_outputs_shown"; "runone_run"; "oneoff_test";
// "oneoff_clear"; "oneoff_outputs_shown".
int RunOneCase(KaParameter* row);
int OnRunoneRun(KaParameter* row);
int OneOffTest(KaParameter* row);
int OnOneoffClear(KaParameter* row);
int OnOneoffOutputsShown(KaParameter* row);
// Sets each one-off input to the mean of its own input variable over the
// cases where it is known. 1, or 0 after message 1, 2, 17 or 20.
int OneoffInputMeans();
