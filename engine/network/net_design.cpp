#include "engine/network/net_design.h"

#include <algorithm>
#include <new>

#include "engine/cases/pattern_set.h"
#include "engine/core/engine_settings.h"
#include "engine/core/io_record.h"
#include "engine/core/report.h"
#include "engine/network/conversion_tables.h"

int gNewnetType = kDesignMlp;
int gNewnetNoLayers = 3;
int gNewnetInputs = 0;
int gNewnetOutputs = 0;
int gNewnetVarCount = 0;
int gNewnetSteps = 1;
int gNewnetLookahead = 0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(EngineStartValues(), gNewnetInputs, gNewnetLookahead, gNewnetNoLayers,
                                      gNewnetOutputs, gNewnetSteps);

std::vector<std::string> gNewnetVarNames;
std::vector<std::vector<std::string>> gNewnetVarNominals;
std::vector<double> gNewnetVarConversion;
std::vector<double> gNewnetVarSetting1;
std::vector<double> gNewnetVarSetting2;
std::vector<double> gNewnetVarSetting3;

int gNewnetInputUnits = 0;
int gNewnetOutputUnits = 0;

std::vector<double> gNewnetLayerUnits;
std::vector<double> gNewnetLayerWidths;

int gCreateLayerCount = 0;

namespace {

template <class T>
void Release(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

bool KohonenOrProbabilistic() { return gNewnetType == kDesignKohonen || gNewnetType == kDesignProbabilistic; }

// The two values a Kohonen or probabilistic design's first output gets when
// no data gives it classes.
std::vector<std::string> PlaceholderValues()
{
    if (gNewnetType == kDesignKohonen) return {"Known", "Unused"};
    return {"A", "B"};
}

void ReleaseVariableLists()
{
    NetDesignFreeNominals();
    NetDesignFreeNames();
    Release(gNewnetVarConversion);
    Release(gNewnetVarSetting1);
    Release(gNewnetVarSetting2);
    Release(gNewnetVarSetting3);
}

// An incomplete design is emptied, so nothing reads lists shorter than the
// counts; the build then refuses it for want of variables.
void EmptyDesign()
{
    ReleaseVariableLists();
    gNewnetInputs = 0;
    gNewnetOutputs = 0;
    gNewnetVarCount = 0;
    ShowErrorMsg(20);
}

void TakeVariable(int entry, const PatternSet& set, int column, double conversion)
{
    gNewnetVarNames[entry] = set.names[column];
    gNewnetVarNominals[entry] = set.nominalLists[column];
    gNewnetVarConversion[entry] = conversion;
    gNewnetVarSetting1[entry] = 0.0;
    gNewnetVarSetting2[entry] = 0.0;
    gNewnetVarSetting3[entry] = 1.0;
}

double InputConversionFor(int values)
{
    if (values >= 3) return kConvOneOfN;
    if (values >= 1) return kConvTwoState;
    return kConvMinimax;
}

double OutputConversionFor(int values)
{
    // A Kohonen network's output layer is the map: its class is that of the
    // winning unit, not a unit per value.
    if (values >= 1 && gNewnetType == kDesignKohonen) return kConvKohonen;
    if (values >= 3 || (values >= 1 && gNewnetType == kDesignProbabilistic)) return kConvOneOfN;
    if (values >= 1) return kConvTwoState;
    if (gNewnetType == kDesignMlp || gNewnetType == kDesignLinear) return kConvMinimax;
    return kConvMeanSd;
}

double PlaceholderOutputConversion()
{
    switch (gNewnetType) {
    case kDesignKohonen: return kConvKohonen;
    case kDesignRbf:
    case kDesignRegression: return kConvMeanSd;
    case kDesignProbabilistic: return kConvOneOfN;
    default: return kConvMinimax;
    }
}

void FillFromPatternSet(const PatternSet& set)
{
    int nextInput = 0;
    int nextOutput = gNewnetInputs;
    bool outputTaken = false;
    for (int v = 0; v < set.variables; ++v) {
        const int values = set.NominalCount(v);
        if (set.inputFlags[v] && nextInput < gNewnetInputs)
            TakeVariable(nextInput++, set, v, InputConversionFor(values));
        if (!set.outputFlags[v] || nextOutput >= gNewnetVarCount) continue;
        // A Kohonen or probabilistic network classifies by one nominal output.
        if (KohonenOrProbabilistic() && values == 0) continue;
        TakeVariable(nextOutput++, set, v, OutputConversionFor(values));
        outputTaken = true;
    }
    if (outputTaken) return;
    const int o = gNewnetInputs;
    gNewnetVarNames[o].clear();
    gNewnetVarConversion[o] = PlaceholderOutputConversion();
    gNewnetVarSetting1[o] = 0.0;
    gNewnetVarSetting2[o] = 0.0;
    gNewnetVarSetting3[o] = 1.0;
    if (KohonenOrProbabilistic()) gNewnetVarNominals[o] = PlaceholderValues();
    else gNewnetVarNominals[o].clear();
}

// Whole part of a layer-table value, as the creators read it.
int Whole(double x) { return static_cast<int>(x); }

}  // namespace

void NetDesignAllocLayerTables()
{
    if (!gNewnetLayerUnits.empty() && !gNewnetLayerWidths.empty()) return;
    try {
        gNewnetLayerUnits.assign(kDesignMaxLayers, 0.0);
        gNewnetLayerWidths.assign(kDesignMaxLayers, 1.0);
    } catch (const std::bad_alloc&) {
        Release(gNewnetLayerUnits);
        Release(gNewnetLayerWidths);
        ShowInfoMsg(20);
    }
}

void NetDesignSetupVars(const PatternSet* set)
{
    if (!set || set->inputs <= 0) {
        if (!KohonenOrProbabilistic()) return;
        const auto o = static_cast<std::size_t>(gNewnetInputs);
        if (o < gNewnetVarNominals.size() && gNewnetVarNominals[o].empty()) gNewnetVarNominals[o] = PlaceholderValues();
        return;
    }
    gNewnetInputUnits = 0;
    gNewnetOutputUnits = 0;
    const int outputs = (KohonenOrProbabilistic() || set->outputs <= 0) ? 1 : set->outputs;
    if (!NetDesignResetVars(set->inputs, outputs)) return;
    try {
        FillFromPatternSet(*set);
    } catch (const std::bad_alloc&) {
        EmptyDesign();
    }
}

int NetDesignResetVars(int inputs, int outputs)
{
    ReleaseVariableLists();
    gNewnetInputs = inputs;
    gNewnetOutputs = outputs;
    gNewnetVarCount = inputs + outputs;
    const std::size_t n = static_cast<std::size_t>(gNewnetVarCount);
    try {
        gNewnetVarNames.assign(n, std::string());
        gNewnetVarNominals.assign(n, std::vector<std::string>());
        gNewnetVarConversion.assign(n, static_cast<double>(kConvMinimax));
        gNewnetVarSetting1.assign(n, 0.0);
        gNewnetVarSetting2.assign(n, 0.0);
        gNewnetVarSetting3.assign(n, 1.0);
    } catch (const std::bad_alloc&) {
        EmptyDesign();
        return 0;
    }
    return 1;
}

void NetDesignUnitCounts()
{
    if (gNewnetLayerUnits.size() < kDesignMaxLayers || gNewnetLayerWidths.size() < kDesignMaxLayers) return;
    const int rows =
        gNewnetNoLayers < 1 ? 1 : (gNewnetNoLayers > kDesignMaxLayers ? kDesignMaxLayers : gNewnetNoLayers);
    const int variables = static_cast<int>(std::min(gNewnetVarConversion.size(), gNewnetVarNominals.size()));
    // The conversion record's own rule, so that the layers built from the
    // table are the size of the rows the record codes.
    auto units = [](int v) {
        return VariableUnitsFor(static_cast<int>(gNewnetVarConversion[v]),
                                static_cast<int>(gNewnetVarNominals[v].size()));
    };

    // Many steps of many inputs may pass what a layer holds: the count stops
    // there, and the creators refuse such a row.
    long long inputUnits = 0;
    for (int v = 0; v < gNewnetInputs && v < variables; ++v)
        inputUnits = std::min<long long>(inputUnits + static_cast<long long>(units(v)) * gNewnetSteps, kMaxLayerUnits);
    // The context units of a simple recurrent network follow the inputs,
    // one per hidden unit; counted as the hidden layer will be after the
    // repair below, so that the wiring finds every input in place.
    if (gNewnetType == kDesignRecurrent) {
        // A row beyond what a layer can hold is refused by the creators.
        const double hidden = gNewnetLayerUnits[1];
        inputUnits = std::min<long long>(inputUnits + (hidden >= 1.0 && hidden <= kMaxLayerUnits ? Whole(hidden) : 1),
                                         kMaxLayerUnits);
    }
    gNewnetInputUnits = static_cast<int>(inputUnits);
    gNewnetLayerUnits[0] = inputUnits;

    if (gNewnetType != kDesignKohonen) {
        int outputUnits = 0;
        for (int v = gNewnetInputs; v < gNewnetVarCount && v < variables; ++v) outputUnits += units(v);
        gNewnetOutputUnits = outputUnits;
        gNewnetLayerUnits[rows - 1] = outputUnits;
    }

    for (int r = 0; r < rows; ++r) {
        if (gNewnetLayerUnits[r] < 1.0) gNewnetLayerUnits[r] = 1.0;
        if (gNewnetLayerWidths[r] < 1.0) gNewnetLayerWidths[r] = 1.0;
    }

    if (gNewnetType == kDesignProbabilistic && rows == 4) gNewnetLayerUnits[2] = gNewnetLayerUnits[3];
    if (gNewnetType == kDesignRegression) gNewnetLayerUnits[2] = gNewnetLayerUnits[3] + 1.0;
}

void NetDesignFreeNominals() { Release(gNewnetVarNominals); }

void NetDesignFreeNames() { Release(gNewnetVarNames); }
