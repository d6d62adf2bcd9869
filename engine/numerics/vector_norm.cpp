/*
 * Rescales or recodes a vector of n values in place; the table pairs each method's name with its
 * function, all of one signature.
 */
#include <cmath>

#include "engine/network/conversion_tables.h"

const VecNormEntry gVecNormTable[kOutputVecNormCount] = {
    {"None", VecNormNone},       {"Unit Length", VecNormUnitLength}, {"Unit Sum", VecNormUnitSum},
    {"Maximum", VecNormMaximum}, {"Minimum", VecNormMinimum},        {"Step", VecNormStep},
};

void VecNormNone(double*, int) {}

void VecNormUnitLength(double* v, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += v[i] * v[i];
    // Written negated so that a NaN sum also leaves v alone. (3, 4) gives s = 25 and becomes (0.6,
    // 0.8).
    if (!(s > 1e-10)) return;
    const double f = 1.0 / std::sqrt(s);
    for (int i = 0; i < n; ++i) v[i] *= f;
}

void VecNormUnitSum(double* v, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += v[i];
    // Values that cancel, such as (1, -1), stay unchanged.
    if (s > -1e-10 && s < 1e-10) return;
    const double f = 1.0 / s;
    for (int i = 0; i < n; ++i) v[i] *= f;
}

namespace {

// Sets the element at `winner` to 1 and every other to 0.
void OneHot(double* v, int n, int winner)
{
    for (int i = 0; i < n; ++i) v[i] = i == winner ? 1.0 : 0.0;
}

}  // namespace

void VecNormMaximum(double* v, int n)
{
    if (n <= 0) return;
    int best = 0;
    // The strict comparison lets the first of equal values win.
    for (int i = 1; i < n; ++i)
        if (v[i] > v[best]) best = i;
    OneHot(v, n, best);
}

void VecNormMinimum(double* v, int n)
{
    if (n <= 0) return;
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (v[i] < v[best]) best = i;
    OneHot(v, n, best);
}

void VecNormStep(double* v, int n)
{
    // Zero counts as 1.
    for (int i = 0; i < n; ++i) v[i] = v[i] < 0.0 ? 0.0 : 1.0;
}
