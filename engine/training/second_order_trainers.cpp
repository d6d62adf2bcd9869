/*
 * Trains the current network by conjugate gradients or by a quasi-Newton method, one weight step
 * per epoch. The driver sums the gradient over the cases, then calls the epoch end, which turns it
 * into a search direction, lets a line search move the weights and zeroes the gradient for the
 * next sum. The previous gradient and the last direction stay in shared arrays between epochs, so
 * set-up must run first and tear-down last. A reset state of each method decides when it starts
 * again from plain steepest descent.
 */
#include "engine/training/second_order_trainers.h"

#include <cmath>
#include <new>

#include "engine/cases/pattern_cache.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/display_names.h"
#include "engine/core/engine_settings.h"
#include "engine/core/report.h"
#include "engine/training/backprop.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/line_search.h"
#include "engine/training/train_arrays.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_stop.h"

// Successful searches since the last steepest-descent start; 0 makes the next direction a fresh
// one.
int gCgReset = 0;
// Non-zero makes the next update discard the curvature learnt so far and start from the identity.
int gNewtonReset = 0;
// The estimate H of the inverse Hessian, row by row, w x w for w weights. It grows with the square
// of the network: 1000 weights take 8 MB.
std::vector<double> gNewtonMatrix;
double gNewtonTolerance = 0.001;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(EngineStartValues(), gNewtonTolerance);

namespace {

constexpr double kSearchTolerance = 0.0001;
constexpr double kFreshStepLength = 1.0;

// The quasi-Newton vectors over the flattened dot-product entries: the
// gradient, the step taken, the gradient change, H times it, the update's u.
std::vector<double> gFlatG, gFlatStep, gFlatGamma, gFlatHGamma, gFlatU;

// Returns 0 so that a direction routine can report convergence and leave in one statement; the
// epoch end turns that 0 into a stop.
int Converged()
{
    TrainingConverged();
    return 0;
}

// False for a zero direction (a zero gradient): nothing is left to search,
// and the searches would divide by its length.
bool DirectionMoves(Network& net)
{
    bool moves = false;
    TrnForEachDotEntry(net,
                       [&](double&, int l, int j, int i) { moves = moves || gSearchDirection.Row(l, j)[i] != 0.0; });
    return moves;
}

// Allocates only what is still empty and judges success by what is empty afterwards. On failure
// some arrays may exist, so the caller must run its free routine.
bool AllocateShared(Network& net)
{
    if (gGradient.Empty()) TrnAllocGradient(net);
    if (gPrevGradient.Empty()) TrnAllocPrevGradient(net);
    if (gSearchDirection.Empty()) TrnAllocWeightArrays(net, gSearchDirection);
    if (gSavedWeights.Empty()) TrnAllocSavedWeights(net);
    if (gDeltas.Empty()) TrnAllocDeltas(net);
    return !gGradient.Empty() && !gPrevGradient.Empty() && !gSearchDirection.Empty() && !gSavedWeights.Empty() &&
           !gDeltas.Empty();
}

void FreeShared()
{
    TrnFreeGradient();
    TrnFreePrevGradient();
    TrnFreeWeightArrays(gSearchDirection);
    TrnFreeSavedWeights();
    TrnFreeDeltas();
}

int Train(EpochEndFn epochEnd, SetUpFn setUp, TearDownFn tearDown, int historyIndex)
{
    const int ran = TrnRun(gCurrentNetwork.get(), gCurrentPatternSet.get(), 1, &TrnGradientCaseStep, &TrnVerifyCase,
                           epochEnd, nullptr, nullptr, setUp, tearDown);
    // A run that did not take place leaves no history entry. An index beyond the name table gives
    // an empty name.
    if (ran)
        TrnHistoryAppendRun(historyIndex < static_cast<int>(gTrainAlgorithmNames.size())
                                ? gTrainAlgorithmNames[historyIndex].c_str()
                                : "");
    return ran;
}

void ScaleGradientPerCase(Network& net)
{
    const PatternSet* set = gCurrentPatternSet.get();
    // With 120 cases, 20 of them for verification, the sums are divided by 100. Without cases the
    // gradient stays as it is, which avoids a division by zero.
    const int cases = set ? set->cases - set->verification : 0;
    if (cases <= 0) return;
    TrnForEachDotEntry(net, [&](double&, int l, int j, int i) { gGradient.Row(l, j)[i] /= cases; });
}

// A fresh start (H = identity) knows no curvature yet to size its step by:
// its steepest-descent trial is at most one unit long, so that a steep
// gradient does not throw every unit into saturation, where the gradient
// vanishes and training stalls on a plateau.
void LimitFreshStep(Network& net)
{
    double norm = 0.0;
    TrnForEachDotEntry(net, [&](double&, int l, int j, int i) {
        norm += gSearchDirection.Row(l, j)[i] * gSearchDirection.Row(l, j)[i];
    });
    norm = std::sqrt(norm);
    // Shorter directions, the zero one included, are kept. A direction (3, 4) has length 5 and
    // becomes (0.6, 0.8).
    if (norm <= kFreshStepLength) return;
    const double scale = kFreshStepLength / norm;
    TrnForEachDotEntry(net, [&](double&, int l, int j, int i) { gSearchDirection.Row(l, j)[i] *= scale; });
}

}  // namespace

int TrnSetupConjugate(Network* net)
{
    gCgReset = 0;
    if (!AllocateShared(*net)) {
        TrnFreeConjugate(net);
        return 0;
    }
    TrnZeroGradient(net);
    return 1;
}

void TrnFreeConjugate(Network*) { FreeShared(); }

int TrnSetupNewton(Network* net)
{
    // Widened before squaring, so that w * w is not computed in int.
    const std::size_t w = static_cast<std::size_t>(NetWeightCount(net));
    // The matrix is only zero-filled below; this flag makes the first update write the identity
    // into it.
    gNewtonReset = 1;
    bool ok = AllocateShared(*net);
    if (ok) {
        try {
            gNewtonMatrix.assign(w * w, 0.0);
            for (auto* v : {&gFlatG, &gFlatStep, &gFlatGamma, &gFlatHGamma, &gFlatU}) v->assign(w, 0.0);
        } catch (const std::bad_alloc&) {
            ShowFatalMsg(20);
            ok = false;
        }
    }
    if (!ok) {
        TrnFreeNewton(net);
        return 0;
    }
    TrnZeroGradient(net);
    return 1;
}

void TrnFreeNewton(Network*)
{
    FreeShared();
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    for (auto* v : {&gNewtonMatrix, &gFlatG, &gFlatStep, &gFlatGamma, &gFlatHGamma, &gFlatU})
        std::vector<double>().swap(*v);
}

// Polak-Ribiere conjugate gradients: the new direction is the downhill gradient plus beta times
// the last direction. Returns 0 when converged, and 1 otherwise, even if the line search failed.
int TrnCgDirection(Network* net)
{
    NetWeightDecayGradient(net);
    if (gCgReset == 0) {
        TrnForEachDotEntry(*net, [&](double&, int l, int j, int i) {
            const double g = gGradient.Row(l, j)[i];
            gSearchDirection.Row(l, j)[i] = -g;
            gPrevGradient.Row(l, j)[i] = g;
        });
    } else {
        // Beta needs the whole previous gradient, so it is summed before the second pass
        // overwrites that array. From p = (4, 0) to g = (0, 3), beta is 9 / 16 = 0.5625, and the
        // old direction (-4, 0) becomes (-2.25, -3).
        double num = 0.0, den = 0.0;
        TrnForEachDotEntry(*net, [&](double&, int l, int j, int i) {
            const double g = gGradient.Row(l, j)[i], p = gPrevGradient.Row(l, j)[i];
            num += (g - p) * g;
            den += p * p;
        });
        // A previous gradient shorter than 0.01 counts as converged, which also keeps the division
        // below away from zero.
        if (den < 0.0001) return Converged();
        const double beta = num / den;
        TrnForEachDotEntry(*net, [&](double&, int l, int j, int i) {
            const double g = gGradient.Row(l, j)[i];
            double& d = gSearchDirection.Row(l, j)[i];
            d = beta * d - g;
            gPrevGradient.Row(l, j)[i] = g;
        });
    }
    if (!DirectionMoves(*net)) return Converged();
    if (TrnLineSearchBracket(net, kSearchTolerance)) {
        // After as many directions as there are weights the conjugate set is used up, so the next
        // epoch starts afresh. With 50 weights, 50 successful searches lead to a steepest-descent
        // start in the 51st epoch.
        if (++gCgReset == NetWeightCount(net)) gCgReset = 0;
    } else {
        // A failed search does not end training; the next epoch tries plain steepest descent.
        gCgReset = 0;
    }
    return 1;
}

// A BFGS step: corrects H from the last step and the gradient change it caused, then searches
// along -H times the gradient. On entry gSearchDirection must still hold that last step. Returns 0
// only for a zero direction.
int TrnQuasiNewtonUpdate(Network* net)
{
    // The gradient of the very error the line search measures (with its
    // weight-decay term), per case: divided by the cases that are not
    // verification cases, so that the first steepest-descent step (H = I)
    // does not grow with the size of the pattern set.
    NetWeightDecayGradient(net);
    const int w = NetWeightCount(net);
    ScaleGradientPerCase(*net);
    if (gNewtonReset) {
        gNewtonReset = 0;
        TrnForEachDotEntry(*net, [&](double&, int l, int j, int i) {
            const double g = gGradient.Row(l, j)[i];
            gSearchDirection.Row(l, j)[i] = -g;
            gPrevGradient.Row(l, j)[i] = g;
        });
        // After a failed search the matrix still holds old curvature, so it is cleared before the
        // diagonal is set.
        std::fill(gNewtonMatrix.begin(), gNewtonMatrix.end(), 0.0);
        for (int i = 0; i < w; ++i) gNewtonMatrix[static_cast<std::size_t>(i) * w + i] = 1.0;
        LimitFreshStep(*net);
    } else {
        // delta: the step the last search took; gamma: the change of the gradient.
        int k = 0;
        // Flattens the arrays in walk order, which fixes the matrix row of each weight. The old
        // gradient must be read for the difference before it is overwritten.
        TrnForEachDotEntry(*net, [&](double&, int l, int j, int i) {
            const double g = gGradient.Row(l, j)[i];
            double& p = gPrevGradient.Row(l, j)[i];
            gFlatG[k] = g;
            gFlatStep[k] = gSearchDirection.Row(l, j)[i];
            gFlatGamma[k] = g - p;
            p = g;
            ++k;
        });
        const int n = k;
        double fac = 0.0, fae = 0.0, sumGamma = 0.0, sumStep = 0.0;
        for (int i = 0; i < n; ++i) {
            const double* h = &gNewtonMatrix[static_cast<std::size_t>(i) * w];
            double s = 0.0;
            for (int j = 0; j < n; ++j) s += h[j] * gFlatGamma[j];
            gFlatHGamma[i] = s;
        }
        for (int i = 0; i < n; ++i) {
            fac += gFlatGamma[i] * gFlatStep[i];
            fae += gFlatGamma[i] * gFlatHGamma[i];
            sumGamma += gFlatGamma[i] * gFlatGamma[i];
            sumStep += gFlatStep[i] * gFlatStep[i];
        }
        // Skips the correction when step and gradient change are nearly at right angles or either
        // is zero, since the divisions would blow up. H then stays as it was.
        if (fac * fac > 3e-8 * sumGamma * sumStep) {
            fac = 1.0 / fac;
            const double fad = 1.0 / fae;
            for (int i = 0; i < n; ++i) gFlatU[i] = fac * gFlatStep[i] - fad * gFlatHGamma[i];
            // Afterwards H maps the gradient change onto the step. For one weight with H = 1, step
            // 0.5 and change 2, fac is 1, fad 0.25 and u 0, so H becomes 1 + 0.25 - 1 = 0.25, and
            // 0.25 * 2 is the step again.
            for (int i = 0; i < n; ++i) {
                double* h = &gNewtonMatrix[static_cast<std::size_t>(i) * w];
                for (int j = 0; j < n; ++j)
                    h[j] += fac * gFlatStep[i] * gFlatStep[j] - fad * gFlatHGamma[i] * gFlatHGamma[j] +
                            fae * gFlatU[i] * gFlatU[j];
            }
        }
        // Counting restarts so that this walk meets the same matrix rows as the flattening walk.
        k = 0;
        TrnForEachDotEntry(*net, [&](double&, int l, int j, int i) {
            const double* h = &gNewtonMatrix[static_cast<std::size_t>(k) * w];
            double s = 0.0;
            for (int m = 0; m < n; ++m) s += h[m] * gFlatG[m];
            gSearchDirection.Row(l, j)[i] = -s;
            ++k;
        });
    }
    if (!DirectionMoves(*net)) return Converged();
    // A failed search marks the curvature as unusable: the next epoch rebuilds H and limits its
    // step, and training goes on.
    if (!TrnBacktrackSearch(net)) gNewtonReset = 1;
    return 1;
}

void TrnConjugateEpochEnd(Network* net)
{
    if (!TrnCgDirection(net)) gTrainingAborted = 1;
    // The case steps add to the gradient, so without this the next epoch would start from the old
    // sum.
    TrnZeroGradient(net);
}

void TrnNewtonEpochEnd(Network* net)
{
    if (!TrnQuasiNewtonUpdate(net)) gTrainingAborted = 1;
    TrnZeroGradient(net);
}

int OnConjugateTrain(KaParameter*)
{
    if (!TrnCheckLayeredNetwork()) return 0;
    // The 4 is the place of this method's name in gTrainAlgorithmNames, used for the history
    // entry.
    return Train(&TrnConjugateEpochEnd, &TrnSetupConjugate, &TrnFreeConjugate, 4);
}

int OnNewtonTrain(KaParameter*)
{
    if (!gCurrentNetwork) {
        ShowErrorMsg(1);
        return 0;
    }
    return Train(&TrnNewtonEpochEnd, &TrnSetupNewton, &TrnFreeNewton, 5);
}
