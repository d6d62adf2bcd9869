#pragma once
// Helpers of the network-building tests: the new-network design set from a
// short description, and small pattern sets of named variables.
#include <string>
#include <vector>

#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"

namespace designtest {

struct DesignVar {
    std::string name;
    std::vector<std::string> values;  // empty = numeric
    double conversion = 0.0;
};

// Replaces the design: the type, its variables (inputs first), steps, the
// layer rows in use (units; widths 1 unless given) and the count to build.
inline void SetDesign(int type, const std::vector<DesignVar>& inputs, const std::vector<DesignVar>& outputs,
                      const std::vector<double>& units, const std::vector<double>& widths = {}, int steps = 1)
{
    gNewnetType = type;
    gNewnetInputs = static_cast<int>(inputs.size());
    gNewnetOutputs = static_cast<int>(outputs.size());
    gNewnetVarCount = gNewnetInputs + gNewnetOutputs;
    gNewnetSteps = steps;
    gNewnetLookahead = 0;
    gNewnetVarNames.clear();
    gNewnetVarNominals.clear();
    gNewnetVarConversion.clear();
    gNewnetVarSetting1.clear();
    gNewnetVarSetting2.clear();
    gNewnetVarSetting3.clear();
    for (const auto* list : {&inputs, &outputs}) {
        for (const DesignVar& v : *list) {
            gNewnetVarNames.push_back(v.name);
            gNewnetVarNominals.push_back(v.values);
            gNewnetVarConversion.push_back(v.conversion);
            gNewnetVarSetting1.push_back(0.0);
            gNewnetVarSetting2.push_back(0.0);
            gNewnetVarSetting3.push_back(1.0);
        }
    }
    gNewnetLayerUnits.assign(kDesignMaxLayers, 0.0);
    gNewnetLayerWidths.assign(kDesignMaxLayers, 1.0);
    for (std::size_t r = 0; r < units.size(); ++r) gNewnetLayerUnits[r] = units[r];
    for (std::size_t r = 0; r < widths.size(); ++r) gNewnetLayerWidths[r] = widths[r];
    gNewnetNoLayers = static_cast<int>(units.size());
    gCreateLayerCount = gNewnetNoLayers;
}

// Numeric variables named X1.. (or Y1.. for outputs), converted Minimax.
inline std::vector<DesignVar> Numeric(int count, const char* prefix = "X")
{
    std::vector<DesignVar> vars;
    for (int i = 0; i < count; ++i) vars.push_back({prefix + std::to_string(i + 1), {}, 0.0});
    return vars;
}

struct SetVar {
    std::string name;
    std::vector<std::string> values;
    bool input;
    bool output;
};

// A pattern set of one training case with the given variables and roles.
inline PatternSet MakeSet(const std::vector<SetVar>& vars)
{
    PatternSet set;
    set.variables = static_cast<int>(vars.size());
    for (const SetVar& v : vars) {
        set.names.push_back(v.name);
        set.nominalLists.push_back(v.values);
        set.inputFlags.push_back(v.input ? 1 : 0);
        set.outputFlags.push_back(v.output ? 1 : 0);
        set.variableInfo.emplace_back();
        set.inputs += v.input ? 1 : 0;
        set.outputs += v.output ? 1 : 0;
    }
    set.cases = 1;
    set.training = 1;
    set.capacity = 1;
    set.rows.assign(1, std::vector<double>(vars.size(), 0.0));
    set.caseNames.assign(1, std::string());
    set.subsetCodes.assign(1, kSubsetTraining);
    return set;
}

}  // namespace designtest
