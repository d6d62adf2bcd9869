// The conversion record of a new network, filled from the design.
#include <new>

#include "engine/core/report.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"

namespace {

// Units of one step of the design variables first .. first + count - 1, by
// the conversion record's rule.
int DesignUnits(int first, int count)
{
    int units = 0;
    for (int v = first; v < first + count; ++v)
        units +=
            VariableUnitsFor(static_cast<int>(gNewnetVarConversion[v]), static_cast<int>(gNewnetVarNominals[v].size()));
    return units;
}

bool DesignListsHold(int variables)
{
    const auto n = static_cast<std::size_t>(variables);
    return gNewnetVarNames.size() >= n && gNewnetVarNominals.size() >= n && gNewnetVarConversion.size() >= n &&
           gNewnetVarSetting1.size() >= n && gNewnetVarSetting2.size() >= n && gNewnetVarSetting3.size() >= n;
}

}  // namespace

int NetIoFromDesign(IoRecord& io)
{
    const int variables = gNewnetInputs + gNewnetOutputs;
    if (gNewnetInputs < 0 || gNewnetOutputs < 0 || !DesignListsHold(variables)) {
        // A design whose lists are shorter than its counts lost them to an
        // earlier allocation failure.
        NetIoFree(io);
        ReportOutOfMemory();
        return 0;
    }
    io.inputs = gNewnetInputs;
    io.outputs = gNewnetOutputs;
    io.inputUnits = DesignUnits(0, gNewnetInputs);
    io.outputUnits = DesignUnits(gNewnetInputs, gNewnetOutputs);
    if (!NetIoAllocArrays(io)) return 0;
    try {
        for (int v = 0; v < variables; ++v) {
            io.names[v] = gNewnetVarNames[v];
            io.nominalValues[v] = gNewnetVarNominals[v];
        }
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        NetIoFree(io);
        return 0;
    }
    for (int v = 0; v < variables; ++v) {
        io.scale[v] = 1.0;
        io.shift[v] = 0.0;
        io.conversion[v] = gNewnetVarConversion[v];
        io.missingPolicy[v] = gNewnetVarSetting1[v];
        io.parameter1[v] = gNewnetVarSetting2[v];
        io.parameter2[v] = gNewnetVarSetting3[v];
    }
    // Substitutes are 0 from the allocation; the output parts of the
    // per-variable arrays are found at index `inputs`.
    io.inputNormalisation = &gVecNormTable[kVecNormNone];
    io.outputNormalisation = &gVecNormTable[kVecNormNone];
    io.steps = gNewnetSteps;
    io.lookahead = gNewnetLookahead;
    return 1;
}

int NetDesignInputLayerUnits()
{
    if (gNewnetInputs < 0 || !DesignListsHold(gNewnetInputs)) return 0;
    return DesignUnits(0, gNewnetInputs) * gNewnetSteps;
}

int NetDesignOutputLayerUnits()
{
    if (gNewnetInputs < 0 || gNewnetOutputs < 0 || !DesignListsHold(gNewnetInputs + gNewnetOutputs)) return 0;
    return DesignUnits(gNewnetInputs, gNewnetOutputs);
}
