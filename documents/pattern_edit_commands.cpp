/*
 * Edits the current pattern set in place: subset codes on its cases, input and output flags on its
 * variables, with the set's own counters adjusted at each single change. The range setters clamp a
 * range, write codes or flags and copy the new counts into the gPatternNo fields. The count fields
 * run the other way: the typed number in such a field is the target, and cases or variables are
 * moved until the set's counter meets it. Data changes end in DataChanged, while the Cases notice
 * is sent separately by the commands, not by the range setters. Handlers return 0 whether or not
 * they did anything.
 */
#include "documents/pattern_edit_commands.h"

#include <algorithm>

#include "documents/document_views.h"
#include "documents/nominal_editor.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_ops.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "files/document_texts.h"
#include "gui/kag_parameter.h"
#include "views/control_records.h"
#include "views/matrix_clipboard.h"
#include "views/matrix_model.h"

int gShowCaseNames = 1;

namespace {

// What every change of the set's data does: the set is marked changed, the
// last run's results and the training state that was shaped by the old data
// are dropped, so no change is lost without a question.
void DataChanged()
{
    // Only the stale-results notice is sent from here. A caller whose change must also reach the
    // case views sends EngineChange::Cases itself.
    gPatternsModified = 1;
    gEpochCount = 0;
    if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
    NotifyChanged(EngineChange::ResultsStale);
}

void CopyCaseCounts()
{
    const PatternSet& set = *gCurrentPatternSet;
    gPatternNoTraining = set.training;
    gPatternNoVerification = set.verification;
    gPatternNoTest = set.test;
}

void CopyAllCounts()
{
    CopyCaseCounts();
    gPatternNoInputs = gCurrentPatternSet->inputs;
    gPatternNoOutputs = gCurrentPatternSet->outputs;
}

// Gives null for ignored cases and for unknown codes, so callers either test the pointer or pass
// one of the three counted codes.
int* SubsetCounter(PatternSet& set, int code)
{
    switch (code) {
    case kSubsetTraining: return &set.training;
    case kSubsetVerification: return &set.verification;
    case kSubsetTest: return &set.test;
    default: return nullptr;  // ignored cases have no counter
    }
}

// Keeps counters and codes in step: the old subset loses one, the new one gains one, and an
// ignored side is skipped. The index is not checked here, so callers clamp it first.
void MoveCase(PatternSet& set, int c, int code)
{
    const int old = set.subsetCodes[c];
    if (old == code) return;
    if (int* from = SubsetCounter(set, old)) --*from;
    if (int* to = SubsetCounter(set, code)) ++*to;
    set.subsetCodes[c] = code;
}

void SetCases(int first, int last, int code)
{
    PatternSet* set = gCurrentPatternSet.get();
    if (!set) return;
    // Clamping also turns "nothing selected" into an empty range: -1 to -1 becomes 0 to -1, so no
    // case is touched and the set is not marked changed. The counts are still copied below.
    first = std::max(first, 0);
    last = std::min(last, set->cases - 1);
    if (first <= last) {
        for (int c = first; c <= last; ++c) MoveCase(*set, c, code);
        DataChanged();
    }
    CopyCaseCounts();
}

// The stored flag is compared with `on` by value, so both have to be 0 or 1 for the count to stay
// equal to the number of set flags.
void SetFlag(std::vector<int>& flags, int& count, int v, int on)
{
    if (flags[v] == on) return;
    flags[v] = on;
    count += on ? 1 : -1;
}

void SetVariables(int first, int last, int input, int output)
{
    PatternSet* set = gCurrentPatternSet.get();
    if (!set) return;
    first = std::max(first, 0);
    last = std::min(last, set->variables - 1);
    // Both flags are written for each variable, so an earlier role never lingers. A variable may
    // hold both roles, and inputs plus outputs can then exceed the number of variables.
    for (int v = first; v <= last; ++v) {
        SetFlag(set->inputFlags, set->inputs, v, input);
        SetFlag(set->outputFlags, set->outputs, v, output);
    }
    if (first <= last) DataChanged();
    gPatternNoInputs = set->inputs;
    gPatternNoOutputs = set->outputs;
}

bool NeedPatternSet(int number)
{
    if (gCurrentPatternSet) return true;
    ShowErrorMessage(MsgText(number));
    return false;
}

int RunSetOperation(int code)
{
    if (!NeedPatternSet(2)) return 0;
    PatSetOperation(gCurrentPatternSet.get(), code);
    DataChanged();
    // The operation works on the set directly, so the count fields are read back from it before
    // the notice makes views redraw.
    CopyAllCounts();
    // The case editor follows through the change notice: it names the cases
    // now at its numbers, so that what it does next acts on the case it names.
    NotifyChanged(EngineChange::Cases);
    ShowInfoMessage(MsgText(43));
    return 0;
}

int DropMissing(int mode)
{
    if (!NeedPatternSet(2)) return 0;
    PatDropMissingCases(gCurrentPatternSet.get(), mode);
    DataChanged();
    CopyAllCounts();
    NotifyChanged(EngineChange::Cases);
    ShowInfoMessage(MsgText(43));
    return 0;
}

// One pass of a case-count field: cases of code `from` become `to`, walking
// up from `lead` or down to it, until the count of `watched` reaches n.
void MovePass(PatternSet& set, int from, int to, bool upwards, int lead, const int& watched, int n)
{
    // `watched` is a reference to the counter that MoveCase changes, which is what stops the loop
    // at the right case. With 6 cases and a lead of 2, upwards visits 2, 3, 4, 5 and downwards 5,
    // 4, 3, 2; the lead cases are never visited.
    for (int i = 0; i < set.cases - lead && watched != n; ++i) {
        const int c = upwards ? lead + i : set.cases - 1 - i;
        if (set.subsetCodes[c] == from) MoveCase(set, c, to);
    }
}

struct Pass {
    int from, to;
    bool upwards;
};

// The passes that bring a subset's count to n: fewer moves the subset's cases
// down to `fewerTo` from the last case; more runs the passes in order.
int CaseCountField(int& field, int code, int fewerTo, const Pass (&more)[3], bool reportNegative)
{
    if (!gCurrentPatternSet) {
        field = 0;
        ShowErrorMessage(MsgText(145));
        return 0;
    }
    PatternSet& set = *gCurrentPatternSet;
    const int lead = std::min(PatCurrentLead(), set.cases);
    int n = field;
    if (n < 0) {
        if (reportNegative) ShowInfoMessage(MsgText(154));
        n = 0;
    }
    // The target can't exceed the cases after the lead: with 10 cases and a lead of 2, a typed 12
    // becomes 8.
    n = std::min(n, std::max(set.cases - lead, 0));
    const int& count = *SubsetCounter(set, code);
    if (n != count) {
        if (n < count) MovePass(set, code, fewerTo, false, lead, count, n);
        else
            for (const Pass& p : more) MovePass(set, p.from, p.to, p.upwards, lead, count, n);
        DataChanged();
    }
    CopyCaseCounts();
    // Shows the count really reached, which can differ from the typed number, for instance when
    // cases of this subset lie within the lead and can't be given up.
    field = count;
    NotifyChanged(EngineChange::Cases);
    return 0;
}

// A selection can be dragged either way, so the ends are ordered here: anchor 7 and end 3 give 3
// to 7.
int FirstRow() { return std::min(gMatrixRowSelAnchor, gMatrixRowSelEnd); }
int LastRow() { return std::max(gMatrixRowSelAnchor, gMatrixRowSelEnd); }
int FirstColumn() { return std::min(gMatrixColSelAnchor, gMatrixColSelEnd); }
int LastColumn() { return std::max(gMatrixColSelAnchor, gMatrixColSelEnd); }

int AfterColumnItem()
{
    NotifyChanged(EngineChange::Cases);
    KagRefreshAllControls();
    return 0;
}

int AfterRowItem()
{
    NotifyChanged(EngineChange::Cases);
    // Unlike the column items, the row items leave out the control refresh while redraw is
    // suppressed.
    if (!gSuppressRedraw) KagRefreshAllControls();
    return 0;
}

}  // namespace

// These setters send no Cases notice; a caller that needs the views to follow sends it afterwards,
// as the menu items do.
void PatSetCasesTrain(int first, int last) { SetCases(first, last, kSubsetTraining); }
void PatSetCasesVerify(int first, int last) { SetCases(first, last, kSubsetVerification); }
void PatSetCasesTest(int first, int last) { SetCases(first, last, kSubsetTest); }
void PatSetCasesIgnore(int first, int last) { SetCases(first, last, kSubsetIgnored); }
void SetVariablesInput(int first, int last) { SetVariables(first, last, 1, 0); }
void SetVariablesOutput(int first, int last) { SetVariables(first, last, 0, 1); }
void SetVariablesInputOutput(int first, int last) { SetVariables(first, last, 1, 1); }
void SetVariablesUnused(int first, int last) { SetVariables(first, last, 0, 0); }

int OnShuffleTv(KaParameter*) { return RunSetOperation(0); }
int OnShuffleTvt(KaParameter*) { return RunSetOperation(1); }
int OnShuffleAll(KaParameter*) { return RunSetOperation(2); }
int OnShuffleGroup(KaParameter*) { return RunSetOperation(3); }
int OnShuffleIndex(KaParameter*) { return RunSetOperation(4); }
int OnIgnoreMissingCases(KaParameter*) { return DropMissing(0); }
int OnIgnoreMissingVariables(KaParameter*) { return DropMissing(1); }

namespace {

// A role's count field: more of the role are taken walking one way, fewer
// given up walking back; a variable that takes the role loses the other, one
// that gives it up gets the other, so no variable loses both here.
struct RoleSide {
    int& field;       // this role's count field
    int& otherField;  // the other role's
    // Pointers to members let one function serve both roles; the two handlers pass the same
    // members with the sides swapped.
    std::vector<int> PatternSet::*flags;
    std::vector<int> PatternSet::*otherFlags;
    int PatternSet::*count;
    int PatternSet::*otherCount;
    bool growFromFirst;  // inputs grow from the first variable, outputs from the last
};

int RoleCountField(const RoleSide& r)
{
    if (!gCurrentPatternSet) {
        r.field = 0;
        ShowErrorMessage(MsgText(145));
        return 0;
    }
    PatternSet& set = *gCurrentPatternSet;
    std::vector<int>& flags = set.*r.flags;
    std::vector<int>& other = set.*r.otherFlags;
    const int n = std::clamp(r.field, 0, set.variables);
    // Starts from the set's own count, not from what the other field shows, since the loops below
    // adjust it step by step.
    r.otherField = set.*r.otherCount;
    int count = set.*r.count;
    const int last = set.variables - 1;
    // With 5 variables, inputs 0 to 2 and outputs 3 and 4, asking for 4 inputs turns variable 3
    // into an input and leaves 1 output.
    for (int i = 0; i <= last && count < n; ++i) {
        const int v = r.growFromFirst ? i : last - i;
        if (flags[v]) continue;
        flags[v] = 1;
        ++count;
        if (other[v]) {
            other[v] = 0;
            --r.otherField;
        }
    }
    // Walks back from the opposite end. Going on from 4 inputs to 2, variables 3 and 2 become
    // outputs again, giving 2 inputs and 3 outputs.
    for (int i = 0; i <= last && count > n; ++i) {
        const int v = r.growFromFirst ? last - i : i;
        if (!flags[v]) continue;
        flags[v] = 0;
        --count;
        if (!other[v]) {
            other[v] = 1;
            ++r.otherField;
        }
    }
    // Storing n is right only while the set's count matches its flags on entry, as the loops count
    // from that number.
    r.field = set.*r.count = n;
    set.*r.otherCount = r.otherField;
    DataChanged();
    NotifyChanged(EngineChange::Cases);
    return 0;
}

}  // namespace

int OnPatternNoInputs(KaParameter*)
{
    return RoleCountField({gPatternNoInputs, gPatternNoOutputs, &PatternSet::inputFlags, &PatternSet::outputFlags,
                           &PatternSet::inputs, &PatternSet::outputs, true});
}

int OnPatternNoOutputs(KaParameter*)
{
    return RoleCountField({gPatternNoOutputs, gPatternNoInputs, &PatternSet::outputFlags, &PatternSet::inputFlags,
                           &PatternSet::outputs, &PatternSet::inputs, false});
}

int OnPatternNoTraining(KaParameter*)
{
    static const Pass more[3] = {{kSubsetVerification, kSubsetTraining, true},
                                 {kSubsetTest, kSubsetTraining, true},
                                 {kSubsetIgnored, kSubsetTraining, true}};
    // Surplus training cases become verification cases, last case first. This is the one subset
    // field that reports a negative entry; the others take it as 0 silently.
    return CaseCountField(gPatternNoTraining, kSubsetTraining, kSubsetVerification, more, true);
}

int OnPatternNoVerification(KaParameter*)
{
    // Test cases are taken first from the front, then training cases from the back. With cases 0
    // to 5 training, 6 and 7 verification, 8 and 9 test and no lead, asking for 5 takes 8, 9 and
    // then 5.
    static const Pass more[3] = {{kSubsetTest, kSubsetVerification, true},
                                 {kSubsetTraining, kSubsetVerification, false},
                                 {kSubsetIgnored, kSubsetVerification, true}};
    return CaseCountField(gPatternNoVerification, kSubsetVerification, kSubsetTest, more, false);
}

int OnPatternNoTest(KaParameter*)
{
    static const Pass more[3] = {{kSubsetIgnored, kSubsetTest, true},
                                 {kSubsetVerification, kSubsetTest, false},
                                 {kSubsetTraining, kSubsetTest, true}};
    // Surplus test cases become ignored, so they leave all three counts.
    return CaseCountField(gPatternNoTest, kSubsetTest, kSubsetIgnored, more, false);
}

int PatMenuSetInput(const MatrixMenu&)
{
    SetVariablesInput(FirstColumn(), LastColumn());
    return AfterColumnItem();
}
int PatMenuSetOutput(const MatrixMenu&)
{
    SetVariablesOutput(FirstColumn(), LastColumn());
    return AfterColumnItem();
}
int PatMenuSetUnused(const MatrixMenu&)
{
    SetVariablesUnused(FirstColumn(), LastColumn());
    return AfterColumnItem();
}
int PatMenuSetInputOutput(const MatrixMenu&)
{
    SetVariablesInputOutput(FirstColumn(), LastColumn());
    return AfterColumnItem();
}
int PatMenuSortAscending(const MatrixMenu&)
{
    // Only the anchor column is the sort key, however wide the selection; a negative anchor means
    // there is no column to sort by.
    if (!gCurrentPatternSet || gMatrixColSelAnchor < 0) return 0;
    PatSortCases(1, gMatrixColSelAnchor);
    MatrixLayoutChanged(&gPatternMatrixModel);
    // The current cell now holds another case's value: its text follows.
    MatrixResumeEdit();
    DataChanged();
    return 0;
}
int PatMenuSortDescending(const MatrixMenu&)
{
    if (!gCurrentPatternSet || gMatrixColSelAnchor < 0) return 0;
    PatSortCases(0, gMatrixColSelAnchor);
    MatrixLayoutChanged(&gPatternMatrixModel);
    // The current cell now holds another case's value: its text follows.
    MatrixResumeEdit();
    DataChanged();
    return 0;
}
int PatMenuCasesTrain(const MatrixMenu&)
{
    // Lead cases are kept out of the range: rows 0 to 5 with a lead of 2 give 2 to 5, and a
    // selection wholly within the lead gives an empty range.
    PatSetCasesTrain(std::max(FirstRow(), PatCurrentLead()), LastRow());
    return AfterRowItem();
}
int PatMenuCasesVerify(const MatrixMenu&)
{
    PatSetCasesVerify(std::max(FirstRow(), PatCurrentLead()), LastRow());
    return AfterRowItem();
}
int PatMenuCasesTest(const MatrixMenu&)
{
    PatSetCasesTest(std::max(FirstRow(), PatCurrentLead()), LastRow());
    return AfterRowItem();
}
int PatMenuCasesIgnore(const MatrixMenu&)
{
    // Ignoring is not limited by the lead, so lead cases can be ignored too.
    PatSetCasesIgnore(FirstRow(), LastRow());
    return AfterRowItem();
}
int PatMenuShowCaseNames(const MatrixMenu&)
{
    // A display switch only: the views are told to redraw, but the set is not marked changed and
    // the results stay.
    gShowCaseNames = !gShowCaseNames;
    NotifyChanged(EngineChange::Cases);
    return 0;
}
