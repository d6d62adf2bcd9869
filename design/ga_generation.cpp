/*
 * Runs one generation of a genetic algorithm and supplies the interchangeable steps it is made of:
 * mating, crossover, mutation, scoring, replacement and stop tests. The steps call one another
 * through global function pointers, whose defaults GaResetSlots installs, so a variant is chosen
 * by repointing a slot. Offspring are copied into gGaMatingPool, altered there in place, scored,
 * and then offered to population members through gGaAcceptOffspringFn. The steps share the
 * population, the pool, the generation number and a mutation gap counter that carries over from
 * one genome to the next.
 */
#include "design/ga_generation.h"

#include <algorithm>
#include <cmath>

#include "design/ga_slots.h"
#include "engine/core/messages.h"
#include "engine/core/random.h"
#include "engine/core/report.h"

namespace {
GaPopulation* Pop() { return gGaEngPopulation; }
// Needs an existing population and an index within its members; neither is checked.
GaMember& MemberAt(int i) { return Pop()->members[static_cast<std::size_t>(i)]; }
}  // namespace

// ---- Run and generation ----------------------------------------------------

void GaUpdateMutationSchedule()
{
    // Passing 0 asks the rate slot for the chance per gene; the rate functions below answer a
    // nonzero input with a different quantity.
    double p = 0.0;
    gGaMutationRateFn(&p);
    if (p == 0.0) return;
    // Mutated genes are found by drawing the gap to the next one instead of testing each gene. The
    // factor 1 / ln(1 - p) turns a uniform draw into such a gap; at p = 1 or more it is 0, which
    // GaGeometricSkip reads as a gap of one, so each gene is mutated.
    gGaSkipFactor = p >= 1.0 ? 0.0 : 1.0 / std::log(1.0 - p);
    // Gaps count from 1 but genes from 0, hence the minus one: a first gap of 2 mutates gene 1.
    gGaSkipCount = GaGeometricSkip() - 1;
    gGaMutationStep = gGaInitialStep * std::pow(gGaStepDecay, gGaEngGeneration);
}

// Computed afresh from the generation number, so repeating the call in one generation does not
// cool twice.
void GaUpdateTemperature() { gGaTemperature = gGaInitialTemperature * std::pow(gGaCoolingFactor, gGaEngGeneration); }

// Distance to the next mutated gene, at least 1. With p = 0.5 the factor is about -1.44, and a
// draw of 0.3 gives 1.74, hence a gap of 2.
std::int64_t GaGeometricSkip()
{
    if (gGaSkipFactor == 0.0) return 1;
    double u;
    do u = RandomUniform();
    while (u == 0.0);  // ln(0) never reaches the integer conversion
    const double skip = std::log(u) * gGaSkipFactor;
    if (!(skip < 9.0e18)) return std::int64_t{1} << 62;  // also NaN: past every genome
    // A rate outside (0, 1) would give steps below one and never end a genome.
    return skip > 0.0 ? static_cast<std::int64_t>(skip) + 1 : 1;
}

// The order matters. The generation number goes up first because the temperature depends on it,
// offspring must be scored before replacement can compare them, and the population is evaluated
// and normalised only once its new members are in place.
void GaStepGeneration()
{
    ++gGaEngGeneration;
    GaUpdateTemperature();
    gGaUserHookC();
    gGaMateFn();
    gGaEvaluateOffspringFn();
    gGaReplaceFn();
    gGaEvaluatePopulationFn(0);
    gGaNormaliseFn(0);
    gGaReportFn();
    gGaUserHookA();
}

// ---- Offspring count and mating ------------------------------------------

int GaOffspringCount(int)
{
    int r = gGaReplaceCountFn();
    const int n = Pop() != nullptr ? Pop()->size : gGaPopulationSizeFn();
    // Leaves one place for the best member when elitism is on: with 50 members and a full
    // replacement, 49 offspring are made.
    if (gGaEngElitism != 0 && r == n) r = n - 1;
    return std::max(0, r);
}

namespace {
// Before a population exists, the size comes from the slot instead.
int PopulationSizeNow() { return Pop() != nullptr ? Pop()->size : gGaPopulationSizeFn(); }
}  // namespace

int GaReplaceCountProportion()
{
    // Written as a negated range test so that a rate that is not a number is refused as well.
    if (!(gGaEngReplacementRate >= 0.0 && gGaEngReplacementRate <= 1.0)) {
        ReportError("Replacement Rate must be in the range [0,1] if replacement_rate_type is proportion");
        return 0;
    }
    // Rounds down: 50 members at rate 0.25 give 12.
    return static_cast<int>(PopulationSizeNow() * gGaEngReplacementRate);
}

// Here the rate is a number of members, not a share.
int GaReplaceCountAbsolute()
{
    const int n = PopulationSizeNow();
    if (gGaEngReplacementRate > n) {
        ReportError("Replacement Rate cannot exceed pool size");
        return n;
    }
    return std::max(0, static_cast<int>(gGaEngReplacementRate));
}

// Here the rate is the number of members to keep: 50 members and a rate of 10 give 40 offspring.
int GaReplaceCountComplement()
{
    const int n = PopulationSizeNow();
    if (gGaEngReplacementRate > n) {
        ReportError("Replacement Rate cannot exceed pool size");
        return n;
    }
    return n - std::max(0, static_cast<int>(gGaEngReplacementRate));
}

// Fills the mating pool from the front, two offspring at a time, and handles an odd last one
// separately. Genomes are copied before crossover and mutation, so the parents in the population
// stay unchanged.
int GaMate()
{
    // The pool size caps the count. The replacement methods use the same expression, so both sides
    // agree on how many pool entries count.
    const int r = std::min(gGaOffspringCountFn(0), gGaMatingPoolSize);
    gGaPickParentFn(nullptr);
    GaMember* a = nullptr;
    GaMember* b = nullptr;
    int c = 0;
    // With r = 5 this fills entries 0 to 3 and leaves entry 4 to the odd case below.
    for (; c < r - 1; c += 2) {
        gGaPickParentFn(&a);
        gGaPickParentFn(&b);
        GaMember& o1 = gGaMatingPool[static_cast<std::size_t>(c)];
        GaMember& o2 = gGaMatingPool[static_cast<std::size_t>(c + 1)];
        GaCopyGenome(&o1.genome, &a->genome);
        GaCopyGenome(&o2.genome, &b->genome);
        if (gGaCrossWithRateFn(&o1.genome, &o2.genome) != 0) {
            // parentA is the parent whose genome was copied in, which GaReplaceParents relies on;
            // parentB is set only when crossover took place.
            o1.parentA = a, o1.parentB = b;
            o2.parentA = b, o2.parentB = a;
        } else {
            o1.parentA = a, o1.parentB = nullptr;
            o2.parentA = b, o2.parentB = nullptr;
        }
        gGaMutateGenomeFn(&o1.genome);
        gGaMutateGenomeFn(&o2.genome);
    }
    if (r % 2 == 1) {
        GaMember& o = gGaMatingPool[static_cast<std::size_t>(r - 1)];
        gGaPickParentFn(&a);
        GaCopyGenome(&o.genome, &a->genome);
        o.parentA = a, o.parentB = nullptr;
        if (gGaRouletteFlag != 0) {
            gGaPickParentFn(&b);
            // The second partner is crossed in a scratch genome, so the shared parent is not
            // altered and the surplus child is simply dropped.
            GaCopyGenome(&gGaMatingWork, &b->genome);
            if (gGaCrossWithRateFn(&o.genome, &gGaMatingWork) != 0) o.parentB = b;
        }
        gGaMutateGenomeFn(&o.genome);
    }
    return 0;
}

// Scores the offspring in pool order, with a progress tick after each. A nonzero tick ends the
// scoring early, and the return value is 0 either way, so it does not tell a stop from a normal
// end.
int GaEvaluateOffspring()
{
    RunProgressTick(-2);
    if (gGaStopRequest != 0) return 0;
    const int r = std::min(gGaOffspringCountFn(0), gGaMatingPoolSize);
    for (int i = 0; i < r; ++i) {
        GaMember& o = gGaMatingPool[static_cast<std::size_t>(i)];
        gGaFitnessFn(&o.genome, &o.rawFitness);
        if (RunProgressTick(i) != 0) return 0;
    }
    return 0;
}

// ---- Replacement -----------------------------------------------------------

void GaReplaceWithElitism(std::int32_t replaceCount)
{
    GaPopulation* p = Pop();
    if (replaceCount == 0) {
        for (GaMember& m : p->members) m.fresh = 0;
        return;
    }
    for (GaMember& m : p->members) m.fresh = 1;
    std::int32_t marked = p->size;
    if (gGaEngElitism != 0 && p->best != nullptr) {
        p->best->fresh = 0;
        --marked;
    }
    std::int32_t keep = p->size - replaceCount - (gGaEngElitism != 0 ? 1 : 0);
    for (; keep > 0 && marked > 0; --keep, --marked) {
        // Picks the k-th member still marked: the loop counts down over marked ones only, so each
        // of them has the same chance.
        int k = RandomIndex(marked);
        for (GaMember& m : p->members) {
            if (m.fresh == 0) continue;
            if (k-- == 0) {
                m.fresh = 0;
                break;
            }
        }
    }
}

// Overwrites the members that GaReplaceWithElitism left marked. That choice is random apart from
// the protected best, so fitness does not decide who goes.
int GaReplaceWorst()
{
    GaPopulation* p = Pop();
    const int r = std::min(gGaOffspringCountFn(0), gGaMatingPoolSize);
    GaReplaceWithElitism(r);
    int next = 0;
    for (int i = p->size - 1; i >= 0 && r > 0; --i) {
        GaMember& m = MemberAt(i);
        if (m.fresh == 0) continue;
        // More members than offspring can be marked when elitism is on but no best member is
        // known, since one place was reserved without anyone to spare.
        if (next < r) {
            gGaAcceptOffspringFn(&m, &gGaMatingPool[static_cast<std::size_t>(next++)]);
        } else {
            m.fresh = 0;  // more marked than offspring: the member stays as it is
        }
    }
    // Members were changed in place, so the ranking has to be rebuilt.
    gGaRankFn();
    return 0;
}

// Offers each offspring the last place in the ranking and moves an accepted one up to its proper
// position. The ranking therefore stays sorted, best first, and the next offspring meets the
// member that is now worst.
int GaReplaceByRank()
{
    GaPopulation* p = Pop();
    const int r = std::min(gGaOffspringCountFn(0), gGaMatingPoolSize);
    if (p->ranking.empty()) return 0;
    const std::size_t n = p->ranking.size();
    for (int k = 0; k < r; ++k) {
        GaMember* worst = p->ranking[n - 1];
        // A refused offspring changes nothing, so the next one competes for the same place.
        if (gGaAcceptOffspringFn(worst, &gGaMatingPool[static_cast<std::size_t>(k)]) == 0) continue;
        std::size_t j = 0;
        while (j < n - 1 && GaFitnessBetter(worst, p->ranking[j]) == 0) ++j;
        // Shifts the entries from j on down by one to open the slot. In a ranking of 5 with j = 2,
        // entries 2 and 3 move to 3 and 4.
        for (std::size_t i = n - 1; i > j; --i) p->ranking[i] = p->ranking[i - 1];
        p->ranking[j] = worst;
    }
    return 0;
}

// Matches the offspring with the ranking from its end: the first gets the last member, the second
// the one before it. Unlike GaReplaceByRank, the order is rebuilt once at the end.
int GaReplaceTail()
{
    GaPopulation* p = Pop();
    const int r = std::min(gGaOffspringCountFn(0), gGaMatingPoolSize);
    const int n = static_cast<int>(p->ranking.size());
    for (int k = 0; k < r && k < n; ++k)
        gGaAcceptOffspringFn(p->ranking[static_cast<std::size_t>(n - 1 - k)],
                             &gGaMatingPool[static_cast<std::size_t>(k)]);
    gGaRankFn();
    return 0;
}

// Goes through a slot of its own, so the tail method can be exchanged while the replacement slot
// keeps pointing here.
int GaReplaceTailHook() { return gGaReplaceTailFn(); }

// Offers each offspring the place of the most similar of several randomly drawn members, which
// helps to keep different kinds of solution side by side. A tournament size of 1 or less means a
// single random member.
int GaReplaceTournament()
{
    GaPopulation* p = Pop();
    const int r = std::min(gGaOffspringCountFn(0), gGaMatingPoolSize);
    for (int k = 0; k < r; ++k) {
        GaMember& o = gGaMatingPool[static_cast<std::size_t>(k)];
        GaMember* current = &MemberAt(RandomIndex(p->size));
        double best = 0.0;
        gGaDistanceFn(&current->genome, &o.genome, &best);
        for (int t = 1; t < gGaReplaceTournamentSize; ++t) {
            GaMember* c = &MemberAt(RandomIndex(p->size));
            double d = 0.0;
            gGaDistanceFn(&c->genome, &o.genome, &d);
            // A strict comparison, so among equally distant members the first drawn stays.
            if (d < best) current = c, best = d;
        }
        gGaAcceptOffspringFn(current, &o);
    }
    return 0;
}

// Offers each offspring the place of the parent it was copied from. When two offspring share that
// parent, the later one is compared with whatever the earlier one left there.
int GaReplaceParents()
{
    const int r = std::min(gGaOffspringCountFn(0), gGaMatingPoolSize);
    for (int k = 0; k < r; ++k) {
        GaMember& o = gGaMatingPool[static_cast<std::size_t>(k)];
        if (o.parentA != nullptr) gGaAcceptOffspringFn(o.parentA, &o);
    }
    return 0;
}

// The tournament is lost on purpose: the candidate moves on to any drawn member that the current
// one beats, so the weakest drawn gives up its place.
int GaReplaceRandomTournament()
{
    GaPopulation* p = Pop();
    const int r = std::min(gGaOffspringCountFn(0), gGaMatingPoolSize);
    for (int k = 0; k < r; ++k) {
        GaMember* current = &MemberAt(RandomIndex(p->size));
        for (int t = 1; t < gGaReplaceTournamentSize; ++t) {
            GaMember* c = &MemberAt(RandomIndex(p->size));
            if (GaFitnessBetter(current, c) != 0) current = c;
        }
        gGaAcceptOffspringFn(current, &gGaMatingPool[static_cast<std::size_t>(k)]);
    }
    return 0;
}

// ---- Acceptance --------------------------------------------------------------

int GaCopyMember(GaMember* member, GaMember* offspring)
{
    GaCopyGenome(&member->genome, &offspring->genome);
    member->rawFitness = offspring->rawFitness;
    member->fresh = 1;
    return 1;
}

int GaCopyIfBetter(GaMember* member, GaMember* offspring)
{
    return GaFitnessBetter(offspring, member) != 0 ? GaCopyMember(member, offspring) : 0;
}

// Takes a better offspring outright and a worse one by chance. The absolute difference makes the
// rule work whether low or high fitness is better. A difference equal to the temperature is
// accepted with chance exp(-1), about 0.37.
int GaAcceptAnnealing(GaMember* member, GaMember* offspring)
{
    if (GaFitnessBetter(offspring, member) != 0) return GaCopyMember(member, offspring);
    const double chance = std::exp(-std::fabs(member->rawFitness - offspring->rawFitness) / gGaTemperature);
    return RandomUniform() < chance ? GaCopyMember(member, offspring) : 0;
}

// ---- Distances ---------------------------------------------------------------

int GaGenomeDistanceBits(const GaGenome* a, const GaGenome* b, double* out)
{
    std::int64_t d = 0;
    for (std::int64_t i = 0; i < a->bitCount; ++i)
        d += GaBitGet(a->bits.data(), i) != GaBitGet(b->bits.data(), i) ? 1 : 0;
    *out = static_cast<double>(d);
    return 0;
}

// Sum of squared gene differences. The root is left out, as the tournament only compares distances
// and their order is the same.
int GaGenomeDistanceReal(const GaGenome* a, const GaGenome* b, double* out)
{
    double d = 0.0;
    const std::int64_t genes = GaGeneCount(a);
    for (std::int64_t j = 0; j < genes; ++j) {
        const double diff = GaGeneGetDouble(a->bits.data(), j) - GaGeneGetDouble(b->bits.data(), j);
        d += diff * diff;
    }
    *out = d;
    return 0;
}

// Counts the genes that differ, however large the difference.
int GaGenomeDistanceInt(const GaGenome* a, const GaGenome* b, double* out)
{
    std::int64_t d = 0;
    const std::int64_t genes = GaGeneCount(a);
    for (std::int64_t j = 0; j < genes; ++j)
        d += GaGeneGetInt(a->bits.data(), j) != GaGeneGetInt(b->bits.data(), j) ? 1 : 0;
    *out = static_cast<double>(d);
    return 0;
}

// ---- Crossover ---------------------------------------------------------------

int GaGetCrossoverRate(double* out)
{
    *out = gGaEngCrossoverRate;
    return 0;
}

// Returns 1 when the pair was crossed, which GaMate uses to decide whether a second parent is
// recorded.
int GaCrossoverWithRate(GaGenome* a, GaGenome* b)
{
    double rate = 0.0;
    gGaCrossoverRateFn(&rate);
    if (RandomUniform() < rate) {
        gGaCrossoverFn(a, b);
        return 1;
    }
    return 0;
}

int GaGeneWidth() { return gGaGeneWidth; }

// Gives a cut that falls on a gene boundary and never before the first gene. With 40 bits and
// genes of 8, the cut is at 8, 16, 24 or 32.
std::int64_t GaCrossoverPoint(std::int64_t bitCount)
{
    const std::int64_t w = std::max(1, gGaGeneWidthFn());
    const std::int64_t genes = bitCount / w;
    return (RandomIndex(static_cast<int>(std::max<std::int64_t>(0, genes - 1))) + 1) * w;
}

// Swaps the tails of both genomes once for each point. Two swaps at 8 and 24 cancel out from bit
// 24 on, so only bits 8 to 23 end up exchanged; drawing the same point twice undoes the exchange.
void GaCrossoverNPoint(GaGenome* a, GaGenome* b, int points)
{
    // The scratch buffer is shared and only grows, so repeated crossovers do not allocate again.
    if (gGaCrossoverWork.bits.size() < a->bits.size()) gGaCrossoverWork.bits.resize(a->bits.size());
    for (int k = 0; k < points; ++k) {
        const std::int64_t p = gGaCrossoverPointFn(a->bitCount);
        const std::int64_t count = a->bitCount - p;
        GaBitCopyRange(a->bits.data(), gGaCrossoverWork.bits.data(), p, count);
        GaBitCopyRange(b->bits.data(), a->bits.data(), p, count);
        GaBitCopyRange(gGaCrossoverWork.bits.data(), b->bits.data(), p, count);
    }
}

int GaCrossoverOnePoint(GaGenome* a, GaGenome* b)
{
    GaCrossoverNPoint(a, b, 1);
    return 0;
}
int GaCrossoverTwoPoint(GaGenome* a, GaGenome* b)
{
    GaCrossoverNPoint(a, b, 2);
    return 0;
}
int GaCrossoverNPointDefault(GaGenome* a, GaGenome* b)
{
    GaCrossoverNPoint(a, b, gGaCrossoverPoints);
    return 0;
}

// Tosses a coin for each gene and swaps it whole, so a gene's bits are never split between the two
// genomes. The second loop bound covers a last gene shorter than the width.
int GaCrossoverUniform(GaGenome* a, GaGenome* b)
{
    const std::int64_t w = std::max(1, gGaGeneWidth);
    for (std::int64_t i = 0; i < a->bitCount; i += w) {
        if (RandomBit() == 0) continue;
        for (std::int64_t k = i; k < i + w && k < a->bitCount; ++k) {
            const int bitA = GaBitGet(a->bits.data(), k);
            GaBitPut(a->bits.data(), k, GaBitGet(b->bits.data(), k));
            GaBitPut(b->bits.data(), k, bitA);
        }
    }
    return 0;
}

// ---- Mutation ----------------------------------------------------------------

int GaMutationStep(double* out)
{
    *out = gGaMutationStep;
    return 0;
}

namespace {
double GenomeLength() { return static_cast<double>(gGaGenomeLengthFn()); }
double Width() { return static_cast<double>(gGaGeneWidth); }
}  // namespace

// Treats the rate as mutations per genome. For an input of 0 it is spread over the genes: width 8,
// length 80 and rate 0.5 give 0.05 for each of 10 genes.
int GaMutationRateSchedule(double* inOut)
{
    const double l = GenomeLength();
    *inOut = *inOut == 0.0 ? (l > 0.0 ? Width() * gGaEngMutationRate / l : 0.0) : gGaEngMutationRate;
    return 0;
}
// Treats the rate as the chance per gene; a nonzero input asks for the expected number per genome,
// that is, the chance times the number of genes.
int GaMutationRatePerGene(double* inOut)
{
    *inOut = *inOut == 0.0 ? gGaEngMutationRate : (Width() > 0.0 ? GenomeLength() * gGaEngMutationRate / Width() : 0.0);
    return 0;
}
// As above, but the genome total is scaled by the full length, not by the number of genes.
int GaMutationRateLinear(double* inOut)
{
    *inOut = *inOut == 0.0 ? gGaEngMutationRate : GenomeLength() * gGaEngMutationRate;
    return 0;
}
// Treats the rate as mutations per genome and divides by the length alone: rate 2 and length 50
// give 0.04.
int GaMutationRateExponential(double* inOut)
{
    const double l = GenomeLength();
    *inOut = *inOut == 0.0 ? (l > 0.0 ? gGaEngMutationRate / l : 0.0) : gGaEngMutationRate;
    return 0;
}

int GaMutateGenome(GaGenome* g)
{
    double p = 0.0;
    gGaMutationRateFn(&p);
    if (p == 0.0) return 0;
    // A call without a genome asks the gene slot how it wants to be used: 0 means gene by gene at
    // the drawn gaps, anything else means once per genome at a random bit, as GaFlipGene asks with
    // its -1.
    const int mode = gGaMutateGeneFn(nullptr, 0);
    if (mode == 0) {
        const std::int64_t genes = GaGeneCount(g);
        while (gGaSkipCount < genes) {
            gGaMutateGeneFn(g, gGaSkipCount);
            gGaSkipCount += GaGeometricSkip();
        }
        // The gap runs on into the next genome, as if the genomes were one long string. With 10
        // genes, a count of 7 and a gap of 5, gene 7 is mutated here and gene 2 of the next genome
        // follows.
        gGaSkipCount -= genes;
    } else if (g->bitCount > 0) {
        gGaMutateGeneFn(g, RandomIndex(g->bitCount));
    }
    return 0;
}

int GaFlipGene(GaGenome* g, std::int64_t j)
{
    if (g == nullptr) return -1;
    GaBitToggle(g->bits.data(), j);
    return 0;
}
// This wrapper and the two below answer 0 without a genome, which selects the gene-by-gene mode in
// GaMutateGenome; the real work goes to the slot for the value type.
int GaMutateBitGene(GaGenome* g, std::int64_t j) { return g == nullptr ? 0 : gGaMutateBitGeneFn(g, j); }
int GaMutateIntGene(GaGenome* g, std::int64_t j) { return g == nullptr ? 0 : gGaMutateIntGeneFn(g, j); }
int GaMutateRealGene(GaGenome* g, std::int64_t j) { return g == nullptr ? 0 : gGaMutateRealGeneFn(g, j); }

namespace {
std::int64_t SignedBy(std::int64_t magnitude) { return RandomBit() == 0 ? -magnitude : magnitude; }
// Converting an infinity or a value that is not a number to an integer is undefined, so these
// become 0.
std::int64_t Trunc(double v) { return std::isfinite(v) ? static_cast<std::int64_t>(v) : 0; }
}  // namespace

// Moves the gene by exactly the current step, up or down with equal chance.
int GaCreepInt(GaGenome* g, std::int64_t j)
{
    return GaGeneSetInt(g->bits.data(), j, GaGeneGetInt(g->bits.data(), j) + SignedBy(Trunc(gGaMutationStep)));
}
int GaCreepReal(GaGenome* g, std::int64_t j)
{
    const double step = RandomBit() == 0 ? -gGaMutationStep : gGaMutationStep;
    return GaGeneSetDouble(g->bits.data(), j, GaGeneGetDouble(g->bits.data(), j) + step);
}
// Moves the gene by less than the step: a step of 5 gives a shift from -4 to 4.
int GaRandomStepInt(GaGenome* g, std::int64_t j)
{
    const std::int64_t step = RandomIndex(static_cast<int>(Trunc(gGaMutationStep)));
    return GaGeneSetInt(g->bits.data(), j, GaGeneGetInt(g->bits.data(), j) + SignedBy(step));
}
int GaRandomReal(GaGenome* g, std::int64_t j)
{
    const double u = RandomUniform();
    // Maps the draw to a shift between minus and plus one step: 0.75 with a step of 2 adds 1.
    return GaGeneSetDouble(g->bits.data(), j, GaGeneGetDouble(g->bits.data(), j) + gGaMutationStep * (2.0 * u - 1.0));
}
int GaGaussianInt(GaGenome* g, std::int64_t j)
{
    double s = 0.0;
    gGaMutationStepFn(&s);
    // Truncation is toward zero, so a draw between -1 and 1 leaves the gene as it is.
    return GaGeneSetInt(g->bits.data(), j, GaGeneGetInt(g->bits.data(), j) + Trunc(RandomGaussianScaled(s)));
}
int GaGaussianReal(GaGenome* g, std::int64_t j)
{
    double s = 0.0;
    gGaMutationStepFn(&s);
    return GaGeneSetDouble(g->bits.data(), j, GaGeneGetDouble(g->bits.data(), j) + RandomGaussianScaled(s));
}
// From here on the mutations replace the gene's value instead of shifting it, so the old value has
// no influence.
int GaUniformInt(GaGenome* g, std::int64_t j)
{
    return GaGeneSetInt(
        g->bits.data(), j,
        RandomIntBetween(static_cast<int>(Trunc(gGaUniformLow)), static_cast<int>(Trunc(gGaUniformHigh))));
}
int GaUniformModulo(GaGenome* g, std::int64_t j)
{
    return GaGeneSetInt(g->bits.data(), j, RandomIndex(gGaModuloRange));
}
int GaUniformReal(GaGenome* g, std::int64_t j)
{
    return GaGeneSetDouble(g->bits.data(), j, gGaUniformLow + RandomUniform() * (gGaUniformHigh - gGaUniformLow));
}
int GaNormalInt(GaGenome* g, std::int64_t j)
{
    // Scales a standard normal draw: with mean 10 and deviation 2, a draw of 1.5 gives 13.
    return GaGeneSetInt(g->bits.data(), j, Trunc(RandomGaussian() * gGaMutationSd + gGaMutationMean));
}
int GaNormalReal(GaGenome* g, std::int64_t j)
{
    return GaGeneSetDouble(g->bits.data(), j, RandomGaussian() * gGaMutationSd + gGaMutationMean);
}

// ---- Stop tests --------------------------------------------------------------

int GaStopByGeneration() { return gGaEngGeneration >= gGaStopGeneration ? 1 : 0; }
int GaStopOrAbort() { return GaStopByGeneration() != 0 || gGaStopRequest != 0 ? 1 : 0; }
int GaStopByTarget() { return gGaFitnessStats[3] <= gGaTargetFitness ? 1 : 0; }
// The answer of the normalise slot decides the direction: on 1 the best raw fitness must fall to
// the target, otherwise it must rise to it. Without a best member the run goes on.
int GaStopByNormalisedTarget()
{
    const GaPopulation* p = Pop();
    if (p == nullptr || p->best == nullptr) return 0;
    if (gGaNormaliseFn(1) == 1) return p->best->rawFitness <= gGaBestFitnessTarget ? 1 : 0;
    return p->best->rawFitness >= gGaBestFitnessTarget ? 1 : 0;
}
int GaStopByConvergence() { return gGaDiversity < gGaConvergenceLimit ? 1 : 0; }

// ---- The slots' defaults -------------------------------------------------

namespace {
int PopulationSizeDefault() { return GaGetPopulationSize(); }
int GenomeLengthDefault() { return GaGenomeBits(); }
int BitsPerAlleleDefault() { return GaBitsPerAllele(); }
}  // namespace

// Overwrites each slot listed here, so a caller's own choices must be installed after this call,
// not before.
void GaResetSlots()
{
    gGaCrossoverFn = GaCrossoverOnePoint;
    gGaRandomiseGeneFn = GaRandomiseGene;
    gGaMutateGeneFn = GaFlipGene;
    gGaMutationRateFn = GaMutationRateSchedule;
    gGaNormaliseFn = GaNormaliseRaw;
    gGaAcceptOffspringFn = GaCopyMember;
    gGaReplaceFn = GaReplaceWorst;
    gGaReplaceCountFn = GaReplaceCountProportion;
    gGaPickParentFn = GaRemainderSelect;
    gGaReportFn = GaNoReport;
    gGaGenomeLengthFn = GenomeLengthDefault;
    gGaCrossWithRateFn = GaCrossoverWithRate;
    gGaCrossoverRateFn = GaGetCrossoverRate;
    gGaDistanceFn = GaGenomeDistanceBits;
    gGaEvaluateOffspringFn = GaEvaluateOffspring;
    gGaFitnessFn = GaZeroFitness;
    gGaMateFn = GaMate;
    gGaCrossoverPointFn = GaCrossoverPoint;
    gGaGeneWidthFn = GaGeneWidth;
    gGaGetGeneValueFn = GaGeneGetScaledDouble;
    gGaSetGeneValueFn = GaGeneSetScaledDouble;
    gGaGetGeneIntFn = GaGeneGetIntRaw;
    gGaSetGeneIntFn = GaGeneSetIntRaw;
    gGaMutateGenomeFn = GaMutateGenome;
    gGaMutationStepFn = GaMutationStep;
    gGaOffspringCountFn = GaOffspringCount;
    gGaCreatePopulationFn = GaCreatePopulation;
    gGaEvaluatePopulationFn = GaEvaluatePopulation;
    gGaPopulationSizeFn = PopulationSizeDefault;
    gGaUserHookA = gGaUserHookB = gGaUserHookC = gGaUserHookD = GaNothing;
    gGaRankFn = GaRankPopulation;
    gGaShouldStopFn = GaStopOrAbort;
    gGaBitsPerAlleleFn = BitsPerAlleleDefault;
    gGaElemGetDoubleFn = GaDoubleFromBit;
    gGaElemGetIntFn = GaIntFromBit;
    gGaElemSetDoubleFn = GaDoubleToBit;
    gGaElemSetIntFn = GaIntToBit;
    gGaRandomGeneFn = GaRandomBit;
    gGaBiasedGeneFn = GaBiasedBit;
    // The three typed gene slots start with a plain bit flip, so an integer or real mutation has
    // to be installed explicitly.
    gGaMutateBitGeneFn = gGaMutateIntGeneFn = gGaMutateRealGeneFn = GaFlipGene;
    gGaReplaceTailFn = GaReplaceTail;
}

namespace {
// The slots hold their defaults from the start.
[[maybe_unused]] const int gSlotsReady = (GaResetSlots(), 1);
}  // namespace
