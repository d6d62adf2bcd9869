/*
 * Edits a pattern set in place: rows and columns are inserted or deleted, rows are permuted, and
 * subset codes are dealt anew. The rows, caseNames, subsetCodes and lead marks are parallel per
 * case, so each row edit moves all four, and the subset counts follow through AddToSubset.
 * Sorting, shuffling and reordering each build a vector of old indices and hand it to
 * PermuteCases. Functions that work on gCurrentPatternSet dereference it without a test, so a set
 * must be open. Insertion, deletion, sorting and reordering change which cases stand at the front,
 * so they finish by applying the time-series lead again.
 */
#include "engine/cases/pattern_ops.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "engine/cases/lead_marks.h"
#include "engine/core/hooks.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/training/shuffled_order.h"

int gSortVariable = 0;

namespace {

// Grows the case slots so that n more cases fit, by a tenth of the
// capacity, at least 256 and at least n, never past the limit.
void GrowCaseSlots(PatternSet& set, int n)
{
    // PatInsertCases has already held n to the room below kMaxPatternCases, so this sum cannot
    // overflow.
    if (set.cases + n <= set.capacity) return;
    // With capacity 256 and one case to add, a tenth is 25, the floor makes it 256, and the set
    // grows to 512 slots. With capacity 5000 the step is 500.
    long long g = set.capacity / 10;
    if (g < 256) g = 256;
    if (g < n) g = n;
    // The clamp still leaves room for the n cases, because cases + n is at most the limit.
    if (set.capacity + g > kMaxPatternCases) g = kMaxPatternCases - set.capacity;
    const std::size_t slots = static_cast<std::size_t>(set.capacity + g);
    // Reserving first leaves every array as it was when one fails.
    set.rows.reserve(slots);
    set.caseNames.reserve(slots);
    set.subsetCodes.reserve(slots);
    // The room is reserved, so these resizes only build empty elements in place.
    set.rows.resize(slots);
    set.caseNames.resize(slots);
    set.subsetCodes.resize(slots, kSubsetTraining);
    set.capacity = static_cast<int>(slots);
}

// The new rows and slots are obtained before any case moves. The position must lie between 0 and
// cases; it is not checked here.
int InsertCases(PatternSet& set, int position, int n)
{
    try {
        std::vector<std::vector<double>> fresh(static_cast<std::size_t>(n));
        for (auto& row : fresh) row.assign(set.variables, kMissingValue);
        GrowCaseSlots(set, n);
        // New cases join the subset of the case before them, or training at the very front. The
        // code is read now because the moves below shift the array. If it is the ignored code,
        // AddToSubset leaves the counts alone.
        const int code = position > 0 ? set.subsetCodes[position - 1] : kSubsetTraining;
        auto rows = set.rows.begin();
        // Source and destination overlap to the right, so the last row has to move first. With 5
        // cases, position 2 and n = 2, rows 2 to 4 go to slots 4 to 6 and slots 2 and 3 take the
        // fresh rows.
        std::move_backward(rows + position, rows + set.cases, rows + set.cases + n);
        std::move(fresh.begin(), fresh.end(), rows + position);
        auto names = set.caseNames.begin();
        std::move_backward(names + position, names + set.cases, names + set.cases + n);
        std::fill(names + position, names + position + n, std::string());
        auto codes = set.subsetCodes.begin();
        std::move_backward(codes + position, codes + set.cases, codes + set.cases + n);
        std::fill(codes + position, codes + position + n, code);
        LeadMarksInsert(set, position, n);
        set.cases += n;
        AddToSubset(set, code, n);
        return 1;
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
        return 0;
    }
}

// The range position to position + n must lie inside the cases. The counts are lowered first,
// while each code still stands beside its case.
void DeleteCases(PatternSet& set, int position, int n)
{
    for (int c = position; c < position + n; ++c) {
        AddToSubset(set, set.subsetCodes[c], -1);
        std::vector<double>().swap(set.rows[c]);
        std::string().swap(set.caseNames[c]);
    }
    auto rows = set.rows.begin();
    std::move(rows + position + n, rows + set.cases, rows + position);
    auto names = set.caseNames.begin();
    std::move(names + position + n, names + set.cases, names + position);
    auto codes = set.subsetCodes.begin();
    std::move(codes + position + n, codes + set.cases, codes + position);
    // Empties the slots that fell off the end, so that they look like unused ones: deleting 3 of
    // 10 cases resets slots 7 to 9. Swapping with a temporary gives the memory back, which clear()
    // would not. The capacity stays.
    for (int c = set.cases - n; c < set.cases; ++c) {
        std::vector<double>().swap(set.rows[c]);
        std::string().swap(set.caseNames[c]);
        set.subsetCodes[c] = kSubsetTraining;
    }
    LeadMarksErase(set, position, n);
    set.cases -= n;
}

template <class T>
void InsertColumns(std::vector<T>& v, int position, int n, const T& value)
{
    v.insert(v.begin() + position, static_cast<std::size_t>(n), value);
}

template <class T>
void EraseColumns(std::vector<T>& v, int position, int n)
{
    v.erase(v.begin() + position, v.begin() + position + n);
}

// Each new column takes the roles of its left neighbour and starts with missing values in every
// case.
int InsertVariables(PatternSet& set, int position, int n)
{
    const std::size_t wanted = static_cast<std::size_t>(set.variables + n);
    try {
        // Reserve everything first: once the room is there, nothing below
        // can fail, so a failure leaves the set as it was.
        for (int c = 0; c < set.cases; ++c) set.rows[c].reserve(wanted);
        set.names.reserve(wanted);
        set.inputFlags.reserve(wanted);
        set.outputFlags.reserve(wanted);
        set.nominalLists.reserve(wanted);
        set.variableInfo.reserve(wanted);
        std::vector<std::string> newNames(static_cast<std::size_t>(n));
        // Names count from 1 by place: two variables at position 2 become VAR3 and VAR4.
        for (int k = 0; k < n; ++k) newNames[k] = "VAR" + std::to_string(position + k + 1);

        // At position 0 there is no neighbour, so the new variables become inputs.
        // PatAddIndexVariable relies on knowing this and takes the role away again.
        const int input = position > 0 ? set.inputFlags[position - 1] : 1;
        const int output = position > 0 ? set.outputFlags[position - 1] : 0;
        for (int c = 0; c < set.cases; ++c) {
            // Brings the row to exactly the old number of values, so that the insertion lines up
            // with the per-variable arrays.
            set.rows[c].resize(set.variables);
            InsertColumns(set.rows[c], position, n, kMissingValue);
        }
        set.names.insert(set.names.begin() + position, std::make_move_iterator(newNames.begin()),
                         std::make_move_iterator(newNames.end()));
        InsertColumns(set.inputFlags, position, n, input);
        InsertColumns(set.outputFlags, position, n, output);
        InsertColumns(set.nominalLists, position, n, std::vector<std::string>());
        InsertColumns(set.variableInfo, position, n, VariableInfo{});
        // The count rises only now because the row loop above needs the old one.
        set.variables += n;
        if (input) set.inputs += n;
        if (output) set.outputs += n;
        return 1;
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
        return 0;
    }
}

void DeleteVariables(PatternSet& set, int position, int n)
{
    // The role counts are lowered before the flags that tell them are erased.
    for (int v = position; v < position + n; ++v) {
        if (set.inputFlags[v]) --set.inputs;
        if (set.outputFlags[v]) --set.outputs;
    }
    for (int c = 0; c < set.cases; ++c) {
        auto& row = set.rows[c];
        // Closes the gap from the left: with 6 variables, position 1 and n = 2, values 3 to 5 move
        // to 1 to 3 and the row shrinks to 4. The old variable count bounds the move, so it is
        // reduced last.
        std::move(row.begin() + position + n, row.begin() + set.variables, row.begin() + position);
        row.resize(set.variables - n);
    }
    EraseColumns(set.names, position, n);
    EraseColumns(set.inputFlags, position, n);
    EraseColumns(set.outputFlags, position, n);
    EraseColumns(set.nominalLists, position, n);
    EraseColumns(set.variableInfo, position, n);
    set.variables -= n;
}

// Puts the cases into the given order (order[i] is the old index of the
// new case i). The subset codes move with their cases unless they stay with
// the positions. Throws std::bad_alloc before anything has moved.
void PermuteCases(PatternSet& set, const std::vector<int>& order, bool codesMove)
{
    const std::size_t n = order.size();
    std::vector<std::vector<double>> rows(n);
    std::vector<std::string> names(n);
    std::vector<int> codes(n);
    // The marks are computed from the old arrangement, so this has to precede the moves and
    // LeadMarksReplace.
    LeadMarks marks = LeadMarksPermuted(set, order, codesMove);
    for (std::size_t i = 0; i < n; ++i) {
        // Moving empties the old slot, so order must name each case exactly once; a repeated index
        // would yield an empty row.
        rows[i] = std::move(set.rows[order[i]]);
        names[i] = std::move(set.caseNames[order[i]]);
        // With order {2, 0, 1} and codes {0, 1, 3}, moving codes gives {3, 0, 1}, while codes that
        // stay with the positions remain {0, 1, 3}.
        codes[i] = codesMove ? set.subsetCodes[order[i]] : set.subsetCodes[i];
    }
    std::move(rows.begin(), rows.end(), set.rows.begin());
    std::move(names.begin(), names.end(), set.caseNames.begin());
    std::copy(codes.begin(), codes.end(), set.subsetCodes.begin());
    LeadMarksReplace(set, std::move(marks));
}

// Collects the cases whose codes take part, shuffles their indices and hands the same number of
// each code back. The subset counts therefore need no update: only which case holds which code
// changes.
int DealSubsets(PatternSet& set, int code)
{
    std::vector<int> group;
    try {
        // A case enters the group at most once, so with this room the push_back calls below, which
        // stand outside the try, never allocate.
        group.reserve(static_cast<std::size_t>(set.cases));
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return 0;
    }
    // Only code 2 takes ignored cases into the deal, so only there must the lead be skipped to
    // keep its cases ignored. A lead as long as the set leaves the group empty and nothing
    // changes.
    const int lead = code == 2 ? std::min(PatCurrentLead(), set.cases) : 0;
    const int lastCode = code == 0 ? kSubsetVerification : code == 1 ? kSubsetTest : kSubsetIgnored;
    // The codes dealt are the codes of the cases taken, so every count stays
    // right whatever lies outside the group (a training case inside the lead).
    int taken[4] = {0, 0, 0, 0};
    for (int s = kSubsetTraining; s <= lastCode; ++s) {
        for (int c = lead; c < set.cases; ++c) {
            if (set.subsetCodes[c] != s) continue;
            group.push_back(c);
            ++taken[s];
        }
    }
    const int size = static_cast<int>(group.size());
    for (int i = 0; i < size; ++i) std::swap(group[i], group[RandomIndex(size)]);
    int next = 0;
    auto deal = [&](int count, int s) {
        for (int k = 0; k < count && next < size; ++k) set.subsetCodes[group[next++]] = s;
    };
    // If 5 training and 2 verification cases were taken, the first 5 shuffled indices become
    // training and the next 2 verification.
    deal(taken[kSubsetTraining], kSubsetTraining);
    deal(taken[kSubsetVerification], kSubsetVerification);
    if (code >= 1) deal(taken[kSubsetTest], kSubsetTest);
    // What is left over equals the number of ignored cases taken, so the user's ignored cases are
    // dealt anew too.
    if (code == 2) deal(size - next, kSubsetIgnored);
    return 1;
}

bool IsActive(const PatternSet& set, int c) { return set.subsetCodes[c] != kSubsetIgnored; }
bool IsUsed(const PatternSet& set, int v) { return set.inputFlags[v] || set.outputFlags[v]; }

}  // namespace

int PatInsertCases(int position, int n)
{
    PatternSet& set = *gCurrentPatternSet;
    // At least one case must remain: of 100 cases, 99 can be deleted but not 100.
    if (n < 0 && -n >= set.cases) {
        ShowErrorMsg(47);
        return 0;
    }
    // Comparing with the remaining room avoids the overflow that cases + n could cause.
    if (n > 0 && n > kMaxPatternCases - set.cases) {
        ShowErrorMsg(48, {kMaxPatternCases});
        return 0;
    }
    if (n > 0 && !InsertCases(set, position, n)) return 0;
    if (n < 0) DeleteCases(set, position, -n);
    // Cases inserted or deleted before the end of the lead move other cases
    // into it: apply it again, so no trainer reads a case without a full
    // time window and the marks name the cases the lead really ignored.
    PatIgnoreTimeSeriesLead();
    return 1;
}

// At least one variable must remain. No case changes its place here, so the lead needs no second
// application, and n = 0 simply succeeds.
int PatInsertVariables(int position, int n)
{
    PatternSet& set = *gCurrentPatternSet;
    if (n < 0 && -n >= set.variables) {
        ShowErrorMsg(49);
        return 0;
    }
    if (n > 0) return InsertVariables(set, position, n);
    if (n < 0) DeleteVariables(set, position, -n);
    return 1;
}

int PatReorderBySubset(PatternSet* set)
{
    try {
        std::vector<int> order(static_cast<std::size_t>(set->cases));
        std::iota(order.begin(), order.end(), 0);
        // The subset codes ascend in the wanted order, so comparing them is enough, and the stable
        // sort keeps the order inside each group.
        std::stable_sort(order.begin(), order.end(),
                         [set](int a, int b) { return set->subsetCodes[a] < set->subsetCodes[b]; });
        PermuteCases(*set, order, true);
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
        return 0;
    }
    // Writes the codes again from the counts, so the counts decide where each group ends; their
    // sum must not exceed cases. With 5 cases and counts 2, 1 and 1 the codes become 0, 0, 1, 2,
    // 3.
    int c = 0;
    for (int k = 0; k < set->training; ++k) set->subsetCodes[c++] = kSubsetTraining;
    for (int k = 0; k < set->verification; ++k) set->subsetCodes[c++] = kSubsetVerification;
    for (int k = 0; k < set->test; ++k) set->subsetCodes[c++] = kSubsetTest;
    while (c < set->cases) set->subsetCodes[c++] = kSubsetIgnored;
    // The reorder moves the lead cases away from the front; apply the lead
    // again so that no trainer reads a case without a full time window.
    if (set == gCurrentPatternSet.get()) PatIgnoreTimeSeriesLead();
    return 1;
}

// The result of code 4 is 0 whether or not the variable was added, so a caller cannot read it as a
// failure. An unknown code changes nothing.
int PatSetOperation(PatternSet* set, int code)
{
    switch (code) {
    case 3: return PatReorderBySubset(set);
    case 4: return PatAddIndexVariable(set);
    case 0:
    case 1:
    case 2: return DealSubsets(*set, code);
    default: return 0;
    }
}

// Any mode other than 0 acts as mode 1. Cases already ignored have no say in either mode.
void PatDropMissingCases(PatternSet* set, int mode)
{
    const bool dropCases = mode == 0;
    std::vector<char> missingIn(static_cast<std::size_t>(dropCases ? 0 : set->variables), 0);
    for (int c = 0; c < set->cases; ++c) {
        if (!IsActive(*set, c)) continue;
        for (int v = 0; v < set->variables; ++v) {
            if (!IsUsed(*set, v) || set->rows[c][v] != kMissingValue) continue;
            if (!dropCases) {
                missingIn[v] = 1;
                continue;
            }
            AddToSubset(*set, set->subsetCodes[c], -1);
            set->subsetCodes[c] = kSubsetIgnored;
            // One missing value settles the case, and its old subset has been lowered once.
            break;
        }
    }
    if (dropCases) return;
    // The mark is per variable, so the counts drop once however many cases lack a value. A
    // variable that is both input and output lowers both.
    for (int v = 0; v < set->variables; ++v) {
        if (!missingIn[v]) continue;
        if (set->inputFlags[v]) --set->inputs;
        if (set->outputFlags[v]) --set->outputs;
        set->inputFlags[v] = 0;
        set->outputFlags[v] = 0;
    }
}

// Missing values are compared as the plain number that marks them, so such cases end up side by
// side. gSortVariable must hold a valid column before the call.
int PatCompareAscending(const PatternSet& set, int a, int b)
{
    const double x = set.rows[a][gSortVariable];
    const double y = set.rows[b][gSortVariable];
    return x < y ? -1 : (x > y ? 1 : 0);
}

int PatCompareDescending(const PatternSet& set, int a, int b) { return -PatCompareAscending(set, a, b); }

int PatSortCases(int ascending, int column)
{
    PatternSet& set = *gCurrentPatternSet;
    gSortVariable = column;
    const auto compare = ascending ? &PatCompareAscending : &PatCompareDescending;
    try {
        std::vector<int> order(static_cast<std::size_t>(set.cases));
        std::iota(order.begin(), order.end(), 0);
        // This sort is not stable: cases with equal values may change their order among
        // themselves.
        std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(set, a, b) < 0; });
        PermuteCases(set, order, true);
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
        return 0;
    }
    // Codes travelled with their cases, so cases the old lead ignored may now stand anywhere. This
    // returns them to training and ignores the ones now in front.
    PatIgnoreTimeSeriesLead();
    // The lead step returns silently when there is no network or nothing to ignore, so the new
    // order is announced here regardless.
    NotifyChanged(EngineChange::Cases);
    return 0;
}

// Since the codes keep their positions, the counts stay right and the ignored positions at the
// front remain ignored; the lead need not be applied again. A started order has to be ended on
// both the normal and the failing path.
int PatShuffleCases(PatternSet* set)
{
    if (!StartShuffledOrder(set->cases)) return 0;
    try {
        std::vector<int> order(static_cast<std::size_t>(set->cases));
        for (int& c : order) c = NextShuffledIndex();
        PermuteCases(*set, order, false);
    } catch (const std::bad_alloc&) {
        EndShuffledOrder();
        ShowFatalMsg(20);
        return 0;
    }
    EndShuffledOrder();
    return 1;
}

int PatAddIndexVariable(PatternSet* set)
{
    // A first variable that already has this name is numbered again instead of being added twice.
    if (set->names.empty() || set->names[0] != "NNINDEX") {
        if (!InsertVariables(*set, 0, 1)) return 0;
        set->names[0] = "NNINDEX";
    }
    for (int c = 0; c < set->cases; ++c) set->rows[c][0] = c + 1;
    // A variable just inserted at position 0 was counted as an input. With 3 inputs the count went
    // to 4 and returns to 3 here.
    if (set->inputFlags[0]) --set->inputs;
    if (set->outputFlags[0]) --set->outputs;
    set->inputFlags[0] = 0;
    set->outputFlags[0] = 0;
    NotifyChanged(EngineChange::PatternVariables);
    return 0;
}

// For x = 2, k is 1 and the second text is returned. 2.5 fails the whole-number test and 0 gives k
// = -1, so both yield null. The pointer leads into the set's own list and is valid only while that
// list is unchanged.
const std::string* PatNominalText(const PatternSet& set, int v, double x)
{
    if (!set.IsNominal(v) || x == kMissingValue) return nullptr;
    const int k = static_cast<int>(x) - 1;
    if (x != static_cast<double>(k + 1) || k < 0 || k >= set.NominalCount(v)) return nullptr;
    return &set.nominalLists[v][k];
}
