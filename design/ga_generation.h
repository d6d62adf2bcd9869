#pragma once
// The engine of the genetic-algorithm library: the run, one generation and
// the operators a generation calls through its slots.
#include <cstdint>

#include "design/ga_population.h"
#include "design/ga_progress.h"  // the tick the steps call between genomes

// A whole run with its generation loop, defined with the loop above the
// engine and its client (ga_run_loop.cpp).
int GaRun();
void GaStepGeneration();
void GaUpdateMutationSchedule();
void GaUpdateTemperature();
std::int64_t GaGeometricSkip();

int GaOffspringCount(int atCreation);
int GaReplaceCountProportion();
int GaReplaceCountAbsolute();
int GaReplaceCountComplement();
int GaMate();
int GaEvaluateOffspring();

int GaReplaceWorst();
void GaReplaceWithElitism(std::int32_t replaceCount);
int GaReplaceByRank();
int GaReplaceTail();
int GaReplaceTailHook();
int GaReplaceTournament();
int GaReplaceParents();
int GaReplaceRandomTournament();

int GaCopyMember(GaMember* member, GaMember* offspring);
int GaCopyIfBetter(GaMember* member, GaMember* offspring);
int GaAcceptAnnealing(GaMember* member, GaMember* offspring);

int GaGenomeDistanceBits(const GaGenome* a, const GaGenome* b, double* out);
int GaGenomeDistanceReal(const GaGenome* a, const GaGenome* b, double* out);
int GaGenomeDistanceInt(const GaGenome* a, const GaGenome* b, double* out);

int GaCrossoverWithRate(GaGenome* a, GaGenome* b);
int GaGetCrossoverRate(double* out);
void GaCrossoverNPoint(GaGenome* a, GaGenome* b, int points);
int GaCrossoverOnePoint(GaGenome* a, GaGenome* b);
int GaCrossoverTwoPoint(GaGenome* a, GaGenome* b);
int GaCrossoverNPointDefault(GaGenome* a, GaGenome* b);
int GaCrossoverUniform(GaGenome* a, GaGenome* b);
std::int64_t GaCrossoverPoint(std::int64_t bitCount);
int GaGeneWidth();

int GaMutateGenome(GaGenome* g);
int GaMutationStep(double* out);
int GaMutationRateSchedule(double* inOut);
int GaMutationRatePerGene(double* inOut);
int GaMutationRateLinear(double* inOut);
int GaMutationRateExponential(double* inOut);

int GaFlipGene(GaGenome* g, std::int64_t j);
int GaMutateBitGene(GaGenome* g, std::int64_t j);
int GaMutateIntGene(GaGenome* g, std::int64_t j);
int GaMutateRealGene(GaGenome* g, std::int64_t j);
int GaCreepInt(GaGenome* g, std::int64_t j);
int GaCreepReal(GaGenome* g, std::int64_t j);
int GaRandomStepInt(GaGenome* g, std::int64_t j);
int GaRandomReal(GaGenome* g, std::int64_t j);
int GaGaussianInt(GaGenome* g, std::int64_t j);
int GaGaussianReal(GaGenome* g, std::int64_t j);
int GaUniformInt(GaGenome* g, std::int64_t j);
int GaUniformModulo(GaGenome* g, std::int64_t j);
int GaUniformReal(GaGenome* g, std::int64_t j);
int GaNormalInt(GaGenome* g, std::int64_t j);
int GaNormalReal(GaGenome* g, std::int64_t j);

int GaStopOrAbort();
int GaStopByGeneration();
int GaStopByTarget();
int GaStopByNormalisedTarget();
int GaStopByConvergence();

// The generation loop of a run (with the run, ga_run_loop.cpp).
void RunStepLoop();
