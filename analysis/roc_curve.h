#pragma once
// The receiver operating characteristic of a two-state classifier: the
// network runs over the chosen subsets, the cases are ordered by the output
// of the first unit of the last layer, and the curve, its area and a
// decision threshold weighed by a loss ratio follow from that order.
// Class 1 and class 2 are the first and second value of the first output
// variable of the pattern set; x is the share of class-1 cases at or above an
// output, y the share of class-2 cases.
#include <vector>

struct KaParameter;
struct GraphSeries;

extern int gRocTrain;         // "roc_train": training cases take part
extern int gRocVerify;        // "roc_verify"
extern int gRocTest;          // "roc_test"
extern double gRocLoss;       // "roc_loss": weight of a missed class-2 case against a false one
extern double gRocArea;       // "roc_area": area under the last curve
extern double gRocThreshold;  // "roc_threshold": the proposed threshold, -1.0 when none
// Whether the last run chose a threshold (a threshold of -1.0 may be real).
extern int gRocThresholdFound;
// Per case of the pattern set during a run: the first output unit's
// activation, missing for warm-up and ignored cases.
extern std::vector<double> gRocOutputs;
// The curve's one series in "roc_graph"; null before the first run.
extern GraphSeries* gRocSeries;

// The figures of one curve over the cases that take part, given as outputs
// and classes (1 or 2) already ordered by descending output. Cases of equal
// output form one step of the curve.
struct RocFigures {
    std::vector<double> x, y;  // the curve's points, (0,0) first, (1,1) last
    double area = 0.0;
    double threshold = -1.0;
    int thresholdFound = 0;
};
void RocCompute(const std::vector<double>& outputs, const std::vector<int>& classes, double loss, RocFigures& figures);

// Descending order of two case numbers by gRocOutputs: -1 when a's output
// is greater, 1 when smaller, 0 when equal.
int RocCompareCases(const int* a, const int* b);

// Empties the curve and forgets its figures, so that its window shows
// neither and Apply finds no threshold (the network or the data it measured
// changed).
void RocForgetCurve();

int RocUpdate(KaParameter* row);
int OnRocApply(KaParameter* row);
int OnRocLoss(KaParameter* row);
