#pragma once
// The two competitive trainers, run unsupervised by the training driver on
// input-only rows. Both act on layer 1, whose weight rows from layer 0 are
// the units' positions in input space. Kohonen training moves the winner
// and its square neighbourhood on the map grid towards each case; learning
// vector quantization moves labelled units towards cases of their class and
// away from the others.
#include "engine/network/network.h"

struct KaParameter;

// The pattern-set column that holds the cases' classes for LVQ: the first
// variable flagged as an output; found when LVQ becomes the algorithm.
extern int gLvqOutputVariable;

// Handler of "kohonen_train": the driver's result; the history then holds
// this run alone.
int OnKohonenTrain(KaParameter* row);
// Handler of "lvq_train": refuses with 1, 2, 4, 15 or 319, else the driver's result.
int OnLvqTrain(KaParameter* row);

// The case callbacks: the squared distance of the case to the winner (0
// when not positive). The train callbacks move layer 1 first.
double TrnKohonenCase(Network* net, double* row);
double TrnKohonenVerifyCase(Network* net, double* row);
double TrnLvqCase(Network* net, double* row);
double TrnLvqVerifyCase(Network* net, double* row);
// Finds the class column; 1, or 0 after message 319 when the pattern set
// has no output variable to take the classes from.
int TrnLvqSetup(Network* net);
// LVQ holds no work arrays; the pair only marks it as the current algorithm.
void TrnLvqTeardown(Network* net);

// A unit takes part in LVQ when its class is a whole class number: 0, a
// negative value and the missing value all mean "no class".
bool LvqUnitLabelled(double label);
