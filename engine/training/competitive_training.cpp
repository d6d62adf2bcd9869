/*
 * Moves the weight rows of layer 1 one case at a time. Each train step finds the nearest rows,
 * shifts them in place at the rate gStartEta and returns a squared distance measured before the
 * move; the verify steps measure without moving. LVQ reads the class from the current pattern set
 * through gCurrentCase and gLvqOutputVariable, not from the row it is given. Its set-up must
 * therefore have found the class column, and gCurrentCase must match the row being visited.
 */
#include "engine/training/competitive_training.h"

#include <algorithm>
#include <cmath>

#include "engine/cases/pattern_set.h"
#include "engine/core/display_names.h"
#include "engine/core/report.h"
#include "engine/training/backprop.h"
#include "engine/training/nearest_centre.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"

int gLvqOutputVariable = -1;

namespace {

constexpr double kWeightLimit = 1e20;

// The part of the row that the positions are compared with.
int CaseLength(const Network& net) { return std::min(net.layers[1].connections[0].sourceUnits, RowInputCount(net)); }

using Nearest = NearestCentre;

// The first unit of layer 1 with the smallest squared distance.
Nearest FindWinner(const Network& net, const double* x)
{
    return FindNearestCentre(net.layers[1].connections[0], x, CaseLength(net));
}

// A distance that is not a number also becomes 0, since the comparison fails.
double Positive(double d) { return d > 0.0 ? d : 0.0; }

// Goes the fraction a of the way to x: w = 2, x = 6 and a = 0.25 give 3.
void MoveTowards(double* w, const double* x, int n, double a)
{
    for (int i = 0; i < n; ++i) w[i] = (1.0 - a) * w[i] + a * x[i];
}

double KohonenRow(const Network& net, const double* row) { return Positive(FindWinner(net, row).distance); }

// The class of the case being visited, or 0 when it has none.
int CaseClass()
{
    // Each failed check gives 0, which the callers take as no class. A fractional class is cut to
    // its whole part, so 2.7 counts as 2.
    const PatternSet* set = gCurrentPatternSet.get();
    if (!set || gLvqOutputVariable < 0 || gLvqOutputVariable >= set->variables) return 0;
    if (gCurrentCase < 0 || gCurrentCase >= set->cases) return 0;
    const double raw = set->rows[gCurrentCase][gLvqOutputVariable];
    if (raw == kMissingValue || !std::isfinite(raw)) return 0;
    return static_cast<int>(raw);
}

int ClassOf(const Layer& layer, int unit) { return static_cast<int>(layer.classLabels[unit]); }

// One LVQ move of a unit: attract by f (sign +1) or repel (sign -1), a
// component at a time.
struct Move {
    // Points into the connection's own weight row, so a move changes the network directly.
    double* w = nullptr;
    double f = 0.0;
    double sign = 0.0;
};

// Applies one or two moves with their components alternating; false (after
// message 329, the run aborted) when a weight leaves the bounds.
bool ApplyMoves(const Move* moves, int count, const double* x, int n)
{
    // Stopping at one component leaves the earlier ones moved; nothing is rolled back.
    for (int i = 0; i < n; ++i) {
        for (int m = 0; m < count; ++m) {
            double& w = moves[m].w[i];
            // With w = 2, x = 6 and f = 0.25, attraction gives 1.5 + 1.5 = 3 and repulsion 2.5 -
            // 1.5 = 1, the same distance the other way.
            w *= 1.0 - moves[m].sign * moves[m].f;
            // Written as a negated range test so that a weight that is not a number fails it too.
            if (!(w <= kWeightLimit && w >= -kWeightLimit)) {
                gTrainingAborted = 1;
                ShowErrorMsg(329);
                return false;
            }
            w += moves[m].sign * moves[m].f * x[i];
        }
    }
    return true;
}

}  // namespace

// A label of 2.5 passes and is then compared as class 2, because ClassOf drops the fraction.
bool LvqUnitLabelled(double label) { return label != kMissingValue && label >= 1.0 && std::isfinite(label); }

double TrnKohonenVerifyCase(Network* net, double* row) { return KohonenRow(*net, row); }

double TrnKohonenCase(Network* net, double* row)
{
    Layer& map = net->layers[1];
    LayerConnection& conn = map.connections[0];
    const int n = CaseLength(*net);
    // Taken before any weight moves, so the distance returned describes the map as the case found
    // it.
    const Nearest winner = FindWinner(*net, row);
    // A negative unit means that no nearest one was found.
    if (winner.unit < 0) return 0.0;
    // Rounds to the nearest whole radius: 0.4 gives 0, which moves the winner alone, and 0.5 gives
    // 1.
    const int radius = static_cast<int>(gStartNeighbourhood + 0.5);
    const double a = gStartEta;
    if (radius == 0) {
        MoveTowards(conn.Row(winner.unit), row, n, a);
        return Positive(winner.distance);
    }
    // A last row that is only partly filled still counts as a row; its
    // empty places are skipped.
    const int width = std::max(map.width, 1);
    const int units = conn.destinationUnits;
    // Rounds up: 10 units at width 4 make 3 rows, the last holding 2 units.
    const int rows = (units + width - 1) / width;
    // Unit 6 at width 4 is in column 2 of row 1. Radius 1 then covers rows 0 to 2 and columns 1 to
    // 3, and with 10 units the places 10 and 11 are skipped.
    const int c = winner.unit % width, q = winner.unit / width;
    // The square is clipped at the map's edges and does not wrap round; every unit inside it moves
    // at the same rate.
    for (int y = std::max(0, q - radius); y <= std::min(rows - 1, q + radius); ++y) {
        for (int x = std::max(0, c - radius); x <= std::min(width - 1, c + radius); ++x) {
            const int k = y * width + x;
            if (k < units) MoveTowards(conn.Row(k), row, n, a);
        }
    }
    return Positive(winner.distance);
}

double TrnLvqCase(Network* net, double* row)
{
    const int c = CaseClass();
    if (c < 1) return 0.0;  // a case without a class teaches nothing
    Layer& layer = net->layers[1];
    LayerConnection& conn = layer.connections[0];
    const int n = CaseLength(*net);
    Nearest a, b, own;
    double largest = 0.0;
    // One pass finds the nearest labelled unit a, the second nearest b and the nearest of the
    // case's class, own. The strict comparisons leave the earlier unit in place on a tie.
    for (int k = 0; k < conn.destinationUnits; ++k) {
        if (!LvqUnitLabelled(layer.classLabels[k])) continue;
        const double d = SquaredDistance(conn.Row(k), row, n);
        if (d > largest) largest = d;
        if (a.unit < 0 || d < a.distance) {
            // The old nearest becomes the second: distances 5, 3, 4 in turn end with a at 3 and b
            // at 4.
            b = a;
            a = {k, d};
        } else if (b.unit < 0 || d < b.distance) {
            b = {k, d};
        }
        if (ClassOf(layer, k) == c && (own.unit < 0 || d < own.distance)) own = {k, d};
    }
    if (a.unit < 0) return 0.0;  // no labelled unit: nothing to move
    // With a single labelled unit both names mean that unit, so the class look-ups below stay in
    // range.
    if (b.unit < 0) b = a;

    const double rate = gStartEta, eps = gLvqEpsilon;
    const bool aOwn = ClassOf(layer, a.unit) == c, bOwn = ClassOf(layer, b.unit) == c;
    Move moves[2];
    int count = 0;
    // The one of the case's class is attracted, the other repelled.
    auto attractOwnRepelOther = [&]() {
        // Needs exactly one of the two to be of the case's class, since the signs are opposite.
        moves[0] = {conn.Row(a.unit), rate, aOwn ? 1.0 : -1.0};
        moves[1] = {conn.Row(b.unit), rate, aOwn ? -1.0 : 1.0};
        count = 2;
    };
    switch (gLvqType.value) {
    case 0:
        moves[0] = {conn.Row(a.unit), rate, aOwn ? 1.0 : -1.0};
        count = 1;
        break;
    case 1:
        // The case must lie near the border between the two. These are squared distances with a
        // the smaller: for eps 0.3 the limit is 0.91, so 9.5 against 10 passes and 8 against 10
        // does not. The zero test has to come before the division.
        if ((aOwn || bOwn) && b.distance != 0.0 && a.distance / b.distance > (1.0 - eps) * (1.0 + eps)) {
            // As one of them is of the case's class, equal classes mean that both are, and both
            // are attracted at the rate scaled by gLvqBeta.
            if (ClassOf(layer, a.unit) == ClassOf(layer, b.unit)) {
                moves[0] = {conn.Row(a.unit), gLvqBeta * rate, 1.0};
                moves[1] = {conn.Row(b.unit), gLvqBeta * rate, 1.0};
                count = 2;
            } else {
                attractOwnRepelOther();
            }
        }
        break;
    default:
        // Both ratios must hold, and the second is the tighter: for eps 0.3, 8 against 10 gives
        // 0.8 and 1.25 and passes, while 7.5 against 10 gives 0.75 but 1.33 and fails.
        if (aOwn != bOwn && b.distance != 0.0 && a.distance != 0.0 && a.distance / b.distance > 1.0 - eps &&
            b.distance / a.distance < 1.0 + eps)
            attractOwnRepelOther();
        break;
    }
    if (count > 0 && !ApplyMoves(moves, count, row, n)) return 0.0;
    // When no labelled unit carries the case's class, the farthest labelled one supplies the
    // error, so such a case counts as badly placed.
    return own.unit >= 0 ? Positive(own.distance) : largest;
}

double TrnLvqVerifyCase(Network* net, double* row)
{
    const int c = CaseClass();
    if (c < 1) return 0.0;
    const Layer& layer = net->layers[1];
    const LayerConnection& conn = layer.connections[0];
    const int n = CaseLength(*net);
    Nearest own;
    double largest = 0.0;
    for (int k = 0; k < conn.destinationUnits; ++k) {
        const double d = SquaredDistance(conn.Row(k), row, n);
        if (d > largest) largest = d;
        if (ClassOf(layer, k) == c && (own.unit < 0 || d < own.distance)) own = {k, d};
    }
    return own.unit >= 0 ? Positive(own.distance) : largest;
}

int TrnLvqSetup(Network*)
{
    // Cleared first so that a column found for an earlier set cannot outlive a failed search.
    gLvqOutputVariable = -1;
    const PatternSet* set = gCurrentPatternSet.get();
    if (set)
        for (int v = 0; v < set->variables; ++v)
            if (set->outputFlags[v]) {
                gLvqOutputVariable = v;
                break;
            }
    if (gLvqOutputVariable < 0) {
        ShowErrorMsg(319);
        return 0;
    }
    return 1;
}

// From here on CaseClass gives 0 until a set-up finds the column again.
void TrnLvqTeardown(Network*) { gLvqOutputVariable = -1; }

namespace {

const char* AlgorithmName(int index)
{
    return static_cast<int>(gTrainAlgorithmNames.size()) > index ? gTrainAlgorithmNames[index].c_str() : "";
}

}  // namespace

int OnKohonenTrain(KaParameter*)
{
    const int ran = TrnRun(gCurrentNetwork.get(), gCurrentPatternSet.get(), 0, &TrnKohonenCase, &TrnKohonenVerifyCase,
                           nullptr, nullptr, nullptr, nullptr, nullptr);
    // The history is cleared only after a run, so a start that the driver refuses keeps the old
    // entries.
    if (ran) {
        TrnHistoryClear();
        TrnHistoryAppendRun(AlgorithmName(13));
    }
    return ran;
}

int OnLvqTrain(KaParameter*)
{
    // The order matters: each test relies on those before it, as layers[1] may be read only once
    // two layers are known to exist. The last one also requires the first output to have nominal
    // values, which serve as the classes.
    int message = 0;
    const Network* net = gCurrentNetwork.get();
    if (!net) message = 1;
    else if (!gCurrentPatternSet) message = 2;
    else if (net->LayerCount() < 2) message = 4;
    else if (net->layers[1].psp != &gPspTable[kPspRadial]) message = 15;
    else if (net->io.outputs < 1 || net->io.nominalValues[net->io.inputs].empty()) message = 319;
    if (message) {
        ShowErrorMsg(message);
        return 0;
    }
    const int ran = TrnRun(gCurrentNetwork.get(), gCurrentPatternSet.get(), 0, &TrnLvqCase, &TrnLvqVerifyCase, nullptr,
                           nullptr, nullptr, &TrnLvqSetup, &TrnLvqTeardown);
    if (ran) TrnHistoryAppendRun(AlgorithmName(14));
    return ran;
}
