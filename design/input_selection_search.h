#pragma once
// The scoring of input subsets and the searches over them. The problem holds
// the preprocessed rows of the run's cases; scoring a subset gathers the
// selected units of the reference sample into columns once, then takes the
// distances of each evaluation case to the whole sample, and their kernel
// weights, in vector loops, and allocates nothing.
#include <cstdint>
#include <vector>

struct InputSelProblem {
    int inputs = 0;              // input variables n, one mask bit each
    std::vector<int> unitStart;  // n + 1 offsets of each input's units in a row
    int targetStart = 0;         // offset of the target units
    int targetUnits = 0;         // Z
    int classCount = 0;          // C for classification, 0 for regression
    int rowLength = 0;
    std::vector<double> rows;       // rowLength values per case
    std::vector<int> caseClass;     // per case: class index, -1 when missing
    std::vector<int> poolCases;     // cases a sample may hold (training and verification)
    std::vector<int> poolTraining;  // per pool position: 1 for a training case
    std::vector<int> reference;     // pool positions of the reference sample
    std::vector<int> evaluation;    // pool positions of the evaluation sample
    int existingSubsets = 0;        // samples are the training and verification cases
    int referenceSize = 0;
    int evaluationSize = 0;
    int resample = 0;             // draw new samples before every evaluation
    double unitPenalty = 1e-5;    // cost of each selected input
    std::vector<int> selected;    // work: indices of the selected inputs
    std::vector<double> sums;     // work: Z + 1 or C kernel accumulators
    std::vector<double> kernel;   // work: per reference case, its distance, then its kernel weight
    std::vector<double> columns;  // work: per selected unit, then per target unit, its values over the reference sample
    std::vector<int> referenceClass;  // work: per reference case, its class index, -1 when none
    std::vector<std::uint8_t> work;   // work: a mask
};
extern InputSelProblem gInputSelProblem;

// Sizes the work arrays, the samples and the pair distances of the problem
// whose rows, layout and pool are filled. 1, or 0 after message 20.
int InputSelPrepareProblem(InputSelProblem& p);
// Samples: the training cases as reference and the verification cases as
// evaluation sample (1, or 0 when either is empty), or a share of the pool
// split in two halves (0 after message 52 when fewer than 10 cases).
int InputSelUseExistingSubsets();
int InputSelMakeSamples(double samplingRate);
void InputSelDrawSamples();
void InputSelFreeSamples();

// The error of a mask over the current samples: 0.0 when a stop came.
double InputSelMaskError(const std::uint8_t* mask);
int InputSelClassError(const std::uint8_t* mask, double* out);
int InputSelRegressError(const std::uint8_t* mask, double* out);
struct GaGenome;
int InputSelClassFitness(GaGenome* g, double* out);
int InputSelRegressFitness(GaGenome* g, double* out);

// The searches; each leaves its result in gInputSelMask.
void InputSelExhaustive();
void InputSelStepwiseRemoval();
void InputSelStepwiseAddition();
