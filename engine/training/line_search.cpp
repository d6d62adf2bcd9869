/*
 * Finds how far to move the weights along gSearchDirection. Both searches save the present weights
 * in gSavedWeights, then try steps through TrnLineSearchError, which sets the weights to origin
 * plus step times direction and sums the training error there. TrnLineSearchBracket encloses a
 * minimum and lets TrnBrentMinimise refine it, while TrnBacktrackSearch settles for the first step
 * that lowers the error enough. They take gErrorSum as the error at the origin, so it must belong
 * to the weights in place at the call.
 */
#include "engine/training/line_search.h"

#include <algorithm>
#include <cmath>

#include "engine/cases/case_batches.h"
#include "engine/cases/pattern_cache.h"
#include "engine/core/report.h"
#include "engine/network/forward_pass.h"
#include "engine/network/unit_names.h"
#include "engine/training/backprop.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"

WeightArrays gSearchDirection;

namespace {

constexpr int kBrentIterations = 100;
constexpr double kGolden = 1.618034;
constexpr double kGoldenSection = 0.381966;

// Every weight and threshold of layers 1 and up into the saved origin.
void SaveOrigin(Network& net) { NetPackWeights(&net, gSavedWeights); }

}  // namespace

void NetPackWeights(const Network* net, WeightArrays& v)
{
    for (int l = 1; l < net->LayerCount(); ++l) {
        const Layer& layer = net->layers[l];
        const LayerConnection& conn = layer.connections[l - 1];
        const int n = conn.sourceUnits;
        for (int j = 0; j < layer.units; ++j) {
            // A row holds the unit's n weights followed by its threshold at index n;
            // NetUnpackWeights relies on the same layout.
            double* row = v.Row(l, j);
            std::copy(conn.Row(j), conn.Row(j) + n, row);
            row[n] = layer.thresholds[j];
        }
    }
}

void NetUnpackWeights(const WeightArrays& v, Network* net)
{
    for (int l = 1; l < net->LayerCount(); ++l) {
        Layer& layer = net->layers[l];
        LayerConnection& conn = layer.connections[l - 1];
        const int n = conn.sourceUnits;
        for (int j = 0; j < layer.units; ++j) {
            const double* row = v.Row(l, j);
            std::copy(row, row + n, conn.Row(j));
            layer.thresholds[j] = row[n];
        }
    }
}

void TrnStepAlongDirection(Network* net, double step)
{
    const long double s = step;
    // Steps are measured from the saved origin and do not add up: with saved 2.0 and direction
    // -0.5, step 3 gives 0.5 and a following step 1 gives 1.5. Step 0 therefore brings the origin
    // back.
    TrnForEachDotEntry(*net, [&](double& w, int l, int j, int i) {
        w = static_cast<double>(gSavedWeights.Row(l, j)[i] + s * gSearchDirection.Row(l, j)[i]);
    });
}

double TrnLineSearchError(Network* net, double step)
{
    NetZeroOutputs(*net);
    TrnStepAlongDirection(net, step);
    PatternSet* set = gCurrentPatternSet.get();
    double sum = 0.0;
    // Static, so the buffers are reused over the many trial steps of a search; this also means two
    // calls must not overlap.
    static CaseRows gathered;
    if (GatherCaseRows(&net->io, set, kSubsetTraining, gathered)) {
        if (gathered.count > 0) gCurrentCase = gathered.cases[gathered.count - 1];
        TrnBlockErrors(net, gathered.rows.data(), gathered.count, gathered.errors.data(), false);
        for (int k = 0; k < gathered.count; ++k) sum += gathered.errors[k];
        // The penalty is scaled by the number of training cases, and the block path below must use
        // the same formula, or errors from the two paths could not be compared.
        return sum + NetWeightDecayPenalty(net) * set->training;
    }
    ForEachCaseBlock(&net->io, set, kSubsetTraining, [&](const int* cases, double* const* rows, int count, double* e) {
        gCurrentCase = cases[count - 1];
        TrnBlockErrors(net, rows, count, e, false);
        for (int b = 0; b < count; ++b) sum += e[b];
        return true;
    });
    return sum + NetWeightDecayPenalty(net) * set->training;
}

void TrnBrentMinimise(Network* net, double ax, double bx, double cx, double, double fb, double, double tol)
{
    double a = ax, b = cx;
    // x is the best step so far, w the second best and v the previous w; [a, b] always encloses x.
    // d is the latest move and e the one before it.
    double x = bx, w = bx, v = bx, fx = fb, fw = fb, fv = fb;
    double d = 0.0, e = 0.0, u = 0.0;
    for (int iteration = 0; iteration < kBrentIterations; ++iteration) {
        const double xm = 0.5 * (a + b);
        // The tolerance is relative to x, with 1e-10 added so that it does not vanish near zero: x
        // = 2 with tol 0.001 gives about 0.002.
        const double tol1 = std::fabs(x) * tol + 1e-10, tol2 = 2.0 * tol1;
        if (std::fabs(x - xm) <= tol2 - 0.5 * (b - a)) {
            // The last trial u left the weights at u, so they need moving only when another step
            // was better.
            if (x != u) TrnStepAlongDirection(net, x);
            return;
        }
        bool parabola = false;
        // e starts at zero, so the first pass takes a golden-section step; a parabola needs three
        // distinct points to be of use.
        if (std::fabs(e) > tol1) {
            const double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0) p = -p;
            q = std::fabs(q);
            const double etemp = e;
            e = d;
            // The parabola's step p / q is taken only if it is shorter than half the move before
            // last and lands strictly inside (a, b). The first condition forces the moves to
            // shrink; the test is multiplied out so that q = 0 causes no division.
            if (std::fabs(0.5 * q * etemp) > std::fabs(p) && q * (a - x) < p && q * (b - x) > p) {
                d = p / q;
                u = x + d;
                if (u - a < tol2 || b - u < tol2) d = xm - x > 0.0 ? tol1 : -tol1;
                parabola = true;
            }
        }
        if (!parabola) {
            // Steps into the longer part of the bracket: a = 0, b = 1, x = 0.3 gives e = 0.7 and d
            // = 0.267, so u is about 0.567.
            e = x > xm ? a - x : b - x;
            d = kGoldenSection * e;
        }
        // Never tries a point closer than tol1 to x, where the errors would differ by little more
        // than rounding.
        u = std::fabs(d) >= tol1 ? x + d : (d > 0.0 ? x + tol1 : x - tol1);
        const double fu = TrnLineSearchError(net, u);
        // The losing side of the bracket moves up to the old x; on a failed trial below, it moves
        // to u instead.
        if (fu <= fx) {
            if (u < x) b = x;
            else a = x;
            v = w, w = x, x = u;
            fv = fw, fw = fx, fx = fu;
        } else {
            if (u < x) a = u;
            else b = u;
            if (fu <= fw || w == x) {
                v = w, w = u;
                fv = fw, fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    // Not converged: the weights go to the best step found, not the last tried.
    TrnStepAlongDirection(net, x);
    ShowFatalMsg(76);
}

int TrnLineSearchBracket(Network* net, double tol)
{
    SaveOrigin(*net);
    const double fa = gErrorSum;
    double b = 1.0, c = 1.0;
    double fc = TrnLineSearchError(net, 1.0);
    if (fc > fa) {
        for (;;) {
            // Step 1 was too long, so b shrinks by 0.618 until the error falls below the origin's.
            // With tol 0.01 ten shorter steps are tried, the last about 0.0081, before the weights
            // return to the origin.
            if (b < tol) {
                TrnStepAlongDirection(net, 0.0);
                return 0;
            }
            b = static_cast<double>(b * 0.618033988749894848204586834365638118L);
            const double fb = TrnLineSearchError(net, b);
            if (fb < fa) {
                TrnBrentMinimise(net, 0.0, b, c, fa, fb, fc, tol);
                return 1;
            }
            // The step that failed becomes the upper end, so the bracket handed on is 0 < b < c
            // with the lowest error at b.
            c = b;
            fc = fb;
        }
    }
    double a = 0.0, fpa = fa;
    b = 1.0;
    double fb = fc;
    c = 2.618034;
    fc = TrnLineSearchError(net, c);
    while (fc < fb) {
        // An error that falls without end, or a step past the finite
        // numbers: stop at the best step found.
        if (!std::isfinite(1.618034 * c + 1.0) || !std::isfinite(fc)) {
            TrnStepAlongDirection(net, c);
            return 1;
        }
        // The window slides outward while the error falls: (0, 1, 2.618) becomes (1, 2.618,
        // 5.236).
        a = b, fpa = fb;
        b = c, fb = fc;
        c = kGolden * c + 1.0;
        fc = TrnLineSearchError(net, c);
    }
    TrnBrentMinimise(net, a, b, c, fpa, fb, fc, tol);
    return 1;
}

int TrnBacktrackSearch(Network* net)
{
    const double f0 = gErrorSum;
    const int count = NetWeightCount(net);
    SaveOrigin(*net);
    double norm = 0.0, slope = 0.0, test = 0.0;
    TrnForEachDotEntry(*net, [&](double&, int l, int j, int i) {
        const double d = gSearchDirection.Row(l, j)[i];
        norm += d * d;
    });
    norm = std::sqrt(norm);
    if (norm == 0.0) return 0;  // no direction: nothing to search along
    // Caps the direction's length: with 20 weights the limit is 2000, and a norm of 4000 is
    // halved. The slope is computed afterwards because it depends on the scaled direction.
    const double longest = 100.0 * count;
    if (norm > longest) {
        const double scale = longest / norm;
        TrnForEachDotEntry(*net, [&](double&, int l, int j, int i) { gSearchDirection.Row(l, j)[i] *= scale; });
    }
    TrnForEachDotEntry(*net, [&](double&, int l, int j, int i) {
        const double d = gSearchDirection.Row(l, j)[i];
        slope += gGradient.Row(l, j)[i] * d;
        test = std::max(test, std::fabs(d) / std::max(std::fabs(gSavedWeights.Row(l, j)[i]), 1.0));
    });
    if (slope > 0.0) return 0;
    // test is the largest relative change a full step makes to an entry, so below lambdaMin no
    // entry changes by more than about 1e-7 of its size. With test = 0.5 the limit is 2e-7.
    const double lambdaMin = 1e-7 / test;
    double lambda = 1.0, lambda2 = 0.0, f2 = 0.0;
    for (;;) {
        const double f = TrnLineSearchError(net, lambda);
        if (lambda < lambdaMin) {
            TrnStepAlongDirection(net, 0.0);
            return 0;
        }
        // The decrease must be at least a small share of what the slope promises: f0 = 10 and
        // slope = -4 require f <= 9.9996 at lambda 1.
        if (f <= f0 + 0.0001 * lambda * slope) {
            if (lambda != 1.0)
                TrnForEachDotEntry(*net,
                                   [&](double&, int l, int j, int i) { gSearchDirection.Row(l, j)[i] *= lambda; });
            return 1;
        }
        double estimate;
        if (lambda == 1.0) {
            // Minimum of the parabola through f0, the slope and f: f0 = 10, slope = -4, f = 12
            // gives 4 / (2 x 6) = 0.333.
            estimate = -slope / (2.0 * (f - f0 - slope));
        } else {
            const double r1 = f - f0 - lambda * slope, r2 = f2 - f0 - lambda2 * slope;
            // From the second cut on, a cubic is fitted to the last two trials, A and B being its
            // cubic and quadratic coefficients; lambda2 and f2 must hold the previous trial.
            const double A = (r1 / (lambda * lambda) - r2 / (lambda2 * lambda2)) / (lambda - lambda2);
            const double B =
                (-lambda2 * r1 / (lambda * lambda) + lambda * r2 / (lambda2 * lambda2)) / (lambda - lambda2);
            if (A == 0.0) {
                estimate = -slope / (2.0 * B);
            } else {
                const double disc = B * B - 3.0 * A * slope;
                if (disc < 0.0) {
                    TrnStepAlongDirection(net, 0.0);
                    return 0;
                }
                estimate = (-B + std::sqrt(disc)) / (3.0 * A);
            }
            estimate = std::min(estimate, 0.5 * lambda);
        }
        lambda2 = lambda;
        f2 = f;
        // The next step is at least a tenth of the last. The comparison is also false for an
        // estimate that is not a number, so an undefined error still shortens the step.
        lambda = estimate > 0.1 * lambda ? estimate : 0.1 * lambda;
    }
}

void TrnGradientStep(Network* net)
{
    const double eta = gStartEta;
    // Changes the weights from where they stand, not from the saved origin, so repeated calls
    // accumulate.
    TrnForEachTrainable(*net, [&](double& w, int l, int j, int i) { w += -eta * gGradient.Row(l, j)[i]; });
}
