#include "engine/nearest_centre.h"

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
