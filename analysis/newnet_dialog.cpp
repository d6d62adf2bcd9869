// The handlers of the new-network dialog over the network design it edits.
#include "analysis/newnet_dialog.h"
#include "analysis/analysis_settings.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "analysis/analysis_views.h"
#include "analysis/memory_guard.h"
#include "analysis/view_refresh.h"
#include "documents/document_views.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/conversion_tables.h"
#include "engine/network/lag_bounds.h"
#include "engine/network/net_design.h"
#include "files/document_texts.h"

// Only the address of the name list is taken here, so it does not matter that the list itself is
// constructed further down.
ChoiceStorage gNewnetTypeChoice{0, &gNewnetTypeNames};

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gNewnetTypeChoice.value);

// The design type indices in order; the simple recurrent type, which the
// design rules and the builder take like any other, is offered last.
const std::vector<std::string> gNewnetTypeNames = {
    "Multilayer Perceptron", "Kohonen", "Radial Basis Function", "Linear", "PNN", "GRNN", "Simple Recurrent"};

namespace {

constexpr int kMsgNoOutputs = 197;
constexpr int kMsgTooFewCasesForWindow = 178;
constexpr int kMsgNoTrainingCases = 198;

// Once this holds, the handlers index both tables up to kDesignMaxLayers - 1 without checking
// further.
bool TablesExist()
{
    return gNewnetLayerUnits.size() >= static_cast<std::size_t>(kDesignMaxLayers) &&
           gNewnetLayerWidths.size() >= static_cast<std::size_t>(kDesignMaxLayers);
}

void RefreshLayerTable() { RefreshMatrixNamed("no_layers_matrix"); }

void ShowVariableRows()
{
    // The row count is set before the refresh, so that the grid is redrawn with the present number
    // of variables.
    gNewnetPrepostMatrix.rows = gNewnetVarCount;
    RefreshMatrixNamed("newnet_prepost_matrix");
}

// The per-variable lists of the design, changed together on copies so that
// a failure leaves the design as it was.
struct VariableLists {
    // Constructing the struct copies the design's six lists, which may throw; the design itself is
    // not touched until Install.
    std::vector<std::string> names = gNewnetVarNames;
    std::vector<std::vector<std::string>> nominals = gNewnetVarNominals;
    std::vector<double> conversion = gNewnetVarConversion;
    std::vector<double> setting1 = gNewnetVarSetting1;
    std::vector<double> setting2 = gNewnetVarSetting2;
    std::vector<double> setting3 = gNewnetVarSetting3;

    // The lists hold `count` entries whatever they held (a list that is
    // short is completed with fresh variables).
    void Fit(std::size_t count)
    {
        // A fresh variable has no name and no value names, 0 for its conversion and first two
        // settings, and 1 for the third.
        names.resize(count);
        nominals.resize(count);
        conversion.resize(count, 0.0);
        setting1.resize(count, 0.0);
        setting2.resize(count, 0.0);
        setting3.resize(count, 1.0);
    }
    // The range [at, at + n) must lie inside the lists; Fit sees to their length beforehand.
    void Erase(int at, int n)
    {
        auto erase = [&](auto& v) { v.erase(v.begin() + at, v.begin() + at + n); };
        erase(names);
        erase(nominals);
        erase(conversion);
        erase(setting1);
        erase(setting2);
        erase(setting3);
    }
    void Insert(int at, int n, double conversionIndex)
    {
        names.insert(names.begin() + at, static_cast<std::size_t>(n), std::string());
        nominals.insert(nominals.begin() + at, static_cast<std::size_t>(n), std::vector<std::string>());
        conversion.insert(conversion.begin() + at, static_cast<std::size_t>(n), conversionIndex);
        setting1.insert(setting1.begin() + at, static_cast<std::size_t>(n), 0.0);
        setting2.insert(setting2.begin() + at, static_cast<std::size_t>(n), 0.0);
        setting3.insert(setting3.begin() + at, static_cast<std::size_t>(n), 1.0);
    }
    // Swapping allocates nothing, so the six lists change together or not at all. The former ones
    // go when the struct is destroyed.
    void Install()
    {
        gNewnetVarNames.swap(names);
        gNewnetVarNominals.swap(nominals);
        gNewnetVarConversion.swap(conversion);
        gNewnetVarSetting1.swap(setting1);
        gNewnetVarSetting2.swap(setting2);
        gNewnetVarSetting3.swap(setting3);
    }
};

// Moves the boundary between inputs and outputs or the end of the outputs:
// the variables at [at, at + n) are removed (n < 0 removes -n) or n fresh
// ones with the conversion are inserted there. 1, or 0 after message 20
// with the design unchanged.
int ResizeVariables(int at, int n, double conversionIndex)
{
    try {
        VariableLists lists;
        // Fit comes first because `at` is worked out from gNewnetVarCount: a shorter list would
        // put the iterators of Erase and Insert past its end.
        lists.Fit(static_cast<std::size_t>(std::max(gNewnetVarCount, 0)));
        if (n < 0) lists.Erase(at, -n);
        else lists.Insert(at, n, conversionIndex);
        lists.Install();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
    return 1;
}

// Called once the lists have been resized. gNewnetVarCount is updated here and not earlier,
// because the input and output handlers recover the previous count from it.
void AfterVariablesChanged()
{
    gNewnetVarCount = gNewnetInputs + gNewnetOutputs;
    ShowVariableRows();
    NetDesignUnitCounts();
    RefreshLayerTable();
}

// The layer-count rule of a design type: the value forced and its message,
// or 0 when the count is allowed.
int LayerRuleMessage(int type, int layers, int* forced)
{
    // A probabilistic design may have 3 or 4 layers but is put back to 3 when it has any other
    // number. A regression design with 3 layers yields 4 and message 84. Types without a case,
    // such as the multilayer perceptron, keep their count.
    switch (type) {
    case kDesignKohonen: *forced = 2; return layers == 2 ? 0 : 75;
    case kDesignRbf: *forced = 3; return layers == 3 ? 0 : 81;
    case kDesignLinear: *forced = 2; return layers == 2 ? 0 : 79;
    case kDesignProbabilistic: *forced = 3; return layers == 3 || layers == 4 ? 0 : 82;
    case kDesignRegression: *forced = 4; return layers == 4 ? 0 : 84;
    default: *forced = layers; return 0;
    }
}

// Training cases of the pattern set, and those among the first cases that
// only fill the design's time window.
void TrainingCases(const PatternSet& set, int* training, int* lead)
{
    *training = set.training;
    // With 3 steps and a lookahead of 1 the first 3 cases only fill the window; with 1 step and no
    // lookahead none do. The limit keeps the loop within the set.
    const int window = std::min(gNewnetSteps + gNewnetLookahead - 1, set.cases);
    *lead = 0;
    for (int c = 0; c < window; ++c)
        if (set.subsetCodes[c] == kSubsetTraining) ++*lead;
}

void SetFirstOutputConversion(int conversion)
{
    // The outputs follow the inputs in the variable lists, so the first output sits at index
    // gNewnetInputs. Nothing is set when the list is too short to have it.
    const auto o = static_cast<std::size_t>(gNewnetInputs);
    if (o < gNewnetVarConversion.size()) gNewnetVarConversion[o] = conversion;
}

}  // namespace

// Takes over the chosen type, then passes through the other handlers in turn: the outputs where
// the type fixes them, the layer table, and last the proposal of unit counts. The type has to be
// stored first, because each of those handlers reads it.
int OnNewnetType(KaParameter*)
{
    RunReportingMemory([&] {
        gNewnetType = std::clamp(gNewnetTypeChoice.value, 0, static_cast<int>(gNewnetTypeNames.size()) - 1);
        // These two types have a single output variable. Going through OnNewnetOutputs also
        // removes the surplus ones from the variable lists.
        if (gNewnetType == kDesignKohonen || gNewnetType == kDesignProbabilistic) {
            gNewnetOutputs = 1;
            OnNewnetOutputs(nullptr);
        }
        if (TablesExist()) {
            // Types with a layer rule get a count that LayerRuleMessage accepts, so the call of
            // OnNewnetNoLayers below raises no message. The multilayer perceptron and the
            // recurrent type keep the count they had.
            switch (gNewnetType) {
            case kDesignMlp: gNewnetLayerWidths[1] = 1.0; break;
            case kDesignKohonen: gNewnetNoLayers = 2; break;
            case kDesignRbf:
            case kDesignProbabilistic:
                gNewnetNoLayers = 3;
                gNewnetLayerWidths[1] = 1.0;
                break;
            case kDesignLinear:
                gNewnetNoLayers = 2;
                gNewnetLayerWidths[1] = 1.0;
                break;
            case kDesignRegression:
                gNewnetNoLayers = 4;
                gNewnetLayerWidths[1] = 1.0;
                break;
            default: break;
            }
        }
        // The table is brought to the new number of layers before the proposal, which writes into
        // its rows.
        OnNewnetNoLayers(nullptr);
        OnNewnetAdvise(nullptr);
    });
    return 0;
}

// Makes the layer table match the typed layer count: the last row, the output layer, moves to its
// new place, rows opened up before it are filled and rows behind it are cleared.
int OnNewnetNoLayers(KaParameter*)
{
    RunReportingMemory([&] {
        if (!TablesExist()) {
            ReportOutOfMemory();
            return;
        }
        // gNewnetNoLayers already holds the typed number, so the former count is read from the
        // rows of the table.
        const int old = std::clamp(gNoLayersMatrix.rows, 1, kDesignMaxLayers);
        int layers = std::clamp(gNewnetNoLayers, 1, kDesignMaxLayers);
        if (gNewnetType == kDesignMlp) {
            layers = std::max(layers, 2);
        } else {
            int forced = layers;
            // When the type's rule is broken, the field gets the forced count and the handler ends
            // with the message before it touches the rows.
            if (const int message = LayerRuleMessage(gNewnetType, layers, &forced)) {
                gNewnetNoLayers = forced;
                ShowErrorMsg(message);
                return;
            }
        }
        gNewnetNoLayers = layers;
        auto& units = gNewnetLayerUnits;
        auto& widths = gNewnetLayerWidths;
        // The output layer is copied first, since the loop below overwrites its old row. From 3 to
        // 5 layers, row 2 goes to row 4 and rows 2 and 3 are filled; from 5 to 3, row 4 goes to
        // row 2 and the loop does not run.
        units[layers - 1] = units[old - 1];
        widths[layers - 1] = widths[old - 1];
        for (int i = old - 1; i <= layers - 2; ++i) {
            widths[i] = 1.0;
            if (gNewnetType == kDesignMlp) {
                // A new row 1 gets the mean of the input and output units, rounded up: 4 and 3
                // give (4 + 3 + 1) / 2 = 4. Later new rows repeat the one before them.
                units[i] = i == 1 ? static_cast<double>(static_cast<long long>(units[0] + units[layers - 1] + 1) / 2)
                                  : units[i - 1];
            } else if (gNewnetType == kDesignProbabilistic) {
                // A fourth layer opens up row 2, which takes the output count that has just been
                // moved to row 3.
                if (i == 2) units[i] = units[3];
            } else {
                units[i] = 1.0;
            }
        }
        // Rows past the last layer are cleared, so that units of removed layers don't stay in the
        // tables.
        for (int i = layers; i < kDesignMaxLayers; ++i) {
            units[i] = 0.0;
            widths[i] = 1.0;
        }
        gNoLayersMatrix.rows = layers;
        RefreshLayerTable();
    });
    return 0;
}

int OnNewnetSteps(KaParameter*)
{
    RunReportingMemory([&] {
        // Steps and lookahead limit each other, so each handler clamps its field against the
        // present value of the other. A change of steps also recounts the units shown in the
        // table.
        gNewnetSteps = std::clamp(gNewnetSteps, 1, MostSteps(gNewnetLookahead));
        NetDesignUnitCounts();
        RefreshLayerTable();
    });
    return 0;
}

int OnNewnetLookahead(KaParameter*)
{
    gNewnetLookahead = std::clamp(gNewnetLookahead, 0, MostLookahead(gNewnetSteps));
    return 0;
}

int OnNewnetInputs(KaParameter*)
{
    RunReportingMemory([&] {
        // gNewnetInputs already holds the typed value, so the former input count is what the total
        // leaves after the outputs.
        const int old = gNewnetVarCount - gNewnetOutputs;
        gNewnetInputs = std::max(gNewnetInputs, 1);
        if (gNewnetInputs == old) return;
        // Inputs end where the outputs begin: the outputs move with the boundary.
        const int n = gNewnetInputs - old;
        // From 3 to 5 inputs, 2 variables are inserted at 3; from 5 to 3, the 2 at index 3 are
        // removed. Either way the change falls at the end of the inputs.
        if (!ResizeVariables(n < 0 ? gNewnetInputs : old, n, static_cast<double>(kConvMinimax))) {
            // The lists are unchanged after a failure, so the field goes back to the count they
            // still hold.
            gNewnetInputs = old;
            return;
        }
        AfterVariablesChanged();
    });
    return 0;
}

int OnNewnetOutputs(KaParameter*)
{
    RunReportingMemory([&] {
        const int inputs = gNewnetInputs;
        const int old = std::max(gNewnetVarCount - inputs, 0);
        // Whatever was typed, these two types keep exactly one output.
        if (gNewnetType == kDesignKohonen || gNewnetType == kDesignProbabilistic) gNewnetOutputs = 1;
        gNewnetOutputs = std::max(gNewnetOutputs, 1);
        if (gNewnetOutputs == old) return;
        const double conversion = gNewnetType == kDesignKohonen         ? kConvKohonen
                                  : gNewnetType == kDesignProbabilistic ? kConvOneOfN
                                                                        : kConvMinimax;
        const int n = gNewnetOutputs - old;
        // With 4 inputs, going from 3 outputs to 1 removes 2 variables at 5, and going from 1 to 3
        // inserts 2 at 5.
        if (!ResizeVariables(n < 0 ? inputs + gNewnetOutputs : inputs + old, n, conversion)) {
            gNewnetOutputs = old;
            return;
        }
        AfterVariablesChanged();
    });
    return 0;
}

int NewnetDialogOpened()
{
    RunReportingMemory([&] {
        // The design may have been set by another command (the wizard, the
        // designer): the type box and the layer table show it as it stands,
        // which is what Create builds.
        gNewnetTypeChoice.value = std::clamp(gNewnetType, 0, static_cast<int>(gNewnetTypeNames.size()) - 1);
        // The row count also serves as the former layer count the next time OnNewnetNoLayers runs,
        // so it has to follow the design here.
        gNoLayersMatrix.rows = std::clamp(gNewnetNoLayers, 1, kDesignMaxLayers);
        NetDesignSetupVars(gCurrentPatternSet.get());
        AfterVariablesChanged();
    });
    return 0;
}

// Proposes unit counts for the type and, where there is one, the current pattern set. Without a
// set, fixed starting values or the variables' own unit counts are used. Both tables are refreshed
// even when the proposal is refused.
int OnNewnetAdvise(KaParameter*)
{
    RunReportingMemory([&] {
        const PatternSet* set = gCurrentPatternSet.get();
        NetDesignSetupVars(set);
        ShowVariableRows();
        int training = 0, lead = 0;
        if (set) TrainingCases(*set, &training, &lead);
        // Cases that only fill the window can't be trained on: 40 training cases with 3 of them in
        // the lead leave 37.
        const int usable = training - lead;
        // The multilayer case below reads the input and output unit counts, so they are worked out
        // first.
        NetDesignUnitCounts();
        if (!TablesExist()) {
            ReportOutOfMemory();
            return;
        }
        const int layers = std::clamp(gNewnetNoLayers, 1, kDesignMaxLayers);
        auto& units = gNewnetLayerUnits;
        auto& widths = gNewnetLayerWidths;
        // Kernel and radial layers take one unit per usable training case: a set
        // without any proposes nothing and keeps the counts.
        const bool perCase =
            gNewnetType == kDesignRbf || gNewnetType == kDesignProbabilistic || gNewnetType == kDesignRegression;
        // Having no pattern set is not an error: the defaults below apply then.
        const bool tooFew = set && perCase && usable < 1 && layers > 1;
        if (tooFew) {
            // With no training cases at all the first message is shown; otherwise the time window
            // has used up those there were.
            ShowErrorMsg(training < 1 ? kMsgNoTrainingCases : kMsgTooFewCasesForWindow);
        } else {
            switch (gNewnetType) {
            case kDesignMlp: {
                // A hidden layer of no units would cut the network in two.
                const double hidden = std::max((gNewnetInputUnits + gNewnetOutputUnits) / 2, 1);
                for (int l = 1; l <= layers - 2; ++l) units[l] = hidden;
                break;
            }
            case kDesignKohonen: {
                double map = 25.0, width = 5.0;
                if (set) {
                    // The map is made a full rectangle: 90 training cases give n = 22, width 4 and
                    // 5 rows, so 20 units. The minimum of 4 gives a map of 2 by 2 and keeps the
                    // width from being zero in the division.
                    const int n = std::max(training / 4, 4);
                    width = std::trunc(std::sqrt(static_cast<double>(n)));
                    map = std::trunc(n / width) * width;
                }
                if (layers > 1) {
                    widths[1] = width;
                    units[1] = map;
                }
                // The map is the last layer of a Kohonen design, so its size is the output unit
                // count too.
                gNewnetOutputUnits = static_cast<int>(map);
                SetFirstOutputConversion(kConvKohonen);
                break;
            }
            case kDesignRbf:
                // A fifth of the usable cases but at least 10, or one per case when there are
                // fewer than 10: 7 cases give 7, 30 give 10 and 200 give 40.
                if (layers > 1) units[1] = !set ? 10 : usable < 10 ? usable : usable / 5 < 10 ? 10 : usable / 5;
                break;
            case kDesignProbabilistic:
                if (layers > 1) units[1] = set ? usable : 10;
                SetFirstOutputConversion(kConvOneOfN);
                break;
            case kDesignRegression:
                if (layers > 1) units[1] = set ? usable : 10;
                break;
            default: break;
            }
        }
        RefreshLayerTable();
        ShowVariableRows();
        // Shown after the proposal has been made, as a reminder that does not undo it. A Kohonen
        // design is exempt.
        if (set && set->outputs == 0 && gNewnetType != kDesignKohonen) ShowErrorMsg(kMsgNoOutputs);
        ProgressSweep();
    });
    return 0;
}

// Cells outside the unit column are plain. For a Kohonen design the map's own row is left plain as
// well, and the two kernel types leave just row 1, the layer that has a unit per case.
int NetDesignLayerCellState(int row, int column, int)
{
    if (row < 0 || column != 0) return 0;
    const int last = std::clamp(gNewnetNoLayers, 1, kDesignMaxLayers) - 1;
    constexpr int kRuleSet = 3;
    switch (gNewnetType) {
    case kDesignMlp:
    case kDesignRbf:
    case kDesignLinear: return row == 0 || row == last ? kRuleSet : 0;
    case kDesignKohonen: return row == 0 ? kRuleSet : 0;
    case kDesignProbabilistic:
    case kDesignRegression: return row != 1 ? kRuleSet : 0;
    case kDesignRecurrent: return row == last ? kRuleSet : 0;
    default: return 0;
    }
}
