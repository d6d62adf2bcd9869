// The wizard's field checks, case counts, default sizes, selection texts and
// the models of its variable lists.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "design/kry_search.h"
#include "design/kry_settings.h"
#include "design/kry_wizard.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/text_lines.h"

namespace {

int Variables() { return gCurrentPatternSet ? gCurrentPatternSet->variables : 0; }

int Trunc(double x) { return static_cast<int>(x); }

// Item texts are formed here; a name too long for it is cut.
char gItemText[64];

// Returns the text in the shared gItemText, so the pointer holds good only until the next item is
// formed. Null marks a position outside the set, and also the case of no set at all.
const char* ItemText(int number, int variable)
{
    const PatternSet* set = gCurrentPatternSet.get();
    if (!set || variable < 0 || variable >= set->variables) return nullptr;
    std::snprintf(gItemText, sizeof gItemText, "%d.%s", number, set->names[variable].c_str());
    return gItemText;
}

int CandidateInputCount() { return gKryCandidateCount; }
const char* CandidateInputText(int i)
{
    if (i < 0 || i >= gKryCandidateCount) return nullptr;
    return ItemText(i + 1, gKryCandidateVars[i]);
}
int CandidateInputGet(int i)
{
    if (i < 0 || i >= gKryCandidateCount) return 0;
    // A list position is not a variable index: gKryCandidateVars translates it, and the flags are
    // kept per variable. The text shows position + 1, so the numbers a user types count
    // candidates, not variables of the set.
    return gKryInputFlags[gKryCandidateVars[i]];
}
void CandidateInputSet(int i, int flag)
{
    if (i >= 0 && i < gKryCandidateCount) gKryInputFlags[gKryCandidateVars[i]] = flag ? 1 : 0;
}
int VariableCount() { return Variables(); }
const char* VariableItemText(int i) { return ItemText(i + 1, i); }
int OutputFlagGet(int i) { return i >= 0 && i < int(gKryOutputFlags.size()) ? gKryOutputFlags[i] : 0; }
void OutputFlagSet(int i, int flag)
{
    if (i >= 0 && i < int(gKryOutputFlags.size())) gKryOutputFlags[i] = flag ? 1 : 0;
}
// Ignores its argument and gives the 0-based position of the chosen output, not a flag;
// gKryOutputVar counts from 1, so 0 there comes out as -1.
int SingleOutputGet(int) { return gKryOutputVar - 1; }
void SingleOutputSet(int i, int)
{
    if (i < 0 || i >= int(gKryOutputFlags.size())) return;
    gKryOutputVar = i + 1;
    // Keeps the multiple-output flags in step with the single choice: exactly one flag stays on,
    // whatever was chosen before.
    for (std::size_t v = 0; v < gKryOutputFlags.size(); ++v) gKryOutputFlags[v] = int(v) == i;
}

// Reads a selection text into count flags through get/set: numbers from 1,
// limited to 1 .. count; "-" before a number makes a range from the number
// before (1 before the first).
template <class Set>
void ParseSelection(const std::string& text, int count, Set&& set)
{
    // The text replaces the selection rather than adding to it, so a text without digits leaves
    // nothing selected.
    for (int i = 0; i < count; ++i) set(i, 0);
    if (count <= 0) return;
    int previous = 1;
    bool range = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (!std::isdigit(c)) {
            // Other separators do not cancel a pending range, so "3 - 6" reads the same as "3-6".
            if (c == '-') range = true;
            ++at;
            continue;
        }
        long long number = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            // Digits past this limit are still consumed but no longer added, which keeps a very
            // long number from overflowing; the clamp below brings it down to count anyway.
            if (number < 1000000000LL) number = number * 10 + (text[at] - '0');
            ++at;
        }
        // With count 10, "2 5-7 12" selects 2, 5, 6, 7 and 10, because 12 is limited to 10; a 0 is
        // taken as 1.
        const int n = static_cast<int>(std::clamp<long long>(number, 1, count));
        if (range) {
            // The ends may come in either order: "7-5" selects the same as "5-7".
            for (int i = std::min(previous, n); i <= std::max(previous, n); ++i) set(i - 1, 1);
        } else {
            set(n - 1, 1);
        }
        range = false;
        // The end of a range also serves as the start of the next one, so "2-4-6" selects 2 to 6.
        previous = n;
    }
}

// Writes each run of set flags as one item followed by a space: flags 1, 3, 4 and 5 give "1 3-5 ".
// ParseSelection reads this form back into the same flags.
template <class Get>
std::string FormatSelection(int count, Get&& get)
{
    std::string text;
    char part[32];
    for (int i = 0; i < count;) {
        if (!get(i)) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < count && get(j + 1)) ++j;
        if (j == i) std::snprintf(part, sizeof part, "%d ", i + 1);
        else std::snprintf(part, sizeof part, "%d-%d ", i + 1, j + 1);
        text += part;
        i = j + 1;
    }
    return text;
}

// The pattern set's cases with a missing value that are not ignored.
int MissingCases()
{
    // The set is dereferenced unchecked, so callers must first make sure that there is a current
    // one.
    const PatternSet& set = *gCurrentPatternSet;
    int missing = 0;
    for (int c = 0; c < set.cases; ++c) {
        if (set.subsetCodes[c] == kSubsetIgnored) continue;
        for (int v = 0; v < set.variables; ++v)
            if (set.rows[c][v] == kMissingValue) {
                ++missing;
                // A case counts once, however many of its values are missing.
                break;
            }
    }
    return missing;
}

// Counts the unbroken run of ignored cases at the start of the set; ignored cases further on do
// not count. If every case is ignored, the result is the number of cases.
int LeadCases()
{
    const PatternSet& set = *gCurrentPatternSet;
    int lead = 0;
    while (lead < set.cases && set.subsetCodes[lead] == kSubsetIgnored) ++lead;
    return lead;
}

int Usable() { return std::max(gKryUsableCases, 0); }

}  // namespace

KagListModel gKryInputSelection = {CandidateInputCount, CandidateInputText, CandidateInputGet, CandidateInputSet};
KagListModel gKryMultipleOutputSelection = {VariableCount, VariableItemText, OutputFlagGet, OutputFlagSet};
KagListModel gKryOutputSelection = {VariableCount, VariableItemText, SingleOutputGet, SingleOutputSet};

// ---- case counts ---------------------------------------------------------------

void KryCountUsableCases()
{
    if (!gCurrentPatternSet) return;
    const PatternSet& set = *gCurrentPatternSet;
    int usable = set.training + set.verification + set.test;
    gKryMissingCases = MissingCases();
    // MissingCases skips ignored cases, so what is taken off here was part of the subset totals
    // above.
    if (gKryIgnoreMissing) usable -= gKryMissingCases;
    // The leading ignored cases are in none of the three subset counts, so for a time series they
    // are added back.
    if (gKryTs.value) usable += LeadCases();
    gKryUsableCases = usable = std::max(usable, 0);
    // About half go to training, a quarter to verification and the rest to test, so the three
    // always add up to usable: 10 cases give 5, 2 and 3; 3 cases give 2, 1 and 0. Any split typed
    // in before is overwritten.
    gKryTpats = (usable + 1) / 2;
    gKryVpats = gKryTpats < usable ? (usable + 1) / 4 : 0;
    gKryXpats = usable - gKryTpats - gKryVpats;
}

void KryVerifyChanged()
{
    if (!gCurrentPatternSet) return;
    KryCountUsableCases();
    // Turned on only when the set has neither verification nor test cases of its own.
    gKryVerify.value = gCurrentPatternSet->verification == 0 && gCurrentPatternSet->test == 0 ? 1 : 0;
}

int KryCheckTrainCases(KaParameter*)
{
    gKryVerify.value = 1;
    gKryTpats = std::clamp(gKryTpats, 0, Usable());
    // A new training count decides the other two: the remainder is halved and an odd case goes to
    // test. With 10 usable and 5 training, verification gets 2 and test 3.
    gKryVpats = (Usable() - gKryTpats) / 2;
    gKryXpats = Usable() - gKryTpats - gKryVpats;
    return 0;
}

int KryCheckVerifyCases(KaParameter*)
{
    gKryVerify.value = 1;
    gKryVpats = std::clamp(gKryVpats, 0, Usable());
    // Training is kept while it fits and test takes the rest; otherwise test drops to 0 and
    // training shrinks. With 100 usable and 50 training, typing 70 gives 30, 70 and 0.
    if (gKryTpats + gKryVpats > Usable()) {
        gKryXpats = 0;
        gKryTpats = Usable() - gKryVpats;
    } else {
        gKryXpats = Usable() - gKryTpats - gKryVpats;
    }
    return 0;
}

int KryCheckTestCases(KaParameter*)
{
    gKryVerify.value = 1;
    gKryXpats = std::clamp(gKryXpats, 0, Usable());
    // The mirror of KryCheckVerifyCases: verification takes the rest, and gives way before
    // training does.
    if (gKryTpats + gKryXpats > Usable()) {
        gKryVpats = 0;
        gKryTpats = Usable() - gKryXpats;
    } else {
        gKryVpats = Usable() - gKryTpats - gKryXpats;
    }
    return 0;
}

int KryIgnoreMissingChanged(KaParameter*)
{
    // The recount resets the split to its defaults, so it is left out when no case has a missing
    // value and the option cannot change the count. The set is tested first because MissingCases
    // needs one.
    if (gCurrentPatternSet && MissingCases() > 0) KryCountUsableCases();
    return 0;
}

int KryCheckTimeSeriesSteps(KaParameter*)
{
    const int cases = gCurrentPatternSet ? gCurrentPatternSet->cases : 0;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow; without a set the steps become 0.
    gKryTsSteps = std::clamp(gKryTsSteps, 0, std::max(cases - 1, 0));
    return 0;
}

int KryCheckHiddenUnits(KaParameter*)
{
    // No layer may have more units than there are cases in the three subsets together, but at
    // least 1 so that the clamp's range stays valid.
    const int most = std::max(gKryTpats + gKryVpats + gKryXpats, 1);
    for (int* f : {&gKryMlp3Hidden, &gKryMlp4Hidden1, &gKryMlp4Hidden2, &gKryRbfHidden}) *f = std::clamp(*f, 1, most);
    return 0;
}

int KryCheckMaxNetworks(KaParameter*)
{
    gKryMaximumNetworks = std::max(gKryMaximumNetworks, 1);
    return 0;
}

int KryClampThresholds(KaParameter*)
{
    for (double* t : {&gKryAccept2, &gKryReject2, &gKryAcceptN, &gKryRejectN}) *t = std::clamp(*t, 0.0, 1.0);
    return 0;
}

// ---- default kinds and sizes -------------------------------------------------

void KryDefaultTypes()
{
    // Only version 0 gets default kinds; for other values the present choices stay as they are.
    if (gKryVersion.value != 0) return;
    gKryMlp3 = 1, gKryMlp4 = 0, gKryRbf = 1, gKryLinear = 1, gKryBayesian = 0;
    // Search type 0 leaves the three-layer perceptron as the only kind switched on.
    if (gKrySearchType.value == 0) gKryRbf = gKryLinear = 0;
}

void KryDefaultHiddenSizes()
{
    // A nonzero gKryMlp3Hidden means that the sizes are already set; it must be put back to 0 to
    // have all four worked out afresh.
    if (gKryMlp3Hidden != 0) return;
    const int m = gKrySearch.selectedInputs = KryCountSelectedInputs();
    // The pattern set's training cases, the count the search's own starting
    // sizes take.
    const int n = gCurrentPatternSet ? gCurrentPatternSet->training : 0;
    // The sizes take logarithms: without an input they are the smallest;
    // without a case only the inputs bound the units, and half of none caps
    // them below.
    if (m < 1) {
        gKryRbfHidden = gKryMlp3Hidden = gKryMlp4Hidden1 = gKryMlp4Hidden2 = 1;
        return;
    }
    // With 4 inputs and 100 training cases, the inputs give 23 and the cases 112, so v is 23 and
    // the radial size becomes 23 / 2 + 1 = 12.
    int v = Trunc((std::log(double(m)) + 1.0) * 10.0);
    if (n >= 1) v = std::min(v, Trunc((std::log(double(n)) + 1.0) * 20.0));
    v = std::max(v, 20);
    // Few cases override the minimum of 20: with 20 training cases v becomes 9 and the radial size
    // 5. With none v is -1, and the size still comes out as 1.
    if (n / 2 < v) v = n / 2 - 1;
    gKryRbfHidden = std::max(v / 2 + 1, 1);
    // For 4 inputs and 100 cases this gives 16 / 3 = 5, which halves to 2 and is raised to 4.
    int h = (n / (m + 2)) / 3;
    if (h < m / 2 + 1) h = m / 2 + 1;
    h = h / 2;
    h = std::max(h, 4);
    const int r = Trunc((std::log(m + 1.0) + 2.0) * 5.0);
    // This cap grows slowly with the inputs: for one input r is 13, so h cannot exceed 7 however
    // many cases there are.
    if ((r + 1) / 2 < h) h = (r + 1) / 2;
    gKryMlp3Hidden = gKryMlp4Hidden1 = gKryMlp4Hidden2 = h;
}

// ---- selection texts -----------------------------------------------------------

int KryParseInputSelectionText(KaParameter*)
{
    ParseSelection(gKryInputSelectionText, gKryCandidateCount, CandidateInputSet);
    // Writing the flags back as text replaces what was typed with its normal form, so "5,4,3"
    // becomes "3-5 ". The list box shows the same flags and is synchronised afterwards.
    KryFormatInputSelectionText();
    ListBoxSyncSelection(KagFindParameter("kry_input_selection"));
    return 0;
}

int KryFormatInputSelectionText(KaParameter*)
{
    gKryInputSelectionText = FormatSelection(gKryCandidateCount, CandidateInputGet);
    return 0;
}

int KryParseOutputSelectionText(KaParameter*)
{
    ParseSelection(gKryMultipleOutputSelectionText, int(gKryOutputFlags.size()), OutputFlagSet);
    // Must come before the list box is synchronised, since formatting may itself switch off the
    // first output.
    KryFormatOutputSelectionText();
    ListBoxSyncSelection(KagFindParameter("kry_multiple_output_selection"));
    return 0;
}

int KryFormatOutputSelectionText(KaParameter*)
{
    const int n = static_cast<int>(gKryOutputFlags.size());
    const bool every =
        n > 0 && std::all_of(gKryOutputFlags.begin(), gKryOutputFlags.end(), [](int f) { return f != 0; });
    if (every && !gKryTs.value) {
        // Something must be left to be an input.
        gKryOutputFlags[0] = 0;
        // The flag was changed behind the list box's back. The text is formed only after this, so
        // with five variables all chosen it reads "2-5 ".
        ListBoxSyncSelection(KagFindParameter("kry_multiple_output_selection"));
    }
    gKryMultipleOutputSelectionText = FormatSelection(n, OutputFlagGet);
    return 0;
}
