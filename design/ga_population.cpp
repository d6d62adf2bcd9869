/*
 * Owns the current population and carries it from creation to parent selection. Creation allocates
 * the members, the mating pool and the work genomes; evaluation then fills rawFitness through the
 * fitness slot and calls the ranking slot. Roulette and remainder selection read
 * normalisedFitness, so a normalisation must run between evaluation and selection, while
 * tournaments compare raw fitness. The selectors share one call form: a null argument prepares a
 * round where preparation is needed, and a pointer receives one parent. Remainder and stochastic
 * selection share selectionCount and gGaDrawsLeft, so preparing one discards the other's round.
 */
#include "design/ga_population.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "design/design_settings.h"
#include "design/ga_progress.h"
#include "design/ga_slots.h"
#include "engine/core/messages.h"
#include "engine/core/random.h"
#include "engine/core/report.h"

namespace {
// The ranking, best and worst hold addresses of elements in members, so that vector must not grow
// or shrink while they are in use.
GaPopulation gGaPopulationStore;
}  // namespace

GaPopulation* gGaEngPopulation = nullptr;
std::vector<GaMember> gGaMatingPool;
std::int32_t gGaMatingPoolSize = 0;
GaGenome gGaMatingWork;
GaGenome gGaCrossoverWork;

std::int32_t gGaEngPopulationSize = 20;
std::int32_t gGaSortEnabled = 0;
std::int32_t gGaReevaluate = 0;
double gGaFitnessBias = 0.0;
std::int32_t gGaTournamentSize = 2;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(DesignStartValues(), gGaEngPopulationSize, gGaSortEnabled, gGaReevaluate,
                                      gGaFitnessBias, gGaTournamentSize);

double gGaFitnessStats[4] = {0.0, 0.0, 0.0, 0.0};
double gGaDiversity = 0.0;
std::int32_t gGaRouletteFlag = 1;
std::int32_t gGaDrawsLeft = 0;
// A negative cursor makes GaSelectMember draw at random; from 0 up it is the next index to look
// at.
std::int32_t gGaSelectCursor = -1;

// ---- Creation and release ------------------------------------------------

void GaFreePopulationData(GaPopulation* population)
{
    // Clearing a vector keeps its capacity, so shrink_to_fit asks for the memory back as well.
    population->members.clear();
    population->members.shrink_to_fit();
    population->ranking.clear();
    population->ranking.shrink_to_fit();
    population->size = 0;
    population->best = population->worst = nullptr;
}

// GaCreatePopulation calls this both before building and after a failure, so it has to cope with
// nothing or only part of the data being there.
void GaFreePopulation()
{
    GaFreePopulationData(&gGaPopulationStore);
    gGaEngPopulation = nullptr;
    gGaMatingPool.clear();
    gGaMatingPool.shrink_to_fit();
    gGaMatingPoolSize = 0;
    GaDeleteGenome(&gGaMatingWork);
    GaDeleteGenome(&gGaCrossoverWork);
}

// Returns 1 with everything built, or 0 with everything released again; a half-built population is
// not left behind.
int GaCreatePopulation()
{
    GaFreePopulation();
    GaPopulation& population = gGaPopulationStore;
    try {
        const int n = std::max(0, gGaPopulationSizeFn());
        population.size = n;
        // Members and pool members start with every fitness field defined,
        // so nothing undefined can be copied between them.
        population.members.assign(static_cast<std::size_t>(n), GaMember{});
        // Published before the rest is built because GaBuildRanking reaches the population through
        // this pointer.
        gGaEngPopulation = &population;
        int ok = 1;
        // After the first failure the && skips the remaining genomes, and the function falls
        // through to the release at the end.
        for (GaMember& m : population.members) ok = ok && GaNewGenome(&m.genome);
        // The argument 1 marks the call at creation; the selectors pass 0 when they ask for the
        // offspring of a round.
        const int poolSize = ok ? std::max(0, gGaOffspringCountFn(1)) : 0;
        gGaMatingPoolSize = poolSize;
        gGaMatingPool.assign(static_cast<std::size_t>(poolSize), GaMember{});
        for (GaMember& m : gGaMatingPool) ok = ok && GaNewGenome(&m.genome);
        ok = ok && GaInitGenome(&gGaMatingWork) && GaInitGenome(&gGaCrossoverWork);
        ok = ok && GaBuildRanking();
        if (ok) return 1;
    } catch (const std::bad_alloc&) {
        ReportError(MsgText(20));
    }
    GaFreePopulation();
    return 0;
}

// Fills the ranking in member order; GaRankPopulation does the sorting. Clearing first lets it be
// called again without doubling entries. With sorting disabled, the empty ranking still counts as
// success.
int GaBuildRanking()
{
    GaPopulation* p = gGaEngPopulation;
    p->ranking.clear();
    if (gGaSortEnabled == 0) return 1;
    p->ranking.reserve(p->members.size());
    for (GaMember& m : p->members) p->ranking.push_back(&m);
    return 1;
}

// Gives the setting, which can differ from the size of a population that already exists.
int GaGetPopulationSize() { return gGaEngPopulationSize; }

// ---- Evaluation and ranking ------------------------------------------------

int GaEvaluatePopulation(int all)
{
    GaPopulation* p = gGaEngPopulation;
    if (p == nullptr) return 0;
    if (all != 0) {
        // Stage -1 only polls for a stop, before any old fitness is wiped.
        if (RunProgressTick(-1) != 0) return 0;
        // Clearing everything first means that after a stop halfway the members not yet reached
        // read 0 rather than an old fitness.
        for (GaMember& m : p->members) {
            m.rawFitness = 0.0;
            m.fresh = 0;
        }
        for (std::size_t i = 0; i < p->members.size(); ++i) {
            gGaFitnessFn(&p->members[i].genome, &p->members[i].rawFitness);
            // A stop leaves without ranking. The return value is 0 here too, so callers have to
            // look at gGaStopRequest.
            if (RunProgressTick(static_cast<int>(i)) != 0) return 0;
        }
        gGaRankFn();
        return 0;
    }
    if (gGaReevaluate == 0) return 0;
    int evaluated = 0;
    for (GaMember& m : p->members) {
        // The mark is good for one pass: a fresh member is skipped now and evaluated next time
        // unless it is marked again.
        if (m.fresh != 0) {
            m.fresh = 0;
            continue;
        }
        gGaFitnessFn(&m.genome, &m.rawFitness);
        evaluated = 1;
    }
    if (evaluated != 0) gGaRankFn();
    return 0;
}

// Strict in both directions, so equal members give 0 either way round, as std::sort requires of
// its comparison. The direction is asked from the normalise slot at each call, so changing that
// slot changes the order too.
int GaFitnessBetter(const GaMember* a, const GaMember* b)
{
    if (gGaNormaliseFn(1) == 1) return a->rawFitness < b->rawFitness ? 1 : 0;
    return a->rawFitness > b->rawFitness ? 1 : 0;
}

int GaRankPopulation()
{
    GaPopulation* p = gGaEngPopulation;
    if (gGaSortEnabled == 0 || p == nullptr) return 0;
    // Only the pointers move, so member indices and best and worst stay valid. std::sort is not
    // stable, so members of equal fitness may land in any order.
    std::sort(p->ranking.begin(), p->ranking.end(),
              [](const GaMember* a, const GaMember* b) { return GaFitnessBetter(a, b) != 0; });
    return 0;
}

const GaGenome* GaBestChromosome()
{
    GaPopulation* p = gGaEngPopulation;
    // The normalisations set best, so a newly created population has none yet.
    if (p == nullptr || p->best == nullptr) return nullptr;
    return &p->best->genome;
}

// Compares addresses, not contents: an equal copy of a member's genome gives -1.
int GaFindMember(const GaGenome* genome)
{
    GaPopulation* p = gGaEngPopulation;
    if (p == nullptr) return -1;
    for (std::size_t i = 0; i < p->members.size(); ++i)
        if (&p->members[i].genome == genome) return static_cast<int>(i);
    return -1;
}

std::int64_t GaGenomeBitCount()
{
    const GaGenome* g = GaBestChromosome();
    return g != nullptr ? g->bitCount : 0;
}

// ---- Statistics and diversity ----------------------------------------------

void GaFitnessStatistics()
{
    GaPopulation* p = gGaEngPopulation;
    const std::size_t n = p != nullptr ? p->members.size() : 0;
    if (n == 0) {
        std::fill(gGaFitnessStats, gGaFitnessStats + 4, 0.0);
        return;
    }
    double maxv = p->members[0].rawFitness, minv = maxv, sum = 0.0, sum2 = 0.0;
    for (const GaMember& m : p->members) {
        maxv = std::max(maxv, m.rawFitness);
        minv = std::min(minv, m.rawFitness);
        sum += m.rawFitness;
        sum2 += m.rawFitness * m.rawFitness;
    }
    const double dn = static_cast<double>(n);
    double sd = 0.0;
    if (n >= 2) {
        // Sample variance with n - 1, which is why a single member is left at 0. Values 1, 2, 3
        // give (14 - 36 / 3) / 2 = 1.
        const double var = (sum2 - sum * sum / dn) / (dn - 1.0);
        // Rounding can push the variance of nearly equal values just below 0, where sqrt would
        // give NaN.
        sd = var > 0.0 ? std::sqrt(var) : 0.0;
    }
    gGaFitnessStats[0] = maxv;
    gGaFitnessStats[1] = sum / dn;
    gGaFitnessStats[2] = minv;
    gGaFitnessStats[3] = sd;
}

void GaDiversityBits()
{
    GaPopulation* p = gGaEngPopulation;
    gGaDiversity = 0.0;
    if (p == nullptr || p->members.size() < 2) return;
    // The first member's length is used for all, so the genomes must be equally long.
    const std::int64_t bits = p->members[0].genome.bitCount;
    if (bits <= 0) return;
    const double n = static_cast<double>(p->members.size());
    double total = 0.0;
    for (std::int64_t j = 0; j < bits; ++j) {
        double c = 0.0;
        for (const GaMember& m : p->members) c += GaBitGet(m.genome.bits.data(), j);
        // With c ones and n - c zeros, c * (n - c) pairs of members differ in this bit.
        total += c * (n - c);
    }
    // The mean fraction of differing bits over all pairs. Two members of 4 bits that differ in one
    // give 2 * 1 / (2 * 1 * 4) = 0.25.
    gGaDiversity = 2.0 * total / (n * (n - 1.0) * static_cast<double>(bits));
}

void GaDiversityModulo()
{
    GaPopulation* p = gGaEngPopulation;
    gGaDiversity = 0.0;
    if (p == nullptr || p->members.size() < 2 || gGaGeneWidth <= 0 || gGaModuloRange <= 0) return;
    const std::int64_t genes = p->members[0].genome.bitCount / gGaGeneWidth;
    if (genes <= 0) return;
    std::vector<double> counts;
    try {
        counts.assign(static_cast<std::size_t>(gGaModuloRange), 0.0);
    } catch (const std::bad_alloc&) {
        ReportError(MsgText(20));
        return;
    }
    const double n = static_cast<double>(p->members.size());
    double total = 0.0;
    for (std::int64_t j = 0; j < genes; ++j) {
        std::fill(counts.begin(), counts.end(), 0.0);
        for (const GaMember& m : p->members) {
            const std::int64_t v = GaGetModuloGene(m.genome.bits.data(), j);
            if (v >= 0 && v < gGaModuloRange) counts[static_cast<std::size_t>(v)] += 1.0;
        }
        // Summing over the values counts each differing pair twice, so the division below has no
        // factor 2. Genes 0, 0, 1 give 2 + 2 = 4, and 4 / (3 * 2) is the 2 of 3 pairs that differ.
        for (double c : counts) total += c * (n - c);
    }
    gGaDiversity = total / (n * (n - 1.0) * static_cast<double>(genes));
}

void GaDiversityNumeric()
{
    GaPopulation* p = gGaEngPopulation;
    gGaDiversity = 0.0;
    if (p == nullptr || p->members.size() < 2) return;
    const std::int64_t genes = GaGeneCount(&p->members[0].genome);
    if (genes <= 0) return;
    const double n = static_cast<double>(p->members.size());
    double total = 0.0;
    for (std::int64_t j = 0; j < genes; ++j) {
        double sum = 0.0, sum2 = 0.0;
        for (const GaMember& m : p->members) {
            const double v = GaGeneGetValue(m.genome.bits.data(), j);
            sum += v;
            sum2 += v * v;
        }
        const double var = (sum2 - sum * sum / n) / (n - 1.0);
        total += var > 0.0 ? std::sqrt(var) : 0.0;
    }
    // The mean over the genes of their standard deviation, so it is in the units of the gene
    // values and not limited to 1.
    gGaDiversity = total / static_cast<double>(genes);
}

// ---- Selection ---------------------------------------------------------------

void GaRouletteReset() { gGaRouletteFlag = 1; }

// Returns the first member whose running sum passes u. Shares 0.2, 0.5, 0.3 with u = 0.6 give the
// second, since 0.7 is the first sum above it.
GaMember* GaRouletteSpin()
{
    GaPopulation* p = gGaEngPopulation;
    const double u = RandomUniform();
    double sum = 0.0;
    for (GaMember& m : p->members) {
        sum += m.normalisedFitness;
        if (sum > u) return &m;
    }
    // Rounding can leave the full sum at or below u.
    return &p->members.back();
}

int GaRouletteSelect(GaMember** out)
{
    if (out == nullptr) {
        GaRouletteReset();
        return 0;
    }
    *out = GaRouletteSpin();
    return 0;
}

namespace {
// Counts that a non-finite or negative fitness would make undefined are 0.
std::int32_t WholeDraws(double share, std::int32_t n)
{
    const double v = share * static_cast<double>(n);
    if (!(v > 0.0)) return 0;
    // Capping before the cast matters, because converting a double that does not fit the integer
    // is undefined.
    if (v >= static_cast<double>(n)) return n;
    return static_cast<std::int32_t>(v);
}
}  // namespace

void GaRemainderFill()
{
    GaPopulation* p = gGaEngPopulation;
    const std::int32_t n = std::max(0, gGaOffspringCountFn(0));
    std::int64_t total = 0;
    for (GaMember& m : p->members) {
        m.selectionCount = WholeDraws(m.normalisedFitness, n);
        // This overwrites the share with what the whole draws leave over, so the shares must be
        // normalised again before the next fill. With n = 4, a share of 0.6 gives 2 draws and
        // leaves 0.1.
        m.normalisedFitness = n > 0 ? m.normalisedFitness - static_cast<double>(m.selectionCount) / n : 0.0;
        total += m.selectionCount;
    }
    // The places left go by a roulette over the remainders; when no member
    // keeps a remainder (all zero) the last member takes them.
    while (total < n && !p->members.empty()) {
        const double u = RandomUniform();
        double sum = 0.0;
        GaMember* chosen = &p->members.back();
        for (GaMember& m : p->members) {
            if (m.normalisedFitness > 0.0) sum += m.normalisedFitness;
            if (sum > u) {
                chosen = &m;
                break;
            }
        }
        ++chosen->selectionCount;
        ++total;
    }
    gGaDrawsLeft = n;
    gGaRouletteFlag = 0;
}

GaMember* GaRemainderDraw()
{
    GaPopulation* p = gGaEngPopulation;
    // Once the prepared draws are used up, each member is equally likely.
    if (gGaDrawsLeft <= 0) return &p->members[static_cast<std::size_t>(RandomIndex(p->size))];
    const int k = RandomIndex(gGaDrawsLeft);
    --gGaDrawsLeft;
    std::int64_t sum = 0;
    for (GaMember& m : p->members) {
        sum += m.selectionCount;
        // Each member covers as many values of k as it has draws left. Counts 2, 0, 1 with k = 2
        // give the third member. Its count and gGaDrawsLeft drop together, which keeps them in
        // step.
        if (sum > k) {
            --m.selectionCount;
            return &m;
        }
    }
    return &p->members.back();
}

int GaRemainderSelect(GaMember** out)
{
    if (out == nullptr) {
        GaRemainderFill();
        return 0;
    }
    *out = GaRemainderDraw();
    return 0;
}

void GaSelectionReset()
{
    GaPopulation* p = gGaEngPopulation;
    const std::int32_t n = std::max(0, gGaOffspringCountFn(0));
    const std::int32_t size = p->size;
    double rate = 0.0;
    gGaCrossoverRateFn(&rate);
    // Without crossover the marked members are handed out in index order, otherwise in random
    // order.
    gGaSelectCursor = rate == 0.0 ? 0 : -1;
    gGaDrawsLeft = n;
    auto pick = [&](int want, int set) {
        for (int picked = 0; picked < want; ++picked) {
            int i;
            // Draws again until it hits a member not yet switched, so the members picked are
            // distinct.
            do i = RandomIndex(size);
            while (p->members[static_cast<std::size_t>(i)].selectionCount == set);
            p->members[static_cast<std::size_t>(i)].selectionCount = set;
        }
    };
    // Marks n different members by switching the smaller group, so at most about half the draws
    // are repeats. For size 10 and n = 8 it unmarks 2 instead of marking 8; with n at or above
    // size all stay marked.
    if (size < 2 * n) {
        for (GaMember& m : p->members) m.selectionCount = 1;
        pick(std::max(0, size - n), 0);
    } else {
        for (GaMember& m : p->members) m.selectionCount = 0;
        pick(n, 1);
    }
    gGaRouletteFlag = 0;
}

int GaSelectMember(GaMember** out)
{
    if (out == nullptr) {
        GaSelectionReset();
        return 0;
    }
    if (gGaSelectCursor < 0) {
        *out = GaRemainderDraw();
        return 0;
    }
    GaPopulation* p = gGaEngPopulation;
    const int size = p->size;
    // One lap at most, going on from where the last call stopped. The marks are not used up here,
    // so once all have been handed out the walk starts over.
    for (int tried = 0; tried < size; ++tried) {
        const int i = gGaSelectCursor % size;
        gGaSelectCursor = i + 1;
        if (p->members[static_cast<std::size_t>(i)].selectionCount != 0) {
            *out = &p->members[static_cast<std::size_t>(i)];
            return 0;
        }
    }
    *out = &p->members[0];
    return 0;
}

int GaTournamentSelect(GaMember** out)
{
    if (out == nullptr) return 0;
    GaPopulation* p = gGaEngPopulation;
    GaMember* current = &p->members[static_cast<std::size_t>(RandomIndex(p->size))];
    // Members are drawn with replacement and a tie keeps the earlier one. A tournament size of 1
    // or less is a plain random pick.
    for (int k = 1; k < gGaTournamentSize; ++k) {
        GaMember* c = &p->members[static_cast<std::size_t>(RandomIndex(p->size))];
        if (GaFitnessBetter(c, current) != 0) current = c;
    }
    *out = current;
    return 0;
}
