/*
 * Holds the engine's shared settings and the function pointers through which the steps of a run
 * are called, together with three do-nothing functions for slots. The settings have their start
 * values here, while the slots are null until they are assigned. A run therefore needs its slots
 * filled first, since callers such as GaRun do not test them.
 */
#include "design/ga_slots.h"

#include "design/design_settings.h"

std::int32_t gGaEngMaxGenerations = 100;
std::int32_t gGaEngGeneration = 0;
// GaRun sets this to the current generation plus the maximum, so starting at generation 40 with a
// maximum of 100 gives 140.
std::int32_t gGaStopGeneration = 0;
double gGaEngCrossoverRate = 1.0;
std::int32_t gGaCrossoverPoints = 3;
double gGaEngMutationRate = 1.0;
double gGaEngReplacementRate = 1.0;
std::int32_t gGaEngElitism = 1;
std::int32_t gGaReplaceTournamentSize = 2;
double gGaInitialTemperature = 10.0;
double gGaCoolingFactor = 0.95;
double gGaTemperature = 1.0;
double gGaInitialStep = 1.0;
double gGaStepDecay = 1.0;
double gGaMutationStep = 1.0;
double gGaMutationSd = 1.0;
double gGaUniformLow = 0.0, gGaUniformHigh = 0.0;
double gGaSkipFactor = 0.0;
std::int64_t gGaSkipCount = 0;
double gGaTargetFitness = 0.0;
double gGaBestFitnessTarget = 0.0;
double gGaConvergenceLimit = 0.0;
// While this is nonzero RunProgressTick returns 1 at once, so it has to be 0 again before another
// run can evaluate anything.
std::int32_t gGaStopRequest = 0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(DesignStartValues(), gGaEngMaxGenerations, gGaEngGeneration, gGaStopGeneration,
                                      gGaEngCrossoverRate, gGaCrossoverPoints, gGaEngMutationRate,
                                      gGaEngReplacementRate, gGaEngElitism, gGaReplaceTournamentSize,
                                      gGaInitialTemperature, gGaCoolingFactor, gGaTemperature, gGaInitialStep,
                                      gGaStepDecay, gGaMutationStep, gGaMutationSd, gGaUniformLow, gGaUniformHigh,
                                      gGaSkipFactor, gGaSkipCount, gGaTargetFitness, gGaBestFitnessTarget,
                                      gGaConvergenceLimit, gGaStopRequest);

// What the 0 means depends on the slot: gGaShouldStopFn reads it as carry on,
// gGaCreatePopulationFn as failure.
int GaNothing() { return 0; }
int GaNoReport() { return 0; }
// Gives each genome the same fitness, so no member ranks above another.
int GaZeroFitness(GaGenome*, double* out)
{
    *out = 0.0;
    return 0;
}

GaPairFn gGaCrossoverFn;
GaGeneFn gGaRandomiseGeneFn;
GaGeneFn gGaMutateGeneFn;
GaOutFn gGaMutationRateFn;
// GaFitnessBetter calls this with mode 1 for each comparison, so that mode should be cheap and
// leave the population alone.
int (*gGaNormaliseFn)(int);
int (*gGaAcceptOffspringFn)(GaMember*, GaMember*);
GaVoidFn gGaReplaceFn;
GaVoidFn gGaReplaceCountFn;
int (*gGaPickParentFn)(GaMember**);
GaVoidFn gGaReportFn;
GaVoidFn gGaGenomeLengthFn;
GaPairFn gGaCrossWithRateFn;
GaOutFn gGaCrossoverRateFn;
int (*gGaDistanceFn)(const GaGenome*, const GaGenome*, double*);
GaVoidFn gGaEvaluateOffspringFn;
// The result goes through the pointer; GaEvaluatePopulation ignores the return value.
int (*gGaFitnessFn)(GaGenome*, double*);
GaVoidFn gGaMateFn;
std::int64_t (*gGaCrossoverPointFn)(std::int64_t);
GaVoidFn gGaGeneWidthFn;
GaElemGetDoubleFn gGaGetGeneValueFn;
GaElemSetDoubleFn gGaSetGeneValueFn;
GaElemGetIntFn gGaGetGeneIntFn;
GaElemSetIntFn gGaSetGeneIntFn;
int (*gGaMutateGenomeFn)(GaGenome*);
GaOutFn gGaMutationStepFn;
int (*gGaOffspringCountFn)(int);
GaVoidFn gGaCreatePopulationFn;
int (*gGaEvaluatePopulationFn)(int);
// Takes no arguments but does return a value: the member count used at creation and for progress.
GaVoidFn gGaPopulationSizeFn;
GaVoidFn gGaUserHookA;
GaVoidFn gGaUserHookB;
GaVoidFn gGaUserHookC;
GaVoidFn gGaUserHookD;
GaVoidFn gGaRankFn;
GaVoidFn gGaShouldStopFn;
GaVoidFn gGaBitsPerAlleleFn;
GaElemGetDoubleFn gGaElemGetDoubleFn;
GaElemGetIntFn gGaElemGetIntFn;
GaElemSetDoubleFn gGaElemSetDoubleFn;
GaElemSetIntFn gGaElemSetIntFn;
GaGeneFn gGaRandomGeneFn;
GaGeneFn gGaBiasedGeneFn;
GaGeneFn gGaMutateBitGeneFn;
GaGeneFn gGaMutateIntGeneFn;
GaGeneFn gGaMutateRealGeneFn;
GaVoidFn gGaReplaceTailFn;
