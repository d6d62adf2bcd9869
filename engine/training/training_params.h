#pragma once
// The settings of training and of a few neighbouring features: the storages
// of their parameters with their initial values, and the change handlers
// that force a stored value into its range after the user entered it.
#include <string>

struct KaParameter;

// Schedules: the start value is the current one during a run.
extern double gStartEta, gEndEta;
extern double gStartMomentum, gEndMomentum;
extern double gStartNeighbourhood, gEndNeighbourhood;
extern double gTrainingNoise;
extern int gEpochs;
extern int gTrainingGraphInterval;
extern int gCrossVerification;
extern int gStopErrorWindow;
extern double gBestUnitPenalty;
extern double gQuickpropAccel;
extern double gDbdIncrement, gDbdDecay, gDbdSmoothing;
extern double gWeigendLambda, gWeigendScale;
extern double gLvqEpsilon, gLvqBeta;
extern double gDeviation;
extern int gKnearestNeighbours;
extern double gProbabilisticSmoothing;
extern int gPatternNewInputs, gPatternNewOutputs;
extern int gGaPopulation, gGaGenerations;
extern double gGaMutationRate, gGaCrossoverRate, gGaSamplingRate, gGaReplacementRate;
extern int gAndIterations;

// Without a change handler.
extern int gShuffle;
extern std::string gTrainingGraphLabel;
extern int gBestRemember;
extern double gStopErrorThreshold, gStopVerificationThreshold;
extern double gStopErrorDelta, gStopVerificationDelta;
extern double gQuickpropNudge;
extern int gPatternErrorRealTime;
extern int gWeightBarRealTime;
extern double gBestTrainingErrorShown, gBestVerificationErrorShown;

// The change handlers; each takes its binding row and returns 0.
int OnStartEta(KaParameter* row);
int OnEndEta(KaParameter* row);
int OnStartMomentum(KaParameter* row);
int OnEndMomentum(KaParameter* row);
int OnStartNeighbourhood(KaParameter* row);
int OnEndNeighbourhood(KaParameter* row);
int OnTrainingNoise(KaParameter* row);
int OnEpochs(KaParameter* row);
int OnTrainingGraphInterval(KaParameter* row);
int OnCrossVerification(KaParameter* row);
int OnStopErrorWindow(KaParameter* row);
int OnBestUnitPenalty(KaParameter* row);
int OnQuickpropAccel(KaParameter* row);
int OnDbdIncrement(KaParameter* row);
int OnDbdDecay(KaParameter* row);
int OnDbdSmoothing(KaParameter* row);
int OnWeigendLambda(KaParameter* row);
int OnWeigendScale(KaParameter* row);
int OnLvqEpsilon(KaParameter* row);
int OnDeviation(KaParameter* row);
int OnKnearestNeighbours(KaParameter* row);
int OnProbabilisticSmoothing(KaParameter* row);
int OnPatternNewInputs(KaParameter* row);
int OnGaPopulation(KaParameter* row);
int OnGaGenerations(KaParameter* row);
int OnGaMutationRate(KaParameter* row);
int OnGaCrossoverRate(KaParameter* row);
int OnGaSamplingRate(KaParameter* row);
int OnGaReplacementRate(KaParameter* row);
int OnAndIterations(KaParameter* row);

// Enable predicates of the training commands: a current network whose output
// layer uses the Linear PSP (the gradient trainers), or whose layer 1 uses
// the Radial PSP (Kohonen and LVQ training).
int IsGradientNetwork();
int IsRadialNetwork();
