/*
 * Gives each unit of a radial layer 1 a class label taken from the training cases, in two ways.
 * One command works from the units: it lists the coded cases nearest a unit's centre and lets them
 * vote. The other works from the cases: each finds its nearest centre, and the wins per unit and
 * class are counted. Both take the classes from the raw pattern set but measure distances on
 * inputs coded by the network. They write layer 1's classLabels last, after the allocations, so a
 * refusal leaves the old labels.
 */
#include "engine/training/radial_labelling.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/cases/case_block.h"
#include "engine/cases/case_pipeline.h"
#include "engine/cases/pattern_cache.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/engine_settings.h"
#include "engine/core/hooks.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "engine/training/nearest_centre.h"

// Raised to 1 and cut to the number of training cases when used: 0 acts as 1, and 10 with 6
// training cases acts as 6.
int gClassKnearestK = 1;
// The votes the winning class needs. Kept between 0 and the neighbour count when used, since a
// higher demand could not be met.
int gClassKnearestL = 0;
// The share of a unit's won cases that its commonest class must reach. With 10 wins, 6 of them in
// one class, 0.5 accepts that class and 0.7 leaves the unit without a label.
double gClassWinfreqLprop = 0.0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(EngineStartValues(), gClassKnearestK, gClassKnearestL, gClassWinfreqLprop);

namespace {

// The layer count is tested first, because layers[1] does not exist in a shorter network.
bool RadialLayerOne(const Network& net) { return net.LayerCount() >= 2 && net.layers[1].psp == &gPspTable[kPspRadial]; }

// The class column: the pattern set's first output variable, when it is
// nominal; -1 otherwise.
int ClassColumn(const PatternSet& set)
{
    const int column = PatFlaggedColumn(set.outputFlags, 0);
    return column >= 0 && set.IsNominal(column) ? column : -1;
}

// Class numbers start at 1, so a missing class becomes 0 and matches none of the classes counted
// below.
int ClassNumber(double raw) { return raw == kMissingValue ? 0 : static_cast<int>(raw); }

// Labels have no change event of their own here; listeners hear of them as a change of weights.
void ShowNewLabels() { NotifyChanged(EngineChange::Weights); }

// The checks both commands share after their own first ones; the class
// column, or -1 after the message.
int CheckClassData(const PatternSet& set)
{
    const int column = ClassColumn(set);
    if (set.outputs < 1 || column < 0) {
        ShowErrorMsg(334);
        return -1;
    }
    if (!NetInputsMatchPatterns()) {
        ShowErrorMsg(17);
        return -1;
    }
    // Without training cases there is nothing to vote with or to win.
    if (set.training <= 0) {
        ShowErrorMsg(198);
        return -1;
    }
    return column;
}

// A training case by its index in the pattern set, with its squared distance from the centre being
// labelled. Squares rank cases as the distances would, so no root is taken.
struct Neighbour {
    int c = 0;
    double distance = 0.0;
};

// The first entry with the largest distance.
int WorstOf(const std::vector<Neighbour>& list)
{
    int worst = 0;
    for (int i = 1; i < static_cast<int>(list.size()); ++i)
        if (list[i].distance > list[worst].distance) worst = i;
    return worst;
}

// The class most of the listed cases have; 0 when two classes tie or the
// winner has fewer than l votes. Counting stops once the cases not yet
// counted could no longer outnumber the best class.
double VoteOf(const std::vector<Neighbour>& list, const PatternSet& set, int column, int classes, int l)
{
    const int k = static_cast<int>(list.size());
    // Each call walks the whole list again, which spares a table of counts per class. A case with
    // a missing class adds no vote but still takes up one of the k places.
    auto votesFor = [&](int cls) {
        int n = 0;
        for (const Neighbour& e : list) n += ClassNumber(set.Value(e.c, column)) == cls;
        return n;
    };
    int best = 1, bestCount = votesFor(1), seen = bestCount;
    bool tie = false;
    for (int cls = 2; cls <= classes && seen + bestCount < k; ++cls) {
        const int n = votesFor(cls);
        seen += n;
        if (n > bestCount) {
            best = cls;
            bestCount = n;
            tie = false;
        } else if (n == bestCount) {
            tie = true;
        }
    }
    return tie || bestCount < l ? kMissingValue : static_cast<double>(best);
}

}  // namespace

// Keeps a list of the k nearest cases while scanning the training cases once per unit. The return
// value is 0 on success too; a caller learns of new labels through the change notice.
int OnClassKnearest(KaParameter*)
{
    const Network* checked = gCurrentNetwork.get();
    if (!checked) return ShowErrorMsg(1), 0;
    if (!RadialLayerOne(*checked)) return ShowErrorMsg(15), 0;
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    PatternSet& set = *gCurrentPatternSet;
    const int column = CheckClassData(set);
    if (column < 0) return 0;
    Network& net = *gCurrentNetwork;
    if (!PatInputCacheBuild(&net.io, &set)) return 0;

    const int k = std::min(std::max(gClassKnearestK, 1), set.training);
    const int l = std::min(std::max(gClassKnearestL, 0), k);
    std::vector<Neighbour> list;
    std::vector<double> labels;
    try {
        // The list never grows beyond k, so reserving here keeps the later push_back calls from
        // allocating outside the try block.
        list.reserve(k);
        labels.assign(net.layers[1].units, 0.0);
    } catch (const std::bad_alloc&) {
        PatCacheFree();
        ReportOutOfMemory();
        return 0;
    }
    const LayerConnection& centres = net.layers[1].connections[0];
    const int d = centres.sourceUnits;
    const int classes = set.NominalCount(column);
    for (int u = 0; u < centres.destinationUnits; ++u) {
        const double* centre = centres.Row(u);
        list.clear();
        int worst = 0;
        for (int c = 0; c < set.cases; ++c) {
            if (set.subsetCodes[c] != kSubsetTraining) continue;
            // The row is used up before the next one is asked for, because rows made on demand
            // share one buffer.
            const double* row = gCaseRowAccessor(&net.io, &set, c);
            if (!row) continue;
            const double dist = SquaredDistance(centre, row, d);
            if (static_cast<int>(list.size()) < k) {
                list.push_back({c, dist});
                // The worst entry matters only once the list is full; from then on it is the one a
                // nearer case replaces.
                if (static_cast<int>(list.size()) == k) worst = WorstOf(list);
            } else if (dist < list[worst].distance) {
                list[worst] = {c, dist};
                worst = WorstOf(list);
            }
        }
        labels[u] = list.empty() ? kMissingValue : VoteOf(list, set, column, classes, l);
    }
    PatCacheFree();
    net.layers[1].classLabels = std::move(labels);
    ShowNewLabels();
    return 0;
}

int OnClassWinfreq(KaParameter*)
{
    const Network* checked = gCurrentNetwork.get();
    if (!checked) return ShowErrorMsg(1), 0;
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    if (!RadialLayerOne(*checked)) return ShowErrorMsg(15), 0;
    const PatternSet& set = *gCurrentPatternSet;
    const int column = CheckClassData(set);
    if (column < 0) return 0;
    Network& net = *gCurrentNetwork;
    const IoRecord& io = net.io;
    const int classes = io.outputs > 0 ? io.NominalCount(io.inputs) : 0;
    const int units = net.layers[1].units;
    // The coded cases go in blocks: their points side by side, the nearest
    // centre of each found for the block at once.
    const int inputUnits = net.layers[0].units;
    // A block holds at least one case, or the buffers would be empty and the first case would have
    // no slot.
    const int size = std::max(gCaseBlockSize, 1);
    std::vector<int> counts, blockCases;
    std::vector<double> caseVector, points;
    std::vector<const double*> pointRows;
    std::vector<NearestCentre> nearest;
    try {
        // One row of class counts per unit: with 3 classes, a win of unit 2 by class 2 goes to
        // entry 2 * 3 + 2 - 1 = 7.
        counts.assign(static_cast<std::size_t>(classes) * units, 0);
        caseVector.resize(static_cast<std::size_t>(io.inputs) * io.steps + io.outputs);
        points.assign(static_cast<std::size_t>(size) * inputUnits, 0.0);
        pointRows.resize(size);
        blockCases.resize(size);
        nearest.resize(size);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
    // The winner is the unit whose centre lies nearest the coded case,
    // whatever the layer's activation makes of the distance.
    const LayerConnection& centres = net.layers[1].connections[0];
    int count = 0;
    // Scores the filled part of the block and empties it. The slots are then reused, so blockCases
    // must still name the pattern set case behind each point when this runs.
    const auto countWinners = [&]() {
        FindNearestCentres(centres, pointRows.data(), count, centres.sourceUnits, nearest.data());
        for (int b = 0; b < count; ++b) {
            const int winner = nearest[b].unit;
            const int cls = ClassNumber(set.Value(blockCases[b], column));
            // Cases without a winner, with a missing class or with a class number beyond the
            // network's own classes are left out of the counts, which also keeps the index in
            // range.
            if (winner >= 0 && cls >= 1 && cls <= classes)
                ++counts[static_cast<std::size_t>(winner) * classes + cls - 1];
        }
        count = 0;
    };
    for (int c = 0; c < set.cases; ++c) {
        if (set.subsetCodes[c] != kSubsetTraining) continue;
        // A case whose lagged inputs cannot be gathered wins no unit.
        if (!CaseGatherLaggedInputs(set, c, caseVector.data(), io)) continue;
        double* point = points.data() + static_cast<std::size_t>(count) * inputUnits;
        CaseEncodeInputs(caseVector.data(), point, io);
        pointRows[count] = point;
        blockCases[count] = c;
        if (++count == size) countWinners();
    }
    // The last block is usually part full: 70 cases in blocks of 32 leave 6 to count here.
    if (count > 0) countWinners();
    std::vector<double>& labels = net.layers[1].classLabels;
    for (int u = 0; u < units; ++u) {
        const int* perClass = counts.data() + static_cast<std::size_t>(u) * classes;
        int total = 0, best = 0;
        for (int k = 0; k < classes; ++k) {
            total += perClass[k];
            // Strictly more, so the lowest class number wins a tie.
            if (perClass[k] > perClass[best]) best = k;
        }
        // With no classes there are no counts to read, so that test comes first. The test for a
        // win keeps a share setting of 0 from labelling a unit that won nothing.
        const bool accepted = classes > 0 && perClass[best] > 0 && perClass[best] >= total * gClassWinfreqLprop;
        labels[u] = accepted ? best + 1.0 : 0.0;
    }
    NetZeroOutputs(net);
    ShowNewLabels();
    return 0;
}
