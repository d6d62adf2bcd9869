// Appends the results of the last pass over all cases to the pattern set as
// new variables that are neither inputs nor outputs.
#include <cstdio>
#include <new>
#include <string>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/results_to_data.h"
#include "analysis/run_results.h"
#include "documents/pattern_commands.h"
#include "documents/pattern_matrix_model.h"
#include "engine/cases/lead_marks.h"
#include "engine/cases/pattern_ops.h"
#include "engine/core/hooks.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/core/text_helpers.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/unit_names.h"

namespace {

// Names of new variables are kept to eight characters.
std::string VariableName(std::string name)
{
    // Cut only when longer, because resize on a shorter name would pad it with null characters.
    if (name.size() > 8) name.resize(8);
    return name;
}

std::string Numbered(const char* prefix, int number)
{
    // The longest prefix used here has four characters and an int prints at most eleven, so 32
    // leaves room for both and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", prefix, number);
    return text;
}

// Returns the full name; the caller shortens it, so an output called "setosa" gives "PR_setosa"
// here and "PR_setos" in the set. In the io record the outputs follow the inputs, hence the offset
// io.inputs + j.
std::string ResultVariableName(const Network& net, int kind, int j)
{
    const IoRecord& io = net.io;
    switch (kind) {
    case kResultActivations: return Numbered("OUT", j + 1);
    case kResultWinnerWeights: {
        std::string name = "CB_" + NetUnitName(&net, net.LayerCount() - 2, j);
        for (char& ch : name) ch = IdentifierChar(ch);
        return name;
    }
    case kResultWinnerNumber: return "WINNER";
    default: return io.names[io.inputs + j].empty() ? Numbered("PR", j + 1) : "PR_" + io.names[io.inputs + j];
    }
}

// Gives a new variable its value names; a list that cannot be had is
// reported and the variable stays numeric.
void SetValueNames(PatternSet& set, int v, const std::vector<std::string>& names)
{
    try {
        set.nominalLists[v] = names;
    } catch (const std::bad_alloc&) {
        // Swapping with an empty vector also gives the memory back, which clear() need not do.
        std::vector<std::string>().swap(set.nominalLists[v]);
        ShowFatalMsg(20);
    }
}

// An index past the end of the word list gives an empty string instead of reading outside it.
std::string ResultWord(int i) { return i < static_cast<int>(gResultWords.size()) ? gResultWords[i] : std::string(); }

// Expects io.outputs result columns from first on, then fills one error column per output and a
// last one for the case error. With first = 5 and two outputs, results are in 5 and 6, errors in 7
// and 8, RMSERROR in 9.
void AppendErrorVariables(PatternSet& set, const Network& net, int first)
{
    const IoRecord& io = net.io;
    const int outputs = io.outputs;
    for (int j = 0; j < outputs; ++j) {
        const int v = first + outputs + j;
        const int target = PatFlaggedColumn(set.outputFlags, j);
        const std::string& name = io.names[io.inputs + j];
        set.names[v] = VariableName(name.empty() ? Numbered("EOUT", v + 1) : "E_" + name);
        const bool nominal = set.IsNominal(target);
        // Disagreement first, so that the stored 1 and 2 read as the two words.
        if (nominal) SetValueNames(set, v, {ResultWord(1), ResultWord(0)});
        for (int i = 0; i < set.cases; ++i) {
            double e = CaseOutputError(i, j, target);
            // A missing error has to stay missing; without the test it would be stored as 1 and
            // read as a word.
            if (nominal && e != kMissingValue) e = e == 1.0 ? 2.0 : 1.0;
            set.rows[i][v] = e;
        }
    }
    const int rms = first + 2 * outputs;
    set.names[rms] = "RMSERROR";
    // Case errors are used only when there is one per case; otherwise the column is filled with
    // missing values.
    const bool errorsKept = static_cast<int>(gRunAllCaseErrors.size()) == set.cases;
    for (int i = 0; i < set.cases; ++i) set.rows[i][rms] = errorsKept ? gRunAllCaseErrors[i] : kMissingValue;
}

}  // namespace

int ResultsToData(KaParameter*)
{
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    const Network& net = *gCurrentNetwork;
    ProgressStart(0);
    if (gRunResults.empty()) {
        RunAllStatistics();
        NetZeroOutputs(*gCurrentNetwork);
    }
    PatternSet& set = *gCurrentPatternSet;
    // Catches a pass that left no results as well as results kept for a different number of cases,
    // which would be indexed wrongly below.
    if (gRunResults.empty() || gRunResultRows != set.cases) {
        ProgressEnd();
        return 0;
    }
    const int kind = gRunResultKind;
    const int results = gRunResultColumns;
    const bool targets = kind == kResultOutputs && NetMatchesPatterns();
    // Three outputs with targets add 3 + 3 + 1 = 7 variables.
    const int added = results + (targets ? net.io.outputs + 1 : 0);
    // Inserting behind the last variable leaves the existing column numbers unchanged.
    const int first = set.variables;
    if (added <= 0 || !PatInsertVariables(first, added)) {
        ProgressEnd();
        return 0;
    }
    for (int v = first; v < set.variables; ++v) {
        // The counts drop only for flags that are set, so they stay equal to the number of flagged
        // columns.
        if (set.inputFlags[v]) --set.inputs;
        if (set.outputFlags[v]) --set.outputs;
        set.inputFlags[v] = 0;
        set.outputFlags[v] = 0;
    }
    for (int j = 0; j < results; ++j) {
        const int v = first + j;
        for (int i = 0; i < set.cases; ++i) set.rows[i][v] = RunResult(i, j);
        set.names[v] = VariableName(ResultVariableName(net, kind, j));
        if (kind == kResultOutputs && net.io.NominalCount(net.io.inputs + j) > 0)
            SetValueNames(set, v, net.io.nominalValues[net.io.inputs + j]);
    }
    if (targets) AppendErrorVariables(set, net, first);
    // The data changed: the results shown no longer describe this set.
    gPatternsModified = 1;
    ResetRunResults();
    // Sent once names, flags and values are complete, so that listeners do not meet half-filled
    // columns.
    NotifyChanged(EngineChange::PatternVariables);
    ProgressEnd();
    return 0;
}
