/*
 * Finds the centre nearest to a point by squared Euclidean distance, for one point or for many.
 * The batch form splits the points into runs for RunBlockTasks, and each run writes only its own
 * slots of the result, so the runs need no locking.
 */
#include "engine/training/nearest_centre.h"

#include <algorithm>

#include "engine/cases/block_threads.h"
#include "engine/network/unit_dispatch.h"
#include "engine/network/unit_functions.h"

double SquaredDistance(const double* a, const double* b, int n) { return PspRadialValue(a, b, n, 1.0); }

NearestCentre FindNearestCentre(const LayerConnection& centres, const double* x, int n)
{
    NearestCentre best;
    for (int k = 0; k < centres.destinationUnits; ++k) {
        const double d = SquaredDistance(centres.Row(k), x, n);
        // A tie keeps the lower index; the offer in NearestOfRun must use the same test for both
        // forms to agree.
        if (best.unit < 0 || d < best.distance) best = {k, d};
    }
    return best;
}

namespace {

// The cases [first, last) against every centre, four centres at a time.
void NearestOfRun(const LayerConnection& centres, const double* const* xs, int first, int last, int n,
                  NearestCentre* nearest)
{
    static constexpr double kOnes[4] = {1.0, 1.0, 1.0, 1.0};
    const auto offer = [](NearestCentre& best, int k, double d) {
        if (best.unit < 0 || d < best.distance) best = {k, d};
    };
    for (int b = first; b < last; ++b) nearest[b] = NearestCentre();
    const int units = centres.destinationUnits;
    int k = 0;
    // Four rows are read through one pointer, which needs them packed without gaps. With 10
    // centres, 0 to 7 go in two groups and the loop below takes 8 and 9.
    if (n == centres.RowStride())
        for (; k + 4 <= units; k += 4)
            for (int b = first; b < last; ++b) {
                double d[4];
                unit_dispatch::RadialFourRows(centres.Row(k), n, xs[b], kOnes, d);
                for (int r = 0; r < 4; ++r) offer(nearest[b], k + r, d[r]);
            }
    for (; k < units; ++k)
        for (int b = first; b < last; ++b) offer(nearest[b], k, SquaredDistance(centres.Row(k), xs[b], n));
}

}  // namespace

void FindNearestCentres(const LayerConnection& centres, const double* const* xs, int count, int n,
                        NearestCentre* nearest)
{
    // Each case's nearest centre is its own: runs of cases on every core
    // once there is enough work to share.
    constexpr long long kWorkPerRun = 1 << 16;
    const long long work = static_cast<long long>(count) * centres.destinationUnits * std::max(n, 1);
    // 1000 points, 64 centres and 16 coordinates make 1,024,000 units of work, hence 15 runs. No
    // points give one empty run.
    const int runs = static_cast<int>(std::clamp<long long>(work / kWorkPerRun, 1, count > 0 ? count : 1));
    RunBlockTasks(runs, PassWork{static_cast<double>(work)}, [&](int r, int) {
        // Neighbouring runs share their boundary, so no point is missed or repeated: 10 points in
        // 3 runs split at 0, 3, 6, 10.
        const int first = static_cast<int>(static_cast<long long>(count) * r / runs);
        const int last = static_cast<int>(static_cast<long long>(count) * (r + 1) / runs);
        NearestOfRun(centres, xs, first, last, n, nearest);
    });
}
