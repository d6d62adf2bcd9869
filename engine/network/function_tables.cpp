/*
 * Builds the two tables that layers point into, with the PSP formulas wrapped in plain functions
 * so that a table can hold their addresses.
 */
#include "engine/network/function_tables.h"

#include "engine/network/unit_functions.h"

void LayerUnitsum(int units, double* outputs) { LayerUnitsumValues(units, outputs); }
// The forward pass has already put the exponentials into the outputs, so only the division by
// their sum is left.
void LayerSoftmax(int units, double* outputs) { LayerUnitsum(units, outputs); }

namespace {

double PspLinear(const double* w, const double* x, int n, double t) { return PspLinearValue(w, x, n, t); }
double PspRadial(const double* w, const double* x, int n, double t) { return PspRadialValue(w, x, n, t); }
double PspDivision(const double* w, const double* x, int n, double t) { return PspDivisionValue(w, x, n, t); }

}  // namespace

// Rows stand in ActivationIndex order: ActivationIndexOf turns a row's position into the choice of
// compiled layer loop.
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

// Same order as PspIndex, for the same reason.
const PspEntry gPspTable[kPspCount] = {
    {"Linear", PspLinear},
    {"Radial", PspRadial},
    {"Division", PspDivision},
};
