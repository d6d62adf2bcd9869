#include "engine/network/function_tables.h"

#include <algorithm>
#include <cmath>

#include "engine/network/network.h"
#include "engine/network/unit_functions.h"

void LayerUnitsum(int units, double* outputs) { LayerUnitsumValues(units, outputs); }
void LayerSoftmax(int units, double* outputs) { LayerUnitsum(units, outputs); }

namespace {

double PspLinear(const double* w, const double* x, int n, double t) { return PspLinearValue(w, x, n, t); }
double PspRadial(const double* w, const double* x, int n, double t) { return PspRadialValue(w, x, n, t); }
double PspDivision(const double* w, const double* x, int n, double t) { return PspDivisionValue(w, x, n, t); }

const double* OutputsOf(const Network& net) { return net.OutputLayer().outputs.data(); }
int OutputCountOf(const Network& net) { return net.OutputLayer().units; }

}  // namespace

const ActivationEntry gActivationTable[kActivationCount] = {
    {"Linear", ActLinear, DerivOne, nullptr},
    {"Logistic", ActLogistic, DerivLogistic, nullptr},
    {"Hyperbolic", ActHyperbolic, DerivHyperbolic, nullptr},
    {"-Exponential", ActNegExponential, DerivNegExponential, nullptr},
    {"Softmax", ActSoftmax, DerivZero, LayerSoftmax},
    {"Unitsum", ActUnitsum, DerivZero, LayerUnitsum},
    {"Square Root", ActSquareRoot, DerivSquareRoot, nullptr},
    {"Sine", ActSine, DerivSine, nullptr},
    {"Ramp", ActRamp, DerivRamp, nullptr},
    {"Step", ActStep, DerivOne, nullptr},
};

const PspEntry gPspTable[kPspCount] = {
    {"Linear", PspLinear},
    {"Radial", PspRadial},
    {"Division", PspDivision},
};

double ErrSumSquared(const Network& net, const double* t)
{
    const double* y = OutputsOf(net);
    const int n = OutputCountOf(net);
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = t[i] - y[i];
        s += d * d;
    }
    return s / n;
}

double ErrCityBlock(const Network& net, const double* t)
{
    const double* y = OutputsOf(net);
    const int n = OutputCountOf(net);
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += std::fabs(t[i] - y[i]);
    s /= n;
    return s * s;
}

double ErrEntropySingle(const Network& net, const double* t)
{
    const double y = std::clamp(OutputsOf(net)[0], kEntropyClamp, 1.0 - kEntropyClamp);
    const double e = t[0] * std::log(y) + (1.0 - t[0]) * std::log(1.0 - y);
    return e * e;
}

double ErrEntropyMultiple(const Network& net, const double* t)
{
    const double* y = OutputsOf(net);
    const int n = OutputCountOf(net);
    double s = 0.0;
    for (int i = 0; i < n; ++i)
        if (t[i] != 0.0) s += t[i] * std::log(y[i] / t[i]);
    return s * s;
}

double ErrKohonen(const Network& net, const double*)
{
    if (net.LayerCount() < 2) return 0.0;
    const std::vector<double>& out = net.layers[1].outputs;
    const double smallest = *std::min_element(out.begin(), out.end());
    return smallest * smallest;
}

double ErrDerivSumSquared(double y, double t) { return t - y; }
double ErrDerivCityBlock(double y, double t) { return t > y ? 1.0 : -1.0; }
double ErrDerivEntropySingle(double y, double t) { return (t - y) / ((1.0 - y) * y); }
double ErrDerivEntropyMultiple(double y, double t) { return t / y; }
double ErrDerivKohonen(double, double) { return 0.0; }
double ErrConstMinusOne(double, double) { return -1.0; }

double DeltaLogisticEntropy(double y, double t) { return t - y; }
double DeltaSoftmaxEntropy(double y, double t) { return t - y; }

const ErrorEntry gErrorTable[kErrorCount] = {
    {"Sum-squared", ErrSumSquared, ErrDerivSumSquared},
    {"City block", ErrCityBlock, ErrDerivCityBlock},
    {"Entropy (single)", ErrEntropySingle, ErrDerivEntropySingle},
    {"Entropy (multiple)", ErrEntropyMultiple, ErrDerivEntropyMultiple},
    {"Kohonen", ErrKohonen, ErrDerivKohonen},
};

const OutputDeltaRow gOutputDeltaTable[kOutputDeltaCount] = {
    {&gActivationTable[kActLogistic], &gErrorTable[kErrEntropySingle], DeltaLogisticEntropy},
    {&gActivationTable[kActSoftmax], &gErrorTable[kErrEntropyMultiple], DeltaSoftmaxEntropy},
};
