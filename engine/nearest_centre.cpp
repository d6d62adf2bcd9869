/*
 * Finds the row of a LayerConnection nearest to a vector by scanning all units, for one vector or
 * for a batch. The batch form takes rows in fours where it can and the remainder singly. Rows are
 * offered in ascending order and must be strictly nearer to win, so a tie keeps the lower unit.
 */
#include "engine/nearest_centre.h"

#include "engine/unit_dispatch.h"
#include "engine/unit_functions.h"

double SquaredDistance(const double* a, const double* b, int n) { return PspRadialValue(a, b, n, 1.0); }

NearestCentre FindNearestCentre(const LayerConnection& centres, const double* x, int n)
{
    NearestCentre best;
    for (int k = 0; k < centres.destinationUnits; ++k) {
        const double d = SquaredDistance(centres.Row(k), x, n);
        if (best.unit < 0 || d < best.distance) best = {k, d};
    }
    return best;
}

void FindNearestCentres(const LayerConnection& centres, const double* const* xs, int count, int n,
                        NearestCentre* nearest)
{
    static constexpr double kOnes[4] = {1.0, 1.0, 1.0, 1.0};
    const auto offer = [](NearestCentre& best, int k, double d) {
        if (best.unit < 0 || d < best.distance) best = {k, d};
    };
    for (int b = 0; b < count; ++b) nearest[b] = NearestCentre();
    const int units = centres.destinationUnits;
    int k = 0;
    // The four-row call gets a single pointer for its rows, so it is used only when they lie
    // exactly n values apart.
    if (n == centres.RowStride())
        for (; k + 4 <= units; k += 4)
            for (int b = 0; b < count; ++b) {
                double d[4];
                unit_dispatch::RadialFourRows(centres.Row(k), n, xs[b], kOnes, d);
                for (int r = 0; r < 4; ++r) offer(nearest[b], k + r, d[r]);
            }
    for (; k < units; ++k)
        for (int b = 0; b < count; ++b) offer(nearest[b], k, SquaredDistance(centres.Row(k), xs[b], n));
}
