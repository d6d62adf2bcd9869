#pragma once
// The unit formulas chosen at compile time, shared by the per-case forward
// pass and the blocked one, so both compute each unit alike.
#include <cmath>

#include "engine/network/function_tables.h"
#include "engine/network/unit_functions.h"

namespace unit_dispatch {

template <int P>
inline double Psp(const double* w, const double* x, int n, double threshold)
{
    if constexpr (P == kPspLinear) return PspLinearValue(w, x, n, threshold);
    else if constexpr (P == kPspRadial) return PspRadialValue(w, x, n, threshold);
    else return PspDivisionValue(w, x, n, threshold);
}

template <int A>
inline double Activate(double x)
{
    if constexpr (A == kActLinear) return ActLinear(x);
    else if constexpr (A == kActLogistic) return ActLogistic(x);
    else if constexpr (A == kActHyperbolic) return ActHyperbolic(x);
    else if constexpr (A == kActNegExponential) return ActNegExponential(x);
    else if constexpr (A == kActSoftmax) return ActSoftmax(x);
    else if constexpr (A == kActUnitsum) return ActUnitsum(x);
    else if constexpr (A == kActSquareRoot) return ActSquareRoot(x);
    else if constexpr (A == kActSine) return ActSine(x);
    else if constexpr (A == kActRamp) return ActRamp(x);
    else return ActStep(x);
}

// The radial PSPs of four consecutive rows (row r starts at w + r * n), each
// summed exactly as PspRadialValue sums it. (Linear layers go through the
// vector kernel.)
inline void RadialFourRows(const double* w, int n, const double* in, const double* threshold, double* psp)
{
    const double* w0 = w;
    const double* w1 = w + n;
    const double* w2 = w + 2 * n;
    const double* w3 = w + 3 * n;
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = in[i];
        const double d0 = w0[i] - x, d1 = w1[i] - x, d2 = w2[i] - x, d3 = w3[i] - x;
        s0 += d0 * d0;
        s1 += d1 * d1;
        s2 += d2 * d2;
        s3 += d3 * d3;
    }
    psp[0] = threshold[0] * s0;
    psp[1] = threshold[1] * s1;
    psp[2] = threshold[2] * s2;
    psp[3] = threshold[3] * s3;
}

// 0 when every value is finite; infinity or not-a-number times 0 is NaN.
// Every term is 0 or NaN, so four running sums give the same mark as one
// without one long chain of additions.
inline double NonFiniteMark(const double* v, int n)
{
    double m0 = 0.0, m1 = 0.0, m2 = 0.0, m3 = 0.0;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        m0 += v[i] * 0.0;
        m1 += v[i + 1] * 0.0;
        m2 += v[i + 2] * 0.0;
        m3 += v[i + 3] * 0.0;
    }
    for (; i < n; ++i) m0 += v[i] * 0.0;
    return (m0 + m1) + (m2 + m3);
}

}  // namespace unit_dispatch
