// The fitness normalisations: each turns the raw fitness of the population
// into shares that sum to 1 and sets the best and worst member.
#include <cmath>

#include "design/ga_population.h"
#include "design/ga_slots.h"
#include "engine/core/report.h"

namespace {

// Computes selection shares behind one call form. With mode 1 an entry point only answers whether
// higher (0) or lower (1) raw fitness is better; with other modes it also writes
// normalisedFitness. The raw and inverse forms use the bias as an offset and divide by the sum,
// while the scaled and ranked forms use it as a ratio between shares and compute them directly.
// The ranked forms read the ranking as it stands, so it must be sorted before they run.
constexpr int kMaximise = 0;
constexpr int kMinimise = 1;

// Best and worst start at the first member and change only on a strictly
// better or worse raw fitness.
void FindBestWorst(GaPopulation* p, int direction)
{
    // Both pointers lead into the members vector, so they hold only while it is not resized.
    p->best = p->worst = p->members.empty() ? nullptr : &p->members[0];
    for (GaMember& m : p->members) {
        const bool higher = m.rawFitness > p->best->rawFitness;
        const bool lower = m.rawFitness < p->best->rawFitness;
        if (direction == kMaximise ? higher : lower) p->best = &m;
        const bool worseHigh = m.rawFitness > p->worst->rawFitness;
        const bool worseLow = m.rawFitness < p->worst->rawFitness;
        if (direction == kMaximise ? worseLow : worseHigh) p->worst = &m;
    }
}

// Shares that are not a positive number count as 0; when nothing is left
// every member gets 1/N.
void DivideBySum(GaPopulation* p)
{
    double sum = 0.0;
    for (GaMember& m : p->members) {
        // The negated test also catches NaN, which compares false with everything and would
        // otherwise spoil the sum.
        if (!(m.normalisedFitness > 0.0)) m.normalisedFitness = 0.0;
        sum += m.normalisedFitness;
    }
    const double n = static_cast<double>(p->members.size());
    for (GaMember& m : p->members) m.normalisedFitness = sum > 0.0 ? m.normalisedFitness / sum : 1.0 / n;
}

void Equal(GaPopulation* p)
{
    for (GaMember& m : p->members) m.normalisedFitness = 1.0 / static_cast<double>(p->members.size());
}

// Gives null for an empty population as well as a missing one, so callers can use members[0] and
// divide by the member count.
GaPopulation* Current()
{
    GaPopulation* p = gGaEngPopulation;
    return p != nullptr && !p->members.empty() ? p : nullptr;
}

// The override is written to the global setting, so it stays at 2.0 for later calls too.
void CheckBias(double minimumExclusive, const char* text)
{
    if (gGaFitnessBias <= minimumExclusive) {
        ReportInfo(text);
        gGaFitnessBias = 2.0;
    }
}

int Scaled(int mode, int direction)
{
    if (mode == 1) return direction;
    GaPopulation* p = Current();
    if (p == nullptr) return direction;
    CheckBias(1.0, "Need bias > 1.0 for scaled fitness normalisation; overriding to 2.0");
    // This c gives the best member gGaFitnessBias times the share of the worst in either
    // direction. Maximising raw values 1 and 3 with bias 2 gives c = 0.5, d = 3 and shares 1/3 and
    // 2/3.
    const double c = direction == kMaximise ? 1.0 / gGaFitnessBias : gGaFitnessBias;
    // The formula needs the numeric maximum and minimum, so the search maximises even for a
    // minimising run; the swap at the end then puts best and worst right.
    FindBestWorst(p, kMaximise);
    const double maxv = p->best->rawFitness, minv = p->worst->rawFitness;
    // Equal raw values would make d zero.
    if (maxv == minv) {
        Equal(p);
    } else {
        double s = 0.0;
        for (const GaMember& m : p->members) s += m.rawFitness;
        const double n = static_cast<double>(p->members.size());
        // d is the sum of the numerators below over all members, which makes the shares total 1.
        const double d = (1.0 - c) * s + n * c * maxv - n * minv;
        for (GaMember& m : p->members) m.normalisedFitness = ((1.0 - c) * m.rawFitness + c * maxv - minv) / d;
    }
    if (direction == kMinimise) std::swap(p->best, p->worst);
    return direction;
}

int Ranked(int mode, int direction)
{
    if (mode == 1) return direction;
    GaPopulation* p = Current();
    // With an empty ranking the shares, best and worst keep their earlier values.
    if (p == nullptr || p->ranking.empty()) return direction;
    CheckBias(1.0, "Need bias > 1.0 for ranked fitness normalisation; overriding to 2.0");
    const double b = gGaFitnessBias;
    const std::size_t n = p->ranking.size();
    if (n == 1) {
        // One member takes the whole share (the step between ranks is undefined).
        p->ranking[0]->normalisedFitness = 1.0;
    } else {
        // The last rank gets a and the first b * a, in even steps. For b = 2 and n = 3, a is 2/9
        // and the step 1/9, so the shares from the best down are 4/9, 3/9 and 2/9.
        const double a = 2.0 / ((b + 1.0) * static_cast<double>(n));
        const double step = (b - 1.0) * a / static_cast<double>(n - 1);
        double value = a;
        // Goes from the worst rank up; testing before the decrement keeps the unsigned index from
        // wrapping below 0.
        for (std::size_t k = n; k-- > 0;) {
            p->ranking[k]->normalisedFitness = value;
            value += step;
        }
    }
    p->best = p->ranking.front();
    p->worst = p->ranking.back();
    return direction;
}

int GeomRanked(int mode, int direction)
{
    if (mode == 1) return direction;
    GaPopulation* p = Current();
    if (p == nullptr || p->ranking.empty()) return direction;
    // A bias of 1 would make r equal 1 and the first share 0/0.
    if (gGaFitnessBias == 1.0 || gGaFitnessBias <= 0.0) {
        ReportInfo("Need bias > 0.0, not equal 1.0 for geometric ranked fitness normalisation; overriding to 2.0");
        gGaFitnessBias = 2.0;
    }
    const double b = gGaFitnessBias;
    const std::size_t n = p->ranking.size();
    if (n == 1) {
        p->ranking[0]->normalisedFitness = 1.0;
    } else {
        // From 1 up, the bias is the ratio of the first share to the last; below 1 it is the ratio
        // between neighbours. Bias 4 with n = 3 gives r = 0.5 and shares 4/7, 2/7 and 1/7.
        const double r = b >= 1.0 ? std::pow(1.0 / b, 1.0 / static_cast<double>(n - 1)) : b;
        double value = (1.0 - r) / (1.0 - std::pow(r, static_cast<double>(n)));
        for (GaMember* m : p->ranking) {
            m->normalisedFitness = value;
            value *= r;
        }
    }
    p->best = p->ranking.front();
    p->worst = p->ranking.back();
    return direction;
}

int MeanScaled(int mode, int direction)
{
    if (mode == 1) return direction;
    GaPopulation* p = Current();
    if (p == nullptr) return direction;
    CheckBias(1.0, "Need bias > 1.0 for mean scale normalisation; overriding to 2.0");
    const double b = gGaFitnessBias;
    FindBestWorst(p, direction);
    const double n = static_cast<double>(p->members.size());
    double maxv = p->members[0].rawFitness, minv = maxv, sum = 0.0;
    for (const GaMember& m : p->members) {
        maxv = std::max(maxv, m.rawFitness);
        minv = std::min(minv, m.rawFitness);
        sum += m.rawFitness;
    }
    if (maxv == minv) {
        Equal(p);
        return direction;
    }
    const double mean = sum / n;
    double alpha, beta;
    if (direction == kMaximise) {
        // Tests whether the line giving the mean 1/n and the best b/n stays at or above 0 for the
        // worst member. Raw 1, 2, 3 with b = 2 passes and gives 0, 1/3 and 2/3.
        if (mean * b - maxv <= (b - 1.0) * minv) {
            alpha = (b - 1.0) / (n * (maxv - mean));
            beta = (maxv - b * mean) / (n * (maxv - mean));
        } else {
            // Otherwise the worst member is pinned to 0 and the mean kept at 1/n, so the best gets
            // less than b/n. Raw 1, 4, 4 with b = 2 gives 0, 1/2 and 1/2.
            alpha = 1.0 / (n * (mean - minv));
            beta = -minv / (n * (mean - minv));
        }
    } else {
        // The same choice mirrored: alpha is negative, and the highest raw value is the one that
        // must not fall below 0.
        if ((b - 1.0) * maxv <= mean * b - minv) {
            alpha = (b - 1.0) / (n * (minv - mean));
            beta = (minv - b * mean) / (n * (minv - mean));
        } else {
            alpha = 1.0 / (n * (mean - maxv));
            beta = maxv / (n * (maxv - mean));
        }
    }
    for (GaMember& m : p->members) {
        const double v = alpha * m.rawFitness + beta;
        // Rounding can leave the pinned member slightly off 0, even negative.
        m.normalisedFitness = v < 1e-10 ? 0.0 : v;
    }
    return direction;
}

}  // namespace

int GaNormaliseRaw(int mode)
{
    if (mode == 1) return kMaximise;
    GaPopulation* p = Current();
    if (p == nullptr) return kMaximise;
    FindBestWorst(p, kMaximise);
    for (GaMember& m : p->members) m.normalisedFitness = m.rawFitness + gGaFitnessBias;
    DivideBySum(p);
    return kMaximise;
}

int GaNormaliseRawMin(int mode)
{
    if (mode == 1) return kMinimise;
    GaPopulation* p = Current();
    if (p == nullptr) return kMinimise;
    FindBestWorst(p, kMinimise);
    // Members whose raw fitness reaches the bias get no share. With bias 4, raw 1 and 3 become 3
    // and 1, then 0.75 and 0.25; with bias 0 and only positive raw values all shares are equal.
    for (GaMember& m : p->members) m.normalisedFitness = gGaFitnessBias - m.rawFitness;
    DivideBySum(p);
    return kMinimise;
}

int GaNormaliseInverse(int mode)
{
    if (mode == 1) return kMinimise;
    GaPopulation* p = Current();
    if (p == nullptr) return kMinimise;
    FindBestWorst(p, kMinimise);
    for (GaMember& m : p->members) {
        const double biased = m.rawFitness + gGaFitnessBias;
        if (biased == 0.0) {
            ReportInfo("A biased fitness of zero was found; should be strictly positive");
            // Large enough to take practically the whole share, yet finite, so several such
            // members can still be summed and divided.
            m.normalisedFitness = 1e200;
        } else {
            m.normalisedFitness = 1.0 / biased;
        }
    }
    DivideBySum(p);
    return kMinimise;
}

int GaNormaliseScaledMax(int mode) { return Scaled(mode, kMaximise); }
int GaNormaliseScaledMin(int mode) { return Scaled(mode, kMinimise); }
int GaNormaliseRankedMax(int mode) { return Ranked(mode, kMaximise); }
int GaNormaliseRankedMin(int mode) { return Ranked(mode, kMinimise); }
int GaNormaliseGeomRankedMax(int mode) { return GeomRanked(mode, kMaximise); }
int GaNormaliseGeomRankedMin(int mode) { return GeomRanked(mode, kMinimise); }
int GaNormaliseMeanScaledMax(int mode) { return MeanScaled(mode, kMaximise); }
int GaNormaliseMeanScaledMin(int mode) { return MeanScaled(mode, kMinimise); }
