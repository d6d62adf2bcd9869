/*
 * Looks up the network's variable names in the pattern set by two forward scans, inputs first, and
 * writes flags and counts only after both, so an early return leaves the set untouched.
 */
#include "engine/cases/bind_patterns.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/network.h"

namespace {

// Index of the first variable from `from` on named exactly `name`, or -1.
int FindName(const PatternSet& set, const std::string& name, int from)
{
    // An unnamed network variable counts as missing, even if the set has an unnamed one.
    if (name.empty()) return -1;
    for (int v = from; v < set.variables; ++v)
        if (set.names[v] == name) return v;
    return -1;
}

}  // namespace

void BindPatternsToNet()
{
    if (!gCurrentNetwork || !gCurrentPatternSet) return;
    PatternSet& set = *gCurrentPatternSet;
    const IoRecord& io = gCurrentNetwork->io;
    std::vector<int> inputs, outputs;
    int from = 0;
    for (int v = 0; v < io.inputs; ++v) {
        const int at = FindName(set, io.names[v], from);
        if (at < 0) return;
        inputs.push_back(at);
        // Repeated names take successive matches: with set names a, b, a, inputs a, a bind to 0
        // and 2.
        from = at + 1;
    }
    // Outputs may precede inputs in the set, and one variable can get both flags.
    from = 0;
    for (int v = io.inputs; v < io.inputs + io.outputs; ++v) {
        const int at = FindName(set, io.names[v], from);
        if (at < 0) {
            // Drops partial matches; the inputs still bind.
            outputs.clear();
            break;
        }
        outputs.push_back(at);
        from = at + 1;
    }
    std::fill(set.inputFlags.begin(), set.inputFlags.end(), 0);
    std::fill(set.outputFlags.begin(), set.outputFlags.end(), 0);
    for (int v : inputs) set.inputFlags[v] = 1;
    for (int v : outputs) set.outputFlags[v] = 1;
    set.inputs = static_cast<int>(inputs.size());
    set.outputs = static_cast<int>(outputs.size());
    gPatternNoInputs = set.inputs;
    gPatternNoOutputs = set.outputs;
}
