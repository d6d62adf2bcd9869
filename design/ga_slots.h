#pragma once
// The hook slots and settings of the genetic-algorithm engine. Every step of
// a run is called through its slot; a client fills the fitness slot and any
// other slot it wants changed (GaResetSlots puts the defaults back).
#include <cstdint>

#include "design/ga_signatures.h"

// Settings of the generation step.
extern std::int32_t gGaEngMaxGenerations;  // [100]
extern std::int32_t gGaEngGeneration;      // [0], reset by the client
extern std::int32_t gGaStopGeneration;
extern double gGaEngCrossoverRate;             // [1.0]
extern std::int32_t gGaCrossoverPoints;        // [3]
extern double gGaEngMutationRate;              // [1.0]
extern double gGaEngReplacementRate;           // [1.0]
extern std::int32_t gGaEngElitism;             // [1]
extern std::int32_t gGaReplaceTournamentSize;  // [2]
extern double gGaInitialTemperature;           // [10.0]
extern double gGaCoolingFactor;                // [0.95]
extern double gGaTemperature;                  // [1.0]
extern double gGaInitialStep;                  // [1.0]
extern double gGaStepDecay;                    // [1.0]
extern double gGaMutationStep;
extern double gGaMutationSd;                  // [1.0]
extern double gGaUniformLow, gGaUniformHigh;  // [0, 0]
extern double gGaSkipFactor;                  // 1 / ln(1 - p), 0 when p = 1
extern std::int64_t gGaSkipCount;             // next gene to mutate, carried over genomes
extern double gGaTargetFitness;
extern double gGaBestFitnessTarget;
extern double gGaConvergenceLimit;
extern std::int32_t gGaStopRequest;

extern GaPairFn gGaCrossoverFn;
extern GaGeneFn gGaRandomiseGeneFn;
// Called with no genome it answers the mutation mode: 0 geometric skipping,
// -1 one gene per genome.
extern GaGeneFn gGaMutateGeneFn;
// *out 0.0 asks the per-gene probability, other values the per-genome one.
extern GaOutFn gGaMutationRateFn;
// Mode 1 answers the direction (0 maximise, 1 minimise); mode 0 normalises.
extern int (*gGaNormaliseFn)(int mode);
extern int (*gGaAcceptOffspringFn)(GaMember* member, GaMember* offspring);
extern GaVoidFn gGaReplaceFn;
extern GaVoidFn gGaReplaceCountFn;
extern int (*gGaPickParentFn)(GaMember** out);
extern GaVoidFn gGaReportFn;
extern GaVoidFn gGaGenomeLengthFn;
extern GaPairFn gGaCrossWithRateFn;
extern GaOutFn gGaCrossoverRateFn;
extern int (*gGaDistanceFn)(const GaGenome* a, const GaGenome* b, double* out);
extern GaVoidFn gGaEvaluateOffspringFn;
extern int (*gGaFitnessFn)(GaGenome* g, double* out);
extern GaVoidFn gGaMateFn;
extern std::int64_t (*gGaCrossoverPointFn)(std::int64_t bitCount);
extern GaVoidFn gGaGeneWidthFn;
extern GaElemGetDoubleFn gGaGetGeneValueFn;
extern GaElemSetDoubleFn gGaSetGeneValueFn;
extern GaElemGetIntFn gGaGetGeneIntFn;
extern GaElemSetIntFn gGaSetGeneIntFn;
extern int (*gGaMutateGenomeFn)(GaGenome* g);
extern GaOutFn gGaMutationStepFn;
extern int (*gGaOffspringCountFn)(int atCreation);
extern GaVoidFn gGaCreatePopulationFn;
extern int (*gGaEvaluatePopulationFn)(int all);
extern GaVoidFn gGaPopulationSizeFn;
extern GaVoidFn gGaUserHookA;  // end of every generation
extern GaVoidFn gGaUserHookB;  // once after the last generation
extern GaVoidFn gGaUserHookC;  // start of every generation, after the temperature
extern GaVoidFn gGaUserHookD;  // once per run, before the first evaluation
extern GaVoidFn gGaRankFn;
extern GaVoidFn gGaShouldStopFn;
extern GaVoidFn gGaBitsPerAlleleFn;
extern GaElemGetDoubleFn gGaElemGetDoubleFn;
extern GaElemGetIntFn gGaElemGetIntFn;
extern GaElemSetDoubleFn gGaElemSetDoubleFn;
extern GaElemSetIntFn gGaElemSetIntFn;
extern GaGeneFn gGaRandomGeneFn;
extern GaGeneFn gGaBiasedGeneFn;
extern GaGeneFn gGaMutateBitGeneFn;
extern GaGeneFn gGaMutateIntGeneFn;
extern GaGeneFn gGaMutateRealGeneFn;
extern GaVoidFn gGaReplaceTailFn;

// Puts every slot of the library back to its default (settings keep their
// values). The defaults are the engine's own steps and operators, so they are
// set with the engine (ga_generation.cpp), beside the slots filled from the start.
void GaResetSlots();
int GaNothing();
int GaNoReport();
int GaZeroFitness(GaGenome* g, double* out);
