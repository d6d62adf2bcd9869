/*
 * Edits the current pattern set in blocks of cases or variables, driven by global from, to, insert
 * and extras fields that count from 1. Adding, moving, copying and deleting clamp the fields, turn
 * them into a 0-based Block, change the set and, except for deleting, point the fields at the
 * block's new place. CasesReshaped or VariablesReshaped then brings the counts and the matrix
 * model up to date and sends the notice that marks the data changed, clamps the fields again and
 * refreshes the controls. Fields must therefore be set before that notice goes out.
 */
#include "documents/case_var_editors.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "documents/document_views.h"
#include "documents/documents_settings.h"
#include "documents/nominal_editor.h"
#include "documents/pattern_commands.h"
#include "documents/pattern_edit_commands.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_ops.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "files/document_texts.h"
#include "files/variable_names.h"
#include "gui/kag_parameter.h"
#include "views/control_records.h"
#include "views/matrix_clipboard.h"
#include "views/matrix_model.h"

// Fields declared here are also listed in kStartValues below; a new one has to be added there too
// if it is to be put back to its starting value.
int gCaseEditNo = 1, gCaseEditFrom = 1, gCaseEditTo = 1, gCaseEditInsert = 1, gCaseEditExtras = 1;
std::string gCaseEditName, gCaseEditFromName, gCaseEditToName, gCaseEditInsertName;
int gVarEditFrom = 1, gVarEditTo = 1, gVarEditInsert = 1, gVarEditExtras = 1;
std::string gVarEditFromName, gVarEditToName, gVarEditInsertName;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(DocumentsStartValues(), gCaseEditExtras, gCaseEditFrom, gCaseEditFromName,
                                      gCaseEditInsert, gCaseEditInsertName, gCaseEditName, gCaseEditNo, gCaseEditTo,
                                      gCaseEditToName, gVarEditExtras, gVarEditFrom, gVarEditFromName, gVarEditInsert,
                                      gVarEditInsertName, gVarEditTo, gVarEditToName);

namespace {

PatternSet* Set() { return gCurrentPatternSet.get(); }

// Reports a missing set to the user itself, so handlers can simply return 0 when this is false.
bool HaveSet()
{
    if (Set()) return true;
    ShowErrorMessage(MsgText(2));
    return false;
}

// A block from the two ends in either order, 0-based.
struct Block {
    // Both ends are inclusive, hence the + 1 in Count.
    int first, last;
    int Count() const { return last - first + 1; }
};
// From 7 to 4 gives first 3 and last 6, four items, just as from 4 to 7 does.
Block BlockOf(int from, int to) { return {std::min(from, to) - 1, std::max(from, to) - 1}; }

// Every per-case array of the set, so a move or copy carries a case whole.
template <class F>
void ForEachCaseArray(PatternSet& set, F&& f)
{
    f(set.rows);
    f(set.caseNames);
    f(set.subsetCodes);
    // An empty leadMarks has no entry per case; rotating it by case positions would run past its
    // end.
    if (!set.leadMarks.empty()) f(set.leadMarks);
}
// Every per-variable array of the set; values are moved row by row.
template <class F>
void ForEachVariableArray(PatternSet& set, F&& f)
{
    f(set.names);
    f(set.inputFlags);
    f(set.outputFlags);
    f(set.nominalLists);
    f(set.variableInfo);
    // A variable's values lie at the same position in every row, so each row gets the same change
    // as the names and flags.
    for (int c = 0; c < set.cases; ++c) f(set.rows[c]);
}

// Moves the block so that it lands at the insertion point p (items before
// it); false when the point touches the block. Afterwards from and insert
// name the block's new and old places, so a second move undoes the first.
template <class Arrays>
bool MoveBlock(Block b, int p, int& from, int& insert, Arrays&& arrays)
{
    // Any point from just before the block to just after it would leave the order as it is. p is a
    // copy, so callers may pass the same field both as p and as insert.
    if (b.first <= p && p <= b.last + 1) return false;
    if (p > b.last + 1) {
        arrays([&](auto& v) { std::rotate(v.begin() + b.first, v.begin() + b.last + 1, v.begin() + p); });
        // Moving items 3 and 4 (first 2, last 3) to point 6 puts them at 5 and 6: from becomes 6 -
        // 2 + 1 = 5 and insert becomes 2, the point that brings them back.
        from = p - b.Count() + 1;
        insert = b.first;
    } else {
        arrays([&](auto& v) { std::rotate(v.begin() + p, v.begin() + b.first, v.begin() + b.last + 1); });
        from = p + 1;
        // Moving items 5 and 6 to point 2 makes from 3 and insert 6, so the second move undoes the
        // first here as well.
        insert = b.last + 1;
    }
    return true;
}

void CopyCaseCounts()
{
    gPatternNoTraining = Set()->training;
    gPatternNoVerification = Set()->verification;
    gPatternNoTest = Set()->test;
}

void RecountSubsets(PatternSet& set)
{
    // Ignored cases enter none of the three counts, so their sum can be smaller than the number of
    // cases.
    set.training = set.verification = set.test = 0;
    for (int c = 0; c < set.cases; ++c) {
        switch (set.subsetCodes[c]) {
        case kSubsetTraining: ++set.training; break;
        case kSubsetVerification: ++set.verification; break;
        case kSubsetTest: ++set.test; break;
        default: break;
        }
    }
}

void RecountRoles(PatternSet& set)
{
    // A variable that is both input and output is counted in both totals.
    set.inputs = static_cast<int>(std::count(set.inputFlags.begin(), set.inputFlags.begin() + set.variables, 1));
    set.outputs = static_cast<int>(std::count(set.outputFlags.begin(), set.outputFlags.begin() + set.variables, 1));
    gPatternNoInputs = set.inputs;
    gPatternNoOutputs = set.outputs;
}

// The shape of the set changed: the counts, the matrix and the fields follow.
void CasesReshaped()
{
    // Runs before the counts are copied, so the fields show them as this call leaves them.
    PatIgnoreTimeSeriesLead();
    CopyCaseCounts();
    // The model's size must match the set before the layout notice and the refresh that follow, or
    // the matrix would be drawn with the old number of rows.
    gPatternMatrixModel.rows = Set()->cases;
    MatrixLayoutChanged(&gPatternMatrixModel);
    NotifyPatternsEdited(nullptr);
}
void VariablesReshaped()
{
    // Inserting, deleting or copying variables changes how many have each role, so the totals are
    // taken again from the flags.
    RecountRoles(*Set());
    gPatternMatrixModel.columns = Set()->variables;
    MatrixLayoutChanged(&gPatternMatrixModel);
    NotifyPatternSetChanged(nullptr);
}

// Gives an empty name for a number outside the set. The insertion point needs this, since 0,
// before the first case, is a valid value there.
const std::string& CaseName(int number)
{
    static const std::string none;
    return number >= 1 && number <= Set()->cases ? Set()->caseNames[number - 1] : none;
}
const std::string& VariableName(int number)
{
    static const std::string none;
    return number >= 1 && number <= Set()->variables ? Set()->names[number - 1] : none;
}

// Shared body of the four subset buttons; the function passed in receives 0-based, inclusive ends.
int CaseSubset(void (*set)(int, int))
{
    if (!HaveSet()) return 0;
    Block b = BlockOf(gCaseEditFrom, gCaseEditTo);
    // The lead cases of a time-series network keep their subset.
    if (gCurrentNetwork) b.first = std::max(b.first, PatCurrentLead());
    set(b.first, b.last);
    NotifyPatternsEdited(nullptr);
    NotifyChanged(EngineChange::Cases);
    if (!gSuppressRedraw) KagRefreshAllControls();
    return 0;
}

// The counterpart of CaseSubset for the role buttons, without any limit from lead cases.
int VariableRole(void (*set)(int, int))
{
    if (!HaveSet()) return 0;
    const Block b = BlockOf(gVarEditFrom, gVarEditTo);
    set(b.first, b.last);
    NotifyPatternSetChanged(nullptr);
    NotifyChanged(EngineChange::Cases);
    if (!gSuppressRedraw) KagRefreshAllControls();
    return 0;
}

}  // namespace

// Sends no change notice itself, which lets it be subscribed to EngineChange::Cases without
// calling itself in a circle.
void CaseEditClampFields()
{
    gCaseEditExtras = std::max(gCaseEditExtras, 1);
    const PatternSet* set = Set();
    if (!set) {
        gCaseEditNo = gCaseEditFrom = gCaseEditTo = gCaseEditInsert = 1;
        gCaseEditFromName.clear();
        gCaseEditToName.clear();
        gCaseEditInsertName.clear();
        return;
    }
    // A set without cases still gets an upper bound of 1, because std::clamp needs a range that is
    // not reversed.
    const int cases = std::max(set->cases, 1);
    gCaseEditNo = std::clamp(gCaseEditNo, 1, cases);
    gCaseEditFrom = std::clamp(gCaseEditFrom, 1, cases);
    gCaseEditTo = std::clamp(gCaseEditTo, 1, cases);
    // The insertion point is a number of cases, not a case: 0 means before the first and
    // set->cases means after the last.
    gCaseEditInsert = std::clamp(gCaseEditInsert, 0, set->cases);
    gCaseEditFromName = CaseName(gCaseEditFrom);
    gCaseEditToName = CaseName(gCaseEditTo);
    gCaseEditInsertName = CaseName(gCaseEditInsert);
    // Overwrites the edited name with the stored one, so a typed name has to reach the set before
    // this runs.
    gCaseEditName = CaseName(gCaseEditNo);
}

// Unlike CaseEditClampFields this ends by sending PatternVariables, with or without a set, so it
// must not be made an answer to that change.
void VarEditClampFields()
{
    gVarEditExtras = std::max(gVarEditExtras, 1);
    const PatternSet* set = Set();
    if (!set) {
        gVarEditFrom = gVarEditTo = gVarEditInsert = 1;
        gVarEditFromName.clear();
        gVarEditToName.clear();
        gVarEditInsertName.clear();
    } else {
        const int variables = std::max(set->variables, 1);
        gVarEditFrom = std::clamp(gVarEditFrom, 1, variables);
        gVarEditTo = std::clamp(gVarEditTo, 1, variables);
        gVarEditInsert = std::clamp(gVarEditInsert, 0, set->variables);
        gVarEditFromName = VariableName(gVarEditFrom);
        gVarEditToName = VariableName(gVarEditTo);
        gVarEditInsertName = VariableName(gVarEditInsert);
        AttributeEditorFollowSet();
    }
    // The views and selectors that name variables follow the changed set, or its going.
    NotifyChanged(EngineChange::PatternVariables);
}

int OnCaseEditField(KaParameter*)
{
    // Clamps even without a set, which puts the numbers back to 1 before the message appears.
    CaseEditClampFields();
    if (!Set()) ShowErrorMessage(MsgText(2));
    return 0;
}

int OnVarEditField(KaParameter*)
{
    VarEditClampFields();
    if (!Set()) ShowErrorMessage(MsgText(2));
    return 0;
}

int OnCaseEditAdd(KaParameter*)
{
    if (!HaveSet()) return 0;
    CaseEditClampFields();
    const int p = gCaseEditInsert, e = gCaseEditExtras;
    if (!PatInsertCases(p, e)) return 0;
    // Selects the new cases: insertion point 3 with 2 extras gives from 4 and to 5. This waits
    // until the insertion has succeeded, and comes before CasesReshaped, which clamps against the
    // enlarged set.
    gCaseEditFrom = p + 1;
    gCaseEditTo = p + e;
    CasesReshaped();
    NotifyChanged(EngineChange::Cases);
    return 0;
}

int OnVarEditAdd(KaParameter*)
{
    if (!HaveSet()) return 0;
    VarEditClampFields();
    const int p = gVarEditInsert, e = gVarEditExtras;
    if (!PatInsertVariables(p, e)) return 0;
    gVarEditFrom = p + 1;
    gVarEditTo = p + e;
    VariablesReshaped();
    NotifyChanged(EngineChange::Cases);
    return 0;
}

int OnCaseEditDelete(KaParameter*)
{
    if (!HaveSet()) return 0;
    CaseEditClampFields();
    const Block b = BlockOf(gCaseEditFrom, gCaseEditTo);
    // A negative count deletes that many cases from b.first on. The from and to fields may now lie
    // past the end; the clamp reached through CasesReshaped brings them back.
    if (!PatInsertCases(b.first, -b.Count())) return 0;
    CasesReshaped();
    NotifyChanged(EngineChange::Cases);
    return 0;
}

int OnVarEditDelete(KaParameter*)
{
    if (!HaveSet()) return 0;
    VarEditClampFields();
    const Block b = BlockOf(gVarEditFrom, gVarEditTo);
    // As with cases, a negative count deletes; a result of 0 ends the handler before any notice is
    // sent.
    if (!PatInsertVariables(b.first, -b.Count())) return 0;
    VariablesReshaped();
    NotifyChanged(EngineChange::Cases);
    return 0;
}

int OnCaseEditMove(KaParameter*)
{
    if (!HaveSet()) return 0;
    CaseEditClampFields();
    const Block b = BlockOf(gCaseEditFrom, gCaseEditTo);
    PatternSet& set = *Set();
    if (!MoveBlock(b, gCaseEditInsert, gCaseEditFrom, gCaseEditInsert, [&](auto&& f) { ForEachCaseArray(set, f); }))
        return 0;
    // Worked out from the block's size, so ends typed in reverse order come out ascending. The
    // subset codes only changed places, so no recount is needed.
    gCaseEditTo = gCaseEditFrom + b.Count() - 1;
    CasesReshaped();
    NotifyChanged(EngineChange::Cases);
    return 0;
}

int OnVarEditMove(KaParameter*)
{
    if (!HaveSet()) return 0;
    VarEditClampFields();
    const Block b = BlockOf(gVarEditFrom, gVarEditTo);
    PatternSet& set = *Set();
    // The names, roles, nominal lists and every row rotate alike, so each column keeps its own
    // description.
    if (!MoveBlock(b, gVarEditInsert, gVarEditFrom, gVarEditInsert, [&](auto&& f) { ForEachVariableArray(set, f); }))
        return 0;
    gVarEditTo = gVarEditFrom + b.Count() - 1;
    VariablesReshaped();
    NotifyChanged(EngineChange::Cases);
    return 0;
}

namespace {

// The name of a variable's copy: the name without its last character (an
// empty name stays so), numbered apart where another variable has it.
std::string CopyName(const std::string& name, const std::unordered_set<std::string>& names)
{
    // Of "INPUT1" the copy becomes "INPUT" if that is free; otherwise NameApart looks for a
    // variant that is not in names. A name of one character gives an empty copy name, which is
    // returned without a search.
    if (name.empty()) return name;
    const std::string cut = name.substr(0, name.size() - 1);
    if (cut.empty() || !names.count(cut)) return cut;
    int next = 1;
    return NameApart(cut, name, std::max<std::size_t>(8, cut.size()),
                     [&names](const std::string& candidate) { return names.count(candidate) > 0; }, next);
}

}  // namespace

int OnCaseEditCopy(KaParameter*)
{
    if (!HaveSet()) return 0;
    CaseEditClampFields();
    Block b = BlockOf(gCaseEditFrom, gCaseEditTo);
    const int p = gCaseEditInsert, n = b.Count();
    // Only points strictly inside the block are refused: for cases 3 to 5 these are 3 and 4, while
    // 2 and 5, right before and right after it, are allowed.
    if (b.first + 1 <= p && p < b.last + 1) {
        ShowErrorMessage(MsgText(203));
        return 0;
    }
    if (!PatInsertCases(p, n)) return 0;
    // Cases inserted at or before the block push the originals up by n, so the source has to
    // follow. Copying cases 3 to 5 to point 0 then reads from index 5 on.
    if (p <= b.first) b.first += n;
    PatternSet& set = *Set();
    for (int k = 0; k < n; ++k) {
        set.rows[p + k] = set.rows[b.first + k];
        set.caseNames[p + k] = set.caseNames[b.first + k];
        set.subsetCodes[p + k] = set.subsetCodes[b.first + k];
    }
    // The copied codes replace those the inserted cases came with, so the subset totals have to be
    // counted again.
    RecountSubsets(set);
    gCaseEditFrom = p + 1;
    gCaseEditTo = p + n;
    CasesReshaped();
    NotifyChanged(EngineChange::Cases);
    return 0;
}

int OnVarEditCopy(KaParameter*)
{
    if (!HaveSet()) return 0;
    VarEditClampFields();
    Block b = BlockOf(gVarEditFrom, gVarEditTo);
    const int p = gVarEditInsert, n = b.Count();
    if (b.first + 1 <= p && p < b.last + 1) {
        ShowErrorMessage(MsgText(203));
        return 0;
    }
    if (!PatInsertVariables(p, n)) return 0;
    // The same shift as for cases: without it the loop would read from columns that the insertion
    // has moved.
    if (p <= b.first) b.first += n;
    PatternSet& set = *Set();
    try {
        std::unordered_set<std::string> names(set.names.begin(), set.names.end());
        for (int k = 0; k < n; ++k) {
            const int to = p + k, from = b.first + k;
            set.inputFlags[to] = set.inputFlags[from];
            set.outputFlags[to] = set.outputFlags[from];
            set.variableInfo[to] = set.variableInfo[from];
            set.names[to] = CopyName(set.names[from], names);
            // Keeps later copies in this block from taking a name that was just given out.
            names.insert(set.names[to]);
            set.nominalLists[to] = set.nominalLists[from];
            for (int c = 0; c < set.cases; ++c) set.rows[c][to] = set.rows[c][from];
        }
    } catch (const std::bad_alloc&) {
        // The columns are already inserted by now, so after the message the handler goes on to
        // update the fields, the counts and the matrix; copies finished so far stay.
        ShowErrorMessage(MsgText(20));
    }
    gVarEditFrom = p + 1;
    gVarEditTo = p + n;
    VariablesReshaped();
    NotifyChanged(EngineChange::Cases);
    return 0;
}

int OnCaseEditName(KaParameter*)
{
    if (!HaveSet()) return 0;
    // Checks the number instead of calling CaseEditClampFields, which would replace the typed name
    // with the old one before it is stored.
    if (gCaseEditNo < 1 || gCaseEditNo > Set()->cases) return 0;
    Set()->caseNames[gCaseEditNo - 1] = gCaseEditName;
    NotifyPatternsEdited(nullptr);
    NotifyChanged(EngineChange::Cases);
    return 0;
}

int OnCaseEditTrain(KaParameter*) { return CaseSubset(PatSetCasesTrain); }
int OnCaseEditVerification(KaParameter*) { return CaseSubset(PatSetCasesVerify); }
int OnCaseEditTest(KaParameter*) { return CaseSubset(PatSetCasesTest); }
int OnCaseEditIgnore(KaParameter*) { return CaseSubset(PatSetCasesIgnore); }

int OnVarEditInput(KaParameter*) { return VariableRole(SetVariablesInput); }
int OnVarEditOutput(KaParameter*) { return VariableRole(SetVariablesOutput); }
int OnVarEditIo(KaParameter*) { return VariableRole(SetVariablesInputOutput); }
int OnVarEditIgnore(KaParameter*) { return VariableRole(SetVariablesUnused); }

namespace {

// What every change of the set's data does to what was derived from it.
void DataChanged()
{
    gPatternsModified = 1;
    NotifyChanged(EngineChange::ResultsStale);
}

}  // namespace

void NotifyPatternsEdited(KagParameter*)
{
    DataChanged();
    // The fields are clamped before the refresh so that the controls show valid numbers and the
    // names now at them.
    CaseEditClampFields();
    KagRefreshAllControls();
    gEpochCount = 0;
}

void NotifyPatternSetChanged(KagParameter*)
{
    // Marks the data changed before VarEditClampFields sends its own notice, so whoever answers
    // that one finds gPatternsModified already set.
    DataChanged();
    VarEditClampFields();
    KagRefreshAllControls();
}
