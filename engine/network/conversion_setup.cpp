/*
 * Works out the scale and shift of one variable, to be read as x * scale + shift. The Minimax and
 * Mean-SD set-ups gather statistics over the training values of the column, One-of-N and Two-state
 * copy the two parameters, and the others set 1 and 0 or leave the factors alone. The table
 * follows the order of ConversionIndex, with Kohonen last, beyond the entries the input side uses.
 */
#include <algorithm>
#include <limits>

#include "engine/cases/pattern_set.h"
#include "engine/core/io_record.h"
#include "engine/network/conversion_tables.h"

const ConversionEntry gConversionTable[kOutputConversionCount] = {
    {"Minimax", ConvMinimaxSetup}, {"One-of-N", ConvOneOfNSetup},   {"Two-state", ConvTwoStateSetup},
    {"Mean-SD", ConvMeanSdSetup},  {"Explicit", ConvExplicitSetup}, {"None", ConvNoneSetup},
    {"Kohonen", ConvKohonenSetup},
};

void ConvMinimaxSetup(IoRecord& io, int v, const PatternSet& set, int column)
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    int n = 0;
    PatForEachTrainingValue(set, column, [&](double x) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        ++n;
    });
    const double range = hi - lo;
    // No values or a constant column would make the division meaningless, so the variable passes
    // through unchanged.
    if (n == 0 || range == 0.0) {
        io.scale[v] = 1.0;
        io.shift[v] = 0.0;
        return;
    }
    const double p1 = io.parameter1[v];
    const double p2 = io.parameter2[v];
    // Maps lo to parameter1 and hi to parameter2: for values from 2 to 6 and parameters 0 and 1,
    // scale is 0.25 and shift -0.5.
    io.scale[v] = (p2 - p1) / range;
    io.shift[v] = (p1 * hi - p2 * lo) / range;
}

void ConvMeanSdSetup(IoRecord& io, int v, const PatternSet& set, int column)
{
    double sum = 0.0;
    double sumSq = 0.0;
    int n = 0;
    PatForEachTrainingValue(set, column, [&](double x) {
        sum += x;
        sumSq += x * x;
        ++n;
    });
    if (n == 0) {
        io.scale[v] = 1.0;
        io.shift[v] = 0.0;
        return;
    }
    const double mean = sum / n;
    // Sample variance from the running sums: 2, 4 and 6 give (56 - 12 * 4) / 2 = 4. A single value
    // gives 0.
    const double variance = n > 1 ? (sumSq - sum * mean) / (n - 1) : 0.0;
    // The factor divides by the variance itself, not the deviation.
    io.scale[v] = variance > 0.0 ? io.parameter2[v] / variance : 1.0;
    // Chosen so that the mean lands on parameter1 whatever the scale.
    io.shift[v] = io.parameter1[v] - mean * io.scale[v];
}

void ConvOneOfNSetup(IoRecord& io, int v, const PatternSet&, int)
{
    io.shift[v] = io.parameter1[v];
    io.scale[v] = io.parameter2[v];
}

void ConvTwoStateSetup(IoRecord& io, int v, const PatternSet& set, int column) { ConvOneOfNSetup(io, v, set, column); }

// Explicit factors are the user's; a Kohonen output's carry its k-nearest settings.
void ConvExplicitSetup(IoRecord&, int, const PatternSet&, int) {}
void ConvKohonenSetup(IoRecord&, int, const PatternSet&, int) {}

void ConvNoneSetup(IoRecord& io, int v, const PatternSet&, int)
{
    io.scale[v] = 1.0;
    io.shift[v] = 0.0;
}
