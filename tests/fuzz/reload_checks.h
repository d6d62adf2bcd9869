/*
 * Compares two pattern sets, or two networks, field by field and stops at the first difference.
 * The two overloads cover structure and settings rather than the bulk of the numbers, so equality
 * here does not mean that the data is the same.
 */
#pragma once
// What a file read, saved and read again must keep: shared by the fuzz
// targets and by the tests that replay the inputs the fuzzers found.
#include "engine/cases/pattern_set.h"
#include "engine/network/network.h"

namespace reload {

// The rows are not compared. A caller that needs the values checked does so afterwards, when equal
// cases and variables let one pair of loops index both sets.
inline bool SameShape(const PatternSet& a, const PatternSet& b)
{
    return a.variables == b.variables && a.cases == b.cases && a.names == b.names && a.nominalLists == b.nominalLists &&
           a.inputFlags == b.inputFlags && a.outputFlags == b.outputFlags && a.caseNames == b.caseNames &&
           a.subsetCodes == b.subsetCodes && a.training == b.training && a.verification == b.verification &&
           a.test == b.test;
}

inline bool SameShape(const Network& a, const Network& b)
{
    // The layer counts must match before the loops, which index both networks by a's count.
    if (a.type != b.type || a.LayerCount() != b.LayerCount() || a.errorFunction != b.errorFunction) return false;
    for (int l = 0; l < a.LayerCount(); ++l) {
        const Layer& x = a.layers[l];
        const Layer& y = b.layers[l];
        if (x.units != y.units || x.width != y.width || x.activation != y.activation || x.psp != y.psp) return false;
        // Connections are indexed by layer number, and each layer is checked against every layer,
        // itself included: 3 layers give 9 pairs.
        for (int j = 0; j < a.LayerCount(); ++j)
            if (x.connections[j].sourceUnits != y.connections[j].sourceUnits ||
                x.connections[j].fixed != y.connections[j].fixed)
                return false;
    }
    const IoRecord& p = a.io;
    const IoRecord& q = b.io;
    return p.inputs == q.inputs && p.outputs == q.outputs && p.inputUnits == q.inputUnits &&
           p.outputUnits == q.outputUnits && p.names == q.names && p.nominalValues == q.nominalValues &&
           p.conversion == q.conversion && p.missingPolicy == q.missingPolicy && p.steps == q.steps &&
           p.lookahead == q.lookahead && p.classifyBy == q.classifyBy && p.inputNormalisation == q.inputNormalisation &&
           p.outputNormalisation == q.outputNormalisation;
}

}  // namespace reload
