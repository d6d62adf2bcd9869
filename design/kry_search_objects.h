#pragma once
// The wizard's three ways of proposing the next value of one design
// parameter: a stochastic slot search that prefers slots with low errors, a
// bracketing line search that narrows in on its best point, and a fixed list
// of values handed out in order.
#include <memory>
#include <vector>

struct KrySlotSearch {
    double value = 0.0;  // the last value drawn
    double lower = 0.0;  // lower end of slot 0
    double width = 1.0;
    int slots = 0;
    std::vector<int> visits;     // trials recorded per slot
    std::vector<double> scores;  // moving average of the errors (lower is better)
    int integer = 0;
    double pressure = 1.0;
    double rate = 0.8;
};

// Null when memory runs out.
std::unique_ptr<KrySlotSearch> KrySlotSearchCreate(double lower, double width, int slots, int integer,
                                                   double initialScore, double pressure, double rate);
void KrySlotSearchFree(std::unique_ptr<KrySlotSearch>& search);
double KrySlotSearchDraw(KrySlotSearch* search);
void KrySlotSearchUpdate(KrySlotSearch* search, double error);

// A bracket a <= b <= c with the errors seen there. An error is "known" by
// its flag, so an error of exactly 0 is a real error.
struct KryLineSearch {
    double value = 0.0;        // the last trial point handed out
    double end = -1.0;         // returned once the search is over
    double minimumStep = 0.1;  // smallest step still worth a trial
    double a = 0.0, b = 0.0, c = 0.0;
    double ea = 0.0, eb = 0.0, ec = 0.0;
    int hasA = 0, hasB = 0, hasC = 0;
    int integer = 0;
};

std::unique_ptr<KryLineSearch> KryLineSearchCreate(int integer, double start, double minimumStep);
void KryLineSearchFree(std::unique_ptr<KryLineSearch>& search);
// The next point of a complete bracket whose middle error is lowest, or the
// end value when the wider side cannot be split any more.
double KryLineSearchNext(KryLineSearch* search);
// A point inside p .. q (p < q), near p; end when none is worth a trial.
double KryLineSearchSplit(double p, double q, int integer, double minimumStep, double end);
// Records the error of the last trial point and moves the bracket.
void KryLineSearchUpdate(KryLineSearch* search, double error);

struct KryValueList {
    const double* list = nullptr;  // ended by -1.0, not owned
    int position = 0;
    double current = -1.0;
};

std::unique_ptr<KryValueList> KryValueListCreate(const double* list);
void KryValueListFree(std::unique_ptr<KryValueList>& list);
// The next value, or -1.0 (changing nothing) once the list is over.
double KryValueListNext(KryValueList* list);
// The list takes no feedback.
void KryValueListUpdate(KryValueList* list, double error);
