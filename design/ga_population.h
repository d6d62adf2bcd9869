#pragma once
// The one current population of the genetic-algorithm library, its mating
// pool, evaluation, ranking, statistics, parent selection and the fitness
// normalisations. All of it is reached through the hook slots (ga_slots.h).
#include <cstdint>
#include <vector>

#include "design/ga_genome.h"

struct GaMember {
    GaGenome genome;
    double rawFitness = 0.0;
    double normalisedFitness = 0.0;
    std::int32_t fresh = 0;           // raw fitness just copied from an offspring
    std::int32_t selectionCount = 0;  // draws left under remainder or stochastic selection
    GaMember* parentA = nullptr;
    GaMember* parentB = nullptr;
};

struct GaPopulation {
    std::int32_t size = 0;
    GaMember* best = nullptr;
    GaMember* worst = nullptr;
    std::vector<GaMember> members;
    std::vector<GaMember*> ranking;  // best first; empty unless sorting is enabled
};

// The current population: gGaEngPopulation points at gGaPopulationStore
// while one exists, null otherwise.
extern GaPopulation* gGaEngPopulation;
extern std::vector<GaMember> gGaMatingPool;
extern std::int32_t gGaMatingPoolSize;
extern GaGenome gGaMatingWork;
extern GaGenome gGaCrossoverWork;

extern std::int32_t gGaEngPopulationSize;  // [20]
extern std::int32_t gGaSortEnabled;        // [0]
extern std::int32_t gGaReevaluate;         // [0]
extern double gGaFitnessBias;              // [0.0]
extern std::int32_t gGaTournamentSize;     // [2]

// Maximum, mean, minimum and standard deviation of the raw fitness.
extern double gGaFitnessStats[4];
extern double gGaDiversity;

// Selection state: roulette flag, remainder draws left, stochastic cursor.
extern std::int32_t gGaRouletteFlag;
extern std::int32_t gGaDrawsLeft;
extern std::int32_t gGaSelectCursor;

int GaCreatePopulation();
void GaFreePopulationData(GaPopulation* population);
void GaFreePopulation();
int GaEvaluatePopulation(int all);
int GaFitnessBetter(const GaMember* a, const GaMember* b);
int GaBuildRanking();
int GaRankPopulation();
int GaGetPopulationSize();
const GaGenome* GaBestChromosome();
int GaFindMember(const GaGenome* genome);
std::int64_t GaGenomeBitCount();

void GaFitnessStatistics();
void GaDiversityBits();
void GaDiversityModulo();
void GaDiversityNumeric();

int GaRouletteSelect(GaMember** out);
int GaRemainderSelect(GaMember** out);
int GaSelectMember(GaMember** out);
int GaTournamentSelect(GaMember** out);
void GaRouletteReset();
GaMember* GaRouletteSpin();
void GaRemainderFill();
GaMember* GaRemainderDraw();
void GaSelectionReset();

int GaNormaliseRaw(int mode);
int GaNormaliseRawMin(int mode);
int GaNormaliseInverse(int mode);
int GaNormaliseScaledMax(int mode);
int GaNormaliseScaledMin(int mode);
int GaNormaliseRankedMax(int mode);
int GaNormaliseRankedMin(int mode);
int GaNormaliseGeomRankedMax(int mode);
int GaNormaliseGeomRankedMin(int mode);
int GaNormaliseMeanScaledMax(int mode);
int GaNormaliseMeanScaledMin(int mode);
