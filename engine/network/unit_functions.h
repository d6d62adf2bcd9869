#pragma once
// The unit formulas: activations (of the PSP x), their derivatives (of the
// unit output y), the PSPs and the layer-level normalisations. The function
// tables call these, and the forward pass inlines the same bodies, so a table
// call and the hoisted loop give bit-identical results.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// e^x for |x| below about 708, within a few units in the last place of
// std::exp, and without a branch, so that a loop of them is vectorised:
// x = n ln 2 + r with |r| <= ln 2 / 2, e^r by its Taylor series to r^13
// (the rest is below 1e-17 of it), times 2^n built from its bits.
inline double ExpKernel(double x)
{
    constexpr double kLog2e = 1.4426950408889634;
    constexpr double kLn2Hi = 6.93147180369123816490e-01;  // low bits zero: n x kLn2Hi is exact
    constexpr double kLn2Lo = 1.90821492927058770002e-10;
    constexpr double kShift = 0x1.8p52;  // adding it rounds to an integer, held in the low bits
    const double t = x * kLog2e + kShift;
    const double n = t - kShift;
    const double r = (x - n * kLn2Hi) - n * kLn2Lo;
    // The polynomial by Estrin's scheme: pairs, then pairs of pairs, so the
    // terms are computed side by side instead of in one long chain.
    const double r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
    const double p01 = 1.0 + r, p23 = 0.5 + r * (1.0 / 6.0);
    const double p45 = 1.0 / 24.0 + r * (1.0 / 120.0), p67 = 1.0 / 720.0 + r * (1.0 / 5040.0);
    const double p89 = 1.0 / 40320.0 + r * (1.0 / 362880.0), p1011 = 1.0 / 3628800.0 + r * (1.0 / 39916800.0);
    const double p1213 = 1.0 / 479001600.0 + r * (1.0 / 6227020800.0);
    const double q0 = p01 + r2 * p23, q1 = p45 + r2 * p67, q2 = p89 + r2 * p1011;
    const double s0 = q0 + r4 * q1, s1 = q2 + r4 * p1213;
    const double p = s0 + r8 * s1;
    const std::int64_t exponent = (std::bit_cast<std::int64_t>(t) - std::bit_cast<std::int64_t>(kShift) + 1023) << 52;
    return p * std::bit_cast<double>(exponent);
}

inline double ActLinear(double x) { return x; }
// 1 / (1 + e^-x), saturated beyond |x| = 100; written without branches for
// whole-layer loops (not a number stays not a number).
inline double ActLogistic(double x)
{
    // Above 100 the formula itself rounds to exactly 1.
    const double c = std::min(std::max(x, -100.0), 100.0);
    const double y = 1.0 / (1.0 + ExpKernel(-c));
    return x < -100.0 ? 0.0 : y;
}
// (1 - e^-x) / (1 + e^-x) is tanh(x/2); tanh does not overflow for large -x.
inline double ActHyperbolic(double x) { return std::tanh(0.5 * x); }
inline double ActNegExponential(double x) { return x > 100.0 ? 0.0 : std::exp(-x); }
// A Softmax layer is run by the forward pass with its largest PSP subtracted
// first (the same outputs after the normalisation, without overflow); this is
// the plain per-unit formula.
inline double ActSoftmax(double x) { return std::exp(x); }
inline double ActUnitsum(double x) { return x; }
inline double ActSquareRoot(double x) { return x <= 0.0 ? 0.0 : std::sqrt(x); }
inline double ActSine(double x) { return std::sin(x); }
inline double ActRamp(double x)
{
    if (x <= -1.0) return -1.0;
    if (x >= 1.0) return 1.0;
    return x;
}
inline double ActStep(double x) { return x < 0.0 ? 0.0 : 1.0; }

inline double DerivOne(double) { return 1.0; }
inline double DerivZero(double) { return 0.0; }
inline double DerivLogistic(double y) { return (1.0 - y) * y; }
// d/dx tanh(x/2) = (1 - y^2) / 2.
inline double DerivHyperbolic(double y) { return 0.5 * (1.0 - y * y); }
// d/dx e^-x = -e^-x = -y.
inline double DerivNegExponential(double y) { return -y; }
// d/dx sqrt(x) = 0.5 / y; the flat part (x <= 0) has slope 0.
inline double DerivSquareRoot(double y) { return y == 0.0 ? 0.0 : 0.5 / y; }
// The exact slope cos(x) cannot be had from y alone; cos(y) is what the
// trainers have always used.
inline double DerivSine(double y) { return std::cos(y); }
inline double DerivRamp(double y) { return (y > -1.0 && y < 1.0) ? 1.0 : 0.0; }

// The dot product of the vector kernels, so a table call and a whole layer
// agree bit for bit.
double KernelDot(const double* w, const double* x, int n);
inline double PspLinearValue(const double* w, const double* x, int n, double threshold)
{
    return KernelDot(w, x, n) - threshold;
}
inline double PspRadialValue(const double* w, const double* x, int n, double threshold)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = w[i] - x[i];
        s += d * d;
    }
    return threshold * s;
}
// +1 weights pick the numerator (a later one replaces an earlier), -1 weights
// divide by their source unless it is 0; every other weight is ignored.
inline double PspDivisionValue(const double* w, const double* x, int n, double)
{
    double r = 0.0;
    for (int i = 0; i < n; ++i) {
        if (w[i] == 1.0) r = x[i];
        else if (w[i] == -1.0 && x[i] != 0.0) r /= x[i];
    }
    return r;
}

// Divides every output by their sum unless the sum is exactly 0.
inline void LayerUnitsumValues(int n, double* y)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += y[i];
    if (s == 0.0) return;
    for (int i = 0; i < n; ++i) y[i] /= s;
}
