/*
 * Searches integer positions for the lowest score of an objective that is costly to evaluate.
 * Trials go through Probe, which scores a position and then lets the message pump run, so a stop
 * can end a search between two evaluations. The bracketing searches first find three positions
 * with the lowest score in the middle and hand them to AndIntRefine, which narrows them by
 * bisection. The annealing searches share one loop, Anneal, and differ only in the moves and
 * objective they pass in. The objectives and the stop flag live in gAndMinimiser, so the matching
 * slot must be set before a search starts.
 */
#include "design/and_int_minimise.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/training/training_params.h"
#include "gui/pumps.h"

// The stop flag is sticky: no routine here clears it, so it must be 0 again before a new search.
AndMinimiserState gAndMinimiser;

namespace {

// Evaluates, then lets the pump count the trial. 0 when the run must stop
// (the objective itself may have asked for it).
template <class Eval>
int Probe(Eval&& eval, double* error)
{
    *error = eval();
    // Tested before the pump runs, because the assignment below would overwrite a stop requested
    // by the objective itself.
    if (gAndMinimiser.stopped) return 0;
    gAndMinimiser.stopped = PumpTrainingMessages();
    return gAndMinimiser.stopped ? 0 : 1;
}

int ProbeOne(AndObjectiveFn fn, int x, double* error)
{
    return Probe([&] { return fn(x); }, error);
}

// At least 1, since Anneal divides by it.
int Budget() { return std::max(1, gAndIterations); }

}  // namespace

// Splits the wider half of the bracket each time. A lower probe becomes the new middle, otherwise
// it becomes the new end on its side. From 1, 5, 9 the first probe is 3; if it is no better the
// bracket is 3, 5, 9 and the next probe is 7. Ties keep the old middle.
int AndIntRefine(int a, int b, int c, double fb, int* x, double* f)
{
    // The best point so far is always handed out, so a stop leaves a
    // position and its own error.
    *x = b;
    *f = fb;
    // A bracket that is not a < b < c has nothing left to split.
    while (a < b && b < c && !(a + 1 == b && b + 1 == c)) {
        double fx = 0.0;
        if (b - a < c - b) {
            // The half being split spans at least two, so the midpoint is always a new position
            // strictly inside it, and an open end such as 0 or limit + 1 is never probed.
            const int p = (b + c) / 2;
            if (!ProbeOne(gAndMinimiser.objective, p, &fx)) return 0;
            if (fx < fb) a = b, b = p, fb = fx;
            else c = p;
        } else {
            const int p = (a + b) / 2;
            if (!ProbeOne(gAndMinimiser.objective, p, &fx)) return 0;
            if (fx < fb) c = b, b = p, fb = fx;
            else a = p;
        }
        *x = b;
        *f = fb;
    }
    return 1;
}

int AndIntMinimiseFrom(int upper, int* x, double* f)
{
    // On this early return the out values are left untouched.
    if (gAndMinimiser.stopped) return 0;
    upper = std::max(upper, 1);
    if (upper <= 2) {
        // One or two positions: each is probed once, where a bracket would
        // only probe the same point again and again.
        double best = 0.0;
        int at = 1;
        for (int p = 1; p <= upper; ++p) {
            double fp = 0.0;
            if (!ProbeOne(gAndMinimiser.objective, p, &fp)) return 0;
            // The first position seeds the minimum, and a tie keeps the lower position.
            if (p == 1 || fp < best) best = fp, at = p;
        }
        *x = at;
        *f = best;
        return 1;
    }
    const int mid = (upper + 1) / 2;
    double f1 = 0.0, fm = 0.0, fu = 0.0;
    if (!ProbeOne(gAndMinimiser.objective, 1, &f1) || !ProbeOne(gAndMinimiser.objective, mid, &fm) ||
        !ProbeOne(gAndMinimiser.objective, upper, &fu))
        return 0;
    if (f1 < fm && fu < fm) {
        *x = mid;
        *f = fm;
        return 1;
    }
    // 0 and upper + 1 only mark open ends; they are never evaluated.
    const int a = f1 < fm ? 0 : 1;
    // An end that beat the middle is moved one outward so that bisection can still reach it. With
    // upper 9 and fu < fm the bracket is 1, 5, 10 and the first refining probe is 7.
    const int c = fu < fm ? upper + 1 : upper;
    return AndIntRefine(a, mid, c, fm, x, f);
}

// Moves the bracket up with growing strides while the upper end keeps scoring lower. Starting with
// b = 6, the upper end goes to 8, 12, 20, 36, cut off at the limit.
int AndIntBracketUp(AndBracket& br, int limit)
{
    if (br.b >= limit) {
        // Nothing lies above the limit worth a trial.
        br.c = limit + 1;
        br.fc = br.fb;
        return 1;
    }
    int step = 4;
    br.c = std::min(br.b + 2, limit);
    if (!ProbeOne(gAndMinimiser.objective, br.c, &br.fc)) return 0;
    while (br.fc < br.fb) {
        const double oldB = br.fb;
        br.a = br.b, br.fa = br.fb;
        br.b = br.c, br.fb = br.fc;
        // The limit itself is lowest, so the bracket is closed with an unevaluated end; its fc is
        // carried over from the previous middle, not measured.
        if (br.b == limit) {
            br.c = limit + 1;
            br.fc = oldB;
            return 1;
        }
        br.c = std::min(br.c + step, limit);
        if (!ProbeOne(gAndMinimiser.objective, br.c, &br.fc)) return 0;
        step *= 2;
    }
    // The loop ends once fc is no longer below fb, so this is 0 only when a score is not a number.
    return br.fb <= br.fc ? 1 : 0;
}

// The mirror of AndIntBracketUp: the starting point becomes the upper end. Starting with b = 40,
// the lower end goes to 38, 34, 28, 19, 10.
int AndIntBracketDown(AndBracket& br)
{
    int step = 4;
    br.c = br.a, br.fc = br.fa;
    br.a = std::max(1, br.b - 2);
    if (!ProbeOne(gAndMinimiser.objective, br.a, &br.fa)) return 0;
    while (br.fa < br.fb) {
        // Position 1 is the best and nothing lies below it. The bracket 0, 1, 2 is already tight,
        // so AndIntRefine returns without probing.
        if (br.a == 1) {
            br.fc = br.fb;
            br.a = 0, br.b = 1, br.c = 2;
            br.fb = br.fa;
            return 1;
        }
        br.c = br.b, br.fc = br.fb;
        br.b = br.a, br.fb = br.fa;
        br.a = std::max(1, br.a - step);
        if (!ProbeOne(gAndMinimiser.objective, br.a, &br.fa)) return 0;
        // Strides grow by half, but never beyond half the current lower end, so the search does
        // not leap over the small sizes.
        const int grown = 3 * step / 2;
        step = grown < br.a / 2 ? grown : br.a / 2;
    }
    return br.fb <= br.fa ? 1 : 0;
}

// Looks one step down first and follows that direction if it improves; only otherwise does it try
// one step up.
void AndIntMinimise(int x0, int limit, double f0, int* x, double* f)
{
    if (gAndMinimiser.stopped) return;
    *x = x0;
    *f = f0;
    if (x0 > 1) {
        double fd = 0.0;
        // Probe stores the score before it reports a stop, so an improvement from this last trial
        // is still kept.
        if (!ProbeOne(gAndMinimiser.objective, x0 - 1, &fd)) {
            if (fd < f0) *x = x0 - 1, *f = fd;
            return;
        }
        if (fd < f0) {
            *x = x0 - 1;
            *f = fd;
            if (x0 == 2) return;
            // c and fc are placeholders here; the bracketing call fills them in from the starting
            // point.
            AndBracket br{x0, x0 - 1, 0, f0, fd, 0.0};
            AndIntBracketDown(br);
            *x = br.b;
            *f = br.fb;
            if (!gAndMinimiser.stopped) AndIntRefine(br.a, br.b, br.c, br.fb, x, f);
            return;
        }
    }
    // Ties go upward; nothing is evaluated beyond the limit.
    if (x0 >= limit) return;
    double fu = 0.0;
    if (!ProbeOne(gAndMinimiser.objective, x0 + 1, &fu)) {
        if (fu < f0) *x = x0 + 1, *f = fu;
        return;
    }
    if (fu > f0) return;
    AndBracket br{x0, x0 + 1, 0, f0, fu, 0.0};
    AndIntBracketUp(br, limit);
    *x = br.b;
    *f = br.fb;
    if (!gAndMinimiser.stopped) AndIntRefine(br.a, br.b, br.c, br.fb, x, f);
}

void AndRandomProbeNarrow(int* x, int limit)
{
    // A candidate out of range is drawn again. If no draw fits, the position stays as it was.
    for (int draws = 0; draws < 301; ++draws) {
        const double u = RandomUniform();
        int candidate = *x;
        if (u < 0.33) candidate = *x + RandomIndex(3) - 1;
        else if (u < 0.66) candidate = *x + RandomIndex(5) - 2;
        if (candidate >= 1 && candidate <= limit) {
            *x = candidate;
            return;
        }
    }
}

void AndRandomProbeWide(int* x, int* y, int limitX, int limitY)
{
    for (int draws = 0; draws < 301; ++draws) {
        const double u = RandomUniform();
        int cx = *x, cy = *y;
        if (u < 0.33) {
            // One index covers the 3 by 3 neighbourhood: 5 gives x + 0 and y + 1.
            const int i = RandomIndex(9);
            cx = *x + i / 3 - 1, cy = *y + i % 3 - 1;
        } else if (u < 0.66) {
            const int i = RandomIndex(25);
            cx = *x + i / 5 - 2, cy = *y + i % 5 - 2;
        }
        if (cx >= 1 && cx <= limitX && cy >= 1 && cy <= limitY) {
            *x = cx, *y = cy;
            return;
        }
    }
}

namespace {

// Simulated annealing: `draw` moves the position, `eval` scores it,
// `keep`/`back` save and restore it; `more` says whether to go on.
template <class Draw, class Eval, class Keep, class Back, class More>
void Anneal(Draw&& draw, Eval&& eval, Keep&& keep, Back&& back, More&& more)
{
    if (gAndMinimiser.stopped) return;
    double temperature = 0.05;
    // Chosen so that a full budget of steps cools from 0.05 to 0.05 * 0.02 = 0.001; with 100 steps
    // the factor is about 0.96.
    const double cooling = std::pow(0.02, 1.0 / Budget());
    double f = 0.0;
    if (!Probe(eval, &f)) return;
    while (more()) {
        keep();
        draw();
        double fn = 0.0;
        if (!Probe(eval, &fn)) return;
        // f is the score of the current position, not the best seen. A move that is worse by 0.05
        // is accepted at the start with chance exp(-1), about 0.37, and ever more rarely as the
        // temperature falls.
        if (fn < f || RandomUniform() < std::exp((f - fn) / temperature)) f = fn;
        else back();
        temperature *= cooling;
    }
}

}  // namespace

void AndIntMinimiseRandomNarrow(int x, int limit)
{
    int kept = x, draws = 0;
    const int budget = Budget();
    Anneal([&] { AndRandomProbeNarrow(&x, limit); }, [&] { return gAndMinimiser.objectiveOne(x); }, [&] { kept = x; },
           [&] { x = kept; }, [&] { return draws++ < budget; });
}

// The loop test reads the shared trial counter, so trials made before this call use up the same
// budget; the starting pair is scored in any case.
void AndIntMinimiseRandomWide(int x, int y, int limitX, int limitY)
{
    int keptX = x, keptY = y;
    Anneal([&] { AndRandomProbeWide(&x, &y, limitX, limitY); }, [&] { return gAndMinimiser.objectivePair(x, y); },
           [&] { keptX = x, keptY = y; }, [&] { x = keptX, y = keptY; },
           [&] { return gAndTrialCounter < gAndIterations; });
}
