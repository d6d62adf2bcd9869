#pragma once
// Integer minimisers of the automatic network designer: a three-point start
// over 1 .. upper, a bracketing search from a known point with its refinement,
// and two annealing phases over one or two integers. They know nothing of
// networks: the objective lives in one of the slots below, and every
// evaluation is followed by one call of the designer's pump, which counts
// the trial against "and_iterations" and reports a stop.

using AndObjectiveFn = double (*)(int x);
using AndObjectivePairFn = double (*)(int x, int y);

struct AndMinimiserState {
    AndObjectiveFn objective = nullptr;          // of the bracketing searches
    AndObjectivePairFn objectivePair = nullptr;  // of AndIntMinimiseRandomWide
    AndObjectiveFn objectiveOne = nullptr;       // of AndIntMinimiseRandomNarrow
    // 1 once a pump or an objective asked to stop.
    int stopped = 0;
};
extern AndMinimiserState gAndMinimiser;

// Searches 1 .. upper (upper >= 1). 1 at a normal end, 0 after a stop; the
// out values hold the best position found and its error when it returns 1.
int AndIntMinimiseFrom(int upper, int* x, double* f);
// Searches 1 .. limit from x0, whose error f0 is known. The out values hold
// the best position evaluated and its own error, also after a stop.
void AndIntMinimise(int x0, int limit, double f0, int* x, double* f);

// A bracket a < b < c with the error at b; fa and fc are carried along.
struct AndBracket {
    int a = 0, b = 0, c = 0;
    double fa = 0.0, fb = 0.0, fc = 0.0;
};
// Widen the bracket upward (entry a = x0, b = x0 + 1, fb <= fa) within
// 1 .. limit, or downward (entry a = x0, b = x0 - 1, fb < fa). 1 when b ends
// lowest.
int AndIntBracketUp(AndBracket& bracket, int limit);
int AndIntBracketDown(AndBracket& bracket);
// Bisecting refinement of a < b < c. 1 at a normal end, 0 after a stop.
int AndIntRefine(int a, int b, int c, double fb, int* x, double* f);

// Annealing over one integer in 1 .. limit (exactly "and_iterations" draws
// unless stopped) and over a pair (while the trial counter is below the
// budget). The last position is not handed back.
void AndIntMinimiseRandomNarrow(int x, int limit);
void AndIntMinimiseRandomWide(int x, int y, int limitX, int limitY);
// Neighbour draws: x moves by up to 1 or 2 (or stays), within the limits.
void AndRandomProbeNarrow(int* x, int limit);
void AndRandomProbeWide(int* x, int* y, int limitX, int limitY);
