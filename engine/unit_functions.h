#pragma once
// The unit formulas: activations (of the PSP x), their derivatives (of the
// unit output y), the PSPs and the layer-level normalisations. The function
// tables call these, and the forward pass inlines the same bodies, so a table
// call and the hoisted loop give bit-identical results.
#include <cmath>

inline double ActLinear(double x) { return x; }
inline double ActLogistic(double x)
{
    if (x > 100.0) return 1.0;
    if (x < -100.0) return 0.0;
    return 1.0 / (1.0 + std::exp(-x));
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

inline double PspLinearValue(const double* w, const double* x, int n, double threshold)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += w[i] * x[i];
    return s - threshold;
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
