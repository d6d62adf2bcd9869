/*
 * Turns a case vector into the unit values a network takes. EncodeValue reports how many units it
 * wrote, and its callers move the destination and the substitutes on by that number. Inputs are
 * coded for each step of the window and then normalised together; targets are not normalised.
 */
#include "engine/cases/case_pipeline.h"

namespace {

// Codes one value of variable v into its units; returns how many it wrote.
// `s` are the variable's substitutes (one step).
int EncodeValue(const IoRecord& io, int v, double x, const double* s, double* out, bool target)
{
    const int conv = io.ConversionOf(v);
    const double p1 = io.parameter1[v];
    const double p2 = io.parameter2[v];
    if (conv == kConvOneOfN) {
        const int n = io.NominalCount(v);
        // A value that is not one of the states is coded like a missing one.
        if (x >= 1.0 && x <= n && x == static_cast<int>(x)) {
            for (int j = 0; j < n; ++j) out[j] = p1;
            out[static_cast<int>(x) - 1] = p2;
        } else {
            // Blends from p1 to p2 by the substitute: p1 = 0, p2 = 1 and substitutes 0.2, 0.5, 0.3
            // give those same three values.
            for (int j = 0; j < n; ++j) out[j] = p1 + (p2 - p1) * s[j];
        }
        return n;
    }
    if (conv == kConvTwoState) {
        out[0] = x == 1.0 ? p1 : x == 2.0 ? p2 : p1 + (p2 - p1) * s[0];
        return 1;
    }
    if (target && conv == kConvKohonen) {
        out[0] = x;
        return 1;
    }
    out[0] = (x == kMissingValue ? s[0] : x) * io.scale[v] + io.shift[v];
    return 1;
}

}  // namespace

void CaseEncodeInputs(const double* caseVector, double* destination, const IoRecord& io)
{
    const int steps = io.steps;
    const double* s = io.substitutes.data();
    double* out = destination;
    for (int v = 0; v < io.inputs; ++v) {
        int units = 1;
        for (int t = 0; t < steps; ++t) {
            units = EncodeValue(io, v, caseVector[v * steps + t], s, out, false);
            out += units;
        }
        // One step's substitutes serve the whole window, so s moves on only after the last step.
        s += units;
    }
    io.inputNormalisation->function(destination, io.inputUnits * steps);
}

void CaseEncodeTargets(const double* outputValues, double* destination, const IoRecord& io)
{
    // The outputs' substitutes lie after those of a single step of inputs, hence no factor of
    // steps here.
    const double* s = io.substitutes.data() + io.inputUnits;
    double* out = destination;
    for (int j = 0; j < io.outputs; ++j) {
        const int units = EncodeValue(io, io.inputs + j, outputValues[j], s, out, true);
        out += units;
        s += units;
    }
}

void CaseEncodeAll(const double* caseVector, double* destination, const IoRecord& io)
{
    CaseEncodeInputs(caseVector, destination, io);
    CaseEncodeTargets(caseVector + io.inputs * io.steps, destination + io.inputUnits * io.steps, io);
}
